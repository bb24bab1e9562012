#include "formats/fixed_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_AVX2_ROWS 1
#endif

namespace vx {

namespace {

// Calls `way`, a callable template <int D, bool kCheckStart> making the
// rows, with the decimals (1 to 7) as a constant and whether a field's
// integer word may start before the field (the field being too narrow for
// the word), so that each way is laid out for each; 0 for other decimals.
template <class Way>
int ByDecimals(int decimals, int width, Way&& way) {
  const auto at = [&]<int D>() {
    return width - D - 1 - 8 <= 0 ? way.template operator()<D, true>() : way.template operator()<D, false>();
  };
  switch (decimals) {
    case 1: return at.template operator()<1>();
    case 2: return at.template operator()<2>();
    case 3: return at.template operator()<3>();
    case 4: return at.template operator()<4>();
    case 5: return at.template operator()<5>();
    case 6: return at.template operator()<6>();
    case 7: return at.template operator()<7>();
    default: return 0;
  }
}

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
// (a tie or close to one) the exact route decides: false.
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

// The common field: a number of at most eight digits in all (`units`, the
// last `decimals` of them after the point) that is shorter than its field,
// the field at most 16 wide and wide enough for the eight digits before the
// point's place. The field's end does not wait for the digits: the one
// branch, on whether the number fits, is nearly always taken the same way,
// so the next field can be laid out while this one's digits are made. Null
// when the number does not fit its field.
char* FittingFieldAt(char* out, uint32_t units, bool negative, int width, int decimals) {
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
// field wider than its blanks (then the general route writes it).
char* ShortFieldAt(char* out, uint32_t units, bool negative, int width, int decimals, bool separate) {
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

#if defined(__SSE2__)

// Four numbers at a time, two to a register of two 64-bit lanes. In each
// lane: |value| * 10^D truncated, and whether it rounds up; false for a
// lane whose number is not below 10^8 - 1 scaled (NaN too) or lies near a
// rounding tie. Below 2^27 the product lies within 2^-27 of the exact one
// (half its unit in the last place), so a fraction farther than 2^-25 from
// one half rounds as the exact value does (RoundedUnits' test, with its
// margin at its largest).
template <int D>
bool RoundedLanes(__m128d values, __m128i& truncated, __m128i& up) {
  const __m128d scaled = _mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), values), _mm_set1_pd(kPow10[D]));
  const __m128d small = _mm_cmplt_pd(scaled, _mm_set1_pd(99999999.0));
  // Out of range (or NaN), the conversion gives a value of no use but
  // defined; the lane is refused.
  truncated = _mm_cvttpd_epi32(scaled);
  const __m128d fraction = _mm_sub_pd(scaled, _mm_cvtepi32_pd(truncated));
  const __m128d above = _mm_cmpgt_pd(fraction, _mm_set1_pd(0.5 + 0x1p-25));
  const __m128d below = _mm_cmplt_pd(fraction, _mm_set1_pd(0.5 - 0x1p-25));
  up = _mm_castpd_si128(above);
  return _mm_movemask_pd(_mm_and_pd(small, _mm_or_pd(above, below))) == 3;
}

// All ones in the lanes of the negative values (-0 too).
__m128i NegativeLanes(__m128d values) {
  return _mm_srai_epi32(_mm_shuffle_epi32(_mm_castpd_si128(values), _MM_SHUFFLE(3, 3, 1, 1)), 31);
}

// The eight digits of four numbers below 10^8 (32-bit lanes) as byte values,
// the first digit lowest in each 64-bit lane: the first two numbers in
// `low`, the last two in `high`. Each number splits into two groups of four
// digits, the groups into pairs, the pairs into digits.
void EightDigitLanes(__m128i units, __m128i& low, __m128i& high) {
  const __m128i by10000 = _mm_set1_epi32(static_cast<int>(0xd1b71759u));
  const __m128i q02 = _mm_srli_epi64(_mm_mul_epu32(units, by10000), 45);
  const __m128i q13 = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(units, 32), by10000), 45);
  const __m128i firstFour = _mm_or_si128(q02, _mm_slli_epi64(q13, 32));
  const __m128i lastFour = _mm_sub_epi32(units, _mm_madd_epi16(firstFour, _mm_set1_epi32(10000)));
  // 16-bit lanes: the first four digits, then the last four, of each number.
  const __m128i groups = _mm_or_si128(firstFour, _mm_slli_epi32(lastFour, 16));
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(groups, _mm_set1_epi16(5243)), 3);
  const __m128i rest = _mm_sub_epi16(groups, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
  // Each pair as its two digits in the two bytes of a 16-bit lane: tens +
  // 256 * (pair - 10 * tens) is 256 * pair - 2559 * tens.
  const auto digitPair = [](__m128i pair) {
    const __m128i tens = _mm_mulhi_epu16(pair, _mm_set1_epi16(6554));
    return _mm_sub_epi16(_mm_slli_epi16(pair, 8), _mm_mullo_epi16(tens, _mm_set1_epi16(2559)));
  };
  const __m128i first = digitPair(hundreds), second = digitPair(rest);
  low = _mm_unpacklo_epi16(first, second);
  high = _mm_unpackhi_epi16(first, second);
}

