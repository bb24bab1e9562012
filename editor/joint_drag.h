#pragma once
// The line editor's joint pick and live drags as plain computations over a
// working copy of the selected line: the joint nearest an FS, the tangent
// handle drawn at a joint, one mouse step of a tangent, curvature, corner,
// rock or whole-line drag, and the checks a drag must pass before it is
// written into the line (a line the body reader would refuse is never
// written). The window (editor_mouse.cpp) draws and confirms; nothing here
// reads a window or opens a dialog.
#include <array>
#include <string>
#include <vector>

#include "editor/segment_ops.h"
#include "model/body.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// Joint j of a line of n segments: 0 its fore end, n its aft end, else the
// end shared by segments j - 1 and j.

// The joint nearest FS x (ties go to the fore one); -1 when a segment at
// that joint holds filed points. `atFore` and `atAft` tell whether the
// joint is an end of the line.
int NearestJoint(const Moldline& line, double x, bool& atFore, bool& atAft);

// The tangent handle at a joint: from the corner of the segment before it
// (its fore end when it has none) through the joint to the corner of the
// segment after it (its aft end when it has none); at an end of the line
// only the half that exists. Empty when a segment involved holds filed
// points or the joint is no joint of the line.
std::vector<Point2> JointTangentPoints(const Moldline& line, int joint);

// The value at FS x of the tangent line at a joint: at the fore end through
// the first segment's fore end and corner, at the aft end through the last
// segment's corner and aft end, else through the corners of the two
// segments that meet there (a segment without a corner lends its far end).
double JointTangentY(const Moldline& line, int joint, double x);

// The segments a joint drag reshapes: joint - 1 (not at the fore end) and
// joint (not at the aft end).
struct JointSpan {
  int first = 0, last = -1;  // segment indexes, inclusive
};
JointSpan SegmentsOfJoint(const Moldline& line, int joint);

// One step of Tangent > Drag (and Move end) on `work`, a copy of the line
// taken at the press: the joint goes to `mouse`. An end of the line keeps
// its FS unless `movingEnd` (Move end) is set.
void DragTangentStep(Moldline& work, const Moldline& line, int joint, Point2 mouse, bool movingEnd);

// One step of Segment > Curvature: the K factor with which segment `seg`
// passes through `mouse`; 0 (the step is ignored) when none fits.
double CurvatureThrough(const Moldline& work, int seg, Point2 mouse);

// One step of Corner > Drag: the corner goes to `mouse`, its FS held
// within the segment's ends.
void DragCornerStep(Segment& work, Point2 mouse);

// Moves the whole line by dy in value: filed points, ends, and the corner
// of every segment that has one.
void ShiftLine(Moldline& line, double dy);
// The height of `p` above the line at its FS; 0 where the line has no value.
double HeightAboveLine(const Moldline& line, Point2 p);

// Tangent > Rock: what the first move records, and one step.
struct RockStart {
  TangentRecord slopes;
  std::array<Point2, 10> samples{};
  Point2 joint{};
};
// Records the tangents at inner joint `joint` of body line `lineIndex` of
// `body` (whose selected line is `work`: the line as drawn) and five
// points of the line either side of the joint.
RockStart StartRock(const Body& body, int lineIndex, const Moldline& work, int joint, const Records& records);
// The joint moves along the line to the mouse FS: along a straight
// neighbour when there is one, else along the curve, the corners rebuilt
// from the tangent there and both K factors refitted. `line` is the line as
// at the press (with `body`'s line `lineIndex` being it).
void RockStep(Moldline& work, const Moldline& line, const Body& body, int lineIndex, int joint,
              const RockStart& start, double mouseX, const Records& records);

// The checks a confirmed drag passes before it is written: empty when the
// line may be written, else the refusal to show.
// Segments `first` to `last` run the way the line ran before the edit
// (`direction`, from LineDirection: a joint never passes its neighbour) and
// their corners lie within their FS ranges; a segment without a corner
// has no K factor.
std::string EditedLineFault(const Moldline& line, int first, int last, int direction);
// +1 when the line runs towards larger FS, -1 towards smaller, 0 when its
// ends coincide or it has none.
int LineDirection(const Moldline& line);
// A K factor typed for a conic.
std::string KFactorFault(double k);

// Move end: after the selected line's end moved to FS `fs` (its value before
// the move `oldValue`, after it `newValue`), every other line with segments
// is brought to the same FS at that end, a line of one filed segment too
// (the body reader gives every line BW's ends); a line that is no K line
// takes the new value where its value equalled the old one, or where it
// would now lie on the wrong side of the selected line (an earlier line
// above it, a later one below it). `isKLine(i)` tells the K lines. Filed
// points at the moved end are fitted to their segment's new ends as the
// body reader fits them, so that the body reads back as moved.
template <class IsKLine>
void MoveOtherEnds(Body& body, int sel, bool fore, double fs, double oldValue, double newValue, IsKLine isKLine) {
  for (int i = 0; i < body.lineCount(); ++i) {
    Moldline& other = body.lines[static_cast<size_t>(i)];
    if (i == sel || other.segments.empty()) continue;
    Segment& s = fore ? other.segments.front() : other.segments.back();
    const bool corner = !s.straight && !s.IsFiled();
    Point2& end = fore ? s.foreEnd : s.aftEnd;
    if (corner && (fore ? s.corner.x < fs : s.corner.x > fs)) s.corner.x = fs;
    end.x = fs;
    const bool follows =
        end.y == oldValue || (i < sel && end.y > newValue) || (i > sel && end.y < newValue);
    if (!isKLine(i) && follows) end.y = newValue;
    FitFiledPoints(s);
  }
}

}  // namespace vx
