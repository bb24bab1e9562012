// The flap designer's commands on a two-break wing of NACA 2412 sections
// (chords 20 and 12 at BL 10 and 60), on the headless backend: New flap
// through MAKEFLAP, the track flap's morph section against the NACA
// formulas, FLAPARMS, the Display commands, and Open .FG file of a flap
// written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_wings.h"
#include "flap/tests/flap_window_fixture.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using test::BreakSpec;
using test::ReadAll;
using test::WriteAll;

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// MAKEFLAP's radio buttons and edits, FLAPARMS's edits.
enum { RadioTrack = 110, RadioOffcenter = 111, RadioUpper = 112, RadioLower = 113, RadioCenterline = 114 };

class FlapDesigner : public test::FlapWindowTest {
 protected:
  CFlapWnd* Open() { return OpenDesigner(); }
  // File > New flap with the MAKEFLAP answer `answer` (the discard question
  // answered OK), then the messages `after` answered OK.
  void NewFlap(CFlapWnd& f, const std::function<void(DialogAnswer&)>& answer,
               const std::vector<std::string>& after = {}) {
    script.Message(MsgResult::Ok, "Discard current geometry without saving?");
    DialogAnswer& d = script.Dialog("MAKEFLAP");
    answer(d);
    d.Ok();
    for (const std::string& m : after) script.Message(MsgResult::Ok, m);
    ASSERT_TRUE(f.UserCommand(FlapCmd::NewFlap));
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  static std::string Drawing(CFlapWnd& f) { return DrawingText(*f.Ui().Drawing()); }
};

// The NACA four-digit section from its formulas at the 30 cosine stations,
// at unit chord from the upper trailing edge round the nose.
std::vector<Point2> NacaFourDigit(double m, double p, double t) {
  constexpr int n = 30;
  std::vector<Point2> out(2 * n - 1);
  for (int i = 0; i < n; ++i) {
    const double x = 0.5 - 0.5 * std::cos(i * std::numbers::pi / (n - 1));
    const double yt = t / 0.2 *
                      (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                       0.1015 * x * x * x * x);
    const double yc = x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
    const double slope = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
    const double th = std::atan(slope);
    out[static_cast<size_t>(n - 1 - i)] = {x - yt * std::sin(th), yc + yt * std::cos(th)};
    out[static_cast<size_t>(n - 1 + i)] = {x + yt * std::sin(th), yc - yt * std::cos(th)};
  }
  return out;
}

TEST_F(FlapDesigner, NewFlapTakesTheTypeOfTheFirstCheckedButtonAndTheNoseValuesOfThatType) {
  // The type is read from the first four buttons: Centerline hinge is
  // none of them checked.
  struct Case {
    int radio;
    int type;
  };
  const Case cases[] = {{RadioTrack, FlapTypeTrack},           {RadioOffcenter, FlapOffcenterHinge},
                        {RadioUpper, FlapUpperHinge},       {RadioLower, FlapLowerHinge},
                        {RadioCenterline, FlapCenterlineHinge}};
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    // A button other than the wanted one is checked first: the dialog
    // starts on the type chosen last.
    NewFlap(*f, [&](DialogAnswer& d) {
      d.Radio(c.radio == RadioTrack ? RadioUpper : RadioTrack).Radio(c.radio);
      d.Text(101, "0.25").Text(117, "0.07").Text(119, "35").Text(122, "25").Text(124, "28").Text(126, "0.4");
    });
    const FlapState& s = f->state();
    ASSERT_EQ(s.BreakCount, 2);
    EXPECT_EQ(f->newFlapValues().type, c.type);
    for (int k : {0, 1}) {
      const FlapBreak& b = s.Breaks[static_cast<size_t>(k)];
      const double chord = k == 0 ? 20.0 : 12.0;
      EXPECT_EQ(b.FlapType, c.type);
      EXPECT_EQ(b.Accepted, c.type == FlapTypeTrack ? 0 : 1);
      EXPECT_DOUBLE_EQ(b.BL, k == 0 ? 10.0 : 60.0);
      EXPECT_NEAR(b.WingChord, chord, 1e-12);
      EXPECT_NEAR(b.HingeXC, 0.75, 1e-15);
      EXPECT_NEAR(b.Hinge.x, b.TrailingEdge.x - 0.25 * chord, 1e-12);
      // The outboard break is not built: it holds the arcs as given (the
      // build of a surface hinge clears its hinge side's arc).
      if (k == 1) {
        EXPECT_DOUBLE_EQ(b.UpperArc, c.type == FlapOffcenterHinge ? 25.0 : 35.0);
        EXPECT_DOUBLE_EQ(b.LowerArc, 28.0);
      }
      EXPECT_DOUBLE_EQ(b.Offset, 0.07);
      EXPECT_DOUBLE_EQ(b.Bulge, 0.4);
    }
    // Break 0 is the one shown: its section is the one in the buffers.
    EXPECT_EQ(s.CurBreak, 0);
    EXPECT_NEAR(s.TePoint.x, 100.0 + 0.75 * 20.0, 1e-9);
    EXPECT_EQ(s.Drawn, 1);
  }
}

