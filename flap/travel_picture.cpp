/*
 * Strokes the flap's travel onto a device context in world coordinates, each point mapped to plot
 * units just before it is drawn. Flap outlines are first placed at their setting by
 * ShiftRotatePts; DrawTravelPath repeats that over the segments of a track. The actuator and the
 * roller path go down in XOR, so a caller erases one by making the same call again with the same
 * arguments, while the other pictures are simply painted. Nothing is kept here between calls.
 */
#include "flap/travel_picture.h"

#include <cmath>

#include "display/draw.h"
#include "display/view.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_rollers.h"
#include "geometry/pointlist.h"

namespace vx {

namespace {

constexpr double kDegPerRad = 57.29577951308;
constexpr int kTravelColour = 6;
constexpr int kPivotColour = 9;
constexpr int kPivotCrossHalf = 7;
constexpr double kActuatorMarkHalf = 0.3;

IPoint Plot(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

void Stroke(DeviceContext& dc, const Point2& a, const Point2& b) {
  const IPoint pa = Plot(a), pb = Plot(b);
  dc.MoveTo(pa.x, pa.y);
  dc.LineTo(pb.x, pb.y);
}

// The box of a circle about c of world radius r, in plot units.
void Circle(DeviceContext& dc, const Point2& c, double r) {
  const IPoint lo = Plot({c.x - r, c.y - r}), hi = Plot({c.x + r, c.y + r});
  // The corners are sorted because the plot axes may run against the world axes, which would swap
  // low and high.
  dc.Ellipse(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
}

}  // namespace

std::vector<Point2> ShiftRotatePts(std::span<const Point2> points, const Point2& offset, double angle) {
  std::vector<Point2> out;
  out.reserve(points.size());
  for (const Point2& p : points) out.push_back({p.x + offset.x, p.y + offset.y});
  // Turning about the offset after the shift keeps the nose, laid at the origin, exactly on it.
  // With offset (10, 2) and a quarter turn, (1, 0) goes to (11, 2) and then to (10, 1).
  RotatePts(out, out, offset, angle);
  return out;
}

void FixedPointMarker(DeviceContext& dc, const Point2& p, double s) {
  DcState keep(dc);
  dc.SelectPen(Pen{LineColorOf(kTravelColour), PenStyle::Dot, 1});
  for (int i = -5; i <= 5; ++i) Stroke(dc, {p.x + i * 0.01 * s, p.y}, {p.x + i * 0.01 * s, p.y - 0.05 * s});
  for (int i = 0; i <= 5; ++i) Stroke(dc, {p.x - 0.05 * s, p.y - i * 0.01 * s}, {p.x + 0.05 * s, p.y - i * 0.01 * s});
}

void DrawActuator(DeviceContext& dc, const Point2& pivot, const Point2& rodEnd) {
  DcState keep(dc);
  const Rgb colour = LineColorOf(kTravelColour);
  dc.SetRop2(Rop2::XorPen);
  DrawSquareMark(pivot.x, pivot.y, kActuatorMarkHalf, colour, dc);
  DrawSquareMark(rodEnd.x, rodEnd.y, kActuatorMarkHalf, colour, dc);
  dc.SelectPen(Pen{colour, PenStyle::Dash, 1});
  Stroke(dc, pivot, rodEnd);
}

void DrawFlapAtSetting(DeviceContext& dc, std::span<const Point2> section, const FlapTrack& track,
                       const Point2& le, double incidence, bool actuator) {
  const std::vector<Point2> placed = ShiftRotatePts(section, le, incidence / kDegPerRad);
  ShowLine(dc, placed, kTravelColour, PenSolid, 0, 0);
  if (actuator) DrawActuator(dc, track.ActuatorPivot, RodEndAtSetting(track, incidence, le));
}

void DrawTravelPath(DeviceContext& dc, std::span<const Point2> section, const FlapTrack& track) {
  if (track.Segments.empty()) return;
  const TravelSegment& first = track.Segments.front();
  DrawFlapAtSetting(dc, section, track, first.StartLE, first.StartIncidence, false);
  // With the first start already drawn, the ends alone complete the settings, as a segment starts
  // where the one before it ended.
  for (const TravelSegment& s : track.Segments) DrawFlapAtSetting(dc, section, track, s.EndLE, s.EndIncidence, false);
  for (size_t k = 1; k < track.Segments.size(); ++k) {
    const TravelSegment& s = track.Segments[k];
    if (s.EndIncidence == s.StartIncidence) continue;
    const IPoint p = Plot(s.Pivot);
    DrawCross(p.x, p.y, kPivotCrossHalf, LineColorOf(kPivotColour), dc, 0);
  }
}

void DrawRollerPath(DeviceContext& dc, const FlapTrack& track, const Point2& nested, double r, int colour) {
  DcState keep(dc);
  dc.SetRop2(Rop2::XorPen);
  dc.SelectBrush(Brush{BrushStyle::Hollow, {}});
  dc.SelectPen(Pen{LineColorOf(colour), PenStyle::Solid, 1});
  Circle(dc, nested, r);
  Point2 centre = nested;
  for (const TravelSegment& s : track.Segments) {
    Point2 next;
    if (s.Straight) {
      const Point2 move{s.EndLE.x - s.StartLE.x, s.EndLE.y - s.StartLE.y};
      next = {centre.x + move.x, centre.y + move.y};
      const double len = std::hypot(move.x, move.y);
      // A zero move has no direction to divide by. For a move (3, 4) and r = 1, len is 5 and side
      // is (-0.8, 0.6).
      if (len > 0.0) {
        // The sides of the swept band, r either side of the move.
        const Point2 side{-move.y / len * r, move.x / len * r};
        Stroke(dc, {centre.x + side.x, centre.y + side.y}, {next.x + side.x, next.y + side.y});
        Stroke(dc, {centre.x - side.x, centre.y - side.y}, {next.x - side.x, next.y - side.y});
      }
    } else {
      const double turn = s.EndIncidence - s.StartIncidence;
      next = TurnedAbout(centre, s.Pivot, turn);
      const double radius = std::hypot(centre.x - s.Pivot.x, centre.y - s.Pivot.y);
      for (const double e : {r, -r}) {
        Point2 from, to;
        // A centre lying on the pivot gives no ray, so no arcs are drawn. When r exceeds radius, R
        // turns negative and the ends fall on the far side of the pivot, still |R| from it.
        if (!PointOnLine(s.Pivot, centre, e, from) || !PointOnLine(s.Pivot, next, e, to)) continue;
        const double R = radius + e;
        const IPoint lo = Plot({s.Pivot.x - R, s.Pivot.y - R}), hi = Plot({s.Pivot.x + R, s.Pivot.y + R});
        const IPoint a = Plot(from), b = Plot(to);
        // Arcs run counter-clockwise; a positive turn is clockwise.
        const IPoint start = turn > 0 ? b : a, end = turn > 0 ? a : b;
        dc.Arc(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y), start.x,
               start.y, end.x, end.y);
      }
    }
    // Only the end circle is drawn: the start circle is already there, and a second XOR would
    // erase it.
    Circle(dc, next, r);
    centre = next;
  }
}

}  // namespace vx
