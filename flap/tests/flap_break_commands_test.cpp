// The flap designer's break and file commands on a two-break wing of NACA
// 2412 sections (chords 20 and 12 at BL 10 and 60), on the headless
// backend: a hinged flap defined break by break and saved, deleted and
// dropped; the questions and refusals of a track flap; Use Ghost and Use
// Morph; Save Morph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_wings.h"
#include "flap/tests/flap_window_fixture.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"

namespace vx {
namespace {

enum { NameEdit = 100, RadioTrack = 110, RadioCenterline = 114, StationEdit = 102, FnamEdit = 101 };
constexpr const char* kOutboard = "Define outboard break?";
constexpr const char* kDiscard = "Discard current geometry without saving?";

double ThicknessOf(const std::vector<Point2>& p) {
  double t = -1e300;
  for (size_t i = 0; i < p.size(); ++i) t = std::max(t, p[i].y - p[p.size() - 1 - i].y);
  return t;
}

// The BL lines of a .FG file, in order.
std::vector<std::string> FgStations(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = text.find("\nBL: "); at != std::string::npos; at = text.find("\nBL: ", at + 1))
    out.push_back(text.substr(at + 5, text.find('\n', at + 1) - at - 5));
  return out;
}

class FlapBreakCommands : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    f = OpenDesigner();
    ASSERT_NE(f, nullptr);
  }
  // File > New flap of the type (radio button) and name given.
  void NewFlap(int radio, const std::string& name) {
    script.Message(MsgResult::Ok, kDiscard);
    script.Dialog("MAKEFLAP").Radio(radio).Text(NameEdit, name).Ok();
    ASSERT_TRUE(f->UserCommand(FlapCmd::NewFlap));
    ASSERT_TRUE(script.Empty()) << script.Pending();
  }
  void Command(int id) {
    ASSERT_TRUE(f->UserCommand(id));
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  FlapState& s() { return f->state(); }

  CFlapWnd* f = nullptr;
};

