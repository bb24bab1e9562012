#include "formats/sd_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "formats/text_lines.h"
#include "model/filenames.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "model/wing.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/number_text.h"
#include "platform/strformat.h"

namespace vx {

namespace {

std::string WithSdExt(const std::string& name, const char* ext) {
  return NameHasDot(name) ? name : name + ext;
}

// The keyed form starts with '@' as its first character other than white space.
bool IsKeyedForm(std::FILE* f) {
  int c;
  do c = std::getc(f);
  while (c != EOF && std::isspace(c));
  std::rewind(f);
  return c == '@';
}

enum class Key { None, Chord, Tcrat, Coords, Hlx, Hly, Ulx, Uly, Llx, Lly, Remark };

// The keyword of an '@' line, by the three letters after the '@'.
Key KeyOf(const std::string& line) {
  std::string_view letters = std::string_view(line).substr(1);
  struct Entry {
    const char* word;
    Key key;
  };
  static constexpr Entry kTable[] = {
      {"cho", Key::Chord}, {"crd", Key::Chord}, {"tcr", Key::Tcrat}, {"coo", Key::Coords},
      {"hlx", Key::Hlx},   {"hly", Key::Hly},   {"ulx", Key::Ulx},   {"uly", Key::Uly},
      {"llx", Key::Llx},   {"lly", Key::Lly},   {"rem", Key::Remark}};
  for (const Entry& e : kTable)
    if (StartsWithNoCase(letters, e.word)) return e.key;
  return Key::None;
}

// A single-value line: one number and nothing else, read whole by the
// number grammar ("+1.000000" is one; "nan", "1.2.3", "7 x" or a value
// past +/-1e9 are none).
bool OneNumber(const std::string& line, double& value) {
  return ReadReal(TrimNumberText(line), value) == NumberFault::None;
}

// The first token of a line, parted by white space.
std::string FirstToken(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsWhite(static_cast<unsigned char>(line[i]))) ++i;
  std::size_t end = i;
  while (end < line.size() && !IsWhite(static_cast<unsigned char>(line[end]))) ++end;
  return std::string(line.substr(i, end - i));
}

// True when a plain row's first number, its row number, is written as a
// whole number ("2", not "2.5" or "2.0").
bool WholeRowNumber(std::string_view line) {
  int value = 0;
  return ReadWhole(FirstToken(line), value) == NumberFault::None;
}

// The value of a section file's header that is no number, named.
void RefuseHeaderValue(const std::string& path, const std::string& field, const std::string& text) {
  ShowMessage(fs::ShownName(path) + " is defective: " + field + " value " + QuotedToken(text) + " is not a number");
}

}  // namespace

int ReadSdKeyed(std::string& name, double* chord, double* tc, std::vector<Point2>* points,
                int* count, Point2* hinge, Point2* upper, Point2* lower) {
  name = WithSdExt(name, ".SD");
  fs::File f = fs::Open(name, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(name, fs::ShownName(name) + " not found"));
    return 0;
  }
  const int capacity = count ? *count : 30;
  int read = 0;
  if (points) points->clear();
  Key key = Key::None;
  std::string keyword;
  std::string line;
  int result = 1;
  bool more = true;
  while (more && ReadTextLine(f.get(), line)) {
    if (!line.empty() && line[0] == '@') {
      Key k = KeyOf(line);
      if (k != Key::Remark) {
        key = k;
        keyword = line.substr(0, line.find_first_of(" \t\r"));
      }
      continue;
    }
    if (key == Key::Coords) {
      if (!points) continue;
      if (read >= capacity) break;
      double v[2];
      NumberRow row;
      // The rows are "%10.6f%10.6f": fields touch only as 10 columns of 6
      // decimals each; a value more on a row is refused, not dropped.
      if (!ParseNumberRow(line, 2, v, row, RowFields{true, 10, 6}) || row.trailing) {
        // A line of words ends the points; a line that holds a number is a
        // row, and one that is none ("1.2.3", a value cut off, a word in
        // place of its first number) would shift or drop them.
        if (!row.trailing && !IsNumberRowLine(line)) break;
        ShowMessage(fs::ShownName(name) + StrFormat(" is defective: point %d ", read + 1) + RowFault(row, 2));
        result = 0;
        break;
      }
      points->push_back({v[0], v[1]});
      more = ++read < capacity;
      continue;
    }
    double* target = nullptr;
    switch (key) {
      case Key::Chord: target = chord; break;
      case Key::Tcrat: target = tc; break;
      case Key::Hlx: target = hinge ? &hinge->x : nullptr; break;
      case Key::Hly: target = hinge ? &hinge->y : nullptr; break;
      case Key::Ulx: target = upper ? &upper->x : nullptr; break;
      case Key::Uly: target = upper ? &upper->y : nullptr; break;
      case Key::Llx: target = lower ? &lower->x : nullptr; break;
      case Key::Lly: target = lower ? &lower->y : nullptr; break;
      default: break;
    }
    if (!target) continue;
    double value = 0.0;
    if (!OneNumber(line, value)) {
      RefuseHeaderValue(name, keyword, TrimmedCopy(line, static_cast<int>(line.size())));
      result = 0;
      break;
    }
    *target = value;
  }
  if (count) *count = read;
  return result;
}

