/*
 * Runs one export from command line to exit status. runExport has parse check the words, then a
 * Run reads the settings record, which names the data folder, and locks that folder. The export
 * functions read what they need through the Run into memory, give up the lock and only then write.
 * The Run tells each problem as it is met and hands back nothing in place of the data, so the
 * callers need only stop or go on; the highest status it has met becomes the exit status.
 */
#include "export/export_command.h"

#include <memory>
#include <optional>
#include <string_view>

#include "common/data/binary_fields.h"
#include "common/data/history_store.h"
#include "common/data/index_store.h"
#include "common/data/random_file.h"
#include "common/data/settings_record.h"
#include "export/history_csv.h"
#include "export/index_csv.h"
#include "export/transactions_csv.h"

namespace qk::exporter {

namespace {

constexpr std::string_view kProgram = "QKEXPORT";
constexpr std::string_view kVersionText = "QKEXPORT RELEASE 2.54\n";
constexpr std::string_view kIndexCsvName = "INDEX.csv";
constexpr std::string_view kTransactionsCsvName = "TRANSACTIONS.csv";

constexpr std::string_view kHelpText =
    "Usage: QKEXPORT [--suite DIR] SYMBOL [--weekly]\n"
    "       QKEXPORT [--suite DIR] --index | --transactions | --all DIR\n"
    "\n"
    "Writes the data of the suite as CSV text (comma-separated, one line per record, a header\n"
    "line first, numbers in their shortest exact form, dates as YYYY-MM-DD).\n"
    "\n"
    "  SYMBOL          the daily price history of that security on standard output, oldest first:\n"
    "                  Date,Volume,High,Low,Close,FirstAverage,MiddleAverage,LastAverage,Kind\n"
    "                  (volume in shares; Kind is price, holiday or empty)\n"
    "  --weekly        the weekly price history of SYMBOL instead\n"
    "  --index         the index of securities on standard output:\n"
    "                  Symbol,Name,Exchange,Kind,Size,Earnings,Dividend,GoalLow,GoalHigh,Limit\n"
    "  --transactions  the portfolio's transactions (TRANSACT.POR) on standard output:\n"
    "                  Ticker,Shares,PurchaseDate,Cost,SaleDate\n"
    "  --all DIR       every price history into DIR as SYMBOL.D.csv and SYMBOL.W.csv, the index\n"
    "                  as INDEX.csv and the transactions as TRANSACTIONS.csv (DIR is made if needed)\n"
    "  --suite DIR     the program folder whose settings and drive map name the data folder\n"
    "                  (default: the folder this program lies in)\n"
    "  --help          this text;  --version  the release\n"
    "\n"
    "The history import of the suite reads an exported history back with the item order YUABC.\n"
    "Exit status: 0 done, 1 no such security or no transactions file, 2 a file missing, damaged\n"
    "or unreadable (or a wrong command line), 3 the data files are in use by a running program\n"
    "of the suite.\n";

enum class What { kNothing, kHistory, kIndex, kTransactions, kAll };

struct Command {
  What what = What::kNothing;
  std::string symbol;
  bool weekly = false;
  std::string folder;  // --all
  // Unset and given are told apart here: without --suite, runExport uses the program's own folder.
  std::optional<std::string> suite;
  bool help = false;
  bool version = false;
};

// A command line that cannot be run: the reason, for the line on standard error.
struct Refusal {
  std::string why;
};

// Turns abc into ABC and leaves every character outside a to z alone, whatever the locale.
std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Fills command word by word and stops at the first refusal; an empty result means the command can
// be run. Options may stand in any order, since the rules that link them are checked after the
// loop.
std::optional<Refusal> parse(const std::vector<std::string>& args, Command& command) {
  const auto choose = [&command](What what) -> std::optional<Refusal> {
    // A second choice is refused even when it repeats the first, so two symbols, or --index twice,
    // end here.
    if (command.what != What::kNothing) return Refusal{"give one of SYMBOL, --index, --transactions and --all"};
    command.what = what;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The value of an option: the next word, or what follows "=" in the same word.
    const auto value = [&](std::string_view option, std::string& out) -> std::optional<Refusal> {
      if (arg.size() > option.size() && arg[option.size()] == '=') {
        out = arg.substr(option.size() + 1);
      } else if (i + 1 < args.size()) {
        // Taking the next word moves i on, so the loop does not read the folder as a symbol; the
        // word is taken even when it begins with a dash.
        out = args[++i];
      } else {
        return Refusal{"option " + std::string(option) + " needs a folder"};
      }
      if (out.empty()) return Refusal{"option " + std::string(option) + " needs a folder"};
      return std::nullopt;
    };
    const auto is = [&arg](std::string_view option) {
      // The option must end there or be followed by =, so --all=out matches --all, while --allow
      // falls through to the unknown options.
      return arg == option || (arg.size() > option.size() && arg.compare(0, option.size() + 1, std::string(option) + "=") == 0);
    };
    std::optional<Refusal> refusal;
    if (arg == "--help" || arg == "-h") {
      command.help = true;
    } else if (arg == "--version") {
      command.version = true;
    } else if (arg == "--weekly") {
      command.weekly = true;
    } else if (arg == "--index") {
      refusal = choose(What::kIndex);
    } else if (arg == "--transactions") {
      refusal = choose(What::kTransactions);
    } else if (is("--all")) {
      refusal = choose(What::kAll);
      if (!refusal) refusal = value("--all", command.folder);
    } else if (is("--suite")) {
      command.suite.emplace();
      refusal = value("--suite", *command.suite);
    } else if (!arg.empty() && arg.front() == '-') {
      refusal = Refusal{"unknown option " + arg};
    } else {
      refusal = choose(What::kHistory);
      command.symbol = upperCase(arg);
    }
    if (refusal) return refusal;
  }
  // Help and version need no selection, so they skip the checks below; a word refused in the loop
  // still wins over them.
  if (command.help || command.version) return std::nullopt;
  if (command.what == What::kNothing) return Refusal{"nothing to export: give SYMBOL, --index, --transactions or --all DIR"};
  if (command.weekly && command.what != What::kHistory) return Refusal{"--weekly goes with a SYMBOL only"};
  return std::nullopt;
}

// What a run read, and how it ends.
class Run {
 public:
  // files_ is obtained from folder_, and members are initialised in the order of their
  // declaration, so folder_ must stay declared before files_.
  Run(CommandMachine& machine, std::string folder)
      : machine_(machine), folder_(std::move(folder)), files_(machine.filesOf(folder_)) {}

