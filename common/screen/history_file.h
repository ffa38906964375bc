// The operations on price history files, with their disk prompts and traps.
#pragma once

#include <string>
#include <string_view>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/history_store.h"
#include "common/screen/program.h"
#include "common/data/random_file.h"

namespace qk {

inline constexpr std::string_view kHistoryMissingText = "Price history missing from data disk.";
// Where a reader would report a missing file, a damaged one (decodeHistory refuses it) gets this;
// the file is then left exactly as it is.
inline constexpr std::string_view kHistoryDamagedText = "Price history file is damaged!";
// The stock select program's refusal of a history it cannot open or use.
inline constexpr std::string_view kHistoryNotAvailableText = "Price history file not available.";
// What the data entry and price update programs show on row 22 while they read or write a ring.
inline constexpr std::string_view kReadingHistoryDataText = "Reading price history data, one moment please ...";
inline constexpr std::string_view kWritingHistoryDataText = "Writing price history data, one moment please ...";

enum class HistoryOutcome {
  kDone,
  kCancelled,  // missing file (message shown) or Esc at a disk prompt
  kFull,       // disk or directory full while writing a new file: message shown, slots 0
  kGivenUp,    // the user gave a write up at the write trap: the file on disk as it was
};

// The stock select program's operations.
//
// A new file of `slots` slots dated back from the last trading day before today, all values
// 0, no moving averages, option field 4 blanks (written as write window does). kFull sets
// `slots` to 0 after "Data disk is full!" or "Diskette directory is full!"; an incomplete file
// is removed.
HistoryOutcome createHistoryFile(Program& p, const std::string& name, int& slots,
                                 HistoryKind kind, const Today& today);

// Loads a file into the calendar window, with "Reading price history, one moment please ..."
// on row 22 meanwhile. A missing file (also 61, 67, 70 at the open, more than 319 slots, or a
// latest slot without a date) gives "Price history missing from data disk." and kCancelled; a
// damaged one kHistoryDamagedText and kCancelled.
HistoryOutcome readWindow(Program& p, const std::string& name, HistoryWindow& window);

// Writes the header and the last `slots` entries of the window, replacing the file as a whole,
// with "Writing price history, one moment please ..." on row 22 meanwhile. A new file that
// does not fit gives kFull and sets `slots` to 0. An existing file whose write fails with 61,
// 67 or 70, or any file whose records meet a drive not ready, gets the write trap (Enter
// retries; Esc, confirmed, kGivenUp). The old file, if any, is left as it was.
HistoryOutcome writeWindow(Program& p, const std::string& name, int& slots,
                           const HistoryWindow& window);

// The data entry and price update programs read and write the ring whole (history_store.h);
// these are their prompted reads and writes.
//
// readHistoryRing with kReadingHistoryDataText on row 22 and the prompts of a program that needs
// the file to go on: a missing file gets kHistoryMissingText and the diskette prompt, a damaged
// one kHistoryDamagedText and the same prompt, a drive not ready or a folder that has gone the
// prompt of its code; Enter reads again. Any other code ends in the fatal report.
enum class PromptedRead { kRead, kTooManySlots, kGivenUp };
PromptedRead readHistoryRingUntilRead(Program& p, const std::string& name, PriceHistory& history);
// writeHistoryRing with the write trap: 61, 67, 70 or a drive not ready give the code's
// message and the diskette prompt; Enter retries, Esc confirmed by Yes gives the write up
// (kGivenUp, the file as it was). kDone once written; other codes end in the fatal report.
// With `open` (the file as readHistoryRing kept it open) the first attempt writes through it.
HistoryOutcome saveHistoryRing(Program& p, const std::string& name, const PriceHistory& history,
                               RandomFile* open = nullptr);

// Many histories written in one go (the price update writes every listed one) are made durable
// together. While an object of this class lives, saveHistoryRing writes each new file beside
// the old one, with the same traps, and holds it there; commit puts them all in place. However
// the object is left without that (a stop, the fatal report, a hang-up), the held writes are
// committed without prompts, or given up when that fails: each file is then old or new.
class HeldHistoryWrites {
 public:
  explicit HeldHistoryWrites(Program& p);
  ~HeldHistoryWrites();
  HeldHistoryWrites(const HeldHistoryWrites&) = delete;
  HeldHistoryWrites& operator=(const HeldHistoryWrites&) = delete;

  // Puts the held writes in place with kWritingHistoryDataText on row 22 and the write trap of
  // saveHistoryRing at a file that fails: Enter tries again from that file, Esc confirmed by
  // Yes gives it and the files after it up (kGivenUp; the files before it are written). kDone
  // once all are in place and durable; rows 22-24 are cleared.
  HistoryOutcome commit();

 private:
  Program& p_;
};

}  // namespace qk
