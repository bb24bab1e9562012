/*
 * Makes starting bodies and wings from a few dimensions, and turns a Bottom body into a Strips
 * one. New body lines are single segments from the fore to the aft end, with conic corners placed
 * midway and sized from a fifth of the length; a new wing comes back as text. Strips lines run
 * from bottom to top in groups of five (M pair, C pair, K) and end with one more M pair, hence the
 * counts 5n + 2. The conversion fills half a section in that layout and has it mirrored only when
 * the POS line is not constant.
 */
#include "formats/new_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/limits.h"
#include "geometry/moldline.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Shapes the conics along x; the K lines of a body take their values from the two constants below
// instead.
constexpr double kConicK = 0.75;
// The value of both K lines of a new B-type body, as the file shows it.
constexpr double kBottomKValue = 0.7071;
// The value of every K line of a new A-type body.
constexpr double kStripsKValue = 0.75;
// Degrees to radians, as every stored angle is turned.
constexpr double kDegreesPerRadian = 57.29577951308;

// One line of one segment from the fore FS to the aft FS.
Moldline OneSegment(Segment s) {
  Moldline line;
  line.segments.push_back(std::move(s));
  return line;
}

// Bottom line indexes.
enum : int { BW = 0, WW = 1, TW = 2, MB = 3, BK = 4, TK = 5, POS = 6 };

Body BottomBody(const NewBodyShape& shape) {
  const double fore = shape.fore.x, aft = shape.aft.x;
  // With ends at x = 0 and 100, both at WL 10, r is 20 and xm 50, so the BW corner falls at (50,
  // -10) and the WW and TW corners at (50, 30).
  const double r = (aft - fore) / 5.0;
  const double xm = (fore + aft) / 2.0;
  const double meanWl = (shape.fore.z + shape.aft.z) / 2.0;
  const Point2 foreWl{fore, shape.fore.z}, aftWl{aft, shape.aft.z};

  Body body;
  body.kind = BodyKind::Bottom;
  body.symmetric = true;
  // The lines are assigned by index below, so they must exist first.
  body.lines.resize(BottomLineCount);
  body.lines[BW] = OneSegment(ConicSegment(foreWl, {xm, meanWl - r}, aftWl, kConicK));
  body.lines[WW] = OneSegment(ConicSegment(foreWl, {xm, meanWl + r}, aftWl, kConicK));
  body.lines[TW] = OneSegment(ConicSegment(foreWl, {xm, meanWl + r}, aftWl, kConicK));
  body.lines[MB] = OneSegment(ConicSegment({fore, 0.0}, {xm, r}, {aft, 0.0}, kConicK));
  body.lines[BK] = OneSegment(StraightSegment({fore, kBottomKValue}, {aft, kBottomKValue}));
  body.lines[TK] = OneSegment(StraightSegment({fore, kBottomKValue}, {aft, kBottomKValue}));
  body.lines[POS] = OneSegment(StraightSegment({fore, 0.0}, {aft, 0.0}));
  return body;
}

Body StripsBody(const NewBodyShape& shape, double tolerance) {
  // The n strips share the half turn from bottom to top. The upper clamp keeps a body within what
  // the limits allow, 999 strips or 4997 lines.
  const int n = std::clamp(shape.strips, MinNewBodyStrips, MaxStrips);
  const double fore = shape.fore.x, aft = shape.aft.x;
  const double r = (aft - fore) / 5.0;
  const double xm = (fore + aft) / 2.0;
  const double meanWl = (shape.fore.z + shape.aft.z) / 2.0;
  const double dtheta = std::numbers::pi / n;
  // Tangents at two neighbouring M points cross at this larger radius. For n = 2 and r = 20 the
  // step is 90 degrees and rc 28.28, which puts the first C corner 20 out and 20 down, a square
  // corner.
  const double rc = r / std::cos(dtheta / 2.0);
  const Point2 foreBl{fore, shape.fore.y}, aftBl{aft, shape.aft.y};
  const Point2 foreWl{fore, shape.fore.z}, aftWl{aft, shape.aft.z};

  Body body;
  body.kind = BodyKind::Strips;
  body.symmetric = shape.symmetric;
  const int count = 5 * n + 2;
  body.lines.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Moldline& line = body.lines[static_cast<size_t>(i)];
    const int s = i / 5;
    // Starts at 270 degrees, the bottom, and falls to 90 at the top. The cosine is negative in
    // between, so subtracting it moves the BL corners outward.
    const double theta = 1.5 * std::numbers::pi - s * dtheta;
    // The bottom and top M points stay on the centre plane, so their BL lines are plain chords
    // without breadth.
    if (i == 0 || i == 5 * n) {
      line = OneSegment(StraightSegment(foreBl, aftBl));
      continue;
    }
    if (i == 1 || i == 5 * n + 1) {
      const double corner = i == 1 ? meanWl - r : meanWl + r;
      line = OneSegment(ConicSegment(foreWl, {xm, corner}, aftWl, kConicK));
      continue;
    }
    const int kind = i % 5;
    if (kind == 4) {
      line = OneSegment(StraightSegment({fore, kStripsKValue}, {aft, kStripsKValue}));
      continue;
    }
    // M lines (kinds 0, 1) on the circle of radius R, C lines (2, 3) half a
    // strip further on, on the circle through the crossing of the tangents.
    const bool blLine = kind == 0 || kind == 2;
    double corner = 0.0;
    switch (kind) {
      case 0: corner = shape.fore.y - r * std::cos(theta); break;
      case 1: corner = shape.fore.z + r * std::sin(theta); break;
      case 2: corner = shape.fore.y - rc * std::cos(theta - dtheta / 2.0); break;
      default: corner = shape.fore.z + rc * std::sin(theta - dtheta / 2.0); break;
    }
    const Point2 from = blLine ? foreBl : foreWl;
    const Point2 to = blLine ? aftBl : aftWl;
    // A corner level with the fore end would only repeat the chord.
    if (std::abs(corner - from.y) < tolerance)
      line = OneSegment(StraightSegment(from, to));
    else
      line = OneSegment(ConicSegment(from, {xm, corner}, to, kConicK));
  }
  return body;
}

