// The curves where a second body meets the loaded parts (see
// body_body_int.h).
#include "body/body_body_int.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <new>

#include "formats/lft_file.h"
#include "geometry/count_limit.h"
#include "geometry/body_lines.h"
#include "geometry/conic.h"
#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "geometry/spacing.h"
#include "geometry/station_file.h"
#include "model/filenames.h"
#include "model/outline_sides.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Bottom-layout values: BW, WW, TW, MB, BK, TK, POS.
enum : size_t { BW = 0, WW = 1, TW = 2, MB = 3, POS = 6 };

// A bracket search that has not closed in this many steps has stalled.
constexpr int MaxBracketSteps = 1000;

std::string BaseName(const std::string& path) {
  std::string name = FileNamePart(path);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// The sign of a gap between the two sections, 0 within tol: a point that
// close lies on both.
int Side(double gap, double tol) { return gap > tol ? 1 : gap < -tol ? -1 : 0; }

// The WL of quadrant `half` (0 lower, 1 upper) of a Bottom section at `bl`,
// NoHit beyond its breadth. A BL whose distance from POS is within tol of
// the maximum breadth lies on the section's side: a BL placed there as
// POS + MB rarely gives MB back exactly, and a box-shaped section reaches
// its waist only at MB itself.
double HeightAt(std::span<const double> v, double bl, int half, double tol) {
  std::array<double, 7> centred;
  std::copy_n(v.begin(), centred.size(), centred.begin());
  centred[POS] = 0;
  double h = std::fabs(bl - v[POS]);
  if (std::fabs(h - v[MB]) <= tol) h = v[MB];
  return ConicHeightAt(centred, h, half);
}

// A closed range.
struct Range {
  double lo, hi;
  bool Holds(double v, double margin = 0) const { return v >= lo - margin && v <= hi + margin; }
  bool Empty() const { return !(hi > lo); }
};
Range Overlap(Range a, Range b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

struct Box {
  Range bl, wl;
  bool Holds(const Point2& p, double margin) const { return bl.Holds(p.x, margin) && wl.Holds(p.y, margin); }
};

// The second body's quadrant c: its half (c 1, 2 starboard; 3, 4 port) and
// band (c 1, 4 lower; 2, 3 upper).
int SecondHalf(int c) { return c == 1 || c == 4 ? 0 : 1; }
Range QuadrantBand(const StationValues& v, int half) {
  return half == 0 ? Range{v[BW], v[WW]} : Range{v[WW], v[TW]};
}

// The overlap of the first body's side half and quadrant q with the
// second body's quadrant c; false when empty.
bool QuadrantOverlapBox(const StationValues& v1, const StationValues& v2, int q, int c, bool starboard, double tol,
                        Box& box) {
  const Range side1 = starboard ? Range{v1[POS], v1[POS] + v1[MB]} : Range{v1[POS] - v1[MB], v1[POS]};
  const Range side2 = c <= 2 ? Range{v2[POS], v2[POS] + v2[MB]} : Range{v2[POS] - v2[MB], v2[POS]};
  box.bl = Overlap(side1, side2);
  box.wl = Overlap(QuadrantBand(v1, q - 1), QuadrantBand(v2, SecondHalf(c)));
  // A quadrant without height (a flat bottom or top at the waist) is a
  // line: the box is that line where it lies in the other band. Bands that
  // meet within tol (one outline resting on the other a rounding apart)
  // meet in the line between them. (Sides that only touch in BL are left
  // to the sections method: a shared line there is also where the second
  // body's halves join.)
  if (box.bl.Empty()) return false;
  if (box.wl.hi >= box.wl.lo) return true;
  if (!(box.wl.lo - box.wl.hi <= tol)) return false;
  box.wl.lo = box.wl.hi = (box.wl.lo + box.wl.hi) / 2;
  return true;
}

// The points where the first body's quadrant q crosses the edge lines of
// the box between its sampled points a and b (a BL edge at the quadrant's
// WL there, a WL edge at its BL on the side), in their order from a to b;
// only those on the box's edges, and none within tol of a, of b or of one
// another. The scan then meets the box where the body enters and leaves
// it, also where a step cuts across one of its corners, and keeps the
// sampled points themselves.
void EdgePoints(Point2 a, Point2 b, const StationValues& v1, const Box& box, int q, bool starboard, double tol,
                std::vector<Point2>& out) {
  out.clear();
  const auto between = [](double lo, double hi, double v) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); };
  const auto near = [tol](Point2 p, Point2 r) { return std::fabs(p.x - r.x) <= tol && std::fabs(p.y - r.y) <= tol; };
  const auto add = [&](Point2 p) {
    if (!box.Holds(p, tol) || near(p, a) || near(p, b)) return;
    for (const Point2& r : out)
      if (near(p, r)) return;
    out.push_back(p);
  };
  for (const double edge : {box.bl.lo, box.bl.hi})
    if (between(a.x, b.x, edge))
      if (const double wl = HeightAt(v1, edge, q - 1, tol); wl != NoHit) add({edge, wl});
  for (const double edge : {box.wl.lo, box.wl.hi})
    if (between(a.y, b.y, edge))
      if (const double bl = ConicValueAt(v1, edge, starboard ? 2 : 3);
          bl != NoHit && bl >= std::min(a.x, b.x) - tol && bl <= std::max(a.x, b.x) + tol)
        add({bl, edge});
  const double dx = b.x - a.x, dy = b.y - a.y;
  std::sort(out.begin(), out.end(), [&](const Point2& p, const Point2& r) {
    return (p.x - a.x) * dx + (p.y - a.y) * dy < (r.x - a.x) * dx + (r.y - a.y) * dy;
  });
}