  // A line on standard error, and the exit status to end with (the worst one met).
  void problem(int status, std::string_view line) {
    machine_.output().writeError(std::string(kProgram) + ": " + std::string(line));
    // Only a higher number replaces the status, so a later 1 does not hide an earlier 2.
    if (status > status_) status_ = status;
  }
  int status() const { return status_; }
  bool failed() const { return status_ != kExitDone; }

  // The settings record of the program folder, or nothing after the problem was told.
  std::optional<SettingsRecord> readSettings() {
    const std::string where = folder_ + "/" + kSettingsFileName;
    RandomFile file(files_);
    bool exists = false;
    std::string bytes(SettingsRecord::kLength, '\0');
    Status status = file.openExisting(kSettingsFileName, exists);
    // A file that is not there comes back with a good status and exists false; it gets its own
    // message pointing to --suite, as the folder is probably the wrong one.
    if (status.ok() && !exists) {
      problem(kExitUnusable, "no settings file " + where + ": not a program folder of the suite (see --suite)");
      return std::nullopt;
    }
    std::int64_t length = 0;
    // Each step runs only while the status is still good, so the first failure is the one reported
    // below.
    if (status.ok()) status = file.length(length);
    if (status.ok()) status = file.read(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (status.ok()) status = file.close();
    if (!status.ok()) return cannotRead(where, status);
    SettingsRecord record(bytes);
    // A file shorter than one record counts as damaged whatever valid() says of the bytes; a
    // longer one is not refused for its length.
    if (length < SettingsRecord::kLength || !record.valid()) {
      problem(kExitUnusable, "the settings file " + where + " is damaged");
      return std::nullopt;
    }
    return record;
  }

  // Takes the lock of the data folder `dataPath`; false after the problem was told.
  bool lockData(const std::string& dataPath) {
    // The lock object belongs to this Run, so an early return later on still releases it when the
    // Run is destroyed. Only kInUse stops the run.
    lock_ = machine_.newDataFolderLock(folder_);
    if (lock_->lock(dataPath) != FolderLock::kInUse) return true;
    lock_.reset();
    problem(kExitInUse, "the data files are in use by a running program of the suite; leave it and try again");
    return false;
  }
  void unlockData() { lock_.reset(); }

  std::optional<std::vector<IndexRecord>> readIndex(const std::string& dataPath) {
    const std::string name = indexFileName(dataPath);
    std::vector<IndexRecord> entries;
    IndexReadResult result = IndexReadResult::kMissing;
    const Status status = readIndexEntries(files_, dataPath, entries, result);
    // Two answers come back: status for a failure to read at all, result for what was found. The
    // result is looked at only when the status is good.
    if (!status.ok()) return cannotRead(name, status);
    switch (result) {
      case IndexReadResult::kOk: return entries;
      case IndexReadResult::kMissing: problem(kExitUnusable, "no index file " + name + " in the data folder"); break;
      default: problem(kExitUnusable, "the index file " + name + " is damaged"); break;
    }
    return std::nullopt;
  }

  std::optional<PriceHistory> readHistory(const std::string& dataPath, const IndexRecord& entry) {
    const std::string name = priceFileName(dataPath, entry);
    const std::string of = " of " + std::string(withoutLeadingBlanks(entry.symbol));
    PriceHistory history;
    RingReadResult result = RingReadResult::kMissing;
    const Status status = readHistoryRing(files_, name, history, result);
    if (!status.ok()) return cannotRead(name, status);
    switch (result) {
      case RingReadResult::kOk: return history;
      case RingReadResult::kMissing: problem(kExitUnusable, "the price history " + name + of + " is missing"); break;
      case RingReadResult::kDamaged: problem(kExitUnusable, "the price history " + name + of + " is damaged"); break;
      case RingReadResult::kTooManySlots:
        problem(kExitUnusable, "the price history " + name + of + " holds more slots than the suite keeps");
        break;
    }
    return std::nullopt;
  }

  // The transactions, or nothing: no file (told as kExitNotThere only when `required`), or a
  // problem told.
  std::optional<std::vector<entry::Transaction>> readPortfolio(const std::string& dataPath, bool required) {
    // No separator is put in between, so dataPath must already end with one.
    const std::string name = dataPath + entry::kTransactionFileName;
    std::vector<entry::Transaction> transactions;
    TransactionsRead result = TransactionsRead::kMissing;
    const Status status = readTransactions(files_, name, transactions, result);
    if (!status.ok()) return cannotRead(name, status);
    switch (result) {
      case TransactionsRead::kOk: return transactions;
      case TransactionsRead::kMissing:
        // exportAll passes false: a missing portfolio is no error there, and the exit status stays
        // as it was.
        if (required) problem(kExitNotThere, "no transactions file " + name + " in the data folder");
        break;
      case TransactionsRead::kDamaged: problem(kExitUnusable, "the transactions file " + name + " is damaged"); break;
    }
    return std::nullopt;
  }

  void writeOut(const std::string& text) {
    if (const Status status = machine_.output().writeOut(text); !status.ok())
      problem(kExitUnusable, "cannot write the output: " + status.context());
  }
  void writeFile(const std::string& folder, const std::string& name, const std::string& text) {
    if (const Status status = machine_.output().writeFile(folder, name, text); !status.ok())
      problem(kExitUnusable, "cannot write " + name + ": " + status.context());
  }
  bool makeFolder(const std::string& folder) {
    const Status status = machine_.output().makeFolder(folder);
    if (!status.ok()) problem(kExitUnusable, "cannot make the folder " + folder + ": " + status.context());
    return status.ok();
  }

 private:
  // Returning nullopt_t lets one helper end readers of different optional types in a single return
  // statement.
  std::nullopt_t cannotRead(const std::string& name, const Status& status) {
    problem(kExitUnusable, "cannot read " + name + ": " + status.context());
    return std::nullopt;
  }

  CommandMachine& machine_;
  std::string folder_;
  FileSystem& files_;
  std::unique_ptr<DataFolderLock> lock_;
  int status_ = kExitDone;
};

// The sign of historySize tells the kind: -300 is a daily history, 300 a weekly one, and 0 matches
// neither.
bool isKind(const IndexRecord& entry, bool weekly) { return weekly ? entry.historySize > 0 : entry.historySize < 0; }

// The CSV file name of a history: the symbol (characters other than letters, digits, "-", "_"
// and "+" as "_", which only a damaged index holds), "D" or "W", ".csv".
std::string historyCsvName(const IndexRecord& entry) {
  std::string name(withoutLeadingBlanks(entry.symbol));
  for (char& c : name) {
    // Only capitals pass as letters, so a weekly AB.C becomes AB_C.W.csv, and a lower-case letter
    // turns into _ as well.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '+';
    if (!plain) c = '_';
  }
  return name + (entry.historySize < 0 ? ".D.csv" : ".W.csv");
}

void exportHistory(Run& run, const std::string& dataPath, const Command& command) {
  const std::optional<std::vector<IndexRecord>> entries = run.readIndex(dataPath);
  if (!entries) return;
  std::optional<PriceHistory> history;
  bool listed = false;
  for (const IndexRecord& entry : *entries) {
    // Both the symbol and the kind must match, as a symbol may be listed for daily and for weekly
    // prices; the first match is used.
    if (withoutLeadingBlanks(entry.symbol) != command.symbol || !isKind(entry, command.weekly)) continue;
    listed = true;
    history = run.readHistory(dataPath, entry);
    break;
  }
  // The history is in memory by now, so the lock is dropped before the output is written; a slow
  // reader of standard output does not keep the suite waiting.
  run.unlockData();
  if (!listed) {
    run.problem(kExitNotThere, "no " + std::string(command.weekly ? "weekly" : "daily") + " price history of " +
                                   command.symbol + " in the index");
    return;
  }
  // The entry was listed but its file could not be read; readHistory has already told why and set
  // the status.
  if (!history) return;
  std::string text;
  appendHistoryCsv(text, *history);
  run.writeOut(text);
}

void exportIndex(Run& run, const std::string& dataPath) {
  const std::optional<std::vector<IndexRecord>> entries = run.readIndex(dataPath);
  // Released before the check, so both outcomes leave the data folder free.
  run.unlockData();
  if (!entries) return;
  std::string text;
  appendIndexCsv(text, *entries);
  run.writeOut(text);
}

void exportTransactions(Run& run, const std::string& dataPath) {
  const auto transactions = run.readPortfolio(dataPath, true);
  run.unlockData();
  if (!transactions) return;
  std::string text;
  appendTransactionsCsv(text, *transactions);
  run.writeOut(text);
}

// Every file is read before anything is written; a history that cannot be read is told and the
// others are written.
void exportAll(Run& run, const std::string& dataPath, const std::string& folder) {
  const std::optional<std::vector<IndexRecord>> entries = run.readIndex(dataPath);
  if (!entries) return;
  std::vector<std::pair<std::string, std::string>> files;
  for (const IndexRecord& entry : *entries) {
    // An entry of size 0 has no history to read, and historyCsvName would name it weekly.
    if (entry.historySize == 0) continue;
    // A failed history adds no file but raises the exit status, so the run can write the rest and
    // still end with an error.
    if (const std::optional<PriceHistory> history = run.readHistory(dataPath, entry)) {
      std::string text;
      appendHistoryCsv(text, *history);
      files.emplace_back(historyCsvName(entry), std::move(text));
    }
  }
  const auto transactions = run.readPortfolio(dataPath, false);
  run.unlockData();
  std::string index;
  appendIndexCsv(index, *entries);
  files.emplace_back(kIndexCsvName, std::move(index));
  if (transactions) {
    std::string text;
    appendTransactionsCsv(text, *transactions);
    files.emplace_back(kTransactionsCsvName, std::move(text));
  }
  // The folder is made only now, so a run that fails on the index leaves no new folder behind. A
  // failed write below does not stop the files after it.
  if (!run.makeFolder(folder)) return;
  for (const auto& [name, text] : files) run.writeFile(folder, name, text);
}

}  // namespace

int runExport(CommandMachine& machine, const std::string& ownFolder, const std::vector<std::string>& args) {
  Command command;
  if (const std::optional<Refusal> refusal = parse(args, command)) {
    machine.output().writeError(std::string(kProgram) + ": " + refusal->why);
    machine.output().writeError("Try 'QKEXPORT --help' for more information.");
    return kExitUnusable;
  }
  // Answered before a Run exists, so help works outside a program folder and while the data is in
  // use.
  if (command.help || command.version) {
    const Status status = machine.output().writeOut(command.help ? kHelpText : kVersionText);
    return status.ok() ? kExitDone : kExitUnusable;
  }
  Run run(machine, command.suite.value_or(ownFolder));
  // The settings are read without the lock, because only they give the path of the folder to lock.
  const std::optional<SettingsRecord> settings = run.readSettings();
  if (!settings) return run.status();
  const std::string dataPath = settings->dataPath();
  if (!run.lockData(dataPath)) return run.status();
  switch (command.what) {
    case What::kHistory: exportHistory(run, dataPath, command); break;
    case What::kIndex: exportIndex(run, dataPath); break;
    case What::kTransactions: exportTransactions(run, dataPath); break;
    case What::kAll: exportAll(run, dataPath, command.folder); break;
    // parse has already refused this value; the case only completes the switch.
    case What::kNothing: break;
  }
  return run.status();
}

}  // namespace qk::exporter