// A centerline-hinge flap FLAPA: the inboard break accepted and copied
// outboard, the outboard one accepted, a break added at BL 35 and accepted,
// then saved, and deleted.
TEST_F(FlapBreakCommands, AHingedFlapIsDefinedBreakByBreakSavedAndDeleted) {
  NewFlap(RadioCenterline, "FLAPA");
  script.Message(MsgResult::Yes, kOutboard);
  Command(FlapCmd::Accept);
  EXPECT_EQ(s().CurBreak, 1);
  EXPECT_EQ(s().Breaks[1].Accepted, 1);
  EXPECT_NEAR(s().Breaks[1].HingeXC, s().Breaks[0].HingeXC, 1e-12);
  Command(FlapCmd::Accept);
  // An unsaved flap with both ends accepted is not dropped without asking.
  script.Message(MsgResult::Cancel, kDiscard);
  Command(FlapCmd::Done);
  ASSERT_EQ(OpenFlapDesigner(), f);

  script.Dialog("SELECTBL").Text(StationEdit, "35").Ok();
  Command(FlapCmd::EditBreak);
  ASSERT_EQ(s().BreakCount, 3);
  EXPECT_EQ(s().CurBreak, 2);
  Command(FlapCmd::Accept);
  // An accepted station makes its break current.
  script.Dialog("SELECTBL").Text(StationEdit, "60").Ok();
  Command(FlapCmd::EditBreak);
  EXPECT_EQ(s().CurBreak, 1);
  EXPECT_EQ(s().BreakCount, 3);
  Command(FlapCmd::Save);

  for (const char* name : {"FLAPA__1.sd", "FLAPA__2.sd", "FLAPA__3.sd"}) {
    SCOPED_TRACE(name);
    std::vector<Point2> pts;
    double tc = 0.0;
    ASSERT_EQ(ReadSd(dir / name, pts, nullptr, nullptr, &tc, 59), 59);
    const std::string text = test::ReadAll(dir / name);
    EXPECT_EQ(text.rfind("@crd\n1.000000\n@tcrat\n", 0), 0u) << text;
    EXPECT_EQ(text.find("\n@coords\n"), std::string("@crd\n1.000000\n@tcrat\n0.000000").size());
    // The ratio of the points written (themselves rounded to 6 places).
    EXPECT_NEAR(tc, ThicknessOf(pts), 2.5e-6);
    EXPECT_NE(text.find("\n@hlx\n"), std::string::npos);
    const size_t keys = text.find("\n@hlx\n");
    ASSERT_NE(keys, std::string::npos);
    const std::string tail = text.substr(keys + 1);
    EXPECT_EQ(tail.substr(tail.size() - 5), "@end\n");
    EXPECT_NE(tail.find("@hly\n"), std::string::npos);
    EXPECT_NE(tail.find("@ulx\n"), std::string::npos);
    EXPECT_NE(tail.find("@llx\n"), std::string::npos);
  }
  // The .FG keeps the breaks as made, the .WI lists them along the span.
  EXPECT_EQ(FgStations(test::ReadAll(dir / "FLAPA.FG")),
            (std::vector<std::string>{"10.0000", "60.0000", "35.0000"}));
  Wing own;
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "FLAPA.WI", own, dirs, SectionStations(), missing), 3);
  EXPECT_NEAR(own.breaks[0].axis.y, 10.0, 1e-9);
  EXPECT_NEAR(own.breaks[1].axis.y, 35.0, 1e-9);
  EXPECT_NEAR(own.breaks[2].axis.y, 60.0, 1e-9);
  EXPECT_EQ(own.breaks[1].sectionFile, "FLAPA__3");
  EXPECT_EQ(s().Saved, 1);
  // Saved: Done would not ask now; Delete this flap lists its six files.
  script.Message(MsgResult::Ok, "The following files will be deleted:\n\n");
  Command(FlapCmd::DeleteFlap);
  std::string expected = "The following files will be deleted:\n\n";
  for (const char* name : {"FLAPA.FG", "FLAPA.WI", "FLAPA.FT", "FLAPA__1.sd", "FLAPA__2.sd", "FLAPA__3.sd"})
    expected += dir / name + "\n";
  EXPECT_EQ(script.LastMessage(), expected + "\nContinue?");
  EXPECT_EQ(s().BreakCount, 2);
  EXPECT_EQ(s().Breaks[0].Accepted + s().Breaks[1].Accepted, 0);
  for (const char* name : {"FLAPA.FG", "FLAPA.WI", "FLAPA__1.sd", "FLAPA__2.sd", "FLAPA__3.sd"})
    EXPECT_FALSE(fs::Exists(dir / name)) << name;
}

