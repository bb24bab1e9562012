// The one-step assembly of the panel-code input from the loaded data: the
// body alone as one patch of about 2000 panels (a cylinder, whose section
// box is known), the reference values without a wing, the refusal with
// nothing loaded, and the wing-root limits it sets for its call only.
#include "model/request_slots.h"
#include "mesh/auto_assemble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/sd_file.h"
#include "formats/tests/demo_set.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/tests/outline_checks.h"
#include "geometry/tests/section_bodies.h"
#include "mesh/tests/input_check.h"
#include "platform/files.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "wing/tests/rect.h"
#include "wing/wing_body_int.h"
#include "wing/wing_geometry.h"
#include "wingshape/wing_extents.h"

namespace vx {
namespace {

constexpr double R = 10.0;

class AutoAssembleTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    SetStartDefaults(records, UnitSystem::English);
    Records& r = records;
    r.c(ConstSlot::Increment) = 0.1;
    r.c(ConstSlot::Tolerance) = 1e-4;
    r.c(ConstSlot::Step) = 10;
  }
  // A cylinder of radius R along FS 0..length, loaded as the start-up
  // loader leaves it: the FS range of the bodies and of the model.
  void LoadCylinder(double length) {
    set = testing::SetOf({testing::BottomBody(-R, 0, R, R, testing::CircleK, testing::CircleK, 0, 0, length)});
    set.BodyPresent = 1;
    Records& r = records;
    r.c(ConstSlot::RangeFore) = r.c(ConstSlot::ModelFsMin) = r.c(ConstSlot::RangeResetStart) = 0;
    r.c(ConstSlot::RangeAft) = r.c(ConstSlot::ModelFsMax) = r.c(ConstSlot::RangeResetStop) = length;
  }
  // RECT (NACA 0012, chord 20, semispan 100) loaded from its files, with the
  // body marked present.
  void LoadRect() {
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", test::RectWiText(20.0, 100.0));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", set.wing, dirs, SectionStations(), missing), 2);
    set.WingFileName = dir / "RECT.WI";
    set.BodyPresent = 1;
    WingExtents(set.wing, records, false, nullptr);
  }
  // The dialog's stored settings, none of them a default.
  static InputFileRun Stored() {
    InputFileRun run;
    run.cbar = 45.5;
    run.sref = 7000.0;
    run.sspan = 120.25;
    run.momentRef = {150.0, 0.5, -2.25};
    return run;
  }

  DataSet set;
  Records records;
  DirSettings dirs;
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
};

// Girth panels and station intervals for about 2000 panels, from the length
// over D = 0.8 x (half the BL range + the WL range) of the section box.
TEST(AutoBodyCounts, FollowTheLengthOverTheSectionSize) {
  struct Case {
    double length;
    std::array<double, 4> box;  // WL max, WL min, BL min, BL max
    int girth, intervals;
  };
  const Case cases[] = {
      // A cylinder's half-section box: D = 0.8 x (R/2 + 2R) = 2R, r = 10:
      // sqrt(2000 / 5) = 20, 2000 / 20 = 100.
      {200.0, {R, -R, 0.0, R}, 20, 100},
      // Its full-section box: D = 0.8 x (R + 2R) = 2.4R.
      {240.0, {R, -R, -R, R}, 20, 100},
      // r = 40: sqrt(2000 / 20) = 10, 200 intervals.
      {800.0, {R, -R, 0.0, R}, 10, 200},
      // No size: r = 5, sqrt(800) = 28.28 -> 28, 2000 / 28 = 71.43 -> 71.
      {100.0, {1.0, 1.0, 2.0, 2.0}, 28, 71},
      // r = 4.5: sqrt(2000 / 2.25) = 29.81 -> 30, 2000 / 30 = 66.7 -> 67.
      {90.0, {R, -R, 0.0, R}, 30, 67},
  };
  for (const Case& c : cases) {
    const BodyPanelCounts n = AutoBodyCounts(c.length, c.box);
    EXPECT_EQ(n.girth, c.girth) << c.length;
    EXPECT_EQ(n.intervals, c.intervals) << c.length;
  }
}

