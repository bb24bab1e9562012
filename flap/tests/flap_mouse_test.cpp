// The flap designer's mouse and keys on the headless backend, on a
// two-break wing of NACA 2412 sections (chords 20 and 12 at BL 10 and 60):
// the handle reach, the basis section's mid height, the zoom box, the pan
// line, the locate readout, the plot frame drag with Esc and Enter, and the
// drags of a hinged flap (deflection with Enter, hinge, nose) with their
// restores when a rebuild fails.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_wings.h"
#include "flap/tests/flap_window_fixture.h"
#include "formats/tests/test_files.h"
#include "geometry/pointlist.h"
#include "platform/headless/headless_backend.h"

namespace vx {
namespace {

enum { RadioTrack = 110, RadioOffcenter = 111, RadioUpper = 112, RadioLower = 113 };


class FlapMouse : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    f = OpenDesigner();
    ASSERT_NE(f, nullptr);
  }
  void NewFlap(int radio) {
    script.Message(MsgResult::Ok, "Discard current geometry without saving?");
    script.Dialog("MAKEFLAP").Radio(radio == RadioTrack ? RadioUpper : RadioTrack).Radio(radio).Ok();
    ASSERT_TRUE(f->UserCommand(FlapCmd::NewFlap));
    ASSERT_TRUE(script.Empty()) << script.Pending();
  }
  // The client pixel of a world point (the nearest whole pixel).
  static IPoint Pixel(const Point2& w) {
    const ViewArea& a = View().area;
    return {static_cast<int>(std::lround((w.x - a.xMin) / a.worldPerPixelX)),
            static_cast<int>(std::lround((a.yMax - w.y) / a.worldPerPixelY))};
  }
  void Mouse(int kind, IPoint pt) { f->InputMouse(kind, 0, pt); }
  void Drag(IPoint from, IPoint to, bool right = false) {
    Mouse(right ? FrameWindow::kRDown : FrameWindow::kLDown, from);
    Mouse(FrameWindow::kMove, to);
    Mouse(right ? FrameWindow::kRUp : FrameWindow::kLUp, to);
  }
  FlapBreak& Current() { return f->state().Breaks[static_cast<size_t>(f->state().CurBreak)]; }

  CFlapWnd* f = nullptr;
};

// A handle is within reach below 40 plot units, whichever way; the basis
// section's mid height is the mean line's with the morph in use, else
// halfway between its surfaces.
TEST_F(FlapMouse, HandleReachAndBasisMidHeight) {
  NewFlap(RadioTrack);
  const IPoint origin{600, 400};
  const Point2 w = PixelToWorld(origin);
  const IPoint plot = PixelToPlot(origin);
  const double perPlotX = View().area.worldPerPlotX, perPlotY = View().area.worldPerPlotY;
  struct Case {
    double dx, dy;  // plot units from the pressed point
    int near;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{39, 0, 1}, Case{0, -39, 1}, Case{27, 27, 1}, Case{41, 0, 0},
                        Case{0, 41, 0}, Case{29, 29, 0}}) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    // The world point centred in the plot unit c.dx, c.dy away.
    const Point2 h{View().area.xMin + (plot.x + c.dx + 0.5) * perPlotX - (View().plotRect.left * perPlotX),
                   View().area.yMin + (plot.y + c.dy + 0.5) * perPlotY - (View().plotRect.bottom * perPlotY)};
    EXPECT_EQ(CFlapWnd::NearHandle(origin, h), c.near) << w.x;
  }

  FlapState s;
  s.MorphSection.resize(59);
  for (int i = 0; i < 59; ++i) {
    const double x = std::abs(29 - i) / 29.0 * 10.0;
    s.MorphSection[static_cast<size_t>(i)] = {x, i < 29 ? 1.0 + 0.1 * x : -3.0 - 0.2 * x};
  }
  s.MeanLine.resize(30);
  for (int i = 0; i < 30; ++i) s.MeanLine[static_cast<size_t>(i)] = {i / 29.0 * 10.0, 0.5 * i / 29.0 * 10.0};
  EXPECT_NEAR(CFlapWnd::BasisMidY(s, 4.0), 0.5 * ((1.0 + 0.4) + (-3.0 - 0.8)), 1e-9);
  s.UseMorph = 1;
  EXPECT_NEAR(CFlapWnd::BasisMidY(s, 4.0), 2.0, 1e-9);
}

