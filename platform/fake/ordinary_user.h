// Permission bits do not bind the superuser, and the tests often run as root. This runs a check
// with the rights of an ordinary user all the same.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qk {

// Runs `check`, which returns its problems (empty: none), with the rights of an ordinary user.
// As root it runs in a child process that gives `folder` (and everything in it) to the user
// "nobody" and becomes that user; otherwise it runs here. Returns what `check` returned, or
// nothing when no ordinary user could be had (the test is then skipped).
std::optional<std::string> runAsOrdinaryUser(const std::string& folder,
                                             const std::function<std::string()>& check);

}  // namespace qk