TEST_F(AutoAssembleTest, NothingLoadedWritesNothing) {
  script.Message(MsgResult::Ok, "No body or wing data");
  EXPECT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "RUN.IN", Stored()), 0);
  EXPECT_FALSE(fs::Exists(dir / "RUN.IN"));
}

// The cylinder whose length is 10 D, D being 1.2 diameters for its
// full-section box, gets 20 girth panels and 100 station
// intervals: one patch "BODY" of 101 sections of 21 nodes, every node on the
// circle; without a wing the header carries the dialog's reference values,
// no steps and no wake.
TEST_F(AutoAssembleTest, BodyAloneIsOnePatchOfAboutTwoThousandPanels) {
  LoadCylinder(24 * R);
  records.option(OptionSlot::Script) = 1;  // left by an earlier request
  script.Message(MsgResult::Ok, "Created " + dir / "CYL.IN" + " from 1 patch");
  ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "CYL.IN", Stored()), 1);
  EXPECT_EQ(records.ic(IntSlot::Panels), 20);
  EXPECT_EQ(records.ic(IntSlot::Count), 100);

  const test::PatchReadBack body = test::ReadPatchFileAsPanelCode(PatchPart(dir / "CYL.IN", dir / "part.pch"));
  ASSERT_EQ(body.error, "");
  ASSERT_EQ(body.patches.size(), 1u);
  const test::ReadBackPatch& p = body.patches[0];
  EXPECT_EQ(p.name, "BODY %%1");
  ASSERT_EQ(p.rows.size(), 101u);
  EXPECT_TRUE(body.last);
  double fore = 1e9, aft = -1e9;
  for (const std::vector<Point3>& section : p.rows) {
    ASSERT_EQ(section.size(), 21u);
    for (const Point3& q : section) EXPECT_NEAR(std::hypot(q.y, q.z), R, 1e-3);
    fore = std::min(fore, section.front().x);
    aft = std::max(aft, section.front().x);
  }
  EXPECT_NEAR(fore, 0.0, 1e-3);
  EXPECT_NEAR(aft, 24 * R, 1e-3);

  const InputReadBack in = ReadInputRecords(dir / "CYL.IN");
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(in.Group("BINP5"), (std::vector<double>{0, 45.5}));
  EXPECT_EQ(in.Group("BINP9"), (std::vector<double>{45.5, 7000.0, 120.25, 150.0, 0.5, -2.25}));
  EXPECT_EQ(in.Group("WAKE1"), (std::vector<double>{0, 0, 18, 1}));
  EXPECT_EQ(in.wakeName, "     NO WAKE");
  EXPECT_EQ(in.groups.count("WAKE2"), 1u);  // the trailer's only
  EXPECT_EQ(in.Group("SECT1")[0], 910.0);   // 20 x 45.5

  // The request is over, and nothing of it is left in the output directory.
  EXPECT_EQ(records.option(OptionSlot::Patch), 0);
  EXPECT_EQ(records.request(RequestSlot::Save), 0);
  EXPECT_EQ(records.fileNames[FileSlot::Output], "");
}


// The body's cross-sections go through a temporary patch file, which is
// written in the namelist form that is read back even when the user's
// patch files are set to the fixed-column form (which stays set).
TEST_F(AutoAssembleTest, BodyAloneAssemblesInEitherPatchForm) {
  LoadCylinder(24 * R);
  const Records start = records;
  const int form = g_patchForm;
  std::string text[2];
  for (const int f : {PatchForms::Namelist, PatchForms::FixedColumn}) {
    records = start;
    g_patchForm = f;
    script.Message(MsgResult::Ok, "Created " + dir / "CYL.IN" + " from 1 patch");
    EXPECT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "CYL.IN", Stored()), 1);
    EXPECT_EQ(g_patchForm, f);
    text[f == PatchForms::Namelist ? 0 : 1] = test::ReadAll(dir / "CYL.IN");
  }
  g_patchForm = form;
  EXPECT_EQ(text[1], text[0]);
}

