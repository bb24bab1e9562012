// Edit > Wing dimensions: span and chord scales, datum, mirrors, the
// curved panels' axes kept on their breaks, all-or-nothing on a missing
// section file, refreshed model extents; and the dialog WINGDIMS through
// the command (remembered mirror, the two plane fields, OK unchanged).
#include "wing/wing_dimensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "formats/break_sections.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "wing/commands.h"

using namespace vx;

namespace {

const std::string kDemo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

class WingDimsTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
      std::filesystem::copy_file(kDemo + f, dir / f);
    dirs.current.sd = dirs.current.wi = dirs.current.lft = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "DEMO.WI", wing, dirs, SectionStations(), missing), 4);
    ASSERT_EQ(wing.breaks[1].curved, 1);
  }
  WingDimsResult Change(const WingDimensions& d) { return ChangeWingDimensions(wing, records, false, d, dirs); }
  const Body& CurvedAxis() const { return wing.curvedPanelBodies[static_cast<size_t>(wing.breaks[1].curvedIndex)]; }

  // The curved axis lines start on break 2 and end on break 3 (Axis WL in
  // BL and WL, Axis FS in BL and FS).
  void ExpectCurvedAxisOnItsBreaks() const {
    const Body& axis = CurvedAxis();
    const Point3& a = wing.breaks[1].axis;
    const Point3& b = wing.breaks[2].axis;
    const Segment& wl0 = axis.lines[0].segments.front();
    const Segment& wl1 = axis.lines[0].segments.back();
    EXPECT_NEAR(wl0.foreEnd.x, a.y, 1e-9);
    EXPECT_NEAR(wl0.foreEnd.y, a.z, 1e-9);
    EXPECT_NEAR(wl1.aftEnd.x, b.y, 1e-9);
    EXPECT_NEAR(wl1.aftEnd.y, b.z, 1e-9);
    EXPECT_NEAR(axis.lines[1].segments.front().foreEnd.y, a.x, 1e-9);
    EXPECT_NEAR(axis.lines[1].segments.back().aftEnd.y, b.x, 1e-9);
  }

  DirSettings dirs;
  Records records;
  Wing wing;
};

TEST_F(WingDimsTest, NothingToDoLeavesTheWing) {
  const Wing before = wing;
  EXPECT_EQ(Change({}), WingDimsResult::Unchanged);
  WingDimensions mirrorOff;
  mirrorOff.mirrorKind = WingMirrorBl;  // a remembered plane with the flag off
  mirrorOff.mirrorPlane = 3;
  EXPECT_EQ(Change(mirrorOff), WingDimsResult::Unchanged);
  EXPECT_EQ(wing.breaks[3].axis.y, before.breaks[3].axis.y);
}

// Span scale 2 doubles each break's distance from the first break in FS,
// BL and WL; the curved axis is scaled about the first break too (its
// corner at BL 70, WL -4 goes to BL 140, WL -6 + 2 x 2 = -2).
TEST_F(WingDimsTest, SpanScaleAboutTheFirstBreak) {
  const Wing before = wing;
  WingDimensions d;
  d.spanScale = 2;
  ASSERT_EQ(Change(d), WingDimsResult::Changed);
  const Point3 first = before.breaks[0].axis;
  for (size_t i = 0; i < 4; ++i) {
    const Point3& p = before.breaks[i].axis;
    const Point3& q = wing.breaks[i].axis;
    EXPECT_NEAR(q.x, first.x + 2 * (p.x - first.x), 1e-9) << i;
    EXPECT_NEAR(q.y, first.y + 2 * (p.y - first.y), 1e-9) << i;
    EXPECT_NEAR(q.z, first.z + 2 * (p.z - first.z), 1e-9) << i;
    EXPECT_EQ(wing.breaks[i].chord, before.breaks[i].chord);
  }
  ExpectCurvedAxisOnItsBreaks();
  EXPECT_NEAR(CurvedAxis().lines[0].segments[0].corner.x, 140, 1e-9);
  EXPECT_NEAR(CurvedAxis().lines[0].segments[0].corner.y, -2, 1e-9);
  // The extents describe the scaled wing.
  EXPECT_NEAR(records.c(ConstSlot::WingBlMin), 0, 1e-9);
  EXPECT_NEAR(records.c(ConstSlot::WingBlMax), 224, 1e-9);
}

