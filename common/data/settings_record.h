// The 64-byte settings record of QKSETUP2.CTL, kept whole in memory as the programs read it.
// Positions count from 1, as in the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

inline constexpr char kSettingsFileName[] = "QKSETUP2.CTL";

class SettingsRecord {
 public:
  static constexpr int kLength = 64;
  static constexpr int kPathEnd = 56;  // last position of the path area
  static constexpr int kNoPath = 57;   // pathStart code meaning "no data path"
  static constexpr int kPathAreaStart = 33;  // first position of the path area
  static constexpr int kLongestPath = kPathEnd - kPathAreaStart + 1;  // 24 characters
  static constexpr int kShortestPath = 2;    // a drive letter and its colon

  // Whether a pathStart code places a path of 2 to 24 characters in the path area: 33 to 55.
  static constexpr bool isPathStart(int code) {
    return code >= kNoPath - kLongestPath && code <= kNoPath - kShortestPath;
  }

  SettingsRecord() : bytes_(kLength, ' ') {}
  explicit SettingsRecord(std::string bytes);

  const std::string& bytes() const { return bytes_; }
  char at(int position) const { return bytes_[static_cast<std::size_t>(position - 1)]; }
  void set(int position, char c) { bytes_[static_cast<std::size_t>(position - 1)] = c; }

  // Tag "QKC2" and a hand-over letter "@".."Z".
  bool valid() const;

  char handOverLetter() const { return at(15); }
  void setHandOverLetter(char letter) { set(15, letter); }
  int pathStartCode() const { return static_cast<unsigned char>(at(16)); }
  char optionLetter() const { return at(17); }
  char textScheme() const { return at(19); }
  void setTextScheme(char digit) { set(19, digit); }
  char graphicsScheme() const { return at(20); }
  void setGraphicsScheme(char digit) { set(20, digit); }
  std::int16_t indexStamp() const;
  void setIndexStamp(std::int16_t stamp);

  // The data path that every data file name starts with: positions pathStart..56 when the code
  // of pathStart is 33 to 55, no path otherwise.
  std::string dataPath() const;
  // Stores a path of 0 to 24 characters: pathStart := 57 minus its length, positions 33-64
  // blank, the path right-aligned to end at position 56.
  void storeDataPath(std::string_view path);

 private:
  std::string bytes_;
};

}  // namespace qk
