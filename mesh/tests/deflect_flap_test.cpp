// Object > Wing mesh > Deflected plain flap on the rectangular NACA 0012
// wing RECT (chord c, semispan L): the flap of every deflected station
// against its undeflected points turned about the hinge axis by an
// independent rotation, the hinge cut itself, the edges given as files or
// numbers, and the mesh as a patch file read as a panel code reads it.
#include "mesh/deflect_flap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/sd_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/frames.h"
#include "mesh/commands.h"
#include "wing/ribs.h"
#include "wing/tests/rect.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50;
const double kPi = std::acos(-1.0);
constexpr int P = 8, N = 4;       // panels chordwise and spanwise
constexpr int G = 2 * (P + 1) - 1;  // points a section

double Half(double x) {
  return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                     0.1015 * x * x * x * x);
}

// p turned by `degrees` about the line through `on` along the unit vector
// `k`, right-handed (Rodrigues' formula).
Point3 Turned(const Point3& p, const Point3& on, const Point3& k, double degrees) {
  const double t = degrees * kPi / 180, ct = std::cos(t), st = std::sin(t);
  const Point3 v{p.x - on.x, p.y - on.y, p.z - on.z};
  const Point3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
  const double kv = k.x * v.x + k.y * v.y + k.z * v.z;
  return {on.x + v.x * ct + kxv.x * st + k.x * kv * (1 - ct), on.y + v.y * ct + kxv.y * st + k.y * kv * (1 - ct),
          on.z + v.z * ct + kxv.z * st + k.z * kv * (1 - ct)};
}

class DeflectFlapTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dirs.current.lft = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", test::RectWiText(c, L));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", data.wing, dirs, SectionStations(), missing), 2);
    RememberedDeflectFlap() = DeflectFlapChoices{};
    g_patchForm = PatchForms::Namelist;
  }
  void TearDown() override {
    g_patchForm = PatchForms::Namelist;
    test::FileTest::TearDown();
  }
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    context.label = "flap";
    DeflectFlapCommand(context);
  }
  // The dialog with every field given.
  void Dialog(double deflection, const std::string& inboard, const std::string& outboard, bool alignIn = false,
              bool alignOut = false, const std::string& hingeIn = "0.6", const std::string& hingeOut = "0.6",
              bool stabilizer = false) {
    script.Dialog("DEFLECT")
        .Text(116, hingeIn)
        .Text(101, hingeOut)
        .Text(103, std::to_string(deflection))
        .Text(105, inboard)
        .Text(107, outboard)
        .Text(111, std::to_string(P))
        .Text(113, std::to_string(N))
        .Check(108, stabilizer)
        .Check(117, alignIn)
        .Check(118, alignOut)
        .Check(119, false)
        .Ok();
  }
  // The sections of a run as the patch file holds them, in station order,
  // each back in the section's own order (upper surface first).
  std::vector<std::vector<Point3>> Sections(const std::string& name, int form = PatchForms::Namelist) {
    const DisplayObject& o = list.objects[static_cast<size_t>(list.count - 1)];
    list.replaying = 1;
    list.replayed = &o;
    RestoreObject(o, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    records.SetFileName(FileSlot::Output, name);
    Run();
    list.replaying = 0;
    list.replayed = nullptr;
    const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / (name + ".PCH"), form, {10, 4});
    EXPECT_TRUE(back.error.empty()) << back.error;
    std::vector<std::vector<Point3>> out;
    if (back.patches.size() != 1) return out;
    for (std::vector<Point3> rows : back.patches[0].rows) {
      std::reverse(rows.begin(), rows.end());
      out.push_back(rows);
    }
    return out;
  }

  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
};

