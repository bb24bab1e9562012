#pragma once
// Rows of numbers as the fixed-column writers lay them out: "%*.*f" fields
// with no separator but their padding. A value as wide as its field has no
// blank before it and touches the number before it
// ("    0.0000-1000.0000-1000.0000" at width 10 and 4 decimals), so a row is
// not split at blanks alone.
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The value of a token read whole by the number grammar (ReadReal: an
// optional sign, digits with at most one point, an optional exponent),
// with no bound: the reader of the row bounds its values. A word that
// spells a value that is no number ("nan", "inf", "infinity", any case,
// maybe signed) reads as that value, and a number too large for a double
// ("1e999") as an infinity of its sign, for the caller to refuse as what
// it is. A word, "1.2.3" or a lone sign or point is none.
bool ParseRowNumber(std::string_view token, double& value);

// What ParseNumberRow found in a row.
struct NumberRow {
  int count = 0;          // numbers read, at most the fields asked for
  std::string bad;        // the token that stands where a number belongs
  bool trailing = false;  // something follows the numbers read
};

// Reads the first `fields` numbers of a row into `values`. The row is split
// at white space (also at ',' and ';' with `commas`), and a token is split
// further where a sign follows a digit or a point (touching fields). When
// that does not give `fields` numbers, a row whose length (without trailing
// blanks) is `fields` times a width is split at that width, each field a
// number with a decimal point and the same decimals as the others: positive
// values that fill their fields touch without a sign between them. True
// when `fields` numbers were read; else `row.bad` holds the first token that
// is no number, or is empty when the row ends first.
bool ParseNumberRow(std::string_view line, int fields, double* values, NumberRow& row, bool commas = false);

// What a row's layout lets its numbers do where no blank parts them. A
// number with two points ("0.997.69") is two numbers only where fixed-width
// fields touch: with `touching`, when every piece has the row's decimals
// (`decimals`, or with -1 those of the row's numbers that stand whole) and
// every piece after the first is at least `width` characters (a number
// shorter than its field has blanks before it).
struct RowFields {
  bool touching = true;
  int width = 0;
  int decimals = -1;
};

// ParseNumberRow for a row of the given layout.
bool ParseNumberRow(std::string_view line, int fields, double* values, NumberRow& row, const RowFields& layout,
                    bool commas = false);

// The count of numbers of a row that holds one, two or three and nothing
// else (ParseNumberRow, the most that read whole), the numbers in
// `values`; 0 for any other row.
int RowNumberCount(std::string_view line, double (&values)[3], bool commas = false);

// Why a row that ParseNumberRow did not take whole, with `fields` asked
// for, is none, for a message after the row's name: "(TOKEN) is not a
// number", "holds fewer than N numbers", or "holds more than N numbers"
// (when `row.trailing`).
std::string RowFault(const NumberRow& row, int fields);

// True when `token` is written as a number, well or badly: it spells a
// value that is no number ("nan", "inf"), or it holds a digit and nothing
// but digits, points, signs and exponent letters ("1.5", "1.2.3", "1e").
// A word that starts with a digit ("3DPOLY", "12x") is a word.
bool NumberLike(std::string_view token);

// True when the row starts with a number (or a word that spells a value
// that is no number, or a sign or point before a digit, as in "1.2.3" or
// "12x"): a line of the rows, not a label between them.
bool StartsWithNumber(std::string_view line);

// True when any token of the line (split at white space, also at ',' and
// ';' with `commas`) is NumberLike: the line is a row, whatever else it
// holds, and not a line of words between the rows.
bool LineHoldsNumber(std::string_view line, bool commas = false);

// True when the line is a row of a layout whose rows end only at a line of
// words: it starts as a number (StartsWithNumber) or holds one anywhere
// (LineHoldsNumber), so that a word in place of its first number is no
// end of the rows.
inline bool IsNumberRowLine(std::string_view line) { return StartsWithNumber(line) || LineHoldsNumber(line); }

// Splits a token into the numbers that touch in it, for rows whose
// entries are fixed-width fields with no separator: where a sign follows
// a digit or a point, and, with `decimals` > 0, where a piece holds a
// second point: the number before it ends `decimals` digits after its own
// point ("0.000012000.0000" at 4 decimals is "0.0000" and "12000.0000").
// The pieces are not checked: each is read by ReadReal.
void SplitTouching(std::string_view token, int decimals, std::vector<std::string_view>& pieces);

// True when the line holds nothing but white space.
bool IsBlankLine(std::string_view line);

}  // namespace vx