TEST_F(FlapDesigner, TrackFlapRedrawShowsTheNacaMorphPlacedAtTheTrailingEdge) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioTrack); });
  FlapState& s = f->state();
  // New flap sets the track flap's chord and place without drawing it.
  EXPECT_NEAR(s.FlapChord, 0.2 * 20.0, 1e-12);
  EXPECT_EQ(s.PlacePoint.x, s.TePoint.x);
  EXPECT_EQ(s.PlacePoint.y, s.TePoint.y);
  EXPECT_EQ(s.UseMorph, 1);
  const std::string before = Drawing(*f);
  EXPECT_EQ(before.find("xor"), std::string::npos);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  // The start values: four digits, camber 0.2 at 0.4, thickness 0.15;
  // distortions 0.6 and 0.8 make the thickness factor 1 all along.
  const std::vector<Point2> unit = NacaFourDigit(0.2, 0.4, 0.15);
  ASSERT_EQ(s.MorphSection.size(), unit.size());
  const double c = s.FlapChord;
  for (size_t i = 0; i < unit.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(s.MorphSection[i].x, s.TePoint.x - (1.0 - unit[i].x) * c, 1e-9 * c);
    EXPECT_NEAR(s.MorphSection[i].y, s.TePoint.y + unit[i].y * c, 1e-9 * c);
  }
  // The picture holds the morph in XOR and the six handle letters.
  const std::string after = Drawing(*f);
  EXPECT_NE(after.find("xor"), std::string::npos);
  for (const char* letter : {"\"A\"", "\"M\"", "\"L\"", "\"T\"", "\"C\"", "\"D\""})
    EXPECT_NE(after.find(letter), std::string::npos) << letter;
}

// In metres the start value of the hinge distance (0.05) is more than half
// the thickness of a 12 % section of 1.2 m chord at 80 % chord: the flap is
// refused, not built with a hinge outside the wing.
TEST_F(FlapDesigner, AMetricWingRefusesTheStartHingeDistanceOfASurfaceHinge) {
  records.units = UnitSystem::Metric;
  ASSERT_EQ(test::WriteAndRead({{10.0, 0.5, 0.5, 1.2, 0.0, 0.0, "N0012"}, {10.0, 3.0, 0.5, 1.2, 0.0, 0.0, "N0012"}},
                               dir / "M.WI", dirs, data.wing),
            2);
  data.WingFileName = dir / "M.WI";
  for (int radio : {RadioUpper, RadioLower}) {
    SCOPED_TRACE(radio);
    CFlapWnd* f = Open();
    ASSERT_NE(f, nullptr);
    NewFlap(*f, [&](DialogAnswer& d) { d.Radio(radio); }, {"Hingeline distance to surface too large"});
    EXPECT_EQ(f->modes().FlapShown, 0);
    EXPECT_EQ(Drawing(*f).find("xor"), std::string::npos);
    for (const Point2& p : f->state().FlapSection) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    f->FlapDone();
  }
}

TEST_F(FlapDesigner, HingedFlapRedrawShowsTheHingeCrossAndTheShownFlapButNoMorph) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioUpper); });
  FlapState& s = f->state();
  // A flap section of three points, shown.
  s.FlapSection = {{114.0, 5.5}, {111.0, 5.0}, {114.0, 4.5}};
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    f->modes().FlapShown = shown;
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    const DrawRecord& r = *f->Ui().Drawing();
    const Point2 hinge = s.Breaks[0].Hinge;
    const int hx = WorldToPlotX(hinge.x), hy = WorldToPlotY(hinge.y);
    const std::vector<IPoint> flap = {{WorldToPlotX(114.0), WorldToPlotY(5.5)},
                                      {WorldToPlotX(111.0), WorldToPlotY(5.0)},
                                      {WorldToPlotX(114.0), WorldToPlotY(4.5)}};
    int crossLines = 0, flapSolid = 0, flapXor = 0, dotted = 0, letters = 0;
    for (const DrawOp& op : r) {
      if (op.kind == DrawOp::Kind::Line && op.rop == Rop2::XorPen &&
          (op.pts == std::vector<IPoint>{{hx - 21, hy}, {hx + 21, hy}} ||
           op.pts == std::vector<IPoint>{{hx, hy - 21}, {hx, hy + 21}}))
        ++crossLines;
      if (op.kind == DrawOp::Kind::Polyline && op.pts == flap) ++(op.rop == Rop2::XorPen ? flapXor : flapSolid);
      if (op.pen.style == PenStyle::Dot) ++dotted;
      if (op.kind == DrawOp::Kind::Text && op.text.size() == 1) ++letters;
    }
    EXPECT_EQ(crossLines, 2);
    EXPECT_EQ(flapSolid, shown);
    EXPECT_EQ(flapXor, shown);
    EXPECT_EQ(dotted, 0);
    EXPECT_EQ(letters, 0);
  }
}

