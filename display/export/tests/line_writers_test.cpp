#include "display/export/line_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/holdbuf.h"
#include "geometry/moldline.h"
#include "geometry/oblique.h"
#include "geometry/tests/oblique_bodies.h"
#include "geometry/tests/section_bodies.h"
#include "display/export/tests/plate_wing.h"
#include "formats/tests/replacing_check.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

using namespace vx::testing;
namespace stdfs = std::filesystem;

std::string ReadAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Rows formatted here with iostreams, apart from the writers' own code.
std::string Fixed(double v, int width, int decimals) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(decimals) << std::setw(width) << v;
  return s.str();
}
std::string Row(std::initializer_list<double> values) {
  std::string row;
  for (double v : values) row += Fixed(v, 10, 4);
  return row + "\n";
}
std::string ScriptRow(std::initializer_list<double> values) {
  std::string row;
  for (double v : values) row += (row.empty() ? "" : ",") + Fixed(v, 0, 4);
  return row + "\n";
}
std::string Vertex(double x, double y, double z, int flag) {
  std::string v = "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n" + Fixed(x, 0, 4) + "\n 20\n" +
                  Fixed(y, 0, 4) + "\n 30\n" + Fixed(z, 0, 4) + "\n";
  if (flag) v += " 70\n    " + std::to_string(flag) + "\n";
  return v;
}
const std::string kDxfHead = "  0\nSECTION\n  2\nENTITIES\n";
const std::string kPolyline = "  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
const std::string kFlags3d = " 70\n     8\n";
const std::string kSeqend = "  0\nSEQEND\n  8\n0\n";
const std::string kDxfTail = "  0\nENDSEC\n  0\nEOF\n";

// Every line a flat value from FS 0 to 100: BW -2, WW 0, TW 3, MB 4, POS 1.
Body Box() { return BottomBody(-2, 0, 3, 4, CircleK, CircleK, 1); }

class LineWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = stdfs::temp_directory_path() /
           ("vx_linew_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
    setup_.target.outputDir = dir_.string() + "/";
    r_.c(ConstSlot::Start) = 0;
    r_.c(ConstSlot::Stop) = 100;
    r_.c(ConstSlot::Step) = 50;
    r_.c(ConstSlot::RangeFore) = 0;
    r_.c(ConstSlot::RangeAft) = 100;
    r_.c(ConstSlot::Tolerance) = 0.001;
    Script::Get().Clear();
  }
  void TearDown() override {
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
    Script::Get().Clear();
    stdfs::remove_all(dir_);
  }
  int Lines(int line, const std::string& name, std::vector<int> options, bool script = false) {
    r_.fileNames[FileSlot::Output] = name;
    for (int o : options) r_.option(o) = 1;
    return WriteBodyLines(set_, line, stations_, r_, script, setup_);
  }
  std::string File(const std::string& name) const { return ReadAll(dir_ / name); }

  stdfs::path dir_;
  DataSet set_ = SetOf({Box()});
  std::vector<double> stations_;
  Records r_;
  LineWriteSetup setup_;
};

TEST_F(LineWriters, AllLinesOfABottomBodyAsRows) {
  // The given directory is dropped and the extension replaced.
  EXPECT_EQ(Lines(AllLines, "elsewhere/LINES.TXT", {}), 3);
  EXPECT_EQ(r_.fileNames[FileSlot::Output], "LINES.ml");
  std::string want;
  // BW (POS, BW), MB (POS + MB, WW), TW (POS, TW), PMB (POS - MB, WW).
  for (auto [bl, wl] : {std::pair{1.0, -2.0}, {5.0, 0.0}, {1.0, 3.0}, {-3.0, 0.0}}) {
    for (double fs : {0.0, 50.0, 100.0}) want += Row({fs, bl, wl});
    want += "\n";
  }
  EXPECT_EQ(File("LINES.ml"), want);
}

