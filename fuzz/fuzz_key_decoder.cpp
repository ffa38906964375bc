// Arbitrary terminal bytes into the key decoder: the first four bytes choose where the rest is
// split. Decoding never faults and never stalls; whether the bytes come whole, in pieces or
// one at a time never changes the keys nor what is recorded of the device attributes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/key_decoder.h"

namespace {

using qk::fuzz::require;

struct Decoded {
  std::vector<qk::Key> keys;
  bool attributesSeen = false;
  bool sixelListed = false;
  bool operator==(const Decoded&) const = default;
};

void takeKeys(qk::KeyDecoder& decoder, Decoded& decoded) {
  while (const std::optional<qk::Key> key = decoder.next()) decoded.keys.push_back(*key);
}

// Feeds the pieces between the cuts (ascending, within the bytes), taking keys after each;
// at the end the escape timeout passes.
Decoded decode(std::string_view bytes, const std::vector<std::size_t>& cuts) {
  qk::KeyDecoder decoder;
  Decoded decoded;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    decoder.feed(bytes.substr(from, cut - from));
    takeKeys(decoder, decoded);
    from = cut;
  }
  decoder.feed(bytes.substr(from));
  takeKeys(decoder, decoded);
  decoder.flushPendingEscape();
  takeKeys(decoder, decoded);
  require(!decoder.hasPending());
  decoded.attributesSeen = decoder.deviceAttributesSeen();
  decoded.sixelListed = decoder.sixelListed();
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  qk::fuzz::Draws draws(static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                   data[3] << 24));
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  const Decoded whole = decode(bytes, {});
  require(whole.keys.size() <= bytes.size());  // every key takes at least one byte
  require(!whole.sixelListed || whole.attributesSeen);

  std::vector<std::size_t> cuts;
  for (std::size_t at = draws.below(9); at < bytes.size(); at += 1 + draws.below(9))
    cuts.push_back(at);
  require(decode(bytes, cuts) == whole);

  if (bytes.size() <= 512) {
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < bytes.size(); ++at) everyByte.push_back(at);
    require(decode(bytes, everyByte) == whole);
  }
  return 0;
}
