#include "common/screen/hang_up.h"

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
    // Taken out of the program first: a routine inside the write may clear the hook.
    const std::function<void(Program&)> write = std::move(p.hangUpWrite);
    p.hangUpWrite = nullptr;
    if (write) write(p);
    throw ProgramEnd{hangUp.result};
  }
}

}  // namespace qk
