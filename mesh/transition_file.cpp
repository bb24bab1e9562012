// The end section files of the transition mesh: rows of three numbers,
// read no further than the file's line count and the points a section may
// hold.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/limits.h"
#include "formats/point_rows.h"
#include "formats/sense.h"
#include "mesh/transition.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Lines of the file, counting no further than `most` + 1; -1 when the file
// could not be read.
int CountLinesUpTo(std::FILE* f, int most) {
  std::rewind(f);
  int lines = 0;
  bool lineStart = true;
  for (int ch = std::fgetc(f); ch != EOF && lines <= most; ch = std::fgetc(f)) {
    if (lineStart) ++lines;
    lineStart = ch == '\n';
  }
  if (std::ferror(f)) return -1;
  std::rewind(f);
  return lines;
}

int Unreadable(const std::string& path) {
  ShowMessage(fs::ReadFailure(path, StrFormat("Unable to read %s", fs::ShownName(path).c_str())));
  return -2;
}

// Whether the file's first line holds a digit; rewinds the file.
bool FirstLineHasDigit(std::FILE* f) {
  std::rewind(f);
  int c = std::fgetc(f);
  for (; c != EOF && c != '\n'; c = std::fgetc(f))
    if (c >= '0' && c <= '9') break;
  std::rewind(f);
  return c >= '0' && c <= '9';
}

}  // namespace

int ReadSectionPoints(const std::string& path, std::vector<Point3>& points, int limit) {
  points.clear();
  fs::File file = fs::Open(path, "r");
  // A file that is there but cannot be opened is not "not found".
  if (!file) return fs::Exists(path) ? Unreadable(path) : -1;
  std::FILE* f = file.get();
  int n = limit;
  if (n < 0) {
    n = CountLinesUpTo(f, MaxSectionFilePoints);
    if (n < 0) return Unreadable(path);
    if (n > MaxSectionFilePoints) {
      ShowMessage(TooLargeMessage(path, StrFormat("more than %d section points", MaxSectionFilePoints)));
      return -2;
    }
  }
  n = std::min(n, MaxSectionFilePoints);
  points.reserve(static_cast<size_t>(std::min(n, 4096)));
  // A row that is no point ends the file's use, not its rows: the sections
  // made from the rows before it would be taken for the whole.
  const std::string shown = fs::ShownName(path);
  int row = 0;
  std::string text;
  const int read = ReadPointValues(f, 3, n, points, row, text);
  // The rows before a failed read are not the section.
  if (std::ferror(f)) {
    points.clear();
    return Unreadable(path);
  }
  // A first line without a digit (a title, or no rows at all) gives no
  // points, which the callers report as such.
  if (read < 0 && row == 1 && !FirstLineHasDigit(f)) {
    points.clear();
    return 0;
  }
  if (read < 0) {
    if (text.empty())
      ShowMessage(StrFormat("%s is defective: row %d holds fewer than 3 numbers", shown.c_str(), row));
    else
      ShowMessage(StrFormat("%s is defective: row %d (%s) is not a number", shown.c_str(), row,
                            QuotedToken(text).c_str()));
    points.clear();
    return -2;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& p = points[i];
    if (!WithinDataLimit(p.x) || !WithinDataLimit(p.y) || !WithinDataLimit(p.z)) {
      ShowMessage(StrFormat("%s is defective: row %zu (%g, %g, %g) is not a number within +/-%g", shown.c_str(),
                            i + 1, p.x, p.y, p.z, MaxDataValue));
      points.clear();
      return -2;
    }
  }
  return static_cast<int>(points.size());
}

}  // namespace vx
