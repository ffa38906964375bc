// A change of the stock select program that touches the index and price history files, under an
// intent record: begun before the first of the files is touched, finished when the change's
// scope ends. While the index in memory still holds changes that no save wrote (the save given
// up, or Esc at its prompt) the record stays, so that a later save completes the change, or the
// next start puts the history files back as the index on disk has them.
#pragma once

#include <string>
#include <vector>

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

class RecordedChange {
 public:
  RecordedChange(Program& p, const SelectScreen& s) : p_(p), s_(s) {}
  // Not noexcept: the end of the change writes files, and whatever may end the program there
  // (a kill, which the tests raise as an exception) must leave through it.
  ~RecordedChange() noexcept(false);
  RecordedChange(const RecordedChange&) = delete;
  RecordedChange& operator=(const RecordedChange&) = delete;

  // Writes the record naming `historyNames` and the file of a pending deletion, which the change
  // may remove; false when the user gave the change up at the record's prompt, with no file
  // touched.
  // With no file to name, no record is written.
  bool begin(std::vector<std::string> historyNames);
  // The record for completing the pending deletion, needed only while the index on disk may
  // still list the deleted security (the index in memory has changes that no save wrote).
  bool beginPendingDeletion();

 private:
  Program& p_;
  const SelectScreen& s_;
  bool begun_ = false;
};

}  // namespace qk::select
