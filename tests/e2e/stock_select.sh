#!/usr/bin/env bash
# The installed suite in a real terminal: the master menu's A starts the stock select program on
# a data directory without an index, a new data disk is started, one daily security is added
# with all eight items, X goes back to the master menu, and the index file and the price history
# file are checked byte by byte (the dates counted back from today).
source "$(dirname "$0")/lib.bash"

install_suite
start_in_terminal QKMMENU2
wait_for "MASTER MENU SCREEN"
send a
wait_for "Are you starting a new data disk"
expect_row 25 "File INDEXFIL.QKX missing from data disk"
send y
add_ibm_items 100
expect_row 1 " STOCK SELECT SCREEN - RELEASE 2.54       NO. OF      ANNUAL     3-5 YR.   STOP"
expect_row 4 " INTL BUS MACHINES           IBM (NYSE) 100 DAYS    2.50   1.20   40-60   35.50"
expect_row 20 "E=Entry (manual) of data for selected stock    G=draw Graph for selected stock"

send x
wait_for "MASTER MENU SCREEN"
send q
wait_for "EXITED:0"
[ "$(byte_at "$suite/QKSETUP2.CTL" 15)" = "@" ] || fail "position 15 of QKSETUP2.CTL is not @"

bytes_python - "$suite/INDEXFIL.QKX" "$suite/DIBM.QKP" <<'PY' || fail "the data files differ from what was entered"
import datetime, sys

from qk_bytes import check, day_number, le16, mbf_single

index = open(sys.argv[1], "rb").read()
blank = b" " * 34 + bytes(30)
header = b"QKX2" + le16(64) + le16(111) + le16(1) + le16(1) + le16(1) + le16(0) + bytes(48)
record = (b"NYSE" + b"INTL BUS MACHINES".ljust(24) + b"   IBM" + le16(-100) + bytes(2) +
          le16(120) + le16(250) + le16(round(35.5 * 32)) + le16(40 * 32) + le16(60 * 32) + bytes(16))
expected = header + record + blank * 110
check("INDEXFIL.QKX", index, expected)

# The latest slot: the last weekday before today; then 99 trading days further back.
day = datetime.date.today() - datetime.timedelta(days=1)
while day.weekday() >= 5:
    day -= datetime.timedelta(days=1)
dates = []
while len(dates) < 100:
    if day.weekday() < 5:
        dates.append(day)
    day -= datetime.timedelta(days=1)
dates.reverse()
history = open(sys.argv[2], "rb").read()
expected = (b"QKP2" + le16(32) + le16(100) + le16(100) + le16(1) + le16(100) + bytes(6) + b"    " +
            bytes(8))
for date in dates:
    expected += mbf_single(day_number(date)) + bytes(28)
check("DIBM.QKP", history, expected)
PY
echo "stock select journey passed"
