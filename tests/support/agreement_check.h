// Whether a data folder's index and its price history files agree, checked on a folder at rest
// (after a test, or after a program was killed): each disagreement comes back as one line,
// "NAME: what is wrong", in this order.
//  - INDEXFIL.QKX damaged (a negative entry count, or a file shorter than its header says) or
//    refused (more entries than its capacity, a capacity above 111): nothing else can be
//    compared then, so only the temporary files below are looked for. No index, or an index
//    found empty, is an index without entries.
//  - For each entry 1..N with a history: its file (the name the programs build from the symbol
//    and kind) is there; it decodes as the programs decode it (otherwise "damaged"); its length
//    is exactly the header and the header's slot count of records; the header's period is the
//    entry's kind (1 daily, 7 weekly) and its slot count the entry's |historySize|. A missing
//    file whose other kind's file is there is told as a kind that differs.
//  - Orphans: a D*.QKP or W*.QKP file whose symbol no entry 1..N names, in either kind and with
//    or without a history. A file of a symbol the index names is no orphan: a history set to
//    none, or a daily one beside a weekly one, keeps its file by design. Records beyond N (stale
//    copies) name nothing. A deletion still pending when a program was killed leaves such an
//    orphan, since the entry is gone from the index and the file not yet removed.
//  - Temporary files of a whole-file write (".NAME.tmp") left in the folder.
// Names are looked up without regard to letter case, by the suite's own lookup.
#pragma once

#include <string>
#include <vector>

namespace qk::testing {

std::vector<std::string> agreementProblems(const std::string& folder);

}  // namespace qk::testing
