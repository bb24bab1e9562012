#include "model/keep_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <csignal>
#include <filesystem>


#include "platform/files.h"
#include "platform/tests/signal_child.h"

namespace vx {
namespace {

void Write(const std::string& path, const char* text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

TEST(KeepList, NamesAreLowerCaseUniqueAndFoundWithoutCase) {
  KeepList keep;
  const int wl = keep.Keep("WL1");
  ASSERT_EQ(wl, 0);
  EXPECT_EQ(keep[wl].keepName, "wl1");
  const std::string path = keep[wl].path;
  EXPECT_TRUE(fs::Exists(path));
  Write(path, "first\n");

  // Keeping again under the name, in any case, keeps one entry and one file.
  EXPECT_EQ(keep.Keep("wl1"), 0);
  EXPECT_EQ(keep.Keep("Wl1"), 0);
  EXPECT_EQ(keep.count(), 1);
  EXPECT_EQ(keep[0].path, path);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keep.directory()),
                          std::filesystem::directory_iterator{}),
            1);

  EXPECT_EQ(keep.Keep("bl2"), 1);
  EXPECT_NE(keep[1].path, path);
  EXPECT_EQ(keep.FindKept("BL2"), 1);
  EXPECT_EQ(keep.FindKept("/some/dir/WL1"), 0);  // the file-name part is looked up
  EXPECT_EQ(keep.FindKept("wl"), -1);

  std::string shown = path;
  keep.PathToKeptName(shown);
  EXPECT_EQ(shown, "wl1");
  std::string other = "/not/kept";
  keep.PathToKeptName(other);
  EXPECT_EQ(other, "/not/kept");
}

TEST(KeepList, ExtensionGoesToTheEntryWritten) {
  KeepList keep;
  keep.Keep("a");
  keep.Keep("b");
  // Keeping "a" again writes a's file: its extension is a's, not the newest's.
  keep.StoreExtension(keep[0].path, "cs");
  EXPECT_EQ(keep[0].extension, "cs");
  EXPECT_EQ(keep[1].extension, "");
  keep.StoreExtension("/elsewhere", "ml");
  EXPECT_EQ(keep[1].extension, "ml");
}

TEST(KeepList, FilesAreGoneAfterDeleteAndWithTheList) {
  std::string dir, path;
  {
    KeepList keep;
    keep.Keep("x");
    dir = keep.directory();
    path = keep[0].path;
    ASSERT_TRUE(fs::IsDirectory(dir));
    // The directory is the user's alone.
    const auto perms = std::filesystem::status(dir).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    keep.DeleteFiles();
    EXPECT_FALSE(fs::Exists(path));
    EXPECT_FALSE(fs::IsDirectory(dir));
    // A keep after that makes its file anew.
    EXPECT_EQ(keep.Keep("x"), 0);
    EXPECT_TRUE(fs::Exists(keep[0].path));
    dir = keep.directory();
  }
  EXPECT_FALSE(fs::IsDirectory(dir));
}

// A program ended by SIGTERM (or SIGINT, SIGHUP) leaves no kept files.
TEST(KeepList, FilesAreGoneWhenTheProgramIsTerminated) {
  const std::string dir = test::DirectoryOfChildEndedBy(SIGTERM, [] {
    static KeepList keep;  // never destroyed: the signal ends the process
    keep.Keep("x");
    return keep.directory();
  });
  ASSERT_FALSE(dir.empty());
  EXPECT_FALSE(fs::IsDirectory(dir));
}

}  // namespace
}  // namespace vx
