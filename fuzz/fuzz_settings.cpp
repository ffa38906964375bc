// Arbitrary bytes as QKSETUP2.CTL: reading them never crashes; a file that is taken is written
// back with "@" at position 15 and reads the same again; a file that is refused stays as it was.
// The file layer is held in memory, so that each input costs no disk write or sync.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/screen/settings_file.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/memory_file_system.h"

namespace {

constexpr char kSettingsName[] = "QKSETUP2.CTL";

qk::MemoryFileSystem& files() {
  static qk::MemoryFileSystem memory;
  return memory;
}

qk::Platform& platform() {
  static qk::FakePlatform fake;
  static qk::Platform platform = fake.platformWith(files());
  return platform;
}

bool readInto(qk::SettingsRecord& record) {
  qk::Program program(platform(), qk::ProgramKind::kMasterMenu);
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
  files().put(kSettingsName, input);
  qk::SettingsRecord first;
  if (!readInto(first)) {
    // A refused file stays as it was; an empty one (a missing file) is removed.
    if (!input.empty() && files().get(kSettingsName) != input) std::abort();
    if (input.empty() && files().get(kSettingsName)) std::abort();
    return 0;
  }
  std::string expected = input;
  expected.resize(std::max<std::size_t>(expected.size(), 64), '\0');
  expected[14] = '@';
  if (files().get(kSettingsName) != expected) std::abort();
  qk::SettingsRecord second;
  if (!readInto(second)) std::abort();
  second.setHandOverLetter(first.handOverLetter());
  if (second.bytes() != first.bytes()) std::abort();
  return 0;
}