TEST_F(LineWriters, StationsStepToStopAndFollowTheList) {
  r_.c(ConstSlot::Step) = 40;  // 2.5 steps: the last interval is shorter
  EXPECT_EQ(Lines(3, "MB", {OptionSlot::Projection, OptionSlot::SideView}), 4);
  EXPECT_EQ(File("MB.ml"), Row({0, 0}) + Row({40, 0}) + Row({80, 0}) + Row({100, 0}) + "\n");

  // A station list: each listed station, never beyond Stop.
  setup_.stationMode = 7;
  stations_ = {10, 30, 120};
  r_.ic(IntSlot::BodyStations) = 3;
  r_.outputOptions.fill(0);
  EXPECT_EQ(Lines(0, "LIST", {}), 3);
  EXPECT_EQ(File("LIST.ml"), Row({10, 1, -2}) + Row({30, 1, -2}) + Row({100, 1, -2}) + "\n");
}

TEST_F(LineWriters, ScriptBlocks) {
  // Neither 3D nor a projection: "PLINE" blocks of three coordinates.
  EXPECT_EQ(Lines(3, "MB", {}, true), 3);
  EXPECT_EQ(File("MB.scr"), "PLINE\n" + ScriptRow({0, 5, 0}) + ScriptRow({50, 5, 0}) +
                                ScriptRow({100, 5, 0}) + "\n");
  EXPECT_EQ(Lines(2, "TW", {OptionSlot::Coords3D}, true), 3);
  EXPECT_EQ(File("TW.scr"), "3DPOLY\n" + ScriptRow({0, 1, 3}) + ScriptRow({50, 1, 3}) +
                                ScriptRow({100, 1, 3}) + "\n");
  // A K-factor line of a Bottom body is never written in 3D.
  EXPECT_EQ(Lines(4, "BK", {OptionSlot::Coords3D}, true), 3);
  EXPECT_EQ(r_.option(OptionSlot::Coords3D), 0);
  EXPECT_EQ(File("BK.scr").substr(0, 6), "PLINE\n");
}

TEST_F(LineWriters, DxfPolylinesAppendToTheDrawing) {
  EXPECT_EQ(Lines(2, "TW", {OptionSlot::Dxf, OptionSlot::Coords3D}), 3);
  std::string line = kPolyline + kFlags3d;
  for (double fs : {0.0, 50.0, 100.0}) line += Vertex(fs, 1, 3, 32);
  line += kSeqend;
  EXPECT_EQ(File("TW.dxf"), kDxfHead + line + kDxfTail);
  // Appended: the second polyline joins the first inside one ENTITIES section.
  EXPECT_EQ(Lines(2, "TW", {OptionSlot::Append}), 3);
  EXPECT_EQ(File("TW.dxf"), kDxfHead + line + line + kDxfTail);
}

TEST_F(LineWriters, AllLinesOfAStripsBodyOneBlockPerBoundary) {
  set_ = SetOf({StripsCircle(3, 10)});
  EXPECT_EQ(Lines(AllLines, "S", {OptionSlot::Projection, OptionSlot::FrontView}), 3);
  std::string text = File("S.ml");
  // Four boundaries of three strips: BL, WL of each, by the circle.
  std::string want;
  const double pi = std::acos(-1.0);
  for (int s = 0; s <= 3; ++s) {
    const double a = -pi / 2 + s * pi / 3;
    const double bl = std::fabs(std::cos(a)) < 1e-12 ? 0.0 : 10 * std::cos(a);
    for (int i = 0; i < 3; ++i) want += Row({bl, 10 * std::sin(a)});
    want += "\n";
  }
  EXPECT_EQ(text, want);
}

// Many stations go through the holder file; every line of a Strips body
// must still be traced (into an open holder) and written.
TEST_F(LineWriters, HeldLinesOfAStripsBody) {
  set_ = SetOf({StripsCircle(2, 10)});
  r_.c(ConstSlot::Step) = 0.03;
  const int n = 3335;  // 100 / 0.03 = 3333.3: 0 .. 99.99 and 100
  ASSERT_GT(n, 48000 / 16);
  EXPECT_EQ(Lines(AllLines, "HELD", {}), n);
  std::istringstream in(File("HELD.ml"));
  std::vector<std::vector<std::string>> blocks(1);
  for (std::string row; std::getline(in, row);) {
    if (row.empty()) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(row);
    }
  }
  blocks.pop_back();
  ASSERT_EQ(blocks.size(), 3u);
  const double values[3][2] = {{0, -10}, {10, 0}, {0, 10}};
  for (size_t b = 0; b < 3; ++b) {
    ASSERT_EQ(blocks[b].size(), static_cast<size_t>(n)) << b;
    EXPECT_EQ(blocks[b][0] + "\n", Row({0, values[b][0], values[b][1]}));
    EXPECT_EQ(blocks[b][1] + "\n", Row({0.03, values[b][0], values[b][1]}));
    EXPECT_EQ(blocks[b][static_cast<size_t>(n - 2)] + "\n", Row({99.99, values[b][0], values[b][1]}));
    EXPECT_EQ(blocks[b].back() + "\n", Row({100, values[b][0], values[b][1]}));
  }
  EXPECT_FALSE(stdfs::exists(HolderOneName()));
}

