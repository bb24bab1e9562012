#include "editor/tangent_ops.h"

#include <cmath>

#include "geometry/plane.h"

namespace vx {
namespace {

bool HasCorner(const Segment& s) { return !s.straight && !s.IsFiled(); }

// The corner where the line through `a` of slope `ma` meets the line through
// `b` of slope `mb` (a vertical one when its flag is set); unchanged when
// they are parallel.
void CrossCorner(Segment& s, Point2 a, double ma, bool aVertical, Point2 b, double mb, bool bVertical) {
  Point2 cross;
  if (aVertical && bVertical) return;
  if (aVertical) {
    s.corner = {a.x, b.y + mb * (a.x - b.x)};
  } else if (bVertical) {
    s.corner = {b.x, a.y + ma * (b.x - a.x)};
  } else if (LineIntersect(a, ma, b, mb, cross)) {
    s.corner = cross;
  }
}

}  // namespace

int AlignTangent(Moldline& line, int joint) {
  const int n = line.count();
  if (joint <= 0 || joint >= n) return 0;
  Segment& left = line.segments[static_cast<size_t>(joint - 1)];
  Segment& right = line.segments[static_cast<size_t>(joint)];
  if (left.IsFiled()) {
    right.foreEnd = left.filedPoints.back();
    return 1;
  }
  const Point2 a = HasCorner(left) ? left.corner : left.foreEnd;
  const Point2 b = HasCorner(right) ? right.corner : right.aftEnd;
  const double x = left.aftEnd.x;
  const Point2 moved{x, Interp(a.x, a.y, b.x, b.y, x)};
  left.aftEnd = right.foreEnd = moved;
  return 1;
}

namespace {

// The segments either side of a joint (none fore of the first joint or aft
// of the last); not valid for a joint outside the line.
struct JointSegments {
  bool valid = false, fore = false, aft = false;
  Segment* left = nullptr;
  Segment* right = nullptr;
  bool BothHaveCorners() const { return (!left || HasCorner(*left)) && (!right || HasCorner(*right)); }
};

JointSegments SegmentsAtJoint(Moldline& line, int joint) {
  JointSegments js;
  const int n = line.count();
  if (joint < 0 || joint > n || n == 0) return js;
  js.valid = true;
  js.fore = joint == 0;
  js.aft = joint == n;
  if (!js.fore) js.left = &line.segments[static_cast<size_t>(joint - 1)];
  if (!js.aft) js.right = &line.segments[static_cast<size_t>(joint)];
  return js;
}

}  // namespace

EditOutcome SlideTangent(Moldline& line, int joint, const TangentRecord& t, double value) {
  EditOutcome out;
  const JointSegments js = SegmentsAtJoint(line, joint);
  if (!js.valid) return out;
  const bool fore = js.fore, aft = js.aft;
  Segment* left = js.left;
  Segment* right = js.right;
  if (!js.BothHaveCorners()) {
    out.messages.push_back("Cannot slide this tangent");
    return out;
  }
  if ((fore && t.foreVertical) || (aft && t.aftVertical)) {
    out.messages.push_back("Cannot slide vertical segment");
    return out;
  }
  if (fore) {
    // The first segment: its fore tangent keeps the joint's slope, its aft
    // tangent its own.
    right->foreEnd.y = value;
    CrossCorner(*right, right->foreEnd, t.fore, false, right->aftEnd, t.aft, t.aftVertical);
  } else if (aft) {
    left->aftEnd.y = value;
    CrossCorner(*left, left->foreEnd, t.fore, t.foreVertical, left->aftEnd, t.aft, false);
  } else {
    left->aftEnd.y = right->foreEnd.y = value;
    // The tangent line goes through the moved joint with its slope kept, so
    // that both segments still meet it there.
    CornersFromTangent(t, left->aftEnd, *left, *right);
  }
  out.changed = true;
  return out;
}

EditOutcome PivotTangent(Moldline& line, int joint, const TangentRecord& t, Point2 mouse) {
  EditOutcome out;
  const JointSegments js = SegmentsAtJoint(line, joint);
  if (!js.valid) return out;
  const bool fore = js.fore, aft = js.aft;
  Segment* left = js.left;
  Segment* right = js.right;
  if (!js.BothHaveCorners()) {
    out.messages.push_back("Cannot pivot this tangent");
    return out;
  }
  const Point2 pivot = aft ? left->aftEnd : right->foreEnd;
  // Straight above or below the pivot the tangent would be vertical: the
  // move is ignored and the tangent stays as the last move left it.
  if (mouse.x == pivot.x) return out;
  const double slope = (mouse.y - pivot.y) / (mouse.x - pivot.x);
  if (!std::isfinite(slope)) return out;
  if (fore) {
    CrossCorner(*right, right->foreEnd, slope, false, right->aftEnd, t.aft, t.aftVertical);
  } else if (aft) {
    CrossCorner(*left, left->foreEnd, t.fore, t.foreVertical, left->aftEnd, slope, false);
  } else {
    TangentRecord turned = t;
    turned.joint = slope;
    CornersFromTangent(turned, pivot, *left, *right);
  }
  out.changed = true;
  return out;
}

}  // namespace vx