// A camber left as shown follows a change of family; one typed anew is
// taken as typed. Values that would collapse or balloon the morph (NACA
// digits other than 4 or 5, a thickness not above 0 or above 0.4, a
// camber outside its family's range) are refused with a message naming
// the value; the dialog stays open, and Cancel then leaves every value the
// flap had.
TEST_F(FlapDesigner, EditParametersKeepsTheCamberPositionInItsFamilyAndTheHingeOnItsAxes) {
  struct Case {
    const char* digits;
    const char* camber;
    const char* xc;
    const char* thickness;
    int wantDigits;
    double wantCamber, wantXC, wantThickness;
    const char* message;  // "" none: the values are taken
  };
  const Case cases[] = {
      {"4", "0.3", "0.95", "", 4, 0.3, 0.9, 0.15, ""},
      {"4", "0.3", "0.02", "", 4, 0.3, 0.1, 0.15, ""},
      {"5", "", "0.3", "", 5, 2.0, 0.25, 0.15, ""},
      {"5", "0.2", "0.01", "0.12", 5, 2.0, 0.05, 0.12, ""},
      {"5", "0.3", "0.2", "", 5, 0.3, 0.2, 0.15, ""},
      {"6", "0.3", "0.5", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"6\" is outside 4 to 5"},
      {"3", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"3\" is outside 4 to 5"},
      // The digits are read whole: no leading digits are taken from a
      // longer entry.
      {"4.5", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"4.5\" is not a whole number from 4 to 5"},
      {"5.0", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"5.0\" is not a whole number from 4 to 5"},
      {"1e1", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"1e1\" is not a whole number from 4 to 5"},
      {"4x", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"4x\" is not a whole number from 4 to 5"},
      {"2147483648", "", "", "", 4, 0.2, 0.4, 0.15, "NACA digits: \"2147483648\" is outside 4 to 5"},
      {"0000000000000000000000000000000000000000000000000000000000000005x", "", "", "", 4, 0.2, 0.4, 0.15,
       "NACA digits: \"0000000000000000000000000000000000000000000000000000000000000005x\" is not a whole number "
       "from 4 to 5"},
      {"0000000000000000000000000000000000000000000000000000000000000005", "0.3", "0.2", "", 5, 0.3, 0.2, 0.15, ""},
      {"", "", "", "-0.12", 4, 0.2, 0.4, 0.15, "Thickness -0.12: must be above 0 and at most 0.4"},
      {"", "", "", "0.99", 4, 0.2, 0.4, 0.15, "Thickness 0.99: must be above 0 and at most 0.4"},
      {"", "", "", "5", 4, 0.2, 0.4, 0.15, "Thickness 5: must be above 0 and at most 0.4"},
      {"", "5", "", "", 4, 0.2, 0.4, 0.15, "Camber 5: must be from 0 to 0.3 for 4 digits"},
      {"5", "-1", "", "", 4, 0.2, 0.4, 0.15, "Camber -1: must be from 0 to 3 for 5 digits"},
      {"", "", "", "", 4, 0.2, 0.4, 0.15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + " " + c.camber + " " + c.thickness);
    CFlapWnd* f = Open();
    ASSERT_NE(f, nullptr);
    NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioUpper); });
    FlapState& s = f->state();
    const Point2 hinge = s.Breaks[0].Hinge;
    DialogAnswer& d = script.Dialog("FLAPARMS");
    d.ExpectText(118, StrFormat("%.4f", hinge.x)).ExpectText(120, StrFormat("%.4f", hinge.y));
    d.Text(103, c.digits).Text(105, c.camber).Text(107, c.xc).Text(109, c.thickness).Text(118, "110.5")
        .Text(120, "5.25");
    d.Ok();
    if (*c.message) {
      script.Message(MsgResult::Ok, c.message);
      d.Cancel();
    }
    ASSERT_TRUE(f->UserCommand(FlapCmd::EditParameters));
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(s.Naca.digits, c.wantDigits);
    EXPECT_NEAR(s.Naca.camber, c.wantCamber, 1e-12);
    EXPECT_NEAR(s.Naca.camberXC, c.wantXC, 1e-12);
    EXPECT_NEAR(c.wantDigits == 4 ? s.Naca.camberXC4 : s.Naca.camberXC5, c.wantXC, 1e-12);
    // The break takes the position in use before the dialog (a refusal
    // leaves it as it was).
    EXPECT_DOUBLE_EQ(s.Breaks[0].CamberXC, *c.message ? 0.0 : 0.4);
    // An empty edit keeps its value.
    EXPECT_DOUBLE_EQ(s.Naca.thickness, c.wantThickness);
    EXPECT_EQ(s.Breaks[0].Hinge.x, *c.message ? hinge.x : 110.5);
    EXPECT_EQ(s.Breaks[0].Hinge.y, *c.message ? hinge.y : 5.25);
    f->FlapDone();
  }
}

