// Test doubles of the date, the random numbers and the program starter.
#pragma once

#include <string>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/machine.h"

namespace qk {

class FixedClock : public Clock {
 public:
  explicit FixedClock(CalendarDate date = {2026, 12, 18}) : date_(date) {}
  CalendarDate today() override { return date_; }
  void set(CalendarDate date) { date_ = date; }

 private:
  CalendarDate date_;
};

// Returns the given values in turn, then repeats the last one.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values = {0.5}) : values_(std::move(values)) {}
  double next() override {
    const double value = values_[std::min(next_, values_.size() - 1)];
    ++next_;
    return value;
  }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

// Records every start. A start succeeds unless the program is not in the list of installed
// programs (53) or the fault plan makes it fail.
class RecordingProgramStarter : public ProgramStarter {
 public:
  explicit RecordingProgramStarter(FaultPlan* faults = nullptr) : faults_(faults) {}
  Status start(std::string_view name) override;

  void install(std::string name) { installed_.push_back(std::move(name)); }
  void uninstall(std::string_view name);
  // Every start that was asked for, successful or not.
  const std::vector<std::string>& attempts() const { return attempts_; }
  // The program that was started, or empty.
  const std::string& started() const { return started_; }

 private:
  FaultPlan* faults_;
  std::vector<std::string> installed_{"QKMMENU2", "QKADDEL2", "QKENTRY2", "QKTRANS2", "QKPORTA2"};
  std::vector<std::string> attempts_;
  std::string started_;
};

}  // namespace qk
