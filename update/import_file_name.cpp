#include "update/import_file_name.h"

#include "common/screen/messages.h"
#include "platform/status.h"

namespace qk::update {

namespace {

constexpr std::size_t kMostNameLetters = 8;
constexpr std::size_t kMostExtensionLetters = 3;

bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

using Check = std::optional<std::string_view>;

// A name of up to 8 letters or digits from `p`; `p` then stands on the character after it.
Check readName(std::string_view name, std::size_t& p, std::size_t& letters) {
  letters = 0;
  while (p < name.size() && isNameCharacter(name[p])) {
    if (++letters > kMostNameLetters) return kNameMissingText;
    ++p;
  }
  return std::nullopt;
}

// The extension after the "." at `p`, which must end the name.
Check readExtension(std::string_view name, std::size_t p) {
  ++p;
  if (p >= name.size()) return kBadSyntaxText;  // a "." at the end
  std::size_t letters = 0;
  while (p < name.size() && isNameCharacter(name[p])) {
    if (++letters > kMostExtensionLetters) return kNameMissingText;
    ++p;
  }
  if (p < name.size()) return kBadSyntaxText;  // a second ".", a "\" or another character
  return std::nullopt;
}

// The file name at the end, from `p`: letters up to 8, then nothing or an extension.
Check readFileName(std::string_view name, std::size_t p) {
  std::size_t letters = 0;
  if (Check check = readName(name, p, letters)) return check;
  if (p < name.size() && name[p] == '.') {
    if (letters == 0) return kNameMissingText;
    return readExtension(name, p);
  }
  if (p < name.size()) return kBadSyntaxText;
  if (letters == 0) return kNameMissingText;
  return std::nullopt;
}

// A path from the "\" at `p`: folders, then the file name.
Check readPath(std::string_view name, std::size_t p) {
  int separators = 0;
  for (;;) {
    ++separators;
    ++p;  // the "\"
    if (p >= name.size()) return separators == 1 ? kBadSyntaxText : kNameMissingText;
    const std::size_t start = p;
    std::size_t letters = 0;
    if (Check check = readName(name, p, letters)) return check;
    if (p < name.size() && name[p] == '\\') {
      if (letters == 0) return kNameMissingText;  // nothing between two "\"
      continue;
    }
    if (Check check = readFileName(name, start)) return check;
    // A file in the root folder: a path needs a folder.
    if (separators == 1) return kBadSyntaxText;
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string_view> checkImportFileName(std::string_view name) {
  if (name.empty()) return kNameMissingText;
  std::size_t p = 0;
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] < 'A' || name[0] > 'Y') return diskErrorText(error::kPathNotFound);
    p = 2;
    if (p >= name.size()) return kNameMissingText;
  }
  if (name[p] == '\\') return readPath(name, p);
  return readFileName(name, p);
}

}  // namespace qk::update
