#include "mesh/slotted_flap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "geometry/cosspace.h"
#include "geometry/cove.h"
#include "geometry/curves.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/plane_spec.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;

Point3 Lerp(const Point3& a, const Point3& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The respacing the cove cut hands its new contour to: by arc length.
int ArcRespace(std::vector<Point2>& contour, int m) { return Reabsc(contour, contour, m, false, true); }

// Both ends of the trailing edge set to their midpoint.
void CloseTrailingEdge(std::vector<Point3>& section) {
  const Point3 mid = MidPt3(section.front(), section.back());
  section.front() = mid;
  section.back() = mid;
}

// The flap break's section respaced to 2C + 1 points at cosine stations
// over its chord, moved so that its leading edge (point C) lies at `nose`.
bool FlapEndSection(const WingBreak& brk, int chordwise, const Point3& nose, std::vector<Point3>& out) {
  if (brk.points.size() < static_cast<size_t>(BreakPointCount)) return false;
  const auto& p = brk.points;
  const Point3& le = p[static_cast<size_t>(BreakLeadingEdge)];
  const double chord = (p.front().x + p.back().x) / 2.0 - le.x;
  std::vector<double> x = CosSpace(chordwise + 1);
  for (double& v : x) v = le.x + v * chord;
  if (Newabsc3(p, x, out) != 2 * chordwise + 1) return false;
  const Point3& at = out[static_cast<size_t>(chordwise)];
  ShiftPts3(nose.x - at.x, 0.0, nose.z - at.z, out, out);
  return true;
}

// The cut wing's edge at a flap end completed to the transition section's
// n points: the transition's first point, the points P_1 .. P_(c-1) where
// the line from the cove's first point to the transition's first point
// crosses (in x-y) the lines joining the two transition sections, the K
// cove points, and the same back.
std::vector<Point3> CompletedCoveEdge(const std::vector<Point3>& cove, const std::vector<Point3>& own,
                                      const std::vector<Point3>& inboard, const std::vector<Point3>& outboard,
                                      int c) {
  const int n = static_cast<int>(own.size());
  std::vector<Point3> fill;
  for (int i = 1; i <= c - 1; ++i) {
    const Point3& a = inboard[static_cast<size_t>(n - i)];
    const Point3& b = outboard[static_cast<size_t>(n - i)];
    Point2 cross{};
    Point3 p = a;
    if (LinesCross({cove.front().x, cove.front().y}, {own.front().x, own.front().y}, {a.x, a.y}, {b.x, b.y},
                   cross)) {
      p.x = cross.x, p.y = cross.y;
      p.z = a.y == b.y ? a.z : Interp(a.y, a.z, b.y, b.z, cross.y);
    }
    fill.push_back(p);
  }
  std::vector<Point3> edge;
  edge.push_back(own.front());
  edge.insert(edge.end(), fill.begin(), fill.end());
  edge.insert(edge.end(), cove.begin(), cove.end());
  edge.insert(edge.end(), fill.rbegin(), fill.rend());
  edge.push_back(own.front());
  return edge;
}

// The two rows split at their middle point, each half pair brought to one
// count, and joined again.
void MatchHalves(std::vector<Point3>& a, std::vector<Point3>& b) {
  const size_t ma = a.size() / 2, mb = b.size() / 2;
  std::vector<Point3> a1(a.begin(), a.begin() + static_cast<long>(ma) + 1), a2(a.begin() + static_cast<long>(ma), a.end());
  std::vector<Point3> b1(b.begin(), b.begin() + static_cast<long>(mb) + 1), b2(b.begin() + static_cast<long>(mb), b.end());
  MatchEdgePoints(a1, b1);
  MatchEdgePoints(a2, b2);
  a = a1, b = b1;
  a.insert(a.end(), a2.begin() + 1, a2.end());
  b.insert(b.end(), b2.begin() + 1, b2.end());
}

// The wing's section at the station respaced with cosine spacing to n
// points, its trailing edge closed and its order reversed.
bool TransitionSection(const Wing& wing, double bl, int n, const DirSettings& dirs, const WingPrompts& prompts,
                       std::vector<Point3>& out) {
  WingBreak rib;
  std::vector<Point3> cut;
  const int r = RibAt(wing, bl, rib, false, false, dirs, prompts);
  if (r <= 0) return false;
  if (r == 1) {
    const WingBreak& own = wing.breaks[static_cast<size_t>(NearestBreak(wing, bl))];
    cut.assign(own.points.begin(), own.points.end());
  } else if (r == 3) {
    cut.assign(rib.points.begin(), rib.points.end());
  } else {
    const PlaneSpec plane = wing.spanAxis == 0 ? PlaneSpec{rib.axis, 0, AngleNotGiven, 0}
                                               : PlaneSpec{rib.axis, 90, 0, AngleNotGiven};
    if (WingSecAt(wing, plane, cut, false, dirs, prompts) < BreakPointCount) return false;
  }
  if (CosRespaceSection(cut, n / 2 + 1, out) != n) return false;
  CloseTrailingEdge(out);
  ReversePts3(out);
  return true;
}

}  // namespace

