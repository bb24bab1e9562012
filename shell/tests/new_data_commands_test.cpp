#include "shell/new_data_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/line_editor.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::ReadAll;

namespace {

constexpr int kNewBody = 10011, kNewWing = 10205, kDiscard = 10002;

class NewData : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    // The section every new wing names.
    std::filesystem::copy_file(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/N0012.SD", dir / "N0012.SD");
    NewBodySettings() = NewBodyShape{};
    NewWingSettings() = NewWingShape{};
  }
  void TearDown() override {
    wnd.reset();
    ClearLocalTime();
    test::FileTest::TearDown();
  }
  CMainWnd& Start() {
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    return *wnd;
  }
  // The editor that a new body or wing opens in, closed with Done.
  void CloseEditor() {
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->EditDone();
  }
  std::unique_ptr<CMainWnd> wnd;
};

TEST_F(NewData, NewBodyBecomesTheDataSet) {
  CMainWnd& w = Start();
  Records& r = w.records();
  // The dialog shows the FS range as the ends; an empty aft FS gives 100.
  script.Dialog("NSTRIPS")
      .ExpectText(NStripsCtl::ForeFs, "0.0000")
      .ExpectText(NStripsCtl::AftWl, "0.0000")
      .ExpectText(NStripsCtl::Strips, "3")
      .Text(NStripsCtl::AftFs, "")
      .Ok();
  script.Dialog("PICKML").Cancel();  // the line editor opens on it
  ASSERT_TRUE(w.SendCommand(kNewBody));
  CloseEditor();
  const DataSet& set = w.data();
  EXPECT_EQ(set.BodyCount, 1);
  EXPECT_EQ(set.bodyNames[0], "NEW");
  EXPECT_EQ(set.parts[0].kind, BodyKind::Bottom);
  EXPECT_EQ(set.parts[0].lineCount(), 7);
  EXPECT_EQ(set.SymmetricSet, 1);
  EXPECT_EQ(set.values[0].size(), 7u);
  EXPECT_EQ(set.perLine.size(), 9u);
  for (int slot : {ConstSlot::RangeFore, ConstSlot::Start, ConstSlot::RangeResetStart}) EXPECT_EQ(r.c(slot), 0.0);
  for (int slot : {ConstSlot::RangeAft, ConstSlot::Stop, ConstSlot::RangeResetStop}) EXPECT_EQ(r.c(slot), 100.0);
  EXPECT_FALSE(w.DataSaved());
  EXPECT_EQ(r.option(OptionSlot::ATypeBody), 0);  // the request options live for one command
  EXPECT_EQ(r.option(OptionSlot::BTypeBody), 0);

  // A second new body is refused while this one is loaded.
  script.Message(MsgResult::Ok, "Discard current body data before creating a new body");
  ASSERT_TRUE(w.SendCommand(kNewBody));
  EXPECT_EQ(w.data().parts[0].lineCount(), 7);

  // The dialog remembers the last body's layout and shows its ends.
  ASSERT_TRUE(w.SendCommand(kDiscard));
  script.Dialog("NSTRIPS")
      .ExpectText(NStripsCtl::AftFs, "100.0000")
      .Radio(NStripsCtl::AType)
      .Text(NStripsCtl::ForeBl, "")
      .Check(NStripsCtl::Symmetric, true)
      .Ok();
  script.Dialog("PICKML").Cancel();  // the line editor opens on it
  ASSERT_TRUE(w.SendCommand(kNewBody));
  CloseEditor();
  EXPECT_EQ(w.data().parts[0].kind, BodyKind::Strips);
  EXPECT_EQ(w.data().parts[0].lineCount(), 17);
  EXPECT_TRUE(w.data().parts[0].symmetric);
  EXPECT_EQ(w.data().frames[0].segments.size(), 3u);
}

TEST_F(NewData, CancelledNewBodyKeepsRangeAndNames) {
  CMainWnd& w = Start();
  Records& r = w.records();
  r.c(ConstSlot::RangeFore) = 10.0;
  r.c(ConstSlot::RangeAft) = 60.0;
  script.Dialog("NSTRIPS").ExpectText(NStripsCtl::AftFs, "60.0000").Text(NStripsCtl::ForeFs, "20").Cancel();
  ASSERT_TRUE(w.SendCommand(kNewBody));
  EXPECT_EQ(r.c(ConstSlot::RangeFore), 10.0);
  EXPECT_EQ(r.c(ConstSlot::RangeAft), 60.0);
  EXPECT_EQ(w.data().BodyCount, 0);
  EXPECT_EQ(w.data().bodyNames[0], "");
  EXPECT_TRUE(w.DataSaved());

  // A body of no length or running backwards, or an end that is no number,
  // is refused in the dialog, which stays open for a better value.
  script.Dialog("NSTRIPS")
      .Text(NStripsCtl::ForeFs, "50")
      .Text(NStripsCtl::AftFs, "50")
      .Ok()
      .Text(NStripsCtl::AftFs, "20")
      .Ok()
      .Text(NStripsCtl::AftFs, "7x")
      .Ok()
      .Text(NStripsCtl::AftFs, "75")
      .Ok();
  script.Message(MsgResult::Ok, "The aft end FS must be greater than the fore end FS");
  script.Message(MsgResult::Ok, "The aft end FS must be greater than the fore end FS");
  script.Message(MsgResult::Ok, "Aft end FS: \"7x\" is not a number");
  script.Dialog("PICKML").Cancel();  // the line editor opens on it
  ASSERT_TRUE(w.SendCommand(kNewBody));
  CloseEditor();
  EXPECT_EQ(r.c(ConstSlot::RangeFore), 50.0);
  EXPECT_EQ(r.c(ConstSlot::Stop), 75.0);
}

