#pragma once
// The body model: a body part (a fuselage, a wing-root fillet, the axis of a
// curved wing panel) is a set of longitudinal lines (`Moldline`). Each line
// gives one value (BL, WL, K factor, or a panel quantity for an axis) as a
// function of an abscissa (FS, or the spanwise station for a panel axis). A
// line is a chain of `Segment`s: conic arcs given by their two ends, the
// corner where the end tangents cross and a K factor, straight pieces, or
// lists of filed points read from a file.
//
// Every producer of a body (the body reader, the editors, the A-type
// conversion) keeps these invariants:
//  1. The fore end of segment i (i >= 1) equals the aft end of segment i-1.
//  2. Every defined line spans line 0's abscissa range. Line 0 is always
//     defined and is never a copy.
//  3. In a Fillet body lines 3, 4 and 5 start at the values of lines 0, 1, 2.
//  4. After CompleteFrames every segment has defined ends and every conic a
//     defined corner and K factor (except the fore value of an all-straight
//     line that cannot be found).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/points.h"

namespace vx {

// Most body parts loaded at once.
inline constexpr int MaxBodies = 10;

// K factor given to both ends of a reset K line.
inline constexpr double DefaultKValue = 0.70710678118654757;

// K factor given to a conic segment whose K was left undefined.
inline constexpr double CompletedKValue = 0.75;

// `Moldline::copyOf` of a line that holds its own segments.
inline constexpr int OwnSegments = 999;

// Line counts of the fixed kinds.
inline constexpr int BottomLineCount = 7;
inline constexpr int FilletLineCount = 6;
inline constexpr int AxisLineCount = 7;

// Stored as 0..3 in body records.
enum class BodyKind : int {
  Bottom = 0,  // the 7-line B-type body
  Strips = 1,  // the A-type body of N strips and 5N+2 lines
  Fillet = 2,  // wing-root fillet control lines
  Axis = 3,    // the axis of a curved wing panel; the abscissa is spanwise
};

// One piece of a moldline. Points are (abscissa, value) pairs.
struct Segment {
  Point2 corner;   // where the end tangents cross; (NoVal, NoVal) when straight
  Point2 foreEnd;  // first end along the line
  Point2 aftEnd;   // second end along the line
  double k = 0.0;  // conic K factor; 0 for straight and filed segments
  bool linear = false;    // mirrors `straight`; tested by the planform editor only
  bool straight = false;  // straight or filed segment; what the evaluators test
  bool filedMirrored = false;      // filed file named with a leading '-'
  std::vector<Point2> filedPoints;  // filed points (absolute), empty otherwise
  std::string filedPath;            // full path of the filed point file

  // A filed segment has at least 4 points, and its last one equals aftEnd.
  int filedCount() const { return static_cast<int>(filedPoints.size()); }
  bool IsFiled() const { return !filedPoints.empty(); }
};

// Fits a point file's points (two or more, spanning some abscissa) to a
// segment's ends as the body reader does: moved so that the first lies on
// the fore end and scaled about it, in abscissa and value alike, by the
// ratio of the ends' abscissa run (to `aftX`) to the points' own.
void FitPointsToEnds(std::vector<Point2>& pts, Point2 fore, double aftX);
// FitPointsToEnds on a filed segment's points, the last then becoming the
// aft end. A segment without filed points, or whose points have no abscissa
// run, is left as it is.
void FitFiledPoints(Segment& s);

// A conic segment from its ends, corner and K factor.
Segment ConicSegment(Point2 fore, Point2 corner, Point2 aft, double k);
// A straight segment: no corner, K 0.
Segment StraightSegment(Point2 fore, Point2 aft);

// One longitudinal line of a body.
struct Moldline {
  std::vector<Segment> segments;  // empty only for an undefined Strips line
  // OwnSegments: the line's own segments. k (0 <= k < own index): a plain
  // copy of line k. -k (k >= 1): a mirrored copy of line k (values negated).
  // -lineCount: a mirrored copy of line 0 (-0 cannot be told from 0).
  // A copy still holds its own deep copy of the source's segments; copyOf
  // only tells the writer to write the reference instead.
  int copyOf = OwnSegments;