bool SlottedLipsValid(double upperLip, double lowerLip) {
  return lowerLip >= 0.0 && lowerLip <= 1.0 && upperLip >= 0.0 && upperLip <= 1.0 && upperLip >= lowerLip;
}

int WingChordSection(const Wing& wing, double bl, const DirSettings& dirs, const WingPrompts& prompts, WingBreak& rib,
                     std::vector<Point2>& points) {
  points.clear();
  const int r = RibAt(wing, bl, rib, false, false, dirs, prompts);
  if (r <= 0) return 0;
  std::vector<Point3> cut;
  if (r == 1) {
    const WingBreak& own = wing.breaks[static_cast<size_t>(NearestBreak(wing, bl))];
    cut.assign(own.points.begin(), own.points.end());
  } else if (r == 3) {
    cut.assign(rib.points.begin(), rib.points.end());
  } else {
    const PlaneSpec plane = wing.spanAxis == 0 ? PlaneSpec{rib.axis, 0, AngleNotGiven, 0}
                                               : PlaneSpec{rib.axis, 90, 0, AngleNotGiven};
    if (WingSecAt(wing, plane, cut, false, dirs, prompts) < BreakPointCount) return 0;
  }
  points.assign(cut.size(), Point2{});
  if (BreakSecTo2D(cut, rib.axis, rib.incidence, rib.cant, points) == 0) return 0;
  return static_cast<int>(points.size());
}

std::vector<Point3> PlaceChordSection(const std::vector<Point2>& points, const WingBreak& rib) {
  std::vector<Point2> turned(points.size());
  RotatePts(points, turned, {rib.axis.x, rib.axis.z}, rib.incidence / kDegPerRad);
  std::vector<Point3> out;
  out.reserve(points.size());
  for (const Point2& p : turned) out.push_back({p.x, rib.axis.y, p.y});
  if (rib.cant != 0.0) {
    TranslatePts3(out, rib.axis, -1);
    TransformPts(out, RotAxis({1.0, 0.0, 0.0}, rib.cant / kDegPerRad));
    TranslatePts3(out, rib.axis, 1);
  }
  return out;
}

int CutCoveSections(std::vector<Point2>& inboard, std::vector<Point2>& outboard, double upperLip,
                    double lowerLip, const WingPrompts& prompts) {
  const int ci = CutCove(inboard, upperLip, lowerLip, ArcRespace);
  if (ci < 0) return -1;
  const int co = CutCove(outboard, upperLip, lowerLip, ArcRespace);
  if (co < 0) return -1;
  // The wing patch pairs the two cove edges point by point.
  if (inboard.size() != outboard.size()) {
    prompts.show("Flap cove sections differ in point count");
    return -1;
  }
  return ci;
}