// A refused NACA family costs the user none of the other values typed:
// the dialog keeps them, and OK with a good family stores them all.
TEST_F(FlapDesigner, EditParametersKeepsTheOtherValuesTypedOverARefusedFamily) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioUpper); });
  FlapState& s = f->state();
  DialogAnswer& d = script.Dialog("FLAPARMS");
  d.Text(103, "6").Text(109, "0.2").Text(116, "33.5").Text(118, "110.5").Text(126, "0.75").Ok();
  script.Message(MsgResult::Ok, "NACA digits: \"6\" is outside 4 to 5");
  d.Text(103, "4").Ok();
  ASSERT_TRUE(f->UserCommand(FlapCmd::EditParameters));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(s.Naca.digits, 4);
  EXPECT_EQ(s.Naca.thickness, 0.2);
  EXPECT_EQ(s.Breaks[0].BL, 33.5);
  EXPECT_EQ(s.Breaks[0].Hinge.x, 110.5);
  EXPECT_EQ(s.Breaks[0].Bulge, 0.75);
}

TEST_F(FlapDesigner, EditParametersWaitsForTheInboardBreakToBeAccepted) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  // Before any flap, and on a track flap whose breaks are not accepted, no
  // dialog comes up.
  EXPECT_TRUE(f->UserCommand(FlapCmd::EditParameters));
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioTrack); });
  const NacaWork before = f->state().Naca;
  EXPECT_TRUE(f->UserCommand(FlapCmd::EditParameters));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(f->state().Naca.camber, before.camber);
}

TEST_F(FlapDesigner, PlotTakesALargeScaleAsItsReciprocal) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioUpper); });
  records.plotArea.width = 10.0;
  records.plotArea.height = 8.0;
  for (const auto& [typed, scale] : {std::pair{"50", 0.02}, std::pair{"0.02", 0.02}, std::pair{"1", 1.0}}) {
    SCOPED_TRACE(typed);
    script.Dialog("PLOT").Text(101, typed).Ok();
    script.Print(false);
    const size_t ops = f->Ui().Drawing()->size();
    ASSERT_TRUE(f->UserCommand(FlapCmd::Plot));
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_NEAR(f->state().PlotScale, scale, 1e-15);
    EXPECT_EQ(f->modes().PlotFrameOn, 1);
    EXPECT_NEAR(f->plot().frame.width, 10.0 / scale, 1e-9);
    EXPECT_NEAR(f->plot().frame.height, 8.0 / scale, 1e-9);
    const ViewArea& v = View().area;
    EXPECT_NEAR(f->plot().frame.x + 0.5 * f->plot().frame.width, 0.5 * (v.xMin + v.xMax), 1e-9);
    // The frame is shown; the page waits for the mouse and keys.
    EXPECT_GT(f->Ui().Drawing()->size(), ops);
  }
}