TEST_F(LineWriters, NothingToWriteLeavesTheFileAlone) {
  { std::ofstream(dir_ / "KEEP.ml") << "old\n"; }
  r_.c(ConstSlot::Start) = 60;
  r_.c(ConstSlot::Stop) = 40;
  EXPECT_EQ(Lines(0, "KEEP", {}), 0);
  EXPECT_EQ(File("KEEP.ml"), "old\n");
}

// Esc at any pump of a body-lines save, in the trace of a line, between the
// blocks written from the holder or after a whole line: the stop is said
// once, and the file that was there stays byte for byte, with no holder
// file left. A save of many stations pumps at every station, not only
// after each line.
TEST_F(LineWriters, StoppedSaveKeepsTheOldFile) {
  struct Case {
    const char* name;
    double step;
    int stations;  // of each of the four lines
  };
  const Case cases[] = {
      {"in memory", 50, 3},
      {"held", 0.03, 3335},  // 100 / 0.03 = 3333.3: 0 .. 99.99 and 100
  };
  const std::string before = "old rows\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r_.c(ConstSlot::Step) = c.step;
    int total = 0;
    {
      test::EscAtPump count(0);
      ASSERT_EQ(Lines(AllLines, "WHOLE", {}), c.stations);
      total = count.pumps;
    }
    EXPECT_GE(total, 4 * c.stations);
    // The first and last station of the first line, every pump after its
    // trace, the first station of the second line, and the last pump.
    std::vector<int> stops{1, c.stations};
    for (int at = c.stations + 1; at <= total / 4 + 1; ++at) stops.push_back(at);
    stops.push_back(total);
    for (const int at : stops) {
      SCOPED_TRACE(at);
      { std::ofstream(dir_ / "KEEP.ml") << before; }
      Script::Get().Message(MsgResult::Ok, "User abort");
      {
        test::EscAtPump esc(at);
        EXPECT_EQ(Lines(AllLines, "KEEP", {}), 0);
      }
      EXPECT_TRUE(Script::Get().Empty());
      Script::Get().Clear();
      EXPECT_EQ(File("KEEP.ml"), before);
      EXPECT_FALSE(stdfs::exists(HolderOneName()));
      EXPECT_EQ(g_busy, 0);
      EXPECT_EQ(g_abortRequest, 0);
    }
  }
}

// An oblique section of the capsule: the rows of the file are the starboard
// list out and the port list back from its last-but-one point.
class ObliqueFile : public LineWriters {
 protected:
  void SetUp() override {
    LineWriters::SetUp();
    set_ = SetOf({Capsule()});
    r_ = CapsuleRecords();
    r_.c(ConstSlot::Increment) = 4.0;
    r_.option(OptionSlot::CantAboutBl) = 1;
  }
  // The section as GetObSec gives it.
  int Reference(std::vector<Point3>& stb, std::vector<Point3>& port) {
    CSecRequest rq = RequestOf(r_);
    SectionBox box{};
    return GetObSec(stb, port, rq, false, box, plane_, PartsOf(set_));
  }
  int Write(const std::string& name, std::vector<int> options) {
    r_.fileNames[FileSlot::Output] = name;
    for (int o : options) r_.option(o) = 1;
    CSecRequest rq = RequestOf(r_);
    SectionBox box{};
    OutputBox projection{};
    return WriteOblique(rq, false, box, plane_, PartsOf(set_), r_, projection, setup_);
  }
  PlaneSpec plane_{{20, 0, 2}, 0, 30, AngleNotGiven};
};

