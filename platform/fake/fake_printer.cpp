/*
 * Sends the printer calls through one gate, which tells the observer, counts the call and looks up
 * a planned failure before any state changes. Text gathers in one string across opens, while each
 * fresh open restarts the line-end translation. Chart pictures need no open printer and take their
 * names from the numbers already used.
 */
#include "platform/fake/fake_printer.h"

namespace qk {

namespace {

Status injected(int code, std::string_view what) {
  return Status::failure(code, std::string(what) + " " + kPrinterSpoolName + ": injected fault");
}

}  // namespace

void FakePrinter::fail(PrinterCall call, int code, int callNumber, bool forever) {
  failures_.push_back(Failure{call, code, callNumber, forever});
}

int FakePrinter::failureOf(PrinterCall call) {
  if (callObserver_) callObserver_(call);
  // Each kind of call has its own count, running since the printer was made: callNumber 3 means
  // the third print overall, not the third after fail(). Where several failures match, the one
  // added first gives the code.
  const int number = ++calls_[call];
  for (const Failure& failure : failures_) {
    if (failure.call != call) continue;
    if (number == failure.callNumber || (failure.forever && number > failure.callNumber))
      return failure.code;
  }
  return 0;
}

Status FakePrinter::open() {
  if (const int code = failureOf(PrinterCall::kOpen)) return injected(code, "open printer");
  // Opening an open printer succeeds but is not counted and keeps the line-end state.
  if (open_) return Status::success();
  open_ = true;
  ++opens_;
  lineEnds_.reset();
  return Status::success();
}

Status FakePrinter::print(std::string_view text) {
  if (const int code = failureOf(PrinterCall::kPrint)) return injected(code, "print on");
  if (!open_) return printerNotOpen(kPrinterSpoolName);
  printed_ += lineEnds_.translate(text);
  return Status::success();
}

Status FakePrinter::close() {
  const int code = failureOf(PrinterCall::kClose);
  open_ = false;
  if (code != 0) return injected(code, "close printer");
  return Status::success();
}

Status FakePrinter::printChartPicture(std::string_view bytes, std::string& name) {
  if (const int code = failureOf(PrinterCall::kChartPicture))
    return injected(code, "print chart picture beside");
  std::vector<std::string> names;
  for (const ChartPicture& picture : pictures_) names.push_back(picture.name);
  const int number = nextChartPictureNumber(names);
  // Checked before name is set, so the caller's string is untouched when the numbers run out.
  if (number > kLastChartPictureNumber) return noChartPictureNumberLeft("the fake printer");
  name = chartPictureName(number);
  pictures_.push_back(ChartPicture{name, std::string(bytes)});
  return Status::success();
}

}  // namespace qk