// The text of two numbers' digits (see EightDigitLanes) at D decimals, in
// each lane a word of text ending just before the point: the integer
// digits, their leading zeros but the last made blanks, and the sign on the
// blank before the first digit shown; and a word of the point and the
// decimals. The integer words are shifted down by `cut` bytes (the blanks
// left out of a field narrower than the word).
template <int D>
void TextLanes(__m128i digits, __m128i negative, __m128i cut, __m128i& whole, __m128i& point) {
  constexpr int kBefore = 8 - D;
  // The integer digits at the word's top, zero bytes below them.
  const __m128i top = _mm_slli_epi64(digits, 8 * (8 - kBefore));
  // The zero bytes before the first nonzero one, but never the last digit:
  // adding one to the zero bytes' mask clears the run of them at its bottom.
  const __m128i zero = _mm_cmpeq_epi8(top, _mm_setzero_si128());
  const __m128i lead = _mm_and_si128(_mm_andnot_si128(_mm_add_epi64(zero, _mm_set1_epi64x(1)), zero),
                                     _mm_set1_epi64x(0x00FFFFFFFFFFFFFF));
  // The last of those blanks, where a minus goes.
  const __m128i sign = _mm_andnot_si128(_mm_srli_epi64(lead, 8), lead);
  __m128i text = _mm_or_si128(top, _mm_set1_epi8(0x30));
  text = _mm_xor_si128(text, _mm_and_si128(lead, _mm_set1_epi8('0' ^ ' ')));
  text = _mm_xor_si128(text, _mm_and_si128(_mm_and_si128(sign, negative), _mm_set1_epi8(' ' ^ '-')));
  whole = _mm_srl_epi64(text, cut);
  point = _mm_or_si128(_mm_slli_epi64(_mm_srli_epi64(digits, 8 * kBefore), 8),
                       _mm_set1_epi64x(0x303030303030302E));
}

uint64_t LowWord(__m128i lanes) { return static_cast<uint64_t>(_mm_cvtsi128_si64(lanes)); }
uint64_t HighWord(__m128i lanes) { return LowWord(_mm_unpackhi_epi64(lanes, lanes)); }

// Rows of N (2 or 3) fields of `width` at D decimals (1 to 7), each ended
// by a line feed, while every number has at most eight digits in all and is
// shorter than its field. The fields are made four at a time, across the
// rows' ends. Each field is blanks, the word of its integer digits ending
// at the point and the word of its point and decimals; a word's bytes past
// the field are overwritten by what follows, or lie past the rows. Returns
// the count of rows written, `out` moved past them; when four fields do not
// all fit, the row of the first of them is not counted.
template <int N, int D>
int FittingRowsAt(char*& out, const double* values, int rows, int width) {
  constexpr int kAfter = D + 1;  // the point and the decimals
  // Where the integer word starts in the field; in a field narrower than
  // the word, the word starts at the field and leaves out its first bytes,
  // which must be blanks, the first of them too (a blank before the text).
  const int start = width - kAfter - 8;
  const __m128i cut = _mm_cvtsi32_si128(start < 0 ? -8 * start : 0);
  const int wholeAt = start < 0 ? 0 : start;
  const int rowLength = N * width + 1;
  const int fields = N * rows;
  char* at = out;  // the next field
  int column = 0;  // its column
  int f = 0;
  for (; f < fields; f += 4) {
    __m128d first, second;
    if (f + 4 <= fields) {
      first = _mm_loadu_pd(values + f);
      second = _mm_loadu_pd(values + f + 2);
    } else {
      double last[4] = {0.0, 0.0, 0.0, 0.0};
      std::copy(values + f, values + fields, last);
      first = _mm_loadu_pd(last);
      second = _mm_loadu_pd(last + 2);
    }
    __m128i truncated01, up01, truncated23, up23;
    const bool clear01 = RoundedLanes<D>(first, truncated01, up01);
    const bool clear23 = RoundedLanes<D>(second, truncated23, up23);
    if (!(clear01 && clear23)) break;
    const __m128i truncated = _mm_unpacklo_epi64(truncated01, truncated23);
    const __m128i up = _mm_unpacklo_epi64(_mm_shuffle_epi32(up01, _MM_SHUFFLE(2, 0, 2, 0)),
                                          _mm_shuffle_epi32(up23, _MM_SHUFFLE(2, 0, 2, 0)));
    __m128i digits01, digits23;
    EightDigitLanes(_mm_sub_epi32(truncated, up), digits01, digits23);
    __m128i whole01, point01, whole23, point23;
    TextLanes<D>(digits01, NegativeLanes(first), cut, whole01, point01);
    TextLanes<D>(digits23, NegativeLanes(second), cut, whole23, point23);
    if (start <= 0) {
      // The byte at each field's start must be a blank.
      const __m128i blanks = _mm_set1_epi8(' ');
      const int blank = _mm_movemask_epi8(_mm_cmpeq_epi8(whole01, blanks)) |
                        _mm_movemask_epi8(_mm_cmpeq_epi8(whole23, blanks)) << 16;
      if ((blank & 0x01010101) != 0x01010101) break;
    }
    const uint64_t wholes[4] = {LowWord(whole01), HighWord(whole01), LowWord(whole23), HighWord(whole23)};
    const uint64_t points[4] = {LowWord(point01), HighWord(point01), LowWord(point23), HighWord(point23)};
    for (int k = 0; k < 4 && f + k < fields; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_set1_epi8(' '));
      Store(at + wholeAt, wholes[k]);
      Store(at + width - kAfter, points[k]);
      at += width;
      if (++column == N) {
        *at++ = '\n';
        column = 0;
      }
    }
  }
  const int done = std::min(f, fields) / N;
  out += done * rowLength;
  return done;
}

#endif

#if defined(VX_AVX2_ROWS)

