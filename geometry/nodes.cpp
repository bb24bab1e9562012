/*
 * Turns a dense outline of one cross-section into a chosen number of panel nodes, and resamples
 * closed two-surface sections at given abscissas. Nodes first settles the point and straight
 * outlines, which have no slope changes to weigh. A curved outline then goes through fixed stages:
 * forced nodes are snapped onto list points, a weighted running length is built over the altered
 * list, and each stretch is divided evenly in that length and probed back onto the body.
 * Resampling instead splines the input, splits it at its smallest leading x and interpolates each
 * surface by itself. Both build their result aside and replace the caller's vector last.
 */
#include "geometry/nodes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/crossing.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "platform/module_state.h"
#include "platform/strformat.h"
#include "platform/messages.h"

namespace vx {

namespace {

constexpr double kDegrees = 57.29577951308;
// One tolerance, in the units of the coordinates, serves both tests: whether two points coincide
// and whether an outline counts as straight.
constexpr double kSame = 1e-4;

Point3 Along(const Point3& a, const Point3& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// Inner points within 1e-4 of the line through points 0 and mid.
bool StraightOutline(std::span<const Point3> p, bool acrossBL) {
  // The chord runs to the middle point, not the last, because an outline may come back to where it
  // started and would then give a chord of no length. A list of two points has no inner point to
  // test and so counts as straight.
  const size_t n = p.size(), mid = n / 2;
  if (n == 3) return acrossBL ? p[0].z == p[2].z : p[0].y == p[1].y;
  for (size_t i = 1; i + 1 < n; ++i) {
    const double d = acrossBL ? p[i].z - Interp(p[0].y, p[0].z, p[mid].y, p[mid].z, p[i].y)
                              : p[i].y - Interp(p[0].z, p[0].y, p[mid].z, p[mid].y, p[i].z);
    if (std::abs(d) >= kSame) return false;
  }
  return true;
}

// Nodes of a straight outline: along each strip's chord, or out to the
// farthest point and back (or, for a line that does not return, straight to
// it).
int StraightNodes(std::vector<Point3>& list, const SectionParts& parts, double fs, int P,
                  const NodeOptions& options, bool acrossBL) {
  std::vector<Point3> nodes;
  if (options.stripChords && parts.count() > 0) {
    const Body& part = parts.parts[0];
    if (FrameStripCount(part) != options.stripCountSetting) {
      ShowMessage("Strip count error");
      return 0;
    }
    // The parts are passed as const, yet their first values and frame are rewritten here for fs,
    // so the segments read below belong to this station. The list is still untouched if either
    // call fails.
    StationValues& values = parts.values[0];
    CSecFrame& frame = parts.frames[0];
    if (GetStationValues(part, fs, values) == 0 || Restring(values, part.lineCount(), part.kind, frame) < 1)
      return 0;
    nodes.push_back({fs, frame.segments[0].foreEnd.x, frame.segments[0].foreEnd.y});
    for (size_t s = 0; s < frame.segments.size(); ++s) {
      const Segment& seg = frame.segments[s];
      int steps = 1;
      // The last entry serves all further strips: panels {2, 3} over four strips give 2, 3, 3 and
      // 3 steps, hence 12 nodes. In this branch the node count follows the strip panels and not P.
      if (!options.stripPanels.empty())
        steps = options.stripPanels[std::min(s, options.stripPanels.size() - 1)];
      steps = std::max(steps, 1);
      const Point3 a{fs, seg.foreEnd.x, seg.foreEnd.y}, b{fs, seg.aftEnd.x, seg.aftEnd.y};
      // Starting at 1 leaves out the strip's fore end, which the strip before has already stored
      // as its aft end.
      for (int i = 1; i <= steps; ++i) nodes.push_back(Along(a, b, static_cast<double>(i) / steps));
    }
  } else {
    const Point3 p0 = list[0];
    size_t far = 1;
    double farthest = -1;
    for (size_t i = 1; i < list.size(); ++i) {
      const double d = acrossBL ? std::abs(list[i].y - p0.y) : std::abs(list[i].z - p0.z);
      // The strict comparison keeps the first of several equally far points.
      if (d > farthest) {
        farthest = d;
        far = i;
      }
    }
    const Point3& last = list.back();
    const bool returns = std::abs(last.y - p0.y) < kSame && std::abs(last.z - p0.z) < kSame;
    nodes.reserve(static_cast<size_t>(P) + 1);
    // For an outline that returns, P = 4 gives t = 0, 0.5, 1, 0.5, 0; for one that does not, 0,
    // 0.25, 0.5, 0.75, 1.
    for (int i = 0; i <= P; ++i) {
      // Out to the farthest point in P/2 steps and back over the same nodes.
      const double t = (acrossBL || returns) ? 1 - std::abs(1 - 2.0 * i / P) : static_cast<double>(i) / P;
      Point3 q = Along(p0, list[far], t);
      q.x = fs;
      nodes.push_back(q);
    }
  }
  // The node list gets room of its own: it may hold more points than the
  // dense list it replaces.
  list = std::move(nodes);
  return static_cast<int>(list.size());
}

ModuleState<ForcedNodes> g_starboardForcedNodes;
}  // namespace

// Hands out the stored record itself, not a copy: when it is passed to Nodes, the indices written
// into nodeIndex stay in it for later readers.
ForcedNodes& StarboardForcedNodes() {
  return *g_starboardForcedNodes;
}

namespace {
ModuleState<ForcedNodes> g_portForcedNodes;
}  // namespace

ForcedNodes& PortForcedNodes() {
  return *g_portForcedNodes;
}

// The 2D point holds BL in x and WL in y, so its x is compared with the 3D point's y. The FS takes
// no part.
double NodeDist(const Point3& p, const Point2& q) {
  const double dy = p.y - q.x, dz = p.z - q.y;
  if (dy == 0 && dz == 0) return 0;
  return std::sqrt(dy * dy + dz * dz);
}

int Nodes(std::vector<Point3>& list, const SectionParts& parts, double fs, ForcedNodes& forced,
          const NodeOptions& options) {
  const int count = static_cast<int>(list.size());
  if (count < 1) return 0;
  // The count is held to the size of the panels array, and each stretch gets at least one panel,
  // so P is at least 1 and the divisions by p and P below are defined.
  const int stretches = std::clamp(forced.count, 1, MaxStretches);
  int P = 0;
  for (int j = 0; j < stretches; ++j) P += std::max(forced.panels[static_cast<size_t>(j)], 1);

  // A point section.
  bool point = true;
  for (const Point3& p : list)
    if (std::abs(p.y - list[0].y) >= kSame || std::abs(p.z - list[0].z) >= kSame) point = false;
  if (count == 1 || point) {
    list.assign(static_cast<size_t>(P) + 1, list[0]);
    return P + 1;
  }

  // Picks the coordinate that changes between the start and the middle of the list as the
  // independent one for the straightness test. A start at BL 0 with the middle at BL 12 runs
  // across BL; with both at BL 0 the WL is used instead.
  const bool acrossBL = std::abs(list[0].y - list[static_cast<size_t>(count / 2)].y) > kSame;
  if (StraightOutline(list, acrossBL)) return StraightNodes(list, parts, fs, P, options, acrossBL);

  // Only curved outlines meet this limit; point and straight sections have returned already and
  // may get more nodes than they had points.
  if (P > count) return -1;

  std::vector<Point3> out;
  std::vector<double> L;
  std::vector<double> angle;
  std::vector<char> steep;
  // These two always describe the allocation about to be tried, so the handler can name the one
  // that failed. All of them come before the list is altered, which lets a failure leave it as it
  // was.
  const char* what = " out, %d pt3";
  int size = P;
  try {
    out.reserve(static_cast<size_t>(P) + 1);
    what = " pseudo_lin, %d doubles";
    size = count;
    L.assign(static_cast<size_t>(count), 0.0);
    what = " slop, %d doubles";
    size = 2 * count;
    angle.assign(static_cast<size_t>(2 * count), 0.0);
    what = " vert, %d ints";
    steep.assign(static_cast<size_t>(2 * count), 0);
  } catch (const std::bad_alloc&) {
    ShowMessage(StrFormat("%s", "Allocation failure in Nodes(), ") + StrFormat(what, size));
    return 0;
  }

  // Forced nodes onto the nearest list points, which take their place exactly.
  auto& index = forced.nodeIndex;
  index[0] = 0;
  // Each search starts one past the previous forced node, which keeps the indices in outline
  // order. If fewer points than stretches are given, the last point is used again; with more than
  // one stretch there must be at least one point.
  for (int j = 1; j < stretches; ++j) {
    const Point2& f = forced.points[static_cast<size_t>(std::min<size_t>(j, forced.points.size() - 1))];
    // Once the last list point is taken, further forced nodes land on it too, and their stretches
    // come out empty.
    const int from = std::min(index[static_cast<size_t>(j - 1)] + 1, count - 1);
    int best = from;
    double bestDist = NodeDist(list[static_cast<size_t>(from)], f);
    for (int i = from + 1; i < count; ++i) {
      const double d = NodeDist(list[static_cast<size_t>(i)], f);
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    // This must precede the length loop, which measures the outline through the moved points.
    list[static_cast<size_t>(best)].y = f.x;
    list[static_cast<size_t>(best)].z = f.y;
    index[static_cast<size_t>(j)] = best;
  }
  index[static_cast<size_t>(stretches)] = count - 1;

  // Pseudo-length: arc length weighted by the change of slope.
  double previous = 0;
  for (int i = 1; i < count; ++i) {
    const Point3& a = list[static_cast<size_t>(i - 1)];
    const Point3& b = list[static_cast<size_t>(i)];
    const double dBL = b.y - a.y, dWL = b.z - a.z;
    // The absolute value folds the slope into 0 to 90 degrees, so rising and falling steps of
    // equal steepness count as no change.
    const double ang = dBL == 0 ? 90.0 : std::atan(std::abs(dWL / dBL)) * kDegrees;
    angle[static_cast<size_t>(i)] = ang;
    steep[static_cast<size_t>(i)] = ang > 45;
    double w = 1;
    // A Bunch of 0 leaves plain arc length. With 120 points, a turn from 30 to 32 degrees and a
    // Bunch of 0.5, the base is 2 * 120 / 60 = 4 and the weight 2, so the step counts double and
    // draws more nodes. The floor of 1 keeps a gentle turn from shrinking its step.
    if (options.bunch != 0 && ang != -previous)
      w = std::max(1.0, std::pow(std::abs(ang - previous) * count / 60, options.bunch));
    L[static_cast<size_t>(i)] = L[static_cast<size_t>(i - 1)] + std::sqrt(dBL * dBL + dWL * dWL) * w;
    previous = ang;
  }
  const double total = L.back();

  out.push_back(list[0]);
  for (int j = 0; j < stretches; ++j) {
    const int p = std::max(forced.panels[static_cast<size_t>(j)], 1);
    const int start = index[static_cast<size_t>(j)];
    const int end = index[static_cast<size_t>(j + 1)];
    // An empty stretch still yields its p nodes, all on one point, so the total stays P + 1.
    if (start >= end) {
      for (int m = 0; m < p; ++m) out.push_back(list[static_cast<size_t>(start)]);
      continue;
    }
    // Lengths of 10 and 22 at the ends with 4 panels give h = 3 and inner nodes at 13, 16 and 19;
    // the end node is added after the loop.
    const double h = (L[static_cast<size_t>(end)] - L[static_cast<size_t>(start)]) / p;
    // At most a quarter of the nodes' spacing: no two nodes become one point.
    const double band = StepBand(options.tolerance, h, total);
    // The index is at least 1 so that a point before it exists. It only moves forward, since t
    // grows with m, and one pass over the stretch serves all its nodes.
    int i = std::max(start, 1);
    for (int m = 1; m < p; ++m) {
      const double t = std::min(L[static_cast<size_t>(start)] + m * h, total);
      while (i < end && L[static_cast<size_t>(i)] < t) ++i;
      const Point3& a = list[static_cast<size_t>(i - 1)];
      const Point3& b = list[static_cast<size_t>(i)];
      // A node within Tolerance of a list point along the outline is that
      // point (the waist node of a walk, say), not an interpolation a
      // rounding to either side of it.
      const double after = L[static_cast<size_t>(i)] - t, before = t - L[static_cast<size_t>(i - 1)];
      if (after <= band || before <= band) {
        out.push_back(after <= before ? b : a);
        continue;
      }
      const double bl = Interp(L[static_cast<size_t>(i - 1)], a.y, L[static_cast<size_t>(i)], b.y, t);
      const double wl = Interp(L[static_cast<size_t>(i - 1)], a.z, L[static_cast<size_t>(i)], b.z, t);
      CrossingQuery q;
      q.mode = 4;
      q.refBL = a.y;
      q.refWL = a.z;
      Point3 node{fs, bl, wl};
      // Back onto the body; where the probe finds nothing the node stays on
      // the dense outline.
      if (!steep[static_cast<size_t>(i)]) {
        // On a step of 45 degrees or less the probe holds BL and corrects WL; on a steeper one it
        // holds WL and corrects BL. Each probe line thus crosses the outline at a wide angle
        // instead of running nearly along it.
        const double onBody = SectionCrossing(parts, bl, CrossAtBL, q);
        if (onBody != NoHit) node.z = onBody;
      } else {
        const double onBody = SectionCrossing(parts, wl, CrossAtWL, q);
        if (onBody != NoHit) node.y = onBody;
      }
      out.push_back(node);
    }
    // The stretch ends on its forced node, the last on the outline's end.
    Point3 endNode = list[static_cast<size_t>(end)];
    endNode.x = fs;
    out.push_back(endNode);
  }
  // Nodes copied from list points still carry those points' own x until here.
  for (Point3& p : out) p.x = fs;
  list = std::move(out);
  return static_cast<int>(list.size());
}

// ---- Resampling of closed sections -------------------------------------------

namespace {

// Index at which x stops falling, which parts the first surface from the second: x = 1, 0.5, 0,
// 0.5, 1 gives 2. If x falls to the end, the last index is returned.
template <class P>
size_t LeadingEdge(std::span<const P> pts) {
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    if (pts[i + 1].x >= pts[i].x) return i;
  return pts.empty() ? 0 : pts.size() - 1;
}

// The window of dense points [first, last) around the station on the
// surface [lo, hi] (indices into dense).
void Window(size_t j, size_t lo, size_t hi, size_t& first, size_t& last) {
  // For a surface 0 to 100, j = 40 gives points 35 to 44, and j = 98 gives 93 to 100. Clipping to
  // the surface keeps the fit from mixing in points of the other one. Comparing with lo + 5 avoids
  // an unsigned wrap in j - 5.
  first = j >= lo + 5 ? j - 5 : lo;
  last = std::min(first + 10, hi + 1);
}

// First dense index of the surface [lo, hi] past the station: x falls on the
// first surface, rises on the second.
template <class P>
size_t PastStation(std::span<const P> dense, size_t lo, size_t hi, double x, bool falling) {
  for (size_t j = lo; j <= hi; ++j)
    if (falling ? dense[j].x < x : dense[j].x > x) return j;
  return hi;
}

// The product is zero or negative when x lies between two neighbours or on one of them. Without
// such a pair the last point's y is held, not extrapolated.
double LinearY(std::span<const Point2> w, double x) {
  for (size_t i = 1; i < w.size(); ++i)
    if ((w[i - 1].x - x) * (w[i].x - x) <= 0) return Interp(w[i - 1].x, w[i - 1].y, w[i].x, w[i].y, x);
  return w.empty() ? 0 : w.back().y;
}

Point3 Linear3(std::span<const Point3> w, double x) {
  for (size_t i = 1; i < w.size(); ++i)
    if ((w[i - 1].x - x) * (w[i].x - x) <= 0)
      return {x, Interp(w[i - 1].x, w[i - 1].y, w[i].x, w[i].y, x), Interp(w[i - 1].x, w[i - 1].z, w[i].x, w[i].z, x)};
  return w.empty() ? Point3{x, 0, 0} : Point3{x, w.back().y, w.back().z};
}

// The comparison is exact, so lastX has to be a value the dense points carry; without a match the
// list is popped down to one point.
template <class P>
void DropTrailing(std::vector<P>& dense, double lastX) {
  while (dense.size() > 1 && dense.back().x != lastX) dense.pop_back();
}

// Fits through the window around the station, and falls back to straight interpolation when the
// window has fewer than four points or the fit fails.
Point3 OnSurface3(std::span<const Point3> dense, size_t lo, size_t hi, double x, bool falling) {
  const size_t j = PastStation(dense, lo, hi, x, falling);
  size_t first, last;
  Window(j, lo, hi, first, last);
  const auto w = dense.subspan(first, last - first);
  Point3 q;
  if (w.size() > 3 && Interp3(w, x, q)) return q;
  return Linear3(w, x);
}

// With 3 upper and 4 lower abscissas the 6 results are the first given point, upper[1], the
// leading edge, lower[1], lower[2] and the last given point. The first and last abscissa of each
// set are not read, as given points fill those places.
int Resample3(std::span<const Point3> points, std::span<const double> upper, std::span<const double> lower,
              std::vector<Point3>& out) {
  if (upper.size() < 3 || lower.size() < 3) {
    ShowMessage("Failed in Newabsc(): at least 3 abscissas needed");
    return 0;
  }
  std::vector<Point3> dense;
  if (points.size() < 2 || Spline(points, 10, dense) == 0) {
    ShowMessage("Trouble: Spline() returned null in Newabsc()");
    return 0;
  }
  DropTrailing(dense, points.back().x);
  const std::span<const Point3> d(dense);
  // Two leading edges are needed: the dense one divides the spline into surfaces, the given one
  // supplies the exact point stored at the nose.
  const size_t le = LeadingEdge(d), leGiven = LeadingEdge(points);
  const size_t m1 = upper.size(), m2 = lower.size();
  std::vector<Point3> result(m1 + m2 - 1);
  result[0] = points.front();
  result[m1 - 1] = points[leGiven];
  result[m1 + m2 - 2] = points.back();
  // The upper surface is filled backwards because abscissas ascend from the leading edge while the
  // section starts at the trailing edge.
  for (size_t s = 1; s + 1 < m1; ++s) result[m1 - 1 - s] = OnSurface3(d, 0, le, upper[s], true);
  for (size_t s = 1; s + 1 < m2; ++s) result[m1 - 1 + s] = OnSurface3(d, le, d.size() - 1, lower[s], false);
  // Replacing out only now leaves it alone on failure, and lets points be a view of out's own
  // storage.
  out = std::move(result);
  return static_cast<int>(out.size());
}

}  // namespace

// The 2D counterpart of Resample3, with one set of stations for both surfaces: 3 stations give 5
// points.
int Newabsc(std::span<const Point2> points, std::span<const double> stations, std::vector<Point2>& out) {
  const size_t m = stations.size();
  if (m < 3) {
    ShowMessage("Failed in Newabsc(): at least 3 stations needed");
    return 0;
  }
  const int n = static_cast<int>(points.size());
  std::vector<Point2> dense;
  // The density passed to Spline drops as the input grows: 20 points give 30, 200 give the floor
  // of 5. Testing n first also prevents a division by zero.
  if (n < 2 || Spline(points, std::max(5, 600 / n), dense) == 0) {
    ShowMessage("Trouble: Spline() returned null in Newabsc()");
    return 0;
  }
  DropTrailing(dense, points.back().x);
  const std::span<const Point2> d(dense);
  const size_t le = LeadingEdge(d), leGiven = LeadingEdge(points);
  std::vector<Point2> result(2 * m - 1);
  result[0] = points.front();
  result[m - 1] = points[leGiven];
  result[2 * m - 2] = points.back();
  auto at = [&](size_t lo, size_t hi, double x, bool falling) {
    const size_t j = PastStation(d, lo, hi, x, falling);
    size_t first, last;
    Window(j, lo, hi, first, last);
    const auto w = d.subspan(first, last - first);
    double y;
    if (Curint(w, x, y) != 1) y = LinearY(w, x);
    return Point2{x, y};
  };
  for (size_t s = 1; s + 1 < m; ++s) result[m - 1 - s] = at(0, le, stations[s], true);
  for (size_t s = 1; s + 1 < m; ++s) result[m - 1 + s] = at(le, d.size() - 1, stations[s], false);
  out = std::move(result);
  return static_cast<int>(out.size());
}

int Newabsc3(std::span<const Point3> points, std::span<const double> abscissas, std::vector<Point3>& out) {
  return Resample3(points, abscissas, abscissas, out);
}

int Newabsc3UL(std::span<const Point3> points, std::span<const double> upper, std::span<const double> lower,
               std::vector<Point3>& out) {
  return Resample3(points, upper, lower, out);
}

}  // namespace vx
