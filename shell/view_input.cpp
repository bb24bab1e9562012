/*
 * Turns mouse and key events on the view into coordinate readouts, temporary figures and changes
 * of the view area or angles. OnMouse records the button state, opens a drawing context and passes
 * the event to the method for its kind. A mode is a set of flags: a command or press arms or
 * starts it, moves redraw its figure, and a press or release ends it. The modes share anchor_,
 * previous_ and firstMovePending_, so a figure must be erased from the same points it was drawn
 * with before these change. Changes to the view are written to View() first and shown by the
 * host's redraw afterwards.
 */
#include "shell/view_input.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/draw.h"
#include "display/rotations.h"
#include "geometry/crossing.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wingsec.h"

namespace vx {

namespace {

constexpr int kCrossHalf = 35;
// Pixels the mouse may move between press and release of a click.
constexpr int kClickSlop = 3;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Brings an angle back into -pi..pi by one turn at most.
double WrapOnce(double a) {
  const double pi = kTwoPi / 2.0;
  // A value of 3.5 comes back as about -2.78. A value more than one turn outside the range is
  // still outside afterwards, so the steps added between calls have to stay small.
  if (a > pi) return a - kTwoPi;
  if (a < -pi) return a + kTwoPi;
  return a;
}

// The vertical of the screen is WL in the side views and BL in the plan views, which decides what
// the third coordinate of the readout means.
bool IsSideView(int view) { return view == Views::Starboard || view == Views::Port; }
bool IsPlanView(int view) { return view == Views::Top || view == Views::Bottom; }

Pen MarkPen(PenStyle style) { return Pen{LineColorOf(10), style, 1}; }

}  // namespace

// The window pointer is used without a test and must be set. The callbacks, data and dirs may be
// empty, as each use tests them. What the pointers refer to must outlive this object.
ViewInput::ViewInput(ViewInputHost host) : host_(std::move(host)) {}

// Dragging the placed plot page is not counted as a mode here.
bool ViewInput::InMode() const {
  return distanceArmed_ || distanceMeasuring_ || angleArmed_ || angleMeasuring_ || zoomArmed_ ||
         zoomDragging_ || panArmed_ || panDragging_ || locate_ || slewing_;
}

// The caller owns the context. OnMouse opens one for each event and lends it to the handlers by
// reference.
std::unique_ptr<DeviceContext> ViewInput::ViewDC() {
  auto dc = host_.window->Ui().GetDC();
  SetupDC(*dc, 1, 0);
  return dc;
}

void ViewInput::ClipToClient(bool on) {
  // A null rectangle lifts the confinement of the cursor.
  if (!on) {
    host_.window->Ui().ClipCursor(nullptr);
    return;
  }
  const ISize size = host_.window->Ui().ClientSize();
  const IRect client{0, 0, size.cx, size.cy};
  host_.window->Ui().ClipCursor(&client);
}

void ViewInput::PressButton(int id, bool on) { host_.window->Ui().PressButton(id, on); }

// Pixel row 0 and column 0 count as outside, so a press there starts neither a slew nor a
// right-button pan.
bool ViewInput::InsideClient(IPoint pt) const {
  const ISize size = host_.window->Ui().ClientSize();
  return pt.x > 0 && pt.y > 0 && pt.x < size.cx && pt.y < size.cy;
}

// Callers pad their text with blanks so that a short number covers the rest of a longer one
// written before it. The previous raster operation is put back for the drawing that follows.
void ViewInput::WriteText(DeviceContext& dc, int x, int y, const std::string& text) {
  const Rop2 rop = dc.SetRop2(Rop2::CopyPen);
  dc.TextOut(x, y, text);
  dc.SetRop2(rop);
}

// The ends are mouse pixels and are converted here, so the caller erases a line by passing the
// same two pixels again.
void ViewInput::DrawRubberLine(DeviceContext& dc, IPoint from, IPoint to) {
  const IPoint a = PixelToPlot(from), b = PixelToPlot(to);
  const Rop2 rop = dc.SetRop2(Rop2::XorPen);
  const Pen pen = dc.SelectPen(MarkPen(PenStyle::Dot));
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.SelectPen(pen);
  dc.SetRop2(rop);
}

void ViewInput::DrawRubberBox(DeviceContext& dc, IPoint from, IPoint to) {
  const IPoint a = PixelToPlot(from), b = PixelToPlot(to);
  const Rop2 rop = dc.SetRop2(Rop2::XorPen);
  const Pen pen = dc.SelectPen(MarkPen(PenStyle::Dot));
  // With a filled brush the XOR rectangle would also change the picture inside the box; the hollow
  // brush leaves only its outline.
  const Brush brush = dc.SelectBrush(Brush{BrushStyle::Hollow, {}});
  dc.Rectangle(a.x, a.y, b.x, b.y);
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
  dc.SetRop2(rop);
}

// Called once when the anchor is set and once more when the tool ends, so anchor_ must not change
// in between.
void ViewInput::DrawAnchorCross(DeviceContext& dc) {
  const IPoint a = PixelToPlot(anchor_);
  DrawCross(a.x, a.y, kCrossHalf, LineColorOf(10), dc, 1);
}

// The ends are kept as plot points in angleEnds_, so the old line can be erased before MouseMove
// stores the new ends.
void ViewInput::DrawAngleLine(DeviceContext& dc) {
  const Rop2 rop = dc.SetRop2(Rop2::XorPen);
  const Pen pen = dc.SelectPen(MarkPen(PenStyle::Dot));
  dc.MoveTo(angleEnds_[0].x, angleEnds_[0].y);
  dc.LineTo(angleEnds_[1].x, angleEnds_[1].y);
  dc.SelectPen(pen);
  dc.SetRop2(rop);
}

// Except for Locate, which follows the mouse at once, this only arms the mode: the next left press
// in LeftDown sets the anchor and turns the armed flag into the measuring or dragging one.
void ViewInput::Begin(Mode mode) {
  int button = 0;
  switch (mode) {
    case Mode::ZoomBox: zoomArmed_ = true; button = CmdZoomIn; break;
    case Mode::Pan: panArmed_ = true; button = CmdPan; break;
    case Mode::Locate: locate_ = true; button = CmdLocate; break;
    case Mode::Angle: angleArmed_ = true; button = CmdAngle; break;
    case Mode::Distance: distanceArmed_ = true; button = CmdDistance; break;
  }
  ClipToClient(true);
  PressButton(button, true);
}

void ViewInput::StartSlew() {
  auto dc = ViewDC();
  ClipToClient(true);
  slewAngles_ = View().viewAngles;
  // The area must be saved before the next call replaces it with the fixed one for the triad, x
  // from -3.5 to 32.5 and y from -21.5 to 4.5. Each way of ending the slew in LeftUp, CancelSlew
  // and EndSlewWithDialog puts it back.
  savedArea_ = View().area;
  SetViewAreaUnzoomed({4.5, -21.5, -3.5, 32.5}, 1.05, 0);
  PressButton(CmdSlew, true);
  DrawAxisTriad(host_.window, View().viewAngles);
  // previous_ may still hold a point from long before the slew. The first move therefore only
  // records its position and does not turn the angles, which would otherwise jump.
  firstMovePending_ = true;
  slewing_ = true;
  slewByPress_ = false;
}

void ViewInput::OnMouse(int kind, int keys, IPoint pt) {
  last_ = pt;
  keys_ = keys;
  // The button flags are brought up to date before the dispatch, because the handlers read them:
  // MouseMove picks the slew axis and LeftDown refuses to start a slew by rightDown_.
  switch (kind) {
    case FrameWindow::kLDown: leftDown_ = true; break;
    case FrameWindow::kLUp: leftDown_ = false; break;
    case FrameWindow::kRDown: rightDown_ = true; break;
    case FrameWindow::kRUp: rightDown_ = false; break;
    default: break;
  }
  auto dc = ViewDC();
  switch (kind) {
    case FrameWindow::kMove: MouseMove(*dc, pt); break;
    case FrameWindow::kLDown: LeftDown(*dc, pt); break;
    case FrameWindow::kLUp: LeftUp(*dc, pt); break;
    case FrameWindow::kRDown: RightDown(*dc, pt); break;
    case FrameWindow::kRUp: RightUp(*dc, pt); break;
    default: break;
  }
  dc->Flush();
}

// Updates the readout first, then runs the block of each active mode. The blocks erase at
// previous_ and draw at pt, so previous_ and firstMovePending_ may change only at the very end.
void ViewInput::MouseMove(DeviceContext& dc, IPoint pt) {
  current_ = pt;
  readoutDecimals_ = host_.decimals ? host_.decimals() : 4;
  const ViewArea& area = View().area;
  // An axis counts as negative when its minimum has the larger magnitude: an area from -500 to 20
  // gives true. The wing lookup then works with absolute values, and the angle tool changes its
  // sign.
  const bool xNeg = std::fabs(area.xMax) < std::fabs(area.xMin);
  const bool yNeg = std::fabs(area.yMax) < std::fabs(area.yMin);

  Point2 w = PixelToWorld(pt);
  double x = w.x, y = w.y;
  const int view = host_.fittedView ? host_.fittedView() : 0;
  double third = 0.0;
  const bool hasThird = ThirdCoordinate(x, y, view, xNeg, yNeg, third);

  // The readout pane: in the side views the third coordinate is the BL and
  // stands between x and the WL under the cursor.
  auto readout = [&](double a, double b, double c, const char* gap) {
    const int d = readoutDecimals_;
    if (hasThird) {
      if (IsSideView(view)) std::swap(b, c);
      return StrFormat("X%.*f   Y%.*f   Z%.*f", d, a, d, b, d, c);
    }
    return StrFormat("X%.*f   Y%.*f%s", d, a, d, b, gap);
  };
  host_.window->Ui().SetStatusText(0, readout(x, y, third, "           "));

  if (locate_ || distanceArmed_) {
    // On the first move the hairlines are drawn three times at the same point: here, as the
    // erasing of previous_, and as the new position. In XOR the odd count leaves them visible.
    if (!hairlinesShown_) {
      DrawHairlines(dc, pt, LineColorOf(10));
      previous_ = pt;
      hairlinesShown_ = true;
      const double scale = area.worldPerPixelX;
      readoutDecimals_ = scale > 1.0 ? 1 : scale > 0.1 ? 2 : scale > 0.01 ? 3 : 4;
    }
    DrawHairlines(dc, previous_, LineColorOf(10));
    DrawHairlines(dc, pt, LineColorOf(10));
  }

  if (distanceMeasuring_ || locate_) {
    const int d = readoutDecimals_;
    if (distanceMeasuring_) {
      // Pixel y grows downward, so dy is taken from the anchor to make upward positive. At 0.5 per
      // pixel on both axes, a move of 30 right and 40 up gives 15 and 20, and a distance of 25.
      const double dx = (pt.x - anchor_.x) * area.worldPerPixelX;
      const double dy = (anchor_.y - pt.y) * area.worldPerPixelY;
      const double dist = (pt.x == anchor_.x && pt.y == anchor_.y) ? 0.0 : std::sqrt(dx * dx + dy * dy);
      WriteText(dc, 20, 1920, StrFormat("%.*f       ", d, dist));
      // From here the lower text line shows the offsets from the anchor instead of the position.
      // The third value remains the one under the cursor.
      x = dx;
      y = dy;
    }
    if (hasThird) {
      double b = y, c = third;
      if (IsSideView(view)) std::swap(b, c);
      WriteText(dc, 20, 1980, StrFormat("%.*f, %.*f, %.*f         ", d, x, d, b, d, c));
    } else {
      WriteText(dc, 20, 1980, StrFormat("%.*f, %.*f               ", d, x, d, y));
    }
  }

  if (panDragging_) {
    // Until the first move after the press no line is on the screen, and erasing one then would
    // draw it instead. The box and the angle line are guarded in the same way.
    if (!firstMovePending_) DrawRubberLine(dc, anchor_, previous_);
    DrawRubberLine(dc, anchor_, pt);
  }
  if (zoomDragging_) {
    if (!firstMovePending_) DrawRubberBox(dc, anchor_, previous_);
    DrawRubberBox(dc, anchor_, pt);
  }
  if (plotDragging_) {
    if (PlotFrame* page = PlacedPage()) {
      // The offset is measured from the press point and added to the corner saved there, so
      // rounding does not build up over many moves. The old outline has to be drawn before x and y
      // change, or it would stay behind.
      const Point2 a = PixelToWorld(anchor_), b = PixelToWorld(pt);
      DrawPlotFrame(*page, dc);
      page->x = plotCorner_.x + (b.x - a.x);
      page->y = plotCorner_.y + (b.y - a.y);
      DrawPlotFrame(*page, dc);
    }
  }
  if (angleMeasuring_) {
    if (!firstMovePending_) DrawAngleLine(dc);
    // The anchor is the midpoint of the line: with the anchor at 100,100 and the cursor at 130,80
    // the other end is at 70,120.
    const IPoint mirror{2 * anchor_.x - pt.x, 2 * anchor_.y - pt.y};
    angleEnds_[0] = PixelToPlot(pt);
    angleEnds_[1] = PixelToPlot(mirror);
    DrawAngleLine(dc);
    double angle = 0.0;
    // A vertical line is handled apart because the quotient would divide by zero. Otherwise the
    // result is the slope of the line, not a direction: 20 up and 30 right gives 33.690, and so
    // does 20 down and 30 left.
    if (pt.x == anchor_.x) {
      angle = pt.y < anchor_.y ? 90.0 : pt.y > anchor_.y ? -90.0 : 0.0;
    } else {
      angle = std::atan(static_cast<double>(anchor_.y - pt.y) / (pt.x - anchor_.x)) * DegreesPerRadian;
      if (xNeg) angle = -angle;
    }
    WriteText(dc, 5, 1920, StrFormat("%.3f       ", angle));
  }
  if (slewing_) {
    // At the default width of 1400 one radian takes about 127 pixels, so a move of 64 pixels turns
    // the view by about half a radian.
    const double perRadian = host_.screenWidth / 11.0;
    const double mx = (pt.x - previous_.x) / perRadian;
    const double my = (pt.y - previous_.y) / perRadian;
    if (!firstMovePending_) {
      // With the right button held only the horizontal movement counts and turns the third angle;
      // without it the two directions turn the first and second.
      if (rightDown_) {
        slewAngles_[2] = WrapOnce(slewAngles_[2] + mx);
      } else {
        slewAngles_[0] = WrapOnce(slewAngles_[0] + mx);
        slewAngles_[1] = WrapOnce(slewAngles_[1] + my);
      }
    }
    DrawAxisTriad(host_.window, slewAngles_);
  }
  firstMovePending_ = false;
  previous_ = pt;
}

// When the result is false, third has not been written, so the caller must test the result before
// using it.
bool ViewInput::ThirdCoordinate(double x, double y, int view, bool xNeg, bool yNeg, double& third) {
  if (!IsSideView(view) && !IsPlanView(view)) return false;
  double wing = 0.0, body = 0.0;
  const bool hasWing = WingThird(x, y, view, xNeg, yNeg, wing);
  const bool hasBody = BodyThird(x, y, view, body);
  if (hasBody && hasWing) {
    // The outer of the two, seen from the view.
    switch (view) {
      // With the body at 20 and the wing at 35, Starboard and Top give 35, Port and Bottom give
      // 20.
      case Views::Starboard: third = std::max(body, wing); break;
      case Views::Port: third = std::min(body, wing); break;
      case Views::Top: third = std::max(body, wing); break;
      default: third = std::min(body, wing); break;
    }
    return true;
  }
  if (hasBody) third = body;
  if (hasWing) third = wing;
  return hasBody || hasWing;
}

// Finds the rib at the span position under the cursor, builds the section there and interpolates
// on the half of its points that faces the view. Each step that has no answer ends the lookup with
// false.
bool ViewInput::WingThird(double x, double y, int view, bool xNeg, bool yNeg, double& third) {
  if (!host_.data || !host_.dirs) return false;
  const Wing& wing = host_.data->wing;
  if (wing.breakCount() < 2) return false;
  // A wing with a nonzero spanAxis is looked up in the side views only, one with zero in the plan
  // views only.
  const bool fin = wing.spanAxis != 0;
  const bool planform = fin ? IsSideView(view) : IsPlanView(view);
  if (!planform) return false;
  // The span coordinate under the cursor: its y (the view's vertical).
  const double span = yNeg ? std::fabs(y) : y;
  const double s0 = SpanCoordinate(wing.breaks.front().axis, wing.spanAxis);
  const double s1 = SpanCoordinate(wing.breaks.back().axis, wing.spanAxis);
  // The minimum and maximum allow the breaks to run in either direction along the span.
  if (span < std::min(s0, s1) || span > std::max(s0, s1)) return false;

  WingBreak rib;
  if (RibAt(wing, span, rib, false, true, *host_.dirs, PlatformWingPrompts()) <= 0) return false;
  std::vector<Point3> section;
  // A curved panel uses the points of the rib itself. Elsewhere the wing is cut by a plane with
  // the rib's axis and its three angles.
  const int panel = FindPanel(wing, span);
  if (panel >= 0 && wing.breaks[panel].curved) {
    section.assign(rib.points.begin(), rib.points.end());
  } else {
    const PlaneSpec cut{rib.axis, rib.ribAngles[0], rib.ribAngles[1], rib.ribAngles[2]};
    if (WingSecAt(wing, cut, section, false, *host_.dirs, PlatformWingPrompts()) <= 0) return false;
  }
  const int n = static_cast<int>(section.size());
  // Three points are the fewest that leave two in each half for the interpolation.
  if (n < 3) return false;
  // The section runs from one end round the middle point and back. With 101 points, le is the x of
  // point 50 and te the mean of points 0 and 100; the halves below are 0 to 50 and 50 to 100,
  // sharing the middle point.
  const double le = section[n / 2].x;
  const double te = (section.front().x + section.back().x) / 2.0;
  const double cx = (xNeg && (view == Views::Bottom || view == Views::Starboard)) ? std::fabs(x) : x;
  if (cx < std::min(le, te) || cx > std::max(le, te)) return false;
  // Views 2 and 13 look at the first surface, 8 and 12 at the second.
  const bool first = view == Views::Top || view == Views::Port;
  std::span<const Point3> run = first ? std::span<const Point3>(section).first(n / 2 + 1)
                                      : std::span<const Point3>(section).subspan(n / 2);
  Point3 at;
  if (Interp3(run, cx, at) == 0) return false;
  third = IsPlanView(view) ? at.z : at.y;
  return true;
}

// Takes the station of each body at the cursor's x and strings its frame, then looks for the
// crossing at the cursor's y. It works in the data set's own values and frames, not in copies, so
// each readout in a fitted side or plan view touches them.
bool ViewInput::BodyThird(double x, double y, int view, double& third) {
  if (!host_.data || host_.data->BodyCount <= 0) return false;
  DataSet& set = *host_.data;
  // Starboard shows x mirrored: a cursor at -120 stands for station 120.
  const double fs = view == Views::Starboard ? -x : x;
  // A part whose frame fails gives no value here; nothing is reported.
  for (int k = 0; k < set.BodyCount; ++k) {
    GetStationValues(set.parts[k], fs, set.values[k]);
    Restring(set.values[k], set.parts[k].lineCount(), set.parts[k].kind, set.frames[k]);
  }
  SectionParts parts = PartsOf(set);
  CrossingQuery query;
  int code = CrossAtBL;
  switch (view) {
    case Views::Starboard: query.mode = 2; code = CrossAtWL; break;
    case Views::Port: query.mode = 3; code = CrossAtWL; break;
    case Views::Top: query.mode = 1; break;
    default: query.mode = 0; break;
  }
  const double value = SectionCrossing(parts, y, code, query);
  // NoHit is a marker and not a coordinate, so it must be caught before third is written.
  if (value == NoHit) return false;
  third = value;
  return true;
}

// The order of the tests is the priority of a press: it ends a running slew or measurement, then
// starts an armed mode, then goes to a placed page, and only when none of these applies does it
// begin a slew.
void ViewInput::LeftDown(DeviceContext& dc, IPoint pt) {
  const std::string blanks(31, ' ');
  if (slewing_) {
    EndSlewWithDialog();
    return;
  }
  if (distanceMeasuring_) {
    WriteText(dc, 5, 1920, blanks);
    DrawAnchorCross(dc);
    ClipToClient(false);
    PressButton(CmdDistance, false);
    distanceMeasuring_ = false;
    return;
  }
  if (locate_) {
    WriteText(dc, 5, 1920, blanks);
    if (hairlinesShown_) DrawHairlines(dc, previous_, LineColorOf(10));
    hairlinesShown_ = false;
    ClipToClient(false);
    locate_ = false;
    PressButton(CmdLocate, false);
    return;
  }
  if (angleMeasuring_) {
    WriteText(dc, 5, 1920, blanks);
    if (!firstMovePending_) DrawAngleLine(dc);
    DrawAnchorCross(dc);
    ClipToClient(false);
    angleMeasuring_ = false;
    PressButton(CmdAngle, false);
    return;
  }
  if (distanceArmed_ || angleArmed_ || panArmed_ || zoomArmed_) {
    if (distanceArmed_) {
      distanceArmed_ = false;
      distanceMeasuring_ = true;
      PressButton(CmdDistance, true);
    } else if (angleArmed_) {
      WriteText(dc, 5, 1920, blanks);
      angleArmed_ = false;
      angleMeasuring_ = true;
    } else if (panArmed_) {
      panArmed_ = false;
      panDragging_ = true;
    } else {
      zoomArmed_ = false;
      zoomDragging_ = true;
    }
    firstMovePending_ = true;
    // Of the modes armed here only Distance shows hairlines. They are removed at previous_, where
    // they were last drawn, before the cross marks the anchor.
    if (!angleMeasuring_ && !panDragging_ && !zoomDragging_ && hairlinesShown_)
      DrawHairlines(dc, previous_, LineColorOf(10));
    hairlinesShown_ = false;
    anchor_ = current_ = pt;
    if (!panDragging_ && !zoomDragging_) DrawAnchorCross(dc);
    return;
  }
  if (PlotFrame* page = PlacedPage()) {
    // While the page is placed a press on it drags it; the view stays still.
    const Point2 w = PixelToWorld(pt);
    if (InsidePlotFrame(*page, w.x, w.y)) {
      anchor_ = pt;
      plotDragging_ = true;
      plotCorner_ = {page->x, page->y};
    }
    return;
  }
  if (!rightDown_ && InsideClient(pt)) {
    StartSlew();
    // StartSlew clears this flag, so it has to be set after the call.
    slewByPress_ = true;
    slewPress_ = pt;
  }
}

void ViewInput::CancelSlew() {
  if (!slewing_) return;
  // Only the area needs restoring: the slew turns slewAngles_ and leaves the angles of the view
  // alone until it is finished.
  View().area = savedArea_;
  slewing_ = false;
  slewByPress_ = false;
  PressButton(CmdSlew, false);
  ClipToClient(false);
  if (host_.redraw) host_.redraw();
}

// The angles reached go to the dialog as its starting values; unlike a release after a drag,
// nothing here stores them in the view. The refit and redraw follow whatever the dialog returns.
void ViewInput::EndSlewWithDialog() {
  View().area = savedArea_;
  ViewAnglesDlg(host_.window, slewAngles_, host_.decimals ? host_.decimals() : 4);
  slewing_ = false;
  View().refitNeeded = 1;
  PressButton(CmdSlew, false);
  ClipToClient(false);
  if (host_.redraw) host_.redraw();
}

void ViewInput::LeftUp(DeviceContext& dc, IPoint pt) {
  if (zoomDragging_) {
    // current_ is the last point a box was drawn to, so the erasing matches the screen and the
    // zoom matches the box the user saw, wherever the release is reported.
    const Point2 a = PixelToWorld(anchor_), b = PixelToWorld(current_);
    if (!firstMovePending_) DrawRubberBox(dc, anchor_, current_);
    View().zoomOutFactor = 1;
    // Sorting the corners allows a drag in any direction. The order is y maximum, y minimum, x
    // minimum, x maximum: corners 40,5 and 10,25 give 25, 5, 10, 40.
    SetViewArea({std::max(a.y, b.y), std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.x, b.x)}, 1.0, 0);
    ClipToClient(false);
    zoomDragging_ = false;
    PressButton(CmdZoomIn, false);
    if (host_.redraw) host_.redraw();
    return;
  }
  if (panDragging_) {
    FinishPan(dc, pt);
    return;
  }
  if (plotDragging_) {
    // The page stays where the last move put it, with its outline already drawn there.
    plotDragging_ = false;
    return;
  }
  if (slewing_) {
    // A click that did not drag leaves the slew running, as the command
    // does: the triad follows the mouse and the next click ends it with the
    // Viewing angles dialog. Ending it here would remove the triad before
    // it could be seen, and apply angles the user never chose.
    const bool click = slewByPress_ && std::abs(pt.x - slewPress_.x) <= kClickSlop &&
                       std::abs(pt.y - slewPress_.y) <= kClickSlop;
    slewByPress_ = false;
    if (click) return;
    View().area = savedArea_;
    ViewState& v = View();
    // The angles are stored before SetViewAngles runs for the free view, the same order the P key
    // uses.
    v.viewAngles = slewAngles_;
    v.savedViewAngles = slewAngles_;
    v.viewCode = Views::Free;
    v.gridAxisPosition = 0;
    v.refitNeeded = 1;
    SetFitKind(0);
    SetViewAngles(Views::Free);
    slewing_ = false;
    PressButton(CmdSlew, false);
    ClipToClient(false);
    if (host_.redraw) host_.redraw();
  }
}

