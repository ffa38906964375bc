// Arbitrary bytes as QKSETUP2.CTL: reading them never crashes; a file that is taken is written
// back with "@" at position 15 and reads the same again; a file that is refused stays as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/settings_file.h"
#include "platform/fake/fake_platform.h"

namespace {

qk::FakePlatform& machine() {
  static qk::FakePlatform fake;
  return fake;
}

bool readInto(qk::SettingsRecord& record) {
  qk::Program program(machine().platform(), qk::ProgramKind::kMasterMenu);
  try {
    qk::readSettings(program);
  } catch (const qk::ProgramEnd&) {
    return false;
  }
  record = program.settings;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  machine().writeFile("QKSETUP2.CTL", input);
  qk::SettingsRecord first;
  if (!readInto(first)) {
    if (!input.empty() && machine().readFile("QKSETUP2.CTL") != input) std::abort();
    return 0;
  }
  std::string expected = input;
  expected.resize(std::max<std::size_t>(expected.size(), 64), '\0');
  expected[14] = '@';
  if (machine().readFile("QKSETUP2.CTL") != expected) std::abort();
  qk::SettingsRecord second;
  if (!readInto(second)) std::abort();
  second.setHandOverLetter(first.handOverLetter());
  if (second.bytes() != first.bytes()) std::abort();
  return 0;
}