TEST_F(ObliqueFile, TwoNMinusOnePointsInEveryForm) {
  std::vector<Point3> stb, port;
  const int n = Reference(stb, port);
  ASSERT_GE(n, 5);
  std::vector<Point3> outline(stb);
  for (int i = n - 2; i >= 0; --i) outline.push_back(port[static_cast<size_t>(i)]);
  ASSERT_EQ(outline.size(), static_cast<size_t>(2 * n - 1));

  EXPECT_EQ(Write("CUT.TXT", {}), n - 1);
  std::string rows, script3, dxf = kDxfHead + kPolyline + kFlags3d;
  for (const Point3& p : outline) {
    rows += Row({p.x, p.y, p.z});
    script3 += ScriptRow({p.x, p.y, p.z});
    dxf += Vertex(p.x, p.y, p.z, 32);
  }
  EXPECT_EQ(File("CUT.ob"), rows + "\n\n");
  EXPECT_EQ(Write("CUT", {OptionSlot::Script, OptionSlot::Coords3D}), n - 1);
  EXPECT_EQ(File("CUT.scr"), "3DPOLY\n" + script3 + "\n");
  r_.option(OptionSlot::Script) = 0;
  EXPECT_EQ(Write("CUT", {OptionSlot::Dxf}), n - 1);
  EXPECT_EQ(File("CUT.dxf"), dxf + kSeqend + kDxfTail);

  // A script in 2D without a projection: the side view (FS, WL).
  r_.outputOptions.fill(0);
  r_.option(OptionSlot::CantAboutBl) = 1;
  EXPECT_EQ(Write("SIDE", {OptionSlot::Script}), n - 1);
  std::string side = "PLINE\n";
  for (const Point3& p : outline) side += ScriptRow({p.x, p.z});
  EXPECT_EQ(File("SIDE.scr"), side + "\n");
}

// Esc in the walk of a long section or between the blocks written from
// the holder: the stop is said once and an existing file stays as it was.
TEST_F(ObliqueFile, StoppedSaveKeepsTheOldFile) {
  r_.c(ConstSlot::Increment) = 0.00001;
  r_.c(ConstSlot::Start) = 19.99;
  r_.c(ConstSlot::Stop) = 20.01;
  plane_ = {{20, 0, 0}, 0, 0, AngleNotGiven};
  r_.fileNames[FileSlot::Output] = "WHOLE";
  CSecRequest rq = RequestOf(r_);
  SectionBox box{};
  OutputBox projection{};
  int total = 0;
  {
    test::EscAtPump count(0);
    ASSERT_GT(WriteOblique(rq, true, box, plane_, PartsOf(set_), r_, projection, setup_), 1000);
    total = count.pumps;
  }
  const std::string before = "old rows\n";
  for (const int at : {1, total - 1, total}) {
    SCOPED_TRACE(at);
    { std::ofstream(dir_ / "KEEP.ob") << before; }
    r_.fileNames[FileSlot::Output] = "KEEP";
    rq = RequestOf(r_);
    box = {};
    Script::Get().Message(MsgResult::Ok, "User abort");
    {
      test::EscAtPump esc(at);
      EXPECT_EQ(WriteOblique(rq, true, box, plane_, PartsOf(set_), r_, projection, setup_), 0);
    }
    EXPECT_TRUE(Script::Get().Empty());
    Script::Get().Clear();
    EXPECT_EQ(File("KEEP.ob"), before);
    EXPECT_FALSE(stdfs::exists(HolderOneName()));
    EXPECT_EQ(HoldMode, 0);
  }
}