// Chord scale 2 doubles the chords (and the placed sections) only.
TEST_F(WingDimsTest, ChordScaleDoublesTheChordsOnly) {
  const Wing before = wing;
  WingDimensions d;
  d.chordScale = 2;
  ASSERT_EQ(Change(d), WingDimsResult::Changed);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(wing.breaks[i].axis.x, before.breaks[i].axis.x);
    EXPECT_EQ(wing.breaks[i].chord, 2 * before.breaks[i].chord);
    const double span0 = before.breaks[i].points[0].x - before.breaks[i].points[29].x;
    const double span1 = wing.breaks[i].points[0].x - wing.breaks[i].points[29].x;
    EXPECT_NEAR(span1, 2 * span0, 1e-6) << i;
  }
  // Every value of the curved panel's Chord line doubles.
  const Body& axis = CurvedAxis();
  EXPECT_NEAR(axis.lines[3].segments.front().foreEnd.y, 90, 1e-9);
}

// Datum (10, 0, 5): every axis FS down by 10, WL by 5, and the WL extents
// by 5; the curved axis takes the shift once.
TEST_F(WingDimsTest, DatumShiftsTheAxesAndTheExtentsOnce) {
  const Wing before = wing;
  WingDimensions d;
  d.datum = {10, 0, 5};
  ASSERT_EQ(Change(d), WingDimsResult::Changed);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(wing.breaks[i].axis.x, before.breaks[i].axis.x - 10, 1e-9);
    EXPECT_NEAR(wing.breaks[i].axis.y, before.breaks[i].axis.y, 1e-9);
    EXPECT_NEAR(wing.breaks[i].axis.z, before.breaks[i].axis.z - 5, 1e-9);
  }
  EXPECT_NEAR(records.c(ConstSlot::WingWlMin), -11, 1e-9);
  EXPECT_NEAR(records.c(ConstSlot::WingWlMax), 5, 1e-9);
  ExpectCurvedAxisOnItsBreaks();
  EXPECT_NEAR(CurvedAxis().lines[0].segments[0].corner.y, -9, 1e-9);
}

// A mirror about plane p puts v at 2p - v: BL 10 moves the break at BL 40
// to -20, at BL 0 to 20; cants change sign; WL is left alone.
TEST_F(WingDimsTest, BlMirrorReflectsAboutThePlane) {
  const Wing before = wing;
  WingDimensions d;
  d.mirror = true;
  d.mirrorKind = WingMirrorBl;
  d.mirrorPlane = 10;
  ASSERT_EQ(Change(d), WingDimsResult::Changed);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(wing.breaks[i].axis.y, 20 - before.breaks[i].axis.y, 1e-9) << i;
    EXPECT_NEAR(wing.breaks[i].axis.z, before.breaks[i].axis.z, 1e-9) << i;
    EXPECT_NEAR(wing.breaks[i].cant, -before.breaks[i].cant, 1e-9) << i;
  }
  ExpectCurvedAxisOnItsBreaks();
  EXPECT_NEAR(records.c(ConstSlot::WingBlMin), 20 - 112, 1e-9);
  EXPECT_NEAR(records.c(ConstSlot::WingBlMax), 20, 1e-9);
}

// About WL 0 only the axis points move; the curved axis with its dihedral
// still ends on its next break (the corner at WL -4 goes to WL 4).
TEST_F(WingDimsTest, WlMirrorMovesTheAxisPointsOnly) {
  const Wing before = wing;
  WingDimensions d;
  d.mirror = true;
  d.mirrorKind = WingMirrorWl;
  ASSERT_EQ(Change(d), WingDimsResult::Changed);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(wing.breaks[i].axis.z, -before.breaks[i].axis.z, 1e-9) << i;
    EXPECT_EQ(wing.breaks[i].cant, before.breaks[i].cant);
    EXPECT_EQ(wing.breaks[i].incidence, before.breaks[i].incidence);
  }
  ExpectCurvedAxisOnItsBreaks();
  EXPECT_NEAR(CurvedAxis().lines[0].segments[0].corner.y, 4, 1e-9);
}

