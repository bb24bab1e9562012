#include "model/number_row.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/tokenizer.h"
#include "platform/number_text.h"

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

// A word that spells a value that is no number ("nan", "inf",
// "infinity", any case, maybe signed), read as that value.
bool SpellsNonFinite(std::string_view token, double& value) {
  const bool minus = !token.empty() && token.front() == '-';
  if (!token.empty() && (token.front() == '-' || token.front() == '+')) token.remove_prefix(1);
  const auto spells = [&](std::string_view spelled) {
    return token.size() == spelled.size() &&
           std::equal(token.begin(), token.end(), spelled.begin(), [](char a, char b) { return (a | 0x20) == b; });
  };
  if (spells("nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (spells("inf") || spells("infinity")) {
    value = std::numeric_limits<double>::infinity();
  } else {
    return false;
  }
  if (minus) value = -value;
  return true;
}

// Splits a token where a sign follows a digit or a point: the fields of a
// fixed-column row that touch. Appends the numbers to `out`; false (nothing
// appended) when a piece is no number. Numbers that touch without a sign
// between them are split only by the layout's fields (`fields`): each piece
// with the row's decimals, and each after the first at least a field wide.
bool SplitAtSigns(std::string_view token, std::vector<double>& out, const RowFields& fields, int rowDecimals) {
  std::vector<double> pieces;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= token.size(); ++i) {
    const bool cut = i == token.size() ||
                     ((token[i] == '-' || token[i] == '+') && (IsDigit(token[i - 1]) || token[i - 1] == '.'));
    if (!cut) continue;
    double v = 0.0;
    const std::string_view piece = token.substr(start, i - start);
    if (ParseRowNumber(piece, v)) {
      pieces.push_back(v);
    } else {
      // "%.Nf" fields that overflow their width touch without a sign
      // between them ("4999.500000599.940000"). The decimals are the
      // row's: the layout's, else those of the row's whole numbers, else
      // those the last number of the piece shows. A piece with another
      // count ("0.997.69" in a row of 6 decimals) is a typing fault.
      if (!fields.touching) return false;
      const std::size_t point = piece.rfind('.');
      if (point == std::string_view::npos || piece.find('.') == point) return false;
      const int decimals = rowDecimals >= 0 ? rowDecimals : static_cast<int>(piece.size() - point - 1);
      if (decimals <= 0) return false;
      std::vector<std::string_view> numbers;
      SplitTouching(piece, decimals, numbers);
      if (numbers.size() < 2) return false;
      for (std::size_t k = 0; k < numbers.size(); ++k) {
        const std::string_view number = numbers[k];
        if (Decimals(number) != decimals || !ParseRowNumber(number, v)) return false;
        // A number that touches the one before it filled its field.
        if (k > 0 && number.size() < static_cast<std::size_t>(fields.width)) return false;
        pieces.push_back(v);
      }
    }
    start = i;
  }
  out.insert(out.end(), pieces.begin(), pieces.end());
  return true;
}

// The decimals of the row's numbers that stand whole with one point: the
// count the layout wrote them with; -1 when none does.
int RowDecimals(std::string_view line, bool commas) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Separates(line[i], commas)) ++i;
    const std::size_t start = i;
    while (i < line.size() && !Separates(line[i], commas)) ++i;
    const std::string_view token = line.substr(start, i - start);
    double v = 0.0;
    if (!token.empty() && ParseRowNumber(token, v) && Decimals(token) >= 0) return Decimals(token);
  }
  return -1;
}

// The row split at a width of length / fields: every field a number with a
// decimal point, all with the same decimals. (Without a point a short row
// of digits, "123", would pass for three fields of width 1.)
bool SplitAtWidth(std::string_view line, int fields, double* values, const RowFields& layout) {
  if (!layout.touching) return false;
  while (!line.empty() && IsWhite(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  const std::size_t n = static_cast<std::size_t>(fields);
  if (fields <= 0 || line.size() < n || line.size() % n != 0) return false;
  const std::size_t width = line.size() / n;
  if (width < static_cast<std::size_t>(layout.width)) return false;
  int decimals = 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::string_view field = line.substr(k * width, width);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (!ParseRowNumber(field, values[k])) return false;
    const int d = Decimals(field);
    if (d < 0 || (k > 0 && d != decimals) || (layout.decimals >= 0 && d != layout.decimals)) return false;
    decimals = d;
  }
  return true;
}

}  // namespace

bool ParseRowNumber(std::string_view token, double& value) {
  // The token is read by the one number grammar, with no bound of its own:
  // the reader of the row bounds its values and names them.
  double v = 0.0;
  switch (ReadReal(token, v, std::numeric_limits<double>::max())) {
    case NumberFault::None:
      value = v;
      return true;
    case NumberFault::OutOfRange:
      // Past a double: an infinity of its sign, for the caller to refuse.
      value = token.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
      return true;
    default:
      break;
  }
  double spelled = 0.0;
  if (!SpellsNonFinite(token, spelled)) return false;
  value = spelled;
  return true;
}

bool ParseNumberRow(std::string_view line, int fields, double* values, NumberRow& row, bool commas) {
  return ParseNumberRow(line, fields, values, row, RowFields{}, commas);
}

bool ParseNumberRow(std::string_view line, int fields, double* values, NumberRow& row, const RowFields& layout,
                    bool commas) {
  row = NumberRow{};
  const int rowDecimals = layout.decimals >= 0 ? layout.decimals : RowDecimals(line, commas);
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
    if (!SplitAtSigns(token, read, layout, rowDecimals)) {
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
  if (SplitAtWidth(line, fields, values, layout)) {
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

bool NumberLike(std::string_view token) {
  double v = 0.0;
  if (SpellsNonFinite(token, v)) return true;
  bool digit = false;
  for (const char c : token) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return digit;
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

bool LineHoldsNumber(std::string_view line, bool commas) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Separates(line[i], commas)) ++i;
    const std::size_t start = i;
    while (i < line.size() && !Separates(line[i], commas)) ++i;
    if (i > start && NumberLike(line.substr(start, i - start))) return true;
  }
  return false;
}

void SplitTouching(std::string_view token, int decimals, std::vector<std::string_view>& pieces) {
  pieces.clear();
  std::size_t start = 0;
  const auto add = [&](std::size_t end) {
    std::string_view piece = token.substr(start, end - start);
    // A piece of "%.Nf" numbers that touch without a sign between them
    // holds more than one point: the first ends N digits after its point.
    while (decimals > 0) {
      const std::size_t point = piece.find('.');
      if (point == std::string_view::npos || piece.find('.', point + 1) == std::string_view::npos) break;
      std::size_t digits = point + 1;
      while (digits < piece.size() && IsDigit(piece[digits])) ++digits;
      const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
      // Only a run of digits that goes on to the next point is cut.
      if (digits >= piece.size() || piece[digits] != '.' || digits <= cut) break;
      pieces.push_back(piece.substr(0, cut));
      piece.remove_prefix(cut);
    }
    pieces.push_back(piece);
    start = end;
  };
  for (std::size_t i = 1; i < token.size(); ++i)
    if ((token[i] == '-' || token[i] == '+') && (IsDigit(token[i - 1]) || token[i - 1] == '.')) add(i);
  add(token.size());
}

bool IsBlankLine(std::string_view line) {
  for (const char c : line)
    if (!IsWhite(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace vx