// A section too long for memory is read back from holder 1 in chunks; in
// 2D the plane given by its angle about y alone is measured from the first
// port point, the last record of the holder.
TEST_F(ObliqueFile, SpilledSectionReadBackInChunks) {
  r_.c(ConstSlot::Increment) = 0.00001;
  r_.c(ConstSlot::Start) = 19.99;
  r_.c(ConstSlot::Stop) = 20.01;
  plane_ = {{20, 0, 0}, 0, 0, AngleNotGiven};
  CSecRequest rq = RequestOf(r_);
  SectionBox box{};
  std::vector<Point3> l1, l2;
  const int n = GetObSec(l1, l2, rq, true, box, plane_, PartsOf(set_));
  ASSERT_GT(n, 1000);
  ASSERT_EQ(HoldMode, 1);
  HoldMode = 0;
  std::vector<Point3> outline = ReadHolderFile(HolderOneName());
  RemoveHolderOne();
  // The window cuts the capsule's side across at both ends: the sides end
  // apart, and both corners are kept.
  ASSERT_EQ(outline.size(), static_cast<size_t>(2 * n));

  r_.fileNames[FileSlot::Output] = "HELD";
  OutputBox projection{};
  rq = RequestOf(r_);
  EXPECT_EQ(WriteOblique(rq, true, box, plane_, PartsOf(set_), r_, projection, setup_), n - 1);
  std::string rows;
  for (const Point3& p : outline) rows += Row({p.x, p.y, p.z});
  EXPECT_EQ(File("HELD.ob"), rows + "\n\n");
  EXPECT_FALSE(stdfs::exists(HolderOneName()));

  // The true shape is measured from the reference point.
  r_.option(OptionSlot::Projection) = 1;
  r_.option(OptionSlot::TrueCoords) = 1;
  r_.fileNames[FileSlot::Output] = "FLAT";
  rq = RequestOf(r_);
  EXPECT_EQ(WriteOblique(rq, true, box, plane_, PartsOf(set_), r_, projection, setup_), n - 1);
  std::vector<Point3> flat = outline;
  OutputBox want{0, 0, 0, 0};
  ProjectToOutputPlane(flat, plane_, outline.back(), &want, r_);
  std::string flatRows;
  for (const Point3& p : flat) flatRows += Row({p.x, p.y});
  EXPECT_EQ(File("FLAT.ob"), flatRows + "\n\n");
}

TEST_F(LineWriters, WingLinesBlocks) {
  const Wing wing = PlateWing();
  const DirSettings dirs;
  r_.c(ConstSlot::Step) = 10;
  auto blocks = [&](auto row, const std::string& head, const std::string& end) {
    std::string text;
    auto line = [&](const std::vector<Point3>& pts) {
      text += head;
      for (const Point3& p : pts) text += row(p);
      text += end;
    };
    for (const WingBreak& b : wing.breaks) line(std::vector<Point3>(b.points.begin(), b.points.end()));
    const auto& b0 = wing.breaks[0];
    const auto& b1 = wing.breaks[1];
    line({b0.points[29], b1.points[29]});  // leading edge, root to tip
    line({b1.points[0], b0.points[0]});    // trailing edge, tip to root
    // The spar at mid-chord: FS 120 at the root, 120 at the tip.
    line({{120, 10, 1}, {120, 10, -1}, {120, 50, -1}, {120, 50, 1}, {120, 10, 1}});
    return text;
  };
  r_.fileNames[FileSlot::Output] = "WING.OUT";
  ASSERT_EQ(WriteWingLines(wing, r_, setup_, dirs, PlatformWingPrompts()), 1);
  EXPECT_EQ(File("WING.WNG"),
            blocks([](const Point3& p) { return Row({p.x, p.y, p.z}); }, "", "\n"));
  r_.fileNames[FileSlot::Output] = "WING";
  r_.option(OptionSlot::Script) = 1;
  ASSERT_EQ(WriteWingLines(wing, r_, setup_, dirs, PlatformWingPrompts()), 1);
  EXPECT_EQ(File("WING.SCR"),
            blocks([](const Point3& p) { return ScriptRow({p.x, p.y, p.z}); }, "3DPOLY\n", "\n"));
  r_.option(OptionSlot::Script) = 0;
  r_.option(OptionSlot::Dxf) = 1;
  ASSERT_EQ(WriteWingLines(wing, r_, setup_, dirs, PlatformWingPrompts()), 1);
  EXPECT_EQ(File("WING.DXF"),
            kDxfHead +
                blocks([](const Point3& p) { return Vertex(p.x, p.y, p.z, 32); }, kPolyline + kFlags3d,
                       kSeqend) +
                kDxfTail);
}