// The part of a polyline that can cross anything inside `box` (lo x, hi x,
// lo y, hi y): from the first to the last segment that meets the box, with
// the neighbours the crossing refinement fits its local splines through (3
// points before a segment, 4 after it), so that the crossings found in it
// are those of the whole line, in the same order. Empty when no segment
// meets the box.
std::span<const Point2> Window(std::span<const Point2> line, const double box[4]) {
  size_t first = line.size(), last = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Point2 &a = line[i], &b = line[i + 1];
    if (std::max(a.x, b.x) < box[0] || std::min(a.x, b.x) > box[1] || std::max(a.y, b.y) < box[2] ||
        std::min(a.y, b.y) > box[3])
      continue;
    first = std::min(first, i);
    last = i + 1;
  }
  if (first >= line.size()) return {};
  const size_t from = first > 3 ? first - 3 : 0;
  const size_t to = std::min(line.size(), last + 5);
  return line.subspan(from, to - from);
}

void BoxOf(std::span<const Point2> line, double margin, double box[4]) {
  box[0] = box[2] = HUGE_VAL;
  box[1] = box[3] = -HUGE_VAL;
  for (const Point2& p : line) {
    box[0] = std::min(box[0], p.x - margin);
    box[1] = std::max(box[1], p.x + margin);
    box[2] = std::min(box[2], p.y - margin);
    box[3] = std::max(box[3], p.y + margin);
  }
}

// Where the second outline rests on the first one's extreme (its bottom
// on the first's top, its side on the first's side) within the band, the
// two touch there: a flat face that both share, or a line along which
// they are tangent. The second's points at its extreme are moved onto the
// first's, so that the face's edges (or the line) are found whichever side
// of the other a rounding put either face. Boxes as BoxOf gives them,
// without margin.
void TouchFaces(const double box1[4], const double box2[4], double band, std::vector<Point2>& line2) {
  // Each extreme of the second against the opposite one of the first: its
  // least BL on the first's most, its most on the least, likewise in WL.
  const struct {
    int of2, of1;
    bool bl;
  } pairs[] = {{0, 1, true}, {1, 0, true}, {2, 3, false}, {3, 2, false}};
  for (const auto& p : pairs) {
    const double from = box2[p.of2], to = box1[p.of1];
    if (from == to || !(std::fabs(from - to) <= band)) continue;
    for (Point2& q : line2) {
      double& v = p.bl ? q.x : q.y;
      if (v == from) v = to;
    }
  }
}

