#include "model/number_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "formats/point_rows.h"

namespace vx {
namespace {

// Rows as the fixed-column writers write them, at several widths and
// decimals, values that fill or overflow their fields included, read back
// to the values written (to the decimals written).
TEST(NumberRow, RowsOfEveryWidthReadBack) {
  const double values[][3] = {{0.0, -1000.0, -1000.0}, {10000.0, 12345.6789, -0.5},
                              {99999.9999, 1.0, 10000.0}, {-123456.25, 7.0, 0.125}};
  for (const int width : {6, 8, 10, 12})
    for (const int decimals : {1, 2, 4, 6}) {
      for (const auto& v : values) {
        std::string row;
        for (const double x : v) AppendField(row, x, width, decimals);
        // Other programs write the same fields with no blank kept before a
        // number that fills its field (one wider than its field is beyond
        // their layout: its neighbours could not be told apart).
        char plain[128];
        const int length = std::snprintf(plain, sizeof plain, "%*.*f%*.*f%*.*f", width, decimals, v[0], width,
                                         decimals, v[1], width, decimals, v[2]);
        std::vector<std::string> texts{row};
        if (length == 3 * width) texts.emplace_back(plain);
        for (const std::string& text : texts) {
          SCOPED_TRACE(text);
          double got[3];
          NumberRow r;
          ASSERT_TRUE(ParseNumberRow(text, 3, got, r));
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], v[k], 0.51 * std::pow(10.0, -decimals));
          EXPECT_FALSE(r.trailing);
        }
      }
    }
  double got[3];
  NumberRow r;
  ASSERT_TRUE(ParseNumberRow("    0.0000-1000.0000-1000.0000", 3, got, r));
  EXPECT_EQ(got[0], 0.0);
  EXPECT_EQ(got[1], -1000.0);
  EXPECT_EQ(got[2], -1000.0);
  ASSERT_TRUE(ParseNumberRow("    1.000010000.000020000.0000\r", 3, got, r));
  EXPECT_EQ(got[1], 10000.0);
  EXPECT_EQ(got[2], 20000.0);
  ASSERT_TRUE(ParseNumberRow("1e-3 +2 -3.5E+2 and a remark", 3, got, r));
  EXPECT_EQ(got[0], 0.001);
  EXPECT_EQ(got[2], -350.0);
  EXPECT_TRUE(r.trailing);
  ASSERT_TRUE(ParseNumberRow("1,2;3", 3, got, r, true));
  EXPECT_EQ(got[2], 3.0);
}

// Whatever is no number where one belongs is refused and quoted, and a row
// short of its fields is told apart from one holding a word.
TEST(NumberRow, RefusedTokens) {
  struct Case {
    const char* row;
    const char* bad;  // "" for a row that ends too soon
    int count;
  } cases[] = {
      {"1.0 abc 3.0", "abc", 1},
      {"nanx 2 3", "nanx", 0},
      {"100.0000 1.2.3 -7.0711", "1.2.3", 1},
      {"1 2 - ", "-", 2},
      {"1 2 .", ".", 2},
      {"1 2 3x", "3x", 2},
      {"1,2,3", "1,2,3", 0},
      {"1 2", "", 2},
      {"", "", 0},
      {"   1.0000   2.0000  ", "", 2},
      {"123", "", 1},  // no field split without decimals
      {"0.0000-1000.0000-1000.0000x", "0.0000-1000.0000-1000.0000x", 0},
      {"    1.0000   2.0000 1.2.3", "1.2.3", 2},
      {"   11.   2.3   4.5", "", 3},  // ... fine, three numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    double got[3];
    NumberRow r;
    const bool ok = ParseNumberRow(c.row, 3, got, r);
    if (c.count == 3) {
      EXPECT_TRUE(ok);
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.bad, c.bad);
    EXPECT_EQ(r.count, c.count);
  }
  // Values that are no coordinates read as what they are, for the reader
  // to refuse with the values named.
  double got[3];
  NumberRow r;
  ASSERT_TRUE(ParseNumberRow("nan -INF 1e999", 3, got, r));
  EXPECT_TRUE(std::isnan(got[0]));
  EXPECT_EQ(got[1], -HUGE_VAL);
  EXPECT_EQ(got[2], HUGE_VAL);
  double v = 0.0;
  EXPECT_TRUE(ParseRowNumber("1e-999", v));
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(ParseRowNumber("nan(1)", v));
  EXPECT_FALSE(ParseRowNumber("+-1", v));
  EXPECT_FALSE(ParseRowNumber("0x10", v));
}