// Zoom: the box dragged becomes the view (its wider side kept, the other
// following the window's shape); a right drag pans the view by the drag;
// Esc during the box leaves the view alone.
TEST_F(FlapMouse, ZoomBoxAndPan) {
  NewFlap(RadioTrack);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Zoom));
  const IPoint a{300, 200}, b{700, 500};
  const Point2 wa = PixelToWorld(a), wb = PixelToWorld(b);
  Drag(a, b);
  const ViewArea& v = View().area;
  // The view holds the box and spans it exactly in one direction.
  const double tx = 2 * v.worldPerPixelX, ty = 2 * v.worldPerPixelY;
  EXPECT_LE(v.xMin, wa.x + tx);
  EXPECT_GE(v.xMax, wb.x - tx);
  EXPECT_LE(v.yMin, wb.y + ty);
  EXPECT_GE(v.yMax, wa.y - ty);
  EXPECT_TRUE(std::abs((v.xMax - v.xMin) - (wb.x - wa.x)) < 2 * tx ||
              std::abs((v.yMax - v.yMin) - (wa.y - wb.y)) < 2 * ty);
  EXPECT_EQ(f->mouse().ZoomBoxDrag, 0);

  const ViewArea before = View().area;
  const Point2 p0 = PixelToWorld({100, 100}), p1 = PixelToWorld({160, 130});
  Drag({100, 100}, {160, 130}, true);
  EXPECT_NEAR(View().area.xMin, before.xMin - (p1.x - p0.x), 1e-9);
  EXPECT_NEAR(View().area.yMax, before.yMax - (p1.y - p0.y), 1e-9);
  EXPECT_EQ(f->mouse().PanDrag, 0);

  const ViewArea kept = View().area;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Zoom));
  Mouse(FrameWindow::kLDown, a);
  Mouse(FrameWindow::kMove, b);
  f->InputChar(27);
  EXPECT_EQ(f->mouse().ZoomBoxDrag, 0);
  EXPECT_EQ(View().area.xMin, kept.xMin);
  EXPECT_EQ(View().area.xMax, kept.xMax);
}

// Locate: the readout follows the cursor at decimals chosen by the scale;
// a press or Esc ends it. The plot frame follows a drag that starts inside
// it, by the mouse's displacement; Esc takes it away.
TEST_F(FlapMouse, LocateAndPlotFrame) {
  NewFlap(RadioTrack);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Locate));
  Mouse(FrameWindow::kMove, {400, 300});
  EXPECT_EQ(f->mouse().HairlinesShown, 1);
  const double s = View().area.worldPerPixelX;
  EXPECT_EQ(f->mouse().LocateDecimals, s > 1 ? 1 : s > 0.1 ? 2 : s > 0.01 ? 3 : 4);
  f->InputChar(27);
  EXPECT_EQ(f->modes().LocateMode, 0);
  EXPECT_EQ(f->mouse().HairlinesShown, 0);

  script.Dialog("PLOT").Ok();
  script.Print(true);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Plot));
  ASSERT_EQ(f->modes().PlotFrameOn, 1);
  const PlotFrame at = f->plot().frame;
  const IPoint inside = Pixel({at.x + 0.5 * at.width, at.y + 0.5 * at.height});
  const IPoint to{inside.x + 40, inside.y - 25};
  const Point2 w0 = PixelToWorld(inside), w1 = PixelToWorld(to);
  Drag(inside, to);
  EXPECT_NEAR(f->plot().frame.x, at.x + (w1.x - w0.x), 1e-9);
  EXPECT_NEAR(f->plot().frame.y, at.y + (w1.y - w0.y), 1e-9);
  // Enter plots the page and steps the frame 10 pixels for the next plot.
  const PlotFrame moved = f->plot().frame;
  f->InputChar(13);
  EXPECT_NEAR(f->plot().frame.x, moved.x + 10 * View().area.worldPerPixelX, 1e-9);
  EXPECT_NEAR(f->plot().frame.y, moved.y + 10 * View().area.worldPerPixelY, 1e-9);
  f->InputChar(27);
  EXPECT_EQ(f->modes().PlotFrameOn, 0);
}

