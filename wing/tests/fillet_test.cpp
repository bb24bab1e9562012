// The wing-root fillet on RECT through CYL: sections from the wing surface
// to the cylinder, tangent to it there; the default control lines; the
// switches of the control lines; the refusal of a root curve holding an
// unplaced point; the patch with its two tangency lines.
#include "wing/fillet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/draw.h"
#include "display/view.h"
#include "platform/headless/recording_dc.h"
#include "platform/tests/esc_at_pump.h"
#include "display/object_command.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/replacing_check.h"
#include "formats/sd_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "wing/commands.h"
#include "platform/strformat.h"
#include "wing/tests/rect.h"
#include "wing/wing_body_int.h"

using namespace vx;

namespace {

constexpr double R = 10, Chord = 100, Semispan = 30;

class FilletTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dirs.current.lft = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    Load(test::CylLft(R, -20, 120));
    records.c(ConstSlot::Increment) = 1;
    records.ic(IntSlot::FilletPoints) = 5;
    test::WriteAll(dir / "RECT.WI", test::RectWiText(Chord, Semispan));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", data.wing, dirs, SectionStations(), missing), 2);
    data.WingFileName = dir / "RECT.WI";
    DefaultFilletLines(lines);
    ASSERT_EQ(WriteLft(lines, dir / "F.WRF"), 1);
  }
  void Load(const std::string& lft) {
    test::WriteAll(dir / "CYL.LFT", lft);
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", data.parts[0], dirs), 1);
    data.BodyCount = 1;
    SetSinglePart(data, 0);
    PrepareWorkArrays(data, 0);
    data.SymmetricSet = 1;
    records.c(ConstSlot::RangeFore) = -20;
    records.c(ConstSlot::RangeAft) = 120;
  }
  int Build(std::vector<std::vector<Point3>>& sections, std::vector<FilletFrame>* frames = nullptr) {
    return FilletSections(data, data.wing, records, dirs, PlatformWingPrompts(), dir / "F.WRF", sections, frames);
  }
  void Rewrite() { ASSERT_EQ(WriteLft(lines, dir / "F.WRF"), 1); }

  DirSettings dirs;
  Records records;
  DataSet data;
  Body lines;
};

// With the default lines: one section per root point; each starts on the
// wing surface and ends on the cylinder, its end tangent in the cylinder's
// tangent plane (bounded by the angle of the secant B'-B); the width falls
// from 3 % of the root chord at the leading edge to nothing at the trailing
// edges, where the sections collapse to their root points.
TEST_F(FilletTest, DefaultSectionsRunFromWingToCylinder) {
  std::vector<std::vector<Point3>> sections;
  std::vector<FilletFrame> frames;
  std::vector<Point3> root;
  WingBodyRequest request;
  ASSERT_EQ(WingBodyInt(PartsOf(data), data.wing, records, dirs, PlatformWingPrompts(), request, &root, {}), 59);
  ASSERT_EQ(Build(sections, &frames), 59);
  ASSERT_EQ(sections.size(), 59u);
  const double tol = records.c(ConstSlot::Tolerance);
  const double cR = root[0].x - root[29].x;
  EXPECT_NEAR(cR, Chord, tol);
  for (size_t i : {size_t{0}, size_t{58}})
    for (const Point3& p : sections[i]) EXPECT_EQ(Dist3(p, root[i]), 0.0) << i;
  EXPECT_NEAR(sections[29].front().y - root[29].y, 0.03 * cR, 1e-9);
  int built = 0;
  for (size_t i = 1; i < 58; ++i) {
    const auto& s = sections[i];
    ASSERT_EQ(s.size(), 5u) << i;
    if (!frames[i].built) continue;
    ++built;
    const Point3 &w = s.front(), &b = s.back(), &r = root[i];
    // W on the prismatic wing's surface: the root point moved along BL.
    EXPECT_NEAR(w.x, r.x, 1e-9) << i;
    EXPECT_NEAR(w.z, r.z, 1e-9) << i;
    EXPECT_GT(w.y, r.y) << i;
    EXPECT_NEAR(b.y * b.y + b.z * b.z, R * R, 2 * R * tol) << i;
    EXPECT_EQ(i < 29, b.z > r.z) << i;  // the first surface's fillet rises to the body
    const Point3 cb{frames[i].c.x - b.x, frames[i].c.y - b.y, frames[i].c.z - b.z};
    const double normal = std::fabs(cb.y * b.y + cb.z * b.z) / R / std::sqrt(cb.x * cb.x + cb.y * cb.y + cb.z * cb.z);
    EXPECT_LE(std::asin(normal), Dist3(b, frames[i].bPrev) / R + 1e-6) << i;
  }
  EXPECT_GT(built, 50);
}

