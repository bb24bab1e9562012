/*
 * Reads typed numbers strictly and words the fault when it cannot. ReadReal and ReadWhole check
 * the token against one grammar, convert it with from_chars, which ignores the locale, and then
 * test the range; the caller's value is written only on success. ReadWholeList splits a text and
 * reads each entry the same way. The fault texts are sentence endings, to be put after the name of
 * the field.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/strformat.h"

namespace vx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at `i`.
std::size_t Digits(std::string_view t, std::size_t i) {
  std::size_t n = 0;
  while (i + n < t.size() && IsDigit(t[i + n])) ++n;
  return n;
}

// True when `t` is spelled as a real by the grammar; `wholeOnly` is set
// when it is a whole number (sign and digits alone).
bool SpellsReal(std::string_view t, bool& wholeOnly) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t intDigits = Digits(t, i);
  i += intDigits;
  std::size_t fracDigits = 0;
  bool point = false;
  if (i < t.size() && t[i] == '.') {
    point = true;
    ++i;
    fracDigits = Digits(t, i);
    i += fracDigits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (intDigits + fracDigits == 0) return false;
  bool exponent = false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t expDigits = Digits(t, i);
    if (expDigits == 0) return false;
    i += expDigits;
  }
  // Judged by spelling, not value: "2.0" and "1e3" are reals but not whole.
  wholeOnly = !point && !exponent;
  // Anything left over refuses the token, so "12abc" and "12 " both fail.
  return i == t.size();
}

}  // namespace

std::string_view TrimNumberText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> NumberListEntries(std::string_view text) {
  // The entries are views into text and last only as long as it does. Runs of separators yield no
  // empty entries: "1, 2;;3" gives three.
  std::vector<std::string_view> entries;
  const auto parts = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
  };
  for (std::size_t i = 0; i < text.size();) {
    if (parts(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !parts(text[end])) ++end;
    entries.push_back(text.substr(i, end - i));
    i = end;
  }
  return entries;
}

NumberFault ReadWholeList(std::string_view text, std::vector<int>& values, int least, int most, std::string* bad) {
  // On a fault the entries before the bad one remain: "4 x 6" leaves {4} and sets bad to "x". A
  // text without entries gives an empty list and no fault.
  values.clear();
  for (const std::string_view entry : NumberListEntries(text)) {
    int v = 0;
    const NumberFault fault = ReadWhole(entry, v, least, most);
    if (fault != NumberFault::None) {
      if (bad != nullptr) *bad = std::string(entry);
      return fault;
    }
    values.push_back(v);
  }
  return NumberFault::None;
}

NumberFault ReadReal(std::string_view token, double& value, double bound) {
  // Trimming serves only to tell a blank field. The token itself is read untrimmed, so " 5" is
  // NotNumber unless the caller trims it first.
  if (TrimNumberText(token).empty()) return NumberFault::Empty;
  bool whole = false;
  if (!SpellsReal(token, whole)) return NumberFault::NotNumber;
  // from_chars takes no '+'.
  if (token.front() == '+') token.remove_prefix(1);
  double v = 0.0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as 0 in the C library; too large is
    // past every bound. Tell them apart by the exponent's sign.
    const std::size_t e = token.find_first_of("eE");
    // "1e-400" has a minus after the e and becomes 0, while "1e400" is out of range.
    const bool tiny = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
    if (!tiny) return NumberFault::OutOfRange;
    v = 0.0;
  } else if (r.ec != std::errc() || r.ptr != token.data() + token.size()) {
    return NumberFault::NotNumber;
  }
  // The bound itself is allowed. Written as a negated <= so that a NaN is refused too, which a
  // plain > would let through.
  if (!(std::fabs(v) <= bound)) return NumberFault::OutOfRange;
  value = v;
  return NumberFault::None;
}

NumberFault ReadWhole(std::string_view token, long long& value, long long least, long long most) {
  if (TrimNumberText(token).empty()) return NumberFault::Empty;
  bool whole = false;
  if (!SpellsReal(token, whole)) return NumberFault::NotNumber;
  if (!whole) return NumberFault::NotWhole;
  if (token.front() == '+') token.remove_prefix(1);
  long long v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  // The spelling has already passed, so a number with too many digits is reported by its size, not
  // as bad text.
  if (r.ec == std::errc::result_out_of_range) return NumberFault::OutOfRange;
  if (r.ec != std::errc() || r.ptr != token.data() + token.size()) return NumberFault::NotNumber;
  if (v < least || v > most) return NumberFault::OutOfRange;
  value = v;
  return NumberFault::None;
}

NumberFault ReadWhole(std::string_view token, int& value, int least, int most) {
  long long v = 0;
  const NumberFault fault = ReadWhole(token, v, least, most);
  // The cast loses nothing, as the wider overload has held v between two int limits.
  if (fault == NumberFault::None) value = static_cast<int>(v);
  return fault;
}

std::string RealFaultText(NumberFault fault, double bound) {
  switch (fault) {
    case NumberFault::None: return {};
    case NumberFault::OutOfRange: return StrFormat("is outside %g to %g", -bound, bound);
    // An empty field is worded this way too.
    default: return "is not a number";
  }
}

std::string WholeFaultText(NumberFault fault, long long least, long long most) {
  // The range a user can act on: none for a field that takes any int, only
  // the limit for one that takes any whole number up to it.
  const bool anyInt = least <= INT_MIN && most >= INT_MAX;
  // For example, a lower limit of INT_MIN with 100 gives "up to 100", and 1 with 12 gives "from 1
  // to 12".
  const std::string range = anyInt             ? std::string()
                            : least <= INT_MIN ? StrFormat("up to %lld", most)
                                               : StrFormat("from %lld to %lld", least, most);
  switch (fault) {
    case NumberFault::None: return {};
    case NumberFault::Empty:
      return anyInt ? "is empty: type a whole number" : "is empty: type a whole number " + range;
    case NumberFault::NotWhole: return anyInt ? "is not a whole number" : "is not a whole number " + range;
    case NumberFault::OutOfRange:
      // With only an upper limit, 250 against 100 reads "is not a whole number up to 100", which
      // keeps INT_MIN out of the message. A field that takes any int falls through and does show
      // both limits.
      if (least <= INT_MIN && !anyInt) return "is not a whole number " + range;
      return StrFormat("is outside %lld to %lld", least, most);
    default: return anyInt ? "is not a number" : "is not a whole number " + range;
  }
}

}  // namespace vx
