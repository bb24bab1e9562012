#include "formats/fixed_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vx {

namespace {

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

// The eight digits of `n` (below 10^8, zero-padded) as byte values 0 to 9,
// the first digit lowest: the two halves of four digits are split into
// pairs and the pairs into digits side by side.
uint64_t EightDigitValues(uint32_t n) {
  const uint64_t halves = (n / 10000) | (static_cast<uint64_t>(n % 10000) << 32);
  const uint64_t hundreds = ((halves * 10486) >> 20) & ((0x7Full << 32) | 0x7Full);
  const uint64_t pairs = ((halves - 100 * hundreds) << 16) + hundreds;
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
  return tens + ((pairs - 10 * tens) << 8);
}

// The same digits as the bytes of a little-endian word of text.
uint64_t EightDigits(uint32_t n) { return EightDigitValues(n) | 0x3030303030303030ull; }

void Store(char* at, uint64_t bytes) { std::memcpy(at, &bytes, sizeof bytes); }

// A number of at most eight digits in all (`units`, the last `decimals` of
// them after the point) that is shorter than its field (the common case),
// the field at most 16 wide and wide enough for the eight digits before the
// point's place. The field's end does not wait for the digits: the one
// branch, on whether the number fits, is nearly always taken the same way,
// so the next field can be laid out while this one's digits are made. Null
// when the number does not fit its field.
char* EightDigitsInNarrowField(char* out, uint32_t units, bool negative, int width, int decimals) {
  const uint64_t values = EightDigitValues(units);
  const int before = 8 - decimals;  // the digits before the point, leading zeros too
  // Leading zeros, keeping one digit before the point.
  const int zeros = std::min(values == 0 ? 8 : std::countr_zero(values) >> 3, before - 1);
  const int length = before - zeros + (decimals > 0 ? decimals + 1 : 0) + (negative ? 1 : 0);
  if (length >= width) return nullptr;
  const uint64_t blanks = (uint64_t{1} << (8 * zeros)) - 1;
  const uint64_t digits = values | 0x3030303030303030ull;
  Store(out, 0x2020202020202020ull);
  Store(out + 8, 0x2020202020202020ull);
  char* const point = out + width - (decimals > 0 ? decimals + 1 : 0);
  Store(point - before, (digits & ~blanks) | (0x2020202020202020ull & blanks));
  point[zeros - before - 1] = negative ? '-' : ' ';
  if (decimals > 0) {
    *point = '.';
    Store(point + 1, digits >> (8 * before));
  }
  return out + width;
}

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

char* FixedFieldAt(char* out, double value, int width, int decimals, bool separate) {
  uint64_t units;
  if (width > kMostFieldWidth || !RoundedUnits(value, decimals, units)) return nullptr;
  const bool negative = std::signbit(value);
  if (std::endian::native == std::endian::little && decimals <= 7 && units < 100000000) {
    const auto eight = static_cast<uint32_t>(units);
    if (width <= 16 && width >= 8 + (decimals > 0 ? 1 : 0))
      if (char* end = EightDigitsInNarrowField(out, eight, negative, width, decimals)) return end;
    if (char* end = EightDigitsInField(out, eight, negative, width, decimals, separate)) return end;
  }
  return DigitsInField(out, units, negative, width, decimals, separate);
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