// "Top K" exactly 1 switches the first surface's fillet off, 0.9999 does
// not; control lines that end before a root point's chord fraction leave
// that section collapsed.
TEST_F(FilletTest, ControlLinesSwitchSectionsOff) {
  std::vector<std::vector<Point3>> sections;
  const auto collapsed = [&](size_t i) {
    for (const Point3& p : sections[i])
      if (Dist3(p, sections[i].front()) != 0) return false;
    return true;
  };
  for (double k : {1.0, 0.9999}) {
    lines.lines[2].segments[0].foreEnd.y = lines.lines[2].segments[0].aftEnd.y = k;
    Rewrite();
    ASSERT_EQ(Build(sections), 59);
    EXPECT_EQ(collapsed(10), k == 1.0) << k;
    EXPECT_FALSE(collapsed(40)) << k;
  }
  // Every line spans the first line's range: all six end at 60 % of the chord.
  DefaultFilletLines(lines);
  for (Moldline& line : lines.lines) {
    line.segments[0].aftEnd.x = 0.6;
    if (!line.segments[0].straight) line.segments[0].corner.x = 0.3;
  }
  Rewrite();
  ASSERT_EQ(Build(sections), 59);
  EXPECT_FALSE(collapsed(31));  // near the leading edge
  EXPECT_TRUE(collapsed(52));   // aft of 60 % of the chord
  EXPECT_TRUE(collapsed(6));
  EXPECT_FALSE(collapsed(27));
}

// A root point that could not be placed: the demo wing without its first
// break, whose root panel is then curved, through a body that ends ahead of
// the root's trailing edge.
TEST_F(FilletTest, UnplacedRootPointRefuses) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  DirSettings demoDirs = dirs;
  demoDirs.current.wi = demoDirs.current.sd = demo;
  MissingSections missing;
  ASSERT_EQ(ReadWi(demo + "DEMO.WI", data.wing, demoDirs, SectionStations(), missing), 4);
  data.wing.breaks.erase(data.wing.breaks.begin());
  ASSERT_EQ(data.wing.breaks[0].curved, 1);
  Load(test::CylLft(50, 0, 120));
  records.c(ConstSlot::RangeAft) = 120;
  std::vector<Point3> root;
  WingBodyRequest request;
  ASSERT_GT(WingBodyInt(PartsOf(data), data.wing, records, demoDirs, PlatformWingPrompts(), request, &root, {}), 0);
  ASSERT_EQ(root.size(), 59u);
  int first = -1;
  for (int i = 0; i < 59 && first < 0; ++i)
    if (IsBreakMarker(root[static_cast<size_t>(i)])) first = i;
  ASSERT_GE(first, 0);
  std::vector<std::vector<Point3>> sections;
  script.Message(MsgResult::Ok, StrFormat("Wing/body intersection point %d could not be placed", first));
  EXPECT_EQ(FilletSections(data, data.wing, records, demoDirs, PlatformWingPrompts(), dir / "F.WRF", sections), 0);
  EXPECT_TRUE(sections.empty());
}