// The same rows with AVX2, for processors that have it (the build itself
// assumes SSE2 only): four numbers to a register, and each field made
// whole in a 128-bit lane, so that it takes one store.
#define VX_AVX2 __attribute__((target("avx2")))
#define VX_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Where a field `width` wide at `decimals` (1 to 7) takes the bytes of its
// text from the 16 bytes of the word of its integer digits (ending at the
// point) and the word of its eight digits as text: `places` holds the
// index of each, 0x80 where the field has none, `fill` the blanks before
// the integer word and the point (zero elsewhere). Returns where the
// integer word starts in the field, less than 0 when the field is too
// narrow for all of it.
int FieldPlaces(int width, int decimals, char* places, char* fill) {
  const int point = width - decimals - 1;
  const int start = point - 8;
  for (int i = 0; i < 16; ++i) {
    places[i] = static_cast<char>(i >= start && i < point             ? i - start
                                  : i > point && i <= point + decimals ? 8 + (8 - decimals) + (i - point - 1)
                                                                       : 0x80);
    fill[i] = i < start ? ' ' : i == point ? '.' : 0;
  }
  return start;
}

// Where a field's text goes in its 16 bytes, for fields `width` wide at
// D decimals (see FieldPlaces): `shuffle` takes the word of the integer digits (ending at the
// point) and the word of the digits as text to their places (zero bytes
// elsewhere), `filler` adds the blanks before them and the point. A field
// narrower than the integer word starts some bytes into it, which must be
// a blank: `startBit` moves the low bit of that byte to the top of its
// 64-bit lane.
struct Avx2Layout {
  __m256i shuffle, filler;
  __m128i startBit;
  // The factors of two multiplications, held where the compiler does not
  // see them: it would make each a longer run of shifts and adds.
  __m256i by100, by2559;
  int width, rowLength;
};

// The fields of four numbers at D decimals (1 to 7) from `values`, each in
// a 128-bit lane: the first and third numbers in `first`, the second and
// fourth in `second`. Returns a bit for each number (the first lowest)
// whose field is right: its scaled magnitude is below 10^8 - 1 (not NaN)
// and not near a rounding tie, as RoundedLanes asks, and with kCheckStart
// its field starts with a blank.
template <int D, bool kCheckStart>
VX_AVX2_INLINE unsigned Avx2FieldLanes(const double* values, const Avx2Layout& layout, __m256i& first,
                                       __m256i& second) {
  const __m256d magnitudeBits = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d v = _mm256_loadu_pd(values);
  const __m256d scaled = _mm256_mul_pd(_mm256_and_pd(v, magnitudeBits), _mm256_set1_pd(kPow10[D]));
  const __m256d nearest = _mm256_round_pd(scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  // The fraction is more than 2^-25 from one half when the distance to the
  // nearest integer is that much below it.
  const __m256d off = _mm256_and_pd(_mm256_sub_pd(scaled, nearest), magnitudeBits);
  __m256d clear = _mm256_and_pd(_mm256_cmp_pd(off, _mm256_set1_pd(0.5 - 0x1p-25), _CMP_LT_OQ),
                                _mm256_cmp_pd(scaled, _mm256_set1_pd(99999999.0), _CMP_LT_OQ));
  // The integer, in the low 32 bits of each 64-bit lane: below 2^52 it
  // stands in the mantissa of itself plus 2^52. A lane refused above holds
  // bits of no use.
  const __m256i units = _mm256_castpd_si256(_mm256_add_pd(nearest, _mm256_set1_pd(0x1p52)));
  // Its eight digits, as EightDigitLanes makes them: two groups of four,
  // each group two pairs, each pair two digits, the first digit lowest.
  const __m256i firstFour = _mm256_srli_epi64(_mm256_mul_epu32(units, _mm256_set1_epi64x(0xd1b71759)), 45);
  const __m256i lastFour = _mm256_sub_epi32(units, _mm256_mul_epu32(firstFour, _mm256_set1_epi64x(10000)));
  const __m256i groups = _mm256_or_si256(firstFour, _mm256_slli_epi64(lastFour, 32));
  const __m256i hundreds = _mm256_srli_epi16(_mm256_mulhi_epu16(groups, _mm256_set1_epi16(5243)), 3);
  const __m256i rest = _mm256_sub_epi16(groups, _mm256_mullo_epi16(hundreds, layout.by100));
  const __m256i pairs = _mm256_or_si256(hundreds, _mm256_slli_epi32(rest, 16));
  const __m256i tens = _mm256_mulhi_epu16(pairs, _mm256_set1_epi16(6554));
  const __m256i digits =
      _mm256_sub_epi16(_mm256_slli_epi16(pairs, 8), _mm256_mullo_epi16(tens, layout.by2559));
  // The word of the integer digits ending at the point, as TextLanes makes
  // it: leading zeros but the last made blanks, the sign on the last blank.
  const __m256i top = _mm256_slli_epi64(digits, 8 * D);
  const __m256i zero = _mm256_cmpeq_epi8(top, _mm256_setzero_si256());
  const __m256i lead = _mm256_and_si256(_mm256_andnot_si256(_mm256_add_epi64(zero, _mm256_set1_epi64x(1)), zero),
                                        _mm256_set1_epi64x(0x00FFFFFFFFFFFFFF));
  const __m256i sign = _mm256_andnot_si256(_mm256_srli_epi64(lead, 8), lead);
  const __m256i negative = _mm256_cmpgt_epi64(_mm256_setzero_si256(), _mm256_castpd_si256(v));
  __m256i whole = _mm256_or_si256(top, _mm256_set1_epi8('0'));
  whole = _mm256_xor_si256(whole, _mm256_and_si256(lead, _mm256_set1_epi8('0' ^ ' ')));
  whole = _mm256_xor_si256(whole, _mm256_and_si256(_mm256_and_si256(sign, negative), _mm256_set1_epi8(' ' ^ '-')));
  if constexpr (kCheckStart) {
    const __m256i blank = _mm256_cmpeq_epi8(whole, _mm256_set1_epi8(' '));
    clear = _mm256_and_pd(clear, _mm256_castsi256_pd(_mm256_sll_epi64(blank, layout.startBit)));
  }
  // Each lane: the integer word, then the digits as text, from which the
  // shuffle takes the decimals.
  const __m256i text = _mm256_or_si256(digits, _mm256_set1_epi8('0'));
  first = _mm256_or_si256(_mm256_shuffle_epi8(_mm256_unpacklo_epi64(whole, text), layout.shuffle), layout.filler);
  second = _mm256_or_si256(_mm256_shuffle_epi8(_mm256_unpackhi_epi64(whole, text), layout.shuffle), layout.filler);
  return static_cast<unsigned>(_mm256_movemask_pd(clear));
}

// The rows of N in a block, whose fields come in fours.
template <int N>
constexpr int kBlockRows = N == 2 ? 2 : 4;

// Stores field `g` of the rows of N at `at` and moves `at` to the next
// field, past the line feed that ends the row with it; the line feed goes
// after the field, whose store runs past its end.
template <int N>
__attribute__((always_inline)) inline void StoreField(char*& at, int g, __m128i field, int width) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), field);
  at += width;
  if (g % N == N - 1) *at++ = '\n';
}

