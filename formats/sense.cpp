#include "formats/sense.h"

#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "geometry/conic.h"
#include "geometry/frames.h"
#include "geometry/moldline.h"
#include "geometry/transform.h"
#include "platform/strformat.h"

namespace vx {

namespace {

bool Defined(double v) { return v != NoVal; }

int Sign(double v) { return (v > 0) - (v < 0); }

// +1 when the line runs towards larger abscissas, -1 towards smaller, 0
// when its ends are not known or coincide.
int LineDirection(const Moldline& line) {
  if (line.segments.empty()) return 0;
  const double a = line.segments.front().foreEnd.x, b = line.segments.back().aftEnd.x;
  return Defined(a) && Defined(b) ? Sign(b - a) : 0;
}

std::string DirectionFault(const Body& body, const std::string& file, bool wholeLines) {
  if (body.lines.empty()) return {};
  const int d0 = LineDirection(body.lines[0]);
  for (int k = 0; k < body.lineCount(); ++k) {
    const Moldline& line = body.lines[static_cast<size_t>(k)];
    if (line.segments.empty()) continue;
    int d = LineDirection(line);
    if (wholeLines && k > 0 && d != 0 && d0 != 0 && d != d0)
      return StrFormat("Moldline %d of %s runs from %.4f to %.4f, against moldline 1", k + 1,
                       file.c_str(), line.segments.front().foreEnd.x, line.segments.back().aftEnd.x);
    if (d == 0) d = d0;
    if (d == 0) continue;
    for (int i = 0; i < line.count(); ++i) {
      const Segment& s = line.segments[static_cast<size_t>(i)];
      if (Defined(s.foreEnd.x) && Defined(s.aftEnd.x) && Sign(s.aftEnd.x - s.foreEnd.x) == -d)
        return StrFormat("Segment %d of moldline %d in %s runs against its line (%.4f to %.4f)",
                         i + 1, k + 1, file.c_str(), s.foreEnd.x, s.aftEnd.x);
    }
  }
  return {};
}

// ---- Strips outlines ------------------------------------------------------

// Twice the signed area of the triangle a, b, c.
double Turn(const Point2& a, const Point2& b, const Point2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The two pieces cross each other at a point inside both (touching ends do
// not count).
bool PiecesCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  const double t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
  return ((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) && ((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0));
}

// The smallest BL (x) of a strip's curve from f to e with corner t and K
// factor k. The curve is the conic through the shoulder
// (1 - k)(f + e) + (2k - 1)t, that is the rational quadratic on f, t, e with
// the weight (2k - 1) / (2 - 2k) on t; k below 0.5 bulges the other way,
// about the corner mirrored across the chord. Computed rather than sampled:
// a strip that ends on the plane and turns across it just before its end
// dips over only a short stretch that samples would step past.
double LeastBL(const Point2& f, const Point2& t, const Point2& e, double k) {
  const double ends = std::min(f.x, e.x);
  if (!PointDefined(t) || !Defined(k) || k == 0 || k == 0.5) return ends;  // the chord
  Point2 corner = t;
  if (k < 0.5) {
    corner = {f.x + e.x - t.x, f.y + e.y - t.y};
    k = 1 - k;
  }
  if (k >= 1) return std::min(ends, corner.x);  // the corner polyline
  const double w = (2 * k - 1) / (2 - 2 * k);
  auto bl = [&](double u) {
    const double a = (1 - u) * (1 - u), b = 2 * u * (1 - u) * w, c = u * u;
    return (a * f.x + b * corner.x + c * e.x) / (a + b + c);
  };
  // A conic arc inside its triangle is convex: its BL falls to one least
  // value at most and rises after it, which a golden-section search finds.
  const double g = (std::sqrt(5.0) - 1) / 2;
  double lo = 0, hi = 1, u1 = hi - g * (hi - lo), u2 = lo + g * (hi - lo);
  double b1 = bl(u1), b2 = bl(u2);
  for (int i = 0; i < 80; ++i) {
    if (b1 < b2) {
      hi = u2, u2 = u1, b2 = b1;
      u1 = hi - g * (hi - lo), b1 = bl(u1);
    } else {
      lo = u1, u1 = u2, b1 = b2;
      u2 = lo + g * (hi - lo), b2 = bl(u2);
    }
  }
  return std::min({ends, b1, b2});
}

// Strips beyond which the crossing test is not run (its cost grows with
// the square of the points).
constexpr int kMaxStripsTested = 60;
constexpr int kStations = 21;

}  // namespace

bool WithinDataLimit(double value) { return std::isfinite(value) && std::abs(value) <= MaxDataValue; }

std::string BodyValueFault(const Body& body, const std::string& file) {
  for (int k = 0; k < body.lineCount(); ++k) {
    const Moldline& line = body.lines[static_cast<size_t>(k)];
    for (int i = 0; i < line.count(); ++i) {
      const Segment& s = line.segments[static_cast<size_t>(i)];
      std::vector<double> values = {s.foreEnd.x, s.foreEnd.y, s.aftEnd.x, s.aftEnd.y, s.corner.x, s.corner.y};
      for (const Point2& p : s.filedPoints) values.insert(values.end(), {p.x, p.y});
      for (double v : values)
        if (Defined(v) && !WithinDataLimit(v))
          return StrFormat("Value %g beyond +/-%g in %s, moldline %d, segment %d", v, MaxDataValue,
                           file.c_str(), k + 1, i + 1);
      // A conic outside 0..1 leaves the triangle of its own ends and corner.
      if (!s.straight && Defined(s.k) && !(s.k >= 0.0 && s.k <= 1.0))
        return StrFormat("K factor %g outside 0 to 1 in %s, moldline %d, segment %d", s.k,
                         file.c_str(), k + 1, i + 1);
    }
  }
  return DirectionFault(body, file, true);
}

std::string BodyDirectionFault(const Body& body, const std::string& file) {
  return DirectionFault(body, file, false);
}

std::string StripsOutlineWarning(const Body& body, const std::string& file) {
  const int strips = body.StripCount();
  if (strips < 1 || body.lines.empty() || body.lines[0].segments.empty()) return {};
  const double fore = body.lines[0].segments.front().foreEnd.x;
  const double aft = body.lines[0].segments.back().aftEnd.x;
  if (!std::isfinite(fore) || !std::isfinite(aft)) return {};
  StationValues v;
  std::vector<Point2> outline, piece;
  std::vector<int> stripOf;
  for (int st = 0; st < kStations; ++st) {
    const double fs = st == kStations - 1 ? aft : fore + (aft - fore) * st / (kStations - 1);
    if (GetStationValues(body, fs, v) == 0) continue;
    auto at = [&](int i) { return v[static_cast<size_t>(i)]; };
    // Joints on the wrong side of the plane of symmetry (the BL of M1B).
    const double centre = at(0);
    if (body.symmetric && Defined(centre)) {
      const double tol = 1e-9 * std::max(1.0, std::abs(centre));
      for (int s = 1; s <= strips; ++s)
        if (Defined(at(5 * s)) && at(5 * s) < centre - tol)
          return StrFormat("Joint %s of %s lies on the wrong side of the plane of symmetry at FS %.4f: "
                           "its sections will cross themselves",
                           LineName(5 * s).c_str(), file.c_str(), fs);
    }
    // Strip curves that bulge across the plane (joints on the right side,
    // a corner on the wrong one) cross their own mirror image: their
    // sections put starboard points on the port side.
    const bool planeTested = body.symmetric && Defined(centre);
    const bool crossingTested = strips <= kMaxStripsTested;
    if (!planeTested && !crossingTested) continue;
    // The outline strip by strip, each strip sampled from its conic.
    outline.clear();
    stripOf.clear();
    Point2 last{NoVal, NoVal};
    for (int s = 0; s < strips; ++s) {
      Point2 f{at(5 * s), at(5 * s + 1)}, e{at(5 * s + 5), at(5 * s + 6)};
      if (!PointDefined(f)) f = last;
      if (!PointDefined(f) || !PointDefined(e)) {
        last = e;
        continue;
      }
      const Point2 t{at(5 * s + 2), at(5 * s + 3)};
      const double k = at(5 * s + 4);
      const double size = std::max(std::hypot(e.x - f.x, e.y - f.y), 1e-9);
      if (planeTested && LeastBL(f, t, e, k) < centre - 1e-9 * std::max({1.0, std::abs(centre), size}))
        return StrFormat("Strip %d (corner line %s) of %s lies on the wrong side of the plane of symmetry "
                         "at FS %.4f: its sections will cross themselves",
                         s + 1, LineName(5 * s + 2).c_str(), file.c_str(), fs);
      last = e;
      if (!crossingTested) continue;
      Segment seg = PointDefined(t) && Defined(k) ? ConicSegment(f, t, e, k) : StraightSegment(f, e);
      SampleSeg(seg, piece, 64, size / 12);
      // The sampler may run the piece either way along its abscissa; the
      // outline runs from the strip's lower joint to its upper one.
      if (!piece.empty() && std::hypot(piece.front().x - e.x, piece.front().y - e.y) <
                                std::hypot(piece.front().x - f.x, piece.front().y - f.y))
        std::reverse(piece.begin(), piece.end());
      // Its ends are the joints themselves: rounding in the sampler must not
      // make two strips that meet at a joint overlap there by a hair.
      if (!piece.empty()) {
        piece.front() = f;
        piece.back() = e;
      }
      for (const Point2& p : piece) {
        if (!outline.empty() && p.x == outline.back().x && p.y == outline.back().y) continue;
        outline.push_back(p);
        stripOf.push_back(s);
      }
    }
    if (!crossingTested) continue;
    const size_t n = outline.size();
    for (size_t a = 0; a + 1 < n; ++a)
      for (size_t b = a + 2; b + 1 < n; ++b)
        if (PiecesCross(outline[a], outline[a + 1], outline[b], outline[b + 1]))
          return StrFormat("Strips %d and %d of %s cross at FS %.4f: its sections will cross themselves",
                           stripOf[a] + 1, stripOf[b + 1] + 1, file.c_str(), fs);
  }
  return {};
}

std::string AxisBodyFault(const Body& axis, const std::string& file) {
  struct Check {
    int line;
    bool chord;
  };
  for (const Check c : {Check{3, true}, Check{6, false}}) {
    if (c.line >= axis.lineCount()) continue;
    const Moldline& line = axis.lines[static_cast<size_t>(c.line)];
    for (const Segment& s : line.segments) {
      constexpr int kSamples = 32;
      for (int j = 0; j <= kSamples; ++j) {
        const double x = s.foreEnd.x + (s.aftEnd.x - s.foreEnd.x) * j / kSamples;
        double value = 0;
        if (LineAt(line, x, value) < 0) continue;
        if (c.chord && !(value > 0))
          return StrFormat("Chord %g of curved panel %s at station %.4f: a chord must be greater than 0",
                           value, file.c_str(), x);
        if (!c.chord && value < 0)
          return StrFormat("Thickness %g of curved panel %s at station %.4f is negative", value,
                           file.c_str(), x);
      }
    }
  }
  return {};
}

std::string WingFault(const Wing& wing, const std::string& file) {
  const int n = wing.breakCount();
  const char* f = file.c_str();
  for (int i = 0; i < n; ++i) {
    const WingBreak& b = wing.breaks[static_cast<size_t>(i)];
    for (double v : {b.axis.x, b.axis.y, b.axis.z, b.axisChord, b.chord, b.incidence, b.cant, b.tc})
      if (!WithinDataLimit(v))
        return StrFormat("Value %g beyond +/-%g at break %d in %s", v, MaxDataValue, i + 1, f);
    if (b.chord < 0) return StrFormat("Negative chord %g at break %d in %s", b.chord, i + 1, f);
    if (b.chord == 0) return StrFormat("Chord of 0 at break %d in %s", i + 1, f);
    if (!(std::abs(b.incidence) < 90))
      return StrFormat("Incidence %g at break %d in %s is not between -90 and 90", b.incidence, i + 1, f);
    if (!(b.tc > 0)) return StrFormat("T/C ratio %g at break %d in %s must be greater than 0", b.tc, i + 1, f);
    for (int k = 0; k < b.sparCount(); ++k) {
      const double s = b.spars[static_cast<size_t>(k)];
      if (!(s >= 0 && s <= 1))
        return StrFormat("Spar %d at %g of the chord at break %d in %s is not between 0 and 1", k + 1, s,
                         i + 1, f);
    }
  }
  // Panels: each runs along its own span axis (y, or z for a vertical
  // panel); a panel that runs back against the last panel on the same axis
  // folds the wing onto itself.
  int lastSign[2] = {0, 0};
  for (int i = 0; i + 1 < n; ++i) {
    const Point3& a = wing.breaks[static_cast<size_t>(i)].axis;
    const Point3& c = wing.breaks[static_cast<size_t>(i + 1)].axis;
    if (a.y == c.y && a.z == c.z)
      return StrFormat("Panel of zero length between breaks %d and %d in %s", i + 1, i + 2, f);
    const bool vertical = std::abs(c.z - a.z) > std::abs(c.y - a.y);
    const double from = vertical ? a.z : a.y, to = vertical ? c.z : c.y;
    const int s = Sign(to - from);
    int& previous = lastSign[vertical ? 1 : 0];
    if (previous != 0 && s != previous)
      return StrFormat("Break %d in %s turns back along the span (%s %.4f after %.4f)", i + 2, f,
                       vertical ? "WL" : "BL", to, from);
    previous = s;
  }
  return {};
}

bool RibAnglesSpanPlane(const std::array<double, 3>& angles) {
  if (angles[0] == AngleNotGiven && angles[1] == AngleNotGiven && angles[2] == AngleNotGiven) return false;
  PlaneSpec plane;
  plane.origin = {0, 0, 0};
  plane.aboutX = angles[0];
  plane.aboutY = angles[1];
  plane.aboutZ = angles[2];
  const std::array<Point3, 3> p = PlanePoints(plane);
  const Point3 u{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
  const Point3 w{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
  const double cx = u.y * w.z - u.z * w.y, cy = u.z * w.x - u.x * w.z, cz = u.x * w.y - u.y * w.x;
  // Both directions are unit vectors: the cross product is the sine between them.
  return std::sqrt(cx * cx + cy * cy + cz * cz) > 1e-9;
}

std::string SectionFault(std::span<const Point2> points, const std::string& file) {
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    const Point2& p = points[static_cast<size_t>(i)];
    if (!WithinDataLimit(p.x) || !WithinDataLimit(p.y))
      return StrFormat("%s is defective: point %d (%g, %g) is not a number within +/-%g", file.c_str(),
                       i + 1, p.x, p.y, MaxDataValue);
  }
  // The leading edge is where x stops falling; the profile must fall to it
  // and rise again after it.
  int k = -1;
  for (int i = 0; i + 1 < n; ++i)
    if (points[static_cast<size_t>(i)].x < points[static_cast<size_t>(i + 1)].x) {
      k = i;
      break;
    }
  if (k <= 0 || !(points[0].x > points[static_cast<size_t>(k)].x) ||
      !(points[static_cast<size_t>(n - 1)].x > points[static_cast<size_t>(k)].x))
    return file + " is defective: its x does not fall to a leading edge and rise again";
  return {};
}

bool ParseCgLine(std::string_view line, std::array<double, 3>& cg) {
  std::array<double, 3> values{0, 0, 0};
  int count = 0;
  size_t i = 0;
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; };
  while (i < line.size()) {
    if (separator(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !separator(line[end])) ++end;
    const std::string_view token = line.substr(i, end - i);
    // Each token is one number, read whole by the number grammar.
    double v = 0;
    if (count == 3 || ReadReal(token, v, MaxDataValue) != NumberFault::None) return false;
    values[static_cast<size_t>(count++)] = v;
    i = end;
  }
  cg = values;
  return true;
}

}  // namespace vx