// A tangency line over an older file of its name: each failing step of the
// replacement leaves the old file as it was and is said.
TEST_F(FilletTest, TangencyLinesReplaceAnOldFileWholeOrNotAtAll) {
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  const std::vector<std::vector<Point3>> sections{{{0, 10, 1}, {0, 9, 2}}, {{5, 10, 1}, {5, 9, 2}}};
  std::vector<test::ReplacingWriter> writers;
  for (const bool body : {false, true})
    writers.push_back({body ? "FIL.BTL" : "FIL.WTL",
                       [&, body](const std::string& p) { return WriteTangencyLine(p, sections, body, records); },
                       said("Unable to write "), said("Unable to replace ")});
  test::CheckReplacingWriters(dir / "faults/", writers);
}

// The command: OK naming a missing .WRF (a bare name, in the .WI
// directory) creates it with the default lines; a patch output writes the
// .PCH with the .WTL and .BTL tangency lines beside it; an output directory
// that cannot be written to writes none of the three.
class FilletCommandTest : public FilletTest {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, true); };
    WingRootFilletCommand(context);
  }
  void Replay(int request, int option, int extraOption = 0) {
    list.replaying = 1;
    RestoreObject(list.objects[static_cast<size_t>(list.count - 1)], records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(request) = 1;
    records.option(option) = 1;
    if (extraOption) records.option(extraOption) = 1;
    Run();
    list.replaying = 0;
  }
  DisplayList list;
  RequestStations stations;
};

TEST_F(FilletCommandTest, CreatesLinesAndWritesPatchWithTangencyLines) {
  dirs.current.wi = dir / "wi/";
  dirs.current.lft = dir / "lft/";
  ASSERT_TRUE(std::filesystem::create_directory(dirs.current.wi));
  records.ic(IntSlot::FilletPoints) = 1;  // below 2: the remembered 5 stays
  script.Dialog("FILLET").Text(101, "ROOT").Ok();
  script.Message(MsgResult::Ok, dir / "wi/ROOT.WRF" + " created with default lines");
  Run();
  ASSERT_TRUE(fs::Exists(dir / "wi/ROOT.WRF"));
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(records.ic(IntSlot::FilletPoints), 5);

  records.SetFileName(FileSlot::Output, "FIL");
  Replay(RequestSlot::Save, OptionSlot::Patch);
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "FIL.PCH", patches), 1);
  EXPECT_EQ(patches[0].name, "FILLET");
  ASSERT_EQ(patches[0].SectionCount(), 5);
  EXPECT_EQ(patches[0].sections[0].PointCount(), 59);
  EXPECT_TRUE(test::CheckPatchFile(dir / "FIL.PCH", patches));
  EXPECT_TRUE(test::CheckPatchFile(dir / "FIL.PCH", {{"FILLET", {59, 59, 59, 59, 59}}}));
  for (const char* ext : {"WTL", "BTL"}) {
    const std::string text = test::ReadAll(dir / (std::string("FIL.") + ext));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60) << ext;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << ext;
    EXPECT_EQ(text.find('\n'), 30u) << ext;
  }
  // The three files are one set: when the wing line cannot take its old
  // file's place (the rename after the patch's link and rename and its own
  // link), the patch put in place goes back and the body line stays.
  for (const char* ext : {"PCH", "WTL", "BTL"}) test::WriteAll(dir / (std::string("FIL.") + ext), "old\n");
  records.SetFileName(FileSlot::Output, "FIL");
  fs::faults::FailRename(4);
  script.Message(MsgResult::Ok, "Unable to replace " + fs::UpperName(dir / "FIL.WTL"));
  Replay(RequestSlot::Save, OptionSlot::Patch);
  fs::faults::Disarm();
  for (const char* ext : {"PCH", "WTL", "BTL"})
    EXPECT_EQ(test::ReadAll(dir / (std::string("FIL.") + ext)), "old\n") << ext;

  // Any other format writes the sections: plain rows, each section closed by
  // an empty line.
  records.SetFileName(FileSlot::Output, "SEC");
  records.option(OptionSlot::Patch) = 0;
  Replay(RequestSlot::Save, OptionSlot::Plain);
  std::string ext;
  records.option(OptionSlot::Plain) = 1;
  OutputExtension(records.outputOptions, "CS", ext);
  records.option(OptionSlot::Plain) = 0;
  const std::string rows = test::ReadAll(dir / ("SEC." + ext));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 59 * 6);

  records.SetFileName(FileSlot::Output, dir / "missing/FIL");
  script.Message(MsgResult::Ok, "Failed to open patch file");
  Replay(RequestSlot::Save, OptionSlot::Patch);
  for (const char* ext : {"PCH", "WTL", "BTL"}) EXPECT_FALSE(fs::Exists(dir / (std::string("missing/FIL.") + ext)));

  // A tangency line that cannot be created (a directory holds its name) is
  // said, and neither the patch nor the body line is written.
  ASSERT_TRUE(std::filesystem::create_directory(dir / "TAN.WTL"));
  records.SetFileName(FileSlot::Output, "TAN");
  script.Message(MsgResult::Ok, "Can't open " + fs::UpperName(dir / "TAN.WTL") + "\n");
  Replay(RequestSlot::Save, OptionSlot::Patch);
  EXPECT_FALSE(fs::Exists(dir / "TAN.PCH"));
  EXPECT_FALSE(fs::Exists(dir / "TAN.BTL"));
}