void ViewInput::FinishPan(DeviceContext& dc, IPoint pt) {
  if (!firstMovePending_) DrawRubberLine(dc, anchor_, previous_);
  const ViewArea& area = View().area;
  // The area moves against the drag so that the picture follows the cursor. Dragging 100 pixels
  // right at 0.5 per pixel makes dx -50, which lowers both x limits by 50; dragging down raises
  // both y limits.
  const double dx = (anchor_.x - pt.x) * area.worldPerPixelX;
  const double dy = (anchor_.y - pt.y) * area.worldPerPixelY;
  // The box already has the zoomed-out extent: moving it must not widen it
  // by the zoom-out multiplier again.
  SetViewAreaUnzoomed({area.yMax - dy, area.yMin - dy, area.xMin + dx, area.xMax + dx}, 1.0, 1);
  if (host_.redraw) host_.redraw();
  ClipToClient(false);
  panDragging_ = false;
  PressButton(CmdPan, false);
}

// The outline must be on the screen when this is called, because the first drawing removes it in
// its old position.
void ViewInput::TurnPage(DeviceContext& dc, PlotFrame& page) {
  DrawPlotFrame(page, dc);
  TurnPlotFrame(page);
  std::swap(View().plotScaleX, View().plotScaleY);
  DrawPlotFrame(page, dc);
}

