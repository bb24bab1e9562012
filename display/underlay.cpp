#include "display/underlay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>
#include <vector>

#include "display/draw.h"
#include "geometry/transform.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace {

// Rows of a file read between two pumps.
constexpr long kRowsPerPump = 1024;

// Reads one line of at most ScriptLineLength characters, its line feed
// included when it fits (a longer line goes on as the next line). False at
// the end of the file with nothing read.
bool ReadLine(std::FILE* f, std::string& line) {
  line.clear();
  int c = 0;
  while (static_cast<int>(line.size()) < ScriptLineLength && (c = std::fgetc(f)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

// True for a line with nothing on it but its line end (and blanks), which
// ends a block.
bool IsEmptyLine(const std::string& line) {
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A number at the start of a piece, 0 when it holds none.
double PieceValue(std::string_view piece) {
  double v = 0.0;
  const char* b = piece.data();
  if (!piece.empty() && *b == '+') ++b;
  if (std::from_chars(b, piece.data() + piece.size(), v).ec != std::errc{}) return 0.0;
  return v;
}

// The numbers of a row, at most three, each read whole by the row reader
// (fields that touch split): one to three when it holds that many, three
// when it starts with three and holds more; 0 for any other line (a word
// line, a word among its first numbers), which no column count takes.
int RowNumbers(const std::string& line, std::vector<double>& values) {
  double v[3];
  int k = RowNumberCount(line, v, true);
  NumberRow row;
  if (k == 0 && ParseNumberRow(line, 3, v, row, true)) k = 3;
  values.assign(v, v + k);
  return k;
}

// Splits a row into its first `n` pieces: leading blanks are skipped, a comma
// ends a piece, and so does each run of blanks (and tabs, when `tabs`); a
// comma followed by blanks leaves an empty piece, read as 0.
void ReadPieces(const std::string& line, bool tabs, double* out, int n) {
  // A row of fixed columns whose fields touch ("    0.0000-1000.0000") is
  // split as its writer laid it out (rows with commas are script rows,
  // whose fields never touch).
  NumberRow row;
  const bool fixed = line.find(',') == std::string::npos && (tabs || line.find('\t') == std::string::npos);
  if (fixed && ParseNumberRow(line, n, out, row)) return;
  std::fill(out, out + n, 0.0);
  auto blank = [tabs](char c) { return c == ' ' || (tabs && c == '\t'); };
  std::size_t i = 0;
  const std::size_t end = std::min(line.find_first_of("\r\n"), line.size());
  while (i < end && blank(line[i])) ++i;
  int k = 0;
  std::size_t start = i;
  while (k < n) {
    if (i >= end) {
      out[k] = PieceValue(std::string_view(line).substr(start, i - start));
      break;
    }
    const char c = line[i];
    if (c == ',') {
      out[k++] = PieceValue(std::string_view(line).substr(start, i - start));
      start = ++i;
    } else if (blank(c)) {
      out[k++] = PieceValue(std::string_view(line).substr(start, i - start));
      while (i < end && blank(line[i])) ++i;
      start = i;
    } else {
      ++i;
    }
  }
}

// A point buffer of ScriptBufferPoints, halved until it can be had.
template <typename P>
std::vector<P> PointBuffer() {
  for (std::size_t n = ScriptBufferPoints; n >= 2; n /= 2) {
    try {
      std::vector<P> buffer;
      buffer.reserve(n);
      return buffer;
    } catch (const std::bad_alloc&) {
    }
  }
  return {};
}

bool HasScriptExtension(const std::string& path) {
  const std::string name = fs::NamePart(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "scr";
}

// The extent of the file's points; `found` tells whether any line was used.
int Extent(const std::string& path, ViewBox& box, bool& found) {
  found = false;
  int columns = 0;
  // A file whose first line holds no number has no column to measure.
  if (ScriptFormat(path, columns) < 0 || columns < 1 || columns > 3) return 0;
  fs::File f = fs::Open(path, "r");
  if (!f) return 0;
  std::string line;
  std::vector<double> v;
  // The rows pump messages: Esc, or the application quitting, stops the
  // measuring (0: nothing measured).
  BusyScope busy;
  for (long row = 0; ReadLine(f.get(), line); ++row) {
    if (row % kRowsPerPump == 0 && StopRequested()) return 0;
    if (RowNumbers(line, v) != columns) continue;
    double x = v[0], y = columns > 1 ? v[1] : 0.0;
    if (columns == 3) {
      Point3 p{v[0], v[1], v[2]};
      TransformPts(std::span<Point3>(&p, 1), View().viewMatrix);
      x = p.x;
      y = p.y;
    }
    if (!found) {
      box = {y, y, x, x};
      found = true;
    } else {
      box[0] = std::max(box[0], y);
      box[1] = std::min(box[1], y);
      box[2] = std::min(box[2], x);
      box[3] = std::max(box[3], x);
    }
  }
  return columns;
}

// Turns the points of a buffer load from `from` on by the view matrix.
void Turn(std::vector<Point3>& points, std::size_t from) {
  if (from < points.size())
    TransformPts(std::span<Point3>(points).subspan(from), View().viewMatrix);
}

}  // namespace

int ScriptFormat(const std::string& path, int& columns) {
  columns = 0;
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage("No file");
    return -1;
  }
  std::string word;
  ReadWord(f.get(), word, ScriptLineLength + 1);
  if (word == "3DMESH") {
    ShowMessage("Mesh files cannot be imported");
    return -1;
  }
  if (word == "3DPOLY") {
    columns = 3;
    return 1;
  }
  if (word == "PLINE") {
    columns = 2;
    return 1;
  }
  if (!word.empty() && (word[0] == 'P' || (word.size() > 2 && word[2] == 'P'))) {
    ShowMessage("Unrecognized script file format: " + fs::ShownName(path));
    return -1;
  }
  std::rewind(f.get());
  std::string line;
  ReadLine(f.get(), line);
  std::vector<double> v;
  columns = RowNumbers(line, v);
  return 0;
}

int ScriptExtent(const std::string& path, ViewBox& box) {
  bool found = false;
  return Extent(path, box, found);
}

int ShowScript(const std::string& path, const Records& records, int colour) {
  int columns = 0;
  const int kind = ScriptFormat(path, columns);
  // A file whose first line holds fewer than two numbers has no points to draw.
  if (kind < 0 || columns < 2) return 0;
  const bool three = columns == 3;
  const bool script = kind == 1;
  // The rows pump messages, those of the measuring too: Esc, or the
  // application quitting, stops the drawing before the next block of rows
  // (0: not drawn whole).
  BusyScope busy;

  ViewState& view = View();
  if (view.refitNeeded) {
    ViewBox box = view.area.Box();
    bool found = false;
    if (Extent(path, box, found) != 0 && found) {
      // A file of one point (or of points on one line) still gets a window.
      if (box[0] == box[1]) box[0] += 1.0, box[1] -= 1.0;
      if (box[2] == box[3]) box[2] -= 1.0, box[3] += 1.0;
      SetViewArea(box, 1.05, 0);
      view.viewCode = Views::Free;
      SetFitKind(4);
      view.refitNeeded = 0;
    }
  }

  fs::File f = fs::Open(path, "r");
  if (!f) return 0;
  std::vector<Point3> points = PointBuffer<Point3>();
  const std::size_t capacity = points.capacity();
  if (capacity < 2) return 0;

  DisplayDC display(records.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return 0;
  const int marks = records.option(OptionSlot::MarkPoints);

  // Draws the buffer load; `turnFrom` is where the points not yet turned
  // start (a continued block carries its last drawn point over).
  auto draw = [&](std::size_t turnFrom) {
    if (three) {
      Turn(points, turnFrom);
      ShowLine3(*dc, points, colour, PenSolid, 0, marks);
    } else {
      std::vector<Point2> flat(points.size());
      std::transform(points.begin(), points.end(), flat.begin(), [](const Point3& p) { return Point2{p.x, p.y}; });
      ShowLine(*dc, flat, colour, PenSolid, 0, marks);
    }
  };

  long row = 0;
  std::string line;
  bool atEnd = false;
  while (!atEnd) {
    if (SkipBlanks(f.get()) == 0) break;
    if (script) SkipToChar(f.get(), '\n');
    points.clear();
    std::size_t fresh = 0;  // first point of this load not yet drawn
    for (;;) {
      if (row++ % kRowsPerPump == 0 && StopRequested()) return 0;
      if (!ReadLine(f.get(), line)) {
        atEnd = true;
        break;
      }
      if (IsEmptyLine(line)) break;
      double v[3];
      ReadPieces(line, true, v, three ? 3 : 2);
      points.push_back({v[0], v[1], three ? v[2] : 0.0});
      if (points.size() == capacity) {
        draw(fresh);
        const Point3 last = points.back();
        points.clear();
        points.push_back(last);
        fresh = 1;
      }
    }
    if (points.size() > fresh) draw(fresh);
  }
  dc->Flush();
  return 1;
}

void TurnPlotFrame(PlotFrame& frame) {
  frame.x += frame.turnOffset;
  frame.y -= frame.turnOffset;
  frame.turnOffset = -frame.turnOffset;
  std::swap(frame.width, frame.height);
  frame.turned = !frame.turned;
}

void DrawPlotFrame(const PlotFrame& frame, DeviceContext& dc) {
  DrawPlotFrame(Point2{frame.x, frame.y}, Point2{frame.width, frame.height}, dc);
}

bool InsidePlotFrame(const PlotFrame& frame, double x, double y) {
  return x > frame.x && x < frame.x + frame.width && y > frame.y && y < frame.y + frame.height;
}

int PlotScriptFile(DeviceContext& dc, const std::string& path, int columns, double ticks, int /*label*/,
                   const PlotFrame& frame, double plotAreaWidth) {
  View().plotWindow = {frame.y + frame.height, frame.y, frame.x, frame.x + frame.width};
  fs::File f = fs::Open(path, "r");
  if (!f) return 0;
  const bool script = HasScriptExtension(path);
  const bool three = columns == 3;
  std::vector<Point3> points = PointBuffer<Point3>();
  const std::size_t capacity = std::max<std::size_t>(points.capacity(), 1);

  int pen = 0;
  auto plot = [&] {
    if (three) {
      Turn(points, 0);
      pen = PlotLine3(dc, points, pen);
    } else {
      std::vector<Point2> flat(points.size());
      std::transform(points.begin(), points.end(), flat.begin(), [](const Point3& p) { return Point2{p.x, p.y}; });
      pen = PlotLine(dc, flat, pen);
    }
    points.clear();
  };

  std::string line;
  bool atEnd = false;
  while (!atEnd) {
    int c = 0;
    while ((c = std::fgetc(f.get())) == '\n') {
    }
    if (c == EOF) break;
    std::ungetc(c, f.get());
    if (script) SkipToChar(f.get(), '\n');
    pen = 0;
    points.clear();
    for (;;) {
      if (!ReadLine(f.get(), line)) {
        atEnd = true;
        break;
      }
      if (IsEmptyLine(line)) break;
      double v[3];
      ReadPieces(line, false, v, three ? 3 : 2);
      points.push_back({v[0], v[1], three ? v[2] : 0.0});
      if (points.size() >= capacity) plot();
    }
    if (!points.empty()) plot();
  }
  if (ticks > 0.0) PlotGridCrosses(Point2{frame.x, frame.y}, ticks, plotAreaWidth, dc);
  return 1;
}

}  // namespace vx
