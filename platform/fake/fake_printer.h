// Test double of the printer: keeps what was printed and the chart pictures in memory, and fails
// chosen calls with a chosen device code.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace qk {

enum class PrinterCall { kOpen, kPrint, kClose, kChartPicture };

class FakePrinter : public Printer {
 public:
  struct ChartPicture {
    std::string name;
    std::string bytes;
  };

  Status open() override;
  Status print(std::string_view text) override;
  Status close() override;
  Status printChartPicture(std::string_view bytes, std::string& name) override;

  // Makes the `callNumber`th call of `call` (counted from 1) fail with `code`, and with
  // `forever` every later one too. A failed call changes nothing: no text lands, no picture is
  // kept, an open printer stays open and a closed one closed, except that a failed close closes.
  void fail(PrinterCall call, int code, int callNumber = 1, bool forever = false);

  // Called at the start of every call, so that a test notes what the user saw while a slow
  // printer kept the program waiting there (the screen the console last showed, for one).
  void setCallObserver(std::function<void(PrinterCall)> observer) { callObserver_ = std::move(observer); }

  // Every byte that reached the printer, line ends as CR LF, across all opens.
  const std::string& printed() const { return printed_; }
  bool isOpen() const { return open_; }
  // How many times the printer was opened (successfully).
  int opens() const { return opens_; }
  const std::vector<ChartPicture>& chartPictures() const { return pictures_; }

 private:
  struct Failure {
    PrinterCall call;
    int code;
    int callNumber;
    bool forever;
  };
  // Counts a call and returns the code of the failure that fires on it, 0 when none does.
  int failureOf(PrinterCall call);

  std::vector<Failure> failures_;
  std::map<PrinterCall, int> calls_;
  std::string printed_;
  PrinterLineEnds lineEnds_;
  bool open_ = false;
  int opens_ = 0;
  std::vector<ChartPicture> pictures_;
  std::function<void(PrinterCall)> callObserver_;
};

}  // namespace qk