namespace {
struct Lips {
  fs::FileStamp stamp;
  Point2 upper, lower;
};
// The lips read, one entry per file name; the program's one thread reads
// it. A few section files are in use at a time: past kMaxFiles it starts
// afresh.
ModuleState<std::unordered_map<std::string, Lips>> g_knownLips;
}  // namespace

int ReadSdLips(const std::string& name, Point2& upper, Point2& lower) {
  std::unordered_map<std::string, Lips>& known = *g_knownLips;
  constexpr size_t kMaxFiles = 64;
  std::string path = WithSdExt(name, ".SD");
  fs::FileStamp stamp;
  // Stamped before it is read: a change while reading shows at the next call.
  const bool stamped = fs::StampOf(path, stamp);
  if (stamped) {
    const auto it = known.find(path);
    if (it != known.end() && it->second.stamp == stamp) {
      upper = it->second.upper;
      lower = it->second.lower;
      return 1;
    }
  }
  Point2 u, l;
  if (!ReadSdKeyed(path, nullptr, nullptr, nullptr, nullptr, nullptr, &u, &l)) {
    known.erase(path);
    return 0;
  }
  if (stamped) {
    if (known.size() >= kMaxFiles) known.clear();
    known[path] = Lips{std::move(stamp), u, l};
  }
  upper = u;
  lower = l;
  return 1;
}

