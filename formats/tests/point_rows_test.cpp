/*
 * Checks how rows of points are read from and written to text. The reading tests write a small
 * literal file into the fixture's scratch directory, call a reader and compare its result, its
 * points and the row or column details it reports. The writing tests go the other way: they write
 * rows, close the stream and compare the file's bytes, and one of them also feeds the text back to
 * the reader. Messages expected from a call are given to the script before that call. The largest
 * test sets the fast row writer against printf over thousands of rows and several stream buffers.
 */
#include "formats/point_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/script.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

class PointRows : public test::FileTest {};

TEST_F(PointRows, ReadPointFileFindsHeaderAndColumns) {
  struct Case {
    const char* what;
    const char* text;
    int count, columns;
    Point3 first, last;
  };
  // In the row "    1.000010000.0000    2.0000" the first two numbers touch. Both have four
  // decimals, so the text splits into 1.0000 and 10000.0000 and the point is (1, 10000, 2). Four
  // columns are reported in `columns` although no point is kept, while a file without any row of
  // numbers reports 0.
  const Case cases[] = {
      {"header line skipped", "X Y Z\n1 2 3\n4 5 6\n", 2, 3, {1, 2, 3}, {4, 5, 6}},
      {"exponent is data", "1.5e3 2 3\n4 5 6\n", 2, 3, {1500, 2, 3}, {4, 5, 6}},
      {"two columns, z is 0", "1 2\n3.5 -4\n", 2, 2, {1, 2, 0}, {3.5, -4, 0}},
      {"one column", "7\n8\n9", 3, 1, {7, 0, 0}, {9, 0, 0}},
      {"fields that touch", "    0.0000-1000.0000-1000.0000\n    1.000010000.0000    2.0000\n\n", 2, 3,
       {0, -1000, -1000}, {1, 10000, 2}},
      {"two touching", "-100.00-200.00\n", 1, 2, {-100, -200, 0}, {-100, -200, 0}},
      {"four columns read nothing", "1 2 3 4\n5 6 7 8\n", 0, 4, {}, {}},
      {"header only", "Station list\n", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dir / "p.txt", c.text);
    // The stale point and the -1 show that the reader replaces both outputs, also when it finds no
    // points.
    std::vector<Point3> pts{{9, 9, 9}};
    int columns = -1;
    ASSERT_EQ(ReadPointFile(dir / "p.txt", pts, columns), c.count);
    EXPECT_EQ(columns, c.columns);
    ASSERT_EQ(static_cast<int>(pts.size()), c.count);
    // front() and back() are undefined on an empty vector, so the cases without points end here.
    if (c.count == 0) continue;
    EXPECT_EQ(pts.front().x, c.first.x);
    EXPECT_EQ(pts.front().y, c.first.y);
    EXPECT_EQ(pts.front().z, c.first.z);
    EXPECT_EQ(pts.back().x, c.last.x);
    EXPECT_EQ(pts.back().y, c.last.y);
    EXPECT_EQ(pts.back().z, c.last.z);
  }
  // A missing file gives 0, the same as a file without points, and still clears the vector;
  // CountPointRows below tells the two apart with -1.
  std::vector<Point3> pts{{1, 1, 1}};
  int columns = 0;
  EXPECT_EQ(ReadPointFile(dir / "missing.txt", pts, columns), 0);
  EXPECT_TRUE(pts.empty());
}