// Every point of `line`, which is longer than `band`, lies within `band`
// of the polyline `on`. The two usually run the same way, so each point is
// looked for from the segment the last one lay on: a line that does lie on
// the other is checked in about the length of both, one that does not
// fails at its first point off.
bool LiesOn(std::span<const Point2> line, std::span<const Point2> on, double band) {
  if (line.empty() || on.empty()) return false;
  // A line that is one point within the band (a section closing to a
  // point) meets the outline there, which is a crossing.
  if (std::all_of(line.begin(), line.end(), [&](Point2 p) {
        return std::hypot(p.x - line.front().x, p.y - line.front().y) <= band;
      }))
    return false;
  const auto near = [band](Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= band;
  };
  const size_t segments = std::max<size_t>(on.size() - 1, 1);
  size_t last = 0;
  for (const Point2& p : line) {
    bool found = false;
    for (size_t k = 0; k < segments && !found; ++k) {
      const size_t i = (last + k) % segments;
      if (near(p, on[i], on[std::min(i + 1, on.size() - 1)])) {
        last = i;
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

void BodyGroup::Add(const Body& part, int starboard, int port) {
  parts.push_back(part);
  values.emplace_back(static_cast<size_t>(part.lineCount()), NoVal);
  CSecFrame frame;
  frame.stripCount = FrameStripCount(part);
  frame.segments.assign(static_cast<size_t>(frame.stripCount), Segment{});
  frames.push_back(std::move(frame));
  usesStarboard.push_back(starboard);
  usesPort.push_back(port);
}

SectionParts BodyGroup::Parts(int symmetric, int precision) {
  SectionParts p;
  p.parts = parts;
  p.values = values;
  p.frames = frames;
  p.usesStarboard = usesStarboard;
  p.usesPort = usesPort;
  p.symmetricSet = symmetric;
  p.precision = precision;
  return p;
}

BodyGroup LoadedPartsExcept(const DataSet& set, int skip) {
  BodyGroup g;
  for (int i = 0; i < std::min(set.BodyCount, MaxBodies); ++i)
    if (i != skip) {
      const size_t k = static_cast<size_t>(i);
      g.Add(set.parts[k], set.PartUsesStarboard[k], set.PartUsesPort[k]);
    }
  g.symmetricSet = set.SymmetricSet;
  return g;
}

int FindBodyName(std::span<const std::string> names, int count, const std::string& name) {
  const std::string base = BaseName(name);
  for (int i = 0; i < std::min(count, static_cast<int>(names.size())); ++i)
    if (BaseName(names[static_cast<size_t>(i)]) == base) return i;
  return -1;
}

std::vector<std::string> SecondBodyFiles(const std::string& name, const std::string& lftDir) {
  std::vector<std::string> files;
  const size_t plus = name.find('+');
  for (std::string file : plus == std::string::npos
                              ? std::vector<std::string>{name}
                              : std::vector<std::string>{name.substr(0, plus), name.substr(plus + 1)}) {
    file = SetExt(file, "LFT");
    if (!HasPath(file)) file = lftDir + file;
    files.push_back(file);
  }
  return files;
}

int ReadSecondBody(const std::string& name, const DirSettings& dirs, BodyGroup& out) {
  out = BodyGroup{};
  const std::vector<std::string> files = SecondBodyFiles(name, dirs.current.lft);
  const bool pair = files.size() == 2;
  for (size_t i = 0; i < files.size(); ++i) {
    Body part;
    if (ReadLft(files[i], part, dirs) != 1 ||
        (part.kind != BodyKind::Bottom && part.kind != BodyKind::Strips)) {
      out = BodyGroup{};
      ShowMessage("Second body file missing or faulty");
      return 0;
    }
    out.Add(part, !pair || i == 0, !pair || i == 1);
  }
  out.symmetricSet = !pair && out.parts[0].symmetric ? 1 : 0;
  return out.count();
}

int BodyIntSections(const SectionParts& first, BodyGroup& second, double fs, Records& r, bool port,
                    std::vector<BodyCrossing>& out, BodyIntScratch* scratch, bool* coincident) {
  out.clear();
  if (coincident) *coincident = false;
  BodyIntScratch local;
  BodyIntScratch& w = scratch ? *scratch : local;
  // A station where either has no section is passed over (GetCSec would
  // ask about it); one rounding off a flat end is that end, as GetCSec
  // cuts it.
  const auto reaches = [fs, &r](std::span<const Body> parts) {
    const double at = StationOntoEnds(parts, fs, r.c(ConstSlot::Tolerance), r.c(ConstSlot::Increment));
    for (const Body& b : parts) {
      double fore = 0, aft = 0;
      if (LineEnds(b, fore, aft) && at >= fore && at <= aft) return true;
    }
    return false;
  };
  if (!reaches(first.parts) || !reaches(second.parts)) return 0;
  CSecRequest request = RequestOf(r);
  request.precision = r.precision;
  CSec& sec1 = w.sec1;
  if (GetCSec(first, fs, sec1, request, false) != 1) return 0;
  std::vector<Point2>& line1 = w.line1;
  line1.clear();
  for (const Point3& p : port ? sec1.port : sec1.starboard) line1.push_back({p.y, p.z});
  if (line1.empty()) return 0;

  CSec& sec2 = w.sec2;
  if (GetCSec(second.Parts(second.symmetricSet, r.precision), fs, sec2, request, false) != 1) return 0;
  std::vector<Point2>& line2 = w.line2;
  line2.clear();
  // The closed outline: the starboard side out, the port side back. Where
  // the sides end apart (an outline that does not reach the centreline at
  // its top) the port side's last point is kept, so that the outline is
  // closed across between the two ends rather than cut short by a chord.
  // The sides always start together: a symmetric part's side starts on its
  // plane of symmetry, and the port side of a pair starts at the starboard
  // side's first point, across a flat keel.
  const std::span<const Point3> stb2(sec2.starboard), port2(sec2.port);
  for (const Point3& p : stb2) line2.push_back({p.y, p.z});
  for (size_t i = SecondSideBack(stb2, port2); i-- > 0;) line2.push_back({port2[i].y, port2[i].z});
  if (line2.empty()) return 0;

  // Only the stretches of each line near the other can cross it; the
  // crossings of the whole lines take time in the product of their lengths.
  // Crossings of outlines sampled at Increment are told apart within at
  // most a quarter of it.
  const double tol = StepBand(r.c(ConstSlot::Tolerance), r.c(ConstSlot::Increment), fs);
  double box1[4], box2[4];
  BoxOf(line1, 0, box1);
  BoxOf(line2, 0, box2);
  // A side that lies on the second outline all along (a copy of the body,
  // or a second body that shares this section) meets it everywhere and
  // crosses it nowhere: no crossing, said to the caller. Only a side within
  // the second outline's box can.
  if (box1[0] >= box2[0] - tol && box1[1] <= box2[1] + tol && box1[2] >= box2[2] - tol &&
      box1[3] <= box2[3] + tol && LiesOn(line1, line2, tol)) {
    if (coincident) *coincident = true;
    return 0;
  }
  TouchFaces(box1, box2, tol, line2);
  BoxOf(line1, tol, box1);
  BoxOf(line2, tol, box2);
  const std::span<const Point2> near1 = Window(line1, box2), near2 = Window(line2, box1);
  // Room for the crossings found more than once, which are dropped below.
  Point2 found[4 * MaxBodyIntCrossings];
  const int n = PolyIntersect(near1, near2, tol, found);
  // A crossing on a vertex of either line is found on both segments there,
  // and a section without width (a body's end) is an outline that runs
  // down and back up along one line, crossed once each way: a crossing
  // within tol of one kept already is that one.
  for (int m = 0; m < n && static_cast<int>(out.size()) < MaxBodyIntCrossings; ++m) {
    const Point2& p = found[m];
    if (std::none_of(out.begin(), out.end(), [&](const BodyCrossing& x) {
          return std::fabs(x.point.x - p.x) <= tol && std::fabs(x.point.y - p.y) <= tol;
        }))
      out.push_back({p, static_cast<int>(out.size())});
  }
  return static_cast<int>(out.size());
}

int RefineCrossing(const std::function<double(double)>& f1, const std::function<double(double)>& f2, Point2 a,
                   Point2 b, double tol, Point2& out) {
  const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
  const double gap = std::fabs(f2(a.x) - a.y);
  // Each end on both curves.
  Point2 a1 = a, b1 = b, a2{a.x, f2(a.x)}, b2{b.x, f2(b.x)};
  for (int n = 0; n < 10; ++n) {
    Point2 p;
    if (!LinesCross(a1, b1, a2, b2, p)) return 0;
    const double y1 = f1(p.x), y2 = f2(p.x);
    if (y1 == NoHit || y2 == NoHit) return -1;
    if (std::fabs(y2 - y1) < tol) {
      out = {p.x, y1};
      return 1;
    }
    if (std::fabs(y2 - y1) > gap || p.x < lo || p.x > hi) return -1;
    if (std::fabs(p.x - a1.x) > std::fabs(p.x - b1.x)) {
      a1 = {p.x, y1};
      a2 = {p.x, y2};
    } else {
      b1 = {p.x, y1};
      b2 = {p.x, y2};
    }
  }
  return 0;
}

int BodyIntFrames(const Body& first, const Body& second, double fs, double increment, double tolerance,
                  bool starboard, std::vector<BodyCrossing>& out, BodyIntScratch* scratch) {
  out.clear();
  BodyIntScratch local;
  BodyIntScratch& w = scratch ? *scratch : local;
  StationValues v1, v2;
  const auto complete = [](const StationValues& v) {
    return v.size() >= 7 && std::none_of(v.begin(), v.begin() + 7, [](double x) { return x == NoVal || x == NoHit; });
  };
  if (GetStationValues(first, fs, v1) == 0 || GetStationValues(second, fs, v2) == 0 || !complete(v1) ||
      !complete(v2))
    return 0;
  if (!(increment > 0)) return 0;
  // Every decision here is made within a step of the first body's sampled
  // outline: the band is at most a quarter of it.
  const double scale = std::fabs(v1[POS]) + v1[MB] + std::fabs(v1[BW]) + std::fabs(v1[TW]);
  const double tol = StepBand(tolerance, increment, scale);
  // The same section twice has no crossing of its own: the sections method
  // that the caller falls back on says that the two coincide.
  if (std::equal(v1.begin(), v1.begin() + 7, v2.begin(),
                 [tol](double a, double b) { return std::fabs(a - b) <= tol; }))
    return 0;
  // The band of roundings alone, at the same scale.
  const double rounding = StepBand(0, increment, scale);

  // A second section without width is the upright line BL = POS2 from its
  // bottom to its top, where its two halves meet: each quadrant of the first
  // body that reaches that BL crosses it once, and the crossing is the one
  // of the second body's quadrant on the scanned side at that WL.
  if (v2[MB] <= tol) {
    const double bl = v2[POS];
    if (starboard ? bl < v1[POS] - tol : bl > v1[POS] + tol) return 0;
    for (int q = 1; q <= 2; ++q) {
      const double wl = HeightAt(v1, bl, q - 1, tol);
      if (wl == NoHit || wl < v2[BW] - tol || wl > v2[TW] + tol) continue;
      const int c = wl <= v2[WW] ? (starboard ? 1 : 4) : (starboard ? 2 : 3);
      out.push_back({{bl, wl}, 100 * q + 10 * c});
    }
    return static_cast<int>(out.size());
  }

  // The first body's starboard half from the keel up, with room for every
  // point of its girth at the increment (the girth is an estimate: a fifth
  // more, as the sections take).
  const double room = std::trunc(std::trunc(SectionGirth(v1) * 1.2 / increment) / 2) + 5;
  if (!(room <= MaxSectionPoints)) return 0;
  std::vector<Point3>& sampled = w.sampled;
  if (Xsec3(v1, increment, tol, sampled, static_cast<int>(room), fs) <= 0) return 0;
  std::vector<Point2>& pts = w.pts;
  pts.clear();
  pts.reserve(sampled.size());
  for (const Point3& p : sampled) pts.push_back({starboard ? p.y : 2 * v1[POS] - p.y, p.z});

  // Lower quadrant: the points up to the last one at or below the waist
  // (k), so that its last step, up to the waist, is scanned too; the upper
  // quadrant from k on.
  size_t k = 0;
  while (k + 1 < pts.size() && pts[k + 1].y <= v1[WW] + tol) ++k;

  // A crossing within tol of one found already at this station is that one:
  // a corner of a box lies in two quadrant pairs.
  const auto known = [&out, tol](Point2 p) {
    return std::any_of(out.begin(), out.end(), [&](const BodyCrossing& x) {
      return std::fabs(x.point.x - p.x) <= tol && std::fabs(x.point.y - p.y) <= tol;
    });
  };
  std::vector<Point2>& seq = w.seq;
  std::vector<Point2>& edges = w.edges;
  for (int q = 1; q <= 2; ++q) {
    const size_t from = q == 1 ? 0 : k, to = q == 1 ? std::min(k + 1, pts.size()) : pts.size();
    const auto f1 = [&v1, q](double bl) { return ConicHeightAt(v1, bl, q - 1); };
    for (int c = 1; c <= 4; ++c) {
      Box box;
      if (!QuadrantOverlapBox(v1, v2, q, c, starboard, tol, box)) continue;
      const int half2 = SecondHalf(c);
      const Range band2 = QuadrantBand(v2, half2);
      const auto f2 = [&v2, half2](double bl) { return ConicHeightAt(v2, bl, half2); };
      // The side of the second quadrant a point of the first body lies on:
      // the sign of the WL gap at its BL, 0 when the point lies on the
      // quadrant within tol either way (across it too: the upright side of
      // a box-shaped section, which has no one WL at its BL).
      const auto sideOf = [&](Point2 p, double y2) {
        const int s = Side(y2 - p.y, tol);
        if (s == 0) return 0;
        const double x2 = ConicValueAt(v2, p.y, c <= 2 ? 2 : 3);
        return x2 != NoHit && std::fabs(x2 - p.x) <= tol ? 0 : s;
      };
      // The first body's points in the quadrant, with those where it meets
      // the box's edges between them.
      seq.clear();
      for (size_t i = from; i < to; ++i) {
        if (i > from) {
          EdgePoints(pts[i - 1], pts[i], v1, box, q, starboard, tol, edges);
          seq.insert(seq.end(), edges.begin(), edges.end());
        }
        seq.push_back(pts[i]);
      }
      // How far a point lies off the second quadrant: the lesser of its WL
      // gap and its BL gap (the latter for an upright side).
      const auto offBy = [&](Point2 p, double y2) {
        const double x2 = ConicValueAt(v2, p.y, c <= 2 ? 2 : 3);
        return std::min(std::fabs(y2 - p.y), x2 != NoHit ? std::fabs(x2 - p.x) : HUGE_VAL);
      };
      int stored = 0;
      bool started = false;
      int prevSign = 0;
      Point2 prev{};
      // The crossing made where the scan came onto the second quadrant
      // (its index in out, -1 when none), and how far off it that point
      // lay. A stretch on the quadrant within the Tolerance but not within
      // a rounding is the first body passing the second at a touch (two
      // round outlines tangent along a line), not a shared face: the touch
      // is where the two come nearest, so the crossing moves on along the
      // stretch while the points come nearer by more than a rounding.
      int onFrom = -1;
      double onGap = 0;
      for (size_t i = 0; i < seq.size() && stored < 2; ++i) {
        Point2 cur = seq[i];
        if (!box.Holds(cur, tol)) continue;
        const double y2 = HeightAt(v2, cur.x, half2, tol);
        if (y2 == NoHit || y2 < band2.lo - tol || y2 > band2.hi + tol) break;
        const int s = sideOf(cur, y2);
        bool crossing = false;
        Point2 at{};
        if (s == 0) {
          // A point on the second quadrant is a crossing, the first one in
          // the box too (where the body enters the box through a face of
          // the second body), unless the body has run along the quadrant
          // from the previous point.
          at = cur;
          crossing = !started || prevSign != 0;
          if (!crossing && (std::fabs(cur.x - prev.x) > tol || std::fabs(cur.y - prev.y) > tol)) {
            const double mx = (prev.x + cur.x) / 2, my1 = f1(mx), my2 = HeightAt(v2, mx, half2, tol);
            crossing = my1 == NoHit || my2 == NoHit || sideOf({mx, my1}, my2) != 0;
          }
        } else if (started && s != prevSign && prevSign != 0) {
          crossing = true;
          if (prev.x == cur.x) {
            at = {cur.x, y2};
          } else {
            // The bracket search: refine, else step in tenths until the
            // sign changes and refine that bracket.
            Point2 a = prev, b = cur;
            bool found = false;
            for (int n = 0; n < MaxBracketSteps && !found; ++n) {
              double dx = b.x - a.x;
              if (std::fabs(dx) < tol) {
                at = b;
                found = true;
                break;
              }
              if (RefineCrossing(f1, f2, a, b, tol, at) == 1) {
                found = true;
                break;
              }
              dx /= 10;
              // The far end's side is known, so the tenth step is the far end
              // itself, not evaluated again: where the second outline turns
              // across the first there (a side of a box-shaped section at the
              // box edge) the change of side lies nowhere short of it, and
              // the end's BL need not give the side's breadth back exactly.
              bool lost = false;
              const double x0 = a.x;
              for (int step = 1; step < 10; ++step) {
                const double x = x0 + step * dx;
                const double w1 = f1(x), w2 = f2(x);
                if (w1 == NoHit || w2 == NoHit) {
                  lost = true;
                  break;
                }
                if (Side(w2 - w1, tol) != prevSign) {
                  b = {x, w1};
                  break;
                }
                a = {x, w1};
              }
              if (lost) break;
            }
            crossing = found;
          }
        }
        started = true;
        if (s != 0) {
          onFrom = -1;
        } else if (!crossing && onFrom >= 0) {
          if (const double off = offBy(cur, y2); off < onGap - rounding) {
            out[static_cast<size_t>(onFrom)].point = cur;
            onGap = off;
          }
        }
        if (crossing) {
          if (!known(at)) {
            out.push_back({at, 100 * q + 10 * c + stored++});
            if (s == 0) {
              onFrom = static_cast<int>(out.size()) - 1;
              onGap = offBy(at, y2);
            }
          }
          cur = at;
        }
        prev = cur;
        prevSign = s;
      }
    }
  }
  // A crossing moved along a touch onto one found already is that one.
  for (size_t i = 1; i < out.size();) {
    const Point2 p = out[i].point;
    if (std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i), [&](const BodyCrossing& x) {
          return std::fabs(x.point.x - p.x) <= tol && std::fabs(x.point.y - p.y) <= tol;
        }))
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  return static_cast<int>(out.size());
}

std::vector<double> BodyIntStations(const BodyGroup& second, const Records& r,
                                    const BodyIntStationRequest& request, bool* refused) {
  std::vector<double> stations;
  if (refused) *refused = false;
  const auto refuse = [&](const std::string& said) {
    ShowMessage(said);
    if (refused) *refused = true;
    return std::vector<double>{};
  };
  if (request.spacing == BodyIntSingle) return {r.c(ConstSlot::Fs)};
  if (request.spacing == BodyIntMatchLine) {
    // A refused file has been named already.
    if (ReadStations(request.matchLine, stations, request.outputDir, request.keepList) == 0)
      ShowMessage(fs::ReadFailure(request.matchLine,
                                  StrFormat("No points read from %s", fs::ShownName(request.matchLine).c_str())));
    return stations;
  }
  double fore = 0, aft = 0;
  if (second.parts.empty() || !LineEnds(second.parts[0], fore, aft)) return stations;
  const double start = std::max({fore, r.c(ConstSlot::RangeFore), r.c(ConstSlot::Start)});
  const double end = std::min({aft, r.c(ConstSlot::RangeAft), r.c(ConstSlot::Stop)});
  if (request.spacing == BodyIntFixedStep) {
    const double step = std::fabs(r.c(ConstSlot::Step));
    double first = 0;
    const double tol = StepBand(r.c(ConstSlot::Tolerance), step, end);
    if (!(step > 0) || !SnapDown(start - tol, step, first)) return stations;
    first += step;
    // The stations a step makes are counted before any is listed: a step of
    // 1e-9 would list hundreds of billions.
    if (end > start) {
      if (const double count = StepsOver(end - start, step) + 1; TooMany(count))
        return refuse(TooManyMessage("stations", count));
    }
    // At most the stations of the range counted as the other stepped
    // stations are; a multiple within Tolerance before the start is the
    // start (a multiple of the step rarely comes out as the start's own
    // value), one within Tolerance of the end, either side, is the end.
    std::array<double, ConstantsSize> stepped = r.constants;
    stepped[ConstSlot::Step] = step;
    const int n = StationCount(start, end, stepped);
    try {
      stations.reserve(static_cast<size_t>(std::max(n, 0)));
    } catch (const std::bad_alloc&) {
      return refuse(NoMemoryMessage("stations", n));
    }
    for (int i = 0; i < n; ++i) {
      const double fs = first + i * step;
      if (fs > end + tol) break;
      const bool last = !(fs < end - tol);
      stations.push_back(last ? end : std::max(fs, start));
      if (last) break;
    }
    return stations;
  }
  if (request.points < 1) return stations;
  if (TooMany(request.points)) return refuse(TooManyMessage("stations", request.points));
  try {
    stations.assign(static_cast<size_t>(request.points), 0.0);
  } catch (const std::bad_alloc&) {
    return refuse(NoMemoryMessage("stations", request.points));
  }
  stations[0] = start;
  if (stations.size() > 1) stations[1] = end;
  if (request.spacing == BodyIntEqual)
    EqualSteps(stations);
  else
    BunchSpacing(stations, request.spacing, r.c(ConstSlot::Ccc));
  return stations;
}

BodyIntCurves TraceBodyBody(BodyGroup& first, BodyGroup& second, std::span<const double> stations, Records& r,
                            bool analytic, int setSymmetric, bool port) {
  BodyIntCurves result;
  std::vector<int> lastIds;  // of the last station the analytic method did
  std::vector<BodyCrossing> crossings;
  BodyIntScratch scratch;
  const double tol = r.c(ConstSlot::Tolerance);
  BusyScope busy;
  for (const double fs : stations) {
    if (StopRequested()) {
      result.stopped = true;
      return result;
    }
    bool fallback = false;
    if (analytic &&
        BodyIntFrames(first.parts[0], second.parts[0], fs, r.c(ConstSlot::Increment), tol, !port, crossings,
                      &scratch) > 0) {
      lastIds.clear();
      for (const BodyCrossing& x : crossings) lastIds.push_back(x.id);
    } else {
      fallback = analytic;
      bool coincident = false;
      BodyIntSections(first.Parts(setSymmetric, r.precision), second, fs, r, port, crossings, &scratch,
                      &coincident);
      if (coincident) result.coincident = true;
    }
    for (size_t m = 0; m < crossings.size(); ++m) {
      BodyCrossing& x = crossings[m];
      if (fallback) x.id = m < lastIds.size() ? lastIds[m] : UnmatchedCrossingId + static_cast<int>(m);
      const auto it = std::find(result.ids.begin(), result.ids.end(), x.id);
      if (it == result.ids.end()) {
        if (static_cast<int>(result.curves.size()) >= MaxBodyIntCurves) {
          Beep();
          ShowMessage("INCREMENT too large");
          result.tooMany = true;
          return result;
        }
        // A curve has room for a point at every station; one that cannot
        // be made ends the tracing as a twentieth curve does.
        try {
          std::vector<Point3> curve;
          curve.reserve(stations.size());
          curve.push_back({fs, x.point.x, x.point.y});
          result.curves.push_back(std::move(curve));
          result.ids.push_back(x.id);
        } catch (const std::bad_alloc&) {
          ShowMessage("INCREMENT too large");
          result.tooMany = true;
          return result;
        }
      } else {
        result.curves[static_cast<size_t>(it - result.ids.begin())].push_back({fs, x.point.x, x.point.y});
      }
    }
  }
  return result;
}

}  // namespace vx