// A number with two points is two numbers only where fixed fields touch:
// each piece with the row's decimals (the layout's, else those of the
// row's numbers that stand whole) and each after the first a field wide.
// Anything else is a typing fault and is refused, quoted.
TEST(NumberRow, TwoPointsSplitOnlyWhereTheLayoutsFieldsTouch) {
  const RowFields anyFields;                 // decimals from the row itself
  const RowFields sectionRows{true, 10, 6};  // "%10.6f%10.6f"
  const RowFields separated{false, 0, -1};   // numbers parted by blanks only
  struct Case {
    const char* row;
    int fields;
    const RowFields* layout;
    const char* bad;  // "" when the row reads
    double first = 0.0, second = 0.0;
  } cases[] = {
      {"  0.997.69  0.001671", 2, &sectionRows, "0.997.69"},
      {"  0.997.69  0.001671", 2, &anyFields, "0.997.69"},
      {"   20.0000    4.589.2   -7.6392", 3, &anyFields, "4.589.2"},
      {"   20.000.0    4.5892", 3, &anyFields, "20.000.0"},
      {"2 0.989.74 0.002783", 3, &separated, "0.989.74"},
      {"0.997.69", 2, &sectionRows, "0.997.69"},  // "7.69" is no 10-column field
      {"1.0000001.000000", 2, &sectionRows, "1.0000001.000000"},
      // Fields that overflow their width touch and read back.
      {"4999.500000599.940000", 2, &sectionRows, "", 4999.5, 599.94},
      {"4999.500000599.940000", 2, &anyFields, "", 4999.5, 599.94},
      {"  1.000000 -0.001260", 2, &sectionRows, "", 1.0, -0.00126},
      {"1.0-2.0 3", 3, &separated, "", 1.0, -2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    double got[3];
    NumberRow r;
    const bool ok = ParseNumberRow(c.row, c.fields, got, r, *c.layout);
    if (*c.bad == 0) {
      ASSERT_TRUE(ok) << r.bad;
      EXPECT_EQ(got[0], c.first);
      EXPECT_EQ(got[1], c.second);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(r.bad, c.bad);
    }
  }
}

// Which lines are rows: a line that holds a number is one, whatever word
// stands in place of its first number; a line of words ("PLINE", "3DPOLY",
// "end") is none.
TEST(NumberRow, LinesOfWordsAndRows) {
  struct Case {
    const char* line;
    bool holds;  // LineHoldsNumber
    bool row;    // IsNumberRowLine
  } cases[] = {
      {"PLINE", false, false},
      {"3DPOLY", false, true},  // a word; it starts as a number for the readers of rows
      {"end of points", false, false},
      {"abc 9.900000 0.649519", true, true},
      {"1.2.3", true, true},
      {"nan nan", true, true},
      {"12x", false, true},
      {"", false, false},
      {"  +1.0", true, true},
      {"x=1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LineHoldsNumber(c.line), c.holds);
    EXPECT_EQ(IsNumberRowLine(c.line), c.row);
  }
  EXPECT_TRUE(NumberLike("-.5e+3"));
  EXPECT_FALSE(NumberLike("3DPOLY"));
  EXPECT_TRUE(NumberLike("-INF"));
}

// Entries of fixed-width fields with no separator, split where they touch:
// at a sign after a digit or point, and between "%.4f" numbers at the end
// of the first one's decimals.
TEST(NumberRow, TouchingEntriesSplit) {
  struct Case {
    const char* token;
    int decimals;
    std::vector<std::string> pieces;
  } cases[] = {
      {"0.000012000.0000", 4, {"0.0000", "12000.0000"}},
      {"-120.0000-2000.0000", 4, {"-120.0000", "-2000.0000"}},
      {"1.00002.00003.0000", 4, {"1.0000", "2.0000", "3.0000"}},
      {"1.23456", 4, {"1.23456"}},  // no second point: a longer number, not cut
      {"1e-5", 4, {"1e-5"}},
      {"+1.0000+2.0000", 4, {"+1.0000", "+2.0000"}},
      {"0.000012000.0000", 0, {"0.000012000.0000"}},
      {"1.2.3", 4, {"1.2.3"}},  // too few decimals to be two numbers: read whole, and refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::vector<std::string_view> pieces;
    SplitTouching(c.token, c.decimals, pieces);
    EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.pieces);
  }
  // The pieces are read by the one grammar: a '+' is a sign, nan no number
  // but a value to refuse as such, a number past a double an infinity.
  double v = 0.0;
  EXPECT_TRUE(ParseRowNumber("+2.5", v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(ParseRowNumber("1,5", v));
  EXPECT_FALSE(ParseRowNumber("2-1", v));
}

}  // namespace
}  // namespace vx
