// Mark blend points on a track flap's morph section, with the mouse, on the
// fixture's two-break wing of NACA 2412 sections (the inboard break: chord
// 20 from FS 95 to FS 115 on the chord line WL 5, flap chord 4): the two
// picks on the wing's surfaces, the blend, and the answers to "Accept this
// section?"; a blend that fails.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/view.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_window_fixture.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"

namespace vx {
namespace {

enum { NameEdit = 100, RadioTrack = 110 };
constexpr double kLe = 95.0, kChord = 20.0, kTe = 115.0, kChordLineY = 5.0;

// The NACA 2412's surfaces at the fraction xc of the chord, from the
// four-digit formulas: the thickness laid normal to the mean line, its
// slope neglected (a few ten-thousandths of the chord aft of 60 %).
double Naca2412(double xc, int side) {
  const double m = 0.02, p = 0.4, t = 0.12;
  const double yc = xc < p ? m / (p * p) * (2 * p * xc - xc * xc)
                           : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * xc - xc * xc);
  const double yt =
      5 * t * (0.2969 * std::sqrt(xc) - 0.1260 * xc - 0.3516 * xc * xc + 0.2843 * xc * xc * xc -
               0.1015 * xc * xc * xc * xc);
  return kChordLineY + kChord * (yc + side * yt);
}
double WingUpper(double x) { return Naca2412((x - kLe) / kChord, 1); }
double WingLower(double x) { return Naca2412((x - kLe) / kChord, -1); }
// Sampled section against the formulas: the demo section's points and
// their spline.
constexpr double kSurfaceTol = 0.03;

// The flap contour is a simple closed curve inside the wing: each surface
// runs aft from the nose without turning back (x rising), the two surfaces
// meet the same stations, the upper one never below the lower, and every
// point lies between the wing's surfaces.
void ExpectSimpleInsideWing(const std::vector<Point2>& flap) {
  ASSERT_EQ(flap.size(), 59u);
  for (size_t k = 1; k <= 29; ++k) {
    SCOPED_TRACE(k);
    const Point2& up = flap[29 - k];
    const Point2& low = flap[29 + k];
    EXPECT_GT(up.x, flap[30 - k].x);
    EXPECT_GT(low.x, flap[28 + k].x);
    if (k < 29) {
      EXPECT_NEAR(up.x, low.x, 1e-9);  // the trailing edge has its corners
    }
    EXPECT_GE(up.y, low.y);
    for (const Point2& p : {up, low}) {
      EXPECT_LE(p.y, WingUpper(p.x) + kSurfaceTol);
      EXPECT_GE(p.y, WingLower(p.x) - kSurfaceTol);
    }
  }
}

class BlendPicks : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    f = OpenDesigner();
    ASSERT_NE(f, nullptr);
    script.Message(MsgResult::Ok, "Discard current geometry without saving?");
    script.Dialog("MAKEFLAP").Radio(RadioTrack).Text(NameEdit, "TRACK").Ok();
    ASSERT_TRUE(f->UserCommand(FlapCmd::NewFlap));
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    ASSERT_TRUE(script.Empty()) << script.Pending();
    ASSERT_NEAR(s().TePoint.x, kTe, 1e-6);
    ASSERT_NEAR(s().FlapChord, 4.0, 1e-9);
  }
  FlapState& s() { return f->state(); }
  static IPoint Pixel(double x, double y) {
    const ViewArea& a = View().area;
    return {static_cast<int>(std::lround((x - a.xMin) / a.worldPerPixelX)),
            static_cast<int>(std::lround((a.yMax - y) / a.worldPerPixelY))};
  }
  void Press(IPoint pt) { f->InputMouse(FrameWindow::kLDown, 0, pt); }
  void Release(IPoint pt) { f->InputMouse(FrameWindow::kLUp, 0, pt); }
  void Click(IPoint pt) {
    Press(pt);
    Release(pt);
  }
  std::string Drawing() { return DrawingText(*f->Ui().Drawing()); }
  // Mark blend points, then the upper pick at x = 113 (90 % of the wing
  // chord, half the flap chord): its world x.
  double MarkUpper() {
    EXPECT_TRUE(f->UserCommand(FlapCmd::MarkBlend));
    EXPECT_TRUE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
    const IPoint up = Pixel(113.0, 6.0);
    Click(up);
    return PixelToWorld(up).x;
  }

  CFlapWnd* f = nullptr;
};

