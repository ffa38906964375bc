// The smaller facilities of the machine: the date, random numbers, starting another program.
#pragma once

#include <string_view>

#include "platform/status.h"

namespace qk {

struct CalendarDate {
  int year = 1980;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  bool operator==(const CalendarDate&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's local calendar date.
  virtual CalendarDate today() = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number in [0, 1), as BASIC's RND after RANDOMIZE TIMER.
  virtual double next() = 0;
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts the suite's program `name` ("QKADDEL2") from the current directory in place of the
  // running one; the program started holds the data folder lock (DataFolderLock) this one
  // held. On success it does not return (the test double records the start and returns
  // success; the caller then ends its run). Errors: 53 the program file is missing, 71 the
  // drive is not ready, 70 it cannot be run.
  virtual Status start(std::string_view name) = 0;
};

}  // namespace qk
