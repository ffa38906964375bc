/*
 * Keeps the settings as one string of 64 characters and reads or changes its fields in place.
 */
#include "common/data/settings_record.h"

#include <algorithm>

namespace qk {

SettingsRecord::SettingsRecord(std::string bytes) : bytes_(std::move(bytes)) {
  // Short input is filled with blanks and long input cut, so positions 1 to 64 always exist.
  bytes_.resize(kLength, ' ');
}

bool SettingsRecord::valid() const {
  const char letter = handOverLetter();
  return bytes_.compare(0, 4, "QKC2") == 0 && letter >= '@' && letter <= 'Z';
}

std::int16_t SettingsRecord::indexStamp() const {
  // Unsigned, so that a byte above 127 is not sign-extended: low 0x80 with high 0x01 gives 384.
  const auto low = static_cast<unsigned char>(at(31));
  const auto high = static_cast<unsigned char>(at(32));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void SettingsRecord::setIndexStamp(std::int16_t stamp) {
  const auto value = static_cast<std::uint16_t>(stamp);
  set(31, static_cast<char>(value & 0xFF));
  set(32, static_cast<char>(value >> 8));
}

std::string SettingsRecord::dataPath() const {
  const int start = pathStartCode();
  if (!isPathStart(start)) return {};
  return bytes_.substr(static_cast<std::size_t>(start - 1),
                       static_cast<std::size_t>(kPathEnd - start + 1));
}

void SettingsRecord::storeDataPath(std::string_view path) {
  const int length = static_cast<int>(std::min<std::size_t>(path.size(), kLongestPath));
  set(16, static_cast<char>(kNoPath - length));
  // Blanking first removes the rest of a longer old path. A 10-character path then fills positions
  // 47 to 56, with code 47.
  for (int position = kPathAreaStart; position <= kLength; ++position) set(position, ' ');
  for (int i = 0; i < length; ++i) set(kPathEnd - length + 1 + i, path[static_cast<std::size_t>(i)]);
}

}  // namespace qk
