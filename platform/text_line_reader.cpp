#include "platform/text_line_reader.h"

#include <algorithm>
#include <utility>

namespace qk {
namespace {

constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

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

Status TextLineReader::readLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (!pending_.ok()) return std::exchange(pending_, Status::success());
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
    const std::uint8_t* next = begin;
    while (next != stop && *next != kLineFeed && *next != kCarriageReturn && *next != kCtrlZ) ++next;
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
  std::optional<std::uint8_t> byte;
  if (Status status = peek(byte); !status.ok()) {
    pending_ = std::move(status);
    return false;
  }
  return !byte;
}

}  // namespace qk
