#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"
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
