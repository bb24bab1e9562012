/*
 * Cuts a wing's section at a span station and turns it into the rib's chord plane; for a flap's
 * own wing it then levels the chord and puts the nose at the origin. FlapSectionAt runs
 * WingSectionAt first and passes its 0 on. Both clear the result before working, but a failure can
 * leave it partly filled.
 */
#include "flap/sections_at.h"

#include <cmath>

#include "geometry/curves.h"
#include "geometry/plane_spec.h"
#include "geometry/pointlist.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

constexpr double kDegPerRad = 57.29577951308;

}  // namespace

int WingSectionAt(const Wing& wing, double station, const DirSettings& dirs, const FlapPrompts& prompts,
                  SectionAt& out) {
  out = SectionAt{};
  const int r = RibAt(wing, station, out.rib, false, false, dirs, prompts);
  if (r <= 0) return 0;
  if (r == 1) {
    const WingBreak& own = wing.breaks[static_cast<size_t>(NearestBreak(wing, station))];
    out.points3.assign(own.points.begin(), own.points.end());
  } else if (r == 3) {
    out.points3.assign(out.rib.points.begin(), out.rib.points.end());
  } else {
    const PlaneSpec plane = wing.spanAxis == 0 ? PlaneSpec{out.rib.axis, 0, AngleNotGiven, 0}
                                               : PlaneSpec{out.rib.axis, 90, 0, AngleNotGiven};
    if (WingSecAt(wing, plane, out.points3, false, dirs, prompts) < BreakPointCount) return 0;
  }
  // BreakSecTo2D turns a canted section in place: work on a copy so that
  // the points in space stay as cut.
  std::vector<Point3> turned = out.points3;
  out.points.assign(turned.size(), Point2{});
  if (BreakSecTo2D(turned, out.rib.axis, out.rib.incidence, out.rib.cant, out.points) == 0) return 0;
  out.chord = out.rib.chord;
  out.te = MidPt(out.points.front(), out.points.back());
  return static_cast<int>(out.points.size());
}

int FlapSectionAt(const Wing& flapWing, double station, const DirSettings& dirs, const FlapPrompts& prompts,
                  const Point2& extra, FlapSectionAtResult& out) {
  // WingSectionAt sees only the SectionAt base and resets just that, so the flap's own fields are
  // cleared here.
  out = FlapSectionAtResult{};
  const int n = WingSectionAt(flapWing, station, dirs, prompts, out);
  if (n == 0) return 0;
  std::vector<Point2>& p = out.points;
  out.nose = p[static_cast<size_t>(n / 2)];
  out.trailingEdge = MidPt(p.front(), p.back());
  // Positive when the nose is above the trailing edge: a nose at (0, 1) and trailing edge at (10,
  // 0) give atan(0.1), about 5.7 degrees.
  const double a = std::atan((out.nose.y - out.trailingEdge.y) / (out.trailingEdge.x - out.nose.x));
  RotatePts(p, p, out.trailingEdge, -a);
  // Turned as copies, since out.nose must keep its place from before the section is laid flat.
  Point2 nose[1] = {out.nose};
  Point2 moved[1] = {extra};
  RotatePts(nose, nose, out.trailingEdge, -a);
  RotatePts(moved, moved, out.trailingEdge, -a);
  ShiftPts(-nose[0].x, -nose[0].y, p, p);
  out.extra = {moved[0].x - nose[0].x, moved[0].y - nose[0].y};
  // Taken again because the base's midpoint predates the turn and shift.
  out.te = MidPt(p.front(), p.back());
  out.incidence = a * kDegPerRad;
  return n;
}

}  // namespace vx