// Both align boxes off: at every station the hinge point at x = 60 has
// replaced the nearer neighbour (node 5 of 8 from the leading edge, at
// 69.13, on each surface), the points forward of it are those of the
// undeflected mesh, and the flap points are the undeflected ones turned by
// the deflection about the hinge axis (+BL): the trailing edge goes down.
// The patch reads back in both forms.
TEST_F(DeflectFlapTest, FlapTurnsAboutTheHingeAxis) {
  Dialog(0, "0", "50");
  Run();
  ASSERT_EQ(list.count, 1);
  const std::vector<std::vector<Point3>> flat = Sections("FLAT");
  Dialog(10, "0", "50");
  Run();
  const std::vector<std::vector<Point3>> flap = Sections("FLAP");
  ASSERT_EQ(flat.size(), static_cast<size_t>(N + 1));
  ASSERT_EQ(flap.size(), flat.size());
  ASSERT_TRUE(test::CheckPatchFile(dir / "FLAP.PCH", {{"FLAP", std::vector<int>(N + 1, G)}}));

  const int upperHinge = P - 5, lowerHinge = P + 5;  // node 5 from the leading edge on each surface
  const Point3 axis{0, 1, 0};
  for (int s = 0; s <= N; ++s) {
    const std::vector<Point3>& a = flat[static_cast<size_t>(s)];
    const std::vector<Point3>& b = flap[static_cast<size_t>(s)];
    ASSERT_EQ(b.size(), static_cast<size_t>(G));
    const double y = L * s / N;
    // The hinge points lie on the surfaces at x = 60.
    EXPECT_NEAR(b[upperHinge].x, 60, 1e-4);
    EXPECT_NEAR(b[upperHinge].z, Half(0.6) * c, 0.002 * c);
    EXPECT_NEAR(b[lowerHinge].z, -Half(0.6) * c, 0.002 * c);
    const Point3 hinge{60, y, (b[upperHinge].z + b[lowerHinge].z) / 2};
    for (int i = 0; i < G; ++i) {
      const Point3 want = (i < upperHinge || i > lowerHinge) ? Turned(a[i], hinge, axis, 10) : a[i];
      EXPECT_NEAR(b[i].x, want.x, 2e-4) << s << " " << i;
      EXPECT_NEAR(b[i].y, want.y, 2e-4) << s << " " << i;
      EXPECT_NEAR(b[i].z, want.z, 2e-4) << s << " " << i;
    }
    // The trailing edge: 40 aft of the hinge, turned down by 10 degrees.
    EXPECT_NEAR(b[0].x, 60 + 40 * std::cos(10 * kPi / 180) + a[0].z * std::sin(10 * kPi / 180), 2e-4);
    EXPECT_NEAR(b[0].z, -40 * std::sin(10 * kPi / 180) + a[0].z * std::cos(10 * kPi / 180), 2e-4);
    // Undeflected nodes at the cosine chord fractions on the surfaces.
    for (int k = 0; k <= P; ++k) {
      const double x = 0.5 * (1 - std::cos(kPi * k / P));
      if (k == 5) continue;
      EXPECT_NEAR(a[static_cast<size_t>(P - k)].x, x * c, 1e-3) << k;
      EXPECT_NEAR(a[static_cast<size_t>(P - k)].z, Half(x) * c, 0.002 * c) << k;
    }
  }

  g_patchForm = PatchForms::FixedColumn;
  const auto cards = Sections("CARD", PatchForms::FixedColumn);
  EXPECT_TRUE(test::CheckPatchFile(dir / "CARD.PCH", {{"FLAP", std::vector<int>(N + 1, G)}},
                                   PatchForms::FixedColumn, {10, 4}));
  ASSERT_EQ(cards.size(), flap.size());
  for (size_t s = 0; s < cards.size(); ++s)
    for (size_t i = 0; i < cards[s].size(); ++i) EXPECT_NEAR(cards[s][i].z, flap[s][i].z, 1e-9) << s << " " << i;
}

// With both align boxes the edge sections stay as they are and every
// section between is deflected; from an inboard limit above the outboard
// one the same flap comes out, its stations in the other order.
TEST_F(DeflectFlapTest, AlignedEdgesAndReversedLimits) {
  Dialog(0, "0", "50", true, true);
  Run();
  const auto flat = Sections("FLAT");
  Dialog(10, "0", "50", true, true);
  Run();
  const auto aligned = Sections("ALIGNED");
  ASSERT_EQ(aligned.size(), static_cast<size_t>(N + 1));
  for (int s = 0; s <= N; ++s) {
    const bool edge = s == 0 || s == N;
    double moved = 0;
    for (int i = 0; i < G; ++i) moved = std::max(moved, std::fabs(aligned[s][i].z - flat[s][i].z));
    if (edge) {
      EXPECT_EQ(moved, 0) << s;
    } else {
      EXPECT_GT(moved, 1) << s;
    }
  }

  Dialog(10, "0", "50");
  Run();
  const auto outward = Sections("OUT");
  Dialog(10, "50", "0");
  Run();
  const auto inward = Sections("IN");
  ASSERT_EQ(inward.size(), outward.size());
  for (int s = 0; s <= N; ++s)
    for (int i = 0; i < G; ++i) {
      EXPECT_NEAR(inward[N - s][i].x, outward[s][i].x, 1e-9) << s << " " << i;
      EXPECT_NEAR(inward[N - s][i].z, outward[s][i].z, 1e-9) << s << " " << i;
    }
}