// Fields G to G + 3 of a block of rows of N, from `at` on.
template <int N, int D, bool kCheckStart, int G>
VX_AVX2_INLINE unsigned Avx2FourFields(char*& at, const double* values, const Avx2Layout& layout) {
  __m256i first, second;
  const unsigned made = Avx2FieldLanes<D, kCheckStart>(values + G, layout, first, second);
  const int width = layout.width;
  StoreField<N>(at, G, _mm256_castsi256_si128(first), width);
  StoreField<N>(at, G + 1, _mm256_castsi256_si128(second), width);
  StoreField<N>(at, G + 2, _mm256_extracti128_si256(first, 1), width);
  StoreField<N>(at, G + 3, _mm256_extracti128_si256(second, 1), width);
  return made << G;
}

// A block of rows of N from `out` on: two rows of two, or four rows of
// three. Returns a bit for each field that is right (see Avx2FieldLanes),
// the first lowest; the others hold text of no use.
template <int N, int D, bool kCheckStart>
VX_AVX2_INLINE unsigned Avx2BlockAt(char* out, const double* values, const Avx2Layout& layout) {
  unsigned made = Avx2FourFields<N, D, kCheckStart, 0>(out, values, layout);
  if constexpr (N == 3) {
    made |= Avx2FourFields<N, D, kCheckStart, 4>(out, values, layout);
    made |= Avx2FourFields<N, D, kCheckStart, 8>(out, values, layout);
  }
  return made;
}

// FittingRowsAt with AVX2, a block of rows at a time, each field made in
// 16 bytes (see Avx2Layout) and stored at once. Bytes past the field are
// overwritten by what follows, or lie past the rows within their room.
template <int N, int D, bool kCheckStart>
VX_AVX2 int Avx2RowsAt(char*& out, const double* values, int rows, int width) {
  alignas(16) char places[16], fill[16];
  const int start = FieldPlaces(width, D, places, fill);
  Avx2Layout layout = {
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(places))),
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(fill))),
      _mm_cvtsi32_si128(63 - 8 * std::max(-start, 0)),
      _mm256_set1_epi16(100),
      _mm256_set1_epi16(2559),
      width,
      N * width + 1};
  asm("" : "+x"(layout.by100), "+x"(layout.by2559));
  constexpr int kFields = N * kBlockRows<N>;
  constexpr unsigned kAll = (1u << kFields) - 1;
  const int blockLength = kBlockRows<N> * layout.rowLength;
  char* at = out;
  int done = 0;
  for (; done + kBlockRows<N> <= rows; done += kBlockRows<N>) {
    const unsigned made = Avx2BlockAt<N, D, kCheckStart>(at, values + N * done, layout);
    if (made != kAll) {
      // The rows before the first field that is not right are complete.
      const int complete = std::countr_one(made) / N;
      out = at + complete * layout.rowLength;
      return done + complete;
    }
    at += blockLength;
  }
  if (done < rows) {
    // The last rows, fewer than a block, are made in a block here.
    double last[kFields] = {};
    std::copy(values + N * done, values + N * rows, last);
    char room[kBlockRows<N> * kFixedRowRoom];
    const unsigned made = Avx2BlockAt<N, D, kCheckStart>(room, last, layout);
    const int complete = std::min(rows - done, std::countr_one(made) / N);
    std::memcpy(at, room, static_cast<size_t>(complete * layout.rowLength));
    at += complete * layout.rowLength;
    done += complete;
  }
  out = at;
  return done;
}

// The same rows with AVX-512 (its foundation, its byte and word
// instructions and its doubleword and quadword ones), eight numbers to a
// register. Some of its intrinsics read
// a register left undefined on purpose, which some compilers take for an
// uninitialized variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define VX_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq")))
#define VX_AVX512_INLINE __attribute__((target("avx512f,avx512bw,avx512dq"), always_inline)) inline

// As Avx2Layout, a field to each 128-bit lane of four: `placed` marks the
// bytes the shuffle takes from the text. A field narrower than the integer
// word starts with a blank when its number, scaled, lies above `lowest`
// and below `highest` (see Avx512LayoutOf).
struct Avx512Layout {
  __m512i shuffle, filler;
  __m512d lowest, highest;
  __mmask64 placed;
  __m512i by100, by2559;
  int width, rowLength;
};

