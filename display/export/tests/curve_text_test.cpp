#include "display/export/curve_text.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/tests/test_files.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;

// A whole file of two sections: the numbered and the bare lines, a curve
// forward and the same curve backward (still numbered from 1).
TEST(CurveText, WholeFile) {
  test::TestDir dir;
  const Point3 pts[] = {{1, -2, 0.5}, {10.25, 0, -3}};
  {
    fs::File f = fs::Open(dir / "c.ibl", "w");
    WriteCurveHead(f.get());
    WriteBeginSection(3, f.get());
    WriteBeginCurve(1, f.get());
    WriteCurvePts(pts, 2, 4, f.get());
    WriteBeginSection(0, f.get());
    WriteBeginCurve(0, f.get());
    WriteCurvePtsRev(pts, 2, 2, f.get());
  }
  EXPECT_EQ(ReadAll(dir / "c.ibl"),
            "closed\nindex\narclength\n\n"
            "begin section ! 3\n"
            "\tbegin curve ! 1\n"
            "                   1              1.0000             -2.0000              0.5000\n"
            "                   2             10.2500              0.0000             -3.0000\n"
            "\n"
            "begin section\n"
            "\tbegin curve\n"
            "                   1               10.25                0.00               -3.00\n"
            "                   2                1.00               -2.00                0.50\n"
            "\n");
}

// A point line is 80 columns, "%*d%*.*f%*.*f%*.*f" with no separator: a
// value that fills or overflows its 20 columns touches the one before it
// at its sign or its second point; only a positive value after the whole
// point number, which would run into its digits, keeps one blank.
TEST(CurveText, PointLineColumns) {
  struct Case {
    Point3 p;
    int number, decimals;
    std::string line;
  };
  const Case cases[] = {
      {{1, -2, 0.5}, 7, 4,
       std::string(19, ' ') + "7" + std::string(14, ' ') + "1.0000" + std::string(13, ' ') +
           "-2.0000" + std::string(14, ' ') + "0.5000\n"},
      {{-1e18, 1e19, 0}, 12, 3,
       std::string(18, ' ') + "12-1000000000000000000.00010000000000000000000.000" +
           std::string(15, ' ') + "0.000\n"},
      {{1e16, -25, 123456789012.0}, 7, 8,
       std::string(19, ' ') + "7 10000000000000000.00000000" + std::string(8, ' ') + "-25.00000000" +
           "123456789012.00000000\n"},
  };
  for (const Case& c : cases) {
    test::TestDir dir;
    {
      fs::File f = fs::Open(dir / "c.ibl", "w");
      WriteCurvePt(c.p, c.number, c.decimals, f.get());
    }
    EXPECT_EQ(ReadAll(dir / "c.ibl"), c.line);
  }
  EXPECT_EQ(cases[0].line.size(), 81u);
}

}  // namespace
}  // namespace vx