// On a wing whose ribs are turned 5 degrees in plan the sections reach
// past their BL, so the span limits derived from them lie beyond the typed
// ones. Every replay still cuts the edges at the typed BLs: two Save
// outputs give the same sections at the drawn stations, and the two
// (aligned, undeflected) edge sections are the ribs that Object > Rib(s)
// cuts at BL 5 and 35 with P + 1 cosine-spaced points a surface. The patch
// ends with its empty line.
TEST_F(DeflectFlapTest, ReplaysCutTheEdgesAtTheTypedBls) {
  std::string wi = test::RectWiText(c, L);
  wi.replace(wi.find("Panel rib angles: 0.0000,999.0000,0.0000"), 40, "Panel rib angles: 0.0000,999.0000,5.0000");
  test::WriteAll(dir / "SKEW.WI", wi);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "SKEW.WI", data.wing, dirs, SectionStations(), missing), 2);

  Dialog(10, "5", "35", true, true);
  Run();
  ASSERT_EQ(list.count, 1);
  const std::vector<double> drawn = stations.wing;
  ASSERT_EQ(drawn.size(), static_cast<size_t>(N + 1));
  const auto first = Sections("ONE");
  EXPECT_EQ(stations.wing, drawn);
  const auto second = Sections("TWO");
  EXPECT_EQ(stations.wing, drawn);
  ASSERT_EQ(first.size(), static_cast<size_t>(N + 1));
  ASSERT_EQ(second.size(), first.size());
  for (int s = 0; s <= N; ++s)
    for (int i = 0; i < G; ++i) {
      EXPECT_NEAR(second[s][i].x, first[s][i].x, 1e-9) << s << " " << i;
      EXPECT_NEAR(second[s][i].y, first[s][i].y, 1e-9) << s << " " << i;
      EXPECT_NEAR(second[s][i].z, first[s][i].z, 1e-9) << s << " " << i;
    }

  for (const int e : {0, N}) {
    const double bl = e == 0 ? 5 : 35;
    Records rr;
    rr.ic(IntSlot::StationCount) = P + 1;
    rr.option(RibOption::DefaultRib) = 1;
    rr.c(ConstSlot::QueryWl) = bl;
    RibJob job = RibJobOf(rr, {bl}, dirs);
    job.plane = {{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};  // as Slices cut
    std::vector<Point3> rib;
    ASSERT_EQ(MakeRibs(data.wing, job, PlatformRibHooks(), [&](Rib& r) {
      rib = r.points;
      return true;
    }).end, RibEnd::Done);
    ASSERT_EQ(rib.size(), static_cast<size_t>(G));
    double spread = 0;
    for (int i = 0; i < G; ++i) {
      spread = std::max(spread, std::fabs(rib[i].y - bl));
      EXPECT_NEAR(first[e][i].x, rib[i].x, 1e-3) << bl << " " << i;
      EXPECT_NEAR(first[e][i].y, rib[i].y, 1e-3) << bl << " " << i;
      EXPECT_NEAR(first[e][i].z, rib[i].z, 1e-3) << bl << " " << i;
    }
    EXPECT_GT(spread, 1) << bl;  // the rib is not a cut at constant BL
  }
  const std::string text = test::ReadAll(dir / "TWO.PCH");
  const std::string end = " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// The hinge cut: a hinge on a point inserts nothing; otherwise the hinge
// point replaces the nearer neighbour, on a tie the one met first from the
// section's first point (the aft one above, the forward one below).
TEST_F(DeflectFlapTest, HingeCutReplacesTheNearerNeighbour) {
  const std::vector<Point3> base{{100, 0, 0}, {50, 0, 5}, {0, 0, 0}, {50, 0, -5}, {100, 0, 0}};
  struct Case {
    double h;
    int upper, lower;
  };
  const Case cases[] = {{50, 1, 3}, {60, 1, 3}, {90, 0, 4}, {75, 0, 3}, {0, 2, 2}, {100, 0, 4}};
  for (const Case& k : cases) {
    std::vector<Point3> s = base;
    int upper = -1, lower = -1;
    HingeCut(s, k.h, upper, lower);
    EXPECT_EQ(upper, k.upper) << k.h;
    EXPECT_EQ(lower, k.lower) << k.h;
    ASSERT_EQ(s.size(), base.size());
    EXPECT_DOUBLE_EQ(s[static_cast<size_t>(upper)].x, k.h);
    EXPECT_DOUBLE_EQ(s[static_cast<size_t>(lower)].x, k.h);
    int changed = 0;
    for (size_t i = 0; i < s.size(); ++i) changed += s[i].x != base[i].x || s[i].z != base[i].z;
    const bool onPoint = k.h == 50 || k.h == 0 || k.h == 100;
    EXPECT_EQ(changed, onPoint ? 0 : 2) << k.h;
  }
}

// Hinge x/c 0 and 1 are taken, just outside them refused.
TEST_F(DeflectFlapTest, HingeRange) {
  for (const char* h : {"0", "1"}) {
    Dialog(5, "0", "50", false, false, h, h);
    Run();
  }
  EXPECT_EQ(list.count, 2);
  for (const char* h : {"1.0001", "-0.0001"}) {
    Dialog(5, "0", "50", false, false, "0.5", h);
    script.Message(MsgResult::Ok, "Invalid hingeline location");
    Run();
  }
  EXPECT_EQ(list.count, 2);
}

// A fin records the station count where a wing does (IntConstants [12]).
TEST_F(DeflectFlapTest, FinRecordsItsStationCount) {
  std::string fin = test::RectWiText(c, L);
  fin.replace(fin.find("Axis: 0.0000,50.0000,0.0000"), 27, "Axis: 0.0000,0.0000,50.0000");
  for (size_t at; (at = fin.find("Cant: 0.0000")) != std::string::npos;) fin.replace(at, 12, "Cant: 90.000");
  // Ribs of a fin lie in planes of constant WL.
  fin.replace(fin.find("Panel rib angles: 0.0000,999.0000,0.0000"), 40, "Panel rib angles: 90.0000,90.0000,999.0000");
  test::WriteAll(dir / "FIN.WI", fin);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "FIN.WI", data.wing, dirs, SectionStations(), missing), 2);
  ASSERT_EQ(data.wing.spanAxis, 1);
  Dialog(5, "0", "50");
  Run();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].intConstants[IntSlot::WingStations], N + 1);
  EXPECT_EQ(list.objects[0].stations.size(), static_cast<size_t>(N + 1));
}

