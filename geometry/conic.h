#pragma once
// Conic segments: the working conic of one Segment (fore end F, aft end E,
// corner T where the end tangents cross, K factor), its value at an
// abscissa, sampling, crossings with a straight line, and K factors through
// given points. The curve runs from F to E, tangent to F-T and T-E, through
// the shoulder S = (1 - K)(F + E) + (2K - 1)T: K = 0.5 the chord, 0.75 a
// parabola, 1 the corner polyline, K < 0.5 the mirror bulge; K = 0 straight.
#include <cmath>
#include <span>
#include <vector>

#include "geometry/plane.h"
#include "model/points.h"
#include "model/body.h"

namespace vx {

// A prepared conic in working coordinates (u, v) relative to the fore end.
struct ConicCoeffs {
  double a = 0, b = 0, c = 0, d = 0, e = 0;
  Point2 tangent;  // the working corner: T - F (K > 0.5 or K = 0), else E - T
  Point2 origin;   // the fore end (turned: (F.y, F.x))
  Point2 chord;    // E - F in working coordinates
  int kind = 0;    // 0 straight, 1 conic, 2 conic in quotient form, 3 chord, 4 corner polyline
  int branch = 0;  // kind 1: 0 centre + root, 1 centre - root
  int turned = 0;  // 1: the abscissa is y and the value x
};

// For many crossings of one conic: the triangle (0, 0), tangent, chord
// taken counter-clockwise, whose edges tell which crossings belong to the
// segment, made ready once.
struct ConicEdges {
  bool ready = false;
  TurnEdge edges[3];
};

// Kinds of ConicCoeffs.
enum ConicKind { kConicStraight = 0, kConicRoot = 1, kConicQuotient = 2, kConicChord = 3, kConicCorner = 4 };

// Prepares `coeffs` from the segment; returns &coeffs, or nullptr when the
// conic cannot be prepared (no extent along the abscissa, the corner or
// shoulder on the chord line, no real root at the shoulder).
ConicCoeffs* ConicSetup(const Segment& segment, ConicCoeffs& coeffs, int turned);
// The value at the abscissa (x, or y when turned); NoHit outside the span.
inline double ConicY(const ConicCoeffs& coeffs, double abscissa);
// q = d u + c u^2, root = sqrt(q + e), centre = b + a u; false when there is
// no real root.
inline bool ConicRoots(const ConicCoeffs& coeffs, double u, double& root, double& centre, double& q);

// Samples the segment into at most `max` points about `step` apart; returns
// the count (0 for a step that is not positive).
int SampleSeg(const Segment& segment, std::vector<Point2>& points, int max, double step);
int SampleStraight(const Segment& segment, std::vector<Point2>& points, int max, double step);

// Fills a working segment from a body's station values: `strips` 0 for a
// Bottom body (index 0 the lower half, 1 the upper), else a Strips body
// (index = strip from 0).
void LoadSegFrame(std::span<const double> values, int strips, int index, Segment& segment);
// BL of a Bottom body's section at the waterline (side 2: POS + offset,
// otherwise POS - offset); NoHit when the section does not reach it. At BW
// or TW the offset is 0, but for a half of K 1 (a square corner: the
// bottom or top is a flat face), whose offset there is the half-breadth:
// the face's edge.
double ConicValueAt(std::span<const double> values, double wl, int side);
// WL of a Bottom body's section half (0 lower, 1 upper) at the buttline.
// At the half-breadth it is WW, but for a half of K 1 (its side a flat
// face from WW to BW or TW), where it is BW or TW: the face's edge.
double ConicHeightAt(std::span<const double> values, double bl, int half);

// Crossings (0, 1 or 2) of a prepared conic (not turned) with the line
// through p1 and p2; written to `points` in plane coordinates.
int ConicLineCross(const ConicCoeffs& coeffs, const Point2& p1, const Point2& p2, Point2 points[2]);
// The same with the conic's edges made ready by ConicCrossingEdges (the
// crossings are the same to the last bit).
ConicEdges ConicCrossingEdges(const ConicCoeffs& coeffs);
int ConicLineCross(const ConicCoeffs& coeffs, const ConicEdges& edges, const Point2& p1, const Point2& p2,
                   Point2 points[2]);
// Crossings of a conic segment with the line through p1 and p2, in plane
// coordinates; 0 when the conic cannot be prepared. A vertical line has no
// slope: with `turn` the segment and the line are turned a quarter about
// `pivot` first and the crossings turned back.
int SegmentLineCross(const Segment& segment, Point2 p1, Point2 p2, bool turn, const Point2& pivot,
                     Point2 points[2]);
// A conic segment read as a graph over one plane axis. Where the segment
// runs one way along that axis, the crossing of a line across the axis is
// the curve's value at the line's abscissa, read straight off the conic
// instead of solved for. Ends whose tangent lies across the axis (where the
// value changes fastest and the curve's root vanishes) keep a short stretch
// in which the graph is not used.
struct ConicGraph {
  bool ready = false;
  ConicCoeffs cc;
  double lo = 0, hi = 0;  // the abscissas at which it is used, bounds included
};
// axis 0: the segment's y (WL) at a given x (BL); axis 1: x at a given y.
// Not ready for a straight, chord or corner segment, one that turns back
// along the axis, or one that cannot be prepared.
ConicGraph ConicGraphOf(const Segment& segment, int axis);
// The value at the abscissa; false when the abscissa lies outside the
// graph's stretch (or the curve has no value there): the crossing is then
// to be solved for.
inline bool ConicGraphAt(const ConicGraph& graph, double abscissa, double& value);

// True when the working point lies in the box of the origin, the tangent
// point and the chord end, bounds included.
bool InConicBox(const ConicCoeffs& coeffs, double u, double v);

// The K factor with which the segment passes through `point`; -1 when none.
double KThroughPoint(const Segment& segment, const Point2& point);
// The K factor that best fits the points; 0 when no point carries weight.
double FitKFactor(const Segment& segment, std::span<const Point2> points);

// The evaluators are defined here so that the section probes, which call
// them for every crossing, can have them inlined.

inline bool ConicRoots(const ConicCoeffs& cc, double u, double& root, double& centre, double& q) {
  q = cc.d * u + cc.c * u * u;
  if (std::fabs(q + cc.e) < 1e-12) {
    root = 0;
  } else if (q + cc.e < 0 && (cc.kind == kConicRoot || cc.kind == kConicQuotient)) {
    return false;
  } else {
    root = std::sqrt(q + cc.e);
  }
  centre = cc.b + cc.a * u;
  return true;
}

inline double ConicY(const ConicCoeffs& cc, double X) {
  const double ou = cc.origin.x, ov = cc.origin.y;
  const double u = X - ou;
  const Point2& A = cc.tangent;
  const Point2& C = cc.chord;
  if (u == 0) return ov;
  if (u == C.x) return cc.turned ? ov - C.y : ov + C.y;
  if (!Between(u, 0, C.x)) return NoHit;
  double v;
  double root, centre, q;
  switch (cc.kind) {
    case kConicStraight:
    case kConicChord:
      v = u * C.y / C.x;
      break;
    case kConicRoot:
      if (!ConicRoots(cc, u, root, centre, q)) return ov;
      v = cc.branch == 0 ? centre + root : centre - root;
      break;
    case kConicQuotient:
      if (!ConicRoots(cc, u, root, centre, q) || centre == 0) return ov;
      v = q / centre;
      break;
    case kConicCorner: {
      // The polyline origin - A - C, by the leg whose range holds u.
      bool onAC = Between(u, A.x, C.x) && A.x != C.x;
      bool onOA = Between(u, 0, A.x) && A.x != 0;
      if (!cc.turned && onAC) {
        v = Interp(A.x, A.y, C.x, C.y, u);
      } else if (onOA) {
        v = Interp(0, 0, A.x, A.y, u);
      } else if (onAC) {
        v = Interp(A.x, A.y, C.x, C.y, u);
      } else {
        return ov;
      }
      break;
    }
    default:
      return ov;
  }
  return cc.turned ? ov - v : ov + v;
}

inline bool ConicGraphAt(const ConicGraph& g, double at, double& value) {
  if (!g.ready || !(at >= g.lo && at <= g.hi)) return false;
  const ConicCoeffs& cc = g.cc;
  const double u = at - cc.origin.x;
  double v;
  // As ConicY: the ends exactly, else by the kind's formula.
  if (u == 0) {
    v = 0;
  } else if (u == cc.chord.x) {
    v = cc.chord.y;
  } else {
    double root, centre, q;
    if (!ConicRoots(cc, u, root, centre, q)) return false;
    if (cc.kind == kConicRoot) {
      v = cc.branch == 0 ? centre + root : centre - root;
    } else {
      if (centre == 0) return false;
      v = q / centre;
    }
  }
  value = cc.turned ? cc.origin.y - v : cc.origin.y + v;
  return std::isfinite(value);
}

}  // namespace vx
