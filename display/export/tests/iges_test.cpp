/*
 * Checks the IGES section writers by comparing the exact text they print with literal 80-column
 * lines. Capture hands each lambda a FILE and returns what was written to it. Directory (D) lines
 * come first in the file yet point at parameter (P) lines that follow, so the two passes go over
 * the same polylines in the same order and with the same decimals. Each pass advances its own
 * IgesTally, and the totals go to IgesEnd for the closing T line. A change of column, padding or
 * numbering in the writers shows up here as a text mismatch.
 */
#include "display/export/iges.h"
#include "display/export/tests/capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::Capture;

// getline drops each newline and gives no extra entry after the last one, so a correct line
// measures 80 here, not 81.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An 80-column line: content padded to 72, then the letter and number.
std::string Row(const std::string& content, const std::string& tail) {
  // Content must be at most 72 characters: the subtraction is unsigned and would wrap to a huge
  // count. Tails are 8 characters, which makes 80 columns plus the newline.
  return content + std::string(72 - content.size(), ' ') + tail + "\n";
}

TEST(IgesSections, StartTextWrapsAtBlanks) {
  const std::string text =
      "This is a test of the ability of this code to differentiate between spaces and more meaningful stuff, "
      "and to format accoringly. This is only a test.";
  int count = 0;
  std::string out = Capture([&](std::FILE* f) { count = IgesStart(f, text); });
  // Three lines of text and the blank line that closes the section, which is counted too.
  EXPECT_EQ(count, 4);
  // Text lines stop at 71 characters. The second one holds 67, and " only" would bring it to
  // exactly 72, so the word moves to the third line.
  EXPECT_EQ(out, Row("This is a test of the ability of this code to differentiate between", "S0000001") +
                     Row("spaces and more meaningful stuff, and to format accoringly. This is", "S0000002") +
                     Row("only a test.", "S0000003") + Row("", "S0000004"));

  // A word wider than a line is cut at 71 characters, not run into column 73.
  out = Capture([&](std::FILE* f) { count = IgesStart(f, std::string(80, 'w') + " end"); });
  // The 9 characters left of the 80 start the next line and share it with the following word.
  EXPECT_EQ(out, Row(std::string(71, 'w'), "S0000001") + Row("wwwwwwwww end", "S0000002") + Row("", "S0000003"));
}

TEST(IgesSections, GlobalNamesFileAndUnits) {
  struct Case {
    UnitSystem units;
    const char* line2;
  };
  const Case cases[] = {
      {UnitSystem::English, "32,38,8,308,15,,1.00000000,1,2HIN,1,1.00000000,"},
      {UnitSystem::Millimetric, "32,38,8,308,15,,1.00000000,2,2HMM,1,1.00000000,"},
      {UnitSystem::Metric, "32,38,8,308,15,,1.00000000,6,1HM,1,1.00000000,"},
  };
  for (const Case& c : cases) {
    int count = 0;
    std::string out = Capture([&](std::FILE* f) { count = IgesGlobal(f, "/data/out/FUS.IGS", c.units, 4, 100.0); });
    EXPECT_EQ(count, 3);
    // The directory is dropped from the file name, and the number before each H is the length of
    // the string after it, as in 7HFUS.IGS. The units change only the flag and name pair on the
    // second line. The third line gives the decimals, 4, and then the maximum coordinate, which
    // keeps six decimals whatever that number is.
    EXPECT_EQ(out, Row("1H,,1H;,8HVantrose,7HFUS.IGS,,,", "G0000001") + Row(c.line2, "G0000002") +
                       Row(",4,100.000000,,,,8,0,;", "G0000003"));
  }
  // A maximum coordinate too wide for the third line moves the closing
  // fields onto a fourth.
  int count = 0;
  // 1e55 prints as 56 digits plus ".000000", 63 characters. With ",2," before it and a comma after
  // it the line holds 67, and the 8 characters of ",,,8,0,;" would make 75, over the 72 available.
  std::string wide = Capture([&](std::FILE* f) { count = IgesGlobal(f, "a.igs", UnitSystem::English, 2, 1e55); });
  ASSERT_EQ(count, 4);
  std::vector<std::string> lines = Lines(wide);
  std::string third = lines[2].substr(0, 72);
  third.erase(third.find_last_not_of(' ') + 1);
  // Only the two ends are compared, because a double cannot hold 1e55 exactly and the digits in
  // the middle are not all zeros.
  EXPECT_TRUE(third.starts_with(",2,1000") && third.ends_with(".000000,")) << third;
  EXPECT_EQ(lines[2].substr(72), "G0000003");
  EXPECT_EQ(lines[3], Row(",,,8,0,;", "G0000004").substr(0, 80));
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u);

  // A file name too long for the first line is shortened to fit its columns,
  // with a matching string length.
  std::string longName(60, 'n');
  std::string out = Capture([&](std::FILE* f) { IgesGlobal(f, "dir/" + longName, UnitSystem::English, 4, 1.0); });
  // The fields before the name take 19 columns, "47H" 3 and the closing commas 3, which leaves 47
  // of the 72 for the name.
  EXPECT_EQ(Lines(out)[0], "1H,,1H;,8HVantrose,47H" + std::string(47, 'n') + ",,,G0000001");
}

