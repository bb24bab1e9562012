// The flap designer's Travel menu on the headless backend, on a saved
// centerline-hinge flap FLAPA of the two-break test wing (BL 10 and 60,
// chords 20 and 12): the travel started through FLAPTRAV, the settings and
// rollers edited, the .FT file saved and opened, and the question asked
// before an unsaved travel is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "display/draw.h"
#include "display/view.h"
#include "flap/flap_window.h"
#include "flap/sections_at.h"
#include "flap/tests/flap_window_fixture.h"
#include "flap/tests/travel_fixtures.h"
#include "flap/travel_rollers.h"
#include "formats/break_sections.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/strformat.h"

namespace vx {
namespace {

enum { NameEdit = 101, InboardBL = 105, OutboardBL = 106, InboardSetback = 107, OutboardSetback = 109 };
enum { CoorX = 102, CoorY = 103, StationEdit = 102 };
constexpr const char* kDiscard = "Discard current geometry without saving?";
constexpr const char* kLeave = "Leave flap kinematics without saving?";
constexpr const char* kRollersChanged = "You have changed roller geometry at this BL.\nDo you want to save the new version?";

class TravelCommands : public test::FlapWindowTest {
 protected:
  void SetUp() override {
    FlapWindowTest::SetUp();
    if (incidences[0] != 0.0 || incidences[1] != 0.0) {
      data.wing = Wing{};
      ASSERT_EQ(test::WriteAndRead({{100.0, 10.0, 5.0, 20.0, incidences[0], 0.0, "NACA2412"},
                                    {100.0, 60.0, 5.0, 12.0, incidences[1], 0.0, "NACA2412"}},
                                   dir / "W.WI", dirs, data.wing),
                2);
    }
    f = OpenDesigner();
    ASSERT_NE(f, nullptr);
    script.Message(MsgResult::Ok, kDiscard);
    script.Dialog("MAKEFLAP").Radio(114).Text(100, "FLAPA").Ok();
    Command(FlapCmd::NewFlap);
    script.Message(MsgResult::Yes, "Define outboard break?");
    Command(FlapCmd::Accept);
    Command(FlapCmd::Accept);
    Command(FlapCmd::Save);
    ASSERT_EQ(s().Saved, 1);
  }
  void Command(int id) {
    ASSERT_TRUE(f->UserCommand(id));
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  FlapState& s() { return f->state(); }
  FlapModes& m() { return f->modes(); }
  // Travel > Edit inboard the first time, FLAPTRAV taken as it comes.
  void DefineTravel() {
    script.Dialog("FLAPTRAV").Ok();
    Command(FlapCmd::EditMaster);
    ASSERT_EQ(s().TravelDefined, 1);
  }
  void SaveTravel(const std::string& name = "FLAPA.FT") {
    script.File(dir / name);
    Command(FlapCmd::SaveTravel);
    ASSERT_EQ(s().TravelSaved, 1);
  }
  // Roller mode at `bl`.
  void ViewBL(double bl) {
    script.Dialog("SELECTBL").Text(StationEdit, std::to_string(bl)).Ok();
    Command(FlapCmd::ViewRoller);
    ASSERT_EQ(m().RollerMode, 1);
  }
  void AddRoller(double x, double y) {
    script.Dialog("GETCOOR2").Text(CoorX, std::to_string(x)).Text(CoorY, std::to_string(y)).Ok();
    Command(FlapCmd::AddSetting);
  }
  bool Ticked(int id) { return f->Ui().IsMenuItemChecked(id); }
  // The travel's file text as it would be written now.
  std::string TravelText() {
    FtHeader h;
    h.wingPath = "W.WI";
    h.flapPath = "FLAPA.FG";
    h.date = {1, 2, 26};
    return FtText(s().Travel, h);
  }

  CFlapWnd* f = nullptr;
  std::array<double, 2> incidences{0.0, 0.0};  // of the wing's two breaks
};

TEST_F(TravelCommands, FirstEditInboardCancelledLeavesNoTravel) {
  script.Dialog("FLAPTRAV").ExpectText(NameEdit, "FLAPA.FT").ExpectText(InboardBL, "10.0000")
      .ExpectText(OutboardBL, "60.0000").ExpectText(InboardSetback, "0.0000").Cancel();
  Command(FlapCmd::EditMaster);
  EXPECT_EQ(s().TravelDefined, 0);
  EXPECT_FALSE(Ticked(FlapCmd::EditMaster));
  script.Message(MsgResult::Ok, "Define inboard travel first");
  Command(FlapCmd::EditSlave);
  EXPECT_EQ(m().EditingSlave, 0);
  EXPECT_FALSE(Ticked(FlapCmd::EditSlave));
  // Nothing to lose: Done asks nothing about a travel.
  Command(FlapCmd::Done);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

// An edit cleared keeps the value it showed; the others are taken.
TEST_F(TravelCommands, FlapTravKeepsAClearedValue) {
  script.Dialog("FLAPTRAV").Text(NameEdit, "").Text(InboardBL, "").Text(OutboardBL, "50").Text(InboardSetback, "")
      .Text(OutboardSetback, "0.25").Ok();
  Command(FlapCmd::EditMaster);
  ASSERT_EQ(s().TravelDefined, 1);
  EXPECT_EQ(s().TravelName, "FLAPA.FT");
  EXPECT_EQ(s().TravelNamed, 1);
  EXPECT_EQ(s().TrackBLs, (std::array<double, 2>{10.0, 50.0}));
  EXPECT_EQ(s().LipSetbacks, (std::array<double, 2>{0.0, 0.25}));
  EXPECT_DOUBLE_EQ(s().Travel[0].TrackBL, 10.0);
  EXPECT_DOUBLE_EQ(s().Travel[1].TrackBL, 50.0);
  EXPECT_DOUBLE_EQ(s().Travel[1].LipSetback, 0.25);
  // The master shown at its nested setting, its main chord the wing's.
  EXPECT_NEAR(s().Travel[0].MainChord, 20.0, 1e-9);
  EXPECT_EQ(s().FlapLE.x, s().Travel[0].Segments[0].StartLE.x);
  EXPECT_EQ(f->Ui().StatusText(1), "BL 10.0000");
}

// This hinged flap's redraw shows the break's hinge, not the travel: Edit
// inboard draws the redrawn picture, whose wing is the main element at the
// track's buttline cut at its lips, and then the travel picture once (its
// actuator, drawn in XOR, stays on the screen). Edit a break shows the
// break again: its redraw has the break's whole section and no travel.
TEST_F(TravelCommands, EditInboardDrawsTheTravelOverTheRedrawOnce) {
  DefineTravel();
  const DrawRecord shown = *f->Ui().Drawing();
  f->RedrawFlap();
  const DrawRecord redrawn = *f->Ui().Drawing();
  ASSERT_LT(redrawn.size(), shown.size());
  EXPECT_EQ(DrawingText(DrawRecord(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(redrawn.size()))),
            DrawingText(redrawn));
  auto count = [](auto first, auto last, auto pred) { return static_cast<size_t>(std::count_if(first, last, pred)); };
  const auto travel = shown.begin() + static_cast<std::ptrdiff_t>(redrawn.size());
  const Rgb red = LineColorOf(6);
  EXPECT_EQ(count(travel, shown.end(), [&](const DrawOp& op) {
              return op.kind == DrawOp::Kind::Line && op.pen.style == PenStyle::Dash && op.rop == Rop2::XorPen;
            }),
            1u);
  EXPECT_EQ(count(travel, shown.end(), [&](const DrawOp& op) {
              return op.kind == DrawOp::Kind::Line && op.pen.style == PenStyle::Dot && op.pen.color == red;
            }),
            17u);
  // The nested flap, the flap at each segment's end, the flap at its setting.
  EXPECT_EQ(count(travel, shown.end(), [&](const DrawOp& op) {
              return op.kind == DrawOp::Kind::Polyline && op.pen.color == red && op.pts.size() == FlapSecPts;
            }),
            4u);
  // The wing: the main element from the master's upper lip.
  const FlapTrack& m = s().Travel[0];
  const IPoint lip{WorldToPlotX(m.UpperLip.x), WorldToPlotY(m.UpperLip.y)};
  auto wing = std::find_if(redrawn.begin(), redrawn.end(), [](const DrawOp& op) { return op.kind == DrawOp::Kind::Polyline; });
  ASSERT_NE(wing, redrawn.end());
  EXPECT_EQ(wing->pts.front(), lip);

  script.Dialog("SELECTBL").Text(StationEdit, "10").Ok();
  Command(FlapCmd::EditBreak);
  EXPECT_EQ(s().TravelShown, 0);
  f->RedrawFlap();
  const DrawRecord& brk = *f->Ui().Drawing();
  wing = std::find_if(brk.begin(), brk.end(), [](const DrawOp& op) { return op.kind == DrawOp::Kind::Polyline; });
  ASSERT_NE(wing, brk.end());
  const Point2 te = s().BreakSection.front();
  EXPECT_EQ(wing->pts.front(), (IPoint{WorldToPlotX(te.x), WorldToPlotY(te.y)}));
  EXPECT_NE(wing->pts.front(), lip);
  EXPECT_EQ(count(brk.begin(), brk.end(), [&](const DrawOp& op) { return op.pen.style == PenStyle::Dot; }), 0u);
}

// The travel view: from the flap's nested leading edge to as far aft of
// the main element's trailing edge as that is from the nose, down as far
// below the main element's leading edge, up to the wing's upper surface
// over the nose; widened 1.1 times, the box kept for Reset.
TEST_F(TravelCommands, TheViewIsFittedToTheTravel) {
  DefineTravel();
  const FlapTrack& m = s().Travel[0];
  const Point2 nose = m.Segments[0].StartLE;
  const double te = m.MainLE.x + m.MainChord, d = te - nose.x;
  ASSERT_NEAR(te, 115.0, 1e-9);  // the fixture wing's trailing edge at BL 10
  const ViewBox& box = s().FitBox;
  EXPECT_DOUBLE_EQ(box[1], m.MainLE.y - d);
  EXPECT_DOUBLE_EQ(box[2], nose.x);
  EXPECT_DOUBLE_EQ(box[3], te + d);
  // The top: a point of the wing's upper surface next to the nose station.
  SectionAt wing;
  ASSERT_GT(WingSectionAt(data.wing, 10.0, dirs, PlatformFlapPrompts(), wing), 0);
  size_t k = 0;
  while (k + 1 < 30 && wing.points[k + 1].x >= nose.x) ++k;
  EXPECT_TRUE(box[0] == wing.points[k].y || box[0] == wing.points[k + 1].y) << box[0];
  EXPECT_EQ(s().ResetBox, box);
  const ViewArea& a = View().area;
  const double w = a.xMax - a.xMin, h = a.yMax - a.yMin;
  const double bw = box[3] - box[2], bh = box[0] - box[1];
  EXPECT_GE(w, 1.1 * bw - 1e-9);
  EXPECT_GE(h, 1.1 * bh - 1e-9);
  EXPECT_TRUE(std::abs(w - 1.1 * bw) < 1e-9 || std::abs(h - 1.1 * bh) < 1e-9);
  EXPECT_NEAR((a.xMin + a.xMax) / 2, (box[2] + box[3]) / 2, 1e-9);
  EXPECT_NEAR((a.yMin + a.yMax) / 2, (box[0] + box[1]) / 2, 1e-9);
}

TEST_F(TravelCommands, MenuTicksFollowTheTravelModes) {
  DefineTravel();
  EXPECT_TRUE(Ticked(FlapCmd::EditMaster));
  EXPECT_FALSE(Ticked(FlapCmd::EditSlave));
  Command(FlapCmd::EditSlave);
  EXPECT_FALSE(Ticked(FlapCmd::EditMaster));
  EXPECT_TRUE(Ticked(FlapCmd::EditSlave));
  ViewBL(35);
  EXPECT_TRUE(Ticked(FlapCmd::ViewRoller));
  EXPECT_FALSE(Ticked(FlapCmd::EditMaster) || Ticked(FlapCmd::EditSlave));
  EXPECT_EQ(m().EditingMaster + m().EditingSlave, 0);
  // Between the tracks there is no actuator: the Act pane is empty.
  EXPECT_EQ(f->Ui().StatusText(1), "BL 35.0000");
  EXPECT_EQ(f->Ui().StatusText(3), "");
  Command(FlapCmd::ViewRoller);
  EXPECT_EQ(m().RollerMode, 0);
  EXPECT_FALSE(Ticked(FlapCmd::ViewRoller));
  Command(FlapCmd::EditMaster);
  EXPECT_TRUE(Ticked(FlapCmd::EditMaster));
  // At a track's own buttline the Act pane shows.
  ViewBL(10);
  EXPECT_EQ(f->Ui().StatusText(3), "Act 0.0");
  EXPECT_FALSE(Ticked(FlapCmd::EditMaster));
}

// Every travel edit after a save leaves the travel unsaved, and File >
// Done, New flap and Open .FG then ask before dropping it (Cancel keeps
// it); a saved travel goes without a question.
TEST_F(TravelCommands, AnEditAfterASaveMakesLeavingAsk) {
  DefineTravel();
  EXPECT_EQ(s().TravelSaved, 0);
  SaveTravel();
  EXPECT_TRUE(fs::Exists(dir / "FLAPA.FT"));
  EXPECT_EQ(s().TravelName, dir / "FLAPA.FT");
  // The flap's own name keeps its extension across the travel save.
  EXPECT_EQ(s().FlapName, "FLAPA");

  // A setting halfway along the first segment, at 5 degrees.
  auto halfway = [this] {
    const TravelSegment& g = s().Travel[0].Segments[0];
    s().FlapLE = {(g.StartLE.x + g.EndLE.x) / 2, (g.StartLE.y + g.EndLE.y) / 2};
    s().FlapIncidence = (g.StartIncidence + g.EndIncidence) / 2;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"add", [&] {
         halfway();
         Command(FlapCmd::AddSetting);
         EXPECT_EQ(s().Travel[0].SegmentCount(), 3);
       }},
      {"replace", [&] {
         s().FlapLE = s().Travel[0].Segments[1].EndLE;
         script.Dialog("GETCOOR2").Text(CoorX, std::to_string(s().FlapLE.x - 0.05)).Ok();
         Command(FlapCmd::ReplaceSetting);
       }},
      {"delete", [&] {
         s().FlapLE = s().Travel[0].Segments[0].EndLE;
         Command(FlapCmd::DeleteSetting);
       }},
      {"rollers stored", [&] {
         ViewBL(10);
         AddRoller(s().Travel[0].Segments[0].StartLE.x + 1, s().Travel[0].Segments[0].StartLE.y);
         // Esc leaves roller mode; OK saves the travel with the new roller.
         script.Message(MsgResult::Ok, kRollersChanged);
         script.File(dir / "FLAPA.FT");
         f->OnChar(27);
         EXPECT_TRUE(script.Empty()) << script.Pending();
         EXPECT_EQ(s().Travel[0].RollerCount(), 1);
         EXPECT_EQ(m().RollerMode, 0);
         // Saved as it was stored; the next edit makes it unsaved.
         ASSERT_EQ(s().TravelSaved, 1);
         halfway();
         Command(FlapCmd::AddSetting);
         // The stored roller follows the new settings.
         EXPECT_EQ(s().Travel[0].Rollers[0].StepCount(), s().Travel[0].SegmentCount());
       }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    SaveTravel();
    Command(FlapCmd::EditMaster);
    edit();
    EXPECT_EQ(s().TravelSaved, 0);
  }
  // The shown track was drawn again, so the flap's own question comes first.
  for (int id : {FlapCmd::Done, FlapCmd::NewFlap, FlapCmd::OpenFG}) {
    SCOPED_TRACE(id);
    script.Message(MsgResult::Ok, kDiscard);
    script.Message(MsgResult::Cancel, kLeave);
    Command(id);
    ASSERT_EQ(OpenFlapDesigner(), f);
    EXPECT_EQ(s().TravelDefined, 1);
  }
  script.Message(MsgResult::Ok, kDiscard);
  script.Message(MsgResult::Ok, kLeave);
  Command(FlapCmd::Done);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

TEST_F(TravelCommands, ASavedTravelIsDroppedWithoutAQuestion) {
  DefineTravel();
  SaveTravel();
  // Only the flap's own question: the picture was drawn since its save.
  script.Message(MsgResult::Ok, kDiscard);
  Command(FlapCmd::Done);
  EXPECT_EQ(OpenFlapDesigner(), nullptr);
}

TEST_F(TravelCommands, SettingEditsRefusedWhereTheyCannotBe) {
  DefineTravel();
  const std::string before = TravelText();
  s().FlapLE = s().Travel[0].Segments[0].StartLE;
  script.Message(MsgResult::Ok, "Nested setting cannot be changed");
  Command(FlapCmd::ReplaceSetting);
  script.Message(MsgResult::Ok, "Nested setting cannot be deleted");
  Command(FlapCmd::DeleteSetting);
  Command(FlapCmd::EditSlave);
  s().FlapLE = s().Travel[1].Segments[0].EndLE;
  script.Message(MsgResult::Ok, "Only the full-flap setting can be replaced\non the outboard end");
  Command(FlapCmd::ReplaceSetting);
  script.Message(MsgResult::Ok, "You cannot add a setting to the outboard track");
  Command(FlapCmd::AddSetting);
  EXPECT_EQ(TravelText(), before);
  EXPECT_EQ(s().TravelSaved, 0);
}

// The slave's full-flap setting replaced is derived again from the master
// right after: the slave always follows the master.
TEST_F(TravelCommands, ReplacingTheSlavesFullFlapSettingIsDerivedAgain) {
  DefineTravel();
  Command(FlapCmd::EditSlave);
  const FlapTrack slave = s().Travel[1];
  s().FlapLE = slave.Segments.back().EndLE;
  script.Dialog("GETCOOR2").Text(CoorX, std::to_string(s().FlapLE.x - 0.3)).Text(CoorY, "-0.5").Ok();
  Command(FlapCmd::ReplaceSetting);
  const TravelSegment& last = s().Travel[1].Segments.back();
  EXPECT_NEAR(last.EndLE.x, slave.Segments.back().EndLE.x, 1e-9);
  EXPECT_NEAR(last.EndLE.y, slave.Segments.back().EndLE.y, 1e-9);
  EXPECT_NEAR(s().ViewTrack.Segments.back().EndLE.x, slave.Segments.back().EndLE.x, 1e-9);
}

TEST_F(TravelCommands, AFifthRollerAtOneButtlineIsRefused) {
  DefineTravel();
  ViewBL(35);
  const Point2 le = s().ViewTrack.Segments[0].StartLE;
  for (int k = 0; k < 4; ++k) AddRoller(le.x + 0.2 * k, le.y - 0.1);
  ASSERT_EQ(s().WorkRollers.size(), 4u);
  EXPECT_EQ(s().RollersChanged, 1);
  script.Message(MsgResult::Ok, "Too many rollers at this BL");
  Command(FlapCmd::AddSetting);
  EXPECT_EQ(s().WorkRollers.size(), 4u);
  // Each roller was laid on the view track at BL 35.
  for (const FlapRoller& r : s().WorkRollers) {
    EXPECT_DOUBLE_EQ(r.RollerBL, 35.0);
    EXPECT_EQ(r.StepCount(), s().Travel[0].SegmentCount());
  }
  // Leaving with Cancel keeps the master's rollers as they were.
  script.Message(MsgResult::Cancel, kRollersChanged);
  Command(FlapCmd::ViewRoller);
  EXPECT_EQ(s().Travel[0].RollerCount(), 0);
  EXPECT_TRUE(s().WorkRollers.empty());
  EXPECT_EQ(s().RollersChanged, 0);
}

// Each track, the view track and the working rollers own their roller
// steps: replacing or freeing one never touches another's (run under
// ASan).
TEST_F(TravelCommands, TracksOwnTheirRollerSteps) {
  DefineTravel();
  ViewBL(10);
  const Point2 le = s().ViewTrack.Segments[0].StartLE;
  AddRoller(le.x + 0.5, le.y - 0.2);
  AddRoller(le.x + 1.0, le.y - 0.2);
  script.Message(MsgResult::Ok, kRollersChanged);
  script.File(dir / "FLAPA.FT");
  Command(FlapCmd::ViewRoller);
  ASSERT_EQ(s().Travel[0].RollerCount(), 2);
  const std::string filed = TravelText();
  // The master shown before its rollers were stored is not copied back
  // over them.
  Command(FlapCmd::EditSlave);
  ASSERT_EQ(s().Travel[0].RollerCount(), 2);
  EXPECT_EQ(TravelText(), filed);
  // Show the master, edit the slave, then replace and free the view track.
  Command(FlapCmd::EditMaster);
  Command(FlapCmd::EditSlave);
  ViewBL(35);
  Command(FlapCmd::ViewRoller);
  FreeRollers(s());
  s().ViewTrack = FlapTrack{};
  Command(FlapCmd::EditMaster);
  // The master's rollers read and saved again, unchanged.
  ASSERT_EQ(s().Travel[0].RollerCount(), 2);
  EXPECT_EQ(s().Travel[0].Rollers[1].Steps[0].Center.x, le.x + 1.0);
  EXPECT_EQ(TravelText(), filed);
  SaveTravel("AGAIN.FT");
  EXPECT_EQ(test::ReadAll(dir / "AGAIN.FT").substr(test::ReadAll(dir / "AGAIN.FT").find("Travel segments")),
            test::ReadAll(dir / "FLAPA.FT").substr(test::ReadAll(dir / "FLAPA.FT").find("Travel segments")));
}

// Rollers stored at one buttline survive a later save made while another
// track is shown or after roller mode was left, and follow the settings.
TEST_F(TravelCommands, StoredRollersSurviveASaveFromAnotherTrack) {
  DefineTravel();
  ViewBL(35);
  const Point2 le = s().ViewTrack.Segments[0].StartLE;
  AddRoller(le.x + 0.5, le.y - 0.2);
  script.Message(MsgResult::Ok, kRollersChanged);
  script.File(dir / "FLAPA.FT");
  f->OnChar(27);
  ASSERT_EQ(s().Travel[0].RollerCount(), 1);
  EXPECT_TRUE(s().WorkRollers.empty());
  // Saved with no rollers held (roller mode left) and with the master's
  // (none at BL 10) held.
  s().TravelSaved = 0;
  SaveTravel();
  EXPECT_EQ(s().Travel[0].RollerCount(), 1);
  Command(FlapCmd::EditMaster);
  const TravelSegment g = s().Travel[0].Segments[0];
  s().FlapLE = {(g.StartLE.x + g.EndLE.x) / 2, (g.StartLE.y + g.EndLE.y) / 2};
  s().FlapIncidence = (g.StartIncidence + g.EndIncidence) / 2;
  Command(FlapCmd::AddSetting);
  SaveTravel();
  ASSERT_EQ(s().Travel[0].RollerCount(), 1);
  const FlapRoller& r = s().Travel[0].Rollers[0];
  EXPECT_DOUBLE_EQ(r.RollerBL, 35.0);
  EXPECT_EQ(r.Steps[0].Center.x, le.x + 0.5);
  EXPECT_EQ(r.StepCount(), 3);
}

// A travel saved, opened again, shown on both tracks and saved unchanged
// is the same file: the file's settings are not derived again from their
// rounded values.
TEST_F(TravelCommands, ATravelOpenedAndSavedUnchangedIsTheSameFile) {
  DefineTravel();
  ViewBL(35);
  const Point2 le = s().ViewTrack.Segments[0].StartLE;
  AddRoller(le.x + 0.4321, le.y - 0.1234);
  script.Message(MsgResult::Ok, kRollersChanged);
  script.File(dir / "FLAPA.FT");
  f->OnChar(27);
  ASSERT_EQ(s().Travel[0].RollerCount(), 1);
  script.File(dir / "FLAPA.FT");
  Command(FlapCmd::OpenFT);
  Command(FlapCmd::EditMaster);
  Command(FlapCmd::EditSlave);
  Command(FlapCmd::EditMaster);
  SaveTravel("AGAIN.FT");
  EXPECT_EQ(test::ReadAll(dir / "AGAIN.FT"), test::ReadAll(dir / "FLAPA.FT"));
}

// File > New flap drops the travel with its rollers.
TEST_F(TravelCommands, NewFlapDropsTheTravel) {
  DefineTravel();
  SaveTravel();
  script.Message(MsgResult::Ok, kDiscard);
  script.Dialog("MAKEFLAP").Radio(114).Text(100, "FLAPB").Ok();
  Command(FlapCmd::NewFlap);
  EXPECT_EQ(s().TravelDefined, 0);
  EXPECT_EQ(s().TravelSaved, 0);
  EXPECT_TRUE(s().Travel[0].Segments.empty());
  EXPECT_TRUE(s().ViewTrack.Segments.empty());
  EXPECT_TRUE(s().WorkRollers.empty());
}

// A file that cannot be read is dumped to err.ft; the open travel stays,
// saved or not as it was.
TEST_F(TravelCommands, AFailedOpenKeepsTheOpenTravel) {
  const std::string cwd = fs::CurrentDir();
  ASSERT_TRUE(fs::SetCurrentDir(dir.path()));
  DefineTravel();
  SaveTravel();
  test::WriteAll(dir / "BAD.FT", "Wing: W\nFlap: FLAPA\nFiled: 1/2/26\n\n\nTravel segments: 0\n");
  for (int saved : {1, 0}) {
    SCOPED_TRACE(saved);
    s().TravelSaved = saved;
    const std::string before = TravelText();
    const std::array<double, 2> setbacks = s().LipSetbacks;
    script.File(dir / "BAD.FT");
    script.Message(MsgResult::Ok, fs::ShownName(dir / "BAD.FT") + " is defective: Travel segments (0) must be at least 1");
    script.Message(MsgResult::Ok, "Error reading .FT file\nWriting ERR.FT");
    Command(FlapCmd::OpenFT);
    EXPECT_EQ(TravelText(), before);
    EXPECT_EQ(s().TravelSaved, saved);
    EXPECT_EQ(s().TravelDefined, 1);
    EXPECT_EQ(s().LipSetbacks, setbacks);
    EXPECT_TRUE(fs::Exists(dir / "err.ft"));
  }
  script.FileTyped(dir / "NONE.FT");
  script.Message(MsgResult::Ok, "NONE.FT not found.");
  Command(FlapCmd::OpenFT);
  fs::SetCurrentDir(cwd);
}

// A travel filed for another wing is opened with a warning; its settings
// are the file's, its main element the current wing's.
TEST_F(TravelCommands, ATravelFiledForAnotherWingWarnsAndIsKept) {
  DefineTravel();
  const TravelSegment g = s().Travel[0].Segments[0];
  s().FlapLE = {(g.StartLE.x + g.EndLE.x) / 2, (g.StartLE.y + g.EndLE.y) / 2};
  s().FlapIncidence = (g.StartIncidence + g.EndIncidence) / 2;
  Command(FlapCmd::AddSetting);
  SaveTravel();
  std::string text = test::ReadAll(dir / "FLAPA.FT");
  ASSERT_EQ(text.rfind("Wing: W\n", 0), 0u) << text.substr(0, 40);
  text.replace(0, 8, "Wing: OTHER\n");
  // The file's main element is not read back: it comes from the wing.
  const size_t le = text.find("Main element l.e.: ");
  text.replace(le, text.find('\n', le) - le, "Main element l.e.: 1.0,2.0");
  test::WriteAll(dir / "OTHER.FT", text);
  // Opened over the travel with that setting deleted again.
  Command(FlapCmd::DeleteSetting);
  ASSERT_EQ(s().Travel[0].SegmentCount(), 2);
  const Point2 mainLE = s().Travel[0].MainLE;
  script.File(dir / "OTHER.FT");
  script.Message(MsgResult::Ok, "Filed travel may not match the current wing");
  Command(FlapCmd::OpenFT);
  EXPECT_EQ(s().Travel[0].SegmentCount(), 3);
  EXPECT_EQ(s().Travel[0].WingName, "OTHER");
  EXPECT_NEAR(s().Travel[0].MainLE.x, mainLE.x, 1e-9);
  EXPECT_NEAR(s().Travel[0].MainLE.y, mainLE.y, 1e-9);
  EXPECT_EQ(s().TravelSaved, 1);
  EXPECT_EQ(s().TravelName, dir / "OTHER.FT");
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The same flap on a wing with 2 and 1 degrees of incidence: the travel's
// chord plane is turned against the wing's axes.
class TravelOnIncidence : public TravelCommands {
 protected:
  TravelOnIncidence() { incidences = {2.0, 1.0}; }
  // The flap's own wing as saved.
  Wing FlapWingRead() {
    Wing own;
    MissingSections missing;
    EXPECT_GT(ReadWi(dir / "FLAPA.WI", own, dirs, SectionStations(), missing), 0);
    return own;
  }
  // The distance from p to the outline `line` (its segments).
  static double DistanceTo(const std::vector<Point2>& line, const Point2& p) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Point2 a = line[i], b = line[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
  }
  // The laid-flat flap section `flat` with its nose at `le`, turned by
  // `incidence` (degrees, trailing edge down).
  static std::vector<Point2> Placed(const std::vector<Point2>& flat, const Point2& le, double incidence) {
    std::vector<Point2> out;
    for (const Point2& q : flat) {
      const Point2 t = test::Clockwise(q, Point2{}, incidence);
      out.push_back({le.x + t.x, le.y + t.y});
    }
    return out;
  }
};

// The nested flap of each track is the designed flap: the flap section at
// the track's buttline laid flat and placed at the nested leading edge and
// incidence gives the section in the chord plane back; at the master's
// buttline (a flap break) that is the section the designer built there, to
// the precision of its section file.
TEST_F(TravelOnIncidence, TheNestedFlapIsTheDesignedFlap) {
  script.Dialog("SELECTBL").Text(StationEdit, "10").Ok();
  Command(FlapCmd::EditBreak);
  const std::vector<Point2> built = s().FlapSection;
  ASSERT_EQ(built.size(), FlapSecPts);
  DefineTravel();
  const Wing own = FlapWingRead();
  for (int t : {0, 1}) {
    SCOPED_TRACE(t);
    const FlapTrack& k = s().Travel[static_cast<size_t>(t)];
    SectionAt designed;
    ASSERT_EQ(WingSectionAt(own, k.TrackBL, dirs, PlatformFlapPrompts(), designed), static_cast<int>(FlapSecPts));
    FlapSectionAtResult flat;
    ASSERT_GT(FlapSectionAt(own, k.TrackBL, dirs, PlatformFlapPrompts(), Point2{}, flat), 0);
    const TravelSegment& nested = k.Segments.front();
    const std::vector<Point2> placed = Placed(flat.points, nested.StartLE, nested.StartIncidence);
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].x, designed.points[i].x, 1e-9) << i;
      EXPECT_NEAR(placed[i].y, designed.points[i].y, 1e-9) << i;
      if (t == 0) {
        EXPECT_LT(DistanceTo(built, placed[i]), 0.005) << i;
      }
    }
  }
  EXPECT_EQ(f->Ui().StatusText(4), StrFormat("Ang %.2f", s().Travel[0].Segments[0].StartIncidence));
}

// At every setting the flap drawn is the nested flap carried there by the
// segments' turns about their pivots (a straight segment moves it along):
// each flap outline of the travel picture is one of those.
TEST_F(TravelOnIncidence, EachSettingIsTheNestedFlapTurnedAboutThePivots) {
  DefineTravel();
  const FlapTrack& m = s().Travel[0];
  std::vector<Point2> flap = Placed(s().MorphSection, m.Segments[0].StartLE, m.Segments[0].StartIncidence);
  std::vector<std::vector<Point2>> settings = {flap};
  for (const TravelSegment& g : m.Segments) {
    for (Point2& p : flap)
      p = g.Straight ? Point2{p.x + g.EndLE.x - g.StartLE.x, p.y + g.EndLE.y - g.StartLE.y}
                     : test::Clockwise(p, g.Pivot, g.EndIncidence - g.StartIncidence);
    const std::vector<Point2> placed = Placed(s().MorphSection, g.EndLE, g.EndIncidence);
    for (size_t i = 0; i < flap.size(); ++i) {
      EXPECT_NEAR(placed[i].x, flap[i].x, 1e-9);
      EXPECT_NEAR(placed[i].y, flap[i].y, 1e-9);
    }
    settings.push_back(flap);
  }
  // The picture's flap outlines, each within a plot unit of a setting.
  const DrawRecord& shown = *f->Ui().Drawing();
  const Rgb red = LineColorOf(6);
  int outlines = 0;
  for (const DrawOp& op : shown) {
    if (op.kind != DrawOp::Kind::Polyline || op.pen.color != red || op.pts.size() != FlapSecPts) continue;
    ++outlines;
    const bool matches = std::any_of(settings.begin(), settings.end(), [&](const std::vector<Point2>& at) {
      for (size_t i = 0; i < at.size(); ++i)
        if (std::abs(op.pts[i].x - WorldToPlotX(at[i].x)) > 1 || std::abs(op.pts[i].y - WorldToPlotY(at[i].y)) > 1)
          return false;
      return true;
    });
    EXPECT_TRUE(matches) << "outline " << outlines;
  }
  EXPECT_EQ(outlines, static_cast<int>(settings.size()) + 1);
}

// View BL away and back at the master's buttline builds the view track
// there again: it is the master's.
TEST_F(TravelOnIncidence, ViewBLAtTheMastersButtlineGivesTheMaster) {
  DefineTravel();
  ViewBL(30);
  Command(FlapCmd::ViewRoller);
  ASSERT_EQ(m().RollerMode, 0);
  ViewBL(10);
  const FlapTrack& m = s().Travel[0];
  const FlapTrack& v = s().ViewTrack;
  ASSERT_EQ(v.Segments.size(), m.Segments.size());
  EXPECT_DOUBLE_EQ(v.TrackBL, 10.0);
  for (size_t k = 0; k < m.Segments.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(v.Segments[k].StartIncidence, m.Segments[k].StartIncidence, 1e-9);
    EXPECT_NEAR(v.Segments[k].EndIncidence, m.Segments[k].EndIncidence, 1e-9);
    EXPECT_NEAR(v.Segments[k].StartLE.x, m.Segments[k].StartLE.x, 1e-9);
    EXPECT_NEAR(v.Segments[k].StartLE.y, m.Segments[k].StartLE.y, 1e-9);
    EXPECT_NEAR(v.Segments[k].EndLE.x, m.Segments[k].EndLE.x, 1e-9);
    EXPECT_NEAR(v.Segments[k].EndLE.y, m.Segments[k].EndLE.y, 1e-9);
  }
  EXPECT_EQ(f->Ui().StatusText(4), StrFormat("Ang %.2f", m.Segments[0].StartIncidence));
}

}  // namespace
}  // namespace vx