// A click ahead of the wing's leading edge places nothing; the upper and
// lower picks land on the wing's surfaces at the mouse x. The blend keeps
// the flap inside the wing, on the wing's surfaces aft of the blend points,
// with the morph's nose in front; No at "Accept this section?" drops it
// and shows the picture of before Mark blend points.
TEST_F(BlendPicks, PicksLandOnTheWingSurfacesAndNoDropsTheBlend) {
  const std::string before = Drawing();
  ASSERT_TRUE(f->UserCommand(FlapCmd::MarkBlend));
  Click(Pixel(93.0, 5.0));
  EXPECT_EQ(f->modes().BlendPickMode, 1);
  EXPECT_EQ(s().UpperBlendSet, 0);

  const IPoint up = Pixel(113.0, 6.0);
  Click(up);
  const double xu = PixelToWorld(up).x;
  EXPECT_EQ(s().UpperBlendSet, 1);
  EXPECT_EQ(f->modes().BlendPickMode, 0);
  EXPECT_EQ(f->modes().BlendEndPick, 1);
  EXPECT_EQ(s().UpperBlend.x, xu);
  EXPECT_NEAR(s().UpperBlend.y, WingUpper(xu), kSurfaceTol);
  EXPECT_NEAR(s().UpperBlendXC, 1.0 - (kTe - xu) / 4.0, 1e-6);
  // The lower point's cross joins the upper one's until the blend.
  EXPECT_EQ(s().LowerBlendSet, 0);

  const IPoint low = Pixel(112.0, 4.0);
  const double xl = PixelToWorld(low).x;
  script.Message(MsgResult::No, "Accept this section?");
  Press(low);
  ASSERT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(script.LastMessage(), "Accept this section?");
  EXPECT_EQ(s().LowerBlend.x, xl);
  EXPECT_NEAR(s().LowerBlend.y, WingLower(xl), kSurfaceTol);

  // The blend: 59 points from the upper trailing edge round the morph's
  // nose (FS 111) to the lower trailing edge, within the wing, on its
  // surfaces aft of the blend points (which move no further aft).
  const std::vector<Point2>& flap = s().FlapSection;
  ASSERT_EQ(flap.size(), 59u);
  EXPECT_LE(s().UpperBlend.x, xu);
  EXPECT_LE(s().LowerBlend.x, xl);
  double nose = flap[0].x;
  for (size_t i = 0; i < flap.size(); ++i) {
    SCOPED_TRACE(i);
    const Point2& p = flap[i];
    nose = std::min(nose, p.x);
    EXPECT_LE(p.x, kTe + 0.01);
    EXPECT_LE(p.y, WingUpper(p.x) + kSurfaceTol);
    EXPECT_GE(p.y, WingLower(p.x) - kSurfaceTol);
    if (i < 29 && p.x > xu + 0.05) {
      EXPECT_NEAR(p.y, WingUpper(p.x), kSurfaceTol);
    }
    if (i > 29 && p.x > xl + 0.05) {
      EXPECT_NEAR(p.y, WingLower(p.x), kSurfaceTol);
    }
  }
  EXPECT_NEAR(nose, kTe - 4.0, 0.05);
  EXPECT_NEAR(flap.front().x, kTe, 0.01);
  EXPECT_NEAR(flap.back().x, kTe, 0.01);

  // No: nothing kept; the picture is the one before the picks.
  EXPECT_EQ(f->modes().FlapShown, 0);
  EXPECT_EQ(f->modes().BlendDone, 0);
  EXPECT_EQ(s().UpperBlendSet, 0);
  EXPECT_EQ(s().LowerBlendSet, 0);
  EXPECT_EQ(s().Breaks[0].Accepted, 0);
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
  Release(low);
  EXPECT_EQ(Drawing(), before);
}

// Yes accepts the break as Accept this break does: its section file is
// written and, at the inboard end, the outboard break is offered and
// started with the blend fractions of the wing chord.
TEST_F(BlendPicks, YesAcceptsTheBlendedBreak) {
  MarkUpper();
  // The morph's upper surface meets the wing's from 111.6 on: the lower
  // point goes forward of that, so that the lips leave a cove.
  const IPoint low = Pixel(111.3, 4.0);
  script.Message(MsgResult::Yes, "Accept this section?");
  script.Message(MsgResult::Yes, "Define outboard break?");
  Click(low);
  ASSERT_TRUE(script.Empty()) << script.Pending();
  // The outboard break shows its morph; the flap section is still the
  // accepted inboard one.
  const std::vector<Point2> accepted = s().FlapSection;
  ASSERT_NEAR(accepted.front().x, kTe, 0.01);
  EXPECT_EQ(s().Breaks[0].Accepted, 1);
  EXPECT_TRUE(fs::Exists(dir / "TRACK__1.sd"));
  EXPECT_GT(s().Breaks[0].UpperLip.x, s().Breaks[0].LowerLip.x);
  {
    SCOPED_TRACE("accepted inboard section");
    ExpectSimpleInsideWing(accepted);
  }
  EXPECT_EQ(f->modes().BlendDone, 0);
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
  // The outboard break (chord 12) starts with its flap chord and the
  // inboard blend fractions of the wing chord, the upper one at most the
  // 90 % picked.
  EXPECT_EQ(s().CurBreak, 1);
  EXPECT_NEAR(s().FlapChord, 0.2 * 12.0, 1e-9);
  const double upperXC = s().UpperBlendXC;
  EXPECT_GT(upperXC, 0.8);
  EXPECT_LE(upperXC, 0.9 + 1e-3);
  EXPECT_NEAR(s().UpperBlend.x, s().TePoint.x - (1.0 - upperXC) * 12.0, 1e-9);
}