// Value of `line` at x, or 0 where it gives none.
double ValueOr0(const Moldline& line, double x) {
  double v = 0.0;
  return LineAt(line, x, v) >= 0 ? v : 0.0;
}

// Adds to every value of the line (the corner of a conic only) `offset(x)`.
template <typename Offset>
void ShiftValues(Moldline& line, Offset offset) {
  for (Segment& s : line.segments) {
    // NoVal coordinates are skipped, since adding an offset would turn the marker into an ordinary
    // number. Each point takes the offset at its own x.
    if (!s.straight && s.corner.y != NoVal && s.corner.x != NoVal) s.corner.y += offset(s.corner.x);
    if (s.foreEnd.y != NoVal && s.foreEnd.x != NoVal) s.foreEnd.y += offset(s.foreEnd.x);
    if (s.aftEnd.y != NoVal && s.aftEnd.x != NoVal) s.aftEnd.y += offset(s.aftEnd.x);
    for (Point2& p : s.filedPoints) p.y += offset(p.x);
  }
}

Moldline Copy(const Moldline& source) {
  Moldline line;
  CloneLine(line, source);
  return line;
}

}  // namespace

double DefaultNewBodyLength(UnitSystem units) {
  switch (units) {
    // The same length as the case above when that is in metres: 10 m is 10000 mm.
    case UnitSystem::Metric: return 10.0;
    case UnitSystem::Millimetric: return 10000.0;
    default: return 100.0;
  }
}

Body BuildNewBody(const NewBodyShape& shape, double tolerance) {
  return shape.bType ? BottomBody(shape) : StripsBody(shape, tolerance);
}

std::string NewWingText(const NewWingShape& shape, const FileDate& date) {
  // At least two breaks, so that root and tip both exist and n - 1 can divide below.
  const int n = std::clamp(shape.breaks, 2, MaxWingBreaks);
  const double d = shape.dihedral / kDegreesPerRadian;
  const Point3 root = shape.axis;
  // The length is measured along the slanted axis: 100 at 30 degrees of dihedral gives 86.6 in y
  // and 50 in z. x stays that of the root, so the axis has no sweep.
  const Point3 tip{root.x, root.y + shape.length * std::cos(d), root.z + shape.length * std::sin(d)};
  const double tipChord = shape.rootChord * shape.taper;

  std::string text = StrFormat("Date: %d/%d/%02d\n\n", date.month, date.day, date.year);
  text += StrFormat("Breaks: %d\n\n", n);
  for (int i = 0; i < n; ++i) {
    Point3 axis = root;
    double chord = shape.rootChord;
    // The tip is taken as computed rather than interpolated, so rounding in f can't move it. For a
    // root chord of 10, taper 0.5 and three breaks, the chords are 10, 7.5 and 5.
    if (i == n - 1) {
      axis = tip;
      chord = tipChord;
    } else if (i > 0) {
      const double f = static_cast<double>(i) / (n - 1);
      axis = {root.x + f * (tip.x - root.x), root.y + f * (tip.y - root.y),
              root.z + f * (tip.z - root.z)};
      chord = shape.rootChord + f * (tipChord - shape.rootChord);
    }
    text += StrFormat("Break %d\n\n", i + 1);
    text += StrFormat("Axis: %.4f,%.4f,%.4f\n", axis.x, axis.y, axis.z);
    text += StrFormat("Axis/chord: %.4f\n", shape.axisChord);
    text += StrFormat("Chord: %.4f\n", chord);
    text += "Incidence: 0.0\n";
    text += "Cant: *\n";
    text += "Section file: N0012\n";
    text += "T/C ratio: 0.12\n";
    text += "Spars: 0\n";
    // Rib angles belong to the panel between two breaks, so the last break has none.
    if (i < n - 1) text += "Panel rib angles: *\n\n";
  }
  return text;
}