TEST_F(FlapDesigner, DisplayCommandsZoomOutResetClearAndArmTheirModes) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioUpper); });
  const ViewArea fitted = View().area;
  const double w = fitted.xMax - fitted.xMin, h = fitted.yMax - fitted.yMin;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Mooz));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Mooz));
  EXPECT_NEAR(View().area.xMax - View().area.xMin, 4 * w, 1e-9 * w);
  EXPECT_NEAR(View().area.yMax - View().area.yMin, 4 * h, 1e-9 * h);
  EXPECT_NEAR(View().area.xMin + View().area.xMax, fitted.xMin + fitted.xMax, 1e-9 * w);
  // Reset goes back to the fitted box (widened 1.1 times, not 1.7).
  ASSERT_TRUE(f->UserCommand(FlapCmd::Reset));
  EXPECT_LT(View().area.xMax - View().area.xMin, w);

  // Zoom and Locate arm their modes and draw nothing.
  const std::string picture = Drawing(*f);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Zoom));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Locate));
  EXPECT_EQ(f->modes().ZoomMode, 1);
  EXPECT_EQ(f->modes().LocateMode, 1);
  EXPECT_TRUE(f->Ui().IsButtonPressed(FlapCmd::Zoom));
  EXPECT_EQ(Drawing(*f), picture);

  // Underlayer: a file chosen is drawn under the picture; cancelled, the
  // picture is redrawn with the underlay kept.
  WriteAll(dir / "U.SCR", "PLINE\n100,5\n110,6\n");
  script.File(dir / "U.SCR");
  ASSERT_TRUE(f->UserCommand(FlapCmd::Underlayer));
  EXPECT_EQ(f->state().UnderlayOn, 1);
  f->state().Drawn = 0;
  script.FileCancel();
  ASSERT_TRUE(f->UserCommand(FlapCmd::Underlayer));
  EXPECT_EQ(f->state().UnderlayOn, 1);
  EXPECT_EQ(f->state().UnderlayName, dir / "U.SCR");
  EXPECT_EQ(f->state().Drawn, 1);

  // Clear empties the picture and the five status panes and ends the modes.
  for (int pane = 0; pane < 5; ++pane) f->Ui().SetStatusText(pane, "x");
  f->modes().FlapShown = 1;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Clear));
  for (int pane = 0; pane < 5; ++pane) EXPECT_EQ(f->Ui().StatusText(pane), "") << pane;
  EXPECT_EQ(f->modes().ZoomMode + f->modes().LocateMode + f->modes().FlapShown, 0);
  EXPECT_FALSE(f->Ui().IsButtonPressed(FlapCmd::Zoom));
  EXPECT_EQ(f->state().UnderlayOn, 0);
  EXPECT_EQ(f->state().Drawn, 0);
  // Only the background is left.
  ASSERT_EQ(f->Ui().Drawing()->size(), 1u);
  EXPECT_EQ(f->Ui().Drawing()->front().kind, DrawOp::Kind::Rectangle);
}

// The primitives of a drawing without their mapping and print-job marks.
std::vector<DrawOp> Primitives(const DrawRecord& record) {
  std::vector<DrawOp> out;
  for (DrawOp op : record) {
    if (op.kind == DrawOp::Kind::StartDoc || op.kind == DrawOp::Kind::EndDoc) continue;
    op.map = Mapping{};
    out.push_back(op);
  }
  return out;
}

// The same primitives in the same places; a text is placed by the metrics
// of the device's font, so only its string is compared.
bool SamePrimitives(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const DrawOp &x = a[i], &y = b[i];
    const bool text = x.kind == DrawOp::Kind::Text;
    if (x.kind != y.kind || (!text && x.pts != y.pts) || x.text != y.text || !(x.pen == y.pen) || x.rop != y.rop ||
        !(x.rect == y.rect))
      return false;
  }
  return true;
}

TEST_F(FlapDesigner, PrintScreenDrawsWhatRedrawDrawsOnTheWholePage) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioTrack); });
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  // The screen's picture starts with its background, which the page has not.
  std::vector<DrawOp> screen = Primitives(*f->Ui().Drawing());
  ASSERT_FALSE(screen.empty());
  ASSERT_EQ(screen.front().kind, DrawOp::Kind::Rectangle);
  screen.erase(screen.begin());
  Headless().printRecord->clear();
  script.Print(false);
  ASSERT_TRUE(f->UserCommand(FlapCmd::PrintScreen));
  EXPECT_TRUE(Headless().printRecord->empty());
  script.Print(true);
  ASSERT_TRUE(f->UserCommand(FlapCmd::PrintScreen));
  const DrawRecord& page = *Headless().printRecord;
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.front().kind, DrawOp::Kind::StartDoc);
  EXPECT_EQ(page.front().text, "Screen");
  EXPECT_TRUE(SamePrimitives(Primitives(page), screen));
  // The page is mapped on the whole device page, not the window.
  EXPECT_NE(page[1].map, f->Ui().Drawing()->front().map);
  EXPECT_EQ(f->Printing(), 0);
}