int ReadSd(const std::string& name, std::vector<Point2>& points, double* chord, double* teGap,
           double* tc, int capacity) {
  std::string path = WithSdExt(name, ".sd");
  points.clear();
  bool keyed = false;
  {
    fs::File f = fs::Open(path, "r");
    if (!f) return 0;
    keyed = IsKeyedForm(f.get());
    if (!keyed) {
      // The header: the point count, the chord, the trailing-edge gap and
      // the t/c. A value that is no number is refused, named, where the
      // caller asks for the header's values.
      // The header is its first line: "%d%lf%lf%lf", the rest of the line
      // skipped. A value missing from it is named, not taken from the row
      // below (whose numbers would shift into the header).
      double c = 0, gap = 0, t = 0;
      const bool asked = chord || teGap || tc;
      std::string first;
      if (!ReadTextLine(f.get(), first)) return 0;
      std::vector<std::string_view> tokens;
      for (std::size_t i = 0; i < first.size();) {
        while (i < first.size() && IsWhite(static_cast<unsigned char>(first[i]))) ++i;
        const std::size_t start = i;
        while (i < first.size() && !IsWhite(static_cast<unsigned char>(first[i]))) ++i;
        if (i > start) tokens.push_back(std::string_view(first).substr(start, i - start));
      }
      int header = 0;
      if (tokens.empty() || ReadWhole(tokens[0], header) != NumberFault::None) {
        if (asked && !tokens.empty()) RefuseHeaderValue(path, "point count", std::string(tokens[0]));
        return 0;
      }
      const std::pair<const char*, double*> values[] = {{"chord", &c}, {"trailing-edge gap", &gap}, {"t/c", &t}};
      for (std::size_t k = 0; k < 3; ++k) {
        const auto& [field, v] = values[k];
        if (k + 1 >= tokens.size()) {
          if (asked) ShowMessage(fs::ShownName(path) + " is defective: the header line holds no " + field + " value");
          return 0;
        }
        // The header's values are bounded as the keyed form's are.
        if (ReadReal(tokens[k + 1], *v) == NumberFault::None) continue;
        if (asked) RefuseHeaderValue(path, field, std::string(tokens[k + 1]));
        return 0;
      }
      if (chord) *chord = c;
      if (teGap) *teGap = gap;
      if (tc) *tc = t;
      // Rows of a row number, x and y, up to a line that is none.
      std::string line;
      while (static_cast<int>(points.size()) < capacity && ReadTextLine(f.get(), line)) {
        if (IsBlankLine(line)) continue;
        double v[3];
        NumberRow row;
        // The plain rows are a row number, x and y parted by blanks: no
        // fields touch without a sign, and nothing follows the three.
        const bool read = ParseNumberRow(line, 3, v, row, RowFields{false, 0, -1}) && !row.trailing;
        if (!read && !row.trailing && !IsNumberRowLine(line)) break;
        const std::string where =
            fs::ShownName(path) + StrFormat(" is defective: point %d ", static_cast<int>(points.size()) + 1);
        if (!read) {
          ShowMessage(where + RowFault(row, 3));
          points.clear();
          return 0;
        }
        if (!WholeRowNumber(line)) {
          ShowMessage(where + "row number (" + QuotedToken(FirstToken(line)) + ") is not a whole number");
          points.clear();
          return 0;
        }
        points.push_back({v[1], v[2]});
      }
      return static_cast<int>(points.size());
    }
  }
  int count = capacity;
  // The keyed reader reports a missing file itself; the file was there a
  // moment ago, so a failure here is a read error, not a missing file.
  if (!ReadSdKeyed(path, chord, tc, &points, &count, nullptr, nullptr, nullptr)) {
    points.clear();
    return 0;
  }
  if (teGap) *teGap = points.empty() ? 0.0 : points.front().y - points.back().y;
  return count;
}

int CountSdPoints(const std::string& name) {
  fs::File f = fs::Open(WithSdExt(name, ".sd"), "r");
  if (!f) return 0;
  if (!IsKeyedForm(f.get())) {
    int count = 0;
    std::string text;
    return ReadIntField(f.get(), count, 0, text) == 1 ? count : 0;
  }
  std::string line;
  bool inCoords = false;
  int count = 0;
  while (ReadTextLine(f.get(), line)) {
    if (!inCoords) {
      inCoords = StartsWithNoCase(line, "@coo");
      continue;
    }
    if (!line.empty() && line[0] == '@' && !StartsWithNoCase(line, "@rem")) break;
    ++count;
  }
  return count;
}

int WriteSd(const std::string& name, std::span<const Point2> points, double chord, double /*teGap*/,
            double tc, const SdFlapKeys* flap) {
  const std::string path = WithSdExt(name, ".SD");
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) return 0;
  std::FILE* f = out.Get();
  std::fprintf(f, "@crd\n%f\n@tcrat\n%f\n@coords\n", chord, tc);
  for (const Point2& p : points) std::fprintf(f, "%10.6f%10.6f\n", p.x, p.y);
  if (flap)
    std::fprintf(f, "@hlx\n%f\n@hly\n%f\n@ulx\n%f\n@llx\n%f\n", flap->hlx, flap->hly, flap->ulx, flap->llx);
  std::fprintf(f, "@end\n");
  if (!CommitReplacing(out, path)) return 0;
  return static_cast<int>(points.size());
}

std::string FindSectionFile(const std::string& sectionFile, const DirSettings& dirs) {
  std::string base = sectionFile.substr(0, sectionFile.find('.')).substr(0, SectionNameLength);
  for (const std::string* dir : {&dirs.current.sd, &dirs.permanent.sd}) {
    std::string path = fs::Resolve(fs::UpperName(*dir + base + ".SD"));
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace vx
