// The drags of a track flap's basis section on the headless backend, on a
// two-break wing of NACA 2412 sections (chords 20 and 12 at BL 10 and 60):
// slide and move translate the section, the two turns keep their centre
// and turn it rigidly, the stretch changes the chord (the ghost's length)
// with the trailing edge kept, thickness scales the thickness distribution with the handle
// under the cursor (morph and ghost), camber and distortion with their
// limits, the handle order, the restores when a value gives no section, and
// the slide and turn of a flap shown at a travel setting.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/view.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_window_fixture.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "platform/headless/headless_backend.h"

namespace vx {
namespace {

enum { FnamEdit = 101 };
constexpr double kPi = 3.14159265358979323846;

bool Same(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}
Point2 Minus(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
// p turned clockwise by `a` radians about c.
Point2 Turned(const Point2& p, const Point2& c, double a) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * std::cos(a) + dy * std::sin(a), c.y - dx * std::sin(a) + dy * std::cos(a)};
}

class BasisDrags : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    f = OpenNewTrackFlap();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    ASSERT_TRUE(script.Empty()) << script.Pending();
    ASSERT_EQ(s().UseMorph, 1);
    ASSERT_EQ(s().MorphSection.size(), 59u);
  }
  FlapState& s() { return f->state(); }
  // The client pixel of a world point (the nearest whole pixel).
  static IPoint Pixel(const Point2& w) {
    const ViewArea& a = View().area;
    return {static_cast<int>(std::lround((w.x - a.xMin) / a.worldPerPixelX)),
            static_cast<int>(std::lround((a.yMax - w.y) / a.worldPerPixelY))};
  }
  static IPoint Shift(IPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
  // A drag through the points given, the button pressed at the first.
  void Drag(std::initializer_list<IPoint> path, bool right = false) {
    const IPoint* p = path.begin();
    f->InputMouse(right ? FrameWindow::kRDown : FrameWindow::kLDown, 0, *p);
    for (++p; p != path.end(); ++p) f->InputMouse(FrameWindow::kMove, 0, *p);
    f->InputMouse(right ? FrameWindow::kRUp : FrameWindow::kLUp, 0, *(path.end() - 1));
  }
  Point2 Nose() { return s().MorphSection[29]; }
  void UseGhost0012() {
    ASSERT_EQ(WriteSd(dir / "G1.sd", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 59);
    script.Dialog("GETFNAM").Text(FnamEdit, "g1").Ok();
    ASSERT_TRUE(f->UserCommand(FlapCmd::UseGhost));
    ASSERT_TRUE(script.Empty()) << script.Pending();
    ASSERT_EQ(s().UseGhost, 1);
  }

  CFlapWnd* f = nullptr;
};

// The nose dragged with the left button (the cursor right of the nose)
// slides the section and the trailing edge dragged with the right button
// moves it: every point, the mean line and the place point move by the
// drag, whatever the path; chord and turn stay.
TEST_F(BasisDrags, SlideAndMoveTranslateTheSection) {
  struct Case {
    const char* name;
    bool right;
  };
  for (const Case& c : {Case{"slide", false}, Case{"move", true}}) {
    SCOPED_TRACE(c.name);
    const std::vector<Point2> section = s().MorphSection, mean = s().MeanLine;
    const Point2 place = s().PlacePoint;
    const double chord = s().FlapChord;
    const IPoint from = c.right ? Pixel(place) : Shift(Pixel(Nose()), 5, 0);
    const IPoint to = Shift(from, -37, 23);
    Drag({from, Shift(from, 60, -40), to}, c.right);
    const Point2 d = Minus(PixelToWorld(to), PixelToWorld(from));
    for (size_t i = 0; i < section.size(); ++i) {
      EXPECT_NEAR(s().MorphSection[i].x, section[i].x + d.x, 1e-9) << i;
      EXPECT_NEAR(s().MorphSection[i].y, section[i].y + d.y, 1e-9) << i;
    }
    for (size_t i = 0; i < mean.size(); ++i) EXPECT_NEAR(s().MeanLine[i].y, mean[i].y + d.y, 1e-9) << i;
    EXPECT_NEAR(s().PlacePoint.x, place.x + d.x, 1e-9);
    EXPECT_DOUBLE_EQ(s().FlapChord, chord);
    EXPECT_EQ(s().MorphTurn, 0.0);
    EXPECT_FALSE(f->basisDrags().Any());
    EXPECT_EQ(s().Drawn, 1);
  }
}

// The trailing edge dragged with the left button turns the section about
// its nose, the nose dragged with the right button turns it about its
// trailing edge: the centre stays, every point is the section before
// turned rigidly about it by MorphTurn, and the grabbed handle lies on the
// line from the centre toward the cursor.
TEST_F(BasisDrags, TurnsKeepTheirCentre) {
  struct Case {
    const char* name;
    bool right;
    int dx, dy;  // pixels from the grabbed handle
  };
  for (const Case& c : {Case{"about the nose", false, -5, 60}, Case{"about the trailing edge", true, 10, -70},
                        Case{"nose down", false, 0, -50}}) {
    SCOPED_TRACE(c.name);
    s().MorphTurn = 0.0;
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    const std::vector<Point2> section = s().MorphSection;
    const Point2 nose = Nose(), te = s().PlacePoint;
    const Point2 centre = c.right ? te : nose, handle = c.right ? nose : te;
    const IPoint from = Pixel(handle), to = Shift(from, c.dx, c.dy);
    Drag({from, Shift(from, c.dx / 2, c.dy / 3), to}, c.right);
    const double a = s().MorphTurn;
    EXPECT_NE(a, 0.0);
    // Toward the cursor (about the nose), or toward where the grabbed nose
    // went (about the trailing edge); within the cursor's rounding to plot
    // units.
    const Point2 moved = Minus(PixelToWorld(to), PixelToWorld(from));
    const Point2 toward =
        c.right ? Point2{handle.x + moved.x - centre.x, handle.y + moved.y - centre.y} : Minus(PixelToWorld(to), centre);
    EXPECT_NEAR(a, c.right ? std::atan2(toward.y, -toward.x) : std::atan2(-toward.y, toward.x), 0.01);
    EXPECT_NEAR(f->mouse().ShownAngle, a * 180.0 / kPi, 1e-9);
    const Point2 kept = c.right ? s().PlacePoint : Nose();
    EXPECT_NEAR(kept.x, centre.x, 1e-9);
    EXPECT_NEAR(kept.y, centre.y, 1e-9);
    for (size_t i = 0; i < section.size(); ++i) {
      const Point2 want = Turned(section[i], centre, a);
      EXPECT_NEAR(s().MorphSection[i].x, want.x, 1e-9) << i;
      EXPECT_NEAR(s().MorphSection[i].y, want.y, 1e-9) << i;
    }
  }
}

// The nose dragged from its left stretches the chord with the trailing
// edge kept; a stretch through the trailing edge gives no section and
// leaves the chord and the section as the move before left them.
TEST_F(BasisDrags, StretchKeepsTheTrailingEdgeAndRefusesNoChord) {
  const Point2 te = s().PlacePoint, nose = Nose();
  const double chord = s().FlapChord;
  const IPoint from = Shift(Pixel(nose), -5, 0), to = Shift(from, -40, 0);
  f->InputMouse(FrameWindow::kLDown, 0, from);
  EXPECT_EQ(f->basisDrags().BasisStretchDrag, 1);
  f->InputMouse(FrameWindow::kMove, 0, to);
  const double dx = PixelToWorld(from).x - PixelToWorld(to).x;
  EXPECT_NEAR(s().FlapChord, chord + dx, 1e-9);
  EXPECT_NEAR(Nose().x, nose.x - dx, 1e-9);
  EXPECT_EQ(s().PlacePoint.x, te.x);
  EXPECT_EQ(s().PlacePoint.y, te.y);
  const std::vector<Point2> kept = s().MorphSection;
  const double keptChord = s().FlapChord;
  f->InputMouse(FrameWindow::kMove, 0, Shift(Pixel(te), 30, 0));
  EXPECT_EQ(s().FlapChord, keptChord);
  EXPECT_TRUE(Same(s().MorphSection, kept));
  f->InputMouse(FrameWindow::kLUp, 0, Shift(Pixel(te), 30, 0));
  EXPECT_TRUE(Same(s().MorphSection, kept));
}

// The ghost stretched by its nose: every point's distance aft of the
// trailing edge's x grows in the ratio of the new length to the old one,
// the heights stay.
TEST_F(BasisDrags, GhostStretchScalesItsLengthFromTheTrailingEdge) {
  const Point2 te = s().TePoint;
  SetViewArea(ViewBox{te.y + 8.0, te.y - 8.0, te.x - 26.0, te.x + 2.0}, 1.0, 0);
  UseGhost0012();
  const std::vector<Point2> section = s().MorphSection;
  const Point2 place = s().PlacePoint, nose = section[29];
  const IPoint from = Shift(Pixel(nose), -4, 0), to = Shift(from, -60, 5);
  Drag({from, Shift(from, -30, 0), to});
  const double length = place.x - nose.x;
  const double k = (length + PixelToWorld(from).x - PixelToWorld(to).x) / length;
  ASSERT_GT(k, 1.0);
  for (size_t i = 0; i < section.size(); ++i) {
    EXPECT_NEAR(place.x - s().MorphSection[i].x, (place.x - section[i].x) * k, 1e-9) << i;
    EXPECT_NEAR(s().MorphSection[i].y, section[i].y, 1e-9) << i;
  }
}

// The thickness handle (point 44, on the lower surface) dragged down
// scales the whole thickness distribution by the thickness under it, and
// the handle stays with the cursor; the handle pulled above the mid height
// gives no section and restores the thickness before that move. The ghost
// is scaled in the same way, the thickness ratio it was read with taken
// against the thickness at the chord it is placed at.
TEST_F(BasisDrags, ThicknessScalesTheDistributionAndKeepsTheHandle) {
  for (const bool ghost : {false, true}) {
    SCOPED_TRACE(ghost ? "ghost" : "morph");
    if (ghost) {
      // The ghost takes the wing's chord: the view shows the whole section.
      const Point2 te = s().TePoint;
      SetViewArea(ViewBox{te.y + 8.0, te.y - 8.0, te.x - 22.0, te.x + 2.0}, 1.0, 0);
      UseGhost0012();
    }
    const std::vector<Point2> section = s().MorphSection;
    const std::vector<double> half = s().MorphHalfThick;
    const double thickness = s().Naca.thickness;
    const Point2 handle = section[44];
    const IPoint from = Pixel(handle), to = Shift(from, 3, 25);
    const Point2 w0 = PixelToWorld(from), w1 = PixelToWorld(to);
    const double mid = CFlapWnd::BasisMidY(s(), w0.x);
    const double t0 = 2.0 * (mid - handle.y), t1 = t0 + 2.0 * (w0.y - w1.y);
    f->InputMouse(FrameWindow::kLDown, 0, from);
    ASSERT_EQ(f->basisDrags().ThicknessDrag, 1);
    f->InputMouse(FrameWindow::kMove, 0, to);
    const double k = t1 / t0;
    // The handle under the cursor, at the offset it was grabbed at.
    EXPECT_NEAR(s().MorphSection[44].y, handle.y + (w1.y - w0.y), 0.02 * t0);
    if (!ghost) {
      EXPECT_NEAR(s().Naca.thickness, thickness * k, 1e-12);
      for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(s().MorphHalfThick[i], half[i] * k, 1e-12) << i;
    } else {
      // Thickness about the chord line (y = TePoint.y at turn 0) scales.
      const double y0 = s().PlacePoint.y;
      for (size_t i = 1; i + 1 < section.size(); ++i)
        EXPECT_NEAR(s().MorphSection[i].y - y0, (section[i].y - y0) * k, 0.02 * t0) << i;
    }
    const std::vector<Point2> kept = s().MorphSection;
    const double keptThickness = s().Naca.thickness;
    f->InputMouse(FrameWindow::kMove, 0, Pixel({w0.x, mid + 0.1 * t0}));
    EXPECT_TRUE(Same(s().MorphSection, kept));
    EXPECT_EQ(s().Naca.thickness, keptThickness);
    f->InputMouse(FrameWindow::kLUp, 0, to);
  }
}

// Camber: the handle dragged up by dy raises the camber by dy over the
// chord and along by dx moves its position by dx over the chord; the
// position of a 4-digit morph is held within 0.01 to 0.99, that of a
// 5-digit one within 0.05 to 0.25, however far it is dragged.
TEST_F(BasisDrags, CamberFollowsTheHandleWithinItsPositionLimits) {
  const double c = s().FlapChord;
  {
    const double camber = s().Naca.camber, p = s().Naca.camberXC4;
    const IPoint from = Pixel(s().CamberHandle), to = Shift(from, 12, -9);
    Drag({from, to});
    const Point2 d = Minus(PixelToWorld(to), PixelToWorld(from));
    EXPECT_NEAR(s().Naca.camber, camber + d.y / c, 2e-3);
    EXPECT_NEAR(s().Naca.camberXC4, p + d.x / c, 1e-9);
    EXPECT_EQ(s().Naca.camberXC, s().Naca.camberXC4);
  }
  struct Case {
    int digits;
    int dx;  // pixels, far beyond either end of the chord
    double position;
  };
  for (const Case& k : {Case{4, 500, 0.99}, Case{4, -500, 0.01}, Case{5, 500, 0.25}, Case{5, -500, 0.05}}) {
    SCOPED_TRACE(testing::Message() << k.digits << " digits, dx " << k.dx);
    s().Naca = NacaWork{};
    s().Naca.digits = k.digits;
    if (k.digits == 5) s().Naca.camber = 0.3, s().Naca.camberXC = s().Naca.camberXC5;
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    const IPoint from = Pixel(s().CamberHandle);
    Drag({from, Shift(from, k.dx / 2, 0), Shift(from, k.dx, 0)});
    const double p = k.digits == 5 ? s().Naca.camberXC5 : s().Naca.camberXC4;
    EXPECT_DOUBLE_EQ(p, k.position);
    EXPECT_DOUBLE_EQ(s().Naca.camberXC, k.position);
    EXPECT_EQ(s().MorphSection.size(), 59u);
  }
}

// The distortion handle moves within its square: across it the Y
// distortion, up it the X distortion, each held within 0 to 1.
TEST_F(BasisDrags, DistortionFollowsTheHandleWithinItsSquare) {
  // The square: a tenth of the view's width, centred at 85 % across and
  // 80 % up the view.
  const ViewArea& v = View().area;
  const double size = 0.1 * (v.xMax - v.xMin);
  const Point2 corner{v.xMin + 0.8 * (v.xMax - v.xMin), v.yMin + 0.8 * (v.yMax - v.yMin) - 0.5 * size};
  const IPoint from = Pixel(s().DistHandle);
  const Point2 inside{corner.x + 0.3 * size, corner.y + 0.7 * size};
  Drag({from, Pixel(inside)});
  const Point2 w = PixelToWorld(Pixel(inside));
  EXPECT_NEAR(s().Naca.distortY, (w.x - corner.x) / size, 1e-9);
  EXPECT_NEAR(s().Naca.distortX, (w.y - corner.y) / size, 1e-9);
  Drag({Pixel(s().DistHandle), Pixel({corner.x + 1.5 * size, corner.y - 2 * size})});
  EXPECT_EQ(s().Naca.distortY, 1.0);
  EXPECT_EQ(s().Naca.distortX, 0.0);
}

// With the section small on the screen several handles are within reach
// of a press: the nose is taken before the trailing edge, the trailing
// edge before the thickness handle.
TEST_F(BasisDrags, APressNearSeveralHandlesTakesTheFirst) {
  const Point2 te = s().PlacePoint;
  const double c = s().FlapChord;
  // The chord about 30 plot units long.
  double wide = 100.0 * c;
  for (int pass = 0; pass < 2; ++pass) {
    SetViewArea(ViewBox{te.y + 0.3 * wide, te.y - 0.3 * wide, te.x - 0.5 * wide, te.x + 0.5 * wide}, 1.0, 0);
    wide *= (c / View().area.worldPerPlotX) / 30.0;
  }
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  const double perPlot = View().area.worldPerPlotX;
  ASSERT_NEAR(c / perPlot, 30.0, 3.0);
  struct Case {
    Point2 at;
    int CFlapWnd::BasisDrags::*drag;
  };
  for (const Case& k : {Case{te, &CFlapWnd::BasisDrags::BasisSlideDrag},
                        Case{s().MorphSection[44], &CFlapWnd::BasisDrags::BasisSlideDrag},
                        Case{{te.x + 20 * perPlot, te.y}, &CFlapWnd::BasisDrags::BasisTurnNoseDrag}}) {
    f->InputMouse(FrameWindow::kLDown, 0, Pixel(k.at));
    EXPECT_EQ(f->basisDrags().*k.drag, 1) << k.at.x;
    f->InputMouse(FrameWindow::kLUp, 0, Pixel(k.at));
  }
}

// A flap shown at a travel setting: the nose slides its leading edge along
// the viewed track, taking each setting's incidence as it reaches it and
// the nested incidence back at the nested position, with the trailing
// edge at the flap chord turned by the incidence; the trailing edge turns
// the flap at its setting by the angle to the cursor plus the wing's
// incidence.
TEST_F(BasisDrags, OnATravelTheNoseSlidesAlongTheTrackAndTheTrailingEdgeTurns) {
  FlapState& st = s();
  const Point2 a = Nose();
  const double chord = st.FlapChord;
  std::vector<Point2> flat = st.MorphSection;
  for (Point2& p : flat) p = Minus(p, a);
  st.MorphSection = flat;
  st.UseMorph = st.UseGhost = 0;
  st.ShowSetting = 1;
  FlapTrack& t = st.ViewTrack;
  t.FlapChord = chord;
  t.WingIncidence = 2.0;
  t.Segments.resize(2);
  t.Segments[0].StartLE = a;
  t.Segments[0].EndLE = t.Segments[1].StartLE = {a.x + 1.0, a.y - 0.2};
  t.Segments[1].EndLE = {a.x + 2.0, a.y - 0.6};
  t.Segments[0].StartIncidence = 0.0;
  t.Segments[0].EndIncidence = t.Segments[1].StartIncidence = 10.0;
  t.Segments[1].EndIncidence = 30.0;
  st.FlapLE = a;
  st.FlapIncidence = 0.0;
  st.PlacePoint = {a.x + chord, a.y};
  st.NoseHandle = a;

  struct Step {
    double x;  // world x of the cursor
    double incidence;
  };
  const IPoint press = Shift(Pixel(a), 4, -3);
  const Point2 grab = Minus(PixelToWorld(press), a);
  f->InputMouse(FrameWindow::kLDown, 0, press);
  ASSERT_EQ(f->basisDrags().BasisSlideDrag, 1);
  for (const Step& k : {Step{a.x + 0.5, 0.0}, Step{a.x + 1.3, 10.0}, Step{a.x + 1.7, 10.0}, Step{a.x + 2.4, 30.0},
                        Step{a.x - 0.4, 0.0}}) {
    SCOPED_TRACE(k.x);
    const IPoint at = Pixel({k.x + grab.x, a.y - 0.3 + grab.y});
    f->InputMouse(FrameWindow::kMove, 0, at);
    const Point2 le = Minus(PixelToWorld(at), grab);
    EXPECT_NEAR(st.FlapLE.x, le.x, 1e-9);
    EXPECT_NEAR(st.FlapLE.y, le.y, 1e-9);
    EXPECT_EQ(st.FlapIncidence, k.incidence);
    const double r = k.incidence * kPi / 180.0;
    EXPECT_NEAR(st.PlacePoint.x, le.x + chord * std::cos(r), 1e-9);
    EXPECT_NEAR(st.PlacePoint.y, le.y - chord * std::sin(r), 1e-9);
  }
  f->InputMouse(FrameWindow::kLUp, 0, Pixel(st.FlapLE));

  const Point2 le = st.FlapLE;
  const IPoint from = Pixel(st.PlacePoint), to = Shift(from, -10, 40);
  Drag({from, to});
  const Point2 toward = Minus(PixelToWorld(to), le);
  const double want = std::atan2(-toward.y, toward.x) * 180.0 / kPi + 2.0;
  EXPECT_NEAR(st.FlapIncidence, want, 0.5);
  EXPECT_NEAR(f->mouse().ShownAngle, st.FlapIncidence, 1e-9);
  const double r = st.FlapIncidence * kPi / 180.0;
  EXPECT_NEAR(st.PlacePoint.x, le.x + chord * std::cos(r), 1e-9);
  EXPECT_NEAR(st.PlacePoint.y, le.y - chord * std::sin(r), 1e-9);
  EXPECT_EQ(st.FlapLE.x, le.x);
}

}  // namespace
}  // namespace vx
