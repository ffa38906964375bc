#include "platform/drive_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/fake/child_process.h"
#include "platform/fake/scratch_folder.h"
#include "platform/posix_file_system.h"
#include "tests/non_file_entries.h"

namespace qk {
namespace {

void writeFile(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next load. Old contents are replaced, and binary mode keeps "\r\n" as written.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(DriveMap, ProgramDirectoryOnlyIsTheSystemDriveAndTheCurrentDirectory) {
  const DriveMap map = DriveMap::programDirectoryOnly("/opt/suite/");
  EXPECT_EQ(map.currentDirectory, "/opt/suite");
  ASSERT_EQ(map.drives.size(), 1u);
  EXPECT_EQ(map.drives.at('C'), "/opt/suite");
}

TEST(DriveMap, WithoutAMapFileOnlyTheSystemDriveExists) {
  const ScratchFolder program;
  const DriveMap map = DriveMap::load(program.path());
  EXPECT_EQ(map.currentDirectory, program.path());
  ASSERT_EQ(map.drives.size(), 1u);
  EXPECT_EQ(map.drives.at('C'), program.path());
}

TEST(DriveMap, LoadTakesLetterLinesAndIgnoresTheRest) {
  const ScratchFolder program;
  writeFile(program.file("QKDRIVES.CFG"),
            "# drives of this machine\n"
            "\n"
            "b=/media/floppy/\n"
            "  A = /mnt/a  \r\n"
            "D=stocks/data\n"
            "C=/elsewhere\n"
            "XY=/two/letters\n"
            "=/no/letter\n"
            "1=/a/digit\n"
            "E=\n"
            "F\n"
            "B=/media/b2\r\n"
            // A control byte makes a line no drive line, wherever it is.
            + std::string("G=/media/g\0hidden\n", 19) +
            "H=/media/\x01h\n"
            "I=/media/i\x7f\n");
  const DriveMap map = DriveMap::load(program.path());

  EXPECT_EQ(map.currentDirectory, program.path());
  const std::map<char, std::string> expected{{'A', "/mnt/a"},
                                             {'B', "/media/b2"},
                                             {'C', "/elsewhere"},
                                             {'D', program.path() + "/stocks/data"}};
  EXPECT_EQ(map.drives, expected);
}

// A folder, a pipe or a device in place of the map is no map: the load neither blocks nor
// reads for ever.
TEST(DriveMap, AMapThatIsNoRegularFileIsNoMap) {
  for (const testing::NonFileEntry& kind : testing::kNonFileEntries) {
    SCOPED_TRACE(kind.what);
    const ScratchFolder program;
    kind.place(program.file("QKDRIVES.CFG"));
    // In a child process that an alarm ends should the load block.
    const std::optional<std::string> problems = runInChildProcess(
        [] {
          ::alarm(5);
          return true;
        },
        [&]() -> std::string {
          const DriveMap map = DriveMap::load(program.path());
          if (map.drives.size() == 1 && map.drives.at('C') == program.path()) return "";
          return std::to_string(map.drives.size()) + " drives";
        });
    ASSERT_TRUE(problems.has_value());
    EXPECT_EQ(*problems, "");
  }
}

// The map follows QKDRIVES.CFG as it is edited, added and removed while a program runs, and a
// file layer on it resolves with the new map at once.
TEST(DriveMapFile, ReadsTheMapAgainWhenTheFileChanged) {
  const ScratchFolder program;
  std::filesystem::create_directories(program.file("b1/DATA"));
  std::filesystem::create_directories(program.file("b2/DATA"));
  DriveMapFile mapFile(program.path());
  // This layer owns a second DriveMapFile, so it has to notice each edit independently of mapFile.
  PosixFileSystem files{DriveMapFile(program.path())};
  const auto resolved = [&files](std::string_view dosName) {
    FileHandle handle = kNoFile;
    const Status status = files.openRandom(dosName, handle);
    files.discard(handle);
    return status.code();
  };
  EXPECT_EQ(resolved("B:\\DATA\\INDEXFIL.QKX"), 76);  // no drive B: yet

  struct Step {
    std::optional<std::string> contents;  // nothing: the file is removed
    std::map<char, std::string> drives;
  };
  const Step steps[] = {
      {"B=b1\n", {{'B', program.file("b1")}, {'C', program.path()}}},
      {"B=" + program.file("b2") + "\n", {{'B', program.file("b2")}, {'C', program.path()}}},
      {"B=b1\nA=/mnt/a\n",
       {{'A', "/mnt/a"}, {'B', program.file("b1")}, {'C', program.path()}}},
      {std::nullopt, {{'C', program.path()}}},
  };
  for (const Step& step : steps) {
    if (step.contents) {
      writeFile(program.file("QKDRIVES.CFG"), *step.contents);
    } else {
      std::filesystem::remove(program.file("QKDRIVES.CFG"));
    }
    EXPECT_EQ(mapFile.current().drives, step.drives) << step.contents.value_or("removed");
    // Both b1 and b2 hold DATA, so 0 proves only that B: resolves; the comparison above tells
    // which folder it is.
    EXPECT_EQ(resolved("B:\\DATA\\INDEXFIL.QKX"), step.drives.count('B') ? 0 : 76);
  }
}

}  // namespace
}  // namespace qk