// A flap's files as New flap makes them for this wing with the start values
// (chord ratio 0.2): the .FG of a flap of the type with `count` on its
// Breaks line, the flap's own wing FLAPA.WI (unless `withWing` is false)
// and its sections.
void WriteTrackFlap(const std::string& dir, int count, bool withWing, int type = FlapTypeTrack) {
  std::string fg = StrFormat("Date: 12/13/26\n\nFlap type: %d\nWing: W.WI\nFlap: FLAPA\nTravel: \n", type);
  fg += StrFormat("Breaks: %d\n\n", count);
  const double bls[2] = {10.0, 60.0}, chords[2] = {20.0, 12.0};
  for (int k = 0; k < 2; ++k) {
    const double c = chords[k], te = 100.0 + 0.75 * c;
    fg += StrFormat("Break %d\n\nBL: %.4f\nHinge: %.4f, 0.0000\nUpper arc: 30.0000\nLower arc: 30.0000\n", k + 1,
                    bls[k], te - 0.2 * c);
    fg += "Bulge: 0.5000\nSurface: 0\nOffset: 0.0500\nHinge x/c, y/c: 0.8000, 0.0000\n";
    fg += StrFormat("Hinge height ratio: 0.0000\nUpper lip: %.4f, 6.0000\nLower lip: %.4f, 4.5000\n", te - 0.3 * c,
                    te - 0.25 * c);
    fg += StrFormat("Wingchord: %.4f\nSD name: FLAPA__%d\nMorph camber: 0.2000\nCamber x/c: 0.4000\n", c, k + 1);
    fg += "X/Y distortion: 0.6000, 0.8000\nNACA digits: 4\nMorph angle: 0.0000\nGhost angle: 0.0000\n";
    fg += StrFormat("Trailing edge x,z: %.4f, 5.0000\nGhost SD: \nBasis: 6\n\n", te);
  }
  WriteAll(dir + "FLAPA.FG", fg);
  if (!withWing) return;
  std::string wi = "Date: 12/13/26\n\nBreaks: 2\n\n";
  for (int k = 0; k < 2; ++k) {
    wi += StrFormat("Break %d    \n\nAxis: 100.0000,%.4f,5.0000\nAxis/chord: 0.2500\nChord: %.4f\n", k + 1, bls[k],
                    chords[k]);
    wi += StrFormat("Incidence: 0.0000\nCant: 0.0000\nSection file: FLAPA__%d\nT/C ratio: 0.1200\nSpars: 0\n", k + 1);
    if (k == 0) wi += "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
    WriteAll(dir + StrFormat("FLAPA__%d.SD", k + 1), ReadAll(kDemoDir + "NACA2412.SD"));
  }
  WriteAll(dir + "FLAPA.WI", wi);
}

TEST_F(FlapDesigner, OpenFgShowsTheInboardBreakAsNewFlapShowsIt) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Text(100, "FLAPA").Radio(RadioTrack); });
  const std::string made = Drawing(*f);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  const std::string redrawn = Drawing(*f);

  WriteTrackFlap(dir.path(), 2, true);
  // The breaks of the track flap made above are not accepted: nothing to
  // discard is asked.
  script.File(dir / "FLAPA.FG");
  ASSERT_TRUE(f->UserCommand(FlapCmd::OpenFG));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  const FlapState& s = f->state();
  ASSERT_EQ(s.BreakCount, 2);
  EXPECT_EQ(s.FlapName, dir / "FLAPA.FG");
  EXPECT_EQ(s.FlapWingCount(), 2);
  EXPECT_EQ(s.Breaks[1].BL, 60.0);
  EXPECT_EQ(s.Breaks[0].SdName, "FLAPA__1");
  EXPECT_EQ(s.Breaks[0].Accepted + s.Breaks[1].Accepted, 2);
  EXPECT_EQ(s.CurBreak, 0);
  EXPECT_EQ(s.Drawn, 1);
  EXPECT_EQ(Drawing(*f), made);
  // Redraw draws the same, and the blend points the file marks as set: a
  // cross at each lip.
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  std::string crosses;
  for (const Point2& lip : {Point2{115.0 - 6.0, 6.0}, Point2{115.0 - 5.0, 4.5}}) {
    const int x = WorldToPlotX(lip.x), y = WorldToPlotY(lip.y);
    crosses += StrFormat("line %d %d %d %d\nline %d %d %d %d\n", x - 21, y, x + 21, y, x, y - 21, x, y + 21);
  }
  const std::string again = Drawing(*f);
  const size_t at = again.find(crosses);
  ASSERT_NE(at, std::string::npos) << again;
  // Without the crosses (and the pen line before them) the picture is the
  // new flap's.
  const size_t pen = again.rfind("pen ", at);
  EXPECT_EQ(again.substr(0, pen) + again.substr(at + crosses.size()), redrawn);
}