// Stabilizer defaults: without a body "No body data"; with one, the root
// on the body and the tip section go to working files of their own (never
// to root.tmp and tip.tmp among the user's files, which stay as they were),
// and they stay the edges of later runs; a number typed into a BL field
// ends the use of its file.
TEST_F(DeflectFlapTest, StabilizerEdgesStayUntilANumberIsTyped) {
  Dialog(5, "0", "50", false, false, "0.6", "0.6", true);
  script.Message(MsgResult::Ok, "No body data");
  Run();
  EXPECT_EQ(list.count, 0);

  test::WriteAll(dir / "CYL.LFT", test::CylLft(10, -20, 120));
  ASSERT_EQ(ReadLft(dir / "CYL.LFT", data.parts[0], dirs), 1);
  data.BodyCount = 1;
  SetSinglePart(data, 0);
  PrepareWorkArrays(data, 0);
  data.SymmetricSet = 1;
  records.c(ConstSlot::RangeFore) = -20;
  records.c(ConstSlot::RangeAft) = 120;
  records.c(ConstSlot::Increment) = 1;
  const std::string users = "1 2 3\n\n";
  test::WriteAll(dir / "ROOT.TMP", users);
  test::WriteAll(dir / "tip.tmp", users);
  Dialog(5, "0", "50", false, true, "0.6", "0.6", true);
  Run();
  ASSERT_EQ(list.count, 1);
  const DeflectFlapChoices& kept = RememberedDeflectFlap();
  const std::string root = kept.edgeName[0], tip = kept.edgeName[1];
  EXPECT_EQ(fs::NamePart(root), "root.tmp");
  EXPECT_EQ(fs::NamePart(tip), "tip.tmp");
  EXPECT_NE(fs::DirPart(root), fs::DirPart(dir / "x"));
  EXPECT_TRUE(fs::Exists(root) && fs::Exists(tip));
  EXPECT_EQ(test::ReadAll(dir / "ROOT.TMP"), users);
  EXPECT_EQ(test::ReadAll(dir / "tip.tmp"), users);
  EXPECT_TRUE(kept.align[0]);
  EXPECT_FALSE(kept.align[1]);
  // The root lies on the cylinder of radius 10: its largest BL is 10 at WL 0.
  EXPECT_NEAR(stations.wing.front(), 10, 0.01);
  EXPECT_NEAR(stations.wing.back(), L, 1e-9);

  // Without the option, the BL fields as shown: the files stay the edges.
  script.Dialog("DEFLECT").Check(108, false).Ok();
  Run();
  EXPECT_NEAR(stations.wing.front(), 10, 0.01);
  EXPECT_EQ(kept.edgeName[0], root);

  // A typed inboard BL is the inboard edge from now on.
  script.Dialog("DEFLECT").Text(105, "20").Ok();
  Run();
  EXPECT_NEAR(stations.wing.front(), 20, 1e-9);
  EXPECT_TRUE(kept.edgeName[0].empty());
  EXPECT_EQ(kept.edgeName[1], tip);
  EXPECT_EQ(list.count, 3);
}