// Esc while RECT's ribs are made stops the whole assembly: no input file
// is made of what was done before it, an earlier input file stays as it
// was, and the busy state is gone afterwards.
TEST_F(AutoAssembleTest, EscStopsTheWholeAssembly) {
  ASSERT_NO_FATAL_FAILURE(LoadRect());
  test::WriteAll(dir / "RECT.IN", "earlier\n");
  int pumps = 0;
  Headless().onPump = [&] {
    if (++pumps == 3 && g_busy) g_abortRequest = 1;
  };
  EXPECT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "RECT.IN", Stored()), 0);
  Headless().onPump = nullptr;
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(test::ReadAll(dir / "RECT.IN"), "earlier\n");
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The body alone pumps at its stations too: Esc at one stops the assembly
// with no input file made, and the busy state is gone afterwards.
TEST_F(AutoAssembleTest, EscStopsTheBodyAlone) {
  LoadCylinder(24 * R);
  test::WriteAll(dir / "CYL.IN", "earlier\n");
  test::EscAtPump esc(3);
  EXPECT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "CYL.IN", Stored()), 0);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_EQ(test::ReadAll(dir / "CYL.IN"), "earlier\n");
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// RECT alone (chord 20, semispan 100): the rib patches between the span
// limits, full-cosine stations, and the header from the planform: the mean
// chord of a rectangle is its chord and its area both halves' 2 x 20 x 100.
TEST_F(AutoAssembleTest, WingAloneWritesItsRibPatches) {
  ASSERT_NO_FATAL_FAILURE(LoadRect());
  script.Message(MsgResult::Ok, "Created " + dir / "RECT.IN" + " from 1 patch");
  ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "RECT.IN", Stored()), 1);

  // 30 chordwise stations over a span of 5 chords: round(30 x 5 / 3) = 50
  // intervals, 51 ribs from BL 0 to 100 bunched at both ends.
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(PatchPart(dir / "RECT.IN", dir / "part.pch"));
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.patches.size(), 1u);
  const std::vector<std::vector<Point3>>& ribs = back.patches[0].rows;
  ASSERT_EQ(ribs.size(), 51u);
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < ribs.size(); ++i) {
    const double bl = 50.0 - 50.0 * std::cos(pi * static_cast<double>(i) / 50.0);
    for (const Point3& q : ribs[i]) EXPECT_NEAR(q.y, bl, 1e-3) << i;
  }
  EXPECT_EQ(back.patches[0].idpat, 1);

  const InputReadBack in = ReadInputRecords(dir / "RECT.IN");
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(in.Group("BINP5"), (std::vector<double>{3, 20.0}));
  const std::vector<double> binp9 = in.Group("BINP9");
  ASSERT_EQ(binp9.size(), 6u);
  EXPECT_EQ(binp9[0], 20.0);
  EXPECT_EQ(binp9[1], 4000.0);
  EXPECT_EQ(binp9[2], 100.0);
  EXPECT_EQ(binp9[4], 0.0);
  EXPECT_EQ(binp9[5], 0.0);
  EXPECT_EQ(in.wakeName, "     PATCH 1 WAKE");
  EXPECT_EQ(in.groups.count("WAKE2"), 1u);  // no wake tied to a body
}

// The wing patch (the first) meets the body patches node for node at the
// root: each node of its root section (its first) is the end of a body
// row, so that the panel code finds no gap along the junction.
void ExpectRootNodesOnBodyRows(const test::PatchReadBack& back) {
  ASSERT_GT(back.patches.size(), 1u);
  ASSERT_FALSE(back.patches[0].rows.empty());
  std::vector<Point3> ends;
  for (std::size_t i = 1; i < back.patches.size(); ++i)
    for (const std::vector<Point3>& row : back.patches[i].rows) {
      if (row.empty()) continue;
      ends.push_back(row.front());
      ends.push_back(row.back());
    }
  const std::vector<Point3>& root = back.patches[0].rows.front();
  for (std::size_t k = 0; k < root.size(); ++k) {
    double gap = HUGE_VAL;
    for (const Point3& e : ends) gap = std::min(gap, std::hypot(root[k].x - e.x, root[k].y - e.y, root[k].z - e.z));
    EXPECT_LE(gap, 1e-6) << "root node " << k << " of " << root.size();
  }
}

