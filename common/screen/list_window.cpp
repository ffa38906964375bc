/*
 * Moves a selection and its window through a numbered list. moveList hands each browse key to one
 * function, which changes the window's state and returns what to draw. Most moves set the top
 * first, derive the bottom from it with fillWindow, and then place the selection.
 */
#include "common/screen/list_window.h"

#include <algorithm>

namespace qk {

namespace {

// The append line is item count + 1, so it lies beyond bottom, which fillWindow limits to count.
bool onAppendLine(const ListWindow& window, int count, const ListRules& rules) {
  return rules.appendLine && window.selected == count + 1;
}

// The window and the selection move by one line, back for -1.
void scrollOneLine(ListWindow& window, int count, const ListRules& rules, int step) {
  window.top += step;
  window.selected += step;
  if (rules.appendLine) {
    fillWindow(window, count, rules);
  } else {
    // A short window keeps its size: items 5 to 7 become 4 to 6, even when the window has more
    // rows.
    window.bottom += step;
  }
}

// The window starts with item 1: select it, or say that it is selected.
ListMove toFirst(ListWindow& window) {
  if (window.selected == 1) return ListMove::kAtBeginning;
  window.selected = 1;
  return ListMove::kMoved;
}

// The window ends with the last item: select it, or say that it (or the append line after it)
// is selected.
ListMove toLast(ListWindow& window, int count) {
  if (window.selected >= count) return ListMove::kAtEnd;
  window.selected = count;
  return ListMove::kMoved;
}

ListMove redrawnFrom(ListWindow& window, int count, const ListRules& rules, int top, int selected) {
  window.top = top;
  fillWindow(window, count, rules);
  window.selected = selected;
  return ListMove::kRedrawn;
}

ListMove up(ListWindow& window, int count, const ListRules& rules) {
  if (window.top < window.selected && window.selected <= window.bottom) {
    --window.selected;
    return ListMove::kMoved;
  }
  // The append line fails the test above because it lies past bottom. With earlier items out of
  // sight the window scrolls back; otherwise only the selection moves.
  const bool append = onAppendLine(window, count, rules);
  if ((window.selected == window.top || append) && window.top > 1) {
    scrollOneLine(window, count, rules, -1);
    return ListMove::kScrolledDown;
  }
  if (append) {
    --window.selected;
    return ListMove::kMoved;
  }
  return ListMove::kAtBeginning;
}

ListMove down(ListWindow& window, int count, const ListRules& rules) {
  if (window.top <= window.selected && window.selected < window.bottom) {
    ++window.selected;
    return ListMove::kMoved;
  }
  // A selection on the append line differs from bottom, so Down stops there.
  if (window.selected != window.bottom || (window.selected >= count && !rules.appendLine)) {
    return ListMove::kAtEnd;
  }
  if (rules.appendLine && count < rules.windowRows) {
    ++window.selected;
    return ListMove::kMoved;
  }
  // With 20 items in 10 rows and an append line, Down on item 20 turns top 11 into 12 and selects
  // 21; bottom stays 20, which leaves the last row blank.
  scrollOneLine(window, count, rules, 1);
  return ListMove::kScrolledUp;
}

ListMove pageUp(ListWindow& window, int count, const ListRules& rules) {
  if (window.top == 1) return toFirst(window);
  // Reaching the append line by a scroll moved the window on by one, and the extra line makes up
  // for it. With 30 items, 10 rows and pages of 10, PgUp goes from top 22 to 11, as it does from
  // top 21 with item 30 selected.
  const int lines = rules.pageLines + (onAppendLine(window, count, rules) ? 1 : 0);
  const int top = std::max(1, window.top - lines);
  return redrawnFrom(window, count, rules, top, top);
}

ListMove pageDown(ListWindow& window, int count, const ListRules& rules) {
  if (window.bottom == count) return toLast(window, count);
  // The step is cut to the items left below: from 1 to 10 of 13, a page of 10 moves only 3, giving
  // 4 to 13.
  window.top += std::min(rules.pageLines, count - window.bottom);
  fillWindow(window, count, rules);
  window.selected = window.bottom;
  return ListMove::kRedrawn;
}

ListMove home(ListWindow& window, int count, const ListRules& rules) {
  if (window.top == 1) return toFirst(window);
  return redrawnFrom(window, count, rules, 1, 1);
}

ListMove end(ListWindow& window, int count, const ListRules& rules) {
  if (window.bottom == count) return toLast(window, count);
  placeAtEnd(window, count, rules);
  return ListMove::kRedrawn;
}

}  // namespace

void fillWindow(ListWindow& window, int count, const ListRules& rules) {
  window.bottom = std::min(count, window.top + rules.windowRows - 1);
}

void placeAtEnd(ListWindow& window, int count, const ListRules& rules) {
  // The remainder of a negative number is negative in C++, hence the added count. Seven items in
  // 10 rows give -3, then 4, so the top is 5; 30 items give 20 and top 21.
  const int fromEnd = ((count - rules.windowRows) % count + count) % count;
  redrawnFrom(window, count, rules, fromEnd + 1, count);
}

ListMove moveList(ListWindow& window, int count, const ListRules& rules, BrowseKey key) {
  // This also keeps a count of zero from reaching the division in placeAtEnd.
  if (count <= 0) return ListMove::kEmpty;
  switch (key) {
    case BrowseKey::kLeft:
    case BrowseKey::kRight: return ListMove::kMoved;
    case BrowseKey::kUp: return up(window, count, rules);
    case BrowseKey::kDown: return down(window, count, rules);
    case BrowseKey::kPageUp: return pageUp(window, count, rules);
    case BrowseKey::kPageDown: return pageDown(window, count, rules);
    case BrowseKey::kHome: return home(window, count, rules);
    case BrowseKey::kEnd: return end(window, count, rules);
  }
  return ListMove::kMoved;
}

}  // namespace qk
