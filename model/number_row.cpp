#include "model/number_row.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "model/tokenizer.h"

namespace vx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Separates(char c, bool commas) {
  return IsWhite(static_cast<unsigned char>(c)) || (commas && (c == ',' || c == ';'));
}

// The count of decimals of a number's text; -1 without a point.
int Decimals(std::string_view number) {
  const std::size_t point = number.find('.');
  if (point == std::string_view::npos) return -1;
  std::size_t end = point + 1;
  while (end < number.size() && IsDigit(number[end])) ++end;
  return static_cast<int>(end - point - 1);
}

// Splits a token where a sign follows a digit or a point: the fields of a
// fixed-column row that touch. Appends the numbers to `out`; false (nothing
// appended) when a piece is no number.
bool SplitAtSigns(std::string_view token, std::vector<double>& out) {
  std::vector<double> pieces;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= token.size(); ++i) {
    const bool cut = i == token.size() ||
                     ((token[i] == '-' || token[i] == '+') && (IsDigit(token[i - 1]) || token[i - 1] == '.'));
    if (!cut) continue;
    double v = 0.0;
    if (!ParseRowNumber(token.substr(start, i - start), v)) return false;
    pieces.push_back(v);
    start = i;
  }
  out.insert(out.end(), pieces.begin(), pieces.end());
  return true;
}

// The row split at a width of length / fields: every field a number with a
// decimal point, all with the same decimals. (Without a point a short row
// of digits, "123", would pass for three fields of width 1.)
bool SplitAtWidth(std::string_view line, int fields, double* values) {
  while (!line.empty() && IsWhite(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  const std::size_t n = static_cast<std::size_t>(fields);
  if (fields <= 0 || line.size() < n || line.size() % n != 0) return false;
  const std::size_t width = line.size() / n;
  int decimals = 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::string_view field = line.substr(k * width, width);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (!ParseRowNumber(field, values[k])) return false;
    const int d = Decimals(field);
    if (d < 0 || (k > 0 && d != decimals)) return false;
    decimals = d;
  }
  return true;
}

}  // namespace

bool ParseRowNumber(std::string_view token, double& value) {
  if (token.empty()) return false;
  // from_chars takes no '+'.
  const bool plus = token.front() == '+';
  if (plus) token.remove_prefix(1);
  const std::size_t first = !plus && !token.empty() && token.front() == '-' ? 1 : 0;
  if (first >= token.size()) return false;
  std::string_view word = token.substr(first);
  const auto spells = [&](std::string_view spelled) {
    return word.size() == spelled.size() &&
           std::equal(word.begin(), word.end(), spelled.begin(), [](char a, char b) { return (a | 0x20) == b; });
  };
  if (spells("nan") || spells("inf") || spells("infinity")) {
    // Read as the value it spells, for the caller to refuse as such.
    value = spells("nan") ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    if (first == 1) value = -value;
    return true;
  }
  // Otherwise only what "%f" and "%e" write: no other word.
  if (!(IsDigit(token[first]) || token[first] == '.')) return false;
  for (const char c : token)
    if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
  const char* end = token.data() + token.size();
  const auto r = std::from_chars(token.data(), end, value);
  if (r.ptr != end) return false;
  // A value beyond a double reads as an infinity of its sign (for the
  // caller to refuse), one too small as 0, as the C library reads them.
  if (r.ec == std::errc::result_out_of_range) value = std::strtod(std::string(token).c_str(), nullptr);
  return r.ec == std::errc() || r.ec == std::errc::result_out_of_range;
}

bool ParseNumberRow(std::string_view line, int fields, double* values, NumberRow& row, bool commas) {
  row = NumberRow{};
  std::vector<double> read;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Separates(line[i], commas)) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !Separates(line[i], commas)) ++i;
    if (static_cast<int>(read.size()) >= fields) {
      row.trailing = true;
      break;
    }
    const std::string_view token = line.substr(start, i - start);
    if (!SplitAtSigns(token, read)) {
      row.bad = std::string(token);
      break;
    }
  }
  if (static_cast<int>(read.size()) > fields) row.trailing = true;
  if (row.bad.empty() && static_cast<int>(read.size()) >= fields) {
    for (int k = 0; k < fields; ++k) values[k] = read[static_cast<std::size_t>(k)];
    row.count = fields;
    return true;
  }
  if (SplitAtWidth(line, fields, values)) {
    row = NumberRow{};
    row.count = fields;
    return true;
  }
  row.count = std::min(static_cast<int>(read.size()), fields);
  return false;
}

int RowNumberCount(std::string_view line, double (&values)[3], bool commas) {
  for (int k = 3; k >= 1; --k) {
    NumberRow row;
    if (ParseNumberRow(line, k, values, row, commas) && !row.trailing) return k;
  }
  return 0;
}

std::string RowFault(const NumberRow& row, int fields) {
  if (!row.bad.empty()) return "(" + QuotedToken(row.bad) + ") is not a number";
  return std::string(row.trailing ? "holds more than " : "holds fewer than ") + std::to_string(fields) + " numbers";
}

bool StartsWithNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsWhite(static_cast<unsigned char>(line[i]))) ++i;
  std::size_t end = i;
  while (end < line.size() && !IsWhite(static_cast<unsigned char>(line[end]))) ++end;
  double v = 0.0;
  if (ParseRowNumber(line.substr(i, end - i), v)) return true;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  if (i < line.size() && line[i] == '.') ++i;
  return i < line.size() && IsDigit(line[i]);
}

bool IsBlankLine(std::string_view line) {
  for (const char c : line)
    if (!IsWhite(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace vx
