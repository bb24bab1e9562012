#include "formats/fixed_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vx {

namespace {

// The quick roundings below reason about products and sums each rounded to
// a double. Where the compiler keeps them wider (the x87 unit's registers,
// FLT_EVAL_METHOD 2) or leaves the width open (-1), a rounding can come out
// one unit off, so every number takes the exact path there.
constexpr bool kPlainDoubles = FLT_EVAL_METHOD == 0;

constexpr int kFastDecimals = 17;
constexpr double kPow10[kFastDecimals + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                              1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
// Scaled values below 2^50 are held exactly as integers, and their
// fractional part is exact to far better than the tie margin.
constexpr double kFastLimit = 1125899906842624.0;
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `units` back from `end` with a point before its last `decimals`
// digits and at least one digit before the point; returns where it starts.
template <class Unsigned>
char* WriteDigits(char* end, Unsigned units, int decimals) {
  char* p = end;
  int left = decimals;
  while (left >= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (units % 100), 2);
    units /= 100;
    left -= 2;
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--p = '.';
  while (units >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (units % 100), 2);
    units /= 100;
  }
  if (units >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * units, 2);
  } else {
    *--p = static_cast<char>('0' + units);
  }
  return p;
}

// Scaled by 10^decimals, the value rounds to an integer whose digits are
// the text. The product is correctly rounded, so it lies within
// scaled * 2^-53 of the exact one; when its fractional part is farther than
// twice that from one half, the exact value rounds the same way. Near a half
// (a tie or close to one) AppendExact decides: false.
bool RoundedUnits(double value, int decimals, uint64_t& units) {
  if (!kPlainDoubles) return false;
  if (decimals < 0 || decimals > kFastDecimals || !std::isfinite(value)) return false;
  const double scaled = std::fabs(value) * kPow10[decimals];
  if (!(scaled < kFastLimit)) return false;
  units = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(units);
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-52) return false;
  if (fraction > 0.5) ++units;
  return true;
}

// Writes the text of `units` (see WriteDigits) with its sign back from `end`.
char* SignedDigitsBefore(char* end, uint64_t units, int decimals, bool negative) {
  // Most numbers of a row file fit 32 bits, whose divisions are cheaper.
  char* p = units <= UINT32_MAX ? WriteDigits(end, static_cast<uint32_t>(units), decimals)
                                : WriteDigits(end, units, decimals);
  if (negative) *--p = '-';
  return p;
}

constexpr uint64_t kPowers[20] = {1,
                                  10,
                                  100,
                                  1000,
                                  10000,
                                  100000,
                                  1000000,
                                  10000000,
                                  100000000,
                                  1000000000,
                                  10000000000,
                                  100000000000,
                                  1000000000000,
                                  10000000000000,
                                  100000000000000,
                                  1000000000000000,
                                  10000000000000000,
                                  100000000000000000,
                                  1000000000000000000,
                                  10000000000000000000u};

// The count of decimal digits of `units`, 1 for 0.
int DigitCount(uint64_t units) {
  // The bit width gives the count or one more than it.
  const int guess = (std::bit_width(units | 1) * 1233) >> 12;
  return guess + (units >= kPowers[guess] ? 1 : 0);
}

// The text of each number below 10^4 in four bytes, the first character
// lowest, its leading zeros blanks ("  42", four blanks for 0). A blank
// and the digit 0 differ by one bit: kDigitBits in a byte makes it a digit.
constexpr auto kFourFigures = [] {
  std::array<uint32_t, 10000> text{};
  for (uint32_t n = 0; n < 10000; ++n)
    for (uint32_t k = 0, place = 1000; k < 4; ++k, place /= 10)
      text[n] |= (n >= place ? '0' + n / place % 10 : ' ') << (8 * k);
  return text;
}();
constexpr uint64_t kDigitBits = 0x1010101010101010ull;

// The texts of the two halves of `n` (below 10^8) side by side in a
// little-endian word, each with its leading zeros blank.
uint64_t HalfFigures(uint64_t n) {
  const uint64_t high = (n * 109951163) >> 40;  // n / 10^4 for every n below 10^8
  return kFourFigures[high] | uint64_t{kFourFigures[n - 10000 * high]} << 32;
}

