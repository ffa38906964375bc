#include "common/screen/fatal_report.h"

#include <string>

#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/data/picture.h"
#include "common/screen/start_up.h"

namespace qk {

namespace {

// The last two components of a compiler's file name ("/work/x/select/file_traps.cpp" gives
// "select/file_traps.cpp"): enough to find the file in the source tree.
std::string_view shortSourceName(std::string_view file) {
  const auto last = file.rfind('/');
  if (last == std::string_view::npos || last == 0) return file;
  const auto before = file.rfind('/', last - 1);
  return before == std::string_view::npos ? file : file.substr(before + 1);
}

}  // namespace

std::string fatalLogLine(std::string_view screenLine, SourcePlace place, std::string_view hostText) {
  std::string logLine(screenLine);
  while (!logLine.empty() && logLine.back() == ' ') logLine.pop_back();
  if (!place.file.empty())
    logLine += " [" + std::string(shortSourceName(place.file)) + ":" + std::to_string(place.line) + "]";
  if (!hostText.empty()) logLine += " " + std::string(hostText);
  return logLine;
}

void reportFatalError(Program& p, int code, int location, SourcePlace place, std::string_view hostText) {
  // The report's only way out writes nothing, and so does a hang-up while it waits.
  p.hangUpWrite = nullptr;
  p.platform.console.beep();
  const std::string line = std::string("PROGRAM ") + p.name() +
                           ".54 ENDED ABNORMALLY DUE TO RUN TIME ERROR" +
                           formatPicture(code, "####") + formatPicture(location, "  AT LINE######.  ");
  p.screen.setColour(p.colours.text, p.colours.background);
  p.screen.locate(19, 1);
  p.screen.print(std::string(80, ' '));
  p.screen.print(line);
  p.screen.print("IF YOU HAVE A PRINTER, TAKE A SCREEN DUM");
  p.screen.print("P BY PRESSING THE SHIFT AND PRTSC KEYS  ");
  p.screen.print("SIMULTANEOUSLY.  THEN PRESS THE ESC KEY ");
  p.screen.print("TO GO BACK TO DOS.  NOTIFY THE AUTHOR.  ");
  p.screen.print(std::string(159, ' '));

  const std::string logLine = fatalLogLine(line, place, hostText);
  // The log is a courtesy: a failure to append it must not hide the report.
  (void)p.platform.files.appendText("QKERRORS.LOG", logLine + "\r\n");

  // The message line is left alone while the report waits: whatever it shows stays.
  for (;;) {
    p.messageLineClear = true;
    if (escPressed(waitKeyAt(p, 22, 79))) break;
    wrongKey(p);
  }
  try {
    quitToDos(p);
  } catch (ProgramEnd& end) {
    end.result.exitCode = 2;
    end.result.message = logLine;
    throw;
  }
}

void reportFatalError(Program& p, const Status& status, int line, const char* file) {
  reportFatalError(p, status.code(), line, SourcePlace{file, line}, status.context());
}

}  // namespace qk