TEST_F(NewData, EmptyAftFsByUnits) {
  struct Case {
    UnitSystem units;
    double aft;
  };
  for (const Case c : {Case{UnitSystem::English, 105.0}, Case{UnitSystem::Metric, 15.0},
                       Case{UnitSystem::Millimetric, 10005.0}}) {
    Records r(c.units);
    Body body;
    script.Dialog("NSTRIPS").Text(NStripsCtl::ForeFs, "5").Text(NStripsCtl::AftFs, "").Ok();
    int resets = 0;
    ASSERT_EQ(NewBody(r, body, nullptr, [&] { ++resets; }), 7);
    EXPECT_EQ(body.lines[0].segments[0].aftEnd.x, c.aft);
    EXPECT_EQ(r.c(ConstSlot::RangeAft), c.aft);
    EXPECT_EQ(resets, 1);
  }
}

TEST_F(NewData, StripFieldsServeAnATypeOnly) {
  Records r;
  Body body;
  // B type (the first choice): strips, BLs and "Symmetrical" are disabled.
  for (int id : {NStripsCtl::Strips, NStripsCtl::ForeBl, NStripsCtl::AftBl}) {
    script.Clear();
    script.Dialog("NSTRIPS").Text(NStripsCtl::AftFs, "10").Text(id, "4").Ok();
    EXPECT_THROW(NewBody(r, body, nullptr, {}), ScriptError) << id;
  }
  script.Clear();
  script.Dialog("NSTRIPS").Text(NStripsCtl::AftFs, "10").Check(NStripsCtl::Symmetric, false).Ok();
  EXPECT_THROW(NewBody(r, body, nullptr, {}), ScriptError);
  // Choosing A type enables them, B type again disables them.
  script.Clear();
  script.Dialog("NSTRIPS")
      .Text(NStripsCtl::AftFs, "10")
      .Radio(NStripsCtl::AType)
      .Text(NStripsCtl::Strips, "4")
      .Radio(NStripsCtl::BType)
      .Text(NStripsCtl::Strips, "5")
      .Ok();
  EXPECT_THROW(NewBody(r, body, nullptr, {}), ScriptError);
  script.Clear();
  // No strips is refused with the dialog open.
  DialogAnswer& d = script.Dialog("NSTRIPS");
  d.Text(NStripsCtl::AftFs, "10").Radio(NStripsCtl::AType).Text(NStripsCtl::Strips, "0").Ok();
  script.Message(MsgResult::Ok, "Strips: \"0\" is outside 1 to 999");
  d.Text(NStripsCtl::Strips, "4").Ok();
  EXPECT_EQ(NewBody(r, body, nullptr, {}), 22);
  EXPECT_TRUE(script.Empty()) << script.Pending();
}

