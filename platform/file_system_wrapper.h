// A file layer that hands every call to another one, so that a test double derived from it
// overrides only the calls it watches or breaks.
#pragma once

#include "platform/file_system.h"

namespace qk {

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(&target) {}

  FileSystem& target() const { return *target_; }

  Status openRandom(std::string_view dosName, FileHandle& handle) override {
    return target().openRandom(dosName, handle);
  }
  Status fileLength(FileHandle handle, std::int64_t& bytes) override {
    return target().fileLength(handle, bytes);
  }
  Status read(FileHandle handle, std::int64_t offset, std::span<std::uint8_t> out) override {
    return target().read(handle, offset, out);
  }
  Status write(FileHandle handle, std::int64_t offset,
               std::span<const std::uint8_t> data) override {
    return target().write(handle, offset, data);
  }
  Status truncate(FileHandle handle, std::int64_t length) override {
    return target().truncate(handle, length);
  }
  Status close(FileHandle handle) override { return target().close(handle); }
  void discard(FileHandle handle) override { target().discard(handle); }
  void removeStaleTemporaries(std::string_view dosName) override {
    target().removeStaleTemporaries(dosName);
  }
  void holdCommits() override { target().holdCommits(); }
  Status commitHeld(std::string& failedName) override { return target().commitHeld(failedName); }
  void dropHeld() override { target().dropHeld(); }
  Status remove(std::string_view dosName) override { return target().remove(dosName); }
  Status rename(std::string_view from, std::string_view to) override {
    return target().rename(from, to);
  }
  Status openText(std::string_view dosName, FileHandle& handle) override {
    return target().openText(dosName, handle);
  }
  Status readLine(FileHandle handle, std::string& line, std::size_t maxLength) override {
    return target().readLine(handle, line, maxLength);
  }
  bool endOfFile(FileHandle handle) override { return target().endOfFile(handle); }
  Status appendText(std::string_view dosName, std::string_view text) override {
    return target().appendText(dosName, text);
  }

 protected:
  // For a wrapper whose target is rebuilt (a test machine that maps a new drive).
  void retarget(FileSystem& target) { target_ = &target; }

 private:
  FileSystem* target_;
};

}  // namespace qk