// The words of eight numbers at D decimals, in the 64-bit lane of each:
// in `whole` its integer digits ending at the point's place (see
// TextLanes), in `digits` its eight digits as blank-based bytes (0x20 to
// 0x29), the first lowest. Returns a bit for each number whose field is
// right (see Avx2FieldLanes).
template <int D, bool kCheckStart>
VX_AVX512_INLINE unsigned Avx512FieldWords(const double* values, const Avx512Layout& layout, __m512i& whole,
                                           __m512i& digits) {
  const __m512d v = _mm512_loadu_pd(values);
  // The signed product has the magnitude of |v| * 10^D to the last bit.
  const __m512d signedScaled = _mm512_mul_pd(v, _mm512_set1_pd(kPow10[D]));
  const __m512d scaled = _mm512_abs_pd(signedScaled);
  // The distance to the nearest integer, and that integer.
  const __m512d off = _mm512_reduce_pd(scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  __mmask8 made = _mm512_cmp_pd_mask(_mm512_abs_pd(off), _mm512_set1_pd(0.5 - 0x1p-25), _CMP_LT_OQ);
  if constexpr (kCheckStart) {
    made = _mm512_mask_cmp_pd_mask(made, signedScaled, layout.lowest, _CMP_GT_OQ);
    made = _mm512_mask_cmp_pd_mask(made, signedScaled, layout.highest, _CMP_LT_OQ);
  } else {
    made = _mm512_mask_cmp_pd_mask(made, scaled, _mm512_set1_pd(99999999.0), _CMP_LT_OQ);
  }
  // A lane refused above holds bits of no use.
  const __m512i units = _mm512_cvt_roundpd_epu64(scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m512i firstFour = _mm512_srli_epi64(_mm512_mul_epu32(units, _mm512_set1_epi64(0xd1b71759)), 45);
  const __m512i lastFour = _mm512_sub_epi32(units, _mm512_mul_epu32(firstFour, _mm512_set1_epi64(10000)));
  const __m512i groups = _mm512_or_si512(firstFour, _mm512_slli_epi64(lastFour, 32));
  const __m512i hundreds = _mm512_srli_epi16(_mm512_mulhi_epu16(groups, _mm512_set1_epi16(5243)), 3);
  const __m512i rest = _mm512_sub_epi16(groups, _mm512_mullo_epi16(hundreds, layout.by100));
  const __m512i pairs = _mm512_or_si512(hundreds, _mm512_slli_epi32(rest, 16));
  const __m512i tens = _mm512_mulhi_epu16(pairs, _mm512_set1_epi16(6554));
  // The digits as blank-based bytes: a leading zero is already a blank,
  // as are the bytes shifted in below the integer digits; neither has low
  // bits.
  digits = _mm512_or_si512(
      _mm512_sub_epi16(_mm512_slli_epi16(pairs, 8), _mm512_mullo_epi16(tens, layout.by2559)), _mm512_set1_epi8(' '));
  // The integer digits at the word's top, blanks shifted in below them.
  const __m512i top = _mm512_or_si512(_mm512_slli_epi64(digits, 8 * D),
                                      _mm512_set1_epi64(static_cast<long long>(0x2020202020202020ull >> (64 - 8 * D))));
  // The blanks: the bytes with no digit before the first nonzero one in
  // each lane, but never the last digit; the sign goes on the last blank.
  // Worked out in the lanes themselves (masks would pass through the
  // general registers): with the last byte given a low bit, the bits below
  // a lane's lowest set bit, (x - 1) & ~x, fill the blanks' bytes, and the
  // byte of the first digit shown gets at most its three low bits.
  const __m512i x = _mm512_ternarylogic_epi64(top, _mm512_set1_epi8(0x0F), _mm512_set1_epi64(0x0100000000000000ll),
                                              0xEA);  // (top & 0x0F) | the last byte's bit
  const __m512i lead = _mm512_andnot_si512(x, _mm512_add_epi64(x, _mm512_set1_epi64(-1)));
  // Bit 0x10 (a digit's, not a blank's) where a byte is not a blank; the
  // blank-based digits give the rest.
  whole = _mm512_ternarylogic_epi64(top, lead, _mm512_set1_epi8(0x10), 0x72);  // C ? ~B : A
  // The last blank: its high half is full and the next byte's is empty;
  // there ' ' ^ 0x0D is the minus of a negative value.
  const __m512i last = _mm512_ternarylogic_epi64(_mm512_srli_epi64(lead, 4), _mm512_srli_epi64(lead, 12),
                                                 _mm512_set1_epi8(0x0D), 0x20);  // A & ~B & C
  whole = _mm512_ternarylogic_epi64(whole, last, _mm512_srai_epi64(_mm512_castpd_si512(v), 63), 0x78);  // A ^ (B & C)
  return made;
}

// Avx2FieldLanes for eight numbers: the first, third, fifth and seventh
// fields in `first`, the others in `second`.
template <int D, bool kCheckStart>
VX_AVX512_INLINE unsigned Avx512FieldLanes(const double* values, const Avx512Layout& layout, __m512i& first,
                                           __m512i& second) {
  __m512i whole, digits;
  const unsigned made = Avx512FieldWords<D, kCheckStart>(values, layout, whole, digits);
  const __m512i text = _mm512_or_si512(digits, _mm512_set1_epi8('0'));
  first = _mm512_mask_shuffle_epi8(layout.filler, layout.placed, _mm512_unpacklo_epi64(whole, text), layout.shuffle);
  second = _mm512_mask_shuffle_epi8(layout.filler, layout.placed, _mm512_unpackhi_epi64(whole, text), layout.shuffle);
  return made;
}

// The rows of N in a block, whose fields come in eights.
template <int N>
constexpr int kBlock512Rows = N == 2 ? 4 : 8;

// Fields G to G + 7 of a block of rows of N, from `at` on.
template <int N, int D, bool kCheckStart, int G>
VX_AVX512_INLINE unsigned Avx512EightFields(char*& at, const double* values, const Avx512Layout& layout) {
  __m512i first, second;
  const unsigned made = Avx512FieldLanes<D, kCheckStart>(values + G, layout, first, second);
  const int width = layout.width;
  StoreField<N>(at, G, _mm512_castsi512_si128(first), width);
  StoreField<N>(at, G + 1, _mm512_castsi512_si128(second), width);
  StoreField<N>(at, G + 2, _mm512_extracti32x4_epi32(first, 1), width);
  StoreField<N>(at, G + 3, _mm512_extracti32x4_epi32(second, 1), width);
  StoreField<N>(at, G + 4, _mm512_extracti32x4_epi32(first, 2), width);
  StoreField<N>(at, G + 5, _mm512_extracti32x4_epi32(second, 2), width);
  StoreField<N>(at, G + 6, _mm512_extracti32x4_epi32(first, 3), width);
  StoreField<N>(at, G + 7, _mm512_extracti32x4_epi32(second, 3), width);
  return made << G;
}

// A block of rows of N from `out` on: four rows of two, or eight rows of
// three (see Avx2BlockAt).
template <int N, int D, bool kCheckStart>
VX_AVX512_INLINE unsigned Avx512BlockAt(char* out, const double* values, const Avx512Layout& layout) {
  unsigned made = Avx512EightFields<N, D, kCheckStart, 0>(out, values, layout);
  if constexpr (N == 3) {
    made |= Avx512EightFields<N, D, kCheckStart, 8>(out, values, layout);
    made |= Avx512EightFields<N, D, kCheckStart, 16>(out, values, layout);
  }
  return made;
}

// The layout of rows of N fields `width` wide at `decimals`. A field
// narrower than the integer word leaves out its first `cut` bytes, the
// byte after them being a blank: the sign and the integer digits shown
// take at most 7 - cut bytes, so a number of `most` digits before the
// point at most is below 10^(most + decimals), which it is when its scaled
// value is below that less one half (at one half it is near a tie,
// refused anyway); and within the eight digits in all.
VX_AVX512_INLINE Avx512Layout Avx512LayoutOf(int n, int decimals, int width) {
  alignas(16) char places[16], fill[16];
  const int start = FieldPlaces(width, decimals, places, fill);
  const int cut = std::max(-start, 0);
  const auto below = [&](int most) {
    return most < 1 ? 0.0 : std::min(kPow10[most + decimals] - 0.5, 99999999.0);
  };
  __mmask16 placed = 0;
  for (int i = 0; i < 16; ++i) placed |= static_cast<__mmask16>((places[i] & 0x80) == 0) << i;
  return {_mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(places))),
          _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(fill))),
          _mm512_set1_pd(-below(6 - cut)),
          _mm512_set1_pd(below(7 - cut)),
          static_cast<__mmask64>(0x0001000100010001ull * placed),
          _mm512_set1_epi16(100),
          _mm512_set1_epi16(2559),
          width,
          n * width + 1};
}

