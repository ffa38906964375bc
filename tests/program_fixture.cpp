/*
 * Builds the bytes of a settings record, runs program code on the fake machine and reads screens
 * back. Both ways of running leave the result of an ended program in `end`, and the screens read
 * are either the program's own or those recorded by the console at its key waits.
 */
#include "tests/program_fixture.h"

namespace qk::testing {

std::string settingsBytes(char letter, std::string_view path, char option, char textScheme,
                          char graphicsScheme) {
  SettingsRecord record;
  record.set(1, 'Q');
  record.set(2, 'K');
  record.set(3, 'C');
  record.set(4, '2');
  record.setHandOverLetter(letter);
  record.storeDataPath(path);
  record.set(17, option);
  record.setTextScheme(textScheme);
  record.setGraphicsScheme(graphicsScheme);
  record.setIndexStamp(0);
  return record.bytes();
}

bool ProgramFixture::run(const std::function<void(Program&)>& routine) {
  try {
    // A program ends by throwing ProgramEnd, which unwinds out of the routine.
    routine(program());
    return true;
  } catch (const ProgramEnd& ended) {
    end = ended.result;
    return false;
  }
}

RunResult ProgramFixture::runEntry(RunResult (*entry)(Platform&)) {
  const RunResult result = entry(machine.platform());
  end = result;
  return result;
}

std::string ProgramFixture::rowAt(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ProgramFixture::row(int row) { return rowAt(screen(), row); }

const TextScreen& ProgramFixture::wait(int index) {
  const auto& waits = machine.console.waits();
  const int size = static_cast<int>(waits.size());
  // With five waits, -1 becomes 4, the last.
  const int at = index < 0 ? size + index : index;
  return waits.at(static_cast<std::size_t>(at));
}

}  // namespace qk::testing
