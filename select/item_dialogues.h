// The dialogues that ask for the items of a security, in rows 19 to 22: each clears rows 19 to
// 24, asks at row 19, column 1, reads the answer at the cursor just after the question, stores
// it in the working copy and draws the item in the normal colours. Enter alone leaves the item
// unchanged. Used by the add (every item) and by the correction (one item).
#pragma once

#include "common/screen/program.h"
#include "select/select_screen.h"

namespace qk::select {

enum class DialogueEnd { kAnswered, kCancelled };
enum class SymbolAnswer { kUnchanged, kNewSymbol, kCancelled };

DialogueEnd askName(Program& p, SelectScreen& s);
// D, W or N, then the size question for D and W. N gives no history.
DialogueEnd askHistory(Program& p, SelectScreen& s);
// The size question alone, for a history of `kind`: a whole number 31 to 319, or 0 for none.
DialogueEnd askHistorySize(Program& p, SelectScreen& s, HistoryKind kind);
// Tells whether a new symbol was accepted.
SymbolAnswer askSymbol(Program& p, SelectScreen& s);
DialogueEnd askExchange(Program& p, SelectScreen& s);
DialogueEnd askEarnings(Program& p, SelectScreen& s);
DialogueEnd askDividend(Program& p, SelectScreen& s);
// The low and the high estimate of the 3-5 year price goal; Esc puts back both goals.
DialogueEnd askPriceGoals(Program& p, SelectScreen& s);
DialogueEnd askLimitPrice(Program& p, SelectScreen& s);

// The dialogue of the item in `item` (not the history size, which has its own).
DialogueEnd askItem(Program& p, SelectScreen& s, int item);

}  // namespace qk::select
