// Object > Wing lines and Object > Filed section (.SD): the spar outlines
// against the NACA 0012 thickness formula on a rectangular wing, what the
// wing lines draw, All over the other wings of the data set without
// touching the current wing, and filed sections that each replay their own
// file.
#include "wing/wing_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/object_command.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/files.h"
#include "platform/headless/recording_dc.h"
#include "wing/commands.h"

using namespace vx;

namespace {

// NACA 0012 half-thickness at chord fraction x (Report 460, open trailing edge).
double Naca0012HalfThickness(double x) {
  return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                     0.1015 * x * x * x * x);
}

// The RECT wing file: two breaks, chord c, semispan L, untapered, unswept,
// untwisted, its section NACA 0012 at 30 cosine stations; `spars` lines of
// "Spar n: f" (with their count) for both breaks.
std::string RectWi(double c, double L, const std::vector<double>& spars) {
  std::string s = "Date: 6/1/25\n\nBreaks: 2\n\n";
  for (int b = 0; b < 2; ++b) {
    char axis[80];
    std::snprintf(axis, sizeof axis, "Axis: 0.0000,%.4f,0.0000\n", b == 0 ? 0.0 : L);
    s += "Break " + std::to_string(b + 1) + "    \n\n" + axis + "Axis/chord: 0.0000\n";
    char chord[60];
    std::snprintf(chord, sizeof chord, "Chord: %.4f\n", c);
    s += chord;
    s += "Incidence: 0.0000\nCant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\n";
    s += "Spars: " + std::to_string(spars.size()) + "\n";
    for (size_t j = 0; j < spars.size(); ++j) {
      char line[60];
      std::snprintf(line, sizeof line, "Spar %zu: %.4f\n", j + 1, spars[j]);
      s += line;
    }
    if (b == 0) s += "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

class WingLinesTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = View().axesShown = 0;
    SetupDC(dc, 1, 0);
    record->clear();
    SetPrinterDC(&dc);
  }
  void TearDown() override {
    SetPrinterDC(nullptr);
    ResetViewState();
    test::FileTest::TearDown();
  }

  Wing ReadRect(const std::string& name, double c, double L, const std::vector<double>& spars) {
    test::WriteAll(dir / name, RectWi(c, L, spars));
    Wing wing;
    MissingSections missing;
    EXPECT_EQ(ReadWi(dir / name, wing, dirs, SectionStations(), missing), 2);
    return wing;
  }

  // Polylines drawn in one pen-table colour.
  int PolylinesIn(int colour) const {
    int n = 0;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Polyline && op.pen.color == LineColorOf(colour)) ++n;
    return n;
  }

  DirSettings dirs;
  Records records;
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

// A spar web of RECT runs straight from root to tip at its chord fraction,
// between the surfaces: the NACA 0012 ordinates times the chord.
TEST_F(WingLinesTest, SparOutlinesFollowTheSectionThickness) {
  const double c = 100, L = 50;
  const Wing wing = ReadRect("RECT.WI", c, L, {0.3, 0.6});
  const auto outlines = WingSparOutlines(wing);
  ASSERT_EQ(outlines.size(), 2u);
  const double fractions[] = {0.3, 0.6};
  for (size_t j = 0; j < 2; ++j) {
    const auto& o = outlines[j];
    ASSERT_EQ(o.size(), 5u);
    const double t = Naca0012HalfThickness(fractions[j]) * c;
    // upper inboard, lower inboard, lower outboard, upper outboard, closed
    const double bl[] = {0, 0, L, L, 0};
    const double wl[] = {t, -t, -t, t, t};
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_NEAR(o[k].x, fractions[j] * c, 1e-9) << j << " " << k;
      EXPECT_NEAR(o[k].y, bl[k], 1e-9) << j << " " << k;
      EXPECT_NEAR(o[k].z, wl[k], 0.003 * t) << j << " " << k;
    }
  }
}

// A curved panel has no spar outlines, the plain panels keep theirs; a wing
// without spars has none.
TEST_F(WingLinesTest, CurvedPanelsAndSparlessWingsDrawNoSpars) {
  Wing wing = ReadRect("RECT.WI", 100, 50, {0.25, 0.5, 0.75});
  Wing three = wing;
  WingBreak tip = three.breaks[1];
  for (Point3& p : tip.points) p.y += 50;
  tip.axis.y += 50;
  tip.leadingEdge.y += 50;
  tip.trailingEdge.y += 50;
  three.breaks.push_back(tip);
  EXPECT_EQ(WingSparOutlines(three).size(), 6u);
  three.breaks[0].curved = 1;
  const auto outlines = WingSparOutlines(three);
  ASSERT_EQ(outlines.size(), 3u);
  for (const auto& o : outlines) EXPECT_NEAR(o[0].y, 50, 1e-9);

  const Wing bare = ReadRect("BARE.WI", 100, 50, {});
  EXPECT_TRUE(WingSparOutlines(bare).empty());
}

