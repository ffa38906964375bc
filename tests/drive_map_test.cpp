#include "platform/drive_map.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/fake/scratch_folder.h"

namespace qk {
namespace {

void writeFile(const std::string& path, const std::string& text) {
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
            "B=/media/b2\r\n");
  const DriveMap map = DriveMap::load(program.path());

  EXPECT_EQ(map.currentDirectory, program.path());
  const std::map<char, std::string> expected{{'A', "/mnt/a"},
                                             {'B', "/media/b2"},
                                             {'C', "/elsewhere"},
                                             {'D', program.path() + "/stocks/data"}};
  EXPECT_EQ(map.drives, expected);
}

}  // namespace
}  // namespace qk
