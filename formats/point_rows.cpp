#include "formats/point_rows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/fixed_text.h"
#include "formats/sense.h"
#include "formats/text_lines.h"
#include "model/filenames.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/number_text.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The decimals of the number the row ends with: the digits after its last
// point; -1 when it ends with no such number (a blank, a whole number).
int TrailingDecimals(std::string_view row) {
  std::size_t digits = 0;
  while (digits < row.size() && std::isdigit(static_cast<unsigned char>(row[row.size() - 1 - digits]))) ++digits;
  if (digits == row.size() || row[row.size() - 1 - digits] != '.') return -1;
  return static_cast<int>(digits);
}

// Whether a field of `text` that fills or overflows its width needs a blank
// before it. Fixed-column rows have no separator ("%*.*f%*.*f"), so such a
// field touches the field before it, and a reader tells the two apart by
// a sign ("0.0000-1000.0000") or, with decimals, by the second point
// ("0.000012000.0000" at 4 decimals). A number that starts with a digit
// and has no point (a whole number, "%.0f"), or another count of decimals
// than the number before it, could not be told from the digits before it:
// it alone keeps one blank.
bool KeepsBlank(std::string_view row, std::string_view text) {
  if (row.empty() || IsWhite(static_cast<unsigned char>(row.back()))) return false;
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return true;
  const int decimals = static_cast<int>(text.size() - point - 1);
  return decimals == 0 || TrailingDecimals(row) != decimals;
}

void AppendPadded(std::string& row, std::string_view text, int width) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (text.size() >= w) {
    if (KeepsBlank(row, text)) row.push_back(' ');
  } else {
    row.append(w - text.size(), ' ');
  }
  row += text;
}

}  // namespace

void AppendField(std::string& row, double value, int width, int decimals) {
  // The same text as "%.*f", without printf's cost on long row files: the
  // number and the blanks before it are put together in one buffer.
  char buffer[kFieldRoom];
  // The rule of KeepsBlank for the text "%.*f" gives: it starts with a
  // digit unless the sign bit is set, and has `decimals` after a point.
  const bool separate = !std::signbit(value) && !row.empty() && !IsWhite(static_cast<unsigned char>(row.back())) &&
                        (decimals <= 0 || TrailingDecimals(row) != decimals);
  if (const char* end = FixedFieldAt(buffer, value, width, decimals, separate)) {
    row.append(buffer, static_cast<size_t>(end - buffer));
    return;
  }
  std::string text;
  AppendFixed(text, value, decimals);
  AppendPadded(row, text, width);
}

void AppendSpacedField(std::string& row, double value, int width, int decimals) {
  const std::size_t at = row.size();
  AppendField(row, value, width, decimals);
  if (at > 0 && row[at] != ' ') row.insert(at, 1, ' ');
}

void AppendField(std::string& row, int value, int width) {
  AppendPadded(row, std::to_string(value), width);
}

void AppendField(std::string& row, const std::string& text, int width) {
  AppendPadded(row, text, width);
}

namespace {

// The numbers of a line of points, in order: a row as the writers lay it
// out (`dims` fields, which may touch), or any count of numbers apart or
// touching at their signs. False, with `bad` the token, when anything
// other than a number stands in it.
bool LineNumbers(std::string_view line, int dims, std::vector<double>& numbers, std::string& bad) {
  NumberRow r;
  numbers.assign(line.size() + static_cast<size_t>(dims) + 1, 0.0);
  if (ParseNumberRow(line, dims, numbers.data(), r, true) && !r.trailing) {
    numbers.resize(static_cast<size_t>(dims));
    return true;
  }
  // More numbers than a line holds: the row ends first, all its numbers
  // counted, or stops at a token that is none.
  ParseNumberRow(line, static_cast<int>(line.size()) + 1, numbers.data(), r, true);
  if (!r.bad.empty()) {
    bad = r.bad;
    return false;
  }
  const int count = r.count;
  ParseNumberRow(line, count, numbers.data(), r, true);
  numbers.resize(static_cast<size_t>(count));
  return true;
}

}  // namespace