// Esc at the pump after a section stops the construction: the replay
// writes no patch and no tangency line, says the stop once, and the busy
// state is gone afterwards.
TEST_F(FilletCommandTest, EscStopsTheSectionsWithNothingWritten) {
  dirs.current.wi = dir / "wi/";
  ASSERT_TRUE(std::filesystem::create_directory(dirs.current.wi));
  script.Dialog("FILLET").Text(101, "ROOT").Ok();
  script.Message(MsgResult::Ok, dir / "wi/ROOT.WRF" + " created with default lines");
  Run();
  ASSERT_EQ(list.count, 1);
  records.SetFileName(FileSlot::Output, "FIL");
  script.Message(MsgResult::Ok, "User abort");
  test::EscAtPump esc(2);
  Replay(RequestSlot::Save, OptionSlot::Patch);
  EXPECT_EQ(esc.pumps, 2);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  for (const char* ext : {"PCH", "WTL", "BTL"}) EXPECT_FALSE(fs::Exists(dir / (std::string("FIL.") + ext)));
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// Print screen draws on the printer page: every section, then the line
// through each point index of all sections. Curve text numbers the
// sections from 0 and gives each one curve; the script form with the mesh
// option heads the sections with the mesh size.
TEST_F(FilletCommandTest, PrintScreenCurveTextAndScript) {
  script.Dialog("FILLET").Text(101, "F").Ok();
  Run();
  ASSERT_EQ(list.count, 1);

  auto record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
  ResetViewState();
  View().clientRect = {0, 0, 1000, 1000};
  SetupDC(dc, 1, 0);
  record->clear();
  SetPrinterDC(&dc);
  Replay(RequestSlot::PrintScreen, OptionSlot::Plain);
  records.option(OptionSlot::Plain) = 0;
  SetPrinterDC(nullptr);
  ResetViewState();
  int lines = 0;
  for (const DrawOp& op : *record)
    if (op.kind == DrawOp::Kind::Polyline && op.pen.color == LineColorOf(5)) ++lines;
  EXPECT_EQ(lines, 59 + 5);

  std::string ext;
  records.option(OptionSlot::Ibl) = 1;
  OutputExtension(records.outputOptions, "CS", ext);
  records.SetFileName(FileSlot::Output, "CT");
  Replay(RequestSlot::Save, OptionSlot::Ibl);
  const std::string curve = test::ReadAll(dir / ("CT." + ext));
  EXPECT_EQ(curve.rfind("closed\nindex\narclength\n\nbegin section\n\tbegin curve ! 1\n", 0), 0u);
  EXPECT_NE(curve.find("begin section ! 58\n\tbegin curve ! 1\n"), std::string::npos);
  EXPECT_EQ(curve.find("begin section ! 59"), std::string::npos);
  size_t sections = 0;
  for (size_t at = 0; (at = curve.find("begin section", at)) != std::string::npos; ++at) ++sections;
  EXPECT_EQ(sections, 59u);

  records.option(OptionSlot::Ibl) = 0;
  records.option(OptionSlot::Script) = 1;
  OutputExtension(records.outputOptions, "CS", ext);
  records.SetFileName(FileSlot::Output, "SCR");
  Replay(RequestSlot::Save, OptionSlot::Script, OptionSlot::PolygonMesh);
  records.option(OptionSlot::PolygonMesh) = records.option(OptionSlot::Script) = 0;
  const std::string scr = test::ReadAll(dir / ("SCR." + ext));
  ASSERT_EQ(scr.rfind("3DMESH\n59\n5\n3DPOLY\n", 0), 0u);
  size_t polys = 0;
  for (size_t at = 0; (at = scr.find("3DPOLY\n", at)) != std::string::npos; ++at) ++polys;
  EXPECT_EQ(polys, 59u);
  EXPECT_EQ(std::count(scr.begin(), scr.end(), '\n'), 3 + 59 * (1 + 5 + 1));
  // The first section, collapsed onto the root's trailing edge: five copies
  // of that point.
  std::vector<Point3> root;
  WingBodyRequest request;
  ASSERT_EQ(WingBodyInt(PartsOf(data), data.wing, records, dirs, PlatformWingPrompts(), request, &root, {}), 59);
  const std::string te = StrFormat("%.4f,%.4f,%.4f\n", root[0].x, root[0].y, root[0].z);
  const std::string first = "3DPOLY\n" + te + te + te + te + te + "\n";
  EXPECT_EQ(scr.find(first), std::string("3DMESH\n59\n5\n").size()) << first;
}

// The fillet built after an edit of its control lines follows the edited
// line. The fillet-edit scenario makes "Top wing width" straight in the
// line editor (Corner > Remove), from 0.03 of the root chord at the leading
// edge to 0 at the trailing edge, and saves the wing tangency line it then
// builds on RECT (chord 100 from FS 0) through CYL (radius 10). Each point
// W lies on the wing, offset outboard from its root point on the cylinder
// (BL sqrt(R^2 - WL^2)) by the width at its chord fraction: on the upper
// surface exactly 0.03 (1 - FS / 100) of the chord; on the lower surface
// the untouched default, a conic from the same ends with its corner
// (0.5, 0.05), which lies above that straight line inside the polygon of
// its ends and corner.
TEST(FilletEditScenario, TangencyLineFollowsTheEditedWidthLine) {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/wing/tests/scenarios/fillet_edit.wtl");
  ASSERT_TRUE(in);
  const double R = 10, chord = 100;
  std::string line;
  std::vector<Point3> w;
  while (std::getline(in, line) && !line.empty()) {
    Point3 p;
    ASSERT_EQ(std::sscanf(line.c_str(), "%10lf%10lf%10lf", &p.x, &p.y, &p.z), 3) << line;
    w.push_back(p);
  }
  ASSERT_EQ(w.size(), 59u);
  for (size_t i = 0; i < w.size(); ++i) {
    const Point3& p = w[i];
    const double f = p.x / chord, width = p.y - std::sqrt(R * R - p.z * p.z);
    const double straight = 0.03 * (1 - f) * chord;
    if (i < 30) {
      EXPECT_GE(p.z, 0) << i;
      EXPECT_NEAR(width, straight, 3e-4) << i;
    } else {
      EXPECT_LE(p.z, 0) << i;
      EXPECT_LE(width, std::min(0.03 + 0.04 * f, 0.1 * (1 - f)) * chord + 3e-4) << i;
      if (f > 0.05 && f < 0.95) {
        EXPECT_GT(width, straight + 0.1) << i;
      }
    }
  }
}

}  // namespace
