// Bodies of revolution written from a section: the point file, the body file
// and the body read back.
#include "formats/bor_lft.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/lft_file.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// Fixed, so that the "Last revision" line of the body file can be compared exactly.
const FileDate kDate{12, 13, 26};

// A symmetric unit-chord section with a closed trailing edge, largest
// ordinate 0.05 at mid chord.
const std::vector<Point2> kSection{{1, 0},    {0.75, 0.03},   {0.5, 0.05},   {0.25, 0.04}, {0, 0},
                                   {0.25, -0.04}, {0.5, -0.05}, {0.75, -0.03}, {1, 0}};

class BorLft : public test::FileTest {};

// The point file takes its base name from the section file but goes into the output directory, and
// a WING.SEG already there is kept as WING.BAK. Only the lower surface is written, nose to tail
// and scaled by the length: (0.25, -0.04) becomes 25, -4 at length 100. Those five points are the
// result 5.
TEST_F(BorLft, WritesThePointFileAndARoundBody) {
  WriteAll(dir / "WING.SEG", "old\n");
  const std::string body = dir / "round.lft";
  ASSERT_EQ(WriteBorLft(kSection, 100.0, "/elsewhere/WING.DAT", body, dir.path(), &kDate), 5);
  EXPECT_EQ(ReadAll(dir / "WING.BAK"), "old\n");
  EXPECT_EQ(ReadAll(dir / "WING.SEG"),
            "0.000000 0.000000\n25.000000 -4.000000\n50.000000 -5.000000\n75.000000 -3.000000\n"
            "100.000000 0.000000\n\n");
  EXPECT_EQ(ReadAll(body),
            "LOFT DATA SUMMARY\n\nFile name: ROUND\nLast revision: 12/13/26\n\n"
            "Bottom waterline\n\nSegments: 1\n\n  Fore end\t0.0000,0.0000\n   Aft end\t"
            "100.0000,0.000000\n   Corner\tF WING.SEG\n  K Factor\n\n"
            "Waist Waterline\n\nSegments: 0\n\nTop waterline\n\nSegments: =-BW\n\n"
            "Maximum buttline\n\nSegments: =TW\n\nBottom K factor\n\nSegments: 0\n\n"
            "Top K factor\n\nSegments: 0\n\nPlane of Symmetry\n\nSegments: 0\n\n");

  // Read back: 100 long, the bottom waterline reaching 100 times the largest
  // ordinate below the axis.
  DirSettings dirs;
  // The body file names WING.SEG without a directory, so the reader is given the folder where it
  // was written.
  dirs.current.lft = dir.path();
  Body read;
  ASSERT_EQ(ReadLft(body, read, dirs), 1);
  const Segment& bw = read.lines[0].segments.at(0);
  EXPECT_EQ(bw.foreEnd.x, 0.0);
  EXPECT_EQ(bw.aftEnd.x, 100.0);
  double lowest = 0;
  for (const Point2& q : bw.filedPoints) lowest = std::min(lowest, q.y);
  EXPECT_DOUBLE_EQ(lowest, -5.0);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(BorLft, UnwritableFilesAreSaid) {
  script.Message(MsgResult::Ok, "Unable to open");
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(WriteBorLft(kSection, 100.0, "wing.dat", dir / "no/such/dir/round.lft", dir.path(),
                        &kDate),
            0);
  // Two answers are scripted, one for each call; the first call must use just one of them.
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Unable to open " + dir.path() + "no/such/dir/round.lft");
  // Here the body's folder exists and the point file's does not. The call must still leave no body
  // file, since that would refer to points that were never written.
  EXPECT_EQ(WriteBorLft(kSection, 100.0, "wing.dat", dir / "round.lft", dir / "nodir/", &kDate),
            0);
  EXPECT_FALSE(fs::Exists(dir / "round.lft"));
}

}  // namespace
}  // namespace vx
