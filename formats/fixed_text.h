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
// with nothing written, for a value AppendFixed leaves to std::to_chars:
// one near a rounding tie, not finite, too large for exact integers, or
// more than 17 decimals.
char* FixedCharsBefore(char* end, double value, int decimals);

// The widest field FixedFieldAt lays out, and the room it may write into.
inline constexpr int kMostFieldWidth = 64;
inline constexpr int kFieldRoom = kMostFieldWidth + kFixedRoom + 1;

// Writes `value` as "%*.*f" with `width` and `decimals` from `out` (with
// kFieldRoom characters there) and returns the end of the field. A text
// that fills or overflows its field gets one blank in front of it when
// `separate` is set. Null for what FixedCharsBefore leaves to
// std::to_chars, and for a width over kMostFieldWidth.
char* FixedFieldAt(char* out, double value, int width, int decimals, bool separate);

// The `count` fields of a row ("%*.*f" each, a blank before one that fills
// or overflows its field) from `out`, with `count` times kFieldRoom there;
// returns the row's end, or null as FixedFieldAt does.
char* FixedRowAt(char* out, const double* values, int count, int width, int decimals);

}  // namespace vx
