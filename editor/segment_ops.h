#pragma once
// What the line editor's Segment and Corner menus do to a line: find the
// segment under an FS, sample a segment, split and delete segments, add,
// remove and align corners, and the tangent record that places new corners.
// Plain computations over a body's lines: no window, no dialog; refusals
// and notices come back as texts for the editor to show.
#include <array>
#include <string>
#include <vector>

#include "model/body.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// What an operation did: whether the line changed, and the messages to
// show, in order (a refusal, or a notice about what was done).
struct EditOutcome {
  bool changed = false;
  std::vector<std::string> messages;
};

// Which ends of a segment Align corner lines up with the neighbours.
namespace AlignChoice {
enum : int { Neither = -1, Both = 0, Fore = 1, Aft = 2 };
}

// The segment of the line under FS x: the first whose FS range holds x (in
// either order of its ends); 0 before the line's fore end, the last index
// beyond its aft end, -1 in a gap or for an empty line.
int SegmentAtX(const Moldline& line, double x);

// Samples a conic segment about `step` apart from its fore end toward its
// aft end: m + 1 points (m = span / step rounded half away from zero; at
// least 2), the first x that would pass the aft end replaced by it. With a
// fractional part below one half the count runs out just short of the aft
// end. A segment whose aft FS lies before its fore FS gives the single point
// at its aft end. Returns the number of points made.
int SampleEditSeg(const Segment& seg, double step, std::vector<Point2>& points);

// The tangents at a new joint: the fore tangent's slope of the segment left
// of it, the aft tangent's slope of the segment right of it, the line's
// slope at the joint, and whether the end tangents are vertical.
struct TangentRecord {
  double fore = 0.0, aft = 0.0, joint = 0.0;
  bool foreVertical = false, aftVertical = false;
};

// Fills the record for a joint at FS x of body line `line` between `left`
// and `right` (the joint slope within the FS range of the records). Always 1.
int TangentSlopes(const Body& body, int line, double x, TangentRecord& t, const Records& records,
                  const Segment& left, const Segment& right);
// Puts the corners of the two segments that meet at `joint` on the tangent
// line through it: the left corner where that line meets the left segment's
// fore tangent, the right one where it meets the right segment's aft
// tangent; a vertical end tangent takes the corner on the vertical through
// its end. A corner whose two lines are parallel stays. Always 1.
int CornersFromTangent(const TangentRecord& t, Point2 joint, Segment& left, Segment& right);

// Ten points of the line for refitting K factors either side of a joint at
// `split`: points 1 to 5 evenly between the left segment's fore end and the
// joint, points 6 to 10 between the joint and the right segment's aft end;
// the ends and the joint themselves are not sampled.
std::array<Point2, 10> SampleAroundSplit(const Moldline& line, Point2 split, const Segment& left,
                                         const Segment& right);

// Splits segment `seg` of body line `line` in two at the point of the curve
// that lies under its corner's share of the chord (the mid FS for a straight
// segment). A filed segment is refused ("Filed segment").
EditOutcome SplitSegment(Body& body, int line, int seg, const Records& records);

// Deletes segment `seg`, its neighbour taking its span: the first segment
// gives its fore end to segment 1, any other its aft end to the one before
// it, so the line's FS range stays. A merged conic gets its corner aligned
// by `alignChoice`. Refused on a line of one segment and next to a filed
// segment ("Unable to delete this segment").
EditOutcome DeleteSegment(Body& body, int line, int seg, int alignChoice);

// Gives a straight (or filed) segment a corner half way along its chord,
// above it by a tenth of its span (0.1 on a K-factor line), K 0.75.
EditOutcome AddCorner(Moldline& line, int seg, bool kLine);
// Makes a conic segment straight: K 0, corner (0, 0).
EditOutcome RemoveCorner(Moldline& line, int seg);
// Places the corner of segment `seg` where the chosen tangents cross: a
// neighbour's tangent at each aligned end (its two points nearest the joint
// when it is filed), the segment's own tangent at the other. Choices Both
// and Neither on the first or last segment, which has no neighbour on one
// side, keep the segment's own tangent there. A crossing outside the
// segment's FS range makes the segment straight (K 0, "Corner point outside
// segment ends"). Returns 0 when the tangents are parallel (nothing
// changes), else 1.
int AlignCorner(Moldline& line, int seg, int choice, EditOutcome& outcome);

// True when the two lines hold the same segments, field for field.
bool SameSegments(const Moldline& a, const Moldline& b);

}  // namespace vx
