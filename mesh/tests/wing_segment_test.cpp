// Object > Wing mesh > Spanwise segment on the rectangular NACA 0012 wing
// RECT (chord c, semispan L) and wings of more breaks built the same way:
// stations and nodes against the spacing laws, the dialog's limits and
// panel number, the mesh as a patch file read as a panel code reads it,
// and the skeleton wing patch in both patch forms.
#include "mesh/wing_segment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/tests/printer_page.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/patch_file.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "formats/text_lines.h"
#include "formats/wi_file.h"
#include "mesh/commands.h"
#include "mesh/skeleton_wing.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"
#include "platform/messages.h"
#include "wing/ribs.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50;
const double kPi = std::acos(-1.0);

// NACA 0012 half-thickness at chord fraction x (Report 460, open trailing edge).
double Half(double x) {
  return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                     0.1015 * x * x * x * x);
}

// A straight NACA 0012 wing of chord c with breaks at the given span
// coordinates: along BL, or along WL for a fin (spanAxis +1 or -1, the
// sections canted 90 degrees).
std::string WiText(const std::vector<double>& spans, bool fin = false) {
  std::string s = "Date: 6/1/25\n\nBreaks: " + std::to_string(spans.size()) + "\n\n";
  for (std::size_t b = 0; b < spans.size(); ++b) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Break %zu    \n\nAxis: 0.0000,%.4f,%.4f\nAxis/chord: 0.0000\nChord: %.4f\nIncidence: 0.0000\n"
                  "Cant: %.4f\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n",
                  b + 1, fin ? 0.0 : spans[b], fin ? spans[b] : 0.0, c, fin ? 90.0 : 0.0);
    s += text;
    // Ribs lie in planes of constant BL, on a fin of constant WL.
    if (b + 1 < spans.size())
      s += fin ? "Panel rib angles: 90.0000,90.0000,999.0000\n\n" : "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

class WingSegmentTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    Load({0, L});
    RememberedWingSegment() = WingSegmentChoices{};
    g_patchForm = PatchForms::Namelist;
  }
  void TearDown() override {
    g_patchForm = PatchForms::Namelist;
    test::FileTest::TearDown();
  }
  void Load(const std::vector<double>& spans, bool fin = false) {
    test::WriteAll(dir / "W.WI", WiText(spans, fin));
    MissingSections missing;
    data.wing = Wing{};
    ASSERT_EQ(ReadWi(dir / "W.WI", data.wing, dirs, SectionStations(), missing), static_cast<int>(spans.size()));
  }
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    context.label = "wing";
    WingSegmentCommand(context);
  }
  // The dialog: every field given, Mesh panel # off.
  void Dialog(const std::string& chordwise, const std::string& spanwise, const std::string& inboard,
              const std::string& outboard, int spanRadio = 112, int chordRadio = 117) {
    script.Dialog("WSEGMESH")
        .Text(101, chordwise)
        .Text(103, spanwise)
        .Text(105, inboard)
        .Text(107, outboard)
        .Check(125, false)
        .Radio(spanRadio)
        .Radio(chordRadio)
        .Ok();
  }
  // Replays the last object as Save output with a format option into NAME.
  void Save(int option, const std::string& name, int second = 0) {
    ASSERT_GT(list.count, 0);
    list.replaying = 1;
    list.replayed = &list.objects[static_cast<size_t>(list.count - 1)];
    RestoreObject(*list.replayed, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    if (option) records.option(option) = 1;
    if (second) records.option(second) = 1;
    records.SetFileName(FileSlot::Output, name);
    Run();
    list.replaying = 0;
    list.replayed = nullptr;
  }
  SkeletonRequest Skeleton(int panels, int form = PatchForms::Namelist) {
    SkeletonRequest rq;
    rq.panelsSpanwise = panels;
    rq.panelsChordwise = 8;
    rq.label = "wing";
    rq.form = form;
    return rq;
  }

  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
};

