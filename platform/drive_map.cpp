#include "platform/drive_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/regular_file.h"

namespace qk {
namespace {

constexpr const char* kDriveMapFileName = "QKDRIVES.CFG";

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "/data/" and "/data" name the same folder; the resolver adds the "/" itself.
std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool holdsControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7f;
  });
}

// One "X=/host/folder" line as (letter, folder); nothing for a line that is not one (a control
// byte such as NUL left in it after the blanks at its ends makes it none). A folder given
// without a leading "/" is taken inside the program directory.
std::optional<std::pair<char, std::string>> parseDriveLine(std::string_view line,
                                                           const std::string& programDirectory) {
  line = trimmed(line);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view letterText = trimmed(line.substr(0, equals));
  const std::string_view folder = trimmed(line.substr(equals + 1));
  if (letterText.size() != 1 || folder.empty() || holdsControlByte(folder)) return std::nullopt;
  char letter = letterText.front();
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string hostFolder(folder);
  if (hostFolder.front() != '/') hostFolder = programDirectory + "/" + hostFolder;
  return std::make_pair(letter, withoutTrailingSlashes(std::move(hostFolder)));
}

// The whole drive map file; nothing when it is missing, unreadable or no regular file (a pipe
// there would block the read, a device would never end it).
std::string driveMapText(const std::string& path) {
  std::string text;
  int fd = -1;
  if (openRegularFile(path, O_RDONLY, fd) != OpenedAs::kFile) return text;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace

DriveMap DriveMap::programDirectoryOnly(const std::string& programDirectory) {
  DriveMap map;
  map.currentDirectory = withoutTrailingSlashes(programDirectory);
  map.drives['C'] = map.currentDirectory;
  return map;
}

// A letter mapped twice takes the later line, so that a line added at the end of the file wins.
DriveMap DriveMap::fromText(std::string_view text, const std::string& programDirectory) {
  DriveMap map = programDirectoryOnly(programDirectory);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (auto drive = parseDriveLine(text.substr(0, end), map.currentDirectory))
      map.drives[drive->first] = std::move(drive->second);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return map;
}

DriveMap DriveMap::load(const std::string& programDirectory) {
  return fromText(driveMapText(withoutTrailingSlashes(programDirectory) + "/" + kDriveMapFileName),
                  programDirectory);
}

DriveMapFile::DriveMapFile(std::string programDirectory)
    : programDirectory_(std::move(programDirectory)),
      seen_(look()),
      map_(DriveMap::load(programDirectory_)) {}

DriveMapFile::Signature DriveMapFile::look() const {
  struct stat info {};
  const std::string path = withoutTrailingSlashes(programDirectory_) + "/" + kDriveMapFileName;
  if (::stat(path.c_str(), &info) != 0) return Signature{};
  const auto ns = [](const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  return Signature{true, info.st_size, ns(info.st_mtim), ns(info.st_ctim), info.st_ino};
}

const DriveMap& DriveMapFile::current() {
  // The look comes before the read: a change made while the file is read is seen next time.
  const Signature now = look();
  if (now != seen_) {
    seen_ = now;
    map_ = DriveMap::load(programDirectory_);
  }
  return map_;
}

}  // namespace qk
