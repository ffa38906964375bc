// What can stand under the name of one of the suite's files without being a regular file: a
// folder, a named pipe (whose open for reading would wait for a writer) and a link to
// /dev/zero (whose reading never ends).
#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

namespace qk::testing {

struct NonFileEntry {
  const char* what;
  void (*place)(const std::string& path);
};

inline const std::array<NonFileEntry, 3> kNonFileEntries = {{
    {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    {"named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
    {"link to /dev/zero",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
}};

}  // namespace qk::testing