TEST_F(FlapDesigner, OpenFgOfAHingedFlapBuildsAndShowsItsInboardBreakAsNewFlapDoes) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Text(100, "FLAPA").Radio(RadioUpper); });
  const std::string made = Drawing(*f);
  const std::vector<Point2> section = f->state().FlapSection;
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  const std::string redrawn = Drawing(*f);

  WriteTrackFlap(dir.path(), 2, true, FlapUpperHinge);
  // Both end breaks of the flap made above are accepted and not saved.
  script.Message(MsgResult::Ok, "Discard current geometry without saving?");
  script.File(dir / "FLAPA.FG");
  ASSERT_TRUE(f->UserCommand(FlapCmd::OpenFG));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  const FlapState& s = f->state();
  ASSERT_EQ(s.BreakCount, 2);
  EXPECT_EQ(s.Breaks[0].FlapType, FlapUpperHinge);
  EXPECT_EQ(f->modes().FlapShown, 1);
  ASSERT_EQ(s.FlapSection.size(), section.size());
  for (size_t i = 0; i < section.size(); ++i) {
    EXPECT_NEAR(s.FlapSection[i].x, section[i].x, 1e-9) << i;
    EXPECT_NEAR(s.FlapSection[i].y, section[i].y, 1e-9) << i;
  }
  EXPECT_EQ(Drawing(*f), made);
  ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
  EXPECT_EQ(Drawing(*f), redrawn);
}

TEST_F(FlapDesigner, OpenFgRefusesAFlapWithoutItsWingOrWithTooFewBreaksAndKeepsNoBuffers) {
  const std::string fg = dir / "FLAPA.FG";
  struct Case {
    int count;
    bool withWing;
    std::string message;
  };
  const Case cases[] = {
      {2, false, dir / "FLAPA.wi" + " not found or content not valid"},
      {1, true, fg + ": too few breaks (1; at least 2)"},
      {3, true, fg + ": 3 breaks, but its wing " + dir / "FLAPA.WI" + " has 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::Remove(dir / "FLAPA.WI");
    WriteTrackFlap(dir.path(), c.count, c.withWing);
    CFlapWnd* f = Open();
    ASSERT_NE(f, nullptr);
    script.File(dir / "FLAPA.FG");
    if (!c.withWing) script.Message(MsgResult::Ok);  // the wing reader's own message
    script.Message(MsgResult::Ok, c.message);
    ASSERT_TRUE(f->UserCommand(FlapCmd::OpenFG));
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.LastMessage(), c.message);
    const FlapState& s = f->state();
    EXPECT_EQ(s.BuffersReady, 0);
    EXPECT_EQ(s.TravelWorkReady, 0);
    EXPECT_EQ(s.BreakCount, 0);
    EXPECT_EQ(s.FlapWingCount(), 0);
    EXPECT_TRUE(s.BreakSection.empty());
    // Redraw has no break to draw: the background alone.
    ASSERT_TRUE(f->UserCommand(FlapCmd::Redraw));
    EXPECT_EQ(f->Ui().Drawing()->size(), 1u);
    f->FlapDone();
  }
}

// A designer opened with a build file's travel name takes it as its
// travel file name.
TEST_F(FlapDesigner, TheBuildFilesTravelNameIsTheDesignersTravelName) {
  SetBuildTravelName("flapb.ft");
  CFlapWnd* f = Open();
  SetBuildTravelName("");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->state().TravelName, "flapb.ft");
  EXPECT_EQ(f->state().TravelNamed, 1);
  f->FlapDone();
  f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->state().TravelName, "");
  EXPECT_EQ(f->state().TravelNamed, 0);
}

// Done on a designer with nothing in it asks nothing, also after the
// picture was drawn and cleared.
TEST_F(FlapDesigner, DoneOnAnEmptyDesignerAsksNothing) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  for (int id : {FlapCmd::Redraw, FlapCmd::Clear, FlapCmd::Reset}) ASSERT_TRUE(f->UserCommand(id));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Done));
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

// A hinged flap right after New flap has its end breaks but no sections:
// Save and Save as refuse until Accept has built and written them, and
// write nothing.
TEST_F(FlapDesigner, AHingedFlapIsSavedOnlyOnceItsEndBreaksAreAccepted) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioCenterline).Text(100, "FLAPH"); });
  for (int id : {FlapCmd::Save, FlapCmd::SaveAs}) {
    script.Message(MsgResult::Ok, "Accept both inboard and outboard\nbreaks before saving");
    ASSERT_TRUE(f->UserCommand(id));
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  EXPECT_EQ(f->state().Saved, 0);
  for (const char* name : {"FLAPH.FG", "FLAPH.WI", "FLAPH__1.sd"}) EXPECT_FALSE(fs::Exists(dir / name)) << name;
  script.Message(MsgResult::Yes, "Define outboard break?");
  ASSERT_TRUE(f->UserCommand(FlapCmd::Accept));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Accept));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Save));
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(f->state().Saved, 1);
  EXPECT_FALSE(f->state().Breaks[0].SdName.empty());
  EXPECT_FALSE(f->state().Breaks[1].SdName.empty());
  for (const char* name : {"FLAPH.FG", "FLAPH.WI", "FLAPH__1.sd", "FLAPH__2.sd"})
    EXPECT_TRUE(fs::Exists(dir / name)) << name;
}