// A stabilizer edge file over an older one of its name: each failing step
// of the replacement leaves the old file as it was and is said.
TEST_F(DeflectFlapTest, EdgeFilesReplaceAnOldOneWholeOrNotAtAll) {
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  const std::vector<Point3> edge{{0, 10, 0}, {5, 10, 1}, {10, 10, 0}};
  test::CheckReplacingWriters(dir / "faults/", {{"tip.tmp", [&](const std::string& p) { return WriteEdgeFile(p, edge); },
                                                  said("Unable to write "), said("Unable to replace ")}});
}

// A refused run leaves the stored counts and the station list as they were:
// a hinge outside the chord, an edge file that is not there, edges at one
// span station.
TEST_F(DeflectFlapTest, RefusedRunKeepsTheStoredCountsAndStations) {
  Dialog(5, "0", "50");
  Run();
  ASSERT_EQ(list.count, 1);
  const auto stored = [&] {
    return std::vector<int>{records.ic(IntSlot::Count), records.ic(IntSlot::Rows), records.ic(IntSlot::Panels)};
  };
  const std::vector<int> before = stored();
  EXPECT_EQ(before, (std::vector<int>{N, P + 1, P + 1}));
  const std::vector<double> stationsBefore = stations.wing;
  ASSERT_EQ(stationsBefore.size(), static_cast<size_t>(N + 1));
  const struct {
    const char* hinge;
    const char* inboard;
    const char* outboard;
    const char* message;
  } cases[] = {
      {"1.5", "0", "50", "Invalid hingeline location"},
      {"0.6", "NOEDGE.TXT", "50", "not found"},
      {"0.6", "20", "20", "The flap edges lie at one span station"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    script.Dialog("DEFLECT")
        .Text(116, k.hinge)
        .Text(101, k.hinge)
        .Text(105, k.inboard)
        .Text(107, k.outboard)
        .Text(111, "3")
        .Text(113, "2")
        .Ok();
    script.Message(MsgResult::Ok, k.message);
    Run();
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(stations.wing, stationsBefore);
  }
}

// A panel count below 1 is refused with the field and the text typed
// named; the dialog stays open, and Cancel keeps every setting.
TEST_F(DeflectFlapTest, PanelCountsBelowOneAreRefused) {
  // The settings as the dialog first shows them.
  script.Dialog("DEFLECT").Cancel();
  Run();
  const DeflectFlapChoices before = RememberedDeflectFlap();
  const struct {
    int id;
    const char* typed;
    const char* message;
  } cases[] = {
      {111, "0", "Panels chordwise: \"0\" is outside 1 to 100000"},
      {111, "-8", "Panels chordwise: \"-8\" is outside 1 to 100000"},
      {113, "0", "Panels spanwise: \"0\" is outside 1 to 100000"},
      {113, "-2", "Panels spanwise: \"-2\" is outside 1 to 100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    script.Dialog("DEFLECT").Text(103, "33").Text(c.id, c.typed).Ok().Cancel();
    script.Message(MsgResult::Ok, c.message);
    Run();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(RememberedDeflectFlap().deflection, before.deflection);
    EXPECT_EQ(RememberedDeflectFlap().panelsChordwise, before.panelsChordwise);
    EXPECT_EQ(RememberedDeflectFlap().panelsSpanwise, before.panelsSpanwise);
  }
}

}  // namespace
