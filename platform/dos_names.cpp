#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/posix_errors.h"

namespace qk {
namespace {

char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperCase(a[i]) != upperCase(b[i])) return false;
  return true;
}

// A name that no DOS file can have is a file that is not there.
Status invalidName(std::string_view dosName, std::string_view why) {
  return Status::failure(error::kFileNotFound,
                         "DOS name \"" + std::string(dosName) + "\": " + std::string(why));
}

// A name that would reach outside its drive, or a drive that does not exist.
Status pathNotFound(std::string_view dosName, std::string_view why) {
  return Status::failure(error::kPathNotFound,
                         "DOS name \"" + std::string(dosName) + "\": " + std::string(why));
}

// A DOS name taken apart: the host folder it starts from and its components.
struct SplitName {
  std::string baseFolder;
  std::vector<std::string_view> components;  // the last may be empty: a name ending in "\"
};

// DOS names never hold "/", NUL or ":" inside a component, and never begin with a blank (a
// directory entry whose first byte is a blank is not a name), so no name is made of blanks and
// a path of blanks before a file name leads nowhere.
bool isDosComponent(std::string_view component) {
  if (!component.empty() && component.front() == ' ') return false;
  return component.find_first_of(std::string_view("/:\0", 3)) == std::string_view::npos;
}

// "." and ".." would lead out of the drive's folder.
bool leavesFolder(std::string_view component) { return component == "." || component == ".."; }

Status splitDosName(const DriveMap& drives, std::string_view dosName, SplitName& split) {
  std::string_view rest = dosName;
  std::optional<char> letter;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = upperCase(rest[0]);
    if (*letter < 'A' || *letter > 'Z') return invalidName(dosName, "not a drive letter");
    rest.remove_prefix(2);
  }
  const bool fromRoot = !rest.empty() && rest.front() == '\\';
  if (fromRoot) rest.remove_prefix(1);

  split.components.clear();
  while (true) {
    const std::size_t separator = rest.find('\\');
    const std::string_view component = rest.substr(0, separator);
    if (separator == std::string_view::npos) {
      split.components.push_back(component);
      break;
    }
    if (component.empty()) return invalidName(dosName, "empty folder name");
    split.components.push_back(component);
    rest.remove_prefix(separator + 1);
  }
  for (const std::string_view component : split.components) {
    if (!isDosComponent(component)) return invalidName(dosName, "not a DOS name");
    if (leavesFolder(component)) return pathNotFound(dosName, "leads out of the drive");
  }

  const char drive = letter.value_or('C');
  const auto mapped = drives.drives.find(drive);
  if (mapped == drives.drives.end())
    return pathNotFound(dosName, std::string("no drive ") + drive + ":");
  // Without "\" a name is relative to the drive's current folder: the current directory on the
  // system drive, the root on every other drive.
  split.baseFolder = (!fromRoot && drive == 'C') ? drives.currentDirectory : mapped->second;
  return Status::success();
}

std::string joined(const std::string& folder, std::string_view entry) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += entry;
  return path;
}

// The exact upper-case spelling wins over every other, so when it is there the folder need not
// be listed; only a folder that could be listed is taken at its word, so that an unreadable one
// still fails as its listing would.
bool hasExactEntry(const std::string& folder, const std::string& exact) {
  if (exact.empty()) return false;
  struct stat info {};
  return ::lstat(joined(folder, exact).c_str(), &info) == 0 &&
         ::faccessat(AT_FDCWD, folder.c_str(), R_OK, AT_EACCESS) == 0;
}

// The entry of `folder` that `component` names: the exact upper-case spelling if present, else
// the first case-insensitive match in byte order, else nothing.
Status findEntry(const std::string& folder, std::string_view component, bool isDriveRoot,
                 std::optional<std::string>& found) {
  found.reset();
  const std::string exact = upperCase(component);
  if (hasExactEntry(folder, exact)) {
    found = exact;
    return Status::success();
  }
  DIR* const listing = opendir(folder.c_str());
  if (listing == nullptr) {
    const int cause = errno;
    // A drive whose folder cannot be listed is a drive without a diskette in it.
    if (isDriveRoot && !isOutOfDescriptors(cause))
      return Status::failure(error::kDiskNotReady,
                             hostFailure(cause, {"list drive folder ", folder}, true).context());
    return hostFailureAtOpen(cause, {"list folder ", folder}, true);
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !sameIgnoringCase(name, component)) continue;
    if (name == exact) {
      found = exact;
      break;
    }
    if (!found || std::string(name) < *found) found = std::string(name);
  }
  closedir(listing);
  return Status::success();
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Status resolveDosName(const DriveMap& drives, std::string_view dosName, std::string& hostPath) {
  hostPath.clear();
  SplitName split;
  if (Status status = splitDosName(drives, dosName, split); !status.ok()) return status;

  std::string path = split.baseFolder;
  for (std::size_t i = 0; i < split.components.size(); ++i) {
    const std::string_view component = split.components[i];
    const bool last = i + 1 == split.components.size();
    std::optional<std::string> entry;
    if (Status status = findEntry(path, component, i == 0, entry); !status.ok()) return status;
    if (last) {
      if (!component.empty()) path = joined(path, entry.value_or(upperCase(component)));
      break;
    }
    if (!entry)
      return Status::failure(error::kPathNotFound,
                             "no folder " + std::string(component) + " in " + path);
    path = joined(path, *entry);
    if (!isFolder(path)) return Status::failure(error::kPathNotFound, path + " is not a folder");
  }
  hostPath = std::move(path);
  return Status::success();
}

}  // namespace qk