// The end breaks of a hinged flap are accepted from New flap on: Done
// asks, and so does New flap; its dialog's Cancel then closes the window
// without asking again.
TEST_F(FlapBreakCommands, DoneAsksBeforeDroppingAnUnsavedFlapAndOnlyOnce) {
  NewFlap(RadioCenterline, "FLAPC");
  // The shown inboard end break, accepted, copied to the outboard end.
  s().Breaks[0].HingeXC = 0.7;
  Command(FlapCmd::CopyEnd);
  EXPECT_EQ(s().CurBreak, 1);
  EXPECT_DOUBLE_EQ(s().Breaks[1].HingeXC, 0.7);
  script.Message(MsgResult::Cancel, kDiscard);
  Command(FlapCmd::Done);
  ASSERT_EQ(OpenFlapDesigner(), f);
  script.Message(MsgResult::Ok, kDiscard);
  script.Dialog("MAKEFLAP").Cancel();
  Command(FlapCmd::NewFlap);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

// A saved flap stays saved through a redraw; each change of its breaks
// makes Done ask again.
TEST_F(FlapBreakCommands, AfterASaveOnlyAChangeMakesDoneAsk) {
  NewFlap(RadioCenterline, "FLAPA");
  script.Message(MsgResult::Yes, kOutboard);
  Command(FlapCmd::Accept);
  Command(FlapCmd::Accept);
  auto show = [&](const char* station) {
    script.Dialog("SELECTBL").Text(StationEdit, station).Ok();
    Command(FlapCmd::EditBreak);
  };
  show("35");
  Command(FlapCmd::Accept);
  auto save = [&] {
    for (const char* name : {"FLAPA.WI", "FLAPA.FG"})
      if (fs::Exists(dir / name)) script.Message(MsgResult::Ok, dir / name + " exists. Overwrite?");
    Command(FlapCmd::Save);
    ASSERT_EQ(s().Saved, 1);
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"accepted again", [&] { Command(FlapCmd::Accept); }},
      {"parameters edited", [&] {
         script.Dialog("FLAPARMS").Text(109, "0.1357").Ok();
         Command(FlapCmd::EditParameters);
       }},
      {"an end copied to the other", [&] {
         show("10");
         Command(FlapCmd::CopyEnd);
       }},
      {"a break deleted", [&] {
         show("35");
         Command(FlapCmd::DeleteBreak);
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    save();
    c.change();
    script.Message(MsgResult::Cancel, kDiscard);
    Command(FlapCmd::Done);
    ASSERT_EQ(OpenFlapDesigner(), f);
  }
  save();
  Command(FlapCmd::Redraw);
  // The parameters shown and confirmed as they are (rounded in their
  // edits) change nothing.
  script.Dialog("FLAPARMS").Ok();
  Command(FlapCmd::EditParameters);
  EXPECT_EQ(s().Saved, 1);
  Command(FlapCmd::Done);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

// After "Define outboard break?" No the flap section is cleared: accepting
// again would write the cleared section over the break's file.
TEST_F(FlapBreakCommands, AcceptAfterTheOutboardQuestionWasDeclinedIsRefused) {
  NewFlap(RadioCenterline, "FLAPB");
  script.Message(MsgResult::No, kOutboard);
  Command(FlapCmd::Accept);
  const std::string written = test::ReadAll(dir / "FLAPB__1.sd");
  ASSERT_FALSE(written.empty());
  script.Message(MsgResult::Ok, "No flap section to accept");
  Command(FlapCmd::Accept);
  EXPECT_EQ(test::ReadAll(dir / "FLAPB__1.sd"), written);
}

TEST_F(FlapBreakCommands, ATrackFlapAsksForItsEndBreaksBeforeBreaksOrSaving) {
  NewFlap(RadioTrack, "TRACK");
  // Both end breaks are not accepted: each is said, then the station asked.
  script.Message(MsgResult::Ok, "End breaks must be edited, not deleted");
  script.Message(MsgResult::Ok, "End breaks must be edited, not deleted");
  script.Dialog("SELECTBL").Cancel();
  Command(FlapCmd::EditBreak);
  script.Message(MsgResult::Ok, "Define both inboard and outboard\nbreaks before saving");
  Command(FlapCmd::Save);
  script.Message(MsgResult::Ok, "End breaks must be edited, not deleted");
  Command(FlapCmd::DeleteBreak);
  EXPECT_EQ(s().BreakCount, 2);
  // Nothing built yet: Accept refuses.
  script.Message(MsgResult::Ok, "No flap section to accept");
  Command(FlapCmd::Accept);
  EXPECT_EQ(s().Breaks[0].Accepted, 0);
  script.Message(MsgResult::Ok, "Accept current break before copying");
  Command(FlapCmd::CopyEnd);
  EXPECT_EQ(s().Breaks[1].Accepted, 0);
  // Nothing accepted, the flap is dropped without a question.
  Command(FlapCmd::Done);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

TEST_F(FlapBreakCommands, UseGhostThenUseMorphKeepsTheGhostAsPlacedAtUnitChord) {
  NewFlap(RadioTrack, "TRACK");
  script.Dialog("GETFNAM").ExpectText(FnamEdit, "new____0").Cancel();
  Command(FlapCmd::UseGhost);
  EXPECT_EQ(s().UseGhost, 0);

  const std::vector<Point2> ghost = test::Naca4("0012", 30);
  ASSERT_EQ(WriteSd(dir / "G1.sd", ghost, 1.0, 0.0, 0.12), 59);
  script.Dialog("GETFNAM").Text(FnamEdit, "g1").Ok();
  Command(FlapCmd::UseGhost);
  ASSERT_EQ(s().UseGhost, 1);
  EXPECT_EQ(s().BasisColor, 11);
  Command(FlapCmd::UseMorph);
  EXPECT_EQ(s().UseMorph, 1);
  EXPECT_EQ(s().UseGhost, 0);
  ASSERT_EQ(s().GhostWork.size(), ghost.size());
  for (size_t i = 0; i < ghost.size(); ++i) {
    EXPECT_NEAR(s().GhostWork[i].x, ghost[i].x, 1e-6) << i;
    EXPECT_NEAR(s().GhostWork[i].y, ghost[i].y, 1e-6) << i;
  }
  // The morph is drawn again with its handle letters.
  const std::string drawing = DrawingText(*f->Ui().Drawing());
  EXPECT_NE(drawing.find("\"M\""), std::string::npos);
}

// A track flap's inboard break blended from a ghost at the lips given,
// accepted, and the outboard break started from it.
TEST_F(FlapBreakCommands, ABlendedTrackBreakIsAcceptedAndTheOutboardBreakStartsFromIt) {
  NewFlap(RadioTrack, "TRACK");
  ASSERT_EQ(WriteSd(dir / "G1.sd", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 59);
  script.Dialog("GETFNAM").Text(FnamEdit, "g1").Ok();
  Command(FlapCmd::UseGhost);
  // Lips at 70 % and 75 % of the 20-inch chord (leading edge at FS 95).
  s().UpperBlend = {95.0 + 14.0, 5.5};
  s().LowerBlend = {95.0 + 15.0, 4.5};
  script.Message(MsgResult::Yes, "Use existing blend points?");
  Command(FlapCmd::MarkBlend);
  ASSERT_EQ(f->modes().BlendDone, 1);
  EXPECT_EQ(f->modes().FlapShown, 1);
  script.Message(MsgResult::Yes, kOutboard);
  Command(FlapCmd::Accept);
  EXPECT_EQ(s().Breaks[0].Accepted, 1);
  EXPECT_EQ(s().Breaks[0].Basis, BasisGhost);
  EXPECT_EQ(s().Breaks[0].SdName, "TRACK__1");
  EXPECT_TRUE(fs::Exists(dir / "TRACK__1.sd"));
  EXPECT_EQ(script.LastMessage(), kOutboard);
  EXPECT_EQ(s().CurBreak, 1);
  EXPECT_EQ(s().Breaks[1].Accepted, 0);
  EXPECT_EQ(s().Breaks[1].SdName, "TRACK__1");
  EXPECT_NEAR(s().FlapChord, 0.2 * 12.0, 1e-9);
  EXPECT_NEAR(s().PlacePoint.x, 100.0 + 0.75 * 12.0, 1e-6);
}

TEST_F(FlapBreakCommands, SaveMorphWritesTheUnitMorphWithItsThicknessRatio) {
  NewFlap(RadioTrack, "TRACK");
  struct Case {
    int digits;
    double camber, thickness;
    const char* file;
  };
  for (const Case& c : {Case{4, 0.0, 0.12, "M0012.sd"}, Case{5, 0.15, 0.15, "M23015.sd"}}) {
    SCOPED_TRACE(c.file);
    s().Naca.digits = c.digits;
    s().Naca.camber = c.camber;
    s().Naca.thickness = c.thickness;
    s().UseMorph = 1;
    script.File(dir / c.file);
    Command(FlapCmd::SaveMorph);
    std::vector<Point2> pts;
    double chord = 0, tc = 0;
    ASSERT_EQ(ReadSd(dir / c.file, pts, &chord, nullptr, &tc, 100), 59);
    EXPECT_EQ(test::ReadAll(dir / c.file).rfind("@crd\n1.000000\n@tcrat\n", 0), 0u);
    EXPECT_NEAR(tc, ThicknessOf(pts), 2.5e-6);
    // Unit chord from the foremost point: nothing lies ahead of it.
    EXPECT_NEAR(pts[29].x, 0.0, 1e-6);
    EXPECT_NEAR(pts.front().x, 1.0, 1e-6);
    for (const Point2& p : pts) EXPECT_GE(p.x, -1e-6);
    if (c.digits == 4) {
      EXPECT_NEAR(tc, 0.12, 2e-3);
    }
  }
}

}  // namespace
}  // namespace vx