// The eight digits of `n` (below 10^8, zero-padded) as the bytes of a
// little-endian word of text.
uint64_t EightDigits(uint32_t n) { return HalfFigures(n) | kDigitBits; }

void Store(char* at, uint64_t bytes) { std::memcpy(at, &bytes, sizeof bytes); }

// A field of a number of at most eight digits in all (`units`, the last
// `decimals` of them, at most 7, after the point), laid out with stores of
// fixed size at places computed from its length: no branch depends on the
// number's digits, whose count varies from number to number. Null for a
// field wider than its blanks (then DigitsInField writes it).
char* EightDigitsInField(char* out, uint32_t units, bool negative, int width, int decimals, bool separate) {
  const int whole = std::max(DigitCount(units), decimals + 1) - decimals;  // integer digits shown
  const int length = whole + (negative ? 1 : 0) + (decimals > 0 ? decimals + 1 : 0);
  const int field = length < width ? width : length + (separate ? 1 : 0);
  if (field > kMostFieldWidth - 8) return nullptr;
  // The eight digits, their leading zeros before the integer digits shown
  // made blanks. The integer digits are the first 8 - decimals of them.
  const int zeros = 8 - decimals - whole;  // 0 to 7
  const uint64_t blanks = (uint64_t{1} << (8 * zeros)) - 1;
  uint64_t eight = (EightDigits(units) & ~blanks) | (0x2020202020202020ull & blanks);
  // The sign goes on the last of those blanks, or before the eight digits
  // when there is none.
  eight ^= static_cast<uint64_t>(negative && zeros > 0) * (uint64_t{'-' ^ ' '} << (8 * std::max(zeros - 1, 0)));
  std::memset(out, ' ', kMostFieldWidth);
  char* const point = out + field - (decimals > 0 ? decimals + 1 : 0);
  out[std::max(static_cast<int>(point - out) - whole - 1, 0)] = negative ? '-' : ' ';
  // The integer digits end at the point; where the field is narrower than
  // the bytes before them, their leading blanks are left out.
  const int before = 8 - decimals;
  const int cut = std::max(0, before - static_cast<int>(point - out));
  Store(point - before + cut, eight >> (8 * cut));
  if (decimals > 0) {
    *point = '.';
    Store(point + 1, eight >> (8 * before));
  }
  return out + field;
}

// Any number of `units`, written right-justified in its field (or after one
// blank when `separate` and it fills the field) over blanks as wide as the
// widest field.
char* DigitsInField(char* out, uint64_t units, bool negative, int width, int decimals, bool separate) {
  const int digits = std::max(DigitCount(units), decimals + 1);
  const int length = digits + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  std::memset(out, ' ', kMostFieldWidth);
  out += length < width ? width - length : separate ? 1 : 0;
  char* const end = out + length;
  SignedDigitsBefore(end, units, decimals, negative);
  return end;
}

// The text of a value RoundedUnits leaves alone: std::to_chars rounds the
// exact binary value; printf writes what does not fit its buffer.
void AppendExact(std::string& out, double value, int decimals) {
  char exact[512];
  const auto r = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) {
    out.append(exact, static_cast<size_t>(r.ptr - exact));
    return;
  }
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (n <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, "%.*f", decimals, value);
  out.resize(at + static_cast<size_t>(n));
}

}  // namespace

char* FixedCharsBefore(char* end, double value, int decimals) {
  uint64_t units;
  if (!RoundedUnits(value, decimals, units)) return nullptr;
  return SignedDigitsBefore(end, units, decimals, std::signbit(value));
}

FixedRow::FixedRow(int width, int decimals) : width_(width), decimals_(decimals) {
  narrow_ = kPlainDoubles && std::endian::native == std::endian::little && width >= 9 && width <= 16 && decimals >= 1 &&
            decimals <= std::min(6, width - 4);
  if (!narrow_) return;
  scale_ = kPow10[decimals];
  // A scaled value below 10^k - 1/2 rounds to at most k digits, and k =
  // width - 2 digits (one fewer with a sign) leave a blank before them.
  limit_[0] = kPow10[std::min(8, width - 2)] - 0.5;
  limit_[1] = kPow10[std::min(7, width - 3)] - 0.5;
  digitSlots_ = kDigitBits << (8 * (7 - decimals));
}

