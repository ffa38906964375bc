#include "select/browse.h"

#include <algorithm>
#include <array>

#include "common/messages.h"
#include "select/list_view.h"

namespace qk::select {

namespace {

// Lines that PgUp and PgDn move the window by.
constexpr int kPageStep = 12;

void moveLeft(Program&, SelectScreen& s) {
  s.currentColumn = s.currentColumn == 1 ? column::kCount : s.currentColumn - 1;
}

void moveRight(Program&, SelectScreen& s) {
  s.currentColumn = s.currentColumn == column::kCount ? 1 : s.currentColumn + 1;
}

// The window moves back by one line: the lines scroll down and entry T is drawn on row 4.
void scrollBackOneLine(Program& p, SelectScreen& s) {
  scrollListDown(p, kFirstListRow);
  --s.topEntry();
  --s.selectedEntry();
  drawLine(p, s.entry(s.topEntry()), kFirstListRow);
}

void moveUp(Program& p, SelectScreen& s) {
  const int n = s.entryCount();
  const int t = s.topEntry();
  const int selected = s.selectedEntry();
  if (t < selected && selected <= s.lastShown()) {
    --s.selectedEntry();
  } else if (selected == t && t > 1) {
    scrollBackOneLine(p, s);
  } else if (selected == n + 1) {
    if (t > 1)
      scrollBackOneLine(p, s);
    else
      --s.selectedEntry();
  } else {
    showError(p, kAtBeginningText);
  }
}

void moveDown(Program& p, SelectScreen& s) {
  const int n = s.entryCount();
  const int selected = s.selectedEntry();
  if (s.topEntry() <= selected && selected < s.lastShown()) {
    ++s.selectedEntry();
  } else if (selected == s.lastShown() && selected <= n) {
    ++s.selectedEntry();
    if (n <= kIndexListRows - 1) return;
    ++s.topEntry();
    scrollListUp(p, kFirstListRow);
    if (s.selectedEntry() <= n) drawLine(p, s.entry(s.selectedEntry()), selectedRow(s));
  } else {
    showError(p, kAtEndText);
  }
}

// With the first security on screen, PgUp and Home go to it (or say the block is there already).
bool stayOnFirstPage(Program& p, SelectScreen& s) {
  if (s.topEntry() != 1) return false;
  if (s.selectedEntry() == 1)
    showError(p, kAtBeginningText);
  else
    s.selectedEntry() = 1;
  return true;
}

void pageUp(Program& p, SelectScreen& s) {
  if (stayOnFirstPage(p, s)) return;
  const bool onAppendLine = s.selectedEntry() == s.entryCount() + 1;
  s.topEntry() = std::max(1, s.topEntry() - kPageStep - (onAppendLine ? 1 : 0));
  drawList(p, s);
  s.selectedEntry() = s.topEntry();
}

// With the last security on screen, PgDn and End go to it (or say the block is there already).
bool stayOnLastPage(Program& p, SelectScreen& s) {
  const int n = s.entryCount();
  if (s.lastShown() != n) return false;
  if (s.selectedEntry() < n)
    s.selectedEntry() = n;
  else
    showError(p, kAtEndText);
  return true;
}

void pageDown(Program& p, SelectScreen& s) {
  const int n = s.entryCount();
  if (stayOnLastPage(p, s)) return;
  s.topEntry() = std::min(s.topEntry() + kPageStep, n - (kIndexListRows - 1));
  drawList(p, s);
  s.selectedEntry() = s.lastShown();
}

void home(Program& p, SelectScreen& s) {
  if (stayOnFirstPage(p, s)) return;
  s.topEntry() = 1;
  drawList(p, s);
  s.selectedEntry() = 1;
}

void end(Program& p, SelectScreen& s) {
  const int n = s.entryCount();
  if (stayOnLastPage(p, s)) return;
  s.topEntry() = n - (kIndexListRows - 1);
  drawList(p, s);
  s.selectedEntry() = s.lastShown();
}

using BrowseOperation = void (*)(Program&, SelectScreen&);
constexpr std::array<BrowseOperation, 8> kOperations{moveLeft, moveRight, moveUp,   moveDown,
                                                     pageUp,   pageDown,  home,     end};

}  // namespace

void browse(Program& p, SelectScreen& s, int which) {
  if (s.entryCount() <= 0) {
    showError(p, kNoDataText);
    return;
  }
  kOperations[static_cast<std::size_t>(which - 1)](p, s);
}

}  // namespace qk::select
