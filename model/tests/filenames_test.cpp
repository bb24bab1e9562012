#include "model/filenames.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/script.h"

using namespace vx;

namespace {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::TempDir() + "vxnamesXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
  }
  void TearDown() override {
    for (const char* name : {"BODY.LFT", "BODY.BAK", "body.bak", "copy.lft", "OLD.BAK",
                             "LONGFILE.BAK", "LongFileName.lft"})
      std::remove((dir + name).c_str());
    std::remove(dir.substr(0, dir.size() - 1).c_str());
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir + name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Has(const std::string& name) { return std::ifstream(dir + name).good(); }
  std::string dir;
};

TEST(FileNames, SetExtBuildsEightThreeNames) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  for (const Case& c : {
           Case{"data/LONGFILENAME.TXT", "LFT", "data/LONGFILE.LFT"},
           Case{"WING1", ".wi", "WING1.wi"},
           Case{"NINECHARS", "SD", "NINECHAR.SD"},
           Case{"BODY.LFT", "", "BODY"},
           Case{"BODY LFT", "LONGEXT", "BODY.LON"},
           Case{"a.b/c.d/name.x.y", "BAK", "a.b/c.d/name.BAK"},  // dots in directories stay
           Case{"/home/Data/Body", "ml", "/home/Data/Body.ml"},  // case is never changed
       })
    EXPECT_EQ(SetExt(c.path, c.ext), c.result) << c.path;
}

TEST(FileNames, PathParts) {
  std::string name = "BODY.LFT";
  EXPECT_EQ(PrependDir(name, "/data/lft/"), "/data/lft/BODY.LFT");
  EXPECT_EQ(FileNamePart(name), "BODY.LFT");
  EXPECT_EQ(FileNamePart("BODY.LFT"), "BODY.LFT");
  EXPECT_EQ(FileNamePart("/data/lft/"), "");
  EXPECT_EQ(StripDir(name), "BODY.LFT");
}

TEST(FileNames, NumberedNameIsEightCharacters) {
  struct Case {
    const char* base;
    int number;
    const char* ext;
    int size;
    const char* result;
  };
  for (const Case& c : {
           Case{"WING", 3, "", 256, "WING___3"},
           Case{"LONGWINGNAME", 12, "", 256, "LONGWI12"},
           Case{"W.WI", 7, ".SD", 256, "W______7.SD"},
           Case{"WING", 3, "SD", 11, "WING___3"},  // no room for the extension
           Case{"WING", 3, "SD", 12, "WING___3.SD"},
           Case{"/data/Wing", 123456789, "sd", 256, "/data/123456789.sd"},
       }) {
    std::string out = "unchanged";
    EXPECT_TRUE(NumberedName(c.base, out, c.number, c.ext, c.size));
    EXPECT_EQ(out, c.result) << c.base;
  }
  std::string out = "unchanged";
  EXPECT_FALSE(NumberedName("WING", out, 3, "SD", 7));
  EXPECT_EQ(out, "unchanged");
}

TEST_F(TempDirTest, MakeBakReplacesTheOldBackup) {
  Write("BODY.LFT", "new");
  Write("body.bak", "old");
  EXPECT_TRUE(FileExists(dir + "body.lft"));  // found in another case
  ASSERT_TRUE(MakeBak(dir + "BODY.LFT"));
  EXPECT_FALSE(Has("BODY.LFT"));
  EXPECT_FALSE(Has("body.bak"));
  EXPECT_EQ(Read("BODY.BAK"), "new");

  // The backup name follows SetExt: the base is cut to 8 characters.
  Write("LongFileName.lft", "x");
  ASSERT_TRUE(MakeBak(dir + "LongFileName.lft"));
  EXPECT_EQ(Read("LongFile.BAK"), "x");
  std::remove((dir + "LongFile.BAK").c_str());

  // A backup file is not its own backup; a missing file has none.
  Write("OLD.BAK", "keep");
  EXPECT_FALSE(MakeBak(dir + "OLD.BAK"));
  EXPECT_EQ(Read("OLD.BAK"), "keep");
  EXPECT_FALSE(MakeBak(dir + "NONE.LFT"));
  EXPECT_FALSE(FileExists(dir + "NONE.LFT"));
}

