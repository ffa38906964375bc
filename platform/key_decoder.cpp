#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace qk {
namespace {

constexpr char kEscByte = 0x1B;
constexpr Key kUnknownKey = Key::extended(scan::kUnknown);

// What decoding the bytes at the front of the buffer gave.
struct Step {
  enum class Kind {
    kKey,               // `length` bytes are `key`
    kNothing,           // `length` bytes are consumed without a key
    kDeviceAttributes,  // `length` bytes are a device-attributes answer with `parameters`
    kKittyGraphics,     // `length` bytes are a kitty graphics answer; `parameters` its text
    kCellSize,          // `length` bytes are a cell size answer; `parameters` its numbers
    kIncomplete,        // the bytes end before the key does
  };
  Kind kind = Kind::kIncomplete;
  std::size_t length = 0;
  Key key;
  std::string_view parameters;
};

Step keyStep(std::size_t length, Key key) { return {Step::Kind::kKey, length, key, {}}; }
Step incomplete() { return {}; }

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

bool isParameterByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// The bytes of a control sequence between its introducer and its final byte.
struct Sequence {
  std::string_view parameters;
  char final = 0;
  std::size_t length = 0;  // of the whole sequence; for a broken one, up to the offending byte
};

enum class Scan { kComplete, kIncomplete, kBroken };

// Scans parameter and intermediate bytes from `start` up to a final byte.
Scan scanSequence(std::string_view bytes, std::size_t start, Sequence& sequence) {
  for (std::size_t i = start; i < bytes.size(); ++i) {
    const std::uint8_t byte = byteAt(bytes, i);
    if (isParameterByte(byte)) continue;
    if (!isFinalByte(byte)) {
      sequence.length = i;
      return Scan::kBroken;
    }
    sequence.parameters = bytes.substr(start, i - start);
    sequence.final = static_cast<char>(byte);
    sequence.length = i + 1;
    return Scan::kComplete;
  }
  return Scan::kIncomplete;
}

// The numbers of "n;m;..."; an empty field counts as 0. Nullopt when anything but digits and
// semicolons is there (private markers, sub-parameters).
std::optional<std::vector<int>> parseNumbers(std::string_view parameters) {
  constexpr int kLargest = 1'000'000;
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  numbers.push_back(0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(kLargest, numbers.back() * 10 + (c - '0'));
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// A modifier parameter: 1 (or absent, 0) is none, 2 is Shift, anything else has Ctrl, Alt or
// Meta in it.
Key cursorKey(char scanCode, int modifier) {
  return modifier <= 2 ? Key::extended(scanCode) : kUnknownKey;
}

// F1-F10 with their number 1-10; modified function keys are unknown.
Key functionKey(int number, int modifier) {
  return modifier <= 1 ? Key::extended(static_cast<char>(scan::kF1 + number - 1)) : kUnknownKey;
}

// The cursor key of a final byte (A-D, H, F), or 0.
char cursorScanCode(char final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    default: return 0;
  }
}

Key ordinaryByteKey(std::uint8_t byte) {
  switch (byte) {
    case 0: return kUnknownKey;  // Key::character(0) would be "no key"
    case '\n':
    case '\r': return Key::character(keycode::kEnter);
    case 127: return Key::character(keycode::kBackspace);
    default: return Key::character(byte);
  }
}

Step decodeCharacter(std::string_view bytes) {
  const cp437::Utf8Character utf8 = cp437::decodeUtf8(bytes);
  switch (utf8.status) {
    case cp437::Utf8Character::Status::kIncomplete: return incomplete();
    case cp437::Utf8Character::Status::kInvalid: return keyStep(utf8.length, kForeignCharacterKey);
    case cp437::Utf8Character::Status::kComplete: break;
  }
  const std::optional<std::uint8_t> code = cp437::fromUnicode(utf8.character);
  return keyStep(utf8.length, code ? Key::character(*code) : kForeignCharacterKey);
}

// ESC [ n ~ and ESC [ n ; m ~.
Step decodeTildeKey(const std::vector<int>& numbers, std::size_t length) {
  const int number = numbers.empty() ? 0 : numbers[0];
  const int modifier = numbers.size() >= 2 ? numbers[1] : 1;
  switch (number) {
    case 1:
    case 7: return keyStep(length, cursorKey(scan::kHome, modifier));
    case 4:
    case 8: return keyStep(length, cursorKey(scan::kEnd, modifier));
    case 5: return keyStep(length, cursorKey(scan::kPageUp, modifier));
    case 6: return keyStep(length, cursorKey(scan::kPageDown, modifier));
    case 200:
    case 201: return {Step::Kind::kNothing, length, {}, {}};  // bracketed-paste markers
    default: break;
  }
  if (number >= 11 && number <= 15) return keyStep(length, functionKey(number - 10, modifier));
  if (number >= 17 && number <= 21) return keyStep(length, functionKey(number - 11, modifier));
  return keyStep(length, kUnknownKey);
}

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
Step decodeLinuxFunctionKey(std::string_view bytes) {
  if (bytes.size() < 4) return incomplete();
  const std::uint8_t final = byteAt(bytes, 3);
  if (final < 0x20 || final > 0x7E) return keyStep(3, kUnknownKey);
  if (final >= 'A' && final <= 'E') return keyStep(4, functionKey(final - 'A' + 1, 1));
  return keyStep(4, kUnknownKey);
}

// ESC [ ...
Step decodeCsi(std::string_view bytes) {
  if (bytes.size() < 3) return incomplete();
  if (bytes[2] == '[') return decodeLinuxFunctionKey(bytes);
  Sequence sequence;
  switch (scanSequence(bytes, 2, sequence)) {
    case Scan::kIncomplete: return incomplete();
    case Scan::kBroken: return keyStep(sequence.length, kUnknownKey);
    case Scan::kComplete: break;
  }
  const std::string_view parameters = sequence.parameters;
  if (sequence.final == 'c' && !parameters.empty()) {
    if (parameters[0] == '?')
      return {Step::Kind::kDeviceAttributes, sequence.length, {}, parameters.substr(1)};
    if (parameters[0] == '>') return {Step::Kind::kNothing, sequence.length, {}, {}};
  }
  const std::optional<std::vector<int>> numbers = parseNumbers(parameters);
  if (!numbers) return keyStep(sequence.length, kUnknownKey);
  if (sequence.final == '~') return decodeTildeKey(*numbers, sequence.length);
  // ESC [ 6 ; height ; width t: the answer to ESC [ 16 t.
  if (sequence.final == 't' && numbers->size() == 3 && (*numbers)[0] == 6)
    return {Step::Kind::kCellSize, sequence.length, {}, parameters};

  // ESC [ A and ESC [ 1 ; m A: the first number, when there, is 1.
  const char scanCode = cursorScanCode(sequence.final);
  const bool plainFirst = numbers->empty() || (*numbers)[0] <= 1;
  if (scanCode == 0 || !plainFirst) return keyStep(sequence.length, kUnknownKey);
  const int modifier = numbers->size() >= 2 ? (*numbers)[1] : 1;
  return keyStep(sequence.length, cursorKey(scanCode, modifier));
}

// The character of a keypad key in application mode (ESC O p and so on), or 0.
char keypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
  switch (final) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'M': return static_cast<char>(keycode::kEnter);
    default: return 0;
  }
}

