#pragma once
// Fixed-point text of doubles, as "%.*f" writes it, for the writers of long
// row files.
#include <cstdint>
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

// Rows of fields of one width and precision, each "%*.*f" with no
// separator, so a number that fills its field touches the one before it;
// only a positive number without decimals that fills or overflows its field
// keeps a blank before it (it could not be told from the digits before it).
class FixedRow {
 public:
  FixedRow(int width, int decimals);

  // The `count` fields of `values` from `out` (with `count` times
  // kFieldRoom there); returns the row's end, or null as FixedFieldAt does.
  char* At(char* out, const double* values, int count) const;

 private:
  friend char* FixedFieldAt(char* out, double value, int width, int decimals, bool separate);

  // Writes the field of `value` from `out` (with 8 bytes of room after it)
  // and returns true for the common case: a field 9 to 16 wide with 1 to 6
  // decimals, a number of at most eight digits (seven with a sign) that
  // leaves a blank before it and is not near a rounding tie. False, with
  // any bytes written, for every other.
  bool CommonFieldAt(char* out, double value) const;

  int width_, decimals_;
  bool narrow_;                   // the width and precision of the common case
  double scale_ = 1.0;            // 10^decimals
  double limit_[2] = {0.0, 0.0};  // the scaled values that fit, positive and negative
  uint64_t digitSlots_ = 0;       // the places that are never blanks, a bit of each
};

}  // namespace vx