// The demo fuselage and wing: the wing meets the body, so the wing region
// mesh and the wing-root mesh write the patches, and the input file reads
// through as the panel code reads it, the wing's wake tied to the body.
class AutoAssembleDemo : public AutoAssembleTest {
 protected:
  void LoadDemo() {
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    dirs.current.sd = dirs.current.wi = dirs.current.lft = demo;
    dirs.permanent = dirs.current;
    ASSERT_EQ(ReadLft(demo + "FUSELAGE.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    set.SymmetricSet = set.parts[0].symmetric ? 1 : 0;
    PrepareWorkArrays(set, 0);
    set.BodyPresent = 1;
    const std::vector<Segment>& bw = set.parts[0].lines[0].segments;
    Records& r = records;
    r.c(ConstSlot::RangeFore) = r.c(ConstSlot::ModelFsMin) = r.c(ConstSlot::RangeResetStart) = bw.front().foreEnd.x;
    r.c(ConstSlot::RangeAft) = r.c(ConstSlot::ModelFsMax) = r.c(ConstSlot::RangeResetStop) = bw.back().aftEnd.x;
    MissingSections missing;
    ASSERT_GE(ReadWi(demo + "DEMO.WI", set.wing, dirs, SectionStations(), missing), 2);
    set.WingFileName = demo + "DEMO.WI";
    WingExtents(set.wing, records, true, nullptr);
  }
};

// The wing meets the body, so the wing region mesh writes the wing and the
// wing-root mesh, flow through, the body: the fore transition, the junction
// cut into runs of rows of one count (lower rows first, then upper), the aft
// transition. Also: the wing-root zones end at the FS range the bands were
// counted for (the nose at FS 0, the tail at FS 300), whatever fore and aft
// limits an earlier Wing root left in Constants [37]/[38] and file slots
// 7/8, and those come back unchanged.
TEST_F(AutoAssembleDemo, BodyAndWingInOneStep) {
  ASSERT_NO_FATAL_FAILURE(LoadDemo());
  records.fileNames[FileSlot::ForeSection] = dir / "GONE.CS";  // a fore section file since removed
  records.c(ConstSlot::RangeResetStart) = 120.0;  // inside the junction
  records.c(ConstSlot::RangeResetStop) = 130.0;
  script.Message(MsgResult::Ok, "Created " + dir / "DEMO.IN" + " from 15 patches");
  ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "DEMO.IN", Stored()), 15);
  EXPECT_EQ(records.fileNames[FileSlot::ForeSection], dir / "GONE.CS");
  EXPECT_EQ(records.fileNames[FileSlot::AftSection], "");
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 120.0);
  EXPECT_EQ(records.c(ConstSlot::RangeResetStop), 130.0);

  // The patches as the panel code reads them: the wing's first, carrying
  // the wake, then the body's.
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(PatchPart(dir / "DEMO.IN", dir / "part.pch"));
  ASSERT_EQ(back.error, "");
  EXPECT_TRUE(back.last);
  ASSERT_EQ(back.patches.size(), 15u);
  std::vector<std::string> names{"WING PANEL", "ROOT TRANSITION FORE STARBOARD"};
  names.insert(names.end(), 4, "ROOT LOWER STARBOARD");
  names.insert(names.end(), 8, "ROOT UPPER STARBOARD");
  names.push_back("ROOT TRANSITION AFT STARBOARD");
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(back.patches[i].name, names[i] + " %%" + std::to_string(i + 1));
    EXPECT_EQ(back.patches[i].idpat, i == 0 ? 1 : 2) << i;
    EXPECT_EQ(back.patches[i].irev, 0) << i;
  }
  // 30 chordwise stations: 29 panels a surface, 59 nodes a section; the
  // span of 112 over the root chord of 60 gives round(30 x 112 / 60 / 3) =
  // 19 spanwise intervals.
  const test::ReadBackPatch& wingPatch = back.patches[0];
  ASSERT_EQ(wingPatch.rows.size(), 20u);
  for (const std::vector<Point3>& section : wingPatch.rows) ASSERT_EQ(section.size(), 59u);
  // The outboard end is the last break's own section, its trailing edge
  // closed at the mean of its two trailing-edge points.
  const std::array<Point3, BreakPointCount>& tip = set.wing.breaks.back().points;
  const Point3 te = wingPatch.rows.back().front();
  EXPECT_NEAR(te.x, (tip.front().x + tip.back().x) / 2, 1e-3);
  EXPECT_NEAR(te.y, (tip.front().y + tip.back().y) / 2, 1e-3);
  EXPECT_NEAR(te.z, (tip.front().z + tip.back().z) / 2, 1e-3);

  // 30 girth panels. The root chord runs from FS 85 to 145 over the body's
  // FS 0 to 300: int(30 x 85 x 0.8 / 60) = 34 fore bands and
  // int(30 x 155 x 0.6 / 60) = 46 aft bands, from the nose point to the
  // tail point.
  const std::size_t f = 31;
  const test::ReadBackPatch& fore = back.patches[1];
  const test::ReadBackPatch& aft = back.patches[14];
  ASSERT_EQ(fore.rows.size(), 35u);
  ASSERT_EQ(aft.rows.size(), 47u);
  for (const test::ReadBackPatch* zone : {&fore, &aft})
    for (const std::vector<Point3>& section : zone->rows) ASSERT_EQ(section.size(), f);
  EXPECT_NEAR(fore.rows.front().front().x, 0.0, 1e-3);
  EXPECT_NEAR(aft.rows.back().front().x, 300.0, 1e-3);

  // The junction row by row: consecutive runs share the row where the count
  // changes. A lower row runs up the body section and ends on the root
  // point, below which all its points lie; an upper row starts on it, its
  // points above. One row per root point on each surface (30).
  const auto junctionRows = [&](std::size_t from, std::size_t to) {
    std::vector<std::vector<Point3>> rows;
    for (std::size_t i = from; i < to; ++i)
      for (std::size_t k = i == from ? 0 : 1; k < back.patches[i].rows.size(); ++k)
        rows.push_back(back.patches[i].rows[k]);
    return rows;
  };
  const auto lower = junctionRows(2, 6), upper = junctionRows(6, 14);
  ASSERT_EQ(lower.size(), 30u);
  ASSERT_EQ(upper.size(), 30u);
  // Points and rows as read back from the file.
  const auto same = [](const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  const auto sameRow = [&](const std::vector<Point3>& a, const std::vector<Point3>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
  };
  // A run's filled row repeats its end point (lower) or first point (upper).
  const auto trimmed = [&](std::vector<Point3> row, bool lowerRow) {
    if (lowerRow)
      while (row.size() > 1 && same(row[row.size() - 2], row.back())) row.pop_back();
    else
      while (row.size() > 1 && same(row[1], row.front())) row.erase(row.begin());
    return row;
  };
  for (std::size_t j = 0; j < 30; ++j) {
    const std::vector<Point3> lo = trimmed(lower[j], true), up = trimmed(upper[j], false);
    const Point3 &r = lo.back(), &u = up.front();
    for (const Point3& q : lo) EXPECT_LE(q.z, r.z + 1e-3) << j;
    for (const Point3& q : up) EXPECT_GE(q.z, u.z - 1e-3) << j;
    if (j > 0) {
      EXPECT_GT(r.x, trimmed(lower[j - 1], true).back().x) << j;
      EXPECT_GT(u.x, trimmed(upper[j - 1], false).front().x) << j;
    }
  }
  // At the edges the two rows make the whole body section that the
  // transitions end on, split at the root point: at the leading edge with
  // [3] + 1 and [4] + 1 points, at the trailing edge [21] + 1 and [22] + 1.
  const int below = records.ic(IntSlot::RootPanelsTe);
  EXPECT_EQ(lower.front().size(), static_cast<std::size_t>(records.ic(IntSlot::RootPanelsLe) + 1));
  EXPECT_EQ(upper.front().size(), static_cast<std::size_t>(records.ic(IntSlot::RootPanelsAboveLe) + 1));
  EXPECT_EQ(lower.back().size(), static_cast<std::size_t>(below + 1));
  EXPECT_EQ(upper.back().size(), static_cast<std::size_t>(records.ic(IntSlot::RootPanelsAboveTe) + 1));
  const auto joined = [](const std::vector<Point3>& lo, const std::vector<Point3>& up) {
    std::vector<Point3> all = lo;
    all.insert(all.end(), up.begin() + 1, up.end());
    return all;
  };
  EXPECT_TRUE(sameRow(joined(lower.front(), upper.front()), fore.rows.back()));
  EXPECT_TRUE(sameRow(joined(lower.back(), upper.back()), aft.rows.front()));
  // The wing's root section starts and ends there: its leading edge is the
  // leading-edge root point, its closed trailing edge the trailing-edge one,
  // node [21] of the aft transition's first section; every node between is
  // a node of a junction row as well.
  const std::vector<Point3>& root = wingPatch.rows.front();
  EXPECT_TRUE(same(root[29], lower.front().back()));
  EXPECT_TRUE(same(root.front(), lower.back().back()));
  ExpectRootNodesOnBodyRows(back);
  ASSERT_GT(f, static_cast<std::size_t>(below));
  EXPECT_TRUE(same(aft.rows.front()[static_cast<std::size_t>(below)], root.front()));

  // The header from the wing: CBAR and the area of both halves in square
  // inches, the semispan the last break's BL, the moment reference at the
  // centroid of lift, at BL 0 and the mean of the fuselage's first corner
  // WLs on lines 0 and 2; the same point becomes the C of G.
  WingGeomValues values;
  WingGeomSummary geometry;
  ASSERT_EQ(WingGeometry(set.wing, UnitSystem::English, dirs, PlatformWingPrompts(), values, &geometry), 1);
  const Body& body = set.parts[0];
  const double wl = (body.lines[0].segments.front().corner.y + body.lines[2].segments.front().corner.y) / 2;
  const InputReadBack in = ReadInputRecords(dir / "DEMO.IN");
  ASSERT_EQ(in.error, "");
  const std::vector<double> binp9 = in.Group("BINP9");
  ASSERT_EQ(binp9.size(), 6u);
  EXPECT_NEAR(binp9[0], geometry.mac, 0.005);
  EXPECT_NEAR(binp9[1], 144.0 * geometry.area, 0.05);
  EXPECT_EQ(binp9[2], 112.0);
  EXPECT_NEAR(binp9[3], geometry.centroidFs, 0.005);
  EXPECT_EQ(binp9[4], 0.0);
  EXPECT_NEAR(binp9[5], wl, 0.005);
  EXPECT_NEAR(records.centerOfGravity.x, geometry.centroidFs, 1e-9);
  EXPECT_NEAR(records.centerOfGravity.z, wl, 1e-9);
  EXPECT_EQ(in.Group("BINP5"), (std::vector<double>{3, std::round(geometry.mac * 10) / 10}));
  EXPECT_EQ(in.Group("WAKE1"), (std::vector<double>{1, 0, 18, 1}));
  EXPECT_EQ(in.wakeName, "     PATCH 1 WAKE");
  // The wing's wake leaves the last patch, the aft transition, along its
  // side 4 on the line of the trailing-edge root point.
  ASSERT_EQ(in.groups.count("WAKE2"), 2u);
  const std::vector<double> wake = in.groups.find("WAKE2")->second;
  EXPECT_EQ(wake, (std::vector<double>{15, 4, static_cast<double>(below + 1), 0, 0, 0, 1}));
}