// Stations by the spanwise spacing law between the limits, counts and mesh
// options of the request; equal spacing raises 1 panel to 2.
TEST_F(WingSegmentTest, StationsFollowTheSpacingLaw) {
  struct Case {
    int radio;
    int panels;
    double inboard, outboard;
    int intervals;  // after the raise
    double (*law)(double t);  // fraction of the range at t = j / intervals
  };
  const Case cases[] = {
      {112, 6, 10, 40, 6, [](double t) { return 0.5 * (1 - std::cos(kPi * t)); }},
      {110, 4, 0, L, 4, [](double t) { return 1 - std::cos(0.5 * kPi * t); }},
      {113, 5, 5, 45, 5, [](double t) { return t; }},
      {113, 1, 0, L, 2, [](double t) { return t; }},
  };
  for (const Case& k : cases) {
    Dialog("8", std::to_string(k.panels), std::to_string(k.inboard), std::to_string(k.outboard), k.radio);
    Run();
    ASSERT_EQ(stations.wing.size(), static_cast<std::size_t>(k.intervals + 1)) << k.radio;
    for (int j = 0; j <= k.intervals; ++j)
      EXPECT_NEAR(stations.wing[static_cast<size_t>(j)],
                  k.inboard + (k.outboard - k.inboard) * k.law(static_cast<double>(j) / k.intervals), 1e-9)
          << k.radio << " " << j;
    const DisplayObject& o = list.objects[static_cast<size_t>(list.count - 1)];
    EXPECT_EQ(o.commandId, WingSegmentCommandId);
    EXPECT_EQ(o.intConstants[IntSlot::Count], k.intervals);
    EXPECT_EQ(o.intConstants[IntSlot::Panels], 9);
    EXPECT_EQ(o.intConstants[IntSlot::WingStations], k.intervals + 1);
  }
}

// A mesh without spanwise panels has no stations: refused, it leaves the
// stored panel counts as they were.
TEST_F(WingSegmentTest, RefusedMeshKeepsTheStoredCounts) {
  records.ic(IntSlot::Count) = 10;
  records.ic(IntSlot::Panels) = 12;
  script.Dialog("WSEGMESH")
      .Text(101, "8")
      .Text(103, "0")
      .Text(105, "0")
      .Text(107, std::to_string(L))
      .Check(125, false)
      .Ok()
      .Cancel();
  script.Message(MsgResult::Ok, "Panels spanwise: \"0\" is outside 1 to 100000");
  Run();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(records.ic(IntSlot::Count), 10);
  EXPECT_EQ(records.ic(IntSlot::Panels), 12);
}

// Limits: an empty field is the wing's extent, a limit outside the wing is
// held at its end break; Mesh panel # takes a panel's breaks, and a stored
// number beyond the last panel resets to panel 1 with the flag cleared.
TEST_F(WingSegmentTest, LimitsAndMeshPanel) {
  Load({0, 20, 50});
  Dialog("8", "4", "", "", 113);
  Run();
  EXPECT_DOUBLE_EQ(stations.wing.front(), 0);
  EXPECT_DOUBLE_EQ(stations.wing.back(), 50);
  Dialog("8", "4", "-10", "80", 113);
  Run();
  EXPECT_DOUBLE_EQ(stations.wing.front(), 0);
  EXPECT_DOUBLE_EQ(stations.wing.back(), 50);

  // Panel 2: from BL 20 to 50, shown in the limit fields.
  script.Dialog("WSEGMESH").Check(125, true).Text(127, "2").Ok();
  Run();
  EXPECT_DOUBLE_EQ(stations.wing.front(), 20);
  EXPECT_DOUBLE_EQ(stations.wing.back(), 50);
  EXPECT_TRUE(RememberedWingSegment().meshPanel);
  EXPECT_EQ(RememberedWingSegment().panel, 2);

  // The two-break wing has one panel: panel 2 is beyond it.
  Load({0, L});
  script.Dialog("WSEGMESH").ExpectText(127, "1").Ok();
  Run();
  EXPECT_DOUBLE_EQ(stations.wing.back(), L);
  EXPECT_FALSE(RememberedWingSegment().meshPanel);
  EXPECT_EQ(RememberedWingSegment().panel, 1);
}

