#pragma once
// Fixed-point text of doubles, as "%.*f" writes it, for the writers of long
// row files.
#include <string>

namespace vx {

// Appends `value` exactly as "%.*f" with `decimals` writes it: the exact
// binary value rounded half to even at the last decimal, the sign kept for
// negative values that round to zero and for -0.
void AppendFixed(std::string& out, double value, int decimals);

// The room FixedCharsBefore may write into.
inline constexpr int kFixedRoom = 40;

// The same text for the common case, written so that it ends at `end`
// (with kFixedRoom characters before it); returns where it starts. Null,
// with nothing written, for a value AppendFixed gives to its exact route:
// one near a rounding tie, not finite, too large for exact integers, or
// more than 17 decimals.
char* FixedCharsBefore(char* end, double value, int decimals);

// The widest field FixedFieldAt lays out, and the room it may write into.
inline constexpr int kMostFieldWidth = 64;
inline constexpr int kFieldRoom = kMostFieldWidth + kFixedRoom + 1;

// Writes `value` as "%*.*f" with `width` and `decimals` from `out` (with
// kFieldRoom characters there) and returns the end of the field. A text
// that fills or overflows its field gets one blank in front of it when
// `separate` is set. Null for what FixedCharsBefore leaves to the exact
// route, and for a width over kMostFieldWidth.
char* FixedFieldAt(char* out, double value, int width, int decimals, bool separate);

// The room FixedRowsAt may write into for each row.
inline constexpr int kFixedRowRoom = 3 * 16 + 8;

// Writes rows of `count` values each from `values` as FixedFieldAt writes
// them side by side (every field but the first separated), each followed
// by a line feed, from `out` (with `rows` * kFixedRowRoom characters there)
// while they are common rows: two or three numbers that each fit a field 16
// wide at most, at 1 to 7 decimals, with at most eight digits in all.
// Returns the count of rows written, `out` moved past them; the room after
// them may hold anything. The rows are made in the way given: with the
// widest vectors this processor has, or in a way named (for tests that
// compare them), which writes no row where the processor or the build
// lacks it. Avx512Vbmi packs the fields of a row together with byte
// permutes before they are stored.
enum class RowWay { Best, Sse2, Avx2, Avx512, Avx512Vbmi };
bool HasRowWay(RowWay way);
int FixedRowsAt(char*& out, const double* values, int rows, int count, int width, int decimals,
                RowWay way = RowWay::Best);

}  // namespace vx