// Avx2RowsAt with AVX-512.
template <int N, int D, bool kCheckStart>
VX_AVX512 int Avx512RowsAt(char*& out, const double* values, int rows, int width) {
  Avx512Layout layout = Avx512LayoutOf(N, D, width);
  asm("" : "+v"(layout.by100), "+v"(layout.by2559));
  constexpr int kFields = N * kBlock512Rows<N>;
  constexpr unsigned kAll = (1u << kFields) - 1;
  const int blockLength = kBlock512Rows<N> * layout.rowLength;
  char* at = out;
  int done = 0;
  for (; done + kBlock512Rows<N> <= rows; done += kBlock512Rows<N>) {
    const unsigned made = Avx512BlockAt<N, D, kCheckStart>(at, values + N * done, layout);
    if (made != kAll) {
      const int complete = std::countr_one(made) / N;
      out = at + complete * layout.rowLength;
      return done + complete;
    }
    at += blockLength;
  }
  if (done < rows) {
    double last[kFields] = {};
    std::copy(values + N * done, values + N * rows, last);
    char room[kBlock512Rows<N> * kFixedRowRoom];
    const unsigned made = Avx512BlockAt<N, D, kCheckStart>(room, last, layout);
    const int complete = std::min(rows - done, std::countr_one(made) / N);
    std::memcpy(at, room, static_cast<size_t>(complete * layout.rowLength));
    at += complete * layout.rowLength;
    done += complete;
  }
  out = at;
  return done;
}

// The same rows with AVX-512 and its byte permutes (VBMI): the text of
// eight fields, with the line feeds between the rows, is taken from the
// words of their numbers (see Avx512FieldWords) by two permutes, and
// stored with two stores instead of a store for each field and each line
// feed. For fields up to kMostPackedWidth wide, whose eight with their line
// feeds fit two registers.
#define VX_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi")))
#define VX_AVX512_VBMI_INLINE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi"), always_inline)) inline

constexpr int kMostPackedWidth = 15;

