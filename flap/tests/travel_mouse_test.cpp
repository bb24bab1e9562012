// The flap designer's travel input and picture on the headless backend: a
// track flap whose travel is the default one (InitTravel) of a chord-100
// NACA 0012 wing with a chord-30 flap from FS 70 (upper lip at FS 80 less a
// setback of 1, lower lip at FS 85; tracks at BL 20 and 40), shown as the
// travel commands show it. The keys + - E, the actuator and setting drags,
// the roller drag, and the travel picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/view.h"
#include "flap/flap_window.h"
#include "flap/sections_at.h"
#include "flap/tests/flap_window_fixture.h"
#include "flap/tests/travel_fixtures.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_rollers.h"
#include "formats/tests/naca.h"
#include "platform/headless/headless_backend.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using test::Clockwise;
using test::Seg;

double Dist(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class TravelMouse : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    f = OpenNewTrackFlap();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(script.Empty()) << script.Pending();

    // The travel's own wing and flap wing, their sections in the scratch
    // directory (the designer's section directory).
    const std::vector<Point2> unit = test::Naca4("0012", 30);
    std::string coords;
    for (const Point2& p : unit) coords += StrFormat("%.6f %.6f\n", p.x, p.y);
    for (const char* name : {"N0012", "FLAPA__1", "FLAPA__2"})
      test::WriteAll(dir / (std::string(name) + ".SD"), "@crd\n1.0\n@tcrat\n0.12\n@coords\n" + coords + "@ulx\n" +
                                                            StrFormat("%.17g", 1.0 / 3) + "\n@llx\n0.5\n@end\n");
    ASSERT_EQ(test::WriteAndRead({{25, 10, 0, 100, 0, 0, "N0012"}, {25, 50, 0, 100, 0, 0, "N0012"}},
                                 dir / "TW.WI", dirs, travelWing), 2);
    FlapState& s = f->state();
    ASSERT_EQ(test::WriteAndRead({{77.5, 10, 0, 30, 0, 0, "FLAPA__1"}, {77.5, 50, 0, 30, 0, 0, "FLAPA__2"}},
                                 dir / "FLAPA.WI", dirs, s.FlapWing), 2);
    TravelSetup setup{&travelWing, &s.FlapWing, dirs, dir / "tw.wi", "flapa.fg", {20, 40}, {1, 1}};
    ASSERT_EQ(InitTravel(setup, s.Travel, PlatformFlapPrompts()), 1);
    s.TravelDefined = 1;
    s.TravelSaved = 1;
    // The whole travel and the actuator pivot (at the main leading edge)
    // in view: about 0.1 world units a pixel.
    SetViewArea(ViewBox{20, -40, -5, 110}, 1.0, 0);
    ShowTrack(0);
  }

  // What Edit inboard / outboard do before they draw: the travel picture
  // instead of the basis section, the flap laid flat at the track's BL,
  // the track shown, the flap at its nested setting.
  void ShowTrack(int track) {
    FlapState& s = f->state();
    f->modes().EditingMaster = track == 0;
    f->modes().EditingSlave = track == 1;
    s.UseMorph = s.UseGhost = 0;
    s.ShowSetting = s.TravelShown = s.ShowActuator = 1;
    FlapSectionAtResult r;
    ASSERT_GT(FlapSectionAt(s.FlapWing, s.Travel[static_cast<size_t>(track)].TrackBL, dirs, PlatformFlapPrompts(),
                            Point2{}, r),
              0);
    s.MorphSection = r.points;
    s.ViewTrack = s.Travel[static_cast<size_t>(track)];
    s.ViewTrack.FlapChord = 0.5 * (r.points.front().x + r.points.back().x) - r.points[29].x;
    f->StartTravelAnimation();
    f->RedrawFlap();
  }

  // The client pixel of a world point (the nearest whole pixel).
  static IPoint Pixel(const Point2& w) {
    const ViewArea& a = View().area;
    return {static_cast<int>(std::lround((w.x - a.xMin) / a.worldPerPixelX)),
            static_cast<int>(std::lround((a.yMax - w.y) / a.worldPerPixelY))};
  }
  void Mouse(int kind, IPoint pt) { f->InputMouse(kind, 0, pt); }
  void Keys(char ch, int times) {
    for (int i = 0; i < times; ++i) f->OnChar(ch);
  }
  // The drawing's operations from index `from` on.
  std::vector<DrawOp> OpsSince(size_t from) const {
    const DrawRecord& r = *f->Ui().Drawing();
    return {r.begin() + static_cast<std::ptrdiff_t>(std::min(from, r.size())), r.end()};
  }
  size_t Drawn() const { return f->Ui().Drawing()->size(); }
  static size_t Count(const std::vector<DrawOp>& ops, DrawOp::Kind kind, int colour, Rop2 rop) {
    return static_cast<size_t>(std::count_if(ops.begin(), ops.end(), [&](const DrawOp& op) {
      return op.kind == kind && op.pen.color == LineColorOf(colour) && op.rop == rop;
    }));
  }
  // The laid-flat flap section placed at a setting, in plot units: turned
  // clockwise about its nose, written out apart from the code.
  std::vector<IPoint> Placed(const Point2& le, double incidence) const {
    std::vector<IPoint> out;
    for (const Point2& p : f->state().MorphSection) {
      const Point2 q = Clockwise({p.x + le.x, p.y + le.y}, le, incidence);
      out.push_back({WorldToPlotX(q.x), WorldToPlotY(q.y)});
    }
    return out;
  }

  CFlapWnd* f = nullptr;
  Wing travelWing;
};