TEST_F(LineWriters, WingLinesFileThatCannotBeOpened) {
  r_.fileNames[FileSlot::Output] = (dir_ / "no" / "such" / "WING").string();
  Script::Get().Message(MsgResult::Ok, "Failed to open destination file");
  EXPECT_EQ(WriteWingLines(PlateWing(), r_, setup_, DirSettings{}, PlatformWingPrompts()), 0);
}

TEST_F(LineWriters, TransitionMeshAndPatches) {
  const std::vector<std::vector<Point3>> rows = {{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}},
                                                 {{0, 2, 0}, {1, 2, 1}}};
  const std::string base = (dir_ / "MESH").string();
  ASSERT_EQ(WriteTransitionMesh(rows, 2, base, 1, "ROOT TRANSITION", PatchForms::Namelist, true, false,
                                1, RowFormat{10, 4}),
            1);
  std::string mesh = kDxfHead + kPolyline + " 70\n    16\n 71\n     3\n 72\n     2\n";
  for (const auto& row : rows)
    for (const Point3& p : row) mesh += Vertex(p.x, p.y, p.z, 64);
  EXPECT_EQ(File("MESH.DXF"), mesh + kSeqend + kDxfTail);

  // As a patch, last row first: read back by the patch reader.
  ASSERT_EQ(WriteTransitionMesh(rows, 2, base, -1, "root transition", PatchForms::Namelist, false, true,
                                1, RowFormat{10, 4}),
            1);
  std::vector<Patch> back;
  ASSERT_EQ(ReadPatchFile((dir_ / "MESH.PCH").string(), back), 1);
  EXPECT_EQ(back[0].name, "ROOT TRANSITION");
  ASSERT_EQ(back[0].SectionCount(), 3);
  EXPECT_EQ(back[0].sections[0].points[1].z, 1.0);
  EXPECT_EQ(back[0].sections[2].points[1].y, 0.0);

  EXPECT_EQ(WriteTransitionMesh({}, 2, base, 1, "X", PatchForms::Namelist, true, false, 1, {}), 0);
  EXPECT_EQ(WriteTransitionMesh(rows, 3, base, 1, "X", PatchForms::Namelist, true, false, 1, {}), 0);

  // Two patches to DXF: two meshes, each of its own size.
  std::vector<Patch> patches(2);
  patches[0].sections = {{rows[0]}, {rows[1]}};
  patches[1].sections = {{{{5, 5, 5}, {6, 6, 6}, {7, 7, 7}}}};
  ASSERT_EQ(WritePatches(patches, base + "2", true, PatchForms::Namelist, 0, false, RowFormat{10, 4}), 1);
  std::string two = kDxfHead + kPolyline + " 70\n    16\n 71\n     2\n 72\n     2\n";
  for (int i = 0; i < 2; ++i)
    for (const Point3& p : rows[static_cast<size_t>(i)]) two += Vertex(p.x, p.y, p.z, 64);
  two += kSeqend + kPolyline + " 70\n    16\n 71\n     1\n 72\n     3\n";
  for (double v : {5.0, 6.0, 7.0}) two += Vertex(v, v, v, 64);
  EXPECT_EQ(File("MESH2.DXF"), two + kSeqend + kDxfTail);
  EXPECT_EQ(WritePatches({}, base, true, PatchForms::Namelist, 0, false, {}), 0);
  EXPECT_EQ(WritePatches(patches, "", true, PatchForms::Namelist, 0, false, {}), 0);
}

// Meshes over older files: each failing step of the replacement leaves the
// old file as it was and is said.
TEST_F(LineWriters, MeshesReplaceAnOldFileWholeOrNotAtAll) {
  const std::vector<std::vector<Point3>> rows = {{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}};
  std::vector<Patch> patches(1);
  patches[0].sections = {{rows[0]}, {rows[1]}};
  auto mesh = [&](bool dxf) {
    return [&rows, dxf](const std::string& p) {
      return WriteTransitionMesh(rows, 2, p, 1, "X", PatchForms::Namelist, dxf, false, 1, {10, 4}) == 1;
    };
  };
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  test::CheckReplacingWriters(
      (dir_ / "faults").string() + "/",
      {{"MESH.DXF", mesh(true), said("Unable to write "), said("Unable to replace ")},
       {"MESH.PCH", mesh(false), said("Unable to write "), said("Unable to replace ")},
       {"PATCHES.DXF",
        [&](const std::string& p) { return WritePatches(patches, p, true, PatchForms::Namelist, 0, false, {10, 4}) == 1; },
        said("Unable to write "), said("Unable to replace ")}});
}