// The one-pass writer gives the bytes of the directory and parameter passes,
// tallies going on from earlier entities, numbers long enough to wrap.
TEST(IgesSections, OnePassWriterMatchesTheTwoPasses) {
  const std::vector<Point3> short3 = {{0, 0, 0}, {1, 2, 3}, {-1.5, 0.25, 10}};
  const std::vector<Point3> wide = {{123456.123456, -98765.4321, 5}, {1e7, -2e7, 3e7}, {0.5, 0.25, -0.125}};
  const struct {
    const char* what;
    const std::vector<Point3>& pts;
    int decimals;
    IgesTally start;
  } cases[] = {
      {"first entities", short3, 2, {}},
      {"numbered on", short3, 4, {7, 11}},
      {"parameters over several lines", wide, 8, {3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass and each output of the one-pass writer gets its own copy of the start, so no call
    // sees numbers advanced by another.
    IgesTally d1 = c.start, p1 = c.start, d2 = c.start, p2 = c.start;
    const std::string dirs = Capture([&](std::FILE* f) { IgesLineDirs(f, c.decimals, c.pts, d1); });
    const std::string params = Capture([&](std::FILE* f) { IgesLineParams(f, c.decimals, c.pts, p1); });
    std::string params2;
    const std::string dirs2 = Capture([&](std::FILE* f) {
      // The nested captures keep both streams open at once: f takes the directory lines and g the
      // parameter lines. Three points give 2 segments.
      params2 = Capture([&](std::FILE* g) { EXPECT_EQ(IgesLines(f, g, c.decimals, c.pts, d2, p2), 2); });
    });
    EXPECT_EQ(dirs2, dirs);
    EXPECT_EQ(params2, params);
    EXPECT_EQ(d2.entities, d1.entities);
    EXPECT_EQ(d2.paramLines, d1.paramLines);
    EXPECT_EQ(p2.entities, p1.entities);
    EXPECT_EQ(p2.paramLines, p1.paramLines);
  }
  // Two segments filling more than three lines of 81 bytes, newline included, prove that the wide
  // case really wraps.
  EXPECT_GT(Capture([&](std::FILE* f) {
              IgesTally t;
              IgesLineParams(f, 8, wide, t);
            }).size(),
            3u * 81);
}

TEST(IgesSections, PolylineFileNumbersEverySection) {
  const std::vector<Point3> pts = {{0, 0, 0}, {1, 2, 3}, {-1.5, 0.25, 10}};
  std::string out = Capture([&](std::FILE* f) {
    IgesTally d, p;
    EXPECT_EQ(IgesLineDirs(f, 2, pts, d), 2);
    EXPECT_EQ(IgesLineParams(f, 2, pts, p), 2);
    IgesEnd(f, 4, 4, 2 * d.entities, p.paramLines);
  });
  const std::string expected =
      "     110       1       0       1       0       0       0       0       0D      1\n"
      "     110       0       3       1       0                    LINE       0D      2\n"
      "     110       2       0       1       0       0       0       0       0D      3\n"
      "     110       0       3       1       0                    LINE       0D      4\n"
      "110,0.00,0.00,0.00,1.00,2.00,3.00;                                     1P      1\n"
      "110,1.00,2.00,3.00,-1.50,0.25,10.00;                                   3P      2\n"
      "S0000004G0000004D0000004P0000002                                        T0000001\n";
  EXPECT_EQ(out, expected);

  // Five points: four entities, D lines 1 to 8, P lines 1 to 4.
  const std::vector<Point3> five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  IgesTally d, p;
  out = Capture([&](std::FILE* f) {
    IgesLineDirs(f, 4, five, d);
    IgesLineParams(f, 4, five, p);
    IgesEnd(f, 4, 4, 2 * d.entities, p.paramLines);
  });
  std::vector<std::string> lines = Lines(out);
  // 8 D lines, 4 P lines and the T line.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[7].substr(72), "D      8");
  EXPECT_EQ(lines[11].substr(64), "       7P      4");
  EXPECT_EQ(lines[12].substr(0, 32), "S0000004G0000004D0000008P0000004");
  // A single point makes no segment, so nothing is written and even a null stream will do.
  EXPECT_EQ(IgesLineDirs(nullptr, 4, std::span(five).first(1), d), 0);

  // The POINT twins: entity 3 starting on P line 5.
  out = Capture([&](std::FILE* f) {
    IgesPointDir(f, 3, 5, 1);
    EXPECT_EQ(IgesPointParam(f, 3, 5, 1, Point3{1.25, -2, 30}), 1);
  });
  EXPECT_EQ(out,
            "     116       5       0       1       0       0       0       0       0D      5\n"
            "     116       0       5       1       0                   POINT       0D      6\n"
            "116,1.2,-2.0,30.0;                                                     5P      5\n");
}

TEST(IgesSections, LongParameterDataContinuesOnFurtherLines) {
  // Two polylines whose segments need 2 P lines each: every D entry points at
  // its entity's first P line and counts its lines; the T line counts them all.
  const std::vector<Point3> a = {{12345.123456, -2345.5, 345.25}, {22345.123456, -1345.5, 0.0}};
  const std::vector<Point3> b = {{1, 2, 3}, {4, 5, 6}, {-12345.5, 5555.75, -7.125}};
  const int decimals = 6;
  std::string out = Capture([&](std::FILE* f) {
    IgesTally d, p;
    IgesLineDirs(f, decimals, a, d);
    IgesLineDirs(f, decimals, b, d);
    IgesLineParams(f, decimals, a, p);
    IgesLineParams(f, decimals, b, p);
    EXPECT_EQ(d.entities, 3);
    // The directory pass must foresee how many P lines each entity will need; a difference here
    // would leave later D entries pointing at the wrong lines.
    EXPECT_EQ(d.paramLines, p.paramLines);
    IgesEnd(f, 4, 4, 2 * d.entities, p.paramLines);
  });
  const std::string expected =
      "     110       1       0       1       0       0       0       0       0D      1\n"
      "     110       0       3       2       0                    LINE       0D      2\n"
      "     110       3       0       1       0       0       0       0       0D      3\n"
      "     110       0       3       1       0                    LINE       0D      4\n"
      "     110       4       0       1       0       0       0       0       0D      5\n"
      "     110       0       3       2       0                    LINE       0D      6\n"
      "110,12345.123456,-2345.500000,345.250000,22345.123456,                 1P      1\n"
      "-1345.500000,0.000000;                                                 1P      2\n"
      "110,1.000000,2.000000,3.000000,4.000000,5.000000,6.000000;             3P      3\n"
      "110,4.000000,5.000000,6.000000,-12345.500000,5555.750000,              5P      4\n"
      "-7.125000;                                                             5P      5\n"
      "S0000004G0000004D0000006P0000005                                        T0000001\n";
  EXPECT_EQ(out, expected);
  for (const std::string& line : Lines(out)) EXPECT_EQ(line.size(), 80u) << line;

  // A single number wider than a whole line is cut, never dropped.
  std::string huge = "110," + std::string(70, '9') + ";";
  std::vector<std::string> chunks = IgesParamChunks(huge);
  ASSERT_EQ(chunks.size(), 3u);
  // The 71 characters of the number and its semicolon do not fit after "110,", so that prefix
  // stays alone and the number is split over the next two chunks.
  EXPECT_EQ(chunks[0], "110,");
  EXPECT_EQ(chunks[1] + chunks[2], std::string(70, '9') + ";");
}

}  // namespace
}  // namespace vx