// No branch depends on the number: every value is written, and the
// result tells whether the field holds its text.
inline bool FixedRow::CommonFieldAt(char* out, double value) const {
  if (!narrow_) return false;
  const bool negative = std::signbit(value);
  const double scaled = std::fabs(value) * scale_;
  const bool fits = scaled < limit_[negative];  // false for NaN too
  // Adding 2^52 rounds to an integer, held in the low bits. The scaled
  // value is below 2^27, so the product lies within 2^-27 of the exact one,
  // and when it is farther than 2^-26 from a half the exact value rounds
  // the same way.
  const double rounded = scaled + 0x1p52;
  const bool clear = std::fabs(scaled - (rounded - 0x1p52)) < 0.5 - 0x1p-26;
  // A value that does not fit leaves any digits, from a number below 10^8.
  const uint32_t units = std::min(static_cast<uint32_t>(std::bit_cast<uint64_t>(rounded)), 99999999u);
  // The leading zeros before the digit ahead of the point are blanks, the
  // last of them a negative number's sign: the byte below the lowest digit.
  // With 4 decimals or more the low half is all digits by digitSlots_; with
  // fewer it is when the high half is not 0.
  uint64_t text = HalfFigures(units) | digitSlots_;
  if (decimals_ < 4) text |= -static_cast<uint64_t>(units >= 10000) & (kDigitBits << 32);
  const uint64_t digitBits = text & kDigitBits;
  const uint64_t sign = ((digitBits & -digitBits) >> 12) * ('-' ^ ' ') & -static_cast<uint64_t>(negative);
  const int decimals = decimals_;
  char* const end = out + width_;
  Store(out, 0x2020202020202020ull);
  Store(end - 9, text ^ sign);
  Store(end - decimals, text >> (8 * (8 - decimals)));
  end[-decimals - 1] = '.';
  return fits && clear;
}

char* FixedFieldAt(char* out, double value, int width, int decimals, bool separate) {
  if (FixedRow(width, decimals).CommonFieldAt(out, value)) return out + width;
  uint64_t units;
  if (width > kMostFieldWidth || !RoundedUnits(value, decimals, units)) return nullptr;
  const bool negative = std::signbit(value);
  if (decimals <= 7 && units < 100000000)
    if (char* end = EightDigitsInField(out, static_cast<uint32_t>(units), negative, width, decimals, separate))
      return end;
  return DigitsInField(out, units, negative, width, decimals, separate);
}

char* FixedRow::At(char* out, const double* values, int count) const {
  // Rows hold two or three numbers: their fields are written one after
  // the other, from a copy of the row's constants that the text written
  // cannot alias, so that they stay in registers.
  if (narrow_ && count >= 1 && count <= 3) {
    const FixedRow row = *this;
    const int width = width_;
    bool common = row.CommonFieldAt(out, values[0]);
    if (count > 1) common &= row.CommonFieldAt(out + width, values[1]);
    if (count > 2) common &= row.CommonFieldAt(out + 2 * width, values[2]);
    if (common) return out + count * width;
  }
  // A field that fills its width touches the one before it, as "%*.*f"
  // lays them out: a sign, or a second point at the row's decimals, tells
  // the numbers apart. Only a positive number without a point would run
  // into the digits before it, and it keeps one blank.
  for (int k = 0; k < count && out != nullptr; ++k)
    out = FixedFieldAt(out, values[k], width_, decimals_, k > 0 && decimals_ <= 0 && !std::signbit(values[k]));
  return out;
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[kFixedRoom];
  char* const end = buffer + sizeof buffer;
  if (const char* p = FixedCharsBefore(end, value, decimals))
    out.append(p, static_cast<size_t>(end - p));
  else
    AppendExact(out, value, decimals);
}

}  // namespace vx
