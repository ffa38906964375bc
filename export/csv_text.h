// The pieces of the suite's CSV lines: numbers in their shortest form, dates as ISO text,
// fields quoted where a spreadsheet needs it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qk::exporter {

// The shortest decimal text, without an exponent, that reads back as the same single (or
// double) value: 45.5, 0.125, 1203, -1, 0.
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

// A volume in hundreds as shares: the shortest text of `hundreds` with its point moved two
// places right (1203 -> 120300, 12.5 -> 1250, 0.125 -> 12.5), so that it reads back, divided by
// 100, as the same single value.
void appendShares(std::string& out, float hundreds);

// The ISO date (2026-12-18) of a day number; nothing for a value that is no date.
void appendIsoDate(std::string& out, float dayNumber);

// The same three written at `p`, which has room for kMostFieldChars characters; they return
// the end of what they wrote. A line built this way is appended to its text at once.
inline constexpr std::size_t kMostFieldChars = 64;
char* putShortest(char* p, float value);
char* putShares(char* p, float hundreds);
char* putIsoDate(char* p, float dayNumber);

// PC text (code page 437) without its trailing blanks, as UTF-8, in double quotes when it holds
// a comma, a quote or a line end (a quote inside doubled).
void appendTextField(std::string& out, std::string_view pcText);

}  // namespace qk::exporter
