/*
 * Keeps a constant table with one profile per program kind and looks profiles up in it. A kind is
 * turned straight into a table index, so the enum and the table must stay in the same order. The
 * shared routines then read wording and switches from the profile they were given.
 */
#include "common/screen/program_profile.h"

#include <array>

namespace qk {

namespace {

constexpr DisketteWording kLatchWording{"Insert the correct DATA diskette in drive ",
                                        "Insert the correct diskette in the system drive",
                                        " and close the door or latch."};
constexpr DisketteWording kDoorWording{"Insert the correct DATA diskette in drive ",
                                       "Insert the correct diskette in the system drive",
                                       " and close the door."};
constexpr DisketteWording kKarvelonWording{"Insert KARVELON DATA diskette in drive ",
                                           "Insert KARVELON DATA diskette in the system drive",
                                           " and close the door."};

constexpr char kBlockLimit[] = "Can't move out of the input block.";

// In the order of ProgramKind.
constexpr std::array<ProgramProfile, 5> kProfiles{{
    {ProgramKind::kMasterMenu, "QKMMENU2", kLatchWording, "Can't move out of the input block",
     false, "QKMMENU2.HLP"},
    {ProgramKind::kStockSelect, "QKADDEL2", kLatchWording, kBlockLimit, false,
     "QKADDEL2.HLP"},
    {ProgramKind::kDataEntry, "QKENTRY2", kDoorWording, kBlockLimit, true, "QKENTRY2.HLP"},
    {ProgramKind::kPriceUpdate, "QKTRANS2", kKarvelonWording, kBlockLimit, false,
     "QKTRANS2.HLP"},
    {ProgramKind::kPortfolio, "QKPORTA2", kDoorWording, kBlockLimit, false, "QKPORTA2.HLP"},
}};

}  // namespace

// With the door wording, drive 'B' gives "Insert the correct DATA diskette in drive B and close
// the door."; drive 0 takes the system-drive text and adds no letter.
std::string ProgramProfile::disketteInstruction(char drive) const {
  if (drive) return std::string(diskette.namedDrive) + drive + diskette.ending;
  return std::string(diskette.systemDrive) + diskette.ending;
}

const ProgramProfile& profileOf(ProgramKind kind) {
  // The index is not range-checked. The reference points into static storage, so a Program can
  // hold it for its whole run.
  return kProfiles[static_cast<std::size_t>(kind)];
}

}  // namespace qk