namespace {

// A mesh script's head is the word "3DMESH" and then its row and column
// counts, each on a line of its own: they count the points, they are none.
bool IsMeshWord(std::string_view line) {
  const std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return false;
  std::size_t e = line.find_last_not_of(" \t\r\x1a");
  std::string_view word = line.substr(b, e + 1 - b);
  if (word.size() != 6) return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != "3DMESH"[i]) return false;
  return true;
}

// True for a line of the mesh head's counts: one whole number.
bool IsHeadCount(std::string_view line) {
  double v[3];
  return RowNumberCount(line, v, true) == 1 && v[0] >= 0 && v[0] == std::floor(v[0]);
}

}  // namespace

int ReadPointNumbers(std::FILE* f, int dims, int capacity, std::vector<Point3>& points, int& row,
                     std::string& text) {
  points.clear();
  row = 0;
  text.clear();
  std::string line;
  std::vector<double> numbers;
  double v[3] = {0.0, 0.0, 0.0};
  int held = 0;  // numbers of the point under way
  bool started = false;
  int headCounts = 0;  // count lines of a mesh head still to pass over
  while (static_cast<int>(points.size()) < capacity && ReadTextLine(f, line)) {
    ++row;
    if (IsMeshWord(line)) {
      headCounts = 2;
      continue;
    }
    if (headCounts > 0 && IsHeadCount(line)) {
      --headCounts;
      continue;
    }
    headCounts = 0;
    // Lines before the first that starts with a number are its header.
    if (!started && !StartsWithNumber(line)) continue;
    started = true;
    // A line of words between the rows ("PLINE" or "3DPOLY" of a script
    // of several lines) is passed over; a line that holds a number is a
    // row of numbers only.
    if (!LineHoldsNumber(line, true)) continue;
    if (!LineNumbers(line, dims, numbers, text)) return -1;
    // A row holds one point, as every writer lays it out. One that holds
    // another count (a value too many or too few, a decimal comma, two
    // points) would shift or drop the points after it: it is refused.
    if (numbers.size() != static_cast<size_t>(dims)) {
      text = TrimmedCopy(line, static_cast<int>(line.size()));
      return -2;
    }
    for (const double n : numbers) {
      v[held++] = n;
      if (held < dims) continue;
      points.push_back({v[0], v[1], dims == 3 ? v[2] : 0.0});
      held = 0;
      if (static_cast<int>(points.size()) == capacity) break;
    }
  }
  return static_cast<int>(points.size());
}

int ReadPointValues(std::FILE* f, int dims, int capacity, std::vector<Point3>& points, int& row,
                    std::string& text) {
  points.clear();
  row = 0;
  text.clear();
  std::string line;
  while (static_cast<int>(points.size()) < capacity && ReadTextLine(f, line)) {
    if (IsBlankLine(line)) continue;
    double v[3] = {0.0, 0.0, 0.0};
    NumberRow r;
    if (!ParseNumberRow(line, dims, v, r, true) || r.trailing) {
      // A row short of a number keeps `text` empty; one holding more than
      // its numbers is quoted whole.
      row = static_cast<int>(points.size()) + 1;
      text = r.trailing ? TrimmedCopy(line, static_cast<int>(line.size())) : r.bad;
      return -1;
    }
    points.push_back({v[0], v[1], dims == 3 ? v[2] : 0.0});
  }
  return static_cast<int>(points.size());
}

int FirstLineNumberCount(std::FILE* f) {
  std::rewind(f);
  std::string line;
  int count = 0;
  int headCounts = 0;  // count lines of a mesh head still to pass over
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF || c == '\n') {
      const bool meshWord = IsMeshWord(line);
      if (meshWord || (headCounts > 0 && IsHeadCount(line))) {
        headCounts = meshWord ? 2 : headCounts - 1;
        if (c == EOF) break;
        line.clear();
        continue;
      }
      headCounts = 0;
      // A row of fields that touch counts as its fields.
      // A line of words ("3DPOLY" too: no 3 and a word) holds none.
      double v[3];
      count = RowNumberCount(line, v, true);
      if (count == 0 && LineHoldsNumber(line, true)) count = static_cast<int>(NumberListEntries(line).size());
      if (count > 0 || c == EOF) break;
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::rewind(f);
  return count;
}