// ESC O ..., with an optional modifier before the final byte (ESC O 1 ; 5 P, ESC O 2 P).
Step decodeSs3(std::string_view bytes) {
  Sequence sequence;
  switch (scanSequence(bytes, 2, sequence)) {
    case Scan::kIncomplete: return incomplete();
    case Scan::kBroken: return keyStep(sequence.length, kUnknownKey);
    case Scan::kComplete: break;
  }
  const std::optional<std::vector<int>> numbers = parseNumbers(sequence.parameters);
  if (!numbers) return keyStep(sequence.length, kUnknownKey);
  const int modifier = numbers->empty() ? 1 : numbers->back();
  const char final = sequence.final;
  if (const char scanCode = cursorScanCode(final); scanCode != 0)
    return keyStep(sequence.length, cursorKey(scanCode, modifier));
  if (final >= 'P' && final <= 'S') return keyStep(sequence.length, functionKey(final - 'P' + 1, modifier));
  const char character = keypadCharacter(final);
  if (character != 0 && modifier <= 1)
    return keyStep(sequence.length, Key::character(static_cast<std::uint8_t>(character)));
  return keyStep(sequence.length, kUnknownKey);
}

// ESC _ ... ESC \ (an application program command). The kitty graphics answers are the ones
// that start with "G"; any other is consumed too, since only a terminal sends them.
Step decodeApplicationCommand(std::string_view bytes) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const std::uint8_t byte = byteAt(bytes, i);
    if (byte == kEscByte) {
      if (i + 1 == bytes.size()) return incomplete();
      if (bytes[i + 1] != '\\') return keyStep(i, kUnknownKey);
      const std::string_view text = bytes.substr(2, i - 2);
      if (!text.empty() && text[0] == 'G')
        return {Step::Kind::kKittyGraphics, i + 2, {}, text.substr(1)};
      return {Step::Kind::kNothing, i + 2, {}, {}};
    }
    if (byte < 0x20 || byte > 0x7E) return keyStep(i, kUnknownKey);
  }
  return incomplete();
}

