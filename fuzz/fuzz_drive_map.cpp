// Arbitrary bytes as the text of QKDRIVES.CFG. Loading never faults; C: is always there; every
// drive is a letter A-Z whose folder is absolute, without a trailing "/"; the same lines with
// CR LF ends, or after comments and blank lines, give the same map; and a map written back as
// "X=/folder" lines loads as itself.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/drive_map.h"

namespace {

using qk::fuzz::require;

// The map is taken from the text in memory, as load takes it after reading the file, so that
// an input costs no disk access.
const std::string kProgramDirectory = "/suite/program";

qk::DriveMap loadFrom(std::string_view text) {
  return qk::DriveMap::fromText(text, kProgramDirectory);
}

std::string crLfEnds(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

std::string writtenBack(const qk::DriveMap& map) {
  std::string text;
  for (const auto& [letter, folder] : map.drives) text += std::string(1, letter) + "=" + folder + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qk::DriveMap map = loadFrom(text);
  require(map.currentDirectory == kProgramDirectory);
  require(map.drives.contains('C'));
  for (const auto& [letter, folder] : map.drives) {
    require(letter >= 'A' && letter <= 'Z');
    require(!folder.empty() && folder.front() == '/');
    require(folder.size() == 1 || folder.back() != '/');
  }
  require(loadFrom(crLfEnds(text)).drives == map.drives);
  require(loadFrom("# drives of the suite\n\n  \n" + std::string(text)).drives == map.drives);
  // A folder with a line end in it, or ending in a blank ("X=/data /" maps "/data "), has no
  // line of its own that reads back as it.
  bool writable = true;
  for (const auto& entry : map.drives) {
    const std::string& folder = entry.second;
    writable = writable && folder.find_first_of("\r\n") == std::string::npos &&
               folder.back() != ' ' && folder.back() != '\t';
  }
  if (writable) require(loadFrom(writtenBack(map)).drives == map.drives);
  return 0;
}