// A coordinate that is no number, or one far beyond any aircraft, or a
// row that does not hold the file's count of numbers, refuses the whole
// file with the point and its values named; nothing is kept.
TEST_F(PointRows, ReadPointFileRefusesValuesThatAreNoCoordinates) {
  // Points are numbered from 1 and a header is not counted, so the third line of the second case
  // is point 2. The first row sets the count the later rows must hold, and columns the file lacks
  // are shown as 0. 1e308 is a finite double refused for its size, whereas 1e999 overflows to
  // infinity and is shown as inf.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 2\nnan nan\n3 4\n", "p.txt is defective: point 2 (nan, nan, 0) is not a number within +/-1e+09"},
      {"X Y Z\n1 2 3\n4 inf 6\n", "p.txt is defective: point 2 (4, inf, 6) is not a number within +/-1e+09"},
      {"1\n-inf\n", "p.txt is defective: point 2 (-inf, 0, 0) is not a number within +/-1e+09"},
      {"1 2 3\n1e308 0 0\n", "p.txt is defective: point 2 (1e+308, 0, 0) is not a number within +/-1e+09"},
      {"1 2 3\n4 5 1e999\n", "p.txt is defective: point 2 (4, 5, inf) is not a number within +/-1e+09"},
      {"1 2 3\n4 1.2.3 6\n", "p.txt is defective: point 2 (1.2.3) is not a number"},
      {"1 2 3\n4 five 6\n", "p.txt is defective: point 2 (five) is not a number"},
      {"1 2 3\n4 5 6\n7 8\n", "p.txt is defective: point 3 holds fewer than 3 numbers"},  // cut short
      {"1 2\n4 5 6\n", "p.txt is defective: point 2 holds more than 2 numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteAll(dir / "p.txt", c.text);
    script.Message(MsgResult::Ok, c.message);
    std::vector<Point3> pts{{9, 9, 9}};
    int columns = 0;
    // -1 keeps a refused file apart from one that merely holds no points, which gives 0.
    EXPECT_EQ(ReadPointFile(dir / "p.txt", pts, columns), -1);
    EXPECT_TRUE(pts.empty());
  }
}

