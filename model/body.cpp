#include "model/body.h"

#include <cmath>
#include <cstdio>

#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<bool> g_insufficientDataStopOwner;
}  // namespace

// Must stay below the owner: objects of one source file are initialised in the order they are
// defined, and this reference binds to what the owner holds.
bool& InsufficientDataStop = *g_insufficientDataStopOwner;

namespace {

// The match is exact, so NoVal has to be stored untouched; a negated NoVal would pass as defined,
// which is why NegateValue skips it.
bool Defined(double v) { return v != NoVal; }

// Value at x on the straight line through (x1, y1) and (x2, y2); the mean of
// the two values when the line is vertical.
double InterpAt(double x1, double y1, double x2, double y2, double x) {
  if (std::fabs(x1 - x2) < 1e-200) return (y1 + y2) * 0.5;
  // From (0, 10) to (4, 30), x = 1 gives 10 + 20 * 1 / 4 = 15. An x beyond the two points
  // extrapolates, and completion relies on that to extend tangents.
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// The line p-q at abscissa x, and at height y (which gives an abscissa).
double LineAt(const Point2& p, const Point2& q, double x) { return InterpAt(p.x, p.y, q.x, q.y, x); }
double LineAtHeight(const Point2& p, const Point2& q, double y) {
  // With the coordinates swapped, the vertical case of InterpAt becomes the level case: a line of
  // constant height returns the mean of its two abscissas.
  return InterpAt(p.y, p.x, q.y, q.x, y);
}

// Crossing of the line a-b with the line c-d; false when they are parallel.
// Vertical and horizontal lines are recognised exactly.
bool CrossLines(const Point2& a, const Point2& b, const Point2& c, const Point2& d, Point2& out) {
  Point2 r;
  if (a.x == b.x) {
    if (c.x == d.x) return false;
    r.x = a.x;
    r.y = LineAt(c, d, a.x);
  } else if (a.y == b.y) {
    if (c.y == d.y) return false;
    r.y = a.y;
    r.x = LineAtHeight(c, d, a.y);
  } else if (c.x == d.x) {
    r.x = c.x;
    r.y = LineAt(a, b, c.x);
  } else if (c.y == d.y) {
    r.y = c.y;
    r.x = LineAtHeight(a, b, c.y);
  } else {
    // Neither line is vertical here, so both slopes are finite. For (0, 0)-(2, 2) and (0, 4)-(4,
    // 0) the slopes are 1 and -1, r.x = 4 / 2 = 2 and r.y = 2.
    const double m1 = (b.y - a.y) / (b.x - a.x);
    const double m2 = (d.y - c.y) / (d.x - c.x);
    if (m1 == m2) return false;
    r.x = (c.y - a.y + m1 * a.x - m2 * c.x) / (m1 - m2);
    r.y = a.y + m1 * (r.x - a.x);
  }
  // Written only on success, so the caller's point is unchanged when the lines are parallel.
  out = r;
  return true;
}

const char* const kBottomCodes[BottomLineCount] = {"BW", "WW", "TW", "MB", "BK", "TK", "POS"};
const char* const kBottomTitles[BottomLineCount] = {
    "Bottom waterline", "Waist waterline", "Top waterline",    "Maximum buttline",
    "Bottom K factor",  "Top K factor",    "Plane of Symmetry"};
const char* const kFilletTitles[FilletLineCount] = {"Top wing width",    "Top body width",
                                                    "Top K",             "Bottom wing width",
                                                    "Bottom body width", "Bottom K"};
const char* const kAxisTitles[AxisLineCount] = {"Axis WL", "Axis FS",   "Axis/chord", "Chord",
                                                "Incidence", "Airfoil", "Thickness"};

std::string StripsCode(int index) {
  // Five codes repeat per strip: index 7 has form 7 % 5 = 2 and number 7 / 5 + 1 = 2, giving
  // "C2B". With two strips the last two of the 12 lines, 10 and 11, become "M3B" and "M3W", the
  // upper M point of the last strip. A negative index would read before the table, so callers
  // reject it first.
  static const char* const kForms[5] = {"M%dB", "M%dW", "C%dB", "C%dW", "K%d"};
  char text[32];
  std::snprintf(text, sizeof text, kForms[index % 5], index / 5 + 1);
  return text;
}

void NegateValue(Point2& p) {
  if (Defined(p.y)) p.y = -p.y;
}

}  // namespace

int LineCountFor(BodyKind kind, int strips) {
  switch (kind) {
    case BodyKind::Bottom: return BottomLineCount;
    // Each strip brings five lines and the last M point two more: two strips give 12 lines.
    // Body::StripCount is the inverse.
    case BodyKind::Strips: return strips > 0 ? 5 * strips + 2 : 0;
    case BodyKind::Fillet: return FilletLineCount;
    case BodyKind::Axis: return AxisLineCount;
  }
  return 0;
}

std::string LineCode(BodyKind kind, int index, int lineCount) {
  if (index < 0) return {};
  if (kind == BodyKind::Strips) return index < lineCount ? StripsCode(index) : std::string();
  // Every kind but Strips reads this one table, cut at its own line count: index 6 gives "POS" for
  // Bottom and an empty string for Fillet.
  return index < BottomLineCount && index < LineCountFor(kind, 0) ? kBottomCodes[index]
                                                                  : std::string();
}

std::string LineTitle(BodyKind kind, int index, int lineCount) {
  if (index < 0) return {};
  switch (kind) {
    case BodyKind::Bottom: return index < BottomLineCount ? kBottomTitles[index] : "";
    case BodyKind::Strips: return index < lineCount ? StripsCode(index) : std::string();
    case BodyKind::Fillet: return index < FilletLineCount ? kFilletTitles[index] : "";
    case BodyKind::Axis: return index < AxisLineCount ? kAxisTitles[index] : "";
  }
  return {};
}

// ---- Line references ----------------------------------------------------

int CopyCode(int source, bool mirrored, int lineCount) {
  if (!mirrored) return source;
  return source == 0 ? -lineCount : -source;
}

bool DecodeCopy(int copyOf, int index, int lineCount, int& source, bool& mirrored) {
  if (copyOf == OwnSegments || index <= 0) return false;
  int s = copyOf;
  bool m = false;
  if (copyOf < 0) {
    m = true;
    s = copyOf == -lineCount ? 0 : -copyOf;
  }
  if (s < 0 || s >= index) return false;
  source = s;
  mirrored = m;
  return true;
}

void MirrorSegments(std::vector<Segment>& segments) {
  for (Segment& s : segments) {
    NegateValue(s.corner);
    NegateValue(s.foreEnd);
    NegateValue(s.aftEnd);
    for (Point2& p : s.filedPoints) NegateValue(p);
    // The points were read from their file negated or not as the name's
    // '-' says; the mirror reads them the other way, so that the file
    // written for it gives the mirrored points back.
    if (s.IsFiled()) s.filedMirrored = !s.filedMirrored;
  }
}

int MakeLineCopy(Body& body, int index, int source, bool mirrored) {
  // Since source must be below index, checking index against the line count covers both.
  if (index <= 0 || index >= body.lineCount() || source < 0 || source >= index) return 0;
  Moldline& line = body.lines[static_cast<std::size_t>(index)];
  CloneLine(line, body.lines[static_cast<std::size_t>(source)]);
  if (mirrored) MirrorSegments(line.segments);
  // Set last because CloneLine leaves copyOf alone. The mirroring above worked on the copy, so the
  // source line keeps its values.
  line.copyOf = CopyCode(source, mirrored, body.lineCount());
  return 1;
}

// ---- Copies ---------------------------------------------------------------

void CloneLine(Moldline& destination, const Moldline& source) {
  // Segments are values: the filed points and path are copied with them.
  // Assigning through a temporary keeps a line cloned onto itself intact.
  std::vector<Segment> copy = source.segments;
  destination.segments = std::move(copy);
}

void CloneBody(Body& destination, const Body& source) {
  // Without this test the assign below would wipe the source's lines before they were read.
  if (&destination == &source) return;
  destination.kind = source.kind;
  destination.symmetric = source.symmetric;
  destination.lines.assign(source.lines.size(), Moldline{});
  for (std::size_t k = 0; k < source.lines.size(); ++k) {
    CloneLine(destination.lines[k], source.lines[k]);
    destination.lines[k].copyOf = source.lines[k].copyOf;
  }
}

// ---- Release and reset ------------------------------------------------------

void FreeBody(Body& body) {
  if (body.lines.empty()) return;
  body = Body{};
}

int ResetLine(Body& body, int k) {
  if (k == 0) {
    ShowMessage("Invalid BW definition");
    return 0;
  }
  if (k < 0 || k >= body.lineCount() || body.lines[0].segments.empty()) return 0;
  const Moldline& bw = body.lines[0];
  Segment s;
  s.foreEnd = {bw.segments.front().foreEnd.x, 0.0};
  s.aftEnd = {bw.segments.back().aftEnd.x, 0.0};
  s.k = 0.0;
  s.straight = true;
  s.filedMirrored = false;
  Moldline& line = body.lines[static_cast<std::size_t>(k)];
  line.segments.assign(1, s);
  return 1;
}

bool AnyStripsBody(std::span<const Body> bodies, int count) {
  // A negative count means none, and a count beyond the span is cut to its size.
  const std::size_t n = count < 0 ? 0 : std::min(bodies.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < n; ++i)
    if (bodies[i].kind == BodyKind::Strips) return true;
  return false;
}

// ---- Completion of undefined values ----------------------------------------

int PointDefined(const Point2& point) { return Defined(point.x) && Defined(point.y) ? 1 : 0; }

int ReportInsufficientData(int circumferential, int line, int segment, int pointKind,
                           int coordinate) {
  static const char* const kNames[4] = {"Corner", "First", "Second", "Filed"};
  // An unknown point kind prints an empty name instead of indexing past the table.
  const char* name = pointKind >= 0 && pointKind < 4 ? kNames[pointKind] : "";
  const char letter = coordinate == 0 ? 'X' : 'Y';
  char text[160];
  if (circumferential == 0)
    std::snprintf(text, sizeof text,
                  "Insufficient data: Longitudinal moldline %d, segment %d, %s point, %c", line + 1,
                  segment + 1, name, letter);
  else
    std::snprintf(text, sizeof text,
                  "Insufficient data: Circumferential moldline, segment %d, %s point, %c",
                  segment + 1, name, letter);
  const bool ok = AskOkCancel(text);
  // Raised whichever button was pressed; the answer reaches the caller only through the return
  // value.
  InsufficientDataStop = true;
  return ok ? 1 : 0;
}

namespace {

// The Bottom rule: line 3 (MB) takes missing end values from line 6 (POS).
// Returns false when it does not apply or POS has no segments.
bool TakeFromPos(const Body* body, int k, BodyKind kind, bool fore, double& value) {
  if (kind != BodyKind::Bottom || k != 3 || body == nullptr || body->lineCount() <= 6) return false;
  const Moldline& pos = body->lines[6];
  if (pos.segments.empty()) return false;
  value = fore ? pos.segments.front().foreEnd.y : pos.segments.back().aftEnd.y;
  return true;
}

}  // namespace

// One pass from fore to aft. Each round settles the segment's corner, aft end and K in that order,
// because the aft end may be read off a line through the corner. Neighbouring segments are taken
// to share a tangent at their joint: a conic's end tangent runs through its corner, a straight
// segment is its own tangent. The first value that cannot be found ends the pass at once.
int CompleteFrames(std::span<Segment> seg, const Body* body, int k, BodyKind kind,
                   int circumferential) {
  InsufficientDataStop = false;
  const int n = static_cast<int>(seg.size());
  // Returns 0 so that a failing step can report and leave in one statement. The user's answer is
  // not used: OK and Cancel both stop the pass.
  auto report = [&](int i, int point, int coordinate) {
    ReportInsufficientData(circumferential, k, i, point, coordinate);
    InsufficientDataStop = true;
    return 0;
  };
  auto defined = [](const Point2& p) { return PointDefined(p) != 0; };

  for (int i = 0; i < n && !InsufficientDataStop; ++i) {
    Segment& s = seg[static_cast<std::size_t>(i)];
    Segment* prev = i > 0 ? &seg[static_cast<std::size_t>(i - 1)] : nullptr;
    Segment* next = i + 1 < n ? &seg[static_cast<std::size_t>(i + 1)] : nullptr;
    Point2& f0 = seg[0].foreEnd;

    // 1. The line's fore end.
    if (!Defined(f0.x)) return report(i, PointFirst, 0);
    // f0 is the fore end of the whole line, tested again on every round: a straight first segment
    // may leave its value open, and a conic segment met later then takes it from POS or stops the
    // pass.
    if (!Defined(f0.y)) {
      if (!s.straight) {
        if (!TakeFromPos(body, k, kind, true, f0.y)) return report(i, PointFirst, 1);
      } else if (n > 1 && defined(seg[0].aftEnd) && defined(seg[1].corner)) {
        // The first segment is extended backwards along the tangent it shares with the next: aft
        // end (10, 4), next corner (20, 8) and fore abscissa 0 give the value 0.
        f0.y = LineAt(seg[0].aftEnd, seg[1].corner, f0.x);
      }
    }

    // 2. The corner.
    if (s.straight) {
      // Any corner or K entered for a straight segment is discarded, so step 4 never gives it the
      // conic default.
      s.k = 0.0;
      s.corner = {NoVal, NoVal};
    } else if (!defined(s.corner)) {
      Point2& c = s.corner;
      if (i == 0) {
        // The fore end's abscissa makes the fore tangent vertical, as on a rounded nose.
        if (!Defined(c.x)) c.x = s.foreEnd.x;
        if (!Defined(c.y)) {
          if (!defined(s.aftEnd)) {
            if (next == nullptr || !Defined(next->foreEnd.x)) return report(i, PointCorner, 1);
            Point2& f1 = next->foreEnd;
            if (!next->straight) {
              if (defined(next->corner)) f1.y = LineAt(s.foreEnd, next->corner, f1.x);
            } else {
              f1.y = LineAt(s.foreEnd, next->aftEnd, f1.x);
            }
            // Both sides of the joint get the same point, so the next segment still starts where
            // this one ends.
            s.aftEnd = f1;
          }
          // With the aft end known, the corner lies on the tangent of the
          // next segment at the aft end, above the fore end.
          if (defined(s.aftEnd)) {
            if (next == nullptr) return report(i, PointCorner, 1);
            // An aft end (10, 8) and a next corner (30, 12), carried back to c.x = 0, give c.y = 8
            // - 4 * 10 / 20 = 6.
            if (!next->straight && defined(next->corner))
              c.y = LineAt(s.aftEnd, next->corner, c.x);
            else if (next->straight && defined(next->aftEnd))
              c.y = LineAt(s.aftEnd, next->aftEnd, c.x);
            else
              return report(i, PointCorner, 1);
          }
        }
      } else if (i == n - 1) {
        if (!Defined(c.x) && Defined(s.aftEnd.x)) c.x = (s.foreEnd.x + s.aftEnd.x) / 2;
        if (!Defined(c.y) && Defined(c.x)) {
          // The last segment has only the previous tangent to follow. From a previous corner (20,
          // 10) through the joint (30, 12), with the aft end at 50, the corner falls at x = 40, y
          // = 14.
          const Point2& from = prev->straight ? prev->foreEnd : prev->corner;
          if (defined(from) && defined(prev->aftEnd)) c.y = LineAt(from, prev->aftEnd, c.x);
        }
        if (!defined(c)) return report(i, PointCorner, 1);
      } else {
        const Point2& inFrom = prev->straight ? prev->foreEnd : prev->corner;
        const Point2& outTo = next->straight ? next->aftEnd : next->corner;
        Point2 cross;
        // An inner corner is where the previous segment's aft tangent meets the next segment's
        // fore tangent. Both coordinates are replaced, even if one was given, and parallel
        // tangents stop the pass.
        if (!defined(inFrom) || !defined(prev->aftEnd) || !defined(next->foreEnd) ||
            !defined(outTo) || !CrossLines(inFrom, prev->aftEnd, next->foreEnd, outTo, cross))
          return report(i, PointCorner, 1);
        c = cross;
      }
    }

    // 3. The aft end.
    if (!defined(s.aftEnd)) {
      Point2& a = s.aftEnd;
      if (!Defined(a.x)) {
        bool done = false;
        if (next != nullptr) {
          // The aft end lies on the line from this segment's fore end (when
          // straight) or corner (when conic) to the next corner (next conic)
          // or the next aft end (next straight); a level line gives the mean.
          const Point2& p = s.straight ? s.foreEnd : s.corner;
          const Point2& q = s.straight || !next->straight ? next->corner : next->aftEnd;
          if (Defined(p.x) && defined(q)) {
            // Which values must agree for the mean station to be taken.
            const double level = s.straight || !next->straight ? p.y : a.y;
            // With the height open as well, the mean station is taken here and the height is then
            // found at that station below.
            if (!Defined(a.y) || level == q.y) {
              a.x = (p.x + q.x) / 2;
              done = true;
            } else if (Defined(p.y)) {
              // From (10, 4) to (30, 12), a height of 6 gives a.x = 10 + 20 * 2 / 8 = 15.
              a.x = LineAtHeight(p, q, a.y);
              done = true;
            }
          }
        }
        if (!done) return report(i, PointSecond, 0);
      }
      // The station is known from here on, so the height is read off the tangent at that abscissa.
      if (!Defined(a.y)) {
        bool done = false;
        if (n == 1) {
          done = TakeFromPos(body, k, kind, false, a.y);
        } else if (next != nullptr && !s.straight && !next->straight) {
          if (defined(next->corner)) {
            a.y = LineAt(s.corner, next->corner, a.x);
            done = true;
          }
        } else if (next != nullptr && !s.straight) {
          if (defined(next->aftEnd)) {
            a.y = LineAt(s.corner, next->aftEnd, a.x);
            // The next segment is straight with an open aft end, so its direction is taken from
            // the corner of the segment after it, towards which it runs.
            done = true;
          } else if (i + 2 < n && defined(seg[static_cast<std::size_t>(i + 2)].corner)) {
            a.y = LineAt(s.corner, seg[static_cast<std::size_t>(i + 2)].corner, a.x);
            done = true;
          }
        } else if (next != nullptr) {
          if (defined(next->corner) && defined(s.foreEnd)) {
            a.y = LineAt(s.foreEnd, next->corner, a.x);
            done = true;
          }
        } else {
          // A last segment has no neighbour to follow, which leaves POS as the only source.
          done = TakeFromPos(body, k, kind, false, a.y);
        }
        if (!done) return report(i, PointSecond, 1);
      }
      // Passes the joint on before the next round reads its foreEnd; otherwise the two segments
      // would no longer meet.
      if (next != nullptr) next->foreEnd = a;
    }

    // 4. The K factor.
    if (!Defined(s.k)) s.k = CompletedKValue;
  }
  return InsufficientDataStop ? 0 : 1;
}

int CompleteFrames(Moldline& line, const Body* body, int k, BodyKind kind, int circumferential) {
  return CompleteFrames(std::span<Segment>(line.segments), body, k, kind, circumferential);
}

Segment ConicSegment(Point2 fore, Point2 corner, Point2 aft, double k) {
  Segment s;
  s.foreEnd = fore;
  s.corner = corner;
  s.aftEnd = aft;
  s.k = k;
  return s;
}

void FitPointsToEnds(std::vector<Point2>& pts, Point2 fore, double aftX) {
  const Point2 origin = pts.front();
  // Divides by the points' abscissa run, which the caller must ensure is not zero. Points (0, 0),
  // (1, 2), (4, 4) fitted to fore (10, 5) and aftX 18 have scale 2 and become (10, 5), (12, 9),
  // (18, 13).
  const double scale = (aftX - fore.x) / (pts.back().x - origin.x);
  for (size_t j = 1; j < pts.size(); ++j)
    pts[j] = {fore.x + (pts[j].x - origin.x) * scale, fore.y + (pts[j].y - origin.y) * scale};
  pts.front() = fore;
}

void FitFiledPoints(Segment& s) {
  if (s.filedPoints.size() < 2 || s.filedPoints.back().x - s.filedPoints.front().x == 0.0) return;
  FitPointsToEnds(s.filedPoints, s.foreEnd, s.aftEnd.x);
  // The scale comes from the abscissas alone, so the last point's value can miss the aft end; it
  // is set exactly to keep the chain joined.
  s.filedPoints.back() = s.aftEnd;
}

Segment StraightSegment(Point2 fore, Point2 aft) {
  Segment s;
  s.foreEnd = fore;
  s.aftEnd = aft;
  s.corner = {NoVal, NoVal};
  // Both flags are set together because different users test different ones.
  s.straight = s.linear = true;
  return s;
}

}  // namespace vx
