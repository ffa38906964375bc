// Splits the bytes of a text file (code page 437) into lines: a line ends with LF, CR LF or a
// lone CR (as old files made on other machines have it); a Ctrl-Z (26) ends the file; a UTF-8
// byte-order mark at the very start is skipped; a line longer than the caller's bound is cut
// there and the rest of it skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/status.h"

namespace qk {

class TextLineReader {
 public:
  // Fills `buffer` with the next bytes of the file and says how many in `got` (0: the end).
  using Source = std::function<Status(std::span<std::uint8_t> buffer, std::size_t& got)>;

  explicit TextLineReader(Source source, std::size_t bufferBytes = 8192);

  // The next line without its end, at most `maxLength` characters. At the end of the file the
  // line is empty and the call succeeds. A failure of the source is returned (the part of the
  // line read so far is dropped).
  Status readLine(std::string& line, std::size_t maxLength);
  // Whether no line is left. A failure of the source while looking ahead is kept and returned
  // by the next readLine; until then the file is not at its end.
  bool atEnd();

 private:
  Status start();
  Status refill();
  Status peek(std::optional<std::uint8_t>& byte);
  bool takeBufferedLine(std::string& line, std::size_t maxLength);

  Source source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool started_ = false;
  bool finished_ = false;  // the source is used up, or a Ctrl-Z was met
  Status pending_;
};

}  // namespace qk