void ViewInput::RightDown(DeviceContext& dc, IPoint pt) {
  if (PlotFrame* page = PlacedPage()) {
    TurnPage(dc, *page);
    return;
  }
  if (slewing_ || !InsideClient(pt)) return;
  // Begin supplies the cursor confinement and the pressed button. The armed stage it sets is
  // skipped at once, since the press that would end it has already happened.
  Begin(Mode::Pan);
  panArmed_ = false;
  panDragging_ = true;
  anchor_ = current_ = pt;
  firstMovePending_ = true;
  hairlinesShown_ = false;
}

void ViewInput::RightUp(DeviceContext& dc, IPoint pt) {
  if (panDragging_) FinishPan(dc, pt);
}

// Sets all the state of the new view before the redraw, which has to come last to show it.
void ViewInput::ViewKey(int code, int gridAxis, int selector) {
  View().gridAxisPosition = gridAxis;
  orthoSelector_ = {gridAxis, selector};
  View().refitNeeded = 1;
  SetFitKind(0);
  SetViewAngles(code);
  if (host_.redraw) host_.redraw();
  // The redraw cleared the view: the page being placed is shown again.
  if (PlotFrame* page = PlacedPage()) {
    auto dc = ViewDC();
    DrawPlotFrame(*page, *dc);
    dc->Flush();
  }
}