TEST_F(NewData, NewWingIsWrittenAndReadBack) {
  SetLocalTime({2026, 3, 4, 9, 0, 0});
  CMainWnd& w = Start();
  script.Dialog("NEWWING")
      .ExpectText(NewWingCtl::Axis, "0.0000,0.0000,0.0000")
      .ExpectText(NewWingCtl::Length, "100.0000")
      .ExpectText(NewWingCtl::RootChord, "30.0000")
      .ExpectText(NewWingCtl::Taper, "1.0000")
      .ExpectText(NewWingCtl::Panels, "2")
      .Text(NewWingCtl::Taper, "0.5")
      .Ok();
  script.Dialog("PICKML").Cancel();  // the line editor opens on it
  ASSERT_TRUE(w.SendCommand(kNewWing));
  CloseEditor();
  EXPECT_EQ(ReadAll(dir / "tempwing.wi"),
            "Date: 3/4/26\n\nBreaks: 2\n\n"
            "Break 1\n\nAxis: 0.0000,0.0000,0.0000\nAxis/chord: 0.0000\nChord: 30.0000\n"
            "Incidence: 0.0\nCant: *\nSection file: N0012\nT/C ratio: 0.12\nSpars: 0\n"
            "Panel rib angles: *\n\n"
            "Break 2\n\nAxis: 0.0000,100.0000,0.0000\nAxis/chord: 0.0000\nChord: 15.0000\n"
            "Incidence: 0.0\nCant: *\nSection file: N0012\nT/C ratio: 0.12\nSpars: 0\n");
  const DataSet& set = w.data();
  ASSERT_EQ(set.wing.breakCount(), 2);
  EXPECT_EQ(set.WingFileName, "NEW");
  EXPECT_EQ(set.wing.breaks[0].chord, 30.0);
  EXPECT_EQ(set.wing.breaks[1].chord, 15.0);
  EXPECT_EQ(set.wing.breaks[1].axis.y, 100.0);
  // The leading edge lies at the axis (axis x/c 0), the trailing edge a
  // chord aft of it.
  EXPECT_NEAR(set.wing.breaks[1].trailingEdge.x, 15.0, 1e-9);
  EXPECT_FALSE(w.DataSaved());
  // With no body, the range follows the span.
  EXPECT_EQ(w.records().c(ConstSlot::Start), 0.0);
  EXPECT_EQ(w.records().c(ConstSlot::Stop), 100.0);

  script.Message(MsgResult::Ok, "Discard current wing data before creating a new wing");
  ASSERT_TRUE(w.SendCommand(kNewWing));
  EXPECT_EQ(w.data().wing.breakCount(), 2);
}

// The new wing's file over an older one of its name: each failing step of
// the replacement leaves the old file as it was and is said.
TEST_F(NewData, TheNewWingFileReplacesAnOldOneWholeOrNotAtAll) {
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  test::CheckReplacingWriters(dir / "faults/",
                              {{"tempwing.wi", [](const std::string& p) { return WriteNewWingFile(p, NewWingShape{}); },
                                said("Unable to write "), said("Unable to replace ")}});
}

TEST_F(NewData, NewWingFailures) {
  CMainWnd& w = Start();
  // Cancel: no wing.
  script.Dialog("NEWWING").Cancel();
  script.Message(MsgResult::Ok, "No wing data loaded");
  ASSERT_TRUE(w.SendCommand(kNewWing));
  EXPECT_EQ(w.data().wing.breakCount(), 0);
  EXPECT_FALSE(fs::Exists(dir / "tempwing.wi"));

  // An axis of other than three numbers, fewer than two panels, a chord of
  // 0, or a chord or panel count that is no number, is refused in the
  // dialog; an empty axis is the origin.
  script.Dialog("NEWWING")
      .Text(NewWingCtl::Axis, "5,6")
      .Ok()
      .Text(NewWingCtl::Axis, "5,nan,1")
      .Ok()
      .Text(NewWingCtl::Axis, "")
      .Text(NewWingCtl::Panels, "1")
      .Ok()
      .Text(NewWingCtl::Panels, "2")
      .Text(NewWingCtl::RootChord, "0")
      .Ok()
      .Text(NewWingCtl::RootChord, "1O")
      .Ok()
      .Text(NewWingCtl::RootChord, "20")
      .Text(NewWingCtl::Panels, "two")
      .Ok()
      .Text(NewWingCtl::Panels, "2")
      .Ok();
  script.Message(MsgResult::Ok, "Axis inboard x,y,z takes 3 numbers: \"5,6\" was typed");
  script.Message(MsgResult::Ok, "Axis inboard x,y,z: \"nan\" is not a number");
  script.Message(MsgResult::Ok, "Number of panels: \"1\" is outside 2 to 1000");
  script.Message(MsgResult::Ok, "Root chord and taper ratio must be greater than 0");
  script.Message(MsgResult::Ok, "Root chord: \"1O\" is not a number");
  script.Message(MsgResult::Ok, "Number of panels: \"two\" is not a whole number from 2 to 1000");
  script.Dialog("PICKML").Cancel();  // the line editor opens on it
  ASSERT_TRUE(w.SendCommand(kNewWing));
  CloseEditor();
  ASSERT_EQ(w.data().wing.breakCount(), 2);
  EXPECT_EQ(w.data().wing.breaks[0].axis.x, 0.0);
  EXPECT_EQ(w.data().wing.breaks[0].chord, 20.0);

  // The output directory cannot take the file.
  ASSERT_TRUE(w.SendCommand(kDiscard));
  w.settings().dirs.current.output = dir / "missing/";
  script.Dialog("NEWWING").Ok();
  script.Message(MsgResult::Ok, "Failed to open temporary file");
  script.Message(MsgResult::Ok, "No wing data loaded");
  ASSERT_TRUE(w.SendCommand(kNewWing));
  EXPECT_EQ(w.data().wing.breakCount(), 0);
  EXPECT_EQ(w.data().WingFileName, "");
}

}  // namespace
