// What sets the four programs of the suite apart inside the shared routines: the name, the
// wording of the data-diskette prompt, the block-limit message, how the fraction reader takes
// keys and treats Esc, and the program's help file. One profile per program, chosen at start;
// the shared routines read it instead of asking which program they run in.
#pragma once

#include <string>

namespace qk {

// The key of a profile: which program of the suite runs.
enum class ProgramKind { kMasterMenu, kStockSelect, kDataEntry, kPriceUpdate, kPortfolio };

// The row-23 instruction of the data-diskette prompt: `namedDrive` + letter + `ending` when the
// path names a drive, `systemDrive` + `ending` otherwise.
struct DisketteWording {
  const char* namedDrive;
  const char* systemDrive;
  const char* ending;
};

struct ProgramProfile {
  ProgramKind kind;
  const char* name;  // "QKMMENU2", "QKADDEL2", "QKENTRY2", "QKTRANS2"
  DisketteWording diskette;
  const char* blockLimitMessage;
  // The fraction reader's block takes only digits, ".", "/" and the blank (else every key).
  bool fractionKeysOnly;
  const char* helpFile;

  // The instruction for the drive letter `drive` (0: the system drive).
  std::string disketteInstruction(char drive) const;
};

const ProgramProfile& profileOf(ProgramKind kind);

}  // namespace qk