// Within 1e-9 of the main chord (100).
constexpr double kTol = 1e-7;

// + turns the flap about each segment's pivot by AngleStep (1 degree) a
// key, passes into the next segment at its start, and stops at the last
// EndIncidence at the last setting; - walks back and stops at the nested
// setting and the first StartIncidence.
TEST_F(TravelMouse, PlusAndMinusWalkTheTravelAndStopAtItsEnds) {
  FlapState& s = f->state();
  const FlapTrack& m = s.ViewTrack;
  ASSERT_EQ(m.SegmentCount(), 2);
  const TravelSegment &g0 = m.Segments[0], &g1 = m.Segments[1];
  ASSERT_NEAR(g0.StartIncidence, 0, kTol);
  ASSERT_EQ(g0.EndIncidence, 10);
  ASSERT_EQ(g1.EndIncidence, 30);
  // Each pivot carries its segment's start onto its end.
  for (const TravelSegment* g : {&g0, &g1}) {
    const Point2 end = Clockwise(g->StartLE, g->Pivot, g->EndIncidence - g->StartIncidence);
    EXPECT_NEAR(end.x, g->EndLE.x, kTol);
    EXPECT_NEAR(end.y, g->EndLE.y, kTol);
  }

  f->OnChar('+');
  Point2 want = Clockwise(g0.StartLE, g0.Pivot, 1);
  EXPECT_NEAR(s.FlapIncidence, g0.StartIncidence + 1, 1e-12);
  EXPECT_NEAR(s.FlapLE.x, want.x, kTol);
  EXPECT_NEAR(s.FlapLE.y, want.y, kTol);
  EXPECT_EQ(f->Ui().StatusText(4).rfind("Ang 1.00", 0), 0u) << f->Ui().StatusText(4);
  // Keys 2 to 10 reach 10 degrees; the 11th passes it: segment 1 begins at
  // its start; the 12th turns about segment 1's pivot.
  Keys('+', 10);
  EXPECT_EQ(f->mouse().AnimSegment, 1);
  EXPECT_EQ(s.FlapIncidence, 10);
  EXPECT_NEAR(s.FlapLE.x, g1.StartLE.x, kTol);
  EXPECT_NEAR(s.FlapLE.y, g1.StartLE.y, kTol);
  f->OnChar('+');
  want = Clockwise(g1.StartLE, g1.Pivot, 1);
  EXPECT_NEAR(s.FlapLE.x, want.x, kTol);
  EXPECT_NEAR(s.FlapLE.y, want.y, kTol);

  Keys('+', 40);
  EXPECT_EQ(s.FlapIncidence, 30);
  EXPECT_NEAR(s.FlapLE.x, g1.EndLE.x, kTol);
  EXPECT_NEAR(s.FlapLE.y, g1.EndLE.y, kTol);
  Keys('-', 60);
  EXPECT_EQ(f->mouse().AnimSegment, 0);
  EXPECT_EQ(s.FlapIncidence, g0.StartIncidence);
  EXPECT_NEAR(s.FlapLE.x, g0.StartLE.x, kTol);
  EXPECT_NEAR(s.FlapLE.y, g0.StartLE.y, kTol);
}