// A count of body panels below the wing that an earlier Wing root left at
// either edge, for another girth count, changes nothing: the counts are found
// again, and the wake line stays on the trailing edge.
TEST_F(AutoAssembleDemo, CountsLeftByAnEarlierWingRootAreFoundAgain) {
  ASSERT_NO_FATAL_FAILURE(LoadDemo());
  script.Message(MsgResult::Ok, "Created " + dir / "CLEAN.IN" + " from 15 patches");
  ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "CLEAN.IN", Stored()), 15);
  const std::string clean = ReadAll(dir / "CLEAN.IN");
  const int slots[] = {IntSlot::RootPanelsLe, IntSlot::RootPanelsTe};
  for (const int slot : slots)
    for (const int left : {5, 35}) {
      records.ic(slot) = left;
      script.Message(MsgResult::Ok, "Created " + dir / "LEFT.IN" + " from 15 patches");
      ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "LEFT.IN", Stored()), 15) << slot << " " << left;
      EXPECT_EQ(ReadAll(dir / "LEFT.IN"), clean) << slot << " " << left;
    }
}

// The body's wing-root mesh takes over the intersection the wing part found
// only where it would find the same curve: with the curve reversed (option
// 99, which the wing part clears after its first intersection) it finds its
// own, and the body patches are those of a run without the option; the
// wing's root nodes are body nodes either way.
TEST_F(AutoAssembleDemo, TheBodyMeshFindsItsOwnIntersectionWhenTheWingsWasReversed) {
  ASSERT_NO_FATAL_FAILURE(LoadDemo());
  const Records start = records;
  std::string body[2];
  for (int reversed = 0; reversed < 2; ++reversed) {
    records = start;
    records.option(WingBodyOption::Reversed) = reversed;
    script.Message(MsgResult::Ok, "Created " + dir / "DEMO.IN" + " from 15 patches");
    ASSERT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "DEMO.IN", Stored()), 15);
    const std::string text = test::ReadAll(dir / "DEMO.IN");
    ExpectRootNodesOnBodyRows(test::ReadPatchFileAsPanelCode(PatchPart(dir / "DEMO.IN", dir / "part.pch")));
    const std::size_t second = text.find(" &PATCH1", text.find(" &PATCH1") + 1);
    ASSERT_NE(second, std::string::npos);
    body[reversed] = text.substr(second);
  }
  EXPECT_EQ(body[1], body[0]);
}