// Case matters for the view keys, where the two cases give opposite views, but not for R.
void ViewInput::OnChar(int ch) {
  switch (ch) {
    case 'X': ViewKey(Views::Front, 1, 3); return;
    case 'x': ViewKey(Views::Rear, 1, 3); return;
    case 'Y': ViewKey(Views::Starboard, 2, 1); return;
    case 'y': ViewKey(Views::Port, 2, 1); return;
    case 'Z': ViewKey(Views::Bottom, 2, 2); return;
    case 'z': ViewKey(Views::Top, 2, 2); return;
    case 'p':
    case 'P': {
      ViewState& v = View();
      // Starts from the default angles each time, so repeated keys do not add up. P negates the
      // first angle: 0.5 becomes -0.5.
      v.savedViewAngles = v.defaultViewAngles;
      if (ch == 'P') v.savedViewAngles[0] = -v.savedViewAngles[0];
      ViewKey(Views::Free, 0, 0);
      return;
    }
    case 'R':
    case 'r':
      if (PlotFrame* page = PlacedPage()) {
        auto dc = ViewDC();
        TurnPage(*dc, *page);
        dc->Flush();
      }
      return;
    case '\r':
    case '\n':
      if (PlacedPage() && host_.plotNow) {
        // The drag ends before plotting, so a button still held cannot go on moving the page
        // afterwards.
        plotDragging_ = false;
        host_.plotNow();
      }
      return;
    case 27: Escape(); return;
    default: return;
  }
}