// On a straight segment a key moves the leading edge by StraightStep of the
// main chord along x and the segment's slope in y; past the segment's end
// the next one begins at its start, and - from there resumes the straight
// segment at its full offset.
TEST_F(TravelMouse, StraightSegmentsStepAlongTheirSlope) {
  FlapState& s = f->state();
  FlapTrack t;
  t.MainChord = 100;
  t.ActuatorPivot = {60, -3};
  t.RodEnd = {85, -3};
  t.Segments = {Seg(2, 2, {78, 0}, {80, -1}), Seg(2, 12, {80, -1}, {83, -3})};
  UpdateTrack(t);
  s.ViewTrack = t;
  f->StartTravelAnimation();
  struct Step {
    char key;
    int times;
    Point2 le;
    double incidence;
    int segment;
  };
  // 0.0025 x 100 = 0.25 along x a key, -0.125 in y (slope -1/2).
  for (const Step& c : {Step{'+', 1, {78.25, -0.125}, 2, 0}, Step{'+', 7, {80, -1}, 2, 0},
                        Step{'+', 1, {80, -1}, 2, 1}, Step{'-', 1, {80, -1}, 2, 0},
                        Step{'-', 1, {79.75, -0.875}, 2, 0}, Step{'-', 20, {78, 0}, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.key << " x" << c.times << " to " << c.le.x);
    Keys(c.key, c.times);
    EXPECT_NEAR(s.FlapLE.x, c.le.x, 1e-12);
    EXPECT_NEAR(s.FlapLE.y, c.le.y, 1e-12);
    EXPECT_EQ(s.FlapIncidence, c.incidence);
    EXPECT_EQ(f->mouse().AnimSegment, c.segment);
  }
}

// Keys whose summed steps come a rounding past a segment's end land on that
// end, as exact steps would, and only the next key passes it: 3 x 0.1
// degrees reach 0.30000000000000004, 2 x 0.1 from FS 2.1 reach
// 2.3000000000000003, and 3 x 0.3 forward and back leave -1.1e-16.
TEST_F(TravelMouse, KeysLandOnSegmentEndsThatSummedStepsOvershootByARounding) {
  FlapState& s = f->state();
  const Point2 pivot{75, -5}, le0{78, 0};
  struct Key {
    char key;
    int times;
    int segment;
    double x;  // of the flap's leading edge
  };
  struct Case {
    const char* what;
    double angleStep, straightStep;
    std::vector<TravelSegment> segments;
    std::vector<Key> keys;
  };
  const Point2 le1 = Clockwise(le0, pivot, 0.3);
  const Case cases[] = {
      {"turning",
       0.1,
       0.0025,
       {Seg(0, 0.3, le0, le1), Seg(0.3, 5, le1, Clockwise(le0, pivot, 5))},
       {{'+', 3, 0, le1.x}, {'+', 1, 1, le1.x}}},
      {"straight forward",
       1,
       0.001,
       {Seg(2, 2, {2.1, 0}, {2.3, -0.1}), Seg(2, 2, {2.3, -0.1}, {3, -0.5})},
       {{'+', 2, 0, 2.3}, {'+', 1, 1, 2.3}}},
      {"straight back",
       1,
       0.003,
       {Seg(2, 2, {78, 0}, {80, -1}), Seg(2, 2, {80, -1}, {83, -3})},
       {{'+', 7, 1, 80}, {'+', 3, 1, 80.9}, {'-', 3, 1, 80}, {'-', 1, 0, 80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlapTrack t;
    t.MainChord = 100;
    t.ActuatorPivot = {60, -3};
    t.RodEnd = {85, -3};
    t.Segments = c.segments;
    UpdateTrack(t);
    s.ViewTrack = t;
    s.AngleStep = c.angleStep;
    s.StraightStep = c.straightStep;
    f->StartTravelAnimation();
    for (const Key& k : c.keys) {
      SCOPED_TRACE(testing::Message() << k.key << " x" << k.times);
      Keys(k.key, k.times);
      EXPECT_EQ(f->mouse().AnimSegment, k.segment);
      EXPECT_NEAR(s.FlapLE.x, k.x, 1e-9);
    }
  }
}

// E toggles erasing: with it, a key draws the previous flap again in XOR
// (erasing it) before the new one; the keys act only on a shown travel of a
// track flap. Entering a turning segment puts an XOR cross on its pivot.
TEST_F(TravelMouse, EraseWhileAnimatingAndWhereTheKeysAct) {
  FlapState& s = f->state();
  const int erase = s.EraseWhileAnimating;
  f->OnChar('+');  // the first key: nothing drawn by a key before
  size_t at = Drawn();
  f->OnChar('+');
  EXPECT_EQ(Count(OpsSince(at), DrawOp::Kind::Polyline, 11, Rop2::XorPen), erase ? 2u : 1u);
  f->OnChar('e');
  EXPECT_EQ(s.EraseWhileAnimating, !erase);
  at = Drawn();
  f->OnChar('+');
  EXPECT_EQ(Count(OpsSince(at), DrawOp::Kind::Polyline, 11, Rop2::XorPen), erase ? 1u : 2u);
  // The pivot cross was drawn with the first key only (two strokes).
  f->RedrawFlap();
  at = Drawn();
  f->OnChar('+');
  EXPECT_EQ(Count(OpsSince(at), DrawOp::Kind::Line, 13, Rop2::XorPen), 2u);

  s.TravelShown = 0;
  const Point2 le = s.FlapLE;
  f->OnChar('+');
  f->OnChar('E');
  EXPECT_EQ(s.FlapLE.x, le.x);
  EXPECT_EQ(s.EraseWhileAnimating, !erase);
}

// The rod end can be dragged on the nested setting only; the actuator pivot
// anywhere. OK in the coordinates dialog puts the typed point into the
// edited track, updates it and derives the slave again; Cancel leaves the
// travel as it was. Each edit clears TravelSaved.
TEST_F(TravelMouse, ActuatorDragsEndInTheCoordinatesDialog) {
  FlapState& s = f->state();
  const Point2 rod = s.Travel[0].RodEnd;
  // Cancel: nothing changes.
  Mouse(FrameWindow::kRDown, Pixel(rod));
  EXPECT_EQ(f->mouse().RodEndDrag, 1);
  Mouse(FrameWindow::kMove, Pixel({rod.x + 2, rod.y - 1}));
  script.Dialog("GETCOOR2").Cancel();
  Mouse(FrameWindow::kRUp, Pixel({rod.x + 2, rod.y - 1}));
  EXPECT_EQ(s.Travel[0].RodEnd.x, rod.x);
  EXPECT_EQ(s.TravelSaved, 1);

  // OK with typed values.
  Mouse(FrameWindow::kRDown, Pixel(rod));
  Mouse(FrameWindow::kMove, Pixel({rod.x + 2, rod.y - 1}));
  script.Dialog("GETCOOR2").Text(102, "72").Text(103, "-2").Ok();
  Mouse(FrameWindow::kRUp, Pixel({rod.x + 2, rod.y - 1}));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  const FlapTrack& m = s.Travel[0];
  EXPECT_EQ(m.RodEnd.x, 72);
  EXPECT_EQ(m.RodEnd.y, -2);
  EXPECT_NEAR(m.ActuatorLength, Dist(m.ActuatorPivot, {72, -2}), 1e-12);
  // The rod end at each setting is the new one carried rigidly with the flap.
  for (const TravelSegment& g : m.Segments) {
    const TravelSegment& g0 = m.Segments[0];
    const Point2 turned = Clockwise({72, -2}, g0.StartLE, g.EndIncidence - g0.StartIncidence);
    EXPECT_NEAR(g.RodEndAtEnd.x, turned.x + g.EndLE.x - g0.StartLE.x, kTol);
    EXPECT_NEAR(g.RodEndAtEnd.y, turned.y + g.EndLE.y - g0.StartLE.y, kTol);
  }
  // The slave follows the master's stroke fractions.
  for (size_t k = 0; k < m.Segments.size(); ++k)
    EXPECT_NEAR(s.Travel[1].Segments[k].TravelFraction, m.Segments[k].TravelFraction, kTol) << k;
  EXPECT_EQ(s.ViewTrack.RodEnd.x, 72);
  EXPECT_EQ(s.TravelSaved, 0);

  // Off the nested setting the rod end is no handle: the press pans.
  ShowTrack(0);
  f->OnChar('+');
  const Point2 shownRod = RodEndAtSetting(s.ViewTrack, s.FlapIncidence, s.FlapLE);
  Mouse(FrameWindow::kRDown, Pixel(shownRod));
  EXPECT_EQ(f->mouse().RodEndDrag, 0);
  EXPECT_EQ(f->mouse().PanDrag, 1);
  Mouse(FrameWindow::kRUp, Pixel(shownRod));
  // The pivot is, on the outboard track as well.
  ShowTrack(1);
  f->OnChar('+');
  s.TravelSaved = 1;
  const Point2 pivot = s.ViewTrack.ActuatorPivot;
  Mouse(FrameWindow::kRDown, Pixel(pivot));
  EXPECT_EQ(f->mouse().PivotDrag, 1);
  const IPoint to = Pixel({pivot.x + 3, pivot.y + 1});
  Mouse(FrameWindow::kMove, to);
  script.Dialog("GETCOOR2").Ok();
  Mouse(FrameWindow::kRUp, to);
  EXPECT_NEAR(s.Travel[1].ActuatorPivot.x, PixelToWorld(to).x, 0.01);
  EXPECT_NEAR(s.Travel[1].ActuatorPivot.y, PixelToWorld(to).y, 0.01);
  EXPECT_EQ(s.TravelSaved, 0);
}

// On the outboard track the setting under the cursor is highlighted and
// can be dragged up or down: the rod end at it stays on its actuator circle
// about the pivot, the setting keeps its x offset from the rod end, and the
// release updates the track and takes it back into the slave.
TEST_F(TravelMouse, SlaveSettingHighlightAndVerticalDrag) {
  ShowTrack(1);
  FlapState& s = f->state();
  const TravelSegment before0 = s.ViewTrack.Segments[0], before1 = s.ViewTrack.Segments[1];
  const Point2 setting = before1.StartLE;
  size_t at = Drawn();
  Mouse(FrameWindow::kMove, Pixel(setting));
  EXPECT_EQ(f->mouse().HoverSetting, 1);
  Mouse(FrameWindow::kMove, Pixel({setting.x + 5, setting.y}));
  EXPECT_EQ(f->mouse().HoverSetting, 0);
  // Highlighted and erased again: twice the same XOR outline.
  const std::vector<DrawOp> ops = OpsSince(at);
  std::vector<const DrawOp*> flaps;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Kind::Polyline && op.rop == Rop2::XorPen && op.pen.color == LineColorOf(11))
      flaps.push_back(&op);
  ASSERT_EQ(flaps.size(), 2u);
  EXPECT_EQ(flaps[0]->pts, flaps[1]->pts);
  EXPECT_EQ(flaps[0]->pts, Placed(setting, before1.StartIncidence));

  Mouse(FrameWindow::kMove, Pixel(setting));
  Mouse(FrameWindow::kLDown, Pixel(setting));
  EXPECT_EQ(f->mouse().SettingDrag, 1);
  IPoint up = Pixel(setting);
  up.y -= 10;
  Mouse(FrameWindow::kMove, up);
  const double dy = 10 * View().area.worldPerPixelY;
  const TravelSegment &g0 = s.ViewTrack.Segments[0], &g1 = s.ViewTrack.Segments[1];
  const Point2 p = s.ViewTrack.ActuatorPivot;
  const double r = Dist(before0.RodEndAtEnd, p);
  const double rodY = before0.RodEndAtEnd.y + dy;
  EXPECT_NEAR(g0.RodEndAtEnd.y, rodY, 1e-12);
  EXPECT_NEAR(g0.RodEndAtEnd.x, p.x + std::sqrt(r * r - (rodY - p.y) * (rodY - p.y)), 1e-9);
  EXPECT_NEAR(g1.StartLE.y, setting.y + dy, 1e-12);
  EXPECT_NEAR(g1.StartLE.x - g0.RodEndAtEnd.x, before1.StartLE.x - before0.RodEndAtEnd.x, 1e-9);
  EXPECT_EQ(g0.EndLE.x, g1.StartLE.x);
  EXPECT_EQ(g0.EndLE.y, g1.StartLE.y);
  const Point2 moved = g1.StartLE;
  Mouse(FrameWindow::kLUp, up);
  EXPECT_EQ(f->mouse().SettingDrag, 0);
  EXPECT_EQ(f->mouse().HoverSetting, 0);
  EXPECT_EQ(s.Travel[1].Segments[0].EndLE.x, moved.x);
  EXPECT_EQ(s.Travel[1].Segments[1].StartLE.y, moved.y);
  EXPECT_EQ(s.Travel[1].Segments[1].TravelFraction, 1.0);
  EXPECT_EQ(s.TravelSaved, 0);

  // On the inboard track nothing is highlighted.
  ShowTrack(0);
  Mouse(FrameWindow::kMove, Pixel(s.ViewTrack.Segments[1].StartLE));
  EXPECT_EQ(f->mouse().HoverSetting, 0);
}

// In roller mode a press draws a roller path at the cursor, the drag moves
// it (XOR, colour 7) and the release makes its point the roller centre; the
// redraw shows the working rollers (colour 6) and the centre's path.
TEST_F(TravelMouse, RollerDragSetsTheRollerCentre) {
  FlapState& s = f->state();
  f->modes().RollerMode = 1;
  s.WorkRollers = {MakeRollerSteps(s.ViewTrack, {75, -2}, s.RollerRadius)};
  f->RedrawFlap();
  const auto redraw = OpsSince(0);
  // A path over two turns: three circles each.
  EXPECT_EQ(Count(redraw, DrawOp::Kind::Ellipse, 6, Rop2::XorPen), 3u);
  EXPECT_EQ(Count(redraw, DrawOp::Kind::Ellipse, 7, Rop2::XorPen), 3u);
  const size_t at = Drawn();
  Mouse(FrameWindow::kLDown, Pixel({74, -3}));
  EXPECT_EQ(f->mouse().RollerDrag, 1);
  Mouse(FrameWindow::kMove, Pixel({76, -4}));
  // Drawn at the press, erased and drawn again at the move.
  EXPECT_EQ(Count(OpsSince(at), DrawOp::Kind::Ellipse, 7, Rop2::XorPen), 9u);
  Mouse(FrameWindow::kLUp, Pixel({76, -4}));
  EXPECT_EQ(f->mouse().RollerDrag, 0);
  const Point2 c = PixelToWorld(Pixel({76, -4}));
  EXPECT_EQ(s.RollerCentre.x, c.x);
  EXPECT_EQ(s.RollerCentre.y, c.y);
  EXPECT_EQ(s.TravelSaved, 1);
}

// The travel picture: the fixed-point marker at the upper lip (11 dotted
// strokes down and 6 across, colour 6), the flap at the nested setting and
// at each setting's end (colour 6), a cross at the pivot of segment 1
// (colour 9), and the flap at the current setting with the actuator (XOR
// squares at the pivot and the rod end and a dashed line between).
TEST_F(TravelMouse, TravelPictureShowsPathSettingsAndActuator) {
  FlapState& s = f->state();
  Keys('+', 3);
  f->RedrawFlap();
  const std::vector<DrawOp> ops = OpsSince(0);
  const FlapTrack& m = s.ViewTrack;
  std::vector<std::vector<IPoint>> flaps;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Kind::Polyline && op.pen.color == LineColorOf(6) && op.rop == Rop2::CopyPen &&
        op.pts.size() == s.MorphSection.size())
      flaps.push_back(op.pts);
  const std::vector<std::vector<IPoint>> want = {
      Placed(m.Segments[0].StartLE, m.Segments[0].StartIncidence),
      Placed(m.Segments[0].EndLE, m.Segments[0].EndIncidence),
      Placed(m.Segments[1].EndLE, m.Segments[1].EndIncidence), Placed(s.FlapLE, s.FlapIncidence)};
  EXPECT_EQ(flaps, want);

  size_t dotted = 0, dashed = 0, pivotStrokes = 0;
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::Kind::Line) continue;
    if (op.pen.style == PenStyle::Dot && op.pen.color == LineColorOf(6)) ++dotted;
    if (op.pen.style == PenStyle::Dash && op.pen.color == LineColorOf(6) && op.rop == Rop2::XorPen) {
      ++dashed;
      const Point2 rod = RodEndAtSetting(m, s.FlapIncidence, s.FlapLE);
      EXPECT_EQ(op.pts[0], (IPoint{WorldToPlotX(m.ActuatorPivot.x), WorldToPlotY(m.ActuatorPivot.y)}));
      EXPECT_EQ(op.pts[1], (IPoint{WorldToPlotX(rod.x), WorldToPlotY(rod.y)}));
    }
    if (op.pen.color == LineColorOf(9)) {
      ++pivotStrokes;
      const IPoint mid{(op.pts[0].x + op.pts[1].x) / 2, (op.pts[0].y + op.pts[1].y) / 2};
      EXPECT_EQ(mid, (IPoint{WorldToPlotX(m.Segments[1].Pivot.x), WorldToPlotY(m.Segments[1].Pivot.y)}));
    }
  }
  EXPECT_EQ(dotted, 17u);
  EXPECT_EQ(dashed, 1u);
  EXPECT_EQ(pivotStrokes, 2u);

  // Without the travel shown the picture has none of it.
  s.ShowSetting = 0;
  f->RedrawFlap();
  EXPECT_EQ(Count(OpsSince(0), DrawOp::Kind::Line, 9, Rop2::CopyPen), 0u);
}

