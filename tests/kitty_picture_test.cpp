/*
 * Checks base64 against known pairs, then takes whole transmissions apart again and compares the
 * rejoined payloads with the base64 of the picture. The splitter reports a badly formed command as
 * a test failure, so the chunk test can count and read commands without parsing them itself.
 */
#include "platform/kitty_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qk {
namespace {

TEST(KittyPicture, Base64OfTheStandardExamples) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xFF\xFE\x80", 4), "AP/+gA=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(base64(c.bytes), c.text);
  }
}

struct Command {
  std::string keys;
  std::string payload;
};

// The commands of a transmission, split apart; a failure where one is not well formed.
std::vector<Command> commandsOf(const std::string& bytes) {
  std::vector<Command> commands;
  std::size_t at = 0;
  while (at < bytes.size()) {
    EXPECT_EQ(bytes.compare(at, 3, "\033_G"), 0) << "at byte " << at;
    const std::size_t end = bytes.find("\033\\", at);
    const std::size_t semicolon = bytes.find(';', at);
    if (end == std::string::npos || semicolon > end) {
      ADD_FAILURE() << "command at byte " << at << " is not ended";
      break;
    }
    commands.push_back({bytes.substr(at + 3, semicolon - at - 3),
                        bytes.substr(semicolon + 1, end - semicolon - 1)});
    at = end + 2;
  }
  return commands;
}

TEST(KittyPicture, TransmissionIsThePngInChunksOfAtMost4096) {
  // Sizes around the chunk bound: 3072 bytes are exactly 4096 base64 characters.
  for (const std::size_t size : {std::size_t{1}, std::size_t{3072}, std::size_t{3073},
                                 std::size_t{3 * 3072}, std::size_t{20000}}) {
    SCOPED_TRACE(size);
    std::string png(size, '\0');
    // The i / 255 term matters: 3072 is a multiple of 256, so i * 37 alone would make the full
    // chunks identical and swapped chunks would pass.
    for (std::size_t i = 0; i < size; ++i) png[i] = static_cast<char>(i * 37 + i / 255);
    const std::vector<Command> commands = commandsOf(kittyTransmission(png, 77));
    ASSERT_FALSE(commands.empty());
    // Rounded up: 3073 bytes give 4100 characters, so two commands, the last with 4.
    EXPECT_EQ(commands.size(), (base64(png).size() + kKittyChunkBytes - 1) / kKittyChunkBytes);
    std::string payload;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const bool last = i + 1 == commands.size();
      const std::string more = last ? "m=0" : "m=1";
      EXPECT_EQ(commands[i].keys, i == 0 ? "a=T,f=100,i=77,q=2,C=1," + more : more);
      EXPECT_LE(commands[i].payload.size(), kKittyChunkBytes);
      if (!last) {
        EXPECT_EQ(commands[i].payload.size() % 4, 0u);
      }
      payload += commands[i].payload;
    }
    EXPECT_EQ(payload, base64(png));
  }
}

TEST(KittyPicture, DeletionNamesTheImage) {
  EXPECT_EQ(kittyDeletion(1729), "\033_Ga=d,d=I,i=1729,q=2\033\\");
}

}  // namespace
}  // namespace qk