int SlottedFlapPatches(const Wing& wing, const Wing& flap, const SlottedFlapSettings& s,
                       const SlottedFlapEnv& env, std::vector<Patch>& patches) {
  patches.clear();
  if (flap.breaks.size() < 2) return 0;
  const WingBreak& inFlap = flap.breaks.front();
  const WingBreak& outFlap = flap.breaks.back();
  const double bl[2] = {inFlap.axis.y, outFlap.axis.y};
  const int W = std::max(s.wingPanels, 2);
  const int n = 2 * W + 1;
  const int C = std::max(s.chordwise, 1);
  const int S = std::max(s.spanwise, 1);

  // The wing's cove sections at both ends.
  WingBreak rib[2];
  std::vector<Point2> flat[2];
  for (int e = 0; e < 2; ++e) {
    std::vector<Point2> section;
    if (WingChordSection(wing, bl[e], env.dirs, env.prompts, rib[e], section) == 0) return 0;
    if (Reabsc(section, flat[e], W + 1, false) != n) return 0;
  }
  const int c = CutCoveSections(flat[0], flat[1], s.upperLip, s.lowerLip, env.prompts);
  if (c < 0) return 0;
  const int K = n - 2 * c;
  if (K <= 0) return 0;
  std::vector<Point3> cove[2];
  Point3 nose[2];
  for (int e = 0; e < 2; ++e) {
    cove[e] = PlaceChordSection(flat[e], rib[e]);
    ReversePts3(cove[e]);
    const double chord = rib[e].chord;
    nose[e] = {cove[e].front().x + s.noseX * chord, cove[e].front().y, cove[e].front().z + s.noseY * chord};
  }

  const std::vector<double> t = CosSpace(S + 1);
  // Every spanwise row pumps messages: Esc, or the application quitting,
  // stops the mesh with no patch made (nothing said).
  BusyScope busy;
  const auto stopped = [&patches] {
    patches.clear();
    return 0;
  };
  Patch cut;
  cut.name = "WING WITH FLAP COVE";
  for (double tj : t) {
    if (StopRequested()) return stopped();
    PatchSection row;
    for (int k = 0; k < K; ++k) row.points.push_back(Lerp(cove[0][static_cast<size_t>(k)], cove[1][static_cast<size_t>(k)], tj));
    cut.sections.push_back(std::move(row));
  }

  // The flap at its nose position, then turned about the line through its
  // two leading edges.
  std::vector<Point3> fl[2];
  if (!FlapEndSection(inFlap, C, nose[0], fl[0]) || !FlapEndSection(outFlap, C, nose[1], fl[1])) {
    env.prompts.show("Could not place the flap sections");
    return 0;
  }
  const Point3 hingeIn = fl[0][static_cast<size_t>(C)];
  const Point3 hingeOut = fl[1][static_cast<size_t>(C)];
  Point3 axis{hingeOut.x - hingeIn.x, hingeOut.y - hingeIn.y, hingeOut.z - hingeIn.z};
  const double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  if (!(len > 0.0)) {
    env.prompts.show("The flap's end sections coincide");
    return 0;
  }
  axis = {axis.x / len, axis.y / len, axis.z / len};
  const Mat4 turn = RotAxis(axis, s.deflection / kDegPerRad);
  for (std::vector<Point3>& f : fl) {
    TranslatePts3(f, hingeIn, -1);
    TransformPts(f, turn);
    TranslatePts3(f, hingeIn, 1);
    CloseTrailingEdge(f);
  }
  Patch flapPatch;
  flapPatch.name = StrFormat("%.*f DEG FLAP AT %.*f, %.*f", env.precision, s.deflection, env.precision, s.noseX,
                             env.precision, s.noseY);
  for (double tj : t) {
    if (StopRequested()) return stopped();
    PatchSection row;
    for (int i = 0; i <= 2 * C; ++i)
      row.points.push_back(Lerp(fl[0][static_cast<size_t>(2 * C - i)], fl[1][static_cast<size_t>(2 * C - i)], tj));
    flapPatch.sections.push_back(std::move(row));
  }
  patches.push_back(std::move(cut));
  patches.push_back(std::move(flapPatch));
  if (!s.inboardTransition && !s.outboardTransition) return static_cast<int>(patches.size());

  // Transitions: a clearance of 1 % of the flap span, or the trailing
  // edge's sweep under yaw, beyond each end, on the Step grid.
  const double gap = 0.01 * (bl[1] - bl[0]);
  double yawOffset[2] = {0.0, 0.0};
  if (s.yaw > 0.0) {
    for (int e = 0; e < 2; ++e)
      yawOffset[e] = std::fabs((cove[e].front().x - fl[e].front().x) * std::tan(s.yaw / kDegPerRad));
  }
  double station[2];
  if (!SnapDown(bl[0] - std::max(gap, yawOffset[0]), env.step, station[0]) ||
      !SnapDown(bl[1] + std::max(gap, yawOffset[1]), env.step, station[1])) {
    env.prompts.show("Step must not be 0 for transitions");
    return static_cast<int>(patches.size());
  }
  station[1] += std::fabs(env.step);
  if (!env.replaying) {
    if (station[0] < wing.breaks.front().axis.y) env.prompts.show("Insufficient space for inboard transition");
    if (station[1] > wing.breaks.back().axis.y) env.prompts.show("Insufficient space for outboard transition");
  }
  std::vector<Point3> section[2];
  for (int e = 0; e < 2; ++e)
    if (!TransitionSection(wing, station[e], n, env.dirs, env.prompts, section[e]))
      return static_cast<int>(patches.size());
  const int asked[2] = {s.inboardTransition, s.outboardTransition};
  const char* names[2] = {"FLAP COVE INBOARD TRANSITION", "FLAP COVE OUTBOARD TRANSITION"};
  for (int e = 0; e < 2; ++e) {
    if (!asked[e]) continue;
    const Patch& wingCut = patches.front();
    const std::vector<Point3>& coveEdge = (e == 0 ? wingCut.sections.front() : wingCut.sections.back()).points;
    std::vector<Point3> own = section[e];
    std::vector<Point3> edge = CompletedCoveEdge(coveEdge, own, section[0], section[1], c);
    MatchHalves(own, edge);
    Patch tr;
    tr.name = names[e];
    if (e == 0) tr.sections = {{own}, {edge}};
    else tr.sections = {{edge}, {own}};
    patches.push_back(std::move(tr));
  }
  return static_cast<int>(patches.size());
}

int ReadFlapLipsSD(const std::string& name, const DirSettings& dirs, const WingPrompts& prompts, double& upper,
                   double& lower) {
  std::string path = name;
  if (FileNamePart(path).find('.') == std::string::npos) path = SetExt(path, "SD");
  if (path.find('/') == std::string::npos) PrependDir(path, dirs.current.sd);
  fs::File f = fs::Open(path, "r");
  if (!f) {
    std::string home = FileNamePart(path);
    PrependDir(home, dirs.permanent.sd);
    f = fs::Open(home, "r");
    if (f) path = home;
  }
  if (!f) {
    prompts.show(StrFormat("%s not found", fs::ShownName(path).c_str()));
    return 0;
  }
  // The lips' x are read as the section reader reads its keyed values: a
  // value that is no number is refused, naming the file, not taken as 0.
  f.reset();
  Point2 u{upper, 0.0}, l{lower, 0.0};  // a station the file does not record stays
  if (!ReadSdKeyed(path, nullptr, nullptr, nullptr, nullptr, nullptr, &u, &l)) return 0;
  upper = u.x;
  lower = l.x;
  return 1;
}

}  // namespace vx