// A section file that is missing, or cannot be made into 59 points, leaves
// the whole wing and the extents as they were.
TEST_F(WingDimsTest, UnreadableSectionChangesNothing) {
  const struct {
    const char* text;  // NACA0009.SD replaced by this; null: removed
    const char* message;
  } cases[] = {{nullptr, "Error: .SD file not found"}, {"2\n0 0\n1 0\n", "is defective"}};
  for (const auto& c : cases) {
    std::filesystem::remove(dir / "NACA0009.SD");
    if (c.text) test::WriteAll(dir / "NACA0009.SD", c.text);
    const Wing before = wing;
    const Records r = records;
    script.Message(MsgResult::Ok, c.message);
    WingDimensions d;
    d.datum = {10, 0, 5};
    EXPECT_EQ(Change(d), WingDimsResult::Failed);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(wing.breaks[i].axis.x, before.breaks[i].axis.x);
    EXPECT_EQ(CurvedAxis().lines[0].segments[0].corner.y, -4);
    EXPECT_EQ(records.constants, r.constants);
  }
}

// The command: the dialog's values, the remembered mirror, the plane
// fields, and the changed flag of the data set.
class WingDimsCommandTest : public WingDimsTest {
 protected:
  void Run() {
    DisplayList list;
    RequestStations stations;
    CommandContext context{records, data, list, stations, dirs};
    context.setDataSaved = [this](bool saved) { savedCalls.push_back(saved); };
    WingDimensionsCommand(context);
  }
  DataSet data;
  std::vector<bool> savedCalls;
};

TEST_F(WingDimsCommandTest, DialogFlow) {
  data.wing = wing;
  records.precision = 4;
  // Unchanged OK: nothing happens, the data stays saved.
  script.Dialog("WINGDIMS")
      .ExpectText(104, "1.0000")
      .ExpectText(105, "1.0000")
      .ExpectText(112, "0.0000")
      .ExpectText(116, "")
      .Ok();
  Run();
  EXPECT_TRUE(savedCalls.empty());

  // A scale of 0 or below, or a box without a number, is refused by its
  // name and the dialog stays open with what was typed; then scales of 1
  // and a mirror about BL 0 negate BL.
  DialogAnswer& d = script.Dialog("WINGDIMS");
  d.Text(104, "0").Text(105, "-2").Check(120, true).Text(116, "0").Ok();
  script.Message(MsgResult::Ok, "Scale Span 0: must be above 0");
  d.Text(104, "1").Ok();
  script.Message(MsgResult::Ok, "Scale Chord -2: must be above 0");
  d.Text(105, "1").Text(113, "abc").Ok();
  script.Message(MsgResult::Ok, "Datum BL (Y): \"abc\" is not a number");
  d.Text(113, "").Ok();
  Run();
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(savedCalls, std::vector<bool>{false});
  EXPECT_NEAR(data.wing.breaks[3].axis.y, -112, 1e-9);
  EXPECT_EQ(data.wing.breaks[3].chord, wing.breaks[3].chord);

  // The plane shows again; typing a WL plane empties the BL field and OK
  // mirrors about WL 0 (and the persisting BL flag is gone).
  script.Dialog("WINGDIMS").ExpectText(116, "0.0000").ExpectText(118, "").Text(118, "0").Ok();
  Run();
  EXPECT_NEAR(data.wing.breaks[3].axis.y, -112, 1e-9);
  EXPECT_NEAR(data.wing.breaks[3].axis.z, -10, 1e-9);

  // Mirror on with both fields empty is off: nothing changes.
  script.Dialog("WINGDIMS").ExpectText(118, "0.0000").Text(118, "").Ok();
  Run();
  EXPECT_NEAR(data.wing.breaks[3].axis.z, -10, 1e-9);
  EXPECT_EQ(savedCalls.size(), 2u);
  script.Dialog("WINGDIMS").ExpectText(116, "").ExpectText(118, "").Cancel();
  Run();
}

TEST_F(WingDimsCommandTest, NoWingAsksOkCancel) {
  script.Message(MsgResult::Cancel, "No wing data loaded");
  Run();
  EXPECT_TRUE(savedCalls.empty());
}

}  // namespace
