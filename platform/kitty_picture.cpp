/*
 * Builds, as plain strings, the terminal commands that show a PNG and remove it. The whole picture
 * is encoded before it is cut into commands, so padding can occur only in the last one. Nothing is
 * sent here; the caller gets the text.
 */
#include "platform/kitty_picture.h"

#include <algorithm>
#include <cstdint>

namespace qk {

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Without the unsigned casts, a byte from 0x80 up could be negative and spoil the table index.
    const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[i + 2]);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t left = bytes.size() - i;
  // One byte left gives two characters and "==": "M" (0x4D) becomes "TQ==".
  if (left > 0) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left == 2) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string kittyTransmission(std::string_view png, int imageId) {
  const std::string payload = base64(png);
  std::string commands;
  commands.reserve(payload.size() + payload.size() / kKittyChunkBytes * 16 + 64);
  std::size_t at = 0;
  // The body runs once even for an empty payload, giving one complete command with m=0.
  do {
    // 5000 characters go as 4096 with m=1, then 904 with m=0.
    const std::size_t length = std::min(kKittyChunkBytes, payload.size() - at);
    const bool more = at + length < payload.size();
    commands += "\033_G";
    if (at == 0) commands += "a=T,f=100,i=" + std::to_string(imageId) + ",q=2,C=1,";
    commands += more ? "m=1;" : "m=0;";
    commands.append(payload, at, length);
    commands += "\033\\";
    at += length;
  } while (at < payload.size());
  return commands;
}

std::string kittyDeletion(int imageId) {
  return "\033_Ga=d,d=I,i=" + std::to_string(imageId) + ",q=2\033\\";
}

}  // namespace qk