// The deflection drag turns the flap about its hinge by the angle from the
// hinge to the cursor; Enter makes an upward deflection of an
// upper-surface hinge its lower arc, and does nothing for a downward one.
TEST_F(FlapMouse, DeflectionDragAndEnterOnAnUpperSurfaceHinge) {
  NewFlap(RadioUpper);
  FlapState& s = f->state();
  ASSERT_TRUE(Current().Accepted);
  const Point2 hinge = Current().Hinge;
  const std::vector<Point2> flap = s.FlapSection;
  const double arc = Current().LowerArc;

  Mouse(FrameWindow::kLDown, Pixel(flap.front()));
  ASSERT_EQ(f->mouse().FlapTurnDrag, 1);
  // Below and aft of the hinge: trailing edge down, nothing stored.
  const IPoint down = Pixel({hinge.x + 3.0, hinge.y - 1.0});
  Mouse(FrameWindow::kMove, down);
  const IPoint ha{WorldToPlotX(hinge.x), WorldToPlotY(hinge.y)}, hp = PixelToPlot(down);
  const double want = std::atan(double(ha.y - hp.y) / double(hp.x - ha.x));
  ASSERT_GT(want, 0.0);
  EXPECT_NEAR(f->mouse().ShownAngle, want * 180.0 / std::numbers::pi, 1e-6);
  std::vector<Point2> turned(flap.size());
  RotatePts(flap, turned, hinge, want);
  for (size_t i = 0; i < flap.size(); ++i) {
    EXPECT_NEAR(s.FlapSectionCopy[i].x, turned[i].x, 1e-9);
    EXPECT_NEAR(s.FlapSectionCopy[i].y, turned[i].y, 1e-9);
  }
  f->InputChar(13);
  EXPECT_EQ(Current().LowerArc, arc);
  for (size_t i = 0; i < flap.size(); ++i) EXPECT_EQ(s.FlapSection[i].x, flap[i].x);

  // Above: Enter sets the lower arc to the angle shown.
  Mouse(FrameWindow::kMove, Pixel({hinge.x + 3.0, hinge.y + 0.5}));
  const double up = f->mouse().ShownAngle;
  ASSERT_LT(up, 0.0);
  f->InputChar(13);
  EXPECT_NEAR(Current().LowerArc, -up, 1e-12);
  Mouse(FrameWindow::kLUp, Pixel({hinge.x + 3.0, hinge.y + 0.5}));
  EXPECT_EQ(f->mouse().FlapTurnDrag, 0);
  EXPECT_EQ(f->mouse().ShownAngle, 0.0);
}

// The hinge follows the cursor along the chord on the end breaks (a
// surface hinge keeps its depth under the surface) and sets its fractions
// of the chord; a hinge the flap cannot be built on goes back with the
// flap. Off the end breaks the hinge stays.
TEST_F(FlapMouse, HingeDragMovesTheHingeAndRestoresAFailedBuild) {
  NewFlap(RadioUpper);
  FlapState& s = f->state();
  FlapBreak& b = Current();
  const Point2 start = b.Hinge;
  Mouse(FrameWindow::kLDown, Pixel(start));
  ASSERT_EQ(f->mouse().HingeDrag, 1);
  const IPoint to = Pixel({start.x - 0.6, start.y});
  Mouse(FrameWindow::kMove, to);
  const Point2 w = PixelToWorld(to);
  EXPECT_EQ(b.Hinge.x, w.x);
  EXPECT_NEAR(b.HingeXC, 1.0 - (s.TePoint.x - w.x) / b.WingChord, 1e-12);
  EXPECT_NEAR(b.HingeYC, (b.Hinge.y - s.TePoint.y) / b.WingChord, 1e-12);
  const Point2 moved = b.Hinge;
  const std::vector<Point2> built = s.FlapSection;

  // Aft of the trailing edge: the build fails, the hinge and flap stay.
  script.Message(MsgResult::Ok, "Hinge station out of range");
  const IPoint aft = Pixel({s.TePoint.x + 2.0, start.y});
  Mouse(FrameWindow::kMove, aft);
  EXPECT_EQ(b.Hinge.x, moved.x);
  EXPECT_EQ(b.Hinge.y, moved.y);
  for (size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(s.FlapSection[i].x, built[i].x);
    EXPECT_EQ(s.FlapSection[i].y, built[i].y);
  }
  Mouse(FrameWindow::kLUp, aft);
  EXPECT_EQ(f->mouse().HingeDrag, 0);

  // An intermediate break's hinge follows the hinge line: no drag moves it.
  s.CurBreak = 2;
  s.Breaks.resize(3, b);
  s.BreakCount = 3;
  const Point2 kept = s.Breaks[2].Hinge;
  Mouse(FrameWindow::kLDown, Pixel(kept));
  ASSERT_EQ(f->mouse().HingeDrag, 1);
  Mouse(FrameWindow::kMove, Pixel({kept.x - 0.6, kept.y}));
  Mouse(FrameWindow::kLUp, Pixel({kept.x - 0.6, kept.y}));
  EXPECT_EQ(s.Breaks[2].Hinge.x, kept.x);
  EXPECT_EQ(s.Breaks[2].Hinge.y, kept.y);
}

}  // namespace
}  // namespace vx