// A panel count below 1, or one that is no number, is refused with the
// field and the text typed named; the dialog stays open, and Cancel keeps
// every setting.
TEST_F(WingSegmentTest, PanelCountsBelowOneAreRefused) {
  Load({0, L});
  Dialog("8", "4", "", "", 113);
  Run();
  const int objects = list.count;
  const struct {
    int id;
    const char* typed;
    const char* message;
  } cases[] = {
      {101, "0", "Panels chordwise: \"0\" is outside 1 to 100000"},
      {101, "-8", "Panels chordwise: \"-8\" is outside 1 to 100000"},
      {103, "0", "Panels spanwise: \"0\" is outside 1 to 100000"},
      {103, "-3", "Panels spanwise: \"-3\" is outside 1 to 100000"},
      {103, "12x", "Panels spanwise: \"12x\" is not a whole number from 1 to 100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    script.Dialog("WSEGMESH").Radio(112).Text(c.id, c.typed).Ok().Cancel();
    script.Message(MsgResult::Ok, c.message);
    Run();
    EXPECT_EQ(list.count, objects);
    EXPECT_EQ(RememberedWingSegment().panelsChordwise, 8);
    EXPECT_EQ(RememberedWingSegment().panelsSpanwise, 4);
    EXPECT_EQ(RememberedWingSegment().spanwiseSpacing, SpanSpacing::Equal);
  }
}

// The mesh as a patch file: every section at its station, its nodes at the
// cosine chord fractions on the NACA 0012 surfaces, the two halves split at
// the leading edge; read back as a panel code reads it.
TEST_F(WingSegmentTest, MeshPatchOnTheSections) {
  constexpr int P = 8, N = 4;
  Dialog(std::to_string(P), std::to_string(N), "0", std::to_string(L), 113);
  Run();
  Save(OptionSlot::Patch, "SEG");
  const std::vector<int> rows(N + 1, 2 * (P + 1));
  ASSERT_TRUE(test::CheckPatchFile(dir / "SEG.PCH", {{"WING", rows}}));
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "SEG.PCH");
  EXPECT_EQ(back.patches[0].idpat, 1);  // a wing patch
  for (int s = 0; s <= N; ++s) {
    const std::vector<Point3>& sec = back.patches[0].rows[static_cast<size_t>(s)];
    for (std::size_t i = 0; i < sec.size(); ++i) {
      EXPECT_NEAR(sec[i].y, L * s / N, 1e-4);
      // Rows 0..P run one surface from the trailing edge to the leading
      // edge, rows P+1..2P+1 the other back.
      const int k = i <= P ? P - static_cast<int>(i) : static_cast<int>(i) - (P + 1);
      const double x = 0.5 * (1 - std::cos(kPi * k / P));
      EXPECT_NEAR(sec[i].x, x * c, 1e-3) << s << " " << i;
      if (k > 0 && k < P) {
        EXPECT_NEAR(std::fabs(sec[i].z), Half(x) * c, 0.002 * c) << s << " " << i;
      }
    }
  }
}