void ViewInput::Escape() {
  // While work is running, Esc only asks it to stop and leaves the modes as they are.
  if (g_busy) {
    g_abortRequest = 1;
    return;
  }
  auto dc = ViewDC();
  if (distanceArmed_ || distanceMeasuring_ || locate_ || angleArmed_ || angleMeasuring_) {
    WriteText(*dc, 20, 1920, std::string(31, ' '));
    // Remove exactly what the mode has on the screen.
    if (hairlinesShown_) DrawHairlines(*dc, previous_, LineColorOf(10));
    if (distanceMeasuring_) DrawAnchorCross(*dc);
    if (angleMeasuring_) {
      if (!firstMovePending_) DrawAngleLine(*dc);
      DrawAnchorCross(*dc);
    }
    PressButton(distanceArmed_ || distanceMeasuring_ ? CmdDistance : locate_ ? CmdLocate : CmdAngle, false);
  } else if (zoomArmed_ || zoomDragging_) {
    if (zoomDragging_ && !firstMovePending_) DrawRubberBox(*dc, anchor_, previous_);
    PressButton(CmdZoomIn, false);
  } else if (PlacedPage()) {
    plotDragging_ = false;
    if (host_.plotCancel) host_.plotCancel();
  } else if (panArmed_ || panDragging_) {
    if (panDragging_ && !firstMovePending_) DrawRubberLine(*dc, anchor_, previous_);
    PressButton(CmdPan, false);
  }
  dc->Flush();
  // Comes last because the flags it clears are what tells the code above which figures to erase
  // and which button to release.
  ClearModes();
}

// Resets flags and frees the cursor but draws nothing and releases no button; the caller does that
// first. The slew and page-drag flags are not touched.
void ViewInput::ClearModes() {
  distanceArmed_ = distanceMeasuring_ = false;
  angleArmed_ = angleMeasuring_ = false;
  zoomArmed_ = zoomDragging_ = false;
  panArmed_ = panDragging_ = false;
  locate_ = false;
  firstMovePending_ = false;
  hairlinesShown_ = false;
  ClipToClient(false);
}

}  // namespace vx
