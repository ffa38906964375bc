// The line printer "LPT1:" and the print of the chart picture beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace qk {

// The spool file that stands for "LPT1:", in the program directory. A user points the printer at
// a real one by making this a named pipe or a link.
inline constexpr const char* kPrinterSpoolName = "LPT1.PRN";
// Chart pictures are CHART001.PNG to CHART999.PNG beside the spool file.
inline constexpr int kLastChartPictureNumber = 999;

// Every failure of the printer is a device code: error::kDeviceTimeout (24) when the printer
// takes nothing within the time bound (also: nobody reads the pipe), error::kOutOfPaper (27)
// when there is no room left for the printout, error::kDeviceFault (25) for everything else.
// A printer failure never ends the program and is never a file error.
class Printer {
 public:
  virtual ~Printer() = default;

  // Opens the printer for output. What is printed goes after what is there already. Opening an
  // open printer does nothing. On failure the printer stays closed.
  virtual Status open() = 0;

  // Sends `text` (PC bytes) to the open printer. "\n" ends a line and goes out as CR LF (a CR LF
  // in the text stays one CR LF); a form feed (12) and every other byte go out as they are.
  // Printing on a closed printer is a device fault. After a failure part of the text may have
  // gone out; the printer stays open and is still to be closed.
  virtual Status print(std::string_view text) = 0;

  // Closes the printer; closing a closed printer does nothing. It is closed afterwards even when
  // the close reports a failure (text that could not be delivered at the end).
  virtual Status close() = 0;

  // Writes `bytes` (the encoded picture of the chart) as the next chart picture: the lowest number
  // from 001 on that no CHARTnnn.PNG there takes (in any case of letters), so that a stray high
  // number blocks nothing. On success `name` holds the file name ("CHART004.PNG"). When all 999
  // numbers are taken, or when the file cannot be made or written, a device fault; no room left,
  // out of paper. A picture that could not be written whole is removed again. Needs no open
  // printer.
  virtual Status printChartPicture(std::string_view bytes, std::string& name) = 0;
};

// Turns printed text into the bytes that reach the printer: a "\n" becomes CR LF unless the CR
// came just before it (in this call or the one before). Form feeds and other bytes pass.
class PrinterLineEnds {
 public:
  std::string translate(std::string_view text);
  // Forgets the last byte, for a printer opened anew.
  void reset() { afterCarriageReturn_ = false; }

 private:
  bool afterCarriageReturn_ = false;
};

// "CHART007.PNG" for 7.
std::string chartPictureName(int number);
// The number of a chart picture name ("chart012.png" gives 12), or 0 for any other name.
int chartPictureNumber(std::string_view name);
// The number the next chart picture gets among `existingNames`: the lowest from `from` on that no
// name takes; above kLastChartPictureNumber when none is left.
int nextChartPictureNumber(const std::vector<std::string>& existingNames, int from = 1);
// The device fault of printing on a printer that is not open.
Status printerNotOpen(std::string_view printerName);
// The device fault of a chart print when every number up to CHART999.PNG is taken.
Status noChartPictureNumberLeft(std::string_view folder);

}  // namespace qk
