/*
 * Pins down how typed or stored text becomes a number, how a refusal is worded, and how a value is
 * shown. Most tests walk a table of cases, where each row gives the text and the fault expected.
 * Results are preset to a value that no row expects, so a reader that writes on failure, or leaves
 * old contents in a list, is caught. The single-number readers leave their result alone on a
 * fault, while the list reader keeps the entries it read before the bad one.
 */
#include "platform/number_text.h"
#include "platform/strformat.h"

#include <gtest/gtest.h>

#include <vector>

#include <climits>
#include <cmath>

namespace vx {
namespace {

struct RealCase {
  const char* token;
  NumberFault fault;
  // Compared only when fault is None; the 0 in refused rows is a filler.
  double value;
};

TEST(NumberTextTest, RealsAreReadWholeOrRefused) {
  // The bound of 1e9 is inclusive: 1000000000 passes and 1000000000.1 does not. An exponent too
  // small gives 0 without a fault, while one too large is OutOfRange. Blanks alone count as Empty,
  // but a blank before a digit is NotNumber, because ReadReal does not trim. Words for infinity
  // and hexadecimal are refused, though strtod would take them.
  const RealCase cases[] = {
      {"0", NumberFault::None, 0.0},
      {"12.5", NumberFault::None, 12.5},
      {"+1.000000", NumberFault::None, 1.0},
      {"-0.0000", NumberFault::None, -0.0},
      {".5", NumberFault::None, 0.5},
      {"5.", NumberFault::None, 5.0},
      {"1e3", NumberFault::None, 1000.0},
      {"2.5E-3", NumberFault::None, 0.0025},
      {"-1e+2", NumberFault::None, -100.0},
      {"1e-999", NumberFault::None, 0.0},
      {"1000000000", NumberFault::None, 1e9},
      {"-1e9", NumberFault::None, -1e9},
      {"1000000000.1", NumberFault::OutOfRange, 0},
      {"1e10", NumberFault::OutOfRange, 0},
      {"1e999", NumberFault::OutOfRange, 0},
      {"-1e999", NumberFault::OutOfRange, 0},
      {"", NumberFault::Empty, 0},
      {"   ", NumberFault::Empty, 0},
      {"1,5", NumberFault::NotNumber, 0},
      {"2-1", NumberFault::NotNumber, 0},
      {"0.0000-1", NumberFault::NotNumber, 0},
      {"1.2.3", NumberFault::NotNumber, 0},
      {"12x", NumberFault::NotNumber, 0},
      {"1e", NumberFault::NotNumber, 0},
      {"1e+", NumberFault::NotNumber, 0},
      {"-", NumberFault::NotNumber, 0},
      {"+", NumberFault::NotNumber, 0},
      {".", NumberFault::NotNumber, 0},
      {"+-1", NumberFault::NotNumber, 0},
      {"nan", NumberFault::NotNumber, 0},
      {"-inf", NumberFault::NotNumber, 0},
      {"infinity", NumberFault::NotNumber, 0},
      {"0x10", NumberFault::NotNumber, 0},
      {" 1", NumberFault::NotNumber, 0},
      {"3DPOLY", NumberFault::NotNumber, 0},
  };
  for (const RealCase& c : cases) {
    double v = -7.0;
    EXPECT_EQ(ReadReal(c.token, v), c.fault) << '"' << c.token << '"';
    if (c.fault == NumberFault::None) {
      // This comparison holds -0.0 and 0.0 equal, which is why the sign is checked separately.
      EXPECT_EQ(v, c.value) << c.token;
      // "-0.0000" stays a negative zero, so that it is written back as read.
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.token;
    } else {
      EXPECT_EQ(v, -7.0) << c.token << " wrote the value";
    }
  }
}

TEST(NumberTextTest, ARealTakesTheBoundOfItsQuantity) {
  double v = 0.0;
  // The third argument replaces the usual bound in both directions: 1234567890.5 is past 1e9 but
  // passes under 1e15, and 2 fails under 1.
  EXPECT_EQ(ReadReal("1234567890.5", v, 1e15), NumberFault::None);
  EXPECT_EQ(v, 1234567890.5);
  EXPECT_EQ(ReadReal("2", v, 1.0), NumberFault::OutOfRange);
}

struct WholeCase {
  const char* token;
  NumberFault fault;
  long long value;
};

TEST(NumberTextTest, WholeNumbersAreSignAndDigitsWithinTheirRange) {
  // The form is judged before the range: "0.9" is NotWhole although it is also below 1. Text that
  // reads as a real but is not just a sign and digits is NotWhole, even when its value is whole,
  // as with "1e1" and "2.0". A run of digits too long for an int is still OutOfRange, not
  // NotNumber.
  const WholeCase cases[] = {
      {"7", NumberFault::None, 7},
      {"+30", NumberFault::None, 30},
      {"-1", NumberFault::OutOfRange, 0},
      {"0", NumberFault::OutOfRange, 0},
      {"1", NumberFault::None, 1},
      {"2147483647", NumberFault::None, INT_MAX},
      {"2147483648", NumberFault::OutOfRange, 0},
      {"99999999999999999999999", NumberFault::OutOfRange, 0},
      {"1e1", NumberFault::NotWhole, 0},
      {"3e1", NumberFault::NotWhole, 0},
      {"2.5", NumberFault::NotWhole, 0},
      {"2.0", NumberFault::NotWhole, 0},
      {"0.9", NumberFault::NotWhole, 0},
      {"1,5", NumberFault::NotNumber, 0},
      {"1-1", NumberFault::NotNumber, 0},
      {"abc", NumberFault::NotNumber, 0},
      {"", NumberFault::Empty, 0},
  };
  for (const WholeCase& c : cases) {
    int v = -7;
    EXPECT_EQ(ReadWhole(c.token, v, 1, INT_MAX), c.fault) << '"' << c.token << '"';
    EXPECT_EQ(v, c.fault == NumberFault::None ? c.value : -7) << c.token;
  }
}

// A typed list of whole numbers: every entry whole, or the list refused at
// its first entry that is not, with the entries before it.
TEST(NumberTextTest, WholeListsAreReadEntryByEntry) {
  struct Case {
    const char* text;
    NumberFault fault;
    std::vector<int> values;
    // The entry that stopped the reading, as typed; empty when the whole list was read.
    const char* bad;
  } cases[] = {
      {"8 4", NumberFault::None, {8, 4}, ""},
      {" 8,4;\t2\r\n", NumberFault::None, {8, 4, 2}, ""},
      {"+3,,5", NumberFault::None, {3, 5}, ""},
      {"", NumberFault::None, {}, ""},
      {" , ", NumberFault::None, {}, ""},
      {"4 1e1 2", NumberFault::NotWhole, {4}, "1e1"},
      {"2.5", NumberFault::NotWhole, {}, "2.5"},
      {"3 2-1", NumberFault::NotNumber, {3}, "2-1"},
      {"3 x7", NumberFault::NotNumber, {3}, "x7"},
      {"0 6", NumberFault::OutOfRange, {}, "0"},
      {"6 99999999999", NumberFault::OutOfRange, {6}, "99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The 99 must be gone afterwards in every row: the list is replaced, not added to.
    std::vector<int> values{99};
    std::string bad;
    EXPECT_EQ(ReadWholeList(c.text, values, 1, INT_MAX, &bad), c.fault);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(bad, c.bad);
  }
}

TEST(NumberTextTest, FaultTextsSayTheRange) {
  struct Case {
    NumberFault fault;
    long long least, most;
    const char* said;
  } cases[] = {
      {NumberFault::OutOfRange, 1, 1000, "is outside 1 to 1000"},
      {NumberFault::NotWhole, 1, 1000, "is not a whole number from 1 to 1000"},
      {NumberFault::NotNumber, 4, 5, "is not a whole number from 4 to 5"},
      {NumberFault::Empty, 0, 10, "is empty: type a whole number from 0 to 10"},
      {NumberFault::OutOfRange, INT_MIN, 100000, "is not a whole number up to 100000"},
      {NumberFault::NotWhole, INT_MIN, 100000, "is not a whole number up to 100000"},
      // A field that takes any int has no range to say.
      {NumberFault::NotWhole, INT_MIN, INT_MAX, "is not a whole number"},
      {NumberFault::NotNumber, INT_MIN, INT_MAX, "is not a number"},
      {NumberFault::OutOfRange, INT_MIN, INT_MAX, "is outside -2147483648 to 2147483647"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeFaultText(c.fault, c.least, c.most), c.said) << c.least << " " << c.most;
  // Called without a bound, the text names the default one that ReadReal applies.
  EXPECT_EQ(RealFaultText(NumberFault::OutOfRange), "is outside -1e+09 to 1e+09");
  EXPECT_EQ(RealFaultText(NumberFault::NotNumber), "is not a number");
  EXPECT_EQ(TrimNumberText(" \t12 \t"), "12");
}

// A coordinate shown in a caption: as "%.*f", but a value that shows as
// zero has no sign, whichever side of zero a rounding left it.
TEST(ShownFixed, AValueThatShowsAsZeroHasNoSign) {
  const struct {
    double value;
    int decimals;
    const char* shown;
  } cases[] = {
      {-1e-16, 4, "0.0000"},  {-0.0, 4, "0.0000"},   {0.0, 4, "0.0000"},      {-0.00004, 4, "0.0000"},
      {-0.00005, 4, "-0.0001"}, {-0.4, 0, "0"},      {-0.6, 0, "-1"},         {-12.5, 2, "-12.50"},
      {12.5, 2, "12.50"},     {1e-16, 4, "0.0000"},  {-100.0, 1, "-100.0"},   {-0.001, 2, "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownFixed(c.value, c.decimals), c.shown) << c.value << " " << c.decimals;
}

}  // namespace
}  // namespace vx
