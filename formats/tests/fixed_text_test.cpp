#include "formats/fixed_text.h"
#include "formats/point_rows.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Built a second time for the x87 unit (fixed_text_x87_tests), where the
// texts must come out the same through the exact path.
#ifdef VX_WIDE_EVALUATION
static_assert(FLT_EVAL_METHOD != 0, "the x87 build must keep products wider than a double");
#define FIXED_TEXT FixedTextOnX87
#else
#define FIXED_TEXT FixedText
#endif

namespace vx {
namespace {

// What the C library writes for "%*.*f".
std::string Printf(double v, int decimals, int width = 0) {
  const int n = std::snprintf(nullptr, 0, "%*.*f", width, decimals, v);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%*.*f", width, decimals, v);
  s.resize(static_cast<size_t>(n));
  return s;
}

// Compares AppendFixed with printf (and with std::to_chars where its
// buffer holds the text) for every value at every precision; appending
// keeps what the string held. A field of a row started empty is printf's
// "%*.*f".
void ExpectSameText(const std::vector<double>& values, int firstDecimals, int lastDecimals) {
  int failures = 0;
  for (int d = firstDecimals; d <= lastDecimals && failures < 10; ++d) {
    for (const double v : values) {
      const std::string expected = Printf(v, d);
      std::string got = "row";
      AppendFixed(got, v, d);
      if (got != "row" + expected) {
        ADD_FAILURE() << "value " << std::hexfloat << v << " decimals " << d << ": \"" << got.substr(3)
                      << "\", printf \"" << expected << "\"";
        if (++failures == 10) break;
      }
      // A field after other text is "%*.*f" with no separator, so a
      // number that fills or overflows it touches that text: after a
      // number of the same decimals, or when it starts with its sign. A
      // positive number that would run into a word, a whole number or a
      // number of other decimals keeps one blank before it.
      for (const int width : {3, 12, 40}) {
        std::string field;
        AppendField(field, v, width, d);
        EXPECT_EQ(field, Printf(v, d, width)) << std::hexfloat << v << " decimals " << d;
        const bool fills = static_cast<int>(expected.size()) >= width;
        const bool sign = expected[0] == '-';
        // The decimals printf wrote (6 for a precision below 0; none for
        // "inf" and "nan").
        const std::size_t point = expected.find('.');
        const std::size_t shown = point == std::string::npos ? 0 : expected.size() - point - 1;
        const std::string sameDecimals = shown > 0 ? "-7." + std::string(shown, '5') : "-7";
        const std::string otherDecimals = "7." + std::string(shown + 1, '5');
        for (const std::string& before : {std::string("x"), sameDecimals, otherDecimals}) {
          field = before;
          AppendField(field, v, width, d);
          const bool blank = fills && !sign && (before != sameDecimals || shown == 0);
          EXPECT_EQ(field, before + (blank ? " " : "") + Printf(v, d, width))
              << std::hexfloat << v << " decimals " << d << " after " << before;
        }
      }
      if (d >= 0 && std::isfinite(v)) {
        char buffer[400];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, d);
        if (r.ec == std::errc()) {
          EXPECT_EQ(std::string(buffer, r.ptr), expected) << std::hexfloat << v;
        }
      }
    }
  }
}

// The text of a row of three fields; a row the quick path leaves alone
// (null) is written field by field, as the row writers do.
std::string RowOfThree(const FixedRow& row, const double* v, int width, int decimals) {
  char text[3 * kFieldRoom];
  if (const char* end = row.At(text, v, 3)) return std::string(static_cast<const char*>(text), end);
  std::string fields;
  for (int k = 0; k < 3; ++k) AppendField(fields, v[k], width, decimals);
  return fields;
}

double FromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(FIXED_TEXT, SpecialAndEdgeValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> values = {
      0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.625, 9.99995, 0.99995, -9.5,
      99.995, 999999.99995, 1e-300, -1e-300, 4.9e-324, -4.9e-324, 0.00004, -0.00004, -0.00005, 0.00005,
      1125899906842624.0, 1125899906842623.5, -1125899906842623.5, 112589990684262.45, 9007199254740993.0,
      1e15, 1e16, 1e17, 1e22, 1e23, -1e100, 1.7976931348623157e308, -1.7976931348623157e308, inf, -inf, nan,
      -nan, 0.1, 0.2, 0.3, 2.675, 1.005, 1.0049999999999999, 1.0050000000000001, 123.456, -987654.321,
  };
  ExpectSameText(values, -1, 25);
  // Precisions beyond to_chars' buffer in AppendFixed's exact route.
  ExpectSameText({1.7976931348623157e308, -1e300, 1e-320, 0.1}, 300, 300);
  ExpectSameText({-1.7976931348623157e308, 3.0}, 600, 600);
}

TEST(FIXED_TEXT, EveryFourDigitGroupInEveryPlace) {
  // Numbers whose two groups of four digits both run through 0000 to 9999,
  // as integers and with their digits split at every point.
  std::vector<double> values;
  for (int j = 0; j < 10000; ++j) values.push_back(j * 10001.0);
  ExpectSameText(values, 0, 0);
  for (int d = 1; d <= 8; ++d) {
    std::vector<double> scaled;
    for (const double v : values) scaled.push_back((d % 2 ? -v : v) / std::pow(10.0, d));
    ExpectSameText(scaled, d, d);
  }
}

TEST(FIXED_TEXT, RandomBitPatterns) {
  // Every exponent and sign, uniformly over the bits: mostly huge or tiny.
  std::mt19937_64 rng(20261213);
  std::vector<double> values;
  for (int i = 0; i < 1500; ++i) values.push_back(FromBits(rng()));
  ExpectSameText(values, 0, 20);
}

TEST(FIXED_TEXT, RandomValuesOfEveryMagnitude) {
  // Coordinates as the writers see them: a random mantissa times 10^k for k
  // from -12 to 18, either sign.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 18);
  std::vector<double> values;
  for (int i = 0; i < 8000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    values.push_back((rng() & 1) ? -v : v);
  }
  ExpectSameText(values, 0, 18);
}

TEST(FIXED_TEXT, ExactTiesRoundHalfToEven) {
  // At N decimals the exact ties are the odd multiples of 2^-(N+1): k +
  // odd / 2^(N+1) with an integer part small enough to keep them exact.
  std::mt19937_64 rng(11);
  std::vector<double> values;
  for (int n = 0; n <= 12; ++n) {
    const uint64_t denominator = uint64_t{1} << (n + 1);
    for (int i = 0; i < 400; ++i) {
      const uint64_t whole = (i % 3 == 0) ? rng() % 10 : rng() % (uint64_t{1} << (40 - n));
      const uint64_t odd = (rng() % denominator) | 1;
      const double v = static_cast<double>(whole) + static_cast<double>(odd) / static_cast<double>(denominator);
      values.push_back((i & 1) ? -v : v);
    }
  }
  ExpectSameText(values, 0, 14);
}

TEST(FIXED_TEXT, NearTiesAndTheirNeighbours) {
  // Decimal texts ending in 5 one place past the precision ("x.xxxx5"):
  // the nearest doubles lie just above or below the tie, and so do their
  // neighbours one unit in the last place away.
  std::mt19937_64 rng(3);
  for (int d = 0; d <= 12; ++d) {
    for (int i = 0; i < 600; ++i) {
      const int intDigits = static_cast<int>(rng() % 12);
      std::string text = (i & 1) ? "-" : "";
      text += std::to_string(rng() % 10);
      for (int k = 0; k < intDigits; ++k) text += static_cast<char>('0' + rng() % 10);
      text += '.';
      for (int k = 0; k < d; ++k) text += static_cast<char>('0' + rng() % 10);
      text += '5';
      const double v = std::strtod(text.c_str(), nullptr);
      ExpectSameText({v, std::nextafter(v, 0.0), std::nextafter(v, v * 2)}, d, d);
    }
  }
}

TEST(FIXED_TEXT, FieldsJustWiderJustNarrowerAndAsWideAsTheirText) {
  // Every length of text up to eight digits, either sign, rounding up into
  // a new digit or not, in fields from too narrow to much wider, after other
  // text and at the row's start.
  std::vector<double> values = {0.0, -0.0};
  for (double m = 1.0; m < 1e9; m *= 10.0)
    for (const double v : {m, m * 0.99999999, m * 1.23456789, m * 9.87654321}) values.insert(values.end(), {v, -v});
  int failures = 0;
  for (int d = 0; d <= 8 && failures < 10; ++d) {
    for (const double v : values) {
      const double scaled = v / std::pow(10.0, d);
      for (int width = 0; width <= 18; ++width) {
        for (const bool after : {false, true}) {
          std::string field = after ? "x" : "";
          AppendField(field, scaled, width, d);
          const std::string text = Printf(scaled, d);
          // After a word, a number that fills its field keeps a blank unless
          // its sign tells it apart.
          const std::string gap = after && static_cast<int>(text.size()) >= width && text[0] != '-' ? " " : "";
          const std::string expected = (after ? "x" : "") + gap + Printf(scaled, d, width);
          if (field != expected && ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << scaled << " width " << width << " decimals " << d << ": \"" << field
                          << "\", expected \"" << expected << "\"";
        }
      }
    }
  }
}

TEST(FIXED_TEXT, RowsOfFieldsMatchPrintf) {
  // Rows of three numbers of every length and sign, side by side in fields
  // from too narrow to wide: each field is written after the one before it
  // and must leave that one whole. Fields have no separator; a number
  // that fills its field touches the one before, except a positive one
  // without decimals, which would run into its digits and keeps a blank.
  std::vector<double> values = {0.0, -0.0, 0.00004, -0.00006};
  for (double m = 1.0; m < 1e9; m *= 10.0)
    for (const double v : {m, m * 0.99999999, m * 1.23456789, m * 9.87654321}) values.insert(values.end(), {v, -v});
  int failures = 0;
  for (int d = 0; d <= 8; ++d) {
    for (int width = 6; width <= 18; ++width) {
      const FixedRow row(width, d);
      for (size_t i = 0; i + 2 < values.size() * 3; ++i) {
        const double v[3] = {values[i % values.size()] / std::pow(10.0, d),
                             values[(i * 7 + 1) % values.size()] / std::pow(10.0, d),
                             values[(i * 13 + 2) % values.size()] / std::pow(10.0, d)};
        std::string expected;
        for (int k = 0; k < 3; ++k) {
          const std::string text = Printf(v[k], d);
          if (k > 0 && d == 0 && text[0] != '-' && static_cast<int>(text.size()) >= width) expected += ' ';
          expected += Printf(v[k], d, width);
        }
        if (FLT_EVAL_METHOD == 0) {
          // With plain doubles none of these numbers is near a tie: the
          // quick path writes every row.
          char text[3 * kFieldRoom];
          ASSERT_NE(row.At(text, v, 3), nullptr);
        }
        const std::string got = RowOfThree(row, v, width, d);
        if (got != expected && ++failures <= 10)
          ADD_FAILURE() << "width " << width << " decimals " << d << ": \"" << got
                        << "\", printf \"" << expected << "\"";
      }
    }
  }
}

// Random rows of numbers of every size the writers see, against printf:
// near a rounding tie a row computed in wide registers can round a field
// the wrong way.
TEST(FIXED_TEXT, RandomRowsMatchPrintf) {
  std::mt19937_64 rng(83);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> magnitude(-3, 6);
  int failures = 0;
  for (const auto& [width, d] : {std::pair{10, 4}, std::pair{12, 6}, std::pair{9, 1}, std::pair{14, 3}}) {
    const FixedRow row(width, d);
    for (int i = 0; i < 40000; ++i) {
      double v[3];
      for (double& x : v) x = mantissa(rng) * std::pow(10.0, magnitude(rng));
      // With decimals, the fields are printf's with no separator.
      std::string expected;
      for (int k = 0; k < 3; ++k) expected += Printf(v[k], d, width);
      const std::string got = RowOfThree(row, v, width, d);
      if (got != expected && ++failures <= 10)
        ADD_FAILURE() << "width " << width << " decimals " << d << ": \"" << got << "\", printf \"" << expected
                      << "\"";
    }
  }
}

}  // namespace
}  // namespace vx
