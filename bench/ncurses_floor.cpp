// The floor of a program's start in a terminal: a minimal ncurses program that takes the
// screen, shows one line and ends at the first key. bench/program_switch_bench.cpp times its
// start against the programs of the suite.
#include <ncursesw/curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_CTYPE, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(0, 0, "NCURSES FLOOR READY");
  refresh();
  getch();
  endwin();
  return 0;
}
