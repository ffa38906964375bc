// Upper case in ASCII only: the letters a-z become A-Z, every other code stays as it is, whatever
// the locale.
#pragma once

namespace qk {

constexpr char asciiCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace qk
