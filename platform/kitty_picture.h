// The kitty graphics protocol's commands for one picture: sending a PNG so that the terminal
// shows it at the cursor, and taking it away again.
#pragma once

#include <string>
#include <string_view>

namespace qk {

// The largest payload of one command: the protocol's limit for a chunk of base64 text.
inline constexpr std::size_t kKittyChunkBytes = 4096;

// The commands that send `png` as image `imageId` and show it at the cursor, without moving the
// cursor and with the terminal's replies turned off: the PNG in base64, in chunks of at most
// kKittyChunkBytes (each a multiple of 4 but the last), the first with the keys (a=T, f=100,
// the id), each but the last saying more follows (m=1). Sending the same id again replaces the
// picture.
std::string kittyTransmission(std::string_view png, int imageId);

// The command that deletes image `imageId` with its pixels on the screen.
std::string kittyDeletion(int imageId);

// `bytes` in base64 (the standard alphabet, padded with "=").
std::string base64(std::string_view bytes);

}  // namespace qk