// Where each byte of the text of the eights of fields of a block of rows of
// `n` comes from: `index` picks it from the two registers of words (the
// integer words' bytes 0 to 63, the digit words' 64 to 127); the bytes that
// `filled` marks are `fill` instead (blanks before the digits, the points,
// the line feeds). `length` is the text's length. Made once for each row
// form and kept for the calls that follow.
//
// At up to kMostWordFillDecimals decimals nothing is filled: a digit
// word's first 8 - decimals bytes (the integer digits, which the integer
// word shows) become a point, a line feed and a blank, which the index
// picks like any other byte (`wordKeep` marks the digits kept, `wordFill`
// holds those bytes and the digits' '0' bits); from 2 decimals on, the
// integer words' first byte, always a blank, serves for the blanks.
constexpr int kMostWordFillDecimals = 6;

struct PackedText {
  int n = 0, width = 0, decimals = 0;
  alignas(64) unsigned char index[3][128];
  alignas(64) char fill[3][128];
  alignas(64) unsigned char wordKeep[64], wordFill[64];
  uint64_t filled[3][2];
  int length[3];
};

const PackedText& PackedTextOf(int n, int width, int decimals) {
  thread_local PackedText text;
  if (text.n == n && text.width == width && text.decimals == decimals) return text;
  text.n = n;
  text.width = width;
  text.decimals = decimals;
  alignas(16) char places[16], fill[16];
  FieldPlaces(width, decimals, places, fill);
  const bool fromWords = decimals <= kMostWordFillDecimals;
  for (int i = 0; i < 64; ++i) {
    const int b = i % 8;
    const bool digit = b >= 8 - decimals;
    text.wordKeep[i] = digit ? 0xFF : 0;
    text.wordFill[i] = digit ? '0' : b == 0 ? '.' : b == 1 ? '\n' : b == 2 ? ' ' : 0;
  }
  // The word bytes that stand for the filled ones.
  const auto wordByte = [&](char c) -> unsigned char { return c == '.' ? 64 : c == '\n' ? 65 : decimals >= 2 ? 0 : 66; };
  for (int g = 0; g < 3; ++g) {
    std::memset(text.index[g], 0, sizeof text.index[g]);
    std::memset(text.fill[g], 0, sizeof text.fill[g]);
    text.filled[g][0] = text.filled[g][1] = 0;
    int at = 0;
    auto filler = [&](char c) {
      if (fromWords) {
        text.index[g][at++] = wordByte(c);
        return;
      }
      text.fill[g][at] = c;
      text.filled[g][at / 64] |= uint64_t{1} << (at % 64);
      ++at;
    };
    for (int k = 0; k < 8; ++k) {
      for (int i = 0; i < width; ++i) {
        const int place = static_cast<unsigned char>(places[i]);
        if (place & 0x80)
          filler(fill[i]);
        else
          text.index[g][at++] = static_cast<unsigned char>(place < 8 ? 8 * k + place : 64 + 8 * k + place - 8);
      }
      if ((8 * g + k) % n == n - 1) filler('\n');
    }
    text.length[g] = at;
  }
  return text;
}

// The text's registers and masks, held at hand through the rows (the
// stores of the text could otherwise be taken to change them).
struct PackedRegisters {
  __m512i index[3][2], fill[3][2], wordKeep, wordFill;
  __mmask64 filled[3][2];
  int length[3];
};

// Fields G to G + 7 of a block of rows of N, packed from `at` on (group
// G / 8 of the text).
template <int N, int D, bool kCheckStart, int G>
VX_AVX512_VBMI_INLINE unsigned Avx512PackedFields(char*& at, const double* values, const Avx512Layout& layout,
                                                  const PackedRegisters& r) {
  constexpr int g = G / 8;
  constexpr bool kFromWords = D <= kMostWordFillDecimals;
  __m512i whole, digits;
  const unsigned made = Avx512FieldWords<D, kCheckStart>(values + G, layout, whole, digits);
  // The digits as text: (digits & wordKeep) | wordFill, or with '0'.
  const __m512i text = kFromWords ? _mm512_ternarylogic_epi64(digits, r.wordKeep, r.wordFill, 0xEA)
                                  : _mm512_or_si512(digits, _mm512_set1_epi8('0'));
  __m512i low = _mm512_permutex2var_epi8(whole, r.index[g][0], text);
  if constexpr (!kFromWords) low = _mm512_mask_mov_epi8(low, r.filled[g][0], r.fill[g][0]);
  _mm512_storeu_si512(at, low);
  if (r.length[g] > 64) {
    __m512i high = _mm512_permutex2var_epi8(whole, r.index[g][1], text);
    if constexpr (!kFromWords) high = _mm512_mask_mov_epi8(high, r.filled[g][1], r.fill[g][1]);
    _mm512_storeu_si512(at + 64, high);
  }
  at += r.length[g];
  return made << G;
}

template <int N, int D, bool kCheckStart>
VX_AVX512_VBMI_INLINE unsigned Avx512PackedBlockAt(char* out, const double* values, const Avx512Layout& layout,
                                                   const PackedRegisters& r) {
  unsigned made = Avx512PackedFields<N, D, kCheckStart, 0>(out, values, layout, r);
  if constexpr (N == 3) {
    made |= Avx512PackedFields<N, D, kCheckStart, 8>(out, values, layout, r);
    made |= Avx512PackedFields<N, D, kCheckStart, 16>(out, values, layout, r);
  }
  return made;
}