// The picture of a plain wing: both edges and both sections in the wing
// colour, the axis, one outline per spar, the mean aerodynamic chord and
// the centroid mark (four filled quarters).
TEST_F(WingLinesTest, DrawsEdgesAxisSectionsSparsAndMac) {
  records.c(ConstSlot::Step) = 10;
  const Wing wing = ReadRect("RECT.WI", 100, 50, {0.3, 0.6});
  ASSERT_EQ(ShowWingLines(dc, wing, records, dirs, PlatformWingPrompts()), 1);
  EXPECT_EQ(PolylinesIn(WingColour), 4);
  EXPECT_EQ(PolylinesIn(WingAxisColour), 1);
  EXPECT_EQ(PolylinesIn(WingSparColour), 2);
  EXPECT_EQ(PolylinesIn(WingMacColour), 1);
  int polygons = 0;
  for (const DrawOp& op : *record) polygons += op.kind == DrawOp::Kind::Polygon;
  EXPECT_EQ(polygons, 4);
}

// All reads the other wings into a scratch wing: the current wing, with an
// unsaved edit, and the records stay as they were in memory; the other wing
// is drawn too. A data set naming only the current wing draws just that.
TEST_F(WingLinesTest, AllDrawsOtherWingsAndKeepsTheCurrentOne) {
  records.c(ConstSlot::Step) = 10;
  DataSet set;
  set.wing = ReadRect("RECT.WI", 100, 50, {0.3});
  ReadRect("OTHER.WI", 40, 20, {});
  set.wing.breaks[1].chord = 77;  // an unsaved edit
  set.WingFileName = "rect.wi";
  set.wingNames[0] = "rect.wi";
  set.WingNameCount = 1;
  const Records before = records;
  const Wing edited = set.wing;

  DrawWingLines(set, records, dirs, PlatformWingPrompts(), true, dc);
  const int single = PolylinesIn(WingColour);
  EXPECT_EQ(single, 4);

  record->clear();
  set.wingNames[1] = "OTHER.WI";
  set.WingNameCount = 2;
  DrawWingLines(set, records, dirs, PlatformWingPrompts(), true, dc);
  EXPECT_EQ(PolylinesIn(WingColour), 8);
  EXPECT_EQ(PolylinesIn(WingSparColour), 1);
  EXPECT_EQ(PolylinesIn(WingMacColour), 2);
  ASSERT_EQ(set.wing.breakCount(), 2);
  EXPECT_EQ(set.wing.breaks[1].chord, 77);
  EXPECT_EQ(set.wing.breaks[1].axis.y, edited.breaks[1].axis.y);
  EXPECT_EQ(set.wing.breaks[0].spars, edited.breaks[0].spars);
  EXPECT_EQ(records.constants, before.constants);
  EXPECT_EQ(records.intConstants, before.intConstants);
}

// Filed sections through the command: each object records its own path, so
// a Print screen replay draws each file again without a dialog; a file that
// is no longer there draws nothing.
class FiledSectionTest : public WingLinesTest {
 protected:
  // Runs the command, drawn on the recording page.
  void Run() {
    records.request(RequestSlot::PrintScreen) = 1;
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, data.BodyCount > 0); };
    FiledSectionCommand(context);
  }
  DataSet data;
  DisplayList list;
  RequestStations stations;
};

TEST_F(FiledSectionTest, EachObjectReplaysItsOwnFile) {
  data.BodyCount = 1;
  ASSERT_GT(WriteSd(dir / "B.SD", test::Naca4("0012", 20), 1.0, 0.0, 0.12), 0);
  script.File(dir / "N0012.SD");
  Run();
  script.File(dir / "B.SD");
  Run();
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(records.requestName, "ALL");

  // The point count of each drawn section outline: 59 and 39.
  auto drawnCounts = [this] {
    std::vector<size_t> counts;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Polyline && op.pts.size() > 30) counts.push_back(op.pts.size());
    return counts;
  };
  EXPECT_EQ(drawnCounts(), (std::vector<size_t>{59, 39}));

  record->clear();
  list.replaying = 1;
  for (int i = 0; i < list.count; ++i) {
    RestoreObject(list.objects[static_cast<size_t>(i)], records, stations);
    Run();
  }
  EXPECT_EQ(drawnCounts(), (std::vector<size_t>{59, 39}));

  // A recorded file that has gone draws nothing.
  record->clear();
  std::filesystem::remove(dir / "B.SD");
  RestoreObject(list.objects[1], records, stations);
  script.Message(MsgResult::Ok, dir / "B.SD" + " not found");
  Run();
  EXPECT_TRUE(drawnCounts().empty());
}

}  // namespace
