/*
 * Checks two number grammars on plain strings, then the two screen readers that take a number from
 * the user key by key. For the readers, the keys are queued on the fixture's console before run
 * starts the program code, so corrections to a refused entry must be queued in advance as well.
 * Results come from the reader's return value, while messages are looked up afterwards on row 25
 * of the screen as it stood at a given wait for a key.
 */
#include "common/data/number_grammar.h"
#include "common/screen/number_input.h"

#include <gtest/gtest.h>

#include "tests/program_fixture.h"

namespace qk {
namespace {

using testing::ProgramFixture;

// A single leading sign is optional and at least one digit is required. A point may come first, as
// in .5, but must have a digit after it, so 1. is refused. Blanks are refused anywhere, even at
// the end.
TEST(NumberGrammar, SignedNumbers) {
  struct Case {
    const char* text;
    NumberError error;
    double value;
  };
  const Case cases[] = {
      {"7", NumberError::kNone, 7},      {"-0", NumberError::kNone, 0},
      {"+12", NumberError::kNone, 12},   {".5", NumberError::kNone, 0.5},
      {"-.5", NumberError::kNone, -0.5}, {"10.25", NumberError::kNone, 10.25},
      {"1.", NumberError::kSyntax, 0},   {"+", NumberError::kSyntax, 0},
      {"-", NumberError::kSyntax, 0},    {".", NumberError::kSyntax, 0},
      {"1.2.3", NumberError::kSyntax, 0}, {"1 2", NumberError::kSyntax, 0},
      {"7 ", NumberError::kSyntax, 0},   {"1-", NumberError::kSyntax, 0},
      {"A", NumberError::kSyntax, 0},    {"+-1", NumberError::kSyntax, 0},
  };
  for (const Case& c : cases) {
    const ParsedNumber parsed = parseSignedNumber(c.text);
    EXPECT_EQ(parsed.error, c.error) << c.text;
    // The 0 in the refused rows only fills the field; a value is compared just for accepted texts.
    if (c.error == NumberError::kNone) {
      EXPECT_DOUBLE_EQ(parsed.value, c.value) << c.text;
    }
  }
}

TEST(NumberGrammar, FractionNumbers) {
  struct Case {
    const char* text;
    NumberError error;
    double value;
  };
  // A whole number and a fraction add up: 12 3/8 is 12 + 0.375. The fraction must lie between 0
  // and 1, so 8/8, 0/5 and 3/0 give kFraction, as does a broken one such as 3/ or 3/x. Text that
  // never gets as far as a whole numerator and its slash, such as 12 3, /5 or 1.5/2, gives
  // kSyntax. Trailing blanks are allowed, a sign is not.
  const Case cases[] = {
      {"12 3/8", NumberError::kNone, 12.375}, {"3/8", NumberError::kNone, 0.375},
      {"12.5", NumberError::kNone, 12.5},     {"12   ", NumberError::kNone, 12},
      {".25", NumberError::kNone, 0.25},      {"12  1/2  ", NumberError::kNone, 12.5},
      {"7", NumberError::kNone, 7},           {"12.5  ", NumberError::kNone, 12.5},
      {"8/8", NumberError::kFraction, 0},     {"0/5", NumberError::kFraction, 0},
      {"3/0", NumberError::kFraction, 0},     {"3/", NumberError::kFraction, 0},
      {"3/x", NumberError::kFraction, 0},     {"1/2 x", NumberError::kFraction, 0},
      {"12 3", NumberError::kSyntax, 0},      {"/5", NumberError::kSyntax, 0},
      {"-5", NumberError::kSyntax, 0},        {"12.", NumberError::kSyntax, 0},
      {"12.5x", NumberError::kSyntax, 0},     {".", NumberError::kSyntax, 0},
      {"12 x", NumberError::kSyntax, 0},      {"1.5/2", NumberError::kSyntax, 0},
  };
  for (const Case& c : cases) {
    const ParsedNumber parsed = parseFractionNumber(c.text);
    EXPECT_EQ(parsed.error, c.error) << c.text;
    if (c.error == NumberError::kNone) {
      EXPECT_DOUBLE_EQ(parsed.value, c.value) << c.text;
    }
  }
}

// readNumber with limits 0..9, whole numbers only: what the user types, the messages shown in
// turn, and the result.
TEST(ReadNumber, RefusesWithTheRightMessageAndKeepsTheTextForCorrection) {
  struct Case {
    const char* keys;  // typed before the final Enter; "\b" is Backspace
    const char* message;
    // Keys that edit the refused text, which stays in the entry: after 10, one Backspace leaves 1,
    // and after + a 7 makes +7.
    const char* correction;
    float value;
  };
  const Case cases[] = {
      {"10", "Too big or too small", "\b", 1},
      {"1.5", "Whole number only", "\b\b", 1},
      {"1.", "Improper numeric entry", "\b", 1},
      {"+", "Improper numeric entry", "7", 7},
      {"-1", "Too big or too small", "\b\b9", 9},
      {"9", nullptr, "", 9},
      {"-0", nullptr, "", 0},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.machine.console.type(c.keys).enter();
    if (c.message) f.machine.console.type(c.correction).enter();
    NumberResult result;
    f.run([&](Program& p) {
      p.screen.locate(21, 69);
      result = readNumber(p, {false, 0, 9});
    });
    if (c.message) {
      // The message was on row 25 at the first wait after the refused Enter.
      const int refusedAt = static_cast<int>(std::string(c.keys).size()) + 1;
      EXPECT_EQ(f.rowAt(f.wait(refusedAt), 25), c.message) << c.keys;
    }
    EXPECT_EQ(result.numberValue, c.value) << c.keys;
    EXPECT_GT(result.typedCount, 0) << c.keys;
  }
}

TEST(ReadNumber, EnterAloneAndEscGiveNoValueEvenAfterARefusal) {
  ProgramFixture f;
  // The refused 10 is erased by two Backspaces, so the second Enter meets an empty entry and must
  // count as nothing typed.
  f.machine.console.type("10").enter().type("\b\b").enter();
  f.run([](Program& p) {
    p.screen.locate(21, 69);
    const NumberResult result = readNumber(p, {false, 0, 9});
    EXPECT_EQ(result.typedCount, 0);
    EXPECT_FALSE(result.typed());
    EXPECT_FALSE(result.escPressed());
  });
  ProgramFixture g;
  g.machine.console.type("3").esc();
  g.run([](Program& p) {
    const NumberResult result = readNumber(p, {false, 0, 9});
    // A typedCount of -1 marks Esc and 0 marks Enter alone, so callers can tell them apart; the 3
    // typed before Esc is dropped.
    EXPECT_EQ(result.typedCount, -1);
    EXPECT_FALSE(result.typed());
    EXPECT_TRUE(result.escPressed());
  });
}

TEST(ReadNumber, DecimalsAllowedAndLimitsInclusive) {
  ProgramFixture f;
  f.machine.console.type(".5").enter().type("-2.5").enter();
  f.run([](Program& p) {
    // The lower limit equals the second entry exactly, since -2.5 has an exact single form, so
    // this fails if the limit itself is refused.
    const NumberRules rules{true, -2.5f, 9};
    EXPECT_FLOAT_EQ(readNumber(p, rules).numberValue, 0.5f);
    EXPECT_FLOAT_EQ(readNumber(p, rules).numberValue, -2.5f);
  });
}

TEST(ReadFractionNumber, MessagesEndWithAFullStopAndEnterAloneGivesZero) {
  ProgramFixture f(ProgramKind::kPriceUpdate);
  // The first read takes 8/8, its refusal, three Backspaces to clear it, then 12 3/8 and Enter.
  // The last Enter is left for the second read. The refusal shows at wait 4, after three
  // characters and Enter.
  f.machine.console.type("8/8").enter().type("\b\b\b12 3/8").enter().enter();
  f.run([](Program& p) {
    const NumberRules rules{true, 0, 9999};
    EXPECT_FLOAT_EQ(readFractionNumber(p, rules).numberValue, 12.375f);
    const NumberResult empty = readFractionNumber(p, rules);
    EXPECT_EQ(empty.typedCount, 0);
    EXPECT_EQ(empty.numberValue, 0);
  });
  EXPECT_EQ(f.rowAt(f.wait(4), 25), "Improper fraction entry.");
}

TEST(ReadFractionNumber, EscEndsTheEntryWithoutAValueInBothPrograms) {
  for (const ProgramKind kind : {ProgramKind::kPriceUpdate, ProgramKind::kDataEntry}) {
    ProgramFixture f(kind);
    f.machine.console.type("5").esc();
    NumberResult result;
    f.run([&](Program& p) { result = readFractionNumber(p, {false, 0, 100}); });
    EXPECT_EQ(result.typedCount, -1);
    EXPECT_TRUE(result.escPressed());
    EXPECT_FALSE(result.typed());
  }
}

// Data entry refuses the minus as it is pressed, at wait 1, and keeps it out of the text, so the 5
// and Enter are accepted without a correction. Price update takes the key and refuses the whole
// text at Enter, at wait 3, so both characters must be erased first.
TEST(ReadFractionNumber, MinusIsAWrongKeyInDataEntryAndASyntaxErrorInPriceUpdate) {
  ProgramFixture entry(ProgramKind::kDataEntry);
  entry.machine.console.type("-5").enter();
  entry.run([](Program& p) { EXPECT_EQ(readFractionNumber(p, {false, 0, 100}).numberValue, 5); });
  EXPECT_EQ(entry.rowAt(entry.wait(1), 25), "Wrong key pressed, try again.");

  ProgramFixture update(ProgramKind::kPriceUpdate);
  update.machine.console.type("-5").enter().type("\b\b5").enter();
  update.run([](Program& p) { readFractionNumber(p, {false, 0, 100}); });
  EXPECT_EQ(update.rowAt(update.wait(3), 25), "Improper numeric entry.");
}

}  // namespace
}  // namespace qk