// Esc at any pump of a mesh or patch writer (one pump a row or section):
// the stop is said once and the file that was there stays byte for byte.
TEST_F(LineWriters, StoppedMeshesKeepTheOldFile) {
  std::vector<std::vector<Point3>> rows;
  for (int i = 0; i < 5; ++i) rows.push_back({{0, i * 1.0, 0}, {1, i * 1.0, 0}, {2, i * 1.0, 1}});
  std::vector<Patch> patches(2);
  for (Patch& p : patches)
    for (const auto& row : rows) p.sections.push_back({row});
  struct Case {
    const char* file;
    int sections;
    std::function<int(const std::string&)> write;
  };
  const Case cases[] = {
      {"MESH.DXF", 5, [&](const std::string& p) {
         return WriteTransitionMesh(rows, 3, p, 1, "X", PatchForms::Namelist, true, false, 1, {10, 4});
       }},
      {"MESH.PCH", 5, [&](const std::string& p) {
         return WriteTransitionMesh(rows, 3, p, -1, "X", PatchForms::Namelist, false, false, 1, {10, 4});
       }},
      {"PATCHES.DXF", 10, [&](const std::string& p) {
         return WritePatches(patches, p, true, PatchForms::Namelist, 0, false, {10, 4});
       }},
      {"PATCHES.PCH", 10, [&](const std::string& p) {
         return WritePatches(patches, p, false, PatchForms::Namelist, 0, false, {10, 4});
       }},
      {"OWN.PCH", 10, [&](const std::string& p) {
         return WritePatchFileOwnFlags(p, patches, true, PatchForms::FixedColumn, {10, 4});
       }},
  };
  const std::string before = "old mesh\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (dir_ / c.file).string();
    {
      test::EscAtPump count(0);
      ASSERT_EQ(c.write(path), 1);
      EXPECT_EQ(count.pumps, c.sections);
    }
    for (int at = 1; at <= c.sections; ++at) {
      SCOPED_TRACE(at);
      { std::ofstream(path) << before; }
      Script::Get().Message(MsgResult::Ok, "User abort");
      {
        test::EscAtPump esc(at);
        EXPECT_EQ(c.write(path), 0);
      }
      EXPECT_TRUE(Script::Get().Empty());
      Script::Get().Clear();
      EXPECT_EQ(File(c.file), before);
      EXPECT_EQ(g_busy, 0);
    }
  }
}

TEST(WritePolyline, FormsOfOneLine) {
  const Point3 pts[2] = {{1, 2, 3}, {4, 5, 6}};
  Records r;
  auto capture = [&](const Records& rec) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    const int ok = WritePolyline(pts, nullptr, 2, rec, f);
    std::fclose(f);
    std::string out(buf, size);
    std::free(buf);
    EXPECT_EQ(ok, 1);
    return out;
  };
  r.option(OptionSlot::Script) = 1;
  EXPECT_EQ(capture(r), "3DPOLY\n" + ScriptRow({1, 2, 3}) + ScriptRow({4, 5, 6}) + "\n");
  r.option(OptionSlot::Script) = 0;
  r.option(OptionSlot::Dxf) = 1;
  EXPECT_EQ(capture(r), kDxfHead + kPolyline + kFlags3d + Vertex(1, 2, 3, 32) + Vertex(4, 5, 6, 32) +
                            kSeqend + kDxfTail);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Row i of a grid: `count` points (i, j, 0), j = 0..count-1.
std::vector<std::vector<Point3>> GridRows(const std::vector<int>& counts) {
  std::vector<std::vector<Point3>> rows;
  for (size_t i = 0; i < counts.size(); ++i) {
    rows.emplace_back();
    for (int j = 0; j < counts[i]; ++j) rows.back().push_back({static_cast<double>(i), static_cast<double>(j), 0});
  }
  return rows;
}