// Save output settings an earlier request left behind (the fixed-column
// patch form, a DXF, script-mesh or skeleton output, drawing on the
// printer) do not reach the patches the assembly takes: the input file is
// the one made without them, and the patch form stays as the user set it.
TEST_F(AutoAssembleDemo, SaveOutputSettingsLeftBehindChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadDemo());
  const Records start = records;
  const int form = g_patchForm;
  const auto assemble = [&] {
    script.Message(MsgResult::Ok, "Created " + dir / "DEMO.IN" + " from 15 patches");
    EXPECT_EQ(AutoAssemble(context, PlatformWingPrompts(), dir / "DEMO.IN", Stored()), 15);
    return test::ReadAll(dir / "DEMO.IN");
  };
  const std::string plain = assemble();
  struct Case {
    const char* what;
    int option;   // an OutputOptions entry set, or -1
    int request;  // an OutputRequest entry set, or -1
    int form;     // the patch form
  };
  const Case cases[] = {
      {"fixed-column patch form", -1, -1, PatchForms::FixedColumn},
      {"DXF output", OptionSlot::Dxf, -1, PatchForms::Namelist},
      {"script mesh output", OptionSlot::Script, -1, PatchForms::Namelist},
      {"skeleton output", OptionSlot::Skeleton, -1, PatchForms::Namelist},
      {"drawing on the printer", -1, RequestSlot::PrintScreen, PatchForms::Namelist},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records = start;
    if (c.option >= 0) records.option(c.option) = 1;
    if (c.request >= 0) records.request(c.request) = 1;
    g_patchForm = c.form;
    EXPECT_EQ(assemble(), plain);
    EXPECT_EQ(g_patchForm, c.form);
  }
  g_patchForm = form;
}

