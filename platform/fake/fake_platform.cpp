/*
 * Makes a temporary folder on the host and stacks the file layers over it: fault injection on top,
 * then the POSIX layer, whose write steps pass through the stopping steps to the power-cut model.
 * Mapping a drive replaces only the POSIX layer, so a Platform handed out earlier keeps working.
 * The file helpers go straight to the host, past any planned fault.
 */
#include "platform/fake/fake_platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qk {

namespace fs = std::filesystem;

FakePlatform::FakePlatform() {
  std::string pattern = (fs::temp_directory_path() / "qk-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  directory_ = root_ + "/prog";
  fs::create_directories(directory_);
  drives_ = DriveMap::programDirectoryOnly(directory_);
  posixFiles_ = std::make_unique<PosixFileSystem>(drives_, stops_);
  files_.emplace(*posixFiles_, faults, stops_, powerCut);
  platform_.emplace(platformWith(*files_));
}

FakePlatform::~FakePlatform() {
  std::error_code ignored;
  // A folder whose rights a test took away could not be listed or emptied, so the owner's rights
  // come back first, the root before its entries.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

Platform FakePlatform::platformWith(FileSystem& files) {
  return Platform{console, files, programs, clock, random, printer, graphics, dataFolderLock};
}

void FakePlatform::rebuildFiles() {
  auto rebuilt = std::make_unique<PosixFileSystem>(drives_, stops_);
  // Must come before the move below, which destroys the old layer that files_ still refers to.
  files_->useTarget(*rebuilt);
  posixFiles_ = std::move(rebuilt);
}

std::string FakePlatform::mapDrive(char letter, std::string_view relative) {
  // Relative to root_, not to the program directory: "d" gives root_/d, beside prog.
  const std::string folder = root_ + "/" + std::string(relative);
  fs::create_directories(folder);
  drives_.drives[letter] = folder;
  rebuildFiles();
  return folder;
}

void FakePlatform::makeFolder(std::string_view relative) {
  fs::create_directories(directory_ + "/" + std::string(relative));
}

void FakePlatform::writeFile(std::string_view relative, std::string_view bytes) {
  const fs::path path = directory_ + "/" + std::string(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FakePlatform::readFile(std::string_view relative) const {
  // A missing file reads as an empty string; fileExists tells the two apart.
  std::ifstream in(directory_ + "/" + std::string(relative), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool FakePlatform::fileExists(std::string_view relative) const {
  return fs::exists(directory_ + "/" + std::string(relative));
}

}  // namespace qk