// Enter with the plot frame shown puts the travel path (the flap at the
// nested setting and at each segment's end) and every working roller
// (colour 11) on the page; the path only while the flap is shown on its
// travel.
TEST_F(TravelMouse, EnterPlotsTheTravelPathAndTheRollers) {
  FlapState& s = f->state();
  f->modes().RollerMode = 1;
  s.WorkRollers = {MakeRollerSteps(s.ViewTrack, {75, -2}, s.RollerRadius)};
  script.Dialog("PLOT").Ok();
  script.Print(true);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Plot));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  for (const int shown : {1, 0}) {
    SCOPED_TRACE(shown);
    s.ShowSetting = shown;
    Headless().printRecord->clear();
    f->InputChar(13);
    const DrawRecord& page = *Headless().printRecord;
    const size_t flaps = static_cast<size_t>(std::count_if(page.begin(), page.end(), [&](const DrawOp& op) {
      return op.kind == DrawOp::Kind::Polyline && op.pen.color == LineColorOf(6) &&
             op.pts.size() == s.MorphSection.size();
    }));
    EXPECT_EQ(flaps, shown ? 3u : 0u);
    EXPECT_EQ(Count({page.begin(), page.end()}, DrawOp::Kind::Ellipse, 11, Rop2::XorPen), 3u);
  }
}

}  // namespace
}  // namespace vx