// Avx512RowsAt with the fields packed. The text of a block and what its
// two stores write past it fit the block's room.
template <int N, int D, bool kCheckStart>
VX_AVX512_VBMI int Avx512PackedRowsAt(char*& out, const double* values, int rows, int width) {
  Avx512Layout layout = Avx512LayoutOf(N, D, width);
  asm("" : "+v"(layout.by100), "+v"(layout.by2559));
  const PackedText& text = PackedTextOf(N, width, D);
  PackedRegisters r;
  for (int g = 0; g < 3; ++g) {
    for (int h = 0; h < 2; ++h) {
      r.index[g][h] = _mm512_load_si512(text.index[g] + 64 * h);
      r.fill[g][h] = _mm512_load_si512(text.fill[g] + 64 * h);
      r.filled[g][h] = text.filled[g][h];
    }
    r.length[g] = text.length[g];
  }
  r.wordKeep = _mm512_load_si512(text.wordKeep);
  r.wordFill = _mm512_load_si512(text.wordFill);
  constexpr int kFields = N * kBlock512Rows<N>;
  constexpr unsigned kAll = (1u << kFields) - 1;
  const int blockLength = kBlock512Rows<N> * layout.rowLength;
  char* at = out;
  int done = 0;
  for (; done + kBlock512Rows<N> <= rows; done += kBlock512Rows<N>) {
    const unsigned made = Avx512PackedBlockAt<N, D, kCheckStart>(at, values + N * done, layout, r);
    if (made != kAll) {
      const int complete = std::countr_one(made) / N;
      out = at + complete * layout.rowLength;
      return done + complete;
    }
    at += blockLength;
  }
  if (done < rows) {
    double last[kFields] = {};
    std::copy(values + N * done, values + N * rows, last);
    char room[kBlock512Rows<N> * kFixedRowRoom];
    const unsigned made = Avx512PackedBlockAt<N, D, kCheckStart>(room, last, layout, r);
    const int complete = std::min(rows - done, std::countr_one(made) / N);
    std::memcpy(at, room, static_cast<size_t>(complete * layout.rowLength));
    at += complete * layout.rowLength;
    done += complete;
  }
  out = at;
  return done;
}

#pragma GCC diagnostic pop

#endif

}  // namespace

bool HasRowWay(RowWay way) {
  switch (way) {
    case RowWay::Best:
      return true;
    case RowWay::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case RowWay::Avx2: {
#if defined(VX_AVX2_ROWS)
      static const bool has = __builtin_cpu_supports("avx2");
      return has;
#else
      return false;
#endif
    }
    case RowWay::Avx512: {
#if defined(VX_AVX2_ROWS)
      static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512dq");
      return has;
#else
      return false;
#endif
    }
    case RowWay::Avx512Vbmi: {
#if defined(VX_AVX2_ROWS)
      static const bool has = HasRowWay(RowWay::Avx512) && __builtin_cpu_supports("avx512vbmi");
      return has;
#else
      return false;
#endif
    }
  }
  return false;
}

int FixedRowsAt(char*& out, const double* values, int rows, int count, int width, int decimals, RowWay way) {
  // The point and decimals, the last integer digit and a blank fit.
  if (width > 16 || width < decimals + 3 || (count != 2 && count != 3)) return 0;
  if (way == RowWay::Best)
    way = HasRowWay(RowWay::Avx512Vbmi) ? RowWay::Avx512Vbmi
          : HasRowWay(RowWay::Avx512)   ? RowWay::Avx512
          : HasRowWay(RowWay::Avx2)     ? RowWay::Avx2
                                        : RowWay::Sse2;
  if (!HasRowWay(way)) return 0;
  // The rows of `count` fields made by `rowsOf`, a callable template
  // <int N, int D, bool kCheckStart>.
  [[maybe_unused]] const auto by = [&](auto rowsOf) {
    return count == 3
               ? ByDecimals(decimals, width, [&]<int D, bool C>() { return rowsOf.template operator()<3, D, C>(); })
               : ByDecimals(decimals, width, [&]<int D, bool C>() { return rowsOf.template operator()<2, D, C>(); });
  };
#if defined(VX_AVX2_ROWS)
  if (way == RowWay::Avx512Vbmi && width <= kMostPackedWidth)
    return by([&]<int N, int D, bool C>() { return Avx512PackedRowsAt<N, D, C>(out, values, rows, width); });
  if (way == RowWay::Avx512Vbmi) way = RowWay::Avx512;  // wider fields: a store each
  if (way == RowWay::Avx512)
    return by([&]<int N, int D, bool C>() { return Avx512RowsAt<N, D, C>(out, values, rows, width); });
  if (way == RowWay::Avx2)
    return by([&]<int N, int D, bool C>() { return Avx2RowsAt<N, D, C>(out, values, rows, width); });
#endif
#if defined(__SSE2__)
  if (way == RowWay::Sse2)
    return by([&]<int N, int D, bool>() { return FittingRowsAt<N, D>(out, values, rows, width); });
#endif
  (void)out, (void)values, (void)rows;
  return 0;
}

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
    if (width <= 16 && width >= 8 + (decimals > 0 ? 1 : 0))
      if (char* end = FittingFieldAt(out, static_cast<uint32_t>(units), negative, width, decimals)) return end;
    if (char* end = ShortFieldAt(out, static_cast<uint32_t>(units), negative, width, decimals, separate))
      return end;
  }
  const int digits = std::max(DigitCount(units), decimals + 1);
  const int length = digits + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  // Blanks over the widest field, then the text over their end.
  std::memset(out, ' ', kMostFieldWidth);
  out += length < width ? width - length : separate ? 1 : 0;
  char* const end = out + length;
  SignedDigitsBefore(end, units, decimals, negative);
  return end;
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[kFixedRoom];
  char* const end = buffer + sizeof buffer;
  if (const char* p = FixedCharsBefore(end, value, decimals)) {
    out.append(p, static_cast<size_t>(end - p));
    return;
  }
  // The exact route: std::to_chars rounds the exact binary value; printf
  // writes what does not fit its buffer.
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

}  // namespace vx