bool WritePointRows(std::FILE* f, const std::vector<Point3>& points, int dims, int width,
                    int decimals, const std::function<bool(size_t)>& stop) {
  std::string row;
  for (size_t i = 0; i < points.size(); ++i) {
    if (stop && stop(i)) return false;
    const Point3& p = points[i];
    row.clear();
    AppendField(row, p.x, width, decimals);
    AppendField(row, p.y, width, decimals);
    if (dims == 3) AppendField(row, p.z, width, decimals);
    row.push_back('\n');
    if (std::fputs(row.c_str(), f) < 0) return false;
  }
  return std::fputc('\n', f) != EOF && std::fflush(f) == 0;
}

// ---- Point-list files --------------------------------------------------------

namespace {

bool IsHeader(const std::string& line) {
  for (const char c : line)
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return true;
  return false;
}

// The count of numbers of a point file's first row: 3, 2 or 1 when the row
// holds exactly that many (fields that touch included), else its count of
// fields.
int RowColumns(const std::string& line) {
  double v[3];
  const int k = RowNumberCount(line, v);
  return k > 0 ? k : CountFields(line + "\n");
}

}  // namespace

int ReadPointFile(const std::string& name, std::vector<Point3>& points, int& columns) {
  points.clear();
  columns = 0;
  fs::File f = fs::Open(name, "r");
  if (!f) return 0;
  const int lines = CountLines(f.get());
  std::string line;
  ReadTextLine(f.get(), line);
  const bool header = IsHeader(line);
  if (header) ReadTextLine(f.get(), line);
  columns = RowColumns(line);
  std::rewind(f.get());
  if (header) SkipLines(f.get(), 1);
  auto refuse = [&](const std::string& what) {
    ShowMessage(StrFormat("%s is defective: point %d ", fs::ShownName(name).c_str(),
                          static_cast<int>(points.size()) + 1) +
                what);
    points.clear();
    return -1;
  };
  if (columns >= 1 && columns <= 3) {
    points.reserve(static_cast<size_t>(lines));
    // The rows end at the end of the file; anything else where a row
    // belongs (a word, a row short of a number or holding one more) would
    // leave the rows before it taken for the whole list, or shift the
    // values after it.
    while (static_cast<int>(points.size()) < lines && ReadTextLine(f.get(), line)) {
      if (IsBlankLine(line)) continue;
      double v[3] = {0.0, 0.0, 0.0};
      NumberRow r;
      if (!ParseNumberRow(line, columns, v, r) || r.trailing) return refuse(RowFault(r, columns));
      if (!WithinDataLimit(v[0]) || !WithinDataLimit(v[1]) || !WithinDataLimit(v[2]))
        return refuse(StrFormat("(%g, %g, %g) is not a number within +/-%g", v[0], v[1], v[2], MaxDataValue));
      points.push_back({v[0], v[1], v[2]});
    }
  }
  points.shrink_to_fit();
  return static_cast<int>(points.size());
}

int CountPointRows(const std::string& name, std::vector<Point3>& points, int skip, int max) {
  points.clear();
  fs::File f = fs::Open(name, "r");
  if (!f) return -1;
  if (skip > 0) SkipLines(f.get(), skip);
  std::string line;
  while (static_cast<int>(points.size()) < max && ReadTextLine(f.get(), line)) {
    if (IsBlankLine(line)) continue;
    double v[3];
    NumberRow r;
    if (!ParseNumberRow(line, 3, v, r) || r.trailing) break;
    points.push_back({v[0], v[1], v[2]});
  }
  return static_cast<int>(points.size());
}

int WritePointFile(const std::string& name, const std::vector<Point3>& points, int width,
                   int decimals) {
  fs::ReplacingFile out(name);
  if (!out.IsOpen()) {
    ShowMessage("Unable to open " + fs::ShownName(name));
    return 0;
  }
  if (!WritePointRows(out.Get(), points, 3, width, decimals)) {
    ShowMessage(fs::WithCause("Unable to write " + fs::ShownName(name)));
    return 0;
  }
  return CommitReplacing(out, name);
}

namespace {

// Rows are put together in a block of their own, handed to the stream
// with one call when it is full: a call per row costs more than the row.
class RowBlock {
 public:
  explicit RowBlock(std::FILE* f) : f_(f) {}

