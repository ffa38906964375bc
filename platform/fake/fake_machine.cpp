/*
 * Logs each requested start, then lets the fault plan and the list of installed programs decide,
 * in that order, whether it succeeds.
 */
#include "platform/fake/fake_machine.h"

#include <algorithm>

namespace qk {

Status RecordingProgramStarter::start(std::string_view name) {
  attempts_.emplace_back(name);
  if (faults_) {
    if (const auto fault = faults_->check(FileOperation::kStartProgram, name))
      return Status::failure(fault->code, "start " + std::string(name));
  }
  if (std::find(installed_.begin(), installed_.end(), name) == installed_.end())
    return Status::failure(error::kFileNotFound, "start " + std::string(name));
  // Failed starts return earlier and leave the last successful name in place.
  started_ = std::string(name);
  return Status::success();
}

void RecordingProgramStarter::uninstall(std::string_view name) {
  installed_.erase(std::remove(installed_.begin(), installed_.end(), name), installed_.end());
}

}  // namespace qk
