/*
 * Checks how KeyDecoder turns raw terminal bytes into Key values. Bytes go in through feed(),
 * finished keys come out of next() until it returns nullopt, and flushPendingEscape() stands for
 * the timeout that settles an unfinished sequence. Many inputs are fed both whole and in pieces,
 * because the result must not depend on where a read happens to end. Answers the terminal sends to
 * queries must be recorded in the decoder without turning into keys. Held bytes and recorded
 * answers stay in a decoder, so the table loops create a new one for each case.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qk {

// GoogleTest finds this by argument-dependent lookup, so it sits directly in qk and not in the
// unnamed namespace below. Going through unsigned char prints 0x82 as 130 even where char is
// signed.
static void PrintTo(const Key& key, std::ostream* out) {
  *out << "Key{" << int(static_cast<unsigned char>(key.first)) << ", "
       << int(static_cast<unsigned char>(key.second)) << "}";
}

namespace {

constexpr Key kUnknown = Key::extended(scan::kUnknown);
constexpr Key kEsc = Key::character(keycode::kEsc);
constexpr Key kEnter = Key::character(keycode::kEnter);

// Takes the number on the key cap, counted from 1, and relies on consecutive scan codes: f(1) is
// kF1 itself and f(10) is kF1 + 9.
Key f(int number) { return Key::extended(static_cast<char>(scan::kF1 + number - 1)); }
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// Takes keys until next() has no finished one. An empty result does not mean an empty decoder: the
// start of a sequence may still be held, which hasPending() tells.
std::vector<Key> drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.next()) keys.push_back(*key);
  return keys;
}

// Decodes without a final flush, so an unfinished sequence at the end of the bytes gives no key
// here. Tests that need the timeout keep a decoder of their own.
std::vector<Key> decodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  return drain(decoder);
}

struct KeyCase {
  std::string bytes;
  Key key;
};

// Every byte sequence a terminal sends for one key, with the key it is.
const std::vector<KeyCase>& keyCases() {
  // Both table tests run over these entries, and the splitting test cuts each one at every
  // position. An entry must therefore be a single key with no shorter beginning that is a key by
  // itself. The NUL case is built with a count because a string made from a plain literal would
  // stop at the NUL and be empty.
  static const std::vector<KeyCase> cases = {
      // Ordinary and control keys.
      {"a", ch('a')},
      {"Z", ch('Z')},
      {"7", ch('7')},
      {"\x03", ch(3)},  // Ctrl+C is a key, not a signal
      {"\x1A", ch(26)},
      {"\t", ch(9)},
      {"\x7F", Key::character(keycode::kBackspace)},
      {"\x08", Key::character(keycode::kBackspace)},
      {"\r", kEnter},
      {"\n", kEnter},
      {std::string(1, '\0'), kUnknown},
      // Cursor keys, normal and application mode.
      {"\x1b[A", Key::extended(scan::kUp)},
      {"\x1b[B", Key::extended(scan::kDown)},
      {"\x1b[C", Key::extended(scan::kRight)},
      {"\x1b[D", Key::extended(scan::kLeft)},
      {"\x1bOA", Key::extended(scan::kUp)},
      {"\x1bOB", Key::extended(scan::kDown)},
      {"\x1bOC", Key::extended(scan::kRight)},
      {"\x1bOD", Key::extended(scan::kLeft)},
      // Home and End in every common form.
      {"\x1b[H", Key::extended(scan::kHome)},
      {"\x1bOH", Key::extended(scan::kHome)},
      {"\x1b[1~", Key::extended(scan::kHome)},
      {"\x1b[7~", Key::extended(scan::kHome)},
      {"\x1b[F", Key::extended(scan::kEnd)},
      {"\x1bOF", Key::extended(scan::kEnd)},
      {"\x1b[4~", Key::extended(scan::kEnd)},
      {"\x1b[8~", Key::extended(scan::kEnd)},
      {"\x1b[5~", Key::extended(scan::kPageUp)},
      {"\x1b[6~", Key::extended(scan::kPageDown)},
      // Function keys.
      {"\x1bOP", f(1)},
      {"\x1bOQ", f(2)},
      {"\x1bOR", f(3)},
      {"\x1bOS", f(4)},
      {"\x1b[11~", f(1)},
      {"\x1b[12~", f(2)},
      {"\x1b[13~", f(3)},
      {"\x1b[14~", f(4)},
      {"\x1b[15~", f(5)},
      {"\x1b[17~", f(6)},
      {"\x1b[18~", f(7)},
      {"\x1b[19~", f(8)},
      {"\x1b[20~", f(9)},
      {"\x1b[21~", f(10)},
      {"\x1b[[A", f(1)},
      {"\x1b[[E", f(5)},
      // Shift on a cursor key changes nothing; other modifiers make it unknown.
      {"\x1b[1;2A", Key::extended(scan::kUp)},
      {"\x1b[5;2~", Key::extended(scan::kPageUp)},
      {"\x1b[1;5A", kUnknown},
      {"\x1b[1;3D", kUnknown},
      {"\x1b[6;5~", kUnknown},
      {"\x1b[15;2~", kUnknown},
      {"\x1b[1;2P", kUnknown},
      {"\x1bO5P", kUnknown},
      // The keypad in application mode.
      {"\x1bOp", ch('0')},
      {"\x1bOq", ch('1')},
      {"\x1bOu", ch('5')},
      {"\x1bOy", ch('9')},
      {"\x1bOk", ch('+')},
      {"\x1bOm", ch('-')},
      {"\x1bOn", ch('.')},
      {"\x1bOj", ch('*')},
      {"\x1bOo", ch('/')},
      {"\x1bOM", kEnter},
      // Keys and sequences no screen knows.
      {"\x1b[2~", kUnknown},   // Insert
      {"\x1b[3~", kUnknown},   // Delete
      {"\x1b[23~", kUnknown},  // F11
      {"\x1b[Z", kUnknown},    // Shift+Tab
      {"\x1b[E", kUnknown},    // keypad 5
      {"\x1b[2A", kUnknown},
      {"\x1b[<0;3;4M", kUnknown},
      {"\x1bOE", kUnknown},
      {"\x1bx", kUnknown},     // Alt+x
      {"\x1b\r", kUnknown},    // Alt+Enter
      {"\x1b\xC3\xA9", kUnknown},  // Alt+é
      // UTF-8: the PC code where code page 437 has the character.
      {"\xC3\xA9", Key::character(0x82)},
      {"\xC3\x87", Key::character(0x80)},
      {"\xE2\x95\x94", Key::character(0xC9)},
      {"\xC2\xA0", Key::character(0xFF)},
      {"\xE2\x82\xAC", kForeignCharacterKey},
      {"\xF0\x9F\x98\x80", kForeignCharacterKey},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEveryKnownSequence) {
  for (const KeyCase& c : keyCases()) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    // Comparing the whole list catches a surplus key as well as a wrong one.
    EXPECT_EQ(drain(decoder), std::vector<Key>{c.key});
    // The last byte must complete the key; anything still held would leak into the next key typed.
    EXPECT_FALSE(decoder.hasPending());
  }
}

TEST(KeyDecoder, AssemblesSequencesSplitAnywhere) {
  for (const KeyCase& c : keyCases()) {
    // Both parts are non-empty, so one-byte entries skip this loop. A three-byte entry such as
    // "\x1b[A" is cut at 1 and at 2.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(c.bytes) + " cut at " + std::to_string(cut));
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, cut));
      // With a cut at 1 the first part is often a bare ESC, which must be held and not reported as
      // the Esc key while the rest may still arrive.
      EXPECT_EQ(decoder.next(), std::nullopt);
      EXPECT_TRUE(decoder.hasPending());
      decoder.feed(c.bytes.substr(cut));
      EXPECT_EQ(drain(decoder), std::vector<Key>{c.key});
    }
  }
}

TEST(KeyDecoder, SequencesInARowEachGiveTheirKey) {
  EXPECT_EQ(decodeAll("a\x1b[A\x1bOPb\x1b[6~\r"),
            (std::vector<Key>{ch('a'), Key::extended(scan::kUp), f(1), ch('b'),
                              Key::extended(scan::kPageDown), kEnter}));
  // The literal is split before "b" because b is a hexadecimal digit and would otherwise be read
  // as part of the \xAC escape.
  EXPECT_EQ(decodeAll("a\xC3\xA9\xE2\x82\xAC" "b"),
            (std::vector<Key>{ch('a'), Key::character(0x82), kForeignCharacterKey, ch('b')}));
}

// ESC is both a key and the first byte of longer sequences, so the byte alone cannot decide; only
// the flush turns it into kEsc.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(), std::nullopt);
  EXPECT_TRUE(decoder.hasPending());
  // The flush returns no key itself. It makes the key available to next(), which is why drain()
  // follows.
  decoder.flushPendingEscape();
  EXPECT_EQ(drain(decoder), std::vector<Key>{kEsc});
  EXPECT_FALSE(decoder.hasPending());
  // A flush with nothing held adds nothing.
  decoder.flushPendingEscape();
  EXPECT_EQ(decoder.next(), std::nullopt);
}

// The second ESC settles the first one as a key but is held in turn, since it may start a
// sequence. That gives one kEsc before the flush and another after it.
TEST(KeyDecoder, EscFollowedByEscIsEsc) {
  KeyDecoder decoder;
  decoder.feed("\x1b\x1b");
  EXPECT_EQ(drain(decoder), std::vector<Key>{kEsc});
  decoder.flushPendingEscape();
  EXPECT_EQ(drain(decoder), std::vector<Key>{kEsc});
  // Here the second ESC does start a sequence, so the result is Esc and then Up, without any
  // flush.
  EXPECT_EQ(decodeAll("\x1b\x1b[A"), (std::vector<Key>{kEsc, Key::extended(scan::kUp)}));
}

TEST(KeyDecoder, IncompleteSequenceAtTheTimeout) {
  const struct {
    std::string bytes;
    Key key;
  } cases[] = {
      {"\x1b[", kUnknown},  // Alt+[
      {"\x1bO", kUnknown},  // Alt+O
      {"\x1b[1;", kUnknown},
      {"\x1b[?62;4", kUnknown},
      {"\x1b\xC3", kUnknown},
      {"\xC3", kForeignCharacterKey},
      {"\xE2\x82", kForeignCharacterKey},
  };
  // The first held byte decides the result: after an ESC the remains are one unknown key, even
  // with a UTF-8 lead byte behind it, while a cut-off character without ESC is one foreign key.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.next(), std::nullopt);
    decoder.flushPendingEscape();
    EXPECT_EQ(drain(decoder), std::vector<Key>{c.key});
    // The flush must also reset the decoder. If "\x1b[" were still remembered, this "a" would be
    // taken as part of that sequence and not as a key.
    decoder.feed("a");
    EXPECT_EQ(drain(decoder), std::vector<Key>{ch('a')});
  }
}

TEST(KeyDecoder, BrokenSequencesLoseNoFollowingKey) {
  const struct {
    std::string bytes;
    std::vector<Key> keys;
  } cases[] = {
      // ESC or a control byte inside a sequence ends it; that byte is decoded itself.
      {"\x1b[1\x1b[A", {kUnknown, Key::extended(scan::kUp)}},
      {"\x1b[\x1bOA", {kUnknown, Key::extended(scan::kUp)}},
      {"\x1bO\x1b[B", {kUnknown, Key::extended(scan::kDown)}},
      {"\x1b[1\rx", {kUnknown, kEnter, ch('x')}},
      {"\x1b[[\x1b[C", {kUnknown, Key::extended(scan::kRight)}},
      // Invalid UTF-8 is one foreign key per stray byte; what follows is intact.
      {"\xFF" "a", {kForeignCharacterKey, ch('a')}},
      {"\xC3" "a", {kForeignCharacterKey, ch('a')}},
      {"\xE2\x82\x1b[A", {kForeignCharacterKey, Key::extended(scan::kUp)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // No flush is involved, so the interrupting byte alone must end the broken sequence. In
    // "\x1b[1\rx" the "\x1b[1" becomes one unknown key, then \r is Enter and x is itself.
    EXPECT_EQ(decodeAll(c.bytes), c.keys);
  }
}

TEST(KeyDecoder, OverlongSequenceIsOneUnknownKey) {
  // Three times the limit, so the sequence is too long however the decoder counts the introducer
  // and the final byte.
  const std::string parameters(3 * KeyDecoder::kMaxSequenceBytes, '1');
  KeyDecoder decoder;
  decoder.feed("\x1b[");
  decoder.feed(parameters.substr(0, KeyDecoder::kMaxSequenceBytes));
  decoder.feed(parameters.substr(KeyDecoder::kMaxSequenceBytes));
  decoder.feed("~z");
  // The "~" still belongs to the overlong sequence and is swallowed with it; z is the first byte
  // decoded afresh.
  EXPECT_EQ(drain(decoder), (std::vector<Key>{kUnknown, ch('z')}));
  EXPECT_FALSE(decoder.hasPending());

  // Whole or in pieces, an overlong sequence is unknown, whatever its final byte would mean.
  std::string modifiedUp = "\x1b[";
  // Both strings grow until they exceed the limit, so the final "A" or "c" arrives only after it
  // has been passed.
  std::string attributes = "\x1b[?62";
  while (modifiedUp.size() <= KeyDecoder::kMaxSequenceBytes) modifiedUp += "1;";
  while (attributes.size() <= KeyDecoder::kMaxSequenceBytes) attributes += ";4";
  for (const std::string& sequence : {modifiedUp + "A", attributes + "c"}) {
    // The first size is larger than the whole input, z included, and so gives a single feed; the
    // others give pieces of seven bytes and of one.
    for (const std::size_t piece : {sequence.size() + 2, std::size_t{7}, std::size_t{1}}) {
      SCOPED_TRACE(testing::PrintToString(sequence) + " in pieces of " + std::to_string(piece));
      const std::string bytes = sequence + "z";
      KeyDecoder inPieces;
      for (std::size_t at = 0; at < bytes.size(); at += piece) inPieces.feed(bytes.substr(at, piece));
      EXPECT_EQ(drain(inPieces), (std::vector<Key>{kUnknown, ch('z')}));
      // The closing "c" must not make an overlong sequence count as a device attributes answer.
      EXPECT_FALSE(inPieces.deviceAttributesSeen());
    }
  }

  // Skipping ends at the timeout too: the next bytes are keys again.
  KeyDecoder skipping;
  skipping.feed("\x1b[" + parameters);
  EXPECT_TRUE(skipping.hasPending());
  skipping.flushPendingEscape();
  // Digits are the telling input here: a decoder still skipping would swallow them as further
  // parameters.
  skipping.feed("12");
  EXPECT_EQ(drain(skipping), (std::vector<Key>{kUnknown, ch('1'), ch('2')}));
}

TEST(KeyDecoder, DeviceAttributesAnswerIsConsumed) {
  const struct {
    std::string answer;
    bool sixel;
  } cases[] = {
      {"\x1b[?62;4;22c", true},
      {"\x1b[?64;1;2;4;6;9;15;18;21;22c", true},
      {"\x1b[?63;1;2;3;4;7;29c", true},
      {"\x1b[?65;1;9c", false},
      {"\x1b[?62;22c", false},
      {"\x1b[?1;2c", false},
      {"\x1b[?4;6c", false},  // 4 as the terminal class is no sixel
      {"\x1b[?6c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answer));
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.deviceAttributesSeen());
    // The "c" typed after the answer equals the answer's final byte, so this also shows that
    // exactly one of the two is consumed.
    decoder.feed("ab" + c.answer + "c");
    EXPECT_EQ(drain(decoder), (std::vector<Key>{ch('a'), ch('b'), ch('c')}));
    EXPECT_TRUE(decoder.deviceAttributesSeen());
    // Sixel counts only as a whole parameter 4 after the first one: "?62;4;22" lists it, "?4;6"
    // does not.
    EXPECT_EQ(decoder.sixelListed(), c.sixel);
  }
}

TEST(KeyDecoder, DeviceAttributesAnswerSplitAroundReads) {
  KeyDecoder decoder;
  // The read ends inside the number 62. The x before it must come out at once, while the digits
  // wait for the rest.
  decoder.feed("x\x1b[?6");
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch('x')});
  EXPECT_FALSE(decoder.deviceAttributesSeen());
  decoder.feed("2;4c\x1b[B");
  EXPECT_EQ(drain(decoder), std::vector<Key>{Key::extended(scan::kDown)});
  EXPECT_TRUE(decoder.sixelListed());
}

TEST(KeyDecoder, OtherAnswersAndPasteMarkersGiveNoKey) {
  EXPECT_EQ(decodeAll("\x1b[>41;375;0c"), std::vector<Key>{});
  // Only the two paste markers vanish. The pasted text arrives as ordinary keys, and its \r is
  // Enter.
  EXPECT_EQ(decodeAll("\x1b[200~hi\r\x1b[201~"), (std::vector<Key>{ch('h'), ch('i'), kEnter}));
}

// What the decoder recorded of the terminal's answers.
struct Answers {
  bool attributes = false;
  bool sixel = false;
  bool kittyAnswered = false;
  bool kittyOk = false;
  // Stays empty until a usable size is reported; a report of 0 by 0 leaves it empty too.
  std::optional<KeyDecoder::CellPixels> cellSize;
  bool operator==(const Answers&) const = default;
};

Answers answersOf(const KeyDecoder& decoder) {
  // The values are matched to the fields by position. Four of them are bools, so a changed order
  // would still compile and compare the wrong answers.
  return {decoder.deviceAttributesSeen(), decoder.sixelListed(), decoder.kittyGraphicsAnswered(),
          decoder.kittyGraphicsOk(), decoder.cellSize()};
}

std::ostream& operator<<(std::ostream& out, const Answers& a) {
  out << "{attributes " << a.attributes << " sixel " << a.sixel << " kitty " << a.kittyAnswered
      << " ok " << a.kittyOk << " cell ";
  if (a.cellSize) out << a.cellSize->width << "x" << a.cellSize->height; else out << "none";
  return out << "}";
}

TEST(KeyDecoder, GraphicsAnswersAreRecordedAndNeverKeys) {
  const struct {
    std::string bytes;
    std::vector<Key> keys;
    // The cell size report gives the height first and CellPixels the width, so "\x1b[6;16;8t" is
    // expected as {8, 16}.
    Answers answers;
  } cases[] = {
      // The order the queries are answered in, between typed keys.
      {"a\x1b_Gi=31;OK\x1b\\\x1b[6;16;8tb\x1b[?62;4c\r",
       {ch('a'), ch('b'), kEnter},
       {true, true, true, true, KeyDecoder::CellPixels{8, 16}}},
      {"\x1b_Gi=31;ENOENT:no such image\x1b\\\x1b[?62;22c",
       {},
       {true, false, true, false, std::nullopt}},
      {"\x1b[6;20;10t", {}, {false, false, false, false, KeyDecoder::CellPixels{10, 20}}},
      {"x\x1b[6;0;0ty", {ch('x'), ch('y')}, {}},  // a terminal that does not know its cells
      // Other application commands are consumed; other window reports are unknown keys.
      {"\x1b_something else\x1b\\z", {ch('z')}, {}},
      {"\x1b[4;400;640t", {kUnknown}, {}},
      {"\x1b[6;16t", {kUnknown}, {}},
  };
  for (const auto& c : cases) {
    // A cut at 0 feeds the whole input in one read after an empty one. Other cuts fall between the
    // ESC and the backslash that close an application command, where the ESC must be held.
    for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(c.bytes) + " cut at " + std::to_string(cut));
      KeyDecoder decoder;
      decoder.feed(c.bytes.substr(0, cut));
      // Keys ahead of the cut come out before the second read, so both batches are joined before
      // comparing.
      std::vector<Key> keys = drain(decoder);
      decoder.feed(c.bytes.substr(cut));
      for (const Key key : drain(decoder)) keys.push_back(key);
      EXPECT_EQ(keys, c.keys);
      EXPECT_EQ(answersOf(decoder), c.answers);
      EXPECT_FALSE(decoder.hasPending());
    }
  }
}

TEST(KeyDecoder, BrokenApplicationCommandLosesNoFollowingKey) {
  // A control byte or an ESC that does not end it: what came before is one unknown key.
  EXPECT_EQ(decodeAll("\x1b_Gi=31\r" "a"), (std::vector<Key>{kUnknown, kEnter, ch('a')}));
  // An ESC closes the command only together with a backslash. Followed by "[A" it starts the Up
  // key.
  EXPECT_EQ(decodeAll("\x1b_Gi=31\x1b[A"), (std::vector<Key>{kUnknown, Key::extended(scan::kUp)}));
  // One that never ends is given up at the timeout, and the next bytes are keys again.
  KeyDecoder decoder;
  decoder.feed("\x1b_Gi=31;O");
  EXPECT_TRUE(decoder.hasPending());
  decoder.flushPendingEscape();
  decoder.feed("q");
  EXPECT_EQ(drain(decoder), (std::vector<Key>{kUnknown, ch('q')}));
  // A reply given up halfway, here after the "O" of "OK", must not count as an answer.
  EXPECT_FALSE(decoder.kittyGraphicsAnswered());
}

TEST(KeyDecoder, DroppedKeysKeepAPartialSequence) {
  KeyDecoder decoder;
  decoder.feed("abc\x1b[");
  // Drops the finished keys a, b and c but not the held "\x1b[". If that were lost as well, the D
  // fed next would be the letter and not Left.
  decoder.dropKeys();
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed("D");
  EXPECT_EQ(drain(decoder), std::vector<Key>{Key::extended(scan::kLeft)});
}

}  // namespace
}  // namespace qk
