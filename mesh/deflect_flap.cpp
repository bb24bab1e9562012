/*
 * Builds the sections of a wing segment with its flap turned, and writes them as a patch.
 * EdgeSection supplies an edge from a point file or the wing, brought to g points by
 * ResampleSection; LimitsFromEdges can then derive the span limits. DeflectFlapSections needs both
 * edges at g points. It cuts the stations between them from the wing, finds each deflected
 * station's hinge points with HingeCut, and turns the points aft of them about one common axis.
 * Sections run from the trailing edge over the upper surface to point g / 2 and back, and the
 * indexing depends on that order.
 */
#include "mesh/deflect_flap.h"

#include <algorithm>
#include <cmath>

#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "formats/text_lines.h"
#include "geometry/count_limit.h"
#include "geometry/cosspace.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/ribs.h"
#include "wingshape/wingcut.h"

namespace vx {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308;

// The first and last points are the two ends of the trailing edge, which may be open, so their
// mean is taken.
double TrailingEdgeX(const std::vector<Point3>& s) { return (s.front().x + s.back().x) / 2; }

// The hinge x of a section at chord fraction `fraction`.
double HingeX(const std::vector<Point3>& s, double fraction) {
  // The middle point is the leading edge. With it at x = 2, the trailing edge at 12 and a fraction
  // of 0.6, the hinge lies at 2 + 10 * 0.6 = 8.
  const double le = s[s.size() / 2].x;
  return le + (TrailingEdgeX(s) - le) * fraction;
}

// The wing's section at a span coordinate in the plane of the rib there.
int WingSectionAt(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, double span,
                  std::vector<Point3>& out) {
  RibCut cut;
  cut.ownPlane = true;
  PlaneSpec plane{{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
  RibPlaneList planes;
  const int n = RibSecAt(wing, cut, span, plane, planes, out, BreakPointCount, false, dirs, prompts);
  if (n > 0) out.resize(static_cast<std::size_t>(n));
  return n;
}

// The point on one surface at hinge x: `from` .. `to` (inclusive) run
// monotonic in x. Returns the index of the point that is or becomes the
// hinge point.
int CutSurface(std::vector<Point3>& s, int from, int to, double h) {
  for (int i = from; i <= to; ++i)
    if (s[static_cast<std::size_t>(i)].x == h) return i;
  for (int i = from; i < to; ++i) {
    const Point3 a = s[static_cast<std::size_t>(i)], b = s[static_cast<std::size_t>(i + 1)];
    // The product is negative only when h lies strictly between the two points, whichever way x
    // runs: 8.5 and 7.5 about 8 give 0.5 * -0.5. Exact hits have already returned above.
    if ((a.x - h) * (b.x - h) >= 0.0) continue;
    Point3 p;
    const std::span<const Point3> run(s.data() + from, static_cast<std::size_t>(to - from + 1));
    // When the curve through the whole surface gives no point, the straight line between the two
    // neighbours does.
    if (Interp3(run, h, p) == 0) {
      const double t = (h - a.x) / (b.x - a.x);
      p = {h, a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    }
    // Replacing a point instead of inserting one keeps the section at g points, which every
    // station must share.
    const int replaced = Dist3(p, a) <= Dist3(p, b) ? i : i + 1;
    s[static_cast<std::size_t>(replaced)] = p;
    return replaced;
  }
  // A hinge beyond the surface's ends: the end nearest to it in x.
  const double first = s[static_cast<std::size_t>(from)].x, last = s[static_cast<std::size_t>(to)].x;
  return std::fabs(h - first) <= std::fabs(h - last) ? from : to;
}

}  // namespace

// A section that already has g points is kept as it is, whatever its spacing. Otherwise each
// surface gets g / 2 + 1 stations that share the leading edge: g = 61 gives 31 per surface, and 2
// * 31 - 1 = 61. Fewer than 3 points, a chord that is not positive or a wrong resulting count
// leads to the message, with the section unchanged.
bool ResampleSection(std::vector<Point3>& section, int g, const std::string& file) {
  const int n = static_cast<int>(section.size());
  if (n == g) return true;
  std::vector<Point3> out;
  if (n >= 3) {
    const double le = section[static_cast<std::size_t>(n / 2)].x;
    const double chord = TrailingEdgeX(section) - le;
    const std::vector<double> stations = CosSpace(g / 2 + 1, le, chord);
    if (chord > 0.0 && Newabsc3(section, stations, out) == g) {
      section = std::move(out);
      return true;
    }
  }
  ShowMessage(file.empty() ? std::string("Failed to create new station list")
                           : StrFormat("Failed to create new station list from %s", fs::ShownName(file).c_str()));
  return false;
}

bool EdgeSection(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, const std::string& name,
                 double span, int g, std::vector<Point3>& section) {
  section.clear();
  if (!name.empty()) {
    fs::File f = fs::Open(name, "r");
    if (!f) {
      prompts.show(StrFormat("%s not found", fs::ShownName(name).c_str()));
      return false;
    }
    // A word among the rows is no end of them: the section would be the
    // rows before it.
    int row = 0;
    std::string text;
    if (ReadPointValues(f.get(), 3, CountLines(f.get()), section, row, text) < 0 && row > 1) {
      prompts.show(text.empty() ? StrFormat("%s is defective: row %d holds fewer than 3 numbers", fs::ShownName(name).c_str(), row)
                                : StrFormat("%s is defective: row %d (%s) is not a number", fs::ShownName(name).c_str(), row,
                                            QuotedToken(text).c_str()));
      section.clear();
      return false;
    }
  } else if (WingSectionAt(wing, dirs, prompts, span, section) <= 0) {
    return false;
  }
  return ResampleSection(section, g, name);
}

// The direction is settled from the first points before either limit moves. If edge 0 spans 2.0 to
// 2.3 and edge 1 spans 4.8 to 5.0, the limits become 2.3 and 4.8; with the edges running the other
// way, the smallest and largest swap roles.
void LimitsFromEdges(const std::vector<Point3> (&edge)[2], int spanAxis, double (&limit)[2]) {
  for (int e = 0; e < 2; ++e) limit[e] = SpanCoordinate(edge[e].front(), spanAxis);
  const bool outward = limit[1] >= limit[0];
  for (int e = 0; e < 2; ++e) {
    // The inboard edge's extreme towards the outboard edge, and back.
    const bool largest = (e == 0) == outward;
    for (const Point3& p : edge[e]) {
      const double s = SpanCoordinate(p, spanAxis);
      limit[e] = largest ? std::max(limit[e], s) : std::min(limit[e], s);
    }
  }
}

// Both runs include the leading-edge point: x falls from 0 to g / 2 on the upper surface and rises
// from there on the lower.
void HingeCut(std::vector<Point3>& s, double h, int& upper, int& lower) {
  const int g = static_cast<int>(s.size());
  const int le = g / 2;
  upper = CutSurface(s, 0, le, h);
  lower = CutSurface(s, le, g - 1, h);
}

// Works in two passes after the stations are laid out: first all sections and hinge x values, then
// the cuts and the turn, because the axis needs the hinge points of both the first and the last
// deflected station. The size is computed in double so that large panel counts cannot overflow
// before the limit is tested: 30 by 15 panels give 16 * 61 = 976 points.
int DeflectFlapSections(const DeflectInput& in, std::vector<double>& stations,
                        std::vector<std::vector<Point3>>& sections) {
  sections.clear();
  // Every section holds g points: the mesh is refused with the limit
  // before the first is made.
  if (const double points = (static_cast<double>(in.panelsSpanwise) + 1) * (2.0 * in.panelsChordwise + 1);
      TooMany(points, MaxMadeMeshPoints)) {
    in.prompts.show(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
    stations.clear();
    return 0;
  }
  const int g = DeflectSectionSize(in.panelsChordwise);
  stations = {in.limit[0], in.limit[1]};
  StationSettings settings;
  settings.intervals = in.panelsSpanwise;
  settings.spanAxis = in.wing.spanAxis;
  // Equal limits skip the distribution and give n = 0, which leads to the message below.
  const int n = in.limit[0] != in.limit[1] ? DistributeStations(stations, settings, 3, 8) : 0;
  if (n < 2) {
    in.prompts.show("The flap edges lie at one span station");
    stations.clear();
    return 0;
  }

  // Every station pumps messages: Esc, or the application quitting, stops
  // the run with no sections (nothing said).
  BusyScope busy;
  const auto stopped = [&] {
    sections.clear();
    stations.clear();
    return 0;
  };
  // Sections and hinge x; the hinge x/c runs linearly in span from edge to edge.
  std::vector<double> hinge(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    if (StopRequested()) return stopped();
    std::vector<Point3> s;
    double fraction = in.hinge[0];
    if (k == 0) {
      s = in.edge[0];
    } else if (k == n - 1) {
      s = in.edge[1];
      fraction = in.hinge[1];
    } else {
      // The empty name makes EdgeSection cut the wing at this station. The fraction then follows
      // the span: hinges at 0.6 and 0.8 give 0.7 halfway.
      if (!EdgeSection(in.wing, in.dirs, in.prompts, "", stations[static_cast<std::size_t>(k)], g, s)) return 0;
      const double t = (stations[static_cast<std::size_t>(k)] - stations.front()) / (stations.back() - stations.front());
      fraction = in.hinge[0] + (in.hinge[1] - in.hinge[0]) * t;
    }
    if (static_cast<int>(s.size()) != g) {
      in.prompts.show("Failed to create new station list");
      return 0;
    }
    hinge[static_cast<std::size_t>(k)] = HingeX(s, fraction);
    sections.push_back(std::move(s));
  }

  // An aligned edge is left out of the deflected range. With 16 stations and both edges aligned, 1
  // to 14 are turned; with only 2 stations nothing is left, and the sections are returned
  // undeflected.
  const int first = in.align[0] ? 1 : 0, last = in.align[1] ? n - 2 : n - 1;
  if (first > last) return n;
  std::vector<int> upper(static_cast<std::size_t>(n)), lower(static_cast<std::size_t>(n));
  std::vector<Point3> point(static_cast<std::size_t>(n));
  for (int k = first; k <= last; ++k) {
    if (StopRequested()) return stopped();
    const std::size_t i = static_cast<std::size_t>(k);
    std::vector<Point3>& s = sections[i];
    HingeCut(s, hinge[i], upper[i], lower[i]);
    const Point3& a = s[static_cast<std::size_t>(upper[i])];
    const Point3& b = s[static_cast<std::size_t>(lower[i])];
    // The pivot lies midway between the upper and lower hinge points.
    point[i] = {hinge[i], (a.y + b.y) / 2, (a.z + b.z) / 2};
  }
  // The hinge axis runs from the first deflected station to the last; one
  // deflected station alone turns about the span direction.
  Point3 axis{0, 0, 0};
  double length = 0.0;
  if (UnitVec3(point[static_cast<std::size_t>(first)], point[static_cast<std::size_t>(last)], axis, length) == 0) {
    // The sign follows the station order, so a lone station turns in the same sense as an axis
    // drawn from first to last would.
    const double sign = stations.back() >= stations.front() ? 1.0 : -1.0;
    axis = in.wing.spanAxis == 0 ? Point3{0, sign, 0} : Point3{0, 0, sign};
  }
  const Mat4 turn = RotAxis(axis, in.deflection / kDegreesPerRadian);
  for (int k = first; k <= last; ++k) {
    if (StopRequested()) return stopped();
    const std::size_t i = static_cast<std::size_t>(k);
    std::vector<Point3>& s = sections[i];
    // The turn is about the origin, so the points are moved there by the station's hinge point and
    // back afterwards.
    const auto turnRun = [&](std::size_t from, std::size_t count) {
      if (count == 0) return;
      const std::span<Point3> run(s.data() + from, count);
      TranslatePts3(run, point[i], -1);
      TransformPts(run, turn);
      TranslatePts3(run, point[i], 1);
    };
    // The hinge points themselves stay put. With g = 61, upper = 10 and lower = 50, points 0 to 9
    // and 51 to 60 turn.
    turnRun(0, static_cast<std::size_t>(upper[i]));
    turnRun(static_cast<std::size_t>(lower[i] + 1), s.size() - static_cast<std::size_t>(lower[i] + 1));
  }
  return n;
}

bool WriteDeflectedPatch(std::FILE* f, const std::vector<std::vector<Point3>>& sections, bool reverse,
                         std::string label, int form, int width, int decimals) {
  PutPatch1(f, 0, 1, 1, 0, label, form);
  const std::size_t n = sections.size();
  BusyScope busy;
  for (std::size_t k = 0; k < n; ++k) {
    if (StopRequested()) return false;
    // A copy is reversed, so the caller's sections keep their order.
    std::vector<Point3> p = sections[reverse ? n - 1 - k : k];
    ReversePts3(p);
    const int g = static_cast<int>(p.size());
    // k counts the sections as written, so the closing value 3 goes to the last one in the file
    // even when the order is reversed.
    PutSect1(f, k + 1 == n ? 3 : 0, 0, 0, form);
    // The leading edge belongs to the first run: 61 points are written as 31 and 30.
    PutPointRows(f, p.data(), nullptr, g / 2 + 1, width, decimals, form);
    PutBpnode(f, 1, 0, form);
    PutPointRows(f, p.data() + g / 2 + 1, nullptr, g - (g / 2 + 1), width, decimals, form);
    PutBpnode(f, 3, 0, form);
  }
  std::fputs("\n", f);  // the empty line after the patch, in either form
  return true;
}

// The order is a contract with RestoreDeflectFlap, which reads by position. Edge file names are
// recorded only as present or not.
std::vector<double> DeflectFlapSettings(const DeflectFlapChoices& c) {
  return {c.hinge[0],
          c.hinge[1],
          c.deflection,
          c.limit[0],
          c.limit[1],
          static_cast<double>(c.panelsChordwise),
          static_cast<double>(c.panelsSpanwise),
          c.stabilizer ? 1.0 : 0.0,
          c.align[0] ? 1.0 : 0.0,
          c.align[1] ? 1.0 : 0.0,
          c.reverse ? 1.0 : 0.0,
          c.edgeName[0].empty() ? 0.0 : 1.0,
          c.edgeName[1].empty() ? 0.0 : 1.0};
}

// Fewer than 13 values are refused before a choice is changed.
bool RestoreDeflectFlap(const std::vector<double>& s, DeflectFlapChoices& c) {
  if (s.size() < 13) return false;
  c.hinge[0] = s[0], c.hinge[1] = s[1], c.deflection = s[2];
  c.limit[0] = s[3], c.limit[1] = s[4];
  c.panelsChordwise = static_cast<int>(s[5]);
  c.panelsSpanwise = static_cast<int>(s[6]);
  c.stabilizer = s[7] != 0;
  c.align[0] = s[8] != 0, c.align[1] = s[9] != 0;
  c.reverse = s[10] != 0;
  // A recorded edge file is the one still stored under that edge.
  if (s[11] == 0) c.edgeName[0].clear();
  if (s[12] == 0) c.edgeName[1].clear();
  return true;
}

}  // namespace vx
