// The printer on a POSIX host: the spool file LPT1.PRN in the program directory, which may also
// be a named pipe or a link to a device, and the chart pictures beside it.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/status.h"

namespace qk {

class PosixPrinter : public Printer {
 public:
  static constexpr int kDefaultWriteBoundMs = 10000;

  // `directory` is the program directory. A write that the printer does not take within
  // `writeBoundMs` (no progress at all for that long) is a time-out. Broken pipes are ignored
  // as signals from here on, so that a reader that goes away is a device fault of the write.
  explicit PosixPrinter(std::string directory, int writeBoundMs = kDefaultWriteBoundMs);
  ~PosixPrinter() override;
  PosixPrinter(const PosixPrinter&) = delete;
  PosixPrinter& operator=(const PosixPrinter&) = delete;

  // Opens LPT1.PRN for appending, creating it when missing, without blocking: a named pipe
  // without a reader is a time-out at once.
  Status open() override;
  Status print(std::string_view text) override;
  Status close() override;
  Status printChartPicture(std::string_view bytes, std::string& name) override;

 private:
  std::string directory_;
  int writeBoundMs_;
  int descriptor_ = -1;
  PrinterLineEnds lineEnds_;
};

// The device code of a failed printer call that set `errnoValue`: ENXIO (nobody reads the pipe)
// and EAGAIN 24, ENOSPC, EDQUOT and EFBIG 27, anything else 25.
int deviceErrorFromErrno(int errnoValue);

}  // namespace qk