// The mesh sections laid flat (Save output in true coordinates) are each
// section in its own plane: the NACA 0012 ordinates at the mesh's cosine
// stations times c, the leading edge at the origin; as a profile (.SD) the
// root at unit chord with chord c and thickness ratio 0.12.
TEST_F(WingSegmentTest, SectionsLaidFlatAreTheSectionInItsPlane) {
  constexpr int P = 8, N = 4;
  Dialog(std::to_string(P), std::to_string(N), "0", std::to_string(L), 113);
  Run();
  Save(OptionSlot::TrueCoords, "FLAT");
  std::vector<std::vector<Point2>> blocks(1);
  const std::string text = test::ReadAll(dir / "FLAT.RIB");
  for (std::size_t at = 0, next; (next = text.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = text.substr(at, next - at);
    Point2 p{};
    if (line.empty()) blocks.emplace_back();
    else if (std::sscanf(line.c_str(), "%lf%lf", &p.x, &p.y) == 2) blocks.back().push_back(p);
    else ADD_FAILURE() << line;
  }
  if (blocks.back().empty()) blocks.pop_back();
  ASSERT_EQ(blocks.size(), static_cast<std::size_t>(N + 1));
  for (std::size_t s = 0; s < blocks.size(); ++s) {
    ASSERT_EQ(blocks[s].size(), static_cast<std::size_t>(2 * P + 2)) << s;  // closed by its first point
    for (int i = 0; i <= 2 * P; ++i) {
      const Point2& p = blocks[s][static_cast<std::size_t>(i)];
      const int k = std::abs(P - i);
      const double x = 0.5 * (1 - std::cos(kPi * k / P));
      EXPECT_NEAR(p.x, x * c, 1e-3) << s << " " << i;
      EXPECT_NEAR(std::fabs(p.y), k == 0 ? 0.0 : Half(x) * c, 0.002 * c) << s << " " << i;
    }
  }
  Save(OptionSlot::NormalCoords, "PROF");
  std::vector<Point2> unit;
  double chord = 0, gap = 0, tc = 0;
  ASSERT_EQ(ReadSd(dir / "PROF.SD", unit, &chord, &gap, &tc, 200), 2 * P + 1);
  EXPECT_NEAR(chord, c, 1e-4);
  EXPECT_NEAR(tc, 0.12, 0.001);
}

// The mesh's chordwise count is its own: drawing and writing the mesh leave
// the stored station count ("Chordwise stations") as it was.
TEST_F(WingSegmentTest, MeshLeavesTheStoredStationCount) {
  records.ic(IntSlot::StationCount) = 25;
  Dialog("8", "4", "0", std::to_string(L), 113);
  Run();
  Save(OptionSlot::Patch, "SEG");
  ASSERT_TRUE(test::CheckPatchFile(dir / "SEG.PCH", {{"WING", std::vector<int>(5, 18)}}));
  EXPECT_EQ(records.ic(IntSlot::StationCount), 25);
  EXPECT_EQ(records.ic(IntSlot::Panels), 9);
}

// The mesh is drawn open whatever Show solid says: the stored choice is
// left as it was, and the recorded object, never holding the option, is
// the same either way.
TEST_F(WingSegmentTest, ShowSolidIsKeptAndNotRecorded) {
  std::array<uint8_t, MaxRecordedIndexes> recorded[2];
  for (int solid : {1, 0}) {
    ClearDisplayList(list);
    records.option(OptionSlot::ShowSolid) = solid;
    Dialog("8", "4", "0", std::to_string(L), 113);
    Run();
    EXPECT_EQ(records.option(OptionSlot::ShowSolid), solid);
    ASSERT_EQ(list.count, 1);
    const auto& options = list.objects[0].optionIndexes;
    EXPECT_EQ(std::count(options.begin(), options.end(), OptionSlot::ShowSolid), 0);
    for (int set : {OptionSlot::MeshDisplay, OptionSlot::PolygonMesh, OptionSlot::PanelNodes})
      EXPECT_EQ(std::count(options.begin(), options.end(), set), 1) << set;
    recorded[solid] = options;
  }
  EXPECT_EQ(recorded[0], recorded[1]);
}

// Esc while the mesh is drawn stops it before the next row: the two rows
// drawn when Esc came stay with the links between them (one per node),
// and the busy state is gone afterwards.
TEST_F(WingSegmentTest, EscStopsTheDrawingBeforeTheNextRow) {
  const test::RecordedPrinterPage page;
  // The main window's Esc: the abort request, only while busy.
  Headless().onPump = [&] {
    if (page.Count({DrawOp::Kind::Polyline}) == 2 && g_busy) g_abortRequest = 1;
  };
  Dialog("8", "4", "0", std::to_string(L), 113);  // five rows of 2 x 8 + 1 nodes
  records.option(OptionSlot::PrinterPage) = 1;
  Run();
  // A stopped drawing is not recorded: no redraw takes it as whole.
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(page.Count({DrawOp::Kind::Polyline}), 2);
  EXPECT_EQ(page.Count({DrawOp::Kind::Line}), 17);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// Esc while the rows are still being made stops the whole command before
// its next row, the drawing included: nothing is drawn, not even the rows
// made before the Esc, and the busy state is gone afterwards.
TEST_F(WingSegmentTest, EscWhileTheRowsAreMadeStopsTheDrawingToo) {
  const test::RecordedPrinterPage page;
  // The rows are made first, each followed by a pump: Esc at the second.
  int pumps = 0;
  Headless().onPump = [&] {
    if (++pumps == 2 && g_busy) g_abortRequest = 1;
  };
  Dialog("8", "4", "0", std::to_string(L), 113);  // five rows
  records.option(OptionSlot::PrinterPage) = 1;
  Run();
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(page.Count({DrawOp::Kind::Polyline, DrawOp::Kind::Line}), 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// Panel shares of the span, rounded half away from zero and at least 1;
// on a fin the WL is the span coordinate; a zero span gives none.
TEST_F(WingSegmentTest, SkeletonPanelCounts) {
  struct Case {
    std::vector<double> spans;
    int axis;
    double root;
    int panels;
    std::vector<int> want;
  };
  const Case cases[] = {
      {{0, 10, 50, 50.01}, 0, 0, 20, {4, 16, 1}},   // 3.9992, 15.997, 0.004
      {{0, 25, 50}, 0, 0, 5, {3, 3}},               // 2.5 each
      {{0, 25, 50}, 0, 10, 4, {2, 3}},              // 15/40 x 4 = 1.5, 25/40 x 4 = 2.5
      {{2, 12, 42}, 1, 2, 8, {2, 6}},               // a fin along +WL
      {{-2, -12, -42}, -1, -2, 8, {2, 6}},          // along -WL
      {{0, 50}, 0, 50, 8, {}},                      // no span
  };
  for (const Case& k : cases) {
    Wing w;
    w.spanAxis = k.axis;
    for (double s : k.spans) {
      WingBreak b;
      (k.axis == 0 ? b.axis.y : b.axis.z) = s;
      w.breaks.push_back(b);
    }
    EXPECT_EQ(SkeletonPanelCounts(w, k.root, k.panels), k.want) << k.spans.size() << " " << k.root;
  }
}

// The skeleton of a two-break wing, Save output with the skeleton option:
// the root record, one break record with TNODS 3 and TINTS 0, the tip
// records, each section's trailing edge closed on its mean point.
TEST_F(WingSegmentTest, SkeletonOfTwoBreaks) {
  Dialog("8", "10", "0", std::to_string(L), 113);
  Run();
  Save(OptionSlot::Patch, "SKEL", OptionSlot::Skeleton);
  const std::string text = test::ReadAll(dir / "SKEL.PCH");
  const std::string sect = " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n";
  ASSERT_EQ(text.rfind(" &PATCH1 IREV=0, IDPAT=1, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\nWING\n" +
                           sect + "  TNODS=0, TNPS=0, TINTS=0, &END\n  100.0000    0.0000    0.0000\n",
                       0),
            0u)
      << text.substr(0, 400);
  EXPECT_NE(text.find(sect + "  TNODS=3, TNPS=10, TINTS=0, &END\n  100.0000   50.0000    0.0000\n"),
            std::string::npos);
  const std::string tail =
      " &PATCH1  IREV=0, IDPAT=1, MAKE=1, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\nTIP\n"
      " &PATCH2  ITYP=1, TNODS=3, TNPS=3, TINTS= 3, &END\n";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.find(" &BPNODE TNODE=1, TNPC=8, TINTC=0, &END\n"), text.find(" &BPNODE TNODE=1"));

  // 30 rows to the leading edge, 29 back, in both sections.
  ASSERT_TRUE(test::CheckPatchFile(dir / "SKEL.PCH", {{"WING", {59, 59}}, {"TIP", {}}}));
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "SKEL.PCH");
  EXPECT_EQ(back.patches[0].tnods, (std::vector<int>{0, 3}));
  EXPECT_EQ(back.patches[1].patch2, (std::vector<int>{1, 3, 3, 3}));
  EXPECT_NEAR(back.patches[0].rows[0][29].x, 0, 1e-4);  // the leading edge ends the first run
  EXPECT_NEAR(back.patches[0].rows[0][58].x, 100, 1e-4);
}

// A skeleton that cannot be written (a wing of no span) leaves an earlier
// output file of the name as it was, with nothing beside it.
TEST_F(WingSegmentTest, AFailedSkeletonLeavesTheOldFile) {
  Dialog("8", "10", "0", std::to_string(L), 113);
  Run();
  test::WriteAll(dir / "SKEL.PCH", "the old version\n");
  data.wing.breaks.back().axis.y = data.wing.breaks.front().axis.y;
  script.Message(MsgResult::Ok, "Skeleton span is zero");
  Save(OptionSlot::Patch, "SKEL", OptionSlot::Skeleton);
  EXPECT_EQ(test::ReadAll(dir / "SKEL.PCH"), "the old version\n");
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("SKEL", 0) == 0) entries.push_back(e.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"SKEL.PCH"});
}

