#pragma once
// The one grammar of a number, wherever one is read: a field or row of a
// data file, a dialog box, a prompt, a typed list. Readers split their
// lines into tokens by their own layout; each token that stands where a
// number belongs is then read whole by one of these two functions, so that
// every reader and every box agrees on what a number is and where it ends.
//
// A real:  [sign] digits [. digits] [exponent]   or   [sign] . digits [exponent]
//          sign '+' or '-'; exponent 'e' or 'E', [sign], digits.
// A whole number: [sign] digits, nothing else ("2.5", "2.0" and "1e1" are
//          reals but no whole numbers).
// Nothing else belongs to the token: a word, "1,5", "1.2.3", "2-1", "12x",
// "1e", a lone sign or point, and words that spell no number ("nan",
// "inf") are refused. Bytes are read as they are, without a locale.
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The bound of a real whose quantity sets none of its own (a coordinate,
// a length, an angle, a factor): values past +/-1e9 are refused. A
// quantity that can be larger (a volume in cubed millimetres) passes its
// own bound.
inline constexpr double kNumberBound = 1e9;

enum class NumberFault {
  None,        // read
  Empty,       // the token holds nothing (blanks alone)
  NotNumber,   // a word or anything the grammar does not spell
  NotWhole,    // a real where a whole number belongs
  OutOfRange,  // a number past the bound or range of its quantity
};

// Reads `token` whole as a real within +/-`bound`; `value` is written only
// on None.
NumberFault ReadReal(std::string_view token, double& value, double bound = kNumberBound);

// Reads `token` whole as a whole number within [least, most]; `value` is
// written only on None. A number too long for any integer is OutOfRange.
NumberFault ReadWhole(std::string_view token, long long& value, long long least, long long most);
NumberFault ReadWhole(std::string_view token, int& value, int least = INT_MIN, int most = INT_MAX);

// The entries of a typed list (a strip list, a list of stations): the
// pieces between blanks, tabs, line ends, ',' and ';'. Each entry is then
// read whole by ReadReal or ReadWhole.
std::vector<std::string_view> NumberListEntries(std::string_view text);

// Reads every entry of a typed list whole as a whole number within
// [least, most]: None with `values` holding them all (none for a list of
// no entries); else the fault of the first entry refused, which `bad`
// receives when given, `values` holding the entries before it.
NumberFault ReadWholeList(std::string_view text, std::vector<int>& values, int least = INT_MIN, int most = INT_MAX,
                          std::string* bad = nullptr);

// `text` without the blanks and tabs around it: what a box holds.
std::string_view TrimNumberText(std::string_view text);

// Why a token was refused, for a message after the field's or box's name
// and the quoted token: "is not a number", "is outside -1e+09 to 1e+09",
// "is outside 1 to 100000". A whole number within a range of its own says
// the range whatever the fault ("is not a whole number from 1 to 100000",
// "is not a whole number up to 100000"); one that takes any int says none.
// An empty token "is empty: type a whole number from 1 to 100000", for a
// message after the name alone.
std::string RealFaultText(NumberFault fault, double bound = kNumberBound);
std::string WholeFaultText(NumberFault fault, long long least, long long most);

}  // namespace vx
