// A whole number as the suite prints it in running text: a leading blank in place of the sign
// of a number that is not negative (" 12", "-5").
#pragma once

#include <string>

namespace qk::entry {

inline std::string signedWhole(int value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

}  // namespace qk::entry