Step decodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return incomplete();
  const std::uint8_t second = byteAt(bytes, 1);
  if (second == '_') return decodeApplicationCommand(bytes);
  if (second == '[') return decodeCsi(bytes);
  if (second == 'O') return decodeSs3(bytes);
  if (second == kEscByte) return keyStep(1, Key::character(keycode::kEsc));
  if (second >= 0x80) {
    // Alt with a non-ASCII character: one unknown key for the ESC and the whole character.
    const cp437::Utf8Character utf8 = cp437::decodeUtf8(bytes.substr(1));
    if (utf8.status == cp437::Utf8Character::Status::kIncomplete) return incomplete();
    return keyStep(1 + utf8.length, kUnknownKey);
  }
  return keyStep(2, kUnknownKey);
}

Step decodeOne(std::string_view bytes) {
  const std::uint8_t first = byteAt(bytes, 0);
  if (first == kEscByte) return decodeEscape(bytes);
  if (first < 0x80) return keyStep(1, ordinaryByteKey(first));
  return decodeCharacter(bytes);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decodePending();
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::flushPendingEscape() {
  if (!pending_.empty()) {
    if (pending_.size() == 1 && pending_[0] == kEscByte)
      keys_.push_back(Key::character(keycode::kEsc));
    else if (pending_[0] == kEscByte)
      keys_.push_back(kUnknownKey);
    else
      keys_.push_back(kForeignCharacterKey);
    pending_.clear();
  }
  skipping_ = false;
}

void KeyDecoder::decodePending() {
  const std::string_view all = pending_;
  std::size_t used = 0;
  while (used < all.size()) {
    const std::string_view rest = all.substr(used);
    if (skipping_) {
      used += skipSequenceRest(rest);
      continue;
    }
    const Step step = decodeOne(rest);
    if (step.kind == Step::Kind::kIncomplete) {
      if (rest.size() > kMaxSequenceBytes) {
        keys_.push_back(kUnknownKey);
        skipping_ = true;
        used = all.size();
      }
      break;
    }
    used += step.length;
    // A sequence longer than the bound is one unknown key however it arrived: in pieces it
    // is given up at the bound, so whole it must not decode either.
    if (step.length > kMaxSequenceBytes) {
      keys_.push_back(kUnknownKey);
      continue;
    }
    if (step.kind == Step::Kind::kKey) keys_.push_back(step.key);
    if (step.kind == Step::Kind::kDeviceAttributes) recordDeviceAttributes(step.parameters);
    if (step.kind == Step::Kind::kKittyGraphics) recordKittyGraphics(step.parameters);
    if (step.kind == Step::Kind::kCellSize) recordCellSize(step.parameters);
  }
  pending_.erase(0, used);
}

// Skips the parameter bytes of an overlong sequence up to and including its final byte.
std::size_t KeyDecoder::skipSequenceRest(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && isParameterByte(byteAt(bytes, i))) ++i;
  if (i < bytes.size()) {
    skipping_ = false;
    if (isFinalByte(byteAt(bytes, i))) ++i;
  }
  return i;
}

void KeyDecoder::recordDeviceAttributes(std::string_view parameters) {
  attributesSeen_ = true;
  const std::optional<std::vector<int>> numbers = parseNumbers(parameters);
  if (!numbers || numbers->empty()) return;
  // The first number is the terminal's class (62 and up for VT220 and later); the rest are
  // its features, 4 being sixel graphics.
  constexpr int kVt220Class = 62;
  constexpr int kSixelFeature = 4;
  sixelListed_ = (*numbers)[0] >= kVt220Class &&
                 std::find(numbers->begin() + 1, numbers->end(), kSixelFeature) != numbers->end();
}

// "i=31;OK" or "i=31;ENOENT:..." (the keys, then the message).
void KeyDecoder::recordKittyGraphics(std::string_view text) {
  const std::size_t semicolon = text.find(';');
  const std::string_view message =
      semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
  kittyGraphicsAnswered_ = true;
  kittyGraphicsOk_ = message == "OK";
}

// "6;height;width", in pixels.
void KeyDecoder::recordCellSize(std::string_view parameters) {
  const std::optional<std::vector<int>> numbers = parseNumbers(parameters);
  if (!numbers || numbers->size() != 3) return;
  cellSizeAnswered_ = true;
  if ((*numbers)[1] > 0 && (*numbers)[2] > 0)
    cellSize_ = CellPixels{(*numbers)[2], (*numbers)[1]};
}

}  // namespace qk
