/*
 * Writes outlines as DXF polylines and cuts the tail off an existing drawing so that another
 * polyline can join it. Both DxfOutline overloads go through one template, which differs only in
 * how a point becomes a vertex and calls the record writers in file order: head, polyline, flags,
 * vertices, tail. The flags and the vertices must be given the same kind.
 */
#include "display/export/dxf.h"

#include <cstring>

#include "formats/fixed_text.h"
#include "model/filenames.h"
#include "model/outline_sides.h"
#include "platform/messages.h"

namespace vx {

namespace {

void Put(std::FILE* f, const char* text) { std::fputs(text, f); }

// One line of `in` with its line end, however long; false at the end of the
// file.
bool ReadRawLine(std::FILE* in, std::string& line) {
  line.clear();
  char buf[256];
  // A line longer than 255 characters arrives in pieces, which are joined until one ends in a
  // newline.
  while (std::fgets(buf, sizeof buf, in)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') return true;
  }
  // A last line without a newline still counts; the next call then finds nothing and returns
  // false.
  return !line.empty();
}

// The vertices written between two pumps.
constexpr std::size_t kVerticesBetweenPumps = 256;

template <typename P>
bool WriteOutline(std::span<const P> first, std::span<const P> second, int kind, int decimals, std::FILE* f,
                  bool continuation, bool pump, Point3 (*to3)(const P&)) {
  if (!continuation) DxfBegin(f);
  DxfPolyline(f, continuation);
  DxfPolyFlags(kind, 0, 0, f);
  std::size_t written = 0;
  const auto vertex = [&](const P& p) {
    DxfVertex(to3(p), kind, decimals, f);
    // The count moves only when `pump` is set, and StopRequested is asked after vertex 256, 512
    // and so on. A false here leaves the stream without SEQEND and the tail.
    return !(pump && ++written % kVerticesBetweenPumps == 0 && StopRequested());
  };
  for (const P& p : first)
    if (!vertex(p)) return false;
  // The second side back, its end shared with the first once (see
  // SecondSideBack).
  for (std::size_t i = SecondSideBack(first, second); i-- > 0;)
    if (!vertex(second[i])) return false;
  DxfSeqend(f);
  DxfEnd(f);
  if (pump && StopRequested()) return false;
  // The record writers ignore the results of their writes, so failures are gathered here: the
  // flush brings out those still held in the buffer, ferror the earlier ones.
  return std::fflush(f) == 0 && !std::ferror(f);
}

Point3 Same(const Point3& p) { return p; }
Point3 FromPlane(const Point2& p) { return Point3{p.x, 0.0, p.y}; }

}  // namespace

void DxfBegin(std::FILE* f) { Put(f, "  0\nSECTION\n  2\nENTITIES\n"); }

void DxfPolyline(std::FILE* f, bool continuation) {
  if (!continuation) Put(f, "  0\n");
  Put(f, "POLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n");
}

void DxfPolyFlags(int kind, int m, int n, std::FILE* f) {
  // A 2D polyline gets no flag line; m and n are used for a mesh only.
  if (kind == kDxf3dPolyline) {
    Put(f, " 70\n     8\n");
  } else if (kind == kDxfMesh) {
    std::fprintf(f, " 70\n    16\n 71\n%6d\n 72\n%6d\n", m, n);
  }
}

void DxfVertex(const Point3& p, int kind, int decimals, std::FILE* f) {
  // The coordinates as "%.*f" writes them, formatted without printf: mesh
  // files hold millions of vertices.
  std::string text = "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n";
  AppendFixed(text, p.x, decimals);
  text += "\n 20\n";
  AppendFixed(text, p.y, decimals);
  text += "\n 30\n";
  AppendFixed(text, p.z, decimals);
  text += '\n';
  if (kind == kDxf3dPolyline) {
    text += " 70\n    32\n";
  } else if (kind == kDxfMesh) {
    text += " 70\n    64\n";
  }
  std::fwrite(text.data(), 1, text.size(), f);
}

void DxfSeqend(std::FILE* f) { Put(f, "  0\nSEQEND\n  8\n0\n"); }

void DxfEnd(std::FILE* f) { Put(f, "  0\nENDSEC\n  0\nEOF\n"); }

bool CopyDrawingWithoutTail(std::FILE* in, std::FILE* out) {
  std::string line;
  while (ReadRawLine(in, line)) {
    if (line.compare(0, 6, "ENDSEC") == 0) return !std::ferror(in);
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
  }
  // Reached when the input ends or fails before an ENDSEC line; `out` already holds the lines
  // copied so far.
  return false;
}

bool DxfOutline(std::span<const Point3> first, std::span<const Point3> second, int kind, int decimals, std::FILE* f,
                bool continuation, bool pump) {
  return WriteOutline<Point3>(first, second, kind, decimals, f, continuation, pump, &Same);
}

bool DxfOutline(std::span<const Point2> first, std::span<const Point2> second, int kind, int decimals, std::FILE* f,
                bool continuation, bool pump) {
  return WriteOutline<Point2>(first, second, kind, decimals, f, continuation, pump, &FromPlane);
}

}  // namespace vx
