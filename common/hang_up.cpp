#include "common/hang_up.h"

namespace qk {

namespace {

// Clears the hook however `body` is left.
struct HookScope {
  Program& p;
  ~HookScope() { p.hangUpWrite = nullptr; }
};

}  // namespace

void runScreen(Program& p, const std::function<void()>& body) {
  HookScope scope{p};
  try {
    body();
  } catch (const HangUp& hangUp) {
    p.hangingUp = true;
    if (p.hangUpWrite) p.hangUpWrite(p);
    throw ProgramEnd{hangUp.result};
  }
}

}  // namespace qk
