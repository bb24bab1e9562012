/*
 * Edits a line's segments in place by rewriting their ends, corners and K factors, and reports
 * through EditOutcome, whose changed flag stays false on a refusal. A split first reads the joint,
 * the tangents and ten sample points from the uncut line, then inserts the second half, places
 * both corners and refits each K to its samples. A delete stretches a neighbour over the removed
 * span and hands it to AlignCorner, which adds to the same outcome. Adjoining segments each store
 * their shared joint, so a split or delete has to leave both copies equal.
 */
#include "editor/segment_ops.h"

#include <cmath>

#include "geometry/conic.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"

namespace vx {
namespace {

bool ValidSegment(const Moldline& line, int seg) { return seg >= 0 && seg < line.count(); }

// The line's value at x, or the segment's chord there when the line has
// none (a segment whose conic cannot be evaluated).
double ValueOnLine(const Moldline& line, const Segment& s, double x) {
  double v = NoVal;
  // Both tests are needed: a non-negative result may still come with the value left at NoVal.
  if (LineAt(line, x, v) >= 0 && v != NoVal) return v;
  return Interp(s.foreEnd.x, s.foreEnd.y, s.aftEnd.x, s.aftEnd.y, x);
}

// Exact, without tolerance: a move by a rounding error already counts as a different point.
bool SamePoint(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::array<Point2, 10> SampleAroundSplit(const Moldline& line, Point2 split, const Segment& left,
                                         const Segment& right) {
  std::array<Point2, 10> out{};
  // Sixths with i from 1 to 5 leave out the ends. With the fore end at 0, the split at 6 and the
  // aft end at 18, the left samples lie at 1 to 5 and the right ones at 8, 10, 12, 14 and 16.
  const double h1 = (split.x - left.foreEnd.x) / 6.0, h2 = (right.aftEnd.x - split.x) / 6.0;
  for (int i = 1; i <= 5; ++i) {
    const double x1 = left.foreEnd.x + i * h1, x2 = split.x + i * h2;
    out[static_cast<size_t>(i - 1)] = {x1, ValueOnLine(line, left, x1)};
    out[static_cast<size_t>(i + 4)] = {x2, ValueOnLine(line, right, x2)};
  }
  return out;
}

int SegmentAtX(const Moldline& line, double x) {
  const auto& segs = line.segments;
  if (segs.empty()) return -1;
  // Both ends count as inside and the first match wins, so a shared joint belongs to the segment
  // before it: with spans 0 to 4 and 4 to 10, x = 4 gives 0.
  for (size_t i = 0; i < segs.size(); ++i) {
    const Segment& s = segs[i];
    const bool inside = s.aftEnd.x >= s.foreEnd.x ? s.foreEnd.x <= x && x <= s.aftEnd.x
                                                   : s.aftEnd.x <= x && x <= s.foreEnd.x;
    if (inside) return static_cast<int>(i);
  }
  if (x < segs.front().foreEnd.x) return 0;
  if (x > segs.back().aftEnd.x) return line.count() - 1;
  return -1;
}

int SampleEditSeg(const Segment& seg, double step, std::vector<Point2>& points) {
  points.clear();
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0.0)) return 0;
  const double dx = seg.aftEnd.x - seg.foreEnd.x;
  const double ratio = dx / step;
  // The ratio becomes an int count below, so a non-finite one or more than a million steps gives
  // no points.
  if (!std::isfinite(ratio) || ratio > 1e6) return 0;
  // A segment dragged back past its fore end runs out at once: its aft end
  // is its only point.
  const int count = std::max(static_cast<int>(std::floor(std::fabs(ratio) + 0.5)) * (ratio < 0 ? -1 : 1) + 1, 2);
  ConicCoeffs coeffs;
  const bool conic = ConicSetup(seg, coeffs, 0) != nullptr;
  points.reserve(static_cast<size_t>(count));
  // For a span of 10, step 4 gives a ratio of 2.5 and a count of 4: x runs 0, 4, 8, and 12 is
  // pulled back to 10. Step 3 also gives 4 points, but they stop at 9.
  for (int i = 0; i < count; ++i) {
    double x = seg.foreEnd.x + i * step;
    const bool past = x > seg.aftEnd.x;
    if (past) x = seg.aftEnd.x;
    double y = conic ? ConicY(coeffs, x) : NoHit;
    // Where the conic gives no y the chord stands in, so no sample carries NoHit.
    if (y == NoHit) y = Interp(seg.foreEnd.x, seg.foreEnd.y, seg.aftEnd.x, seg.aftEnd.y, x);
    points.push_back({x, y});
    if (past) break;
  }
  return static_cast<int>(points.size());
}

int TangentSlopes(const Body& body, int line, double x, TangentRecord& t, const Records& records,
                  const Segment& left, const Segment& right) {
  // When a vertical flag is set, the matching slope keeps what the record held before, so users of
  // the record must test the flag first.
  t.foreVertical = left.straight ? left.foreEnd.x == left.aftEnd.x : left.corner.x == left.foreEnd.x;
  if (!t.foreVertical) t.fore = (left.corner.y - left.foreEnd.y) / (left.corner.x - left.foreEnd.x);
  t.aftVertical = right.straight ? right.foreEnd.x == right.aftEnd.x : right.corner.x == right.aftEnd.x;
  if (!t.aftVertical) t.aft = (right.aftEnd.y - right.corner.y) / (right.aftEnd.x - right.corner.x);
  // Taken from the body's line rather than from left and right, so a split has to call this while
  // the line is still whole.
  t.joint = LineSlopeAt(body, line, x, records);
  return 1;
}

int CornersFromTangent(const TangentRecord& t, Point2 joint, Segment& left, Segment& right) {
  // A second point of the tangent line through the joint, one unit of FS on.
  const Point2 along{joint.x + 1.0, joint.y + t.joint};
  Point2 cross;
  // The flag is tested before t.fore is used, as the slope means nothing for a vertical end.
  // Example: fore end (0, 0) with slope 1 and joint (4, 3) with slope 0.5 put the left corner at
  // (2, 2).
  if (t.foreVertical)
    left.corner = {left.foreEnd.x, Interp(joint.x, joint.y, along.x, along.y, left.foreEnd.x)};
  else if (LineIntersect(left.foreEnd, t.fore, joint, t.joint, cross))
    left.corner = cross;
  if (t.aftVertical)
    right.corner = {right.aftEnd.x, Interp(joint.x, joint.y, along.x, along.y, right.aftEnd.x)};
  else if (LineIntersect(right.aftEnd, t.aft, joint, t.joint, cross))
    right.corner = cross;
  return 1;
}

EditOutcome SplitSegment(Body& body, int line, int seg, const Records& records) {
  EditOutcome out;
  if (line < 0 || line >= body.lineCount()) return out;
  Moldline& ml = body.lines[static_cast<size_t>(line)];
  if (!ValidSegment(ml, seg)) return out;
  // A copy, because the insertion below can move the vector's storage and the old shape is needed
  // on both sides of it.
  const Segment old = ml.segments[static_cast<size_t>(seg)];
  if (old.IsFiled()) {
    out.messages.push_back("Filed segment");
    return out;
  }
  // Judged by K and not by the straight flag, so a segment that AlignCorner flattened to K 0 is
  // also split at its middle.
  const bool straight = old.k == 0.0;
  double x = 0.5 * (old.foreEnd.x + old.aftEnd.x);
  if (!straight) {
    // Where the corner divides the tangent polygon, so that the joint lands
    // near the shoulder of the curve.
    const double d1 = Hypot(old.corner.x - old.foreEnd.x, old.corner.y - old.foreEnd.y);
    const double d2 = Hypot(old.aftEnd.x - old.corner.x, old.aftEnd.y - old.corner.y);
    // Example: fore end (0, 0), corner (4, 3) and aft end (9, 3) give d1 = d2 = 5, so x = 9 * 5 /
    // 10 = 4.5. The test avoids dividing by zero when all three points coincide.
    if (d1 + d2 > 0.0) x = old.foreEnd.x + (old.aftEnd.x - old.foreEnd.x) * d1 / (d1 + d2);
  }
  const Point2 joint{x, ValueOnLine(ml, old, x)};
  TangentRecord t;
  std::array<Point2, 10> samples{};
  // Slopes and samples must come from the uncut line; after the insertion it would hold the old
  // segment twice.
  if (!straight) {
    TangentSlopes(body, line, x, t, records, old, old);
    samples = SampleAroundSplit(ml, joint, old, old);
  }
  ml.segments.insert(ml.segments.begin() + seg + 1, old);
  // These references are taken only after the insertion, which would invalidate earlier ones.
  Segment& left = ml.segments[static_cast<size_t>(seg)];
  Segment& right = ml.segments[static_cast<size_t>(seg) + 1];
  left.aftEnd = joint;
  right.foreEnd = joint;
  if (!straight) {
    // Corners go first, since each K is fitted to a segment that already has its new ends and
    // corner. Samples 0 to 4 belong to the left half, 5 to 9 to the right.
    CornersFromTangent(t, joint, left, right);
    right.k = FitKFactor(right, std::span<const Point2>(samples.data() + 5, 5));
    left.k = FitKFactor(left, std::span<const Point2>(samples.data(), 5));
  }
  left.filedMirrored = right.filedMirrored = false;
  out.changed = true;
  return out;
}

int AlignCorner(Moldline& line, int seg, int choice, EditOutcome& outcome) {
  if (!ValidSegment(line, seg)) return 0;
  const int last = line.count() - 1;
  // An outer end has no neighbour to line up with, so this counts as done with nothing changed.
  if ((seg == 0 && choice == AlignChoice::Fore) || (seg == last && choice == AlignChoice::Aft)) return 1;
  if (choice == AlignChoice::Neither) choice = AlignChoice::Both;
  Segment& s = line.segments[static_cast<size_t>(seg)];
  // Without a neighbour on one side the segment keeps its own tangent there.
  const bool useFore = choice != AlignChoice::Aft && seg > 0;
  const bool useAft = choice != AlignChoice::Fore && seg < last;
  Point2 a, b, c, d;
  if (!useFore) {
    a = s.foreEnd, b = s.corner;
  } else {
    const Segment& n = line.segments[static_cast<size_t>(seg) - 1];
    // A filed neighbour with fewer than two points cannot give a direction, so its ends or corner
    // are used instead.
    if (n.IsFiled() && n.filedCount() >= 2)
      a = n.filedPoints[n.filedPoints.size() - 2], b = n.filedPoints.back();
    else
      a = n.k == 0.0 ? n.foreEnd : n.corner, b = n.aftEnd;
  }
  if (!useAft) {
    c = s.corner, d = s.aftEnd;
  } else {
    const Segment& n = line.segments[static_cast<size_t>(seg) + 1];
    if (n.IsFiled() && n.filedCount() >= 2)
      c = n.filedPoints[0], d = n.filedPoints[1];
    else
      c = n.foreEnd, d = n.k == 0.0 ? n.aftEnd : n.corner;
  }
  Point2 cross;
  // Example: neighbours (0, 0) to (2, 2) and (6, 2) to (8, 0) around a segment from x 2 to 6 cross
  // at (4, 4), which is inside and becomes the corner.
  if (!LinesCross(a, b, c, d, cross)) return 0;
  if (Between(cross.x, s.foreEnd.x, s.aftEnd.x)) {
    // The flag is only ever raised here, so a change the caller has already recorded survives a
    // corner that stays put.
    if (!SamePoint(s.corner, cross)) outcome.changed = true;
    s.corner = cross;
  } else {
    outcome.messages.push_back("Corner point outside segment ends");
    if (s.k != 0.0) outcome.changed = true;
    s.k = 0.0;
  }
  return 1;
}

EditOutcome DeleteSegment(Body& body, int line, int seg, int alignChoice) {
  EditOutcome out;
  if (line < 0 || line >= body.lineCount()) return out;
  Moldline& ml = body.lines[static_cast<size_t>(line)];
  if (!ValidSegment(ml, seg)) return out;
  if (ml.count() < 2) {
    out.messages.push_back("Only one segment in line");
    return out;
  }
  // merged is the neighbour's index after the erase: deleting segment 3 leaves segment 2 in place,
  // while deleting segment 0 moves segment 1 down to 0.
  const int merged = seg == 0 ? 0 : seg - 1;
  const int neighbour = seg == 0 ? 1 : seg - 1;
  // Only the neighbour matters, as its end moves while its filed points would not; the deleted
  // segment may itself be filed.
  if (ml.segments[static_cast<size_t>(neighbour)].IsFiled()) {
    out.messages.push_back("Unable to delete this segment");
    return out;
  }
  // The end is copied before the erase, while the segment that holds it still exists.
  if (seg == 0)
    ml.segments[1].foreEnd = ml.segments[0].foreEnd;
  else
    ml.segments[static_cast<size_t>(seg) - 1].aftEnd = ml.segments[static_cast<size_t>(seg)].aftEnd;
  ml.segments.erase(ml.segments.begin() + seg);
  out.changed = true;
  // AlignCorner's result is not used: with parallel tangents the old corner stays and the deletion
  // still stands.
  if (ml.segments[static_cast<size_t>(merged)].k != 0.0) AlignCorner(ml, merged, alignChoice, out);
  return out;
}

EditOutcome AddCorner(Moldline& line, int seg, bool kLine) {
  EditOutcome out;
  if (!ValidSegment(line, seg)) {
    out.messages.push_back("Cannot add a corner to this segment");
    return out;
  }
  Segment& s = line.segments[static_cast<size_t>(seg)];
  if (!s.IsFiled() && !s.straight) {
    out.messages.push_back("This segment already has a corner");
    return out;
  }
  // The filed data is dropped because the new corner and K take over the shape.
  s.filedPoints.clear();
  s.filedPath.clear();
  s.filedMirrored = false;
  s.straight = s.linear = false;
  const double dx = s.aftEnd.x - s.foreEnd.x;
  // Example: ends (0, 0) and (10, 4) give the corner (5, 3), or (5, 2.1) on a K-factor line.
  s.corner = {s.foreEnd.x + dx / 2.0, (s.foreEnd.y + s.aftEnd.y) / 2.0 + (kLine ? 0.1 : dx / 10.0)};
  s.k = 0.75;
  out.changed = true;
  return out;
}

EditOutcome RemoveCorner(Moldline& line, int seg) {
  EditOutcome out;
  // The index test comes first so that the later ones never read outside the segments.
  if (!ValidSegment(line, seg) || line.segments[static_cast<size_t>(seg)].straight ||
      line.segments[static_cast<size_t>(seg)].IsFiled()) {
    out.messages.push_back("No corner to remove");
    return out;
  }
  Segment& s = line.segments[static_cast<size_t>(seg)];
  s.straight = s.linear = true;
  s.k = 0.0;
  // SameSegments compares corners even on straight segments, so a fixed value keeps a former
  // corner from showing as a difference.
  s.corner = {0.0, 0.0};
  out.changed = true;
  return out;
}

bool SameSegments(const Moldline& a, const Moldline& b) {
  // Equal counts are settled first, since the loop indexes both lines by the size of the first;
  // filed points are handled the same way.
  if (a.count() != b.count()) return false;
  for (size_t i = 0; i < a.segments.size(); ++i) {
    const Segment &s = a.segments[i], &t = b.segments[i];
    if (!SamePoint(s.corner, t.corner) || !SamePoint(s.foreEnd, t.foreEnd) || !SamePoint(s.aftEnd, t.aftEnd) ||
        s.k != t.k || s.straight != t.straight || s.linear != t.linear || s.filedMirrored != t.filedMirrored ||
        s.filedPath != t.filedPath || s.filedPoints.size() != t.filedPoints.size())
      return false;
    for (size_t j = 0; j < s.filedPoints.size(); ++j)
      if (!SamePoint(s.filedPoints[j], t.filedPoints[j])) return false;
  }
  return true;
}

}  // namespace vx
