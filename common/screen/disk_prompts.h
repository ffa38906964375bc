// The two diskette prompts that follow a disk problem. Both end by clearing the rows they used.
#pragma once

#include <string>
#include <string_view>

#include "common/screen/program.h"

namespace qk {

// What the user chose at a diskette prompt: try the operation again (Enter) or give it up (Esc).
enum class DiskAnswer { kRetry, kGiveUp };

// The row-23 instruction naming the data drive of `path`, in this program's form.
std::string disketteInstruction(ProgramKind kind, std::string_view path);

// After a data-disk problem: clears from row 22, row 23 the instruction for the drive of the
// stored data path, row 24 "Press Enter to continue, or Esc to cancel.", then waitEnterOrEsc:
// Enter kRetry, Esc kGiveUp.
DiskAnswer askForDiskette(Program& p);
// The master menu's form, naming the drive of the path being tested.
DiskAnswer askForDiskette(Program& p, std::string_view path);
// Second entry: only the prompt line at row 24, rows 22-23 as they are.
DiskAnswer askForDisketteAtRow24(Program& p);

// After a program-disk problem: row 22 blank, row 23 "Make sure you have inserted the correct
// diskette.", row 24 "Press Enter to continue, or Esc to return to DOS."; Enter clears from
// row 23 and returns (the caller repeats), Esc returns to DOS.
void askProgramDiskette(Program& p);
// Second entry: starts at row 24, rows 22-23 untouched.
void askProgramDisketteAtRow24(Program& p);

}  // namespace qk
