#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printer.h"

using namespace vx;

namespace {

std::string MakeTempDir() {
  char pattern[] = "/tmp/vxfilesXXXXXX";
  return std::string(mkdtemp(pattern)) + "/";
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Files, CaseChangesTouchTheNamePartOnly) {
  EXPECT_EQ(fs::UpperName("data/Sub/wing.old.wi"), "data/Sub/WING.OLD.WI");
  EXPECT_EQ(fs::LowerName("DATA/BODY.LFT"), "DATA/body.lft");
  EXPECT_EQ(fs::UpperName("body"), "BODY");
  EXPECT_EQ(fs::DirPart("a/b/c.sd"), "a/b/");
  EXPECT_EQ(fs::NamePart("a/b/c.sd"), "c.sd");
}

// Names from older data files: HasPath, the directory part and the name part
// split at the same characters, and a stored directory gets one separator.
TEST(Files, PathPartsAgreeOnTheSeparators) {
  struct {
    const char* path;
    bool hasPath;
    const char* dir;
    const char* name;
  } cases[] = {
      {"BODY.LFT", false, "", "BODY.LFT"},
      {"data/body1.lft", true, "data/", "body1.lft"},
      {"DATA\\BODY.LFT", true, "DATA\\", "BODY.LFT"},
      {"C:BODY.LFT", true, "C:", "BODY.LFT"},
      {"C:\\LOFT\\LFT\\", true, "C:\\LOFT\\LFT\\", ""},
      {"/home/x/LFT/", true, "/home/x/LFT/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasPath(c.path), c.hasPath) << c.path;
    EXPECT_EQ(fs::DirPart(c.path), c.dir) << c.path;
    EXPECT_EQ(fs::NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(fs::DirPart(c.path) + fs::NamePart(c.path), c.path);
  }
  EXPECT_EQ(fs::UpperName("C:\\loft\\body.lft"), "C:\\loft\\BODY.LFT");
  EXPECT_EQ(fs::WithDirSeparator("C:\\LOFT\\LFT\\"), "C:\\LOFT\\LFT\\");
  EXPECT_EQ(fs::WithDirSeparator("/home/x/LFT/"), "/home/x/LFT/");
  EXPECT_EQ(fs::WithDirSeparator("/home/x/LFT"), "/home/x/LFT/");
  EXPECT_EQ(fs::WithDirSeparator("C:"), "C:/");
  EXPECT_EQ(fs::WithDirSeparator(""), "");
}

TEST(Files, OpeningFallsBackToACaseBlindMatchInTheDirectoryOnly) {
  std::string dir = MakeTempDir();
  mkdir((dir + "DATA").c_str(), 0755);
  WriteText(dir + "DATA/wing.wi", "x");
  EXPECT_TRUE(fs::Open(dir + "DATA/WING.WI", "r"));
  EXPECT_EQ(fs::Resolve(dir + "DATA/WING.WI"), dir + "DATA/wing.wi");
  EXPECT_FALSE(fs::Open(dir + "Data/WING.WI", "r"));  // directories are never case-blind
  EXPECT_FALSE(fs::Open(dir + "DATA/none.wi", "r"));
  // Writing under another case replaces the file rather than making a second one.
  {
    fs::File f = fs::Open(dir + "DATA/WING.WI", "w");
    ASSERT_TRUE(f);
    std::fputs("y", f.get());
  }
  EXPECT_EQ(ReadText(dir + "DATA/wing.wi"), "y");
  EXPECT_EQ(fs::Resolve(dir + "DATA/WING.WI"), dir + "DATA/wing.wi");  // still one file
}

TEST(Files, ReplacingFileKeepsTheOldFileUntilCommitted) {
  std::string dir = MakeTempDir();
  std::string target = dir + "body.lft";
  WriteText(target, "old");
  {
    fs::ReplacingFile f(target);
    ASSERT_TRUE(f.IsOpen());
    std::fputs("half", f.Get());
    // No commit: a writer that fails leaves the old file as it was.
  }
  EXPECT_EQ(ReadText(target), "old");
  {
    fs::ReplacingFile f(target);
    std::fputs("new", f.Get());
    EXPECT_TRUE(f.Commit());
  }
  EXPECT_EQ(ReadText(target), "new");
  fs::ReplacingFile bad(dir + "no/such/dir/x.lft");
  EXPECT_FALSE(bad.IsOpen());
  EXPECT_FALSE(bad.Commit());
}

TEST(Files, TemporaryFilesAreUniqueAndWritable) {
  std::string a = fs::UniqueTempFile("hold2");
  std::string b = fs::UniqueTempFile("hold2");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::Open(a, "wb"));
  EXPECT_TRUE(fs::Remove(a));
  EXPECT_TRUE(fs::Remove(b));
  EXPECT_FALSE(fs::Exists(a));
}

TEST(Printer, RedirectedPrnGetsTheTextAndAFormFeed) {
  std::string dir = MakeTempDir();
  SetPrinterOverride(dir + "prn.txt");
  PrinterStream prn;
  ASSERT_TRUE(prn.Open("prn"));
  std::fputs("CROSS-SECTION LOFT\n", prn.Get());
  EXPECT_TRUE(prn.Close());
  EXPECT_EQ(ReadText(dir + "prn.txt"), "CROSS-SECTION LOFT\n\f");
  SetPrinterOverride("");
}

TEST(Printer, ADeviceThatCannotBeOpenedIsRefused) {
  PrinterStream prn;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(prn.Open("/no/such/dir/report.txt"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Printer not accessible\n");
  EXPECT_EQ(prn.Get(), nullptr);
  EXPECT_FALSE(prn.Close());
}

}  // namespace
