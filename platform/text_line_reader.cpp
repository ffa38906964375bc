#include "platform/text_line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace qk {
namespace {

constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

bool isLineStop(std::uint8_t byte) { return byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ; }

// The first LF, CR or Ctrl-Z from `from` on, or `to`. Eight bytes at a time while it can: all
// three lie below 27, and a word without a byte below 27 holds none of them.
const std::uint8_t* findLineStop(const std::uint8_t* from, const std::uint8_t* to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kBelowStops = kOnes * (kCtrlZ + 1);
  while (to - from >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t below = (word - kBelowStops) & ~word & kHighBits;
    if (below != 0 && std::endian::native != std::endian::little) break;  // the bytes one by one
    // The lowest bit set marks the first byte below 27; bits above it may mark others wrongly,
    // so each marked byte is looked at.
    for (std::uint64_t marks = below; marks != 0; marks &= marks - 1) {
      const std::uint8_t* const byte = from + std::countr_zero(marks) / 8;
      if (isLineStop(*byte)) return byte;
    }
    from += 8;
  }
  while (from != to && !isLineStop(*from)) ++from;
  return from;
}

}  // namespace

TextLineReader::TextLineReader(Source source, std::size_t bufferBytes)
    : source_(std::move(source)),
      buffer_(std::max<std::size_t>(bufferBytes, sizeof kByteOrderMark)) {}

Status TextLineReader::refill() {
  position_ = 0;
  end_ = 0;
  std::size_t got = 0;
  if (Status status = source_(buffer_, got); !status.ok()) return status;
  end_ = std::min(got, buffer_.size());
  if (end_ == 0) finished_ = true;
  return Status::success();
}

// Reads far enough to see whether the file begins with a byte-order mark, and skips it.
Status TextLineReader::start() {
  if (started_) return Status::success();
  while (!finished_ && end_ < sizeof kByteOrderMark) {
    std::size_t got = 0;
    if (Status status = source_(std::span(buffer_).subspan(end_), got); !status.ok()) return status;
    if (got == 0) finished_ = true;
    end_ += got;
  }
  started_ = true;
  if (end_ >= sizeof kByteOrderMark &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), buffer_.begin()))
    position_ = sizeof kByteOrderMark;
  return Status::success();
}

Status TextLineReader::peek(std::optional<std::uint8_t>& byte) {
  byte.reset();
  if (Status status = start(); !status.ok()) return status;
  if (position_ == end_ && !finished_) {
    if (Status status = refill(); !status.ok()) return status;
  }
  if (position_ == end_) return Status::success();
  if (buffer_[position_] == kCtrlZ) {
    finished_ = true;
    end_ = position_;
    return Status::success();
  }
  byte = buffer_[position_];
  return Status::success();
}

// The usual case, taken without a look ahead: the line's end is in the buffer, and after a CR
// the byte that may be its LF. False leaves everything as it was.
bool TextLineReader::takeBufferedLine(std::string& line, std::size_t maxLength) {
  if (!started_ || position_ >= end_) return false;
  const std::uint8_t* const begin = buffer_.data() + position_;
  const std::uint8_t* const stop = buffer_.data() + end_;
  const std::uint8_t* const next = findLineStop(begin, stop);
  if (next == stop || *next == kCtrlZ) return false;
  std::size_t after = static_cast<std::size_t>(next - buffer_.data()) + 1;
  if (*next == kCarriageReturn) {
    if (after == end_ || buffer_[after] == kCtrlZ) return false;
    if (buffer_[after] == kLineFeed) ++after;
  }
  line.assign(reinterpret_cast<const char*>(begin), std::min(static_cast<std::size_t>(next - begin), maxLength));
  position_ = after;
  return true;
}

Status TextLineReader::readLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (!pending_.ok()) return std::exchange(pending_, Status::success());
  if (takeBufferedLine(line, maxLength)) return Status::success();
  std::optional<std::uint8_t> byte;
  while (true) {
    if (Status status = peek(byte); !status.ok()) {
      line.clear();
      return status;
    }
    if (!byte) return Status::success();
    // The rest of the buffer up to a line end or a Ctrl-Z belongs to the line (as far as it
    // fits); taken in one go, since lines are read by the thousand in an import.
    const std::uint8_t* const begin = buffer_.data() + position_;
    const std::uint8_t* const stop = buffer_.data() + end_;
    const std::uint8_t* const next = findLineStop(begin, stop);
    const std::size_t run = static_cast<std::size_t>(next - begin);
    const std::size_t room = line.size() < maxLength ? maxLength - line.size() : 0;
    line.append(reinterpret_cast<const char*>(begin), std::min(run, room));
    position_ += run;
    if (next == stop || *next == kCtrlZ) continue;  // the buffer is refilled, or the file ends
    ++position_;
    if (*next == kLineFeed) return Status::success();
    // A CR: the line is whole; a failure while looking for its LF belongs to the next line.
    if (Status status = peek(byte); !status.ok()) pending_ = std::move(status);
    if (byte == kLineFeed) ++position_;
    return Status::success();
  }
}

bool TextLineReader::atEnd() {
  if (!pending_.ok()) return false;
  if (started_ && position_ < end_ && buffer_[position_] != kCtrlZ) return false;
  std::optional<std::uint8_t> byte;
  if (Status status = peek(byte); !status.ok()) {
    pending_ = std::move(status);
    return false;
  }
  return !byte;
}

}  // namespace qk
