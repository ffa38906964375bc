// The message line (row 25): every problem or refusal is one message of at most 40 characters
// there, in the error colour, with a beep. A notice of what a command did (a count) may reach
// column 79 and comes without a beep. Either stays until the next key.
#pragma once

#include <string_view>

#include "common/screen/program.h"
#include "platform/status.h"

namespace qk {

// The columns of a message, and the most a notice may fill (column 80 of row 25 stays unwritten).
inline constexpr int kMessageColumns = 40;
inline constexpr int kNoticeColumns = 79;

void showError(Program& p, std::string_view message);
// What a command did, on the message line in its colour but without a beep, since nothing went
// wrong: at most kNoticeColumns characters. The next key wait blanks all of it.
void showNotice(Program& p, std::string_view notice);
// "Wrong key pressed, try again."
void wrongKey(Program& p);

// A data file was missing where it must exist: the open had to create it, or another diskette
// is in the drive.
inline constexpr std::string_view kWrongDiskText = "Wrong disk in drive, or missing file.";
// The index file cannot be used: its entry count is negative or longer than the file, or it
// holds more entries than a program can take.
inline constexpr std::string_view kIndexDamagedText = "Index file is damaged!";
inline constexpr std::string_view kIndexTooBigText = "Index file is too big for this program!";

// A browse key that would move the selector block past either end of a list, or a list with
// nothing in it.
inline constexpr std::string_view kAtBeginningText = "Selector block is at beginning of data.";
inline constexpr std::string_view kAtEndText = "Selector block is at end of data.";
inline constexpr std::string_view kNoDataText = "Index does not have any data.";

// Row 24 while every slot's moving averages are computed again after a change of the history.
inline constexpr std::string_view kComputingAveragesText = "One moment please, computing moving averages ...";
// A print that did not go through.
inline constexpr std::string_view kPrinterFaultText = "Printer fault";

// The message of a disk problem by its run-time code: 71 "Disk drive not ready.", 61 "Data
// disk is full!", 67 "Diskette directory is full!", 70 "Disk write protected-don't use
// original!", 76 "Invalid disk drive / can't find sub-dir.", 34 (another folder in the place of
// the one the program read) kWrongDiskText. Empty for any other code.
std::string_view diskErrorText(int code);
// showError with the message of the status's code.
void showDiskError(Program& p, const Status& status);

}  // namespace qk
