"""The journeys of the kill loop as driver scripts (see journey_driver.cpp): the keys a user
types through the installed programs, each journey starting at the master menu and ending when
the master menu returns to the shell.

The prepared data folder holds, in this order: AAA (daily, 40 days, with imported prices),
BBB (weekly, 40 weeks), CCC (daily, 40 days, with imported prices) and CCC (weekly, 40 weeks).
"""
import datetime

ENTER = "\\r"


def wait(text):
    return f"wait {text}"


def type_keys(keys):
    return f"type {keys}"


def answer(prompt, keys):
    return [wait(prompt), type_keys(keys + ENTER)]


def add_security(name, kind, size, symbol, values=("", "", "", "", "")):
    """The add dialogue from its first question; `values` are earnings, dividend, the low and
    high goals and the limit (an empty text keeps the item as it is)."""
    earnings, dividend, low, high, limit = values
    return (answer("Enter the name of the stock", name) +
            [wait("for None:"), type_keys(kind)] +
            answer("What is the maximum number of days or weeks", str(size)) +
            answer("Enter the symbol here:", symbol) +
            answer("Enter the exchange", "NYSE") +
            answer("Enter the annual earnings per share", earnings) +
            answer("Enter the annual dividend or interest per unit:", dividend) +
            answer("Enter the LOWEST estimate first:", low) +
            answer("Enter the HIGHEST estimate next:", high) +
            answer("Enter the stop (or other) limit price:", limit))


def to_stock_select():
    """From the master menu to the stock select screen, the selector block on the first
    security (Home: the screen starts on the security last selected)."""
    return [wait("MASTER MENU SCREEN"), type_keys("a"), wait("STOCK SELECT SCREEN"),
            wait("/111 full"), type_keys("7")]


def leave_stock_select():
    """X back to the master menu, Q to the shell."""
    return [type_keys("x"), wait("MASTER MENU SCREEN"), type_keys("q"), "end"]


def to_data_entry(moves=""):
    """From the master menu to the data entry screen of the security `moves` (Down keys of the
    numeric keypad) below the first."""
    return to_stock_select() + [type_keys(moves + "e"), wait("DATA ENTRY SCREEN"),
                                wait("Press appropriate key for required function:")]


def leave_data_entry():
    return [type_keys("x"), wait("STOCK SELECT SCREEN"), wait("/111 full")] + leave_stock_select()


def import_history(file_name):
    """I on the data entry screen: the default beginning date, the order MCV, the file."""
    return ([type_keys("i"), wait("HISTORICAL PRICE/VOLUME DATA FOR")] +
            answer("Enter the beginning date for data to be imported:", "") +
            answer("Specify the order in which data items appear on each input record:", "mcv") +
            answer("Enter the name of the ASCII input file:", file_name) +
            [wait("records imported."), type_keys(ENTER), wait("DATA ENTRY SCREEN"),
             wait("Press appropriate key for required function:")])


def price_rows(rows):
    """M on the price update screen: volume, high, low, close and previous close per row."""
    prompts = ("Sales volume (100's)?", "High or ask price?", "Low or bid price?",
               "Closing price?", "Previous closing price?")
    lines = [type_keys("m")]
    for row in rows:
        for prompt, value in zip(prompts, row):
            lines += answer(prompt, value)
    return lines + [wait("Press appropriate key for required function:")]


def update_and_leave():
    """U with today's date, the go-ahead, then X and Q."""
    return ([type_keys("u"), wait("Enter the date for which current prices are to be updated:"),
             type_keys(ENTER), wait("Press Enter to continue, or Esc to cancel."),
             type_keys(ENTER), wait("Press appropriate key for required function:")] +
            [type_keys("x"), wait("MASTER MENU SCREEN"), type_keys("q"), "end"])


