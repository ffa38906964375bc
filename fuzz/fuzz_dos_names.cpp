// Arbitrary bytes as a DOS name, resolved against a small tree of mixed-case files and
// folders: C: the program directory, D: a data folder beside it, E: a folder of C: mapped by
// a relative line, F: a folder that is missing, and a sibling folder no drive maps. A name
// never resolves outside the folder of its drive: the host path is that folder followed by
// one plain entry (no ".", no "..", no empty one) for each component of the name, and each
// entry is the one the case rule picks from its folder's listing (the exact upper-case name,
// else the first match in byte order; a last component that matches nothing in upper case).
// Failures carry the codes of a missing path (76), a drive that is not ready (71) or a name that
// cannot be a DOS name (53).
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/dos_names.h"
#include "platform/drive_map.h"
#include "platform/fake/scratch_folder.h"
#include "platform/status.h"

namespace {

using qk::fuzz::require;

struct Tree {
  Tree() {
    for (const char* folder : {"/prog", "/prog/Sub", "/prog/data", "/data", "/data/Prices",
                               "/outside"})
      std::filesystem::create_directories(root.path() + folder);
    for (const char* file : {"/prog/QKSETUP2.CTL", "/prog/Twin", "/prog/TWIN", "/prog/twin",
                             "/prog/data/dnewc.qkp", "/prog/Sub/inner.txt",
                             "/data/Prices/ACME.QKP", "/outside/secret"})
      std::ofstream(root.path() + file) << "x";
    std::ofstream(root.path() + "/prog/QKDRIVES.CFG")
        << "D=" << root.path() << "/data/\n"
        << "e = Sub\n"
        << "F=" << root.path() << "/missing\n";
    map = qk::DriveMap::load(root.path() + "/prog");
  }

  qk::ScratchFolder root;
  qk::DriveMap map;
};

const Tree& tree() {
  static const Tree fixture;
  return fixture;
}

// The folder a name starts from, as the drive rules say.
std::string baseFolder(const qk::DriveMap& map, std::string_view name) {
  char drive = 'C';
  if (name.size() >= 2 && name[1] == ':') {
    drive = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]);
    name.remove_prefix(2);
  }
  const bool fromRoot = name.starts_with('\\');
  if (drive == 'C' && !fromRoot) return map.currentDirectory;
  const auto mapped = map.drives.find(drive);
  require(mapped != map.drives.end());  // a name that resolved has a mapped drive
  return mapped->second;
}

std::vector<std::string_view> dosComponents(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  if (name.starts_with('\\')) name.remove_prefix(1);
  std::vector<std::string_view> components;
  while (!name.empty()) {
    const std::size_t separator = name.find('\\');
    components.push_back(name.substr(0, separator));
    if (separator == std::string_view::npos) break;
    name.remove_prefix(separator + 1);
  }
  return components;
}

std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The entry of `folder` that the case rule picks for `component`; empty when none matches.
std::string pickedEntry(const std::string& folder, std::string_view component) {
  const std::string exact = upperCase(component);
  std::string picked;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (upperCase(name) != exact) continue;
    if (name == exact) return name;
    if (picked.empty() || name < picked) picked = name;
  }
  return picked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  std::string hostPath = "left over";
  const qk::Status status = qk::resolveDosName(tree().map, name, hostPath);
  if (!status.ok()) {
    require(status.code() == qk::error::kPathNotFound || status.code() == qk::error::kDiskNotReady ||
            status.code() == qk::error::kFileNotFound);
    require(hostPath.empty());
    return 0;
  }
  const std::string base = baseFolder(tree().map, name);
  require(hostPath.starts_with(base));
  std::string_view rest = std::string_view(hostPath).substr(base.size());
  std::vector<std::string_view> entries;
  while (!rest.empty()) {
    require(rest.front() == '/');
    rest.remove_prefix(1);
    const std::size_t slash = rest.find('/');
    entries.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  std::vector<std::string_view> components = dosComponents(name);
  if (!components.empty() && components.back().empty()) components.pop_back();  // "X\"
  require(entries.size() == components.size());
  std::string folder = base;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    require(!entries[i].empty() && entries[i] != "." && entries[i] != "..");
    require(entries[i].find('\0') == std::string_view::npos);
    const std::string picked = pickedEntry(folder, components[i]);
    const bool last = i + 1 == entries.size();
    require(entries[i] == (picked.empty() && last ? upperCase(components[i]) : picked));
    folder += "/" + std::string(entries[i]);
  }
  return 0;
}
