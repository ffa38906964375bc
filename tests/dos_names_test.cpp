#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/ordinary_user.h"
#include "platform/fake/scratch_folder.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

// Drive C: is <root>/c with the program directory <root>/c/PROG as current directory; B: is
// <root>/b; M: is mapped to a folder that does not exist and F: to a file.
class DosNames : public ::testing::Test {
 protected:
  DosNames() {
    for (const char* folder : {"c/PROG", "c/MutFunds", "b/sub"})
      fs::create_directories(host(folder));
    for (const char* file : {"c/PROG/ibm.qkp", "c/PROG/Ibm2.qkp", "c/PROG/IBM2.QKP",
                             "c/PROG/tie.txt", "c/PROG/Tie.txt", "c/PROG/TIe.txt",
                             "c/MutFunds/dibm.QKP", "b/sub/Wibm.qkp", "b/sub/OLD.QKP", "b/DATA.X", "plain"})
      std::ofstream(host(file)) << "x";
    drives_.currentDirectory = host("c/PROG");
    drives_.drives = {
        {'C', host("c")}, {'B', host("b")}, {'M', host("missing")}, {'F', host("plain")}};
  }

  std::string host(std::string_view relative) const { return root_.file(relative); }

  Status resolve(std::string_view dosName, std::string& path) const {
    return resolveDosName(drives_, dosName, path);
  }

  ScratchFolder root_;
  DriveMap drives_;
};

TEST_F(DosNames, ComponentsMatchWithoutRegardToCase) {
  struct Case {
    std::string_view dosName;
    std::string_view hostPath;  // below the root
  };
  const Case cases[] = {
      {"IBM.QKP", "c/PROG/ibm.qkp"},                    // only a lower-case entry
      {"IBM2.QKP", "c/PROG/IBM2.QKP"},                  // exact upper case wins over Ibm2.qkp
      {"ibm2.qkp", "c/PROG/IBM2.QKP"},                  // ... whatever the case asked for
      {"TIE.TXT", "c/PROG/TIe.txt"},                    // no upper-case twin: first in byte order
      {"C:IBM.QKP", "c/PROG/ibm.qkp"},                  // C: without "\" is the current directory
      {"\\MUTFUNDS\\DIBM.QKP", "c/MutFunds/dibm.QKP"},  // leading "\" is C:'s root
      {"C:\\MUTFUNDS\\DIBM.QKP", "c/MutFunds/dibm.QKP"},
      {"c:\\mutfunds\\dibm.qkp", "c/MutFunds/dibm.QKP"},
      {"B:DATA.X", "b/DATA.X"},  // other drives: relative to their root
      {"B:\\SUB\\WIBM.QKP", "b/sub/Wibm.qkp"},
      {"B:SUB\\WIBM.QKP", "b/sub/Wibm.qkp"},
      {"NEW.DAT", "c/PROG/NEW.DAT"},  // no match: upper case, for a new file
      {"new.dat", "c/PROG/NEW.DAT"},
      {"C:\\MUTFUNDS\\new.qkp", "c/MutFunds/NEW.QKP"},
      {"B:", "b"},  // the drive's folder itself
      {"C:\\MUTFUNDS\\", "c/MutFunds"},
  };
  for (const Case& c : cases) {
    std::string path;
    const Status status = resolve(c.dosName, path);
    EXPECT_TRUE(status.ok()) << c.dosName << ": " << status.context();
    EXPECT_EQ(path, host(c.hostPath)) << c.dosName;
  }
}

TEST_F(DosNames, DrivesAndFoldersThatAreNotThereAreRefused) {
  struct Case {
    std::string_view dosName;
    int code;
  };
  const Case cases[] = {
      {"M:X.DAT", 71},  // mapped folder missing: drive not ready
      {"M:\\X.DAT", 71},
      {"F:X.DAT", 71},          // mapped "folder" is a file
      {"Q:X.DAT", 76},          // letter without a mapping
      {"C:\\NOPE\\X.DAT", 76},  // missing sub-folder
      {"B:\\SUB\\DEEPER\\X.DAT", 76},
      {"C:\\MUTFUNDS\\DIBM.QKP\\X", 76},  // a file used as a folder
      {"..\\X.DAT", 76},                  // names that would leave the drive
      {"C:\\..\\X.DAT", 76},
      {"B:\\SUB\\..\\..\\X.DAT", 76},
      {".\\X.DAT", 76},
      {"..", 76},
      // Names that no DOS file can have: missing files, whatever the drive holds.
      {"SUB/X.DAT", 53},
      {"C:\\\\X.DAT", 53},  // empty folder name
      {"B:\\SUB\\\\WIBM.QKP", 53},
      {"1:X.DAT", 53},  // not a drive letter
      {"A:B:X.DAT", 53},
      {"C:\\MUTFUNDS\\D:IBM.QKP", 53},
      {"B:\\SUB\\DA/TA.QKP", 53},
      {std::string_view("X\0.DAT", 6), 53},
      {std::string_view("C:\\MUTFUNDS\\D\0.QKP", 18), 53},
      {"        ", 53},  // a name of blanks
      {"C:\\MUTFUNDS\\   ", 53},
      {"       INDEXFIL.QKX", 53},  // a path of blanks before the file name
      {"C:\\MUTFUNDS\\ DIBM.QKP", 53},
      {"B:\\ SUB\\WIBM.QKP", 53},
  };
  for (const Case& c : cases) {
    std::string path = "stale";
    const Status status = resolve(c.dosName, path);
    EXPECT_EQ(status.code(), c.code) << c.dosName << ": " << status.context();
    EXPECT_EQ(path, "") << c.dosName;
  }
}

TEST_F(DosNames, AMissingCurrentDirectoryIsADriveNotReady) {
  drives_.currentDirectory = host("c/GONE");
  std::string path;
  EXPECT_EQ(resolve("QKSETUP2.CTL", path).code(), 71);
  EXPECT_TRUE(resolve("C:\\MUTFUNDS\\DIBM.QKP", path).ok());
}

// A folder that cannot be listed fails as such even when the name asked for is there in exact
// upper case and could be reached without listing it.
TEST_F(DosNames, FoldersThatCannotBeListedAreRefused) {
  struct Case {
    const char* folder;  // below the root
    fs::perms rights;
    std::string_view dosName;
    int code;
  };
  const Case cases[] = {
      {"b", fs::perms::none, "B:DATA.X", 71},  // a drive's folder: the drive is not ready
      {"b", fs::perms::owner_exec, "B:DATA.X", 71},
      {"b", fs::perms::owner_exec, "B:data.x", 71},
      {"b/sub", fs::perms::owner_exec, "B:\\SUB\\OLD.QKP", 70},  // any other folder: no access
      {"b/sub", fs::perms::owner_exec, "B:\\SUB\\WIBM.QKP", 70},
  };
  for (const Case& c : cases) {
    fs::permissions(host(c.folder), c.rights);
    const auto problems = runAsOrdinaryUser(root_.path(), [&] {
      std::string path;
      const Status status = resolve(c.dosName, path);
      return status.is(c.code) ? std::string() : std::string(c.dosName) + " gave " + std::to_string(status.code());
    });
    fs::permissions(host(c.folder), fs::perms::owner_all);
    if (!problems) GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*problems, "") << c.folder;
  }
}

}  // namespace
}  // namespace qk