  // Where the next row is formatted in place, with kRowRoom there.
  char* Room() {
    if (sizeof text_ - used_ < kRowRoom) Flush();
    return text_ + used_;
  }
  void Took(char* end) { used_ = static_cast<size_t>(end - text_); }

  void Append(const std::string& row) {
    if (used_ + row.size() > sizeof text_) Flush();
    if (row.size() > sizeof text_) {
      std::fwrite(row.data(), 1, row.size(), f_);
      return;
    }
    std::memcpy(text_ + used_, row.data(), row.size());
    used_ += row.size();
  }

  void Flush() {
    if (used_ > 0) std::fwrite(text_, 1, used_, f_);
    used_ = 0;
  }

  // A row of three fields, their separators and its line feed.
  static constexpr size_t kRowRoom = 3 * (kFieldRoom + 1) + 1;

 private:
  std::FILE* f_;
  size_t used_ = 0;
  char text_[1 << 15];
};

// The row of `n` numbers formatted from `out` (fixed columns by `row`),
// without its line feed; returns its end, or null for a number
// FixedFieldAt leaves alone.
char* FormatRow(char* out, const double* v, int n, const PointRowForm& form, const FixedRow& row) {
  if (!form.script) return row.At(out, v, n);
  for (int k = 0; k < n && out != nullptr; ++k) {
    if (k > 0) *out++ = ',';
    out = FixedFieldAt(out, v[k], 0, form.decimals, false);
  }
  return out;
}

// The same row built field by field, each number exactly.
std::string RowText(const double* v, int n, const PointRowForm& form) {
  std::string text;
  for (int k = 0; k < n; ++k) {
    if (form.script) {
      if (k > 0) text.push_back(',');
      AppendFixed(text, v[k], form.decimals);
    } else {
      AppendField(text, v[k], form.width, form.decimals);
    }
  }
  return text;
}

// The row of `n` numbers in `v` and its line feed, into the block.
void WriteRow(RowBlock& block, const double* v, int n, const PointRowForm& form, const FixedRow& row) {
  if (char* end = FormatRow(block.Room(), v, n, form, row)) {
    *end++ = '\n';
    block.Took(end);
  } else {
    block.Append(RowText(v, n, form) + '\n');
  }
}

}  // namespace

int WritePoints(const Point2* pts2, const Point3* pts3, int count, int firstRow,
                const PointRowForm& form, std::FILE* f, std::vector<std::string>* rowTable) {
  if ((pts2 == nullptr) == (pts3 == nullptr) || count <= 0) return firstRow;
  const bool toTable = !form.script && rowTable != nullptr && f == stdout;
  int last = count - 1, step = 1, first = 0;
  if (form.reversed) {
    first = count - 1 - form.leftOut;
    last = 0;
    step = -1;
    if (first < 0) return firstRow;
  }
  int row = firstRow;
  RowBlock block(f);
  const FixedRow columns(form.width, form.decimals);
  const int n = form.dims == 3 ? 3 : 2;
  for (int i = first;; i += step) {
    double v[3];
    if (pts3) {
      const Point3& p = pts3[i];
      if (n == 3) {
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
      } else if (form.planeTo2D == 1) {
        v[0] = p.x, v[1] = p.z;
      } else if (form.planeTo2D == 2) {
        v[0] = p.y, v[1] = p.z;
      } else {
        v[0] = p.x, v[1] = p.y;
      }
    } else {
      const Point2& p = pts2[i];
      const double c = form.third;
      if (n == 2) {
        v[0] = p.x, v[1] = p.y;
      } else if (form.planeTo3D == 1) {
        v[0] = c, v[1] = p.x, v[2] = p.y;
      } else if (form.planeTo3D == 2) {
        v[0] = p.y, v[1] = p.x, v[2] = c;
      } else {
        v[0] = p.x, v[1] = c, v[2] = p.y;
      }
    }
    if (toTable) {
      if (row >= 0) {
        if (rowTable->size() <= static_cast<size_t>(row)) rowTable->resize(static_cast<size_t>(row) + 1);
        (*rowTable)[static_cast<size_t>(row)] = RowText(v, n, form);
      }
    } else {
      WriteRow(block, v, n, form, columns);
    }
    ++row;
    if (i == last) break;
  }
  block.Flush();
  return row;
}

}  // namespace vx