  int count() const { return static_cast<int>(segments.size()); }
  bool IsDefined() const { return !segments.empty(); }
};

// One loaded body part.
struct Body {
  BodyKind kind = BodyKind::Bottom;
  // Always set for Bottom; as the file says for Strips; clear for Fillet and Axis.
  bool symmetric = false;
  std::vector<Moldline> lines;

  int lineCount() const { return static_cast<int>(lines.size()); }
  // Strips: N for 5N+2 lines; 0 for the other kinds.
  int StripCount() const {
    return kind == BodyKind::Strips && lineCount() >= 2 ? (lineCount() - 2) / 5 : 0;
  }
};

// Number of lines of a body of this kind; `strips` serves the Strips kind.
int LineCountFor(BodyKind kind, int strips);

// Short code of a line ("BW", "M2B" ...) and its title as written in body
// files ("Bottom waterline" ...). Strips lines have their code as title.
// Empty for an index outside the kind's line set.
std::string LineCode(BodyKind kind, int index, int lineCount);
std::string LineTitle(BodyKind kind, int index, int lineCount);

// ---- Line references ----------------------------------------------------

// The copyOf code of a plain or mirrored reference to line `source`.
int CopyCode(int source, bool mirrored, int lineCount);
// Decodes a copyOf code: sets source and mirrored and returns true for a
// reference, false for OwnSegments or a code that names no earlier line of a
// body of lineCount lines, seen from line `index`.
bool DecodeCopy(int copyOf, int index, int lineCount, int& source, bool& mirrored);

// Negates the values (y) of every point of the segments, filed points
// included; an undefined point coordinate stays NoVal.
void MirrorSegments(std::vector<Segment>& segments);

// Makes line `index` of the body a copy of line `source` (mirrored when asked):
// a deep copy of the source's segments (values negated when mirrored) and
// the reference in copyOf. Returns 1, or 0 (nothing changed) when `source`
// is not an earlier line of the body or `index` is 0.
int MakeLineCopy(Body& body, int index, int source, bool mirrored);

// ---- Copies ---------------------------------------------------------------

// Copies the source line's segments (filed points and paths included) into
// the destination. The destination's copyOf is left as it was.
void CloneLine(Moldline& destination, const Moldline& source);
// Copies kind, symmetry and every line (by CloneLine, copyOf included).
void CloneBody(Body& destination, const Body& source);

// ---- Release and reset ------------------------------------------------------

// Releases the body's lines and resets the record (Bottom, not symmetric,
// no lines). A record without lines is left unchanged.
void FreeBody(Body& body);

// Makes line k one straight segment across line 0's range, values 0.
// Line 0 cannot be reset: shows "Invalid BW definition" and returns 0.
// Returns 0 also when line 0 has no segments or k is out of range; else 1.
int ResetLine(Body& body, int k);

// True when the body holds a `Strips` part among its first `count` records.
bool AnyStripsBody(std::span<const Body> bodies, int count);

// ---- Completion of undefined values ----------------------------------------

// 1 when neither coordinate is NoVal, else 0.
int PointDefined(const Point2& point);

// Point names of ReportInsufficientData.
enum PointKind : int { PointCorner = 0, PointFirst = 1, PointSecond = 2, PointFiled = 3 };

// Set when a completion was stopped by a report; cleared by CompleteFrames
// on entry. Starts false.
extern bool& InsufficientDataStop;

// Shows "Insufficient data: Longitudinal moldline %d, segment %d, %s point, %c"
// (circumferential 0) or "Insufficient data: Circumferential moldline,
// segment %d, %s point, %c" (circumferential 1), with line and segment
// counted from 1 and coordinate 0 'X', 1 'Y', in an OK/Cancel box. Sets
// InsufficientDataStop either way; returns 1 for OK, 0 for Cancel.
int ReportInsufficientData(int circumferential, int line, int segment, int pointKind,
                           int coordinate);

// Completes undefined (NoVal) values of one line's segments in place from
// their neighbours. `body` (may be null) and `k` serve the Bottom rule that
// takes line 3's missing end values from line 6 (POS); `circumferential`
// only chooses the message. Returns 1 when the whole line is complete, 0
// after the first report (values completed before it stay).
int CompleteFrames(std::span<Segment> segments, const Body* body, int k, BodyKind kind,
                   int circumferential);
int CompleteFrames(Moldline& line, const Body* body, int k, BodyKind kind, int circumferential);

}  // namespace vx