// A file that is there exists whether or not it can be read: the overwrite
// questions rest on it.
TEST_F(TempDirTest, FileExistsAsksForThePathNotForReading) {
  Write("BODY.LFT", "x");
  fs::faults::FailOpenRead(1);  // as a file the user may not read
  EXPECT_TRUE(FileExists(dir + "BODY.LFT"));
  EXPECT_FALSE(fs::Open(dir + "BODY.LFT", "r"));  // the fault was still armed
  if (::geteuid() != 0) {  // permissions do not stop the superuser
    ::chmod((dir + "BODY.LFT").c_str(), 0);
    EXPECT_FALSE(fs::Open(dir + "BODY.LFT", "r"));
    EXPECT_TRUE(FileExists(dir + "body.lft"));
    ::chmod((dir + "BODY.LFT").c_str(), 0600);
  }
  EXPECT_FALSE(FileExists(dir + "NONE.LFT"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(TempDirTest, FileCopyCopiesBytes) {
  std::string data(70000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  Write("BODY.LFT", data);
  ASSERT_TRUE(FileCopy(dir + "BODY.LFT", dir + "copy.lft"));
  EXPECT_EQ(Read("copy.lft"), data);
  EXPECT_FALSE(FileCopy(dir + "BODY.LFT", dir + "body.lft"));  // onto itself
  EXPECT_EQ(Read("BODY.LFT"), data);
  EXPECT_FALSE(FileCopy(dir + "NONE", dir + "copy.lft"));

  // A copy that fails on a full disk, in its flush to disk or in its
  // rename leaves an older destination as it was.
  for (auto fail : {+[] { fs::faults::FailWrite(1); }, +[] { fs::faults::FailFlush(1); },
                    +[] { fs::faults::FailRename(1); }}) {
    Write("copy.lft", "the old copy");
    fail();
    EXPECT_FALSE(FileCopy(dir + "BODY.LFT", dir + "copy.lft"));
    fs::faults::Disarm();
    EXPECT_EQ(Read("copy.lft"), "the old copy");
  }
}

// Two files replaced together whose second cannot take its place, and
// whose first cannot be put back either: the first keeps the new text and
// its old one as its backup, the second is as it was, nothing else is left
// beside them, and the message says so for both.
TEST_F(TempDirTest, APairSplitByTwoFailedRenamesSaysWhereEachFileStands) {
  Write("BODY.LFT", "old first\n");
  Write("copy.lft", "old second\n");
  Script& script = Script::Get();
  script.Clear();
  script.Message(MsgResult::Ok, "Unable to replace " + dir + "copy.lft, left as it was\n" + dir +
                                    "BODY.LFT could not be put back: it holds the new version, its previous "
                                    "version is " + dir + "BODY.BAK");
  {
    fs::ReplacingFile first(dir + "BODY.LFT"), second(dir + "copy.lft");
    std::fputs("new first\n", first.Get());
    std::fputs("new second\n", second.Get());
    // The renames: the old first held, the first in place, the second in
    // place (fails), the old first back (fails).
    fs::faults::FailRenames(3, 2);
    EXPECT_EQ(CommitPairWithBak(first, dir + "BODY.LFT", second, dir + "copy.lft"), 0);
    fs::faults::Disarm();
  }
  EXPECT_TRUE(script.Empty()) << script.Pending();
  script.Clear();
  EXPECT_EQ(Read("BODY.LFT"), "new first\n");
  EXPECT_EQ(Read("BODY.BAK"), "old first\n");
  EXPECT_EQ(Read("copy.lft"), "old second\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3);
}

}  // namespace
