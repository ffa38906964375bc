// Result of a fallible call of the machine layer: success, or one of the run-time error codes
// that the programs trap, with a short text saying what failed (for the fatal report and logs).
#pragma once

#include <string>
#include <utility>

namespace qk {

// The run-time error codes the programs know. Other values (BASIC's 6, 9, 11 or an
// unforeseen host error) reach the fatal report unchanged.
namespace error {
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kTooManyFiles = 67;  // also: diskette directory full
inline constexpr int kPermissionDenied = 70;  // also: write-protected diskette
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathNotFound = 76;
// Another folder has taken the place of the one a file was read from, as another diskette in
// the drive (DOS's code for an invalid disk change). Only writes give it.
inline constexpr int kWrongDisk = 34;
// Host errors that have no run-time code of their own.
inline constexpr int kUnknownHostError = 255;
}  // namespace error

// A Status returned is looked at: one that may rightly be ignored is cast to void, with the
// reason beside it.
class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status success() { return Status(); }
  static Status failure(int code, std::string context) { return Status(code, std::move(context)); }

  bool ok() const { return code_ == 0; }
  // 0 on success, else the run-time error code.
  int code() const { return code_; }
  const std::string& context() const { return context_; }
  bool is(int code) const { return code_ == code; }

 private:
  Status(int code, std::string context) : code_(code), context_(std::move(context)) {}
  int code_ = 0;
  std::string context_;
};

}  // namespace qk
