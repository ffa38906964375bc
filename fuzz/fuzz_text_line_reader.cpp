// Arbitrary bytes as a help or import text file. The first three bytes choose the line bound,
// the reader's buffer size and how the file arrives (in pieces of changing size, and a read
// that fails). The lines read are those of a plain reading of the text rules: LF, CR LF or a
// lone CR ends a line, Ctrl-Z ends the file, a byte-order mark at the start is skipped, a line
// is cut at the bound. Lines never hold a line end or a Ctrl-Z, and reading always ends.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/text_line_reader.h"

namespace {

using qk::fuzz::require;

constexpr int kReadFault = 71;

// The text rules read the simplest way, byte by byte over the whole file.
std::vector<std::string> plainLines(std::string_view text, std::size_t maxLength) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // bytes of a line not ended yet
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (line.size() < maxLength) line.push_back(c);
  }
  if (open) lines.push_back(line);
  return lines;
}

struct Reading {
  std::vector<std::string> lines;
  int failure = 0;  // the code of the failed read that stopped the reading; 0: none
};

// Reads every line through a source that hands out at most `pieceLimit` bytes a call (0: as
// many as fit) and fails at call `failingCall` (0: never).
Reading readLines(std::string_view text, std::size_t maxLength, std::size_t bufferBytes,
                  qk::fuzz::Draws draws, std::size_t pieceLimit, std::size_t failingCall) {
  std::size_t offset = 0;
  std::size_t calls = 0;
  qk::TextLineReader reader(
      [&](std::span<std::uint8_t> buffer, std::size_t& got) {
        got = 0;
        if (++calls == failingCall) return qk::Status::failure(kReadFault, "read fails");
        std::size_t piece = std::min(buffer.size(), text.size() - offset);
        if (pieceLimit > 0) piece = std::min(piece, 1 + draws.below(pieceLimit));
        std::copy_n(text.data() + offset, piece, buffer.begin());
        offset += piece;
        got = piece;
        return qk::Status::success();
      },
      bufferBytes);
  Reading reading;
  while (!reader.atEnd()) {
    std::string line;
    const qk::Status status = reader.readLine(line, maxLength);
    if (!status.ok()) {
      require(status.code() == kReadFault && line.empty());
      reading.failure = status.code();
      return reading;
    }
    require(line.size() <= maxLength);
    require(line.find_first_of(std::string_view("\r\n\x1A")) == std::string::npos);
    reading.lines.push_back(line);
    require(reading.lines.size() <= text.size());  // every line takes at least one byte
  }
  std::string line = "x";
  require(reader.readLine(line, maxLength).ok() && line.empty());  // at the end: empty lines
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t maxLength = data[0] < 200 ? data[0] : 255 + (data[0] - 200) * 100;
  const std::size_t bufferBytes = 1 + data[1] % 32;
  qk::fuzz::Draws draws(data[2] | 0x100u);
  const std::size_t failingCall = data[2] % 8;  // 0: the reads never fail
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  const std::vector<std::string> expected = plainLines(text, maxLength);
  const Reading whole = readLines(text, maxLength, 8192, draws, 0, 0);
  require(whole.failure == 0 && whole.lines == expected);
  const Reading pieces = readLines(text, maxLength, bufferBytes, draws, 7, 0);
  require(pieces.failure == 0 && pieces.lines == expected);

  // A failed read stops the reading with its code; the lines before it are the file's own.
  const Reading failed = readLines(text, maxLength, bufferBytes, draws, 7, failingCall);
  require(failed.lines.size() <= expected.size());
  require(std::equal(failed.lines.begin(), failed.lines.end(), expected.begin()));
  require(failed.failure == 0 ? failed.lines == expected : failingCall > 0);
  return 0;
}