// Three breaks in the card form: each card carries the panels after it, the
// last card none; TINTS 1 on the first break, 2 on the last.
TEST_F(WingSegmentTest, SkeletonCardsOfThreeBreaks) {
  Load({0, 20, 50});
  const std::string path = dir / "CARD.PCH";
  ASSERT_EQ(WriteSkeletonWing(data.wing, dir / "CARD", Skeleton(10, PatchForms::FixedColumn)), 1);
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(path, PatchForms::FixedColumn, {10, 4});
  ASSERT_TRUE(back.error.empty()) << back.error;
  ASSERT_EQ(back.patches.size(), 2u);
  EXPECT_EQ(back.patches[0].tnods, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(back.patches[0].tnps, (std::vector<int>{4, 6, 0}));  // 20/50 x 10, 30/50 x 10
  EXPECT_EQ(back.patches[0].tints, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(back.patches[1].patch2, (std::vector<int>{1, 3, 3, 3}));
  EXPECT_EQ(back.patches[1].name, "  TIP");
  for (const auto& rows : back.patches[0].rows) EXPECT_EQ(rows.size(), 59u);

  // The namelist form: the cards carry the panels before them.
  ASSERT_EQ(WriteSkeletonWing(data.wing, dir / "LIST", Skeleton(10)), 1);
  const test::PatchReadBack list2 = test::ReadPatchFileAsPanelCode(dir / "LIST.PCH");
  ASSERT_TRUE(list2.error.empty()) << list2.error;
  EXPECT_EQ(list2.patches[0].tnps, (std::vector<int>{0, 4, 6}));
  EXPECT_EQ(list2.patches[0].tints, (std::vector<int>{0, 1, 2}));
}

// A root file: its rows and its largest BL; a fin without one measures its
// span along WL from the first break; a file that cannot be read and a
// span of 0 are refused with no file left.
TEST_F(WingSegmentTest, SkeletonRootsAndRefusals) {
  test::WriteAll(dir / "root.tmp", "100 10 0\n50 12 3\n0 10 0\n50 8 -3\n100 10 0\n\n");
  SkeletonRequest rq = Skeleton(8);
  rq.rootFile = dir / "root.tmp";
  ASSERT_EQ(WriteSkeletonWing(data.wing, dir / "ROOT", rq), 1);
  test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "ROOT.PCH");
  ASSERT_TRUE(back.error.empty()) << back.error;
  EXPECT_EQ(back.patches[0].rows[0].size(), 5u);
  EXPECT_EQ(back.patches[0].tnps, (std::vector<int>{0, 8}));
  // A row that is no point refuses the root, named with its row, rather
  // than ending it there; the end of the file ends it.
  std::vector<Point3> root;
  double rootSpan = 0;
  test::WriteAll(dir / "cut.tmp", "100 10 0\n50 12 3\n");
  ASSERT_EQ(ReadSkeletonRoot(dir / "cut.tmp", 0, root, rootSpan), 1);
  EXPECT_EQ(root.size(), 2u);
  EXPECT_EQ(rootSpan, 12.0);
  test::WriteAll(dir / "cut.tmp", "  100.0000-1000.0000    0.0000\n10000.0000   12.0000    3.0000\n");
  ASSERT_EQ(ReadSkeletonRoot(dir / "cut.tmp", 0, root, rootSpan), 1);
  EXPECT_EQ(root[0].y, -1000.0);
  EXPECT_EQ(root[1].x, 10000.0);
  const struct {
    const char* text;
    const char* message;
  } bad[] = {{"100 10 0\n50 12 3\nnan 10 0\n50 8 -3\n", " is defective: row 3 (nan, 10, 0) is not a number"},
             {"100 10 0\n50 abc 3\n0 10 0\n", " is defective: row 2 (abc) is not a number"},
             {"100 10 0\n50 1.2.3 3\n", " is defective: row 2 (1.2.3) is not a number"},
             {"100 10 0\n50 12\n", " is defective: row 2 holds fewer than 3 numbers"}};
  for (const auto& b : bad) {
    test::WriteAll(dir / "nanroot.tmp", b.text);
    script.Message(MsgResult::Ok, dir / "nanroot.tmp" + b.message);
    EXPECT_EQ(ReadSkeletonRoot(dir / "nanroot.tmp", 0, root, rootSpan), -1) << b.text;
    EXPECT_TRUE(root.empty());
    EXPECT_TRUE(script.Empty()) << b.text;
  }

  // A fin along +WL from WL 5 to 45: 8 panels over 40.
  Load({5, 25, 45}, true);
  ASSERT_EQ(data.wing.spanAxis, 1);
  ASSERT_EQ(WriteSkeletonWing(data.wing, dir / "FIN", Skeleton(8)), 1);
  back = test::ReadPatchFileAsPanelCode(dir / "FIN.PCH");
  ASSERT_TRUE(back.error.empty()) << back.error;
  EXPECT_EQ(back.patches[0].tnps, (std::vector<int>{0, 4, 4}));

  Load({0, L});
  rq.rootFile = dir / "none.tmp";
  script.Message(MsgResult::Ok, "Can't find " + dir / "none.tmp");
  EXPECT_EQ(WriteSkeletonWing(data.wing, dir / "GONE", rq), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "GONE.PCH"));
  test::WriteAll(dir / "flat.tmp", "100 50 0\n0 50 0\n100 50 0\n");
  rq.rootFile = dir / "flat.tmp";
  script.Message(MsgResult::Ok, "Skeleton span is zero");
  EXPECT_EQ(WriteSkeletonWing(data.wing, dir / "FLAT", rq), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "FLAT.PCH"));
}

// A skeleton over an older file: each failing step of the replacement
// leaves the old file as it was and is said; a refused skeleton leaves it
// too.
TEST_F(WingSegmentTest, ASkeletonReplacesAnOldFileWholeOrNotAtAll) {
  Load({0, 20, 50});
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  const std::string faults = dir / "faults/";
  test::CheckReplacingWriters(
      faults, {{"SKEL.PCH", [&](const std::string& p) { return WriteSkeletonWing(data.wing, p, Skeleton(10)) == 1; },
                said("Unable to write "), said("Unable to replace ")}});
  test::WriteAll(faults + "SKEL.PCH", "the old version\n");
  SkeletonRequest rq = Skeleton(8);
  rq.rootFile = dir / "none.tmp";
  script.Message(MsgResult::Ok, "Can't find " + dir / "none.tmp");
  EXPECT_EQ(WriteSkeletonWing(data.wing, faults + "SKEL", rq), 0);
  EXPECT_EQ(test::ReadAll(faults + "SKEL.PCH"), "the old version\n");
}

}  // namespace