int ToAType(const Body& source, Body& result) {
  if (source.kind != BodyKind::Bottom) {
    ShowMessage("The file is already A-type");
    return 0;
  }
  // Every Bottom line is indexed below; a shorter body is refused without a message, and `result`
  // stays as it was.
  if (source.lineCount() < BottomLineCount) return 0;
  const auto& in = source.lines;
  const Moldline& pos = in[POS];

  // The control BL line lies at the half-breadth out from the plane of
  // symmetry.
  Moldline c1b = Copy(in[MB]);
  ShiftValues(c1b, [&](double x) { return ValueOr0(pos, x); });

  Body body;
  body.kind = BodyKind::Strips;
  body.symmetric = true;
  body.lines.reserve(22);
  body.lines.push_back(Copy(pos));    // M1B
  body.lines.push_back(Copy(in[BW])); // M1W
  body.lines.push_back(Copy(c1b));    // C1B
  body.lines.push_back(Copy(in[BW])); // C1W
  body.lines.push_back(Copy(in[BK])); // K1
  body.lines.push_back(Copy(c1b));    // M2B
  body.lines.push_back(Copy(in[WW])); // M2W
  body.lines.push_back(Copy(c1b));    // C2B
  body.lines.push_back(Copy(in[TW])); // C2W
  body.lines.push_back(Copy(in[TK])); // K2
  body.lines.push_back(Copy(pos));    // M3B
  body.lines.push_back(Copy(in[TW])); // M3W

  // The exact comparison lets any difference between the ends count as not flat. A constant POS
  // line leaves the body at 12 lines, two strips for one half.
  const bool flat = pos.count() == 1 && pos.segments[0].straight && !pos.segments[0].IsFiled() &&
                    pos.segments[0].foreEnd.y == pos.segments[0].aftEnd.y;
  if (!flat) {
    // The resize must come first, as MirrorStrips works out the half from the line count: 22 lines
    // give h = 2, while 12 would pass its check with h = 1 and have the second strip overwritten.
    body.lines.resize(22);
    MirrorStrips(body);
  }
  // Assigned after the last read of `source`, so both arguments may be the same body.
  result = std::move(body);
  return result.lineCount();
}

// Expects 10h + 2 lines, of which the first 5h + 2 are filled, and writes the rest as the other
// half. Returns the line count, or 0 with the body untouched when the count doesn't fit.
int MirrorStrips(Body& body) {
  const int l = body.lineCount();
  if (l < 12 || (l - 2) % 10 != 0) return 0;
  const int h = (l - 2) / 10;
  auto& lines = body.lines;
  // Line 0 stays as it is throughout: the plane of symmetry of every point.
  const Moldline& plane = lines[0];
  auto reflect = [&](double x, double bl) {
    double p = 0.0;
    return LineAt(plane, x, p) >= 0 ? 2.0 * p - bl : bl;
  };

  // The last M pair repeats the first, which closes the strips round the section.
  lines[static_cast<size_t>(l - 2)] = Copy(lines[0]);
  lines[static_cast<size_t>(l - 1)] = Copy(lines[1]);
  for (int s = 0; s < h; ++s) {
    for (int v = 0; v < 5; ++v) {
      const int j = 5 * s + v;
      const int k = j + 10 * (h - s) - (v >= 2 ? 5 : 0);
      Moldline copy = Copy(lines[static_cast<size_t>(j)]);
      if ((v == 0 || v == 2) && j != 0) {
        for (Segment& seg : copy.segments) {
          if (!seg.straight && seg.corner.x != NoVal && seg.corner.y != NoVal)
            seg.corner.y = reflect(seg.corner.x, seg.corner.y);
          if (seg.foreEnd.x != NoVal && seg.foreEnd.y != NoVal)
            seg.foreEnd.y = reflect(seg.foreEnd.x, seg.foreEnd.y);
          if (seg.aftEnd.x != NoVal && seg.aftEnd.y != NoVal)
            seg.aftEnd.y = reflect(seg.aftEnd.x, seg.aftEnd.y);
          for (Point2& p : seg.filedPoints) p.y = reflect(p.x, p.y);
        }
      }
      lines[static_cast<size_t>(k)] = std::move(copy);
    }
  }
  // Both halves are now stored, so the body must no longer count as one half standing for two.
  body.symmetric = false;
  return l;
}

}  // namespace vx
