// Faults on purpose: makes chosen calls of the file layer fail with a chosen run-time error
// code, so that every trap of the programs can be tested. A fault fires at the Nth call of an
// operation (counted from 1 since the plan was armed), once or for ever; a commit can also fail
// after a given number of bytes of the new contents, or stop there as if the process had been
// killed. The fault-injecting file system and the recording program starter consult it; the
// production file layer knows nothing of it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

enum class FileOperation {
  kOpenRandom,
  kFileLength,
  kRead,
  kWrite,
  kTruncate,
  kCommit,  // the whole-file replacement inside close
  kCommitHeld,  // one held write in commitHeld: the sync of its temporary file fails
  kRemove,
  kRename,
  kOpenText,
  kReadLine,
  kAppend,
  kStartProgram,
};

struct Fault {
  FileOperation operation = FileOperation::kOpenRandom;
  int code = 71;
  int callNumber = 1;        // the call of this operation that fails first
  bool forever = false;      // keeps failing from that call on
  std::string nameContains;  // only calls on DOS names containing this text (empty: any name)
  // Commit only: the failure comes after this many bytes of the temporary file were written
  // (-1: before the first byte).
  std::int64_t afterBytes = -1;
  // Commit only: stop at that point as a kill would, leaving the temporary file and the old
  // file as they are; the call then reports `code`.
  bool crash = false;
};

class FaultPlan {
 public:
  void add(Fault fault) { faults_.push_back(std::move(fault)); }
  void clear() {
    faults_.clear();
    calls_.clear();
    fired_ = 0;
  }

  // Counts a call of `operation` on `dosName` and returns the fault that fires on it, if any.
  std::optional<Fault> check(FileOperation operation, std::string_view dosName) {
    const int call = ++calls_[operation];
    for (const Fault& fault : faults_) {
      if (fault.operation != operation) continue;
      if (!fault.nameContains.empty() && dosName.find(fault.nameContains) == std::string_view::npos)
        continue;
      if (call == fault.callNumber || (fault.forever && call > fault.callNumber)) {
        ++fired_;
        return fault;
      }
    }
    return std::nullopt;
  }

  int calls(FileOperation operation) const {
    const auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
  }
  // How many faults have fired since the plan was armed.
  int fired() const { return fired_; }

 private:
  std::vector<Fault> faults_;
  std::map<FileOperation, int> calls_;
  int fired_ = 0;
};

}  // namespace qk