// The demo set of demo/ as it starts: the fuselage, the canopy on its back
// and the wing. Its input file reads through as the panel code reads it, and
// every node of the body patches lies on the section of the fuselage or of
// the canopy at its station and inside neither: the mesh is the outer
// surface of the two parts, the canopy's top among it.
TEST_F(AutoAssembleTest, TheDemoSetMeshesItsOuterSurface) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/demo/";
  dirs.current.sd = dirs.current.wi = dirs.current.lft = demo;
  dirs.permanent = dirs.current;
  ASSERT_TRUE(test::LoadDemoParts(set, dirs));
  set.BodyPresent = 1;
  Records& r = records;
  r.c(ConstSlot::RangeFore) = r.c(ConstSlot::ModelFsMin) = r.c(ConstSlot::RangeResetStart) = 0;
  r.c(ConstSlot::RangeAft) = r.c(ConstSlot::ModelFsMax) = r.c(ConstSlot::RangeResetStop) = 300;
  MissingSections missing;
  ASSERT_EQ(ReadWi(demo + "DEMO.WI", set.wing, dirs, SectionStations(), missing), 4);
  set.WingFileName = demo + "DEMO.WI";
  WingExtents(set.wing, records, true, nullptr);

  script.Message(MsgResult::Ok, "Created " + dir / "DEMO.IN" + " from ");
  const int count = AutoAssemble(context, PlatformWingPrompts(), dir / "DEMO.IN", Stored());
  ASSERT_GT(count, 2);
  const InputReadBack in = ReadInputRecords(dir / "DEMO.IN");
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(in.Group("BINP9").size(), 6u);
  EXPECT_EQ(in.groups.count("WAKE2"), 2u);  // the wing's wake, tied to the body
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(PatchPart(dir / "DEMO.IN", dir / "part.pch"));
  ASSERT_EQ(back.error, "");
  EXPECT_TRUE(back.last);
  ASSERT_EQ(back.patches.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(back.patches[0].idpat, 1);  // the wing

  constexpr double kTol = 0.05;  // half the Increment the sections are traced at
  std::map<long long, std::vector<std::vector<Point2>>> rings;  // the parts' own sections by station
  int nodes = 0, strays = 0, buried = 0;
  double top = -1e9;
  for (std::size_t i = 1; i < back.patches.size(); ++i)
    for (const std::vector<Point3>& row : back.patches[i].rows)
      for (const Point3& p : row) {
        auto& own = rings[std::llround(p.x * 1000)];
        if (own.empty())
          for (int part = 0; part < 2; ++part)
            if (std::vector<Point2> ring = testing::SectionRing(set, p.x, part, part, 0.1); !ring.empty())
              own.push_back(std::move(ring));
        // The nose and tail points of the fuselage have no section around them.
        if (own.empty()) continue;
        const testing::RingsDistance d = testing::DistanceToRings({p.y, p.z}, own, kTol);
        ++nodes;
        if (d.nearest > kTol) ++strays;
        if (d.buried) ++buried;
        top = std::max(top, p.z);
      }
  EXPECT_GT(nodes, 1000);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(buried, 0);
  EXPECT_GT(top, 19.9);  // the canopy's top, WL 20; the fuselage's is 14
}

// The input file the demo scenario (tests/scenarios/auto_assemble.scn)
// made of the whole pod set, fuselage and nacelle, reads through as the
// panel code reads it, and the wing's root nodes are nodes of the body
// mesh there too.
TEST_F(AutoAssembleTest, DemoScenarioInputReadsThrough) {
  const std::string in = std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/auto_assemble.in";
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(PatchPart(in, dir / "part.pch"));
  ASSERT_EQ(back.error, "");
  EXPECT_TRUE(back.last);
  // The wing, the fore transition, the junction (where the wing meets the
  // nacelle's flat outboard side: one run of lower rows, five of upper
  // rows) and the aft transition.
  ASSERT_EQ(back.patches.size(), 9u);
  EXPECT_EQ(back.patches[0].idpat, 1);
  ExpectRootNodesOnBodyRows(back);
  const InputReadBack records = ReadInputRecords(in);
  ASSERT_EQ(records.error, "");
  EXPECT_EQ(records.Group("WAKE1"), (std::vector<double>{1, 0, 18, 1}));
  ASSERT_EQ(records.groups.count("WAKE2"), 2u);
  EXPECT_EQ(records.groups.find("WAKE2")->second[0], 9);
}

}  // namespace
}  // namespace vx