// The section, separation-line and filed-point readers: one row a line,
// fields that touch split, empty lines passed over; a row that is none
// ends the read with its row and token.
TEST_F(PointRows, ReadPointValuesRowByRow) {
  // Here the caller states the numbers per row instead of the first row setting them. A row that
  // reads wrongly is named by its number from 1. The token is the word that is no number, the
  // whole row when it holds too many, and empty when it is too short, since there is no word to
  // blame.
  struct Case {
    const char* text;
    int dims, result, row;
    const char* token;
  } cases[] = {
      {"    0.0000-1000.0000-1000.0000\n\n10000.0000   20.0000    3.0000\n1,2;3\n", 3, 3, 0, ""},
      {"-100.00-200.00\n  5.00  6.00\n", 2, 2, 0, ""},
      {"1 2 3\n4 1.2.3 6\n", 3, -1, 2, "1.2.3"},
      {"1 2 3\n4 5\n", 3, -1, 2, ""},        // a row cut short
      {"1 2 3\n4 5 6 7\n", 3, -1, 2, "4 5 6 7"},  // one number more
      {"1 2\nx 3\n", 2, -1, 2, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteAll(dir / "r.txt", c.text);
    fs::File f = fs::Open(dir / "r.txt", "r");
    std::vector<Point3> pts;
    // Neither value can come from a good read, which must set the row to 0 and the text to empty.
    int row = -1;
    std::string text = "?";
    EXPECT_EQ(ReadPointValues(f.get(), c.dims, 100, pts, row, text), c.result);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(text, c.token);
    // Only the first case has three rows. It covers a split at the minus signs, a number that
    // fills its field and a row separated by comma and semicolon.
    if (c.result == 3) {
      EXPECT_EQ(pts[0].y, -1000.0);
      EXPECT_EQ(pts[0].z, -1000.0);
      EXPECT_EQ(pts[1].x, 10000.0);
      EXPECT_EQ(pts[2].z, 3.0);
    }
  }
}

// Two lines are skipped, then rows of three numbers are counted. The short row "10 11" ends the
// count at 3 without making it an error.
TEST_F(PointRows, CountPointRowsSkipsLinesAndStops) {
  WriteAll(dir / "p.txt", "title\nsecond\n1 2 3\n4 5 6\n7 8 9\n10 11\n");
  std::vector<Point3> pts;
  EXPECT_EQ(CountPointRows(dir / "p.txt", pts, 2, 100), 3);
  EXPECT_EQ(pts[2].z, 9);
  // The last argument caps the count: three rows follow the skipped lines, but reading stops at
  // two.
  EXPECT_EQ(CountPointRows(dir / "p.txt", pts, 2, 2), 2);
  EXPECT_EQ(CountPointRows(dir / "p.txt", pts, 0, 100), 0);  // a word first
  EXPECT_EQ(CountPointRows(dir / "missing.txt", pts, 0, 100), -1);
}

TEST_F(PointRows, WritePointFileWholeFileAndFailure) {
  // The file ends with an empty line after its last row, which WritePointRows below adds as well
  // but WritePoints does not.
  ASSERT_EQ(WritePointFile(dir / "out.pts", {{1, 2, 3}, {-4.25, 0, 1000}}, 10, 4), 1);
  EXPECT_EQ(ReadAll(dir / "out.pts"),
            "    1.0000    2.0000    3.0000\n"
            "   -4.2500    0.0000 1000.0000\n"
            "\n");
  // The directory "no" does not exist and the writer does not create it, so opening the file
  // fails.
  script.Message(MsgResult::Ok, "Unable to open " + dir.path() + "no/out.pts");
  EXPECT_EQ(WritePointFile(dir / "no/out.pts", {{1, 2, 3}}, 10, 4), 0);
  // A write that fails (full device) is not reported as done.
  script.Message(MsgResult::Ok, "Unable to write /dev/full");
  // The Linux device /dev/full opens normally and fails each write with a full disk. With stdio
  // buffering so short a row may reach it only on flush or close, so success can't be judged from
  // the formatting calls alone.
  EXPECT_EQ(WritePointFile("/dev/full", {{1, 2, 3}}, 10, 4), 0);
}

// Rows are "%*.*f" fields with no separator: a number that fills or
// overflows its field touches the one before it, and the point file reader
// splits them at the sign or, with decimals, at the second point. Only a
// positive number of no decimals keeps a blank: it would run into the
// digits before it.
TEST_F(PointRows, WideNumbersTouchAndReadBack) {
  struct Case {
    Point3 p;
    int width, decimals;
    const char* row;
  };
  // No value has more decimals than its form prints, so reading back can be compared exactly. In
  // the fifth case 100000.25 fills its nine places and 1000000.00 needs ten, giving
  // "-0.50100000.251000000.00", which still splits into three numbers. The 999999999 of the last
  // case also lies just within the reader's bound of 1e+09.
  const Case cases[] = {
      {{1, 2, 3}, 8, 2, "    1.00    2.00    3.00\n"},
      {{-1234.5678, -1234.5678, 1}, 10, 4, "-1234.5678-1234.5678    1.0000\n"},
      {{123456.5, 2, -99999.25}, 6, 2, "123456.50  2.00-99999.25\n"},
      {{12345.5, 12345.5, 0.25}, 8, 2, "12345.5012345.50    0.25\n"},
      {{-0.5, 100000.25, 1e6}, 9, 2, "    -0.50100000.251000000.00\n"},
      {{999999999, -999999999, 999999999}, 4, 0, "999999999-999999999 999999999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    {
      test::TestDir d;
      fs::File f = fs::Open(d / "r.txt", "w");
      ASSERT_TRUE(WritePointRows(f.get(), {c.p}, 3, c.width, c.decimals));
      // Closing the stream brings buffered rows to the file before it is read.
      f.reset();
      EXPECT_EQ(ReadAll(d / "r.txt"), std::string(c.row) + "\n");
      std::vector<Point3> back;
      int columns = 0;
      ASSERT_EQ(ReadPointFile(d / "r.txt", back, columns), 1);
      EXPECT_EQ(columns, 3);
      EXPECT_EQ(back[0].x, c.p.x);
      EXPECT_EQ(back[0].y, c.p.y);
      EXPECT_EQ(back[0].z, c.p.z);
    }
  }
}

struct RowCase {
  const char* what;
  bool flat;  // 2D input
  PointRowForm form;
  const char* text;
};

TEST_F(PointRows, WritePointsLaysOutEveryKind) {
  const Point3 p3[] = {{1, 2, 3}, {4, 5, 6}};
  const Point2 p2[] = {{1, 2}, {4, 5}};
  // planeTo2D counts when 3D points are written as two numbers: 0 keeps x and y, 1 x and z, 2 y
  // and z. planeTo3D counts when 2D points become three: with `third` 9, the point (1, 2) becomes
  // (1, 9, 2), (9, 1, 2) or (2, 1, 9). Script rows are parted by commas and ignore the width.
  auto F = [](int dims, int to2, int to3, bool script) {
    PointRowForm f;
    f.dims = dims;
    f.planeTo2D = to2;
    f.planeTo3D = to3;
    f.third = 9;
    f.script = script;
    f.width = 6;
    f.decimals = 1;
    return f;
  };
  const RowCase cases[] = {
      {"3D to 3D", false, F(3, 0, 0, false), "   1.0   2.0   3.0\n   4.0   5.0   6.0\n"},
      {"3D top", false, F(2, 0, 0, false), "   1.0   2.0\n   4.0   5.0\n"},
      {"3D side", false, F(2, 1, 0, false), "   1.0   3.0\n   4.0   6.0\n"},
      {"3D front", false, F(2, 2, 0, false), "   2.0   3.0\n   5.0   6.0\n"},
      {"3D to 3D script", false, F(3, 0, 0, true), "1.0,2.0,3.0\n4.0,5.0,6.0\n"},
      {"3D side script", false, F(2, 1, 0, true), "1.0,3.0\n4.0,6.0\n"},
      {"2D to 2D", true, F(2, 0, 0, false), "   1.0   2.0\n   4.0   5.0\n"},
      {"2D to 3D top", true, F(3, 0, 0, false), "   1.0   9.0   2.0\n   4.0   9.0   5.0\n"},
      {"2D to 3D side", true, F(3, 0, 1, true), "9.0,1.0,2.0\n9.0,4.0,5.0\n"},
      {"2D to 3D front", true, F(3, 0, 2, true), "2.0,1.0,9.0\n5.0,4.0,9.0\n"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::File f = fs::Open(dir / "w.txt", "w");
    // One of the two point arrays is null, which tells the writer the kind of input. The result is
    // the start number 5 plus the two rows written, hence 7.
    EXPECT_EQ(WritePoints(c.flat ? p2 : nullptr, c.flat ? nullptr : p3, 2, 5, c.form, f.get(),
                          nullptr),
              7);
    f.reset();
    EXPECT_EQ(ReadAll(dir / "w.txt"), c.text);
  }
}

TEST_F(PointRows, WritePointsReversedLeavesOutTheLastPoints) {
  std::vector<Point3> pts;
  for (int i = 0; i < 10; ++i) pts.push_back({double(i), 0, 0});
  PointRowForm form;
  form.dims = 2;
  form.script = true;
  form.decimals = 0;
  form.reversed = true;
  form.leftOut = 2;
  fs::File f = fs::Open(dir / "w.txt", "w");
  // Points 8 and 9 are dropped from the end of the array before the order is turned, so the rows
  // run from 7 down to 0 and the result counts 8, not 10.
  EXPECT_EQ(WritePoints(nullptr, pts.data(), 10, 0, form, f.get(), nullptr), 8);
  f.reset();
  EXPECT_EQ(ReadAll(dir / "w.txt"), "7,0\n6,0\n5,0\n4,0\n3,0\n2,0\n1,0\n0,0\n");
}

TEST_F(PointRows, WritePointsMatchesPrintfOverManyBlocks) {
  // Rows enough for several output blocks, of every magnitude; among them
  // numbers wider than their field and ties that take the exact route.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::vector<Point3> pts;
  for (int i = 0; i < 6000; ++i) {
    // The exponent runs from -4 to 9. The cast comes before the subtraction because the
    // generator's unsigned result would wrap below zero. Compilers may make the two draws in
    // either order; that does no harm, as the expected text is made from the same points.
    auto value = [&] { return mantissa(rng) * std::pow(10.0, static_cast<int>(rng() % 14) - 4); };
    pts.push_back({value(), value(), value()});
  }
  // 0.125 is an exact tie at two decimals and -2.5 at none; 1e300 prints 301 digits. The next row
  // adds a negative zero, which keeps its sign, and a denormal that prints as zero.
  pts[100] = {0.125, -2.5, 1e300};
  pts[4000] = {-0.0, 1e-320, 123456789.0};
  struct Form {
    bool script;
    int width, decimals;
  };
  // With width 4 and two decimals even "0.00" fills its field, so all numbers in a row touch.
  // Width 6 without decimals brings in the rule of the kept blank.
  for (const Form& c : {Form{false, 10, 4}, Form{false, 4, 2}, Form{false, 6, 0}, Form{true, 0, 3}}) {
    SCOPED_TRACE(c.script ? "script" : "columns " + std::to_string(c.width));
    PointRowForm form;
    form.script = c.script;
    form.width = c.width;
    form.decimals = c.decimals;
    std::string expected;
    for (const Point3& p : pts) {
      char row[1200];
      if (c.script) {
        std::snprintf(row, sizeof row, "%.*f,%.*f,%.*f\n", c.decimals, p.x, c.decimals, p.y, c.decimals, p.z);
      } else {
        int at = 0;
        for (const double v : {p.x, p.y, p.z}) {
          // Printf's fields with no separator: a number that fills its
          // field touches the one before it, except a positive one of no
          // decimals, which would run into its digits and keeps a blank.
          const int length = std::snprintf(nullptr, 0, "%.*f", c.decimals, v);
          // The first number of a row has nothing before it and gets no blank. signbit counts -0.0
          // as negative, matching the minus sign printf gives it.
          if (at > 0 && c.decimals == 0 && !std::signbit(v) && length >= c.width) row[at++] = ' ';
          at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at), "%*.*f", c.width, c.decimals, v);
        }
        std::snprintf(row + at, sizeof row - static_cast<size_t>(at), "\n");
      }
      expected += row;
    }
    // The rows' blocks reach the file in order whatever buffer the stream
    // has, or none.
    struct Buffering {
      const char* what;
      int mode;
      size_t size;
    };
    for (const Buffering& b : {Buffering{"default buffer", -1, 0}, Buffering{"large buffer", _IOFBF, 1 << 20},
                               Buffering{"small buffer", _IOFBF, 700}, Buffering{"line buffered", _IOLBF, 4096},
                               Buffering{"unbuffered", _IONBF, 0}}) {
      SCOPED_TRACE(b.what);
      fs::File f = fs::Open(dir / "w.txt", "w");
      // setvbuf has to come before any other operation on the stream; mode -1 leaves the stream as
      // it was opened.
      if (b.mode >= 0) {
        ASSERT_EQ(std::setvbuf(f.get(), nullptr, b.mode, b.size), 0);
      }
      EXPECT_EQ(WritePoints(nullptr, pts.data(), static_cast<int>(pts.size()), 0, form, f.get(), nullptr),
                static_cast<int>(pts.size()));
      f.reset();
      const std::string got = ReadAll(dir / "w.txt");
      // More than 98304 bytes, so that the text is long enough to go out in several blocks.
      EXPECT_GT(got.size(), size_t{3} << 15);
      // Comparing with == and naming the first differing byte keeps a failure from printing both
      // long texts.
      EXPECT_TRUE(got == expected) << "first difference at byte "
                                   << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
                                          got.begin();
    }
  }
}

TEST_F(PointRows, ConsoleRowsGoIntoTheRowTable) {
  const Point3 pts[] = {{1, 2, 3}, {4, 5, 6}};
  PointRowForm form;
  form.width = 5;
  form.decimals = 1;
  std::vector<std::string> table(2, "kept");
  // The start number 1 is also the table index of the first row: the second "kept" is overwritten,
  // the table grows to three entries, and the rows carry no line end.
  EXPECT_EQ(WritePoints(nullptr, pts, 2, 1, form, stdout, &table), 3);
  EXPECT_EQ(table, (std::vector<std::string>{"kept", "  1.0  2.0  3.0", "  4.0  5.0  6.0"}));
}

}  // namespace
}  // namespace vx