std::vector<double> Ys(const PatchSection& s) {
  std::vector<double> out;
  for (const Point3& p : s.points) out.push_back(p.y);
  return out;
}

TEST_F(LineWriters, TransitionPatchesCutIntoRuns) {
  const std::string name = (dir_ / "ROOT.PCH").string();
  std::vector<int> counts = {5, 5, 7, 7, 0, 3, 4, 4};
  auto rows = GridRows(counts);
  std::array<std::vector<Point3>, 4> boundary;
  TransitionGrid grid{rows, counts, 4, 4, 0, {true, true}, &boundary};
  WriteTransitionPatches(name, grid, r_, 'R');
  std::vector<Patch> back;
  ASSERT_EQ(ReadPatchFile(name, back), 3);
  // Lower half: rows 0-1 of 5 points, rows 1-3 of 7, row 1 completed by
  // two repeats of its last point.
  EXPECT_EQ(back[0].name, "ROOT LOWER STARBOARD");
  ASSERT_EQ(back[0].SectionCount(), 2);
  EXPECT_EQ(Ys(back[0].sections[1]), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(back[1].name, "ROOT LOWER STARBOARD");
  ASSERT_EQ(back[1].SectionCount(), 3);
  EXPECT_EQ(Ys(back[1].sections[0]), (std::vector<double>{0, 1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(back[1].sections[0].points[0].x, 1.0);
  // Upper half after its empty first row: rows 5-7 of 4 points, row 5
  // filled in front with its first point.
  EXPECT_EQ(back[2].name, "ROOT UPPER STARBOARD");
  ASSERT_EQ(back[2].SectionCount(), 3);
  EXPECT_EQ(Ys(back[2].sections[0]), (std::vector<double>{0, 0, 1, 2}));
  // Boundary lines: first sections (the upper one without its first
  // point), then the last sections.
  ASSERT_EQ(boundary[0].size(), 5u + 3u);
  EXPECT_EQ(boundary[0][5].x, 5.0);
  ASSERT_EQ(boundary[1].size(), 7u + 4u);
  EXPECT_EQ(boundary[1][0].x, 3.0);
  EXPECT_EQ(boundary[1][7].x, 7.0);

  // Transition mode with an empty first row: sections of the upper rows'
  // counts, named by the part code (3: aft, port).
  counts = {0, 0, 3, 3};
  rows = GridRows(counts);
  TransitionGrid transition{rows, counts, 2, 2, 3, {false, false}, nullptr};
  WriteTransitionPatches(name, transition, r_, '=');
  ASSERT_EQ(ReadPatchFile(name, back), 1);
  EXPECT_EQ(back[0].name, "ROOT TRANSITION AFT PORT");
  ASSERT_EQ(back[0].SectionCount(), 2);
  EXPECT_EQ(Ys(back[0].sections[1]), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(back[0].sections[1].points[0].x, 3.0);

  // Both rows: the second joins from its second point.
  counts = {2, 2, 3, 3};
  rows = GridRows(counts);
  TransitionGrid joined{rows, counts, 2, 2, 0, {false, false}, nullptr};
  EXPECT_TRUE(WriteTransitionPatches(name, joined, r_, '='));
  ASSERT_EQ(ReadPatchFile(name, back), 1);
  EXPECT_EQ(back[0].name, "ROOT TRANSITION FORE STARBOARD");
  EXPECT_EQ(Ys(back[0].sections[0]), (std::vector<double>{0, 1, 1, 2}));

  // A piece that cannot be created says so, once, in either form.
  const std::string missing = (dir_ / "none" / "ROOT.PCH").string();
  for (bool dxf : {false, true}) {
    r_.option(OptionSlot::Dxf) = dxf ? 1 : 0;
    Script::Get().Message(MsgResult::Ok, "Unable to open");
    EXPECT_FALSE(WriteTransitionPatches(missing, joined, r_, '='));
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
  }
  r_.option(OptionSlot::Dxf) = 0;
}

}  // namespace
}  // namespace vx
