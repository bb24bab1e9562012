#include "model/number_row.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace vx