// The .FG names the breaks of its own .WI: Save replaces the two together.
// A step of either that fails leaves the old pair byte for byte, says the
// step and the file, and the flap unsaved (Done asks again).
TEST_F(FlapDesigner, SaveReplacesTheFlapsTwoFilesTogetherOrNotAtAll) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  NewFlap(*f, [](DialogAnswer& d) { d.Radio(RadioCenterline).Text(100, "FLAPA"); });
  script.Message(MsgResult::Yes, "Define outboard break?");
  ASSERT_TRUE(f->UserCommand(FlapCmd::Accept));
  ASSERT_TRUE(f->UserCommand(FlapCmd::Accept));
  const std::string pair = dir / "pair/";
  std::filesystem::create_directories(pair);
  script.File(pair + "FLAPA.FG");
  ASSERT_TRUE(f->UserCommand(FlapCmd::SaveAs));
  ASSERT_EQ(f->state().Saved, 1);
  ASSERT_TRUE(script.Empty()) << script.Pending();
  script.Clear();

  test::ReplacingWriter writer;
  writer.file = "FLAPA.WI";
  writer.second = "FLAPA.FG";
  writer.firstRenames = 2;  // the old .WI is held until the .FG is in place
  writer.backup = "FLAPA.BAK";
  writer.write = [&](const std::string&) {
    f->state().Saved = 0;
    EXPECT_TRUE(f->UserCommand(FlapCmd::Save));
    return f->state().Saved == 1;
  };
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  writer.notWritten = said("Unable to write ");
  writer.notReplaced = said("Unable to replace ");
  writer.questions = [&](const std::string&) {
    return std::vector<std::string>{pair + "FLAPA.WI exists. Overwrite?", pair + "FLAPA.FG exists. Overwrite?"};
  };
  test::CheckReplacingWriters(pair, {writer});

  // A file the user keeps keeps the other too (after the .WI's Cancel
  // there is nothing left to ask): not saved.
  for (const char* kept : {"FLAPA.WI", "FLAPA.FG"}) {
    SCOPED_TRACE(kept);
    for (const char* name : {"FLAPA.WI", "FLAPA.FG"}) WriteAll(pair + name, "the old version\n");
    for (const char* name : {"FLAPA.WI", "FLAPA.FG"}) {
      const bool cancel = name == std::string(kept);
      script.Message(cancel ? MsgResult::Cancel : MsgResult::Ok, pair + name + " exists. Overwrite?");
      if (cancel) break;
    }
    f->state().Saved = 0;
    ASSERT_TRUE(f->UserCommand(FlapCmd::Save));
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(f->state().Saved, 0);
    for (const char* name : {"FLAPA.WI", "FLAPA.FG"}) EXPECT_EQ(ReadAll(pair + name), "the old version\n") << name;
  }
  script.Message(MsgResult::Cancel, "Discard current geometry without saving?");
  ASSERT_TRUE(f->UserCommand(FlapCmd::Done));
  EXPECT_NE(OpenFlapDesigner(), nullptr);
}

// A flap chord ratio outside the chord is refused for every flap type
// before anything is built, and the dialog stays open with what was typed:
// the designer keeps what it had.
TEST_F(FlapDesigner, NewFlapRefusesAChordRatioOutsideTheChord) {
  CFlapWnd* f = Open();
  ASSERT_NE(f, nullptr);
  for (int type : {RadioTrack, RadioOffcenter, RadioUpper, RadioLower, RadioCenterline}) {
    for (const char* ratio : {"0", "1", "1.5", "-0.2"}) {
      SCOPED_TRACE(std::to_string(type) + " " + ratio);
      script.Message(MsgResult::Ok, "Discard current geometry without saving?");
      DialogAnswer& d = script.Dialog("MAKEFLAP");
      d.Radio(type).Text(101, ratio).Ok();
      script.Message(MsgResult::Ok, StrFormat("Flap chord ratio %g: must lie between 0 and 1", std::atof(ratio)));
      d.Cancel();
      ASSERT_TRUE(f->UserCommand(FlapCmd::NewFlap));
      EXPECT_TRUE(script.Empty()) << script.Pending();
      EXPECT_EQ(f->state().BreakCount, 0);
      EXPECT_EQ(f->state().BuffersReady, 0);
    }
  }
}

}  // namespace
}  // namespace vx
