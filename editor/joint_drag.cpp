/*
 * Computes each mouse step of a drag on a working copy, with the line as it was at the press as
 * the fixed reference where one is needed. StartRock has to run before RockStep, which reuses its
 * slopes and samples at every step. LineDirection is taken before the edit and handed to
 * EditedLineFault, which judges the result.
 */
#include "editor/joint_drag.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "geometry/conic.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"

namespace vx {
namespace {

// The corner field has meaning only when this holds; other segments lend an end point in its
// place.
bool HasCorner(const Segment& s) { return !s.straight && !s.IsFiled(); }

int Sign(double v) { return (v > 0) - (v < 0); }

}  // namespace

// Joints 0 to n - 1 are measured at the fore end of the segment starting there, joint n at the
// last aft end. The strict comparison settles ties: with joints at 0, 10 and 20, x = 15 stays at
// joint 1. The end flags are set even when -1 is returned.
int NearestJoint(const Moldline& line, double x, bool& atFore, bool& atAft) {
  atFore = atAft = false;
  const int n = line.count();
  if (n == 0) return -1;
  int best = 0;
  double d = std::fabs(x - line.segments[0].foreEnd.x);
  for (int i = 1; i < n; ++i) {
    const double di = std::fabs(x - line.segments[static_cast<size_t>(i)].foreEnd.x);
    if (di < d) d = di, best = i;
  }
  if (std::fabs(x - line.segments.back().aftEnd.x) < d) best = n;
  atFore = best == 0;
  atAft = best == n;
  // A filed segment has no tangent of its own to take hold of.
  const bool filedBefore = best > 0 && line.segments[static_cast<size_t>(best - 1)].IsFiled();
  const bool filedAfter = best < n && line.segments[static_cast<size_t>(best)].IsFiled();
  if (filedBefore || filedAfter) return -1;
  return best;
}

// Gives three points at an inner joint and two at an end of the line.
std::vector<Point2> JointTangentPoints(const Moldline& line, int joint) {
  std::vector<Point2> pts;
  const int n = line.count();
  if (joint < 0 || joint > n || n == 0) return pts;
  const Segment* before = joint > 0 ? &line.segments[static_cast<size_t>(joint - 1)] : nullptr;
  const Segment* after = joint < n ? &line.segments[static_cast<size_t>(joint)] : nullptr;
  if ((before && before->IsFiled()) || (after && after->IsFiled())) return pts;
  if (before) pts.push_back(HasCorner(*before) ? before->corner : before->foreEnd);
  pts.push_back(after ? after->foreEnd : before->aftEnd);
  if (after) pts.push_back(HasCorner(*after) ? after->corner : after->aftEnd);
  return pts;
}

// Unlike JointTangentPoints, a joint number out of range is taken as the nearer end. At an inner
// joint the joint's own point plays no part: corners (4, 2) and (8, 4) give 3 at x = 6.
double JointTangentY(const Moldline& line, int joint, double x) {
  const int n = line.count();
  if (n == 0) return 0.0;
  // A segment without a corner lends its far end instead.
  auto foreCorner = [](const Segment& s) { return HasCorner(s) ? s.corner : s.aftEnd; };
  auto aftCorner = [](const Segment& s) { return HasCorner(s) ? s.corner : s.foreEnd; };
  Point2 a, b;
  if (joint <= 0) {
    const Segment& s = line.segments.front();
    a = s.foreEnd, b = foreCorner(s);
  } else if (joint >= n) {
    const Segment& s = line.segments.back();
    a = aftCorner(s), b = s.aftEnd;
  } else {
    a = aftCorner(line.segments[static_cast<size_t>(joint - 1)]);
    b = foreCorner(line.segments[static_cast<size_t>(joint)]);
  }
  return Interp(a.x, a.y, b.x, b.y, x);
}

// For three segments, joint 0 gives 0 to 0, joint 2 gives 1 to 2 and joint 3 gives 2 to 2. An
// invalid joint keeps last below first, so a loop over the span does nothing.
JointSpan SegmentsOfJoint(const Moldline& line, int joint) {
  const int n = line.count();
  JointSpan span;
  if (joint < 0 || joint > n || n == 0) return span;
  span.first = joint > 0 ? joint - 1 : 0;
  span.last = joint < n ? joint : n - 1;
  return span;
}

// Both segments at the joint receive the same point, which keeps the line connected; corners and K
// factors stay as they are.
void DragTangentStep(Moldline& work, const Moldline& line, int joint, Point2 mouse, bool movingEnd) {
  const int n = work.count();
  if (joint < 0 || joint > n || n == 0) return;
  if (joint > 0) work.segments[static_cast<size_t>(joint - 1)].aftEnd = mouse;
  if (joint < n) work.segments[static_cast<size_t>(joint)].foreEnd = mouse;
  if (movingEnd) return;
  // An end of the line stays at its FS: only its value follows the mouse.
  if (joint == 0) work.segments.front().foreEnd.x = line.segments.front().foreEnd.x;
  // The FS comes from `line` because the one in `work` has just been overwritten.
  if (joint == n) work.segments.back().aftEnd.x = line.segments.back().aftEnd.x;
}

// Only returns the K factor; `work` is unchanged and the caller has to store it.
double CurvatureThrough(const Moldline& work, int seg, Point2 mouse) {
  if (seg < 0 || seg >= work.count() || !HasCorner(work.segments[static_cast<size_t>(seg)])) return 0.0;
  const Point2 pts[1] = {mouse};
  return FitKFactor(work.segments[static_cast<size_t>(seg)], std::span<const Point2>(pts, 1));
}

// Only the FS is limited: with ends at 10 and 20, a mouse at 23 puts the corner at 20 but keeps
// the mouse's value.
void DragCornerStep(Segment& work, Point2 mouse) {
  work.corner = mouse;
  if (work.corner.x < work.foreEnd.x) work.corner.x = work.foreEnd.x;
  if (work.corner.x > work.aftEnd.x) work.corner.x = work.aftEnd.x;
}

void ShiftLine(Moldline& line, double dy) {
  for (Segment& s : line.segments) {
    for (Point2& p : s.filedPoints) p.y += dy;
    s.foreEnd.y += dy;
    s.aftEnd.y += dy;
    if (!s.straight) s.corner.y += dy;
  }
}

// The 0 for a missing value means that a ShiftLine by this height moves nothing.
double HeightAboveLine(const Moldline& line, Point2 p) {
  double v = NoVal;
  if (LineAt(line, p.x, v) < 0 || v == NoVal) return 0.0;
  return p.y - v;
}

// An end of the line has no segment on one side to rock against, so it returns the default record.
RockStart StartRock(const Body& body, int lineIndex, const Moldline& work, int joint, const Records& records) {
  RockStart r;
  const int n = work.count();
  if (joint <= 0 || joint >= n) return r;
  const Segment& left = work.segments[static_cast<size_t>(joint - 1)];
  const Segment& right = work.segments[static_cast<size_t>(joint)];
  r.joint = right.foreEnd;
  TangentSlopes(body, lineIndex, r.joint.x, r.slopes, records, left, right);
  r.samples = SampleAroundSplit(work, r.joint, left, right);
  return r;
}

void RockStep(Moldline& work, const Moldline& line, const Body& body, int lineIndex, int joint,
              const RockStart& start, double mouseX, const Records& records) {
  const int n = work.count();
  if (joint <= 0 || joint >= n) return;
  Segment& left = work.segments[static_cast<size_t>(joint - 1)];
  Segment& right = work.segments[static_cast<size_t>(joint)];
  const Segment& oldLeft = line.segments[static_cast<size_t>(joint - 1)];
  const Segment& oldRight = line.segments[static_cast<size_t>(joint)];
  const Point2 j = start.joint;
  Point2 p{mouseX, 0.0};
  // A straight segment after the joint takes precedence over one before it. With its aft end at
  // (20, 4) and the joint at (10, 2), a mouse at 8 gives 1.6.
  if (oldRight.straight) {
    // Along the straight segment after the joint, extended as needed.
    p.y = Interp(oldRight.aftEnd.x, oldRight.aftEnd.y, j.x, j.y, mouseX);
  } else if (oldLeft.straight) {
    p.y = Interp(oldLeft.foreEnd.x, oldLeft.foreEnd.y, j.x, j.y, mouseX);
  } else {
    double v = NoVal;
    // Where the line has no value, `work` keeps the shape of the previous step.
    if (LineAt(line, mouseX, v) < 0 || v == NoVal) return;
    p.y = v;
    // A copy, so that `start` serves the next step unchanged; only the slope at the joint is
    // renewed.
    TangentRecord t = start.slopes;
    t.joint = LineSlopeAt(body, lineIndex, mouseX, records);
    // The order matters: the ends move first, the corners are built from them, and the K factors
    // are fitted to the finished segments.
    left.aftEnd = right.foreEnd = p;
    CornersFromTangent(t, p, left, right);
    // Samples 5 to 9 lie aft of the joint and 0 to 4 fore of it. They date from the first move, so
    // refitting does not drift from step to step.
    right.k = FitKFactor(right, std::span<const Point2>(start.samples.data() + 5, 5));
    left.k = FitKFactor(left, std::span<const Point2>(start.samples.data(), 5));
    return;
  }
  left.aftEnd = right.foreEnd = p;
}

int LineDirection(const Moldline& line) {
  if (line.segments.empty()) return 0;
  return Sign(line.segments.back().aftEnd.x - line.segments.front().foreEnd.x);
}

// Returns the first fault found. The range is clamped to the line, and a direction of 0 turns the
// order check off.
std::string EditedLineFault(const Moldline& line, int first, int last, int direction) {
  if (line.segments.empty()) return {};
  const int d = direction;
  if (first < 0) first = 0;
  if (last >= line.count()) last = line.count() - 1;
  for (int i = first; i <= last; ++i) {
    const Segment& s = line.segments[static_cast<size_t>(i)];
    // A segment of no length passes, its sign being 0. With direction 1, ends at 12 and 9 give -1
    // and are refused.
    if (d != 0 && Sign(s.aftEnd.x - s.foreEnd.x) == -d) return "Joint cannot pass its neighbouring joint";
    if (!HasCorner(s)) {
      // A K factor without a corner is written as an undefined corner.
      if (!s.IsFiled() && s.k != 0.0) return "Unable: straight segment";
      continue;
    }
    const double lo = std::fmin(s.foreEnd.x, s.aftEnd.x), hi = std::fmax(s.foreEnd.x, s.aftEnd.x);
    // Written as a negation so that a NaN corner is refused too.
    if (!(s.corner.x >= lo && s.corner.x <= hi)) return "Corner point outside segment ends";
  }
  return {};
}

std::string KFactorFault(double k) {
  // Both limits are accepted, while NaN and infinity are refused; 1.2 gives "K factor 1.2 outside
  // 0 to 1".
  if (std::isfinite(k) && k >= 0.0 && k <= 1.0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "K factor %g outside 0 to 1", k);
  return text;
}

}  // namespace vx