def prepare():
    """A new data disk with the four securities, and prices imported into AAA and CCC."""
    lines = [wait("MASTER MENU SCREEN"), type_keys("a"), wait("Are you starting a new data disk"),
             type_keys("y")]
    lines += add_security("ALPHA INDUSTRIES", "d", 40, "aaa", ("2.5", "1.2", "40", "60", "35.5"))
    lines += [wait("   1/111 full"), type_keys("2a")]
    lines += add_security("BETA FUND", "w", 40, "bbb")
    lines += [wait("   2/111 full"), type_keys("2a")]
    lines += add_security("GAMMA CORP DAILY", "d", 40, "ccc")
    lines += [wait("   3/111 full"), type_keys("2a")]
    lines += add_security("GAMMA CORP WEEKLY", "w", 40, "ccc")
    lines += [wait("   4/111 full"), type_keys("7e"), wait("DATA ENTRY SCREEN"),
              wait("Press appropriate key for required function:")]
    lines += import_history("PRICES.TXT")
    lines += [type_keys("x"), wait("STOCK SELECT SCREEN"), wait("   4/111 full"), type_keys("722e"),
              wait("DATA ENTRY SCREEN"), wait("Press appropriate key for required function:")]
    lines += import_history("PRICES.TXT")
    return lines + leave_data_entry()


def journeys():
    """Name -> driver script lines."""
    return {
        "add": to_stock_select() + [type_keys("1"), type_keys("2a")] +
               add_security("DELTA NEW", "d", 40, "new") + [wait("   5/111 full")] +
               leave_stock_select(),
        "symbol": to_stock_select() + [type_keys("c")] + answer("Enter the symbol here:", "zzz") +
                  [wait(" ZZZ (NYSE)")] + leave_stock_select(),
        "size": to_stock_select() + [type_keys("66c")] +
                answer("What is the maximum number of days or week", "60") +
                [wait("60 DAYS")] + leave_stock_select(),
        "delete": to_stock_select() + [type_keys("2w"), wait("Verify that you wish to delete"),
                                       type_keys("y"), wait("   3/111 full")] +
                  leave_stock_select(),
        "entry-u": to_data_entry() +
                   [type_keys("u"), wait("Is this a holiday"), type_keys("n")] +
                   answer("Sales volume (100's)?", "1500") + answer("High or ask price?", "52") +
                   answer("Low or bid price?", "50") + answer("Closing price?", "51") +
                   [wait("Press appropriate key for required function:")] + leave_data_entry(),
        "split": to_data_entry() +
                 [type_keys("s"), wait("Type the numbers here:"), type_keys("2" + ENTER),
                  type_keys("1" + ENTER), wait("Is this OK"), type_keys("y"),
                  wait("Do you want to adjust dividends, earnings and price goals"),
                  type_keys("y"), wait("Press appropriate key for required function:")] +
                 leave_data_entry(),
        "import": to_data_entry() + import_history("PRICES2.TXT") + leave_data_entry(),
        "update-u": [wait("MASTER MENU SCREEN"), type_keys("d"),
                     wait("SECURITIES TRACKED  DAILY"),
                     wait("Press appropriate key for required function:")] +
                    price_rows([("120", "21.5", "20.25", "21", "20.5"),
                                ("35", "125.75", "123", "124.5", "124")]) +
                    update_and_leave(),
        "weekly-t": [wait("MASTER MENU SCREEN"), type_keys("w"),
                     wait("SECURITIES TRACKED WEEKLY"),
                     wait("Press appropriate key for required function:"), type_keys("t"),
                     wait("Do you want to update ALL stocks"), type_keys("y"),
                     wait("Press Enter to continue, or Esc to cancel."), type_keys(ENTER),
                     wait("Press appropriate key for required function:"), type_keys("x"),
                     wait("MASTER MENU SCREEN"), type_keys("q"), "end"],
    }


def next_start():
    """The start after a journey: the stock select program through the master menu, where a
    half-done change is finished or undone, and back to the shell."""
    return to_stock_select() + leave_stock_select()


def price_file(seed):
    """Twenty years of weekdays up to the last one before today, as lines of a quoted date, the
    close and the volume; `seed` varies the prices."""
    day = datetime.date.today() - datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    first = day - datetime.timedelta(days=20 * 365 + 5)
    lines = []
    while first <= day:
        if first.weekday() < 5:
            n = first.toordinal() + seed
            lines.append(f'"{first:%m/%d/%Y}",{40 + (n % 37) * 0.125:.3f},{100 + n % 900}')
        first += datetime.timedelta(days=1)
    return "\r\n".join(lines) + "\r\n"