// A blend that fails says so and leaves the flap section, the modes and
// the picture (the wing, the morph and both crosses) as they were.
TEST_F(BlendPicks, AFailedBlendSaysSoAndThePictureStays) {
  MarkUpper();
  const std::vector<Point2> flap = s().FlapSection;
  // A basis section of the wrong point count cannot be blended.
  s().MorphSection.pop_back();
  const std::string shown = Drawing();
  script.Message(MsgResult::Ok, "Blending operation failed");
  Press(Pixel(112.0, 4.0));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(f->modes().FlapShown, 0);
  EXPECT_EQ(f->modes().BlendDone, 0);
  EXPECT_EQ(f->modes().BlendEndPick, 0);
  ASSERT_EQ(s().FlapSection.size(), flap.size());
  for (size_t i = 0; i < flap.size(); ++i) {
    EXPECT_EQ(s().FlapSection[i].x, flap[i].x);
    EXPECT_EQ(s().FlapSection[i].y, flap[i].y);
  }
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
  const std::string after = Drawing();
  EXPECT_EQ(after.substr(0, shown.size()), shown);
}

// A strongly cambered morph on this thin section: its lower surface rises
// above the wing's upper surface, where the blend would make the flap's
// lower surface cross its upper one. The blend is refused with a message;
// the flap section stays as it was and the break cannot be accepted.
TEST_F(BlendPicks, ABlendThatCrossesItselfIsRefused) {
  s().Naca.camber = 0.6;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  MarkUpper();
  const std::vector<Point2> flap = s().FlapSection;
  script.Message(MsgResult::Ok,
                 "The blended section crosses itself or leaves the wing section:\n"
                 "change the basis section and mark the blend points again");
  Click(Pixel(112.0, 4.0));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(f->modes().FlapShown, 0);
  EXPECT_EQ(f->modes().BlendDone, 0);
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
  ASSERT_EQ(s().FlapSection.size(), flap.size());
  for (size_t i = 0; i < flap.size(); ++i) EXPECT_EQ(s().FlapSection[i].y, flap[i].y);
  script.Message(MsgResult::Ok, "No flap section to accept: edit the break first");
  ASSERT_TRUE(f->UserCommand(FlapCmd::Accept));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(s().Breaks[0].Accepted, 0);
  EXPECT_FALSE(fs::Exists(dir / "TRACK__1.sd"));
}

// Blend points picked the wrong way round on a thin morph that lies inside
// the wing (the upper one forward of the lower) give a flap without a cove: Yes at "Accept this section?" is
// refused with a message, the break stays unaccepted and no section file
// is written.
TEST_F(BlendPicks, LipsInTheWrongOrderAreRefusedAtAccept) {
  s().Naca.thickness = 0.06;
  s().Naca.camber = 0.02;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  ASSERT_TRUE(f->UserCommand(FlapCmd::MarkBlend));
  Click(Pixel(112.0, 6.0));
  script.Message(MsgResult::Yes, "Accept this section?");
  script.Message(MsgResult::Ok, "The upper lip must lie aft of the lower lip:\nmark the blend points again");
  Click(Pixel(113.5, 4.0));
  ASSERT_TRUE(script.Empty()) << script.Pending();
  EXPECT_LT(s().UpperBlend.x, s().LowerBlend.x);
  EXPECT_EQ(s().Breaks[0].Accepted, 0);
  EXPECT_FALSE(fs::Exists(dir / "TRACK__1.sd"));
  EXPECT_EQ(s().CurBreak, 0);
}

// Esc after the upper pick drops the point and ends the picking: the next
// click places nothing and blends nothing, and the cross is gone.
TEST_F(BlendPicks, EscEndsThePickingWithThePoints) {
  const std::string before = Drawing();
  MarkUpper();
  ASSERT_EQ(f->modes().BlendEndPick, 1);
  f->InputChar(27);
  EXPECT_EQ(f->modes().BlendPickMode, 0);
  EXPECT_EQ(f->modes().BlendEndPick, 0);
  EXPECT_EQ(s().UpperBlendSet, 0);
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::MarkBlend));
  EXPECT_EQ(Drawing(), before);
  const std::vector<Point2> flap = s().FlapSection;
  const size_t asked = script.Messages().size();
  Click(Pixel(112.0, 4.0));
  EXPECT_EQ(script.Messages().size(), asked);
  EXPECT_EQ(s().LowerBlendSet, 0);
  EXPECT_EQ(f->modes().FlapShown, 0);
  ASSERT_EQ(s().FlapSection.size(), flap.size());
  for (size_t i = 0; i < flap.size(); ++i) EXPECT_EQ(s().FlapSection[i].x, flap[i].x);
}

}  // namespace
}  // namespace vx
