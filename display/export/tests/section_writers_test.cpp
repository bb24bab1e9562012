#include "display/export/section_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "formats/tests/test_files.h"
#include "model/dataset.h"
#include "geometry/tests/section_bodies.h"
#include "platform/headless/headless_backend.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/messages.h"
#include "platform/script.h"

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A diamond about BL 10 from FS 0 to FS 100: bottom (10, 1), side (11, 2),
// top (10, 3); its mirror gives the port side (9, 2). Straight strips, so
// the section is exactly those points.
DataSet Diamond() {
  return SetOf({BodyOf(BodyKind::Strips, {10, 1, 10.5, 1.5, 0, 11, 2, 10.5, 2.5, 0, 10, 3}, true)});
}

class SectionWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = stdfs::temp_directory_path() /
           ("vx_secw_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
    setup_.target.outputDir = dir_.string() + "/";
    records_.c(ConstSlot::Increment) = 5.0;
    records_.c(ConstSlot::RangeFore) = 0;
    records_.c(ConstSlot::RangeAft) = 100;
    Script::Get().Clear();
  }
  void TearDown() override {
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
    stdfs::remove_all(dir_);
  }
  // Writes the stations to slot-1 name `name` with the options set.
  int Write(std::vector<double> stations, const std::string& name, std::vector<int> options) {
    stations_ = std::move(stations);
    records_.ic(IntSlot::BodyStations) = static_cast<int>(stations_.size());
    records_.fileNames[FileSlot::Output] = name;
    for (int o : options) records_.option(o) = 1;
    SectionParts parts = PartsOf(set_);
    return WriteSections(parts, stations_, records_, setup_);
  }
  std::string File(const std::string& name) const { return ReadAll(dir_ / name); }

  stdfs::path dir_;
  DataSet set_ = Diamond();
  Records records_;
  SectionWriteSetup setup_;
  std::vector<double> stations_;
};

// The closed outline of the diamond at fs: starboard out, port back.
std::string PlainRows(const char* fs) {
  std::string s;
  for (const char* p : {"   10.0000    1.0000", "   11.0000    2.0000", "   10.0000    3.0000",
                        "    9.0000    2.0000", "   10.0000    1.0000"})
    s += std::string(fs) + p + "\n";
  return s + "\n";
}

TEST_F(SectionWriters, PlainRowsOfEveryStationInFileOrderWhateverTheListOrder) {
  EXPECT_EQ(Write({60, 20}, "out", {OptionSlot::Plain, OptionSlot::Coords3D}), 5);
  // The name took the normal-section extension and the output directory.
  EXPECT_EQ(records_.fileNames[FileSlot::Output], "out.CS");
  EXPECT_EQ(File("out.CS"), PlainRows("   20.0000") + PlainRows("   60.0000"));
  EXPECT_EQ(stations_, (std::vector<double>{60, 20}));
}

TEST_F(SectionWriters, DefaultExtensionsByFormat) {
  struct Case {
    int option;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {{OptionSlot::Plain, "a", "a.CS"},   {OptionSlot::Dxf, "b", "b.DXF"},
                        {OptionSlot::Script, "c", "c.SCR"}, {OptionSlot::Iges, "d", "d.IGS"},
                        {OptionSlot::Ibl, "e", "e.ibl"},    {OptionSlot::Patch, "f", "f.PCH"},
                        {OptionSlot::Plain, "g.txt", "g.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records_.outputOptions.fill(0);
    EXPECT_GT(Write({20}, c.name, {c.option}), 0);
    EXPECT_EQ(records_.fileNames[FileSlot::Output], c.expected);
    EXPECT_TRUE(stdfs::exists(dir_ / c.expected));
  }
}

// A kept output goes to the keep list's file as named: no default
// extension; the keep list learns the section extension.
TEST_F(SectionWriters, KeptOutputKeepsItsNameAndReportsItsExtension) {
  std::string extension;
  setup_.target.keptExtension = &extension;
  EXPECT_EQ(Write({20}, "kept", {OptionSlot::Plain, OptionSlot::Kept, OptionSlot::Coords3D}), 5);
  EXPECT_EQ(records_.fileNames[FileSlot::Output], "kept");
  EXPECT_EQ(File("kept"), PlainRows("   20.0000"));
  EXPECT_EQ(extension, "cs");
}

TEST_F(SectionWriters, SidesAndPlanes) {
  struct Case {
    const char* name;
    std::vector<int> options;
    int count;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"starboard", {OptionSlot::Plain, 20}, 3,
       "   20.0000   10.0000    1.0000\n   20.0000   11.0000    2.0000\n   20.0000   10.0000    3.0000\n\n"},
      // The port side alone: every point, from the last to the first.
      {"port", {OptionSlot::Plain, 21}, 3,
       "   20.0000   10.0000    3.0000\n   20.0000    9.0000    2.0000\n   20.0000   10.0000    1.0000\n\n"},
      {"front plane",
       {OptionSlot::Plain, OptionSlot::Projection, OptionSlot::FrontView, 20},
       3,
       "   10.0000    1.0000\n   11.0000    2.0000\n   10.0000    3.0000\n\n"},
      {"side plane", {OptionSlot::Plain, OptionSlot::Projection, OptionSlot::SideView, 20}, 3,
       "   20.0000    1.0000\n   20.0000    2.0000\n   20.0000    3.0000\n\n"},
      {"top plane", {OptionSlot::Plain, OptionSlot::Projection, 20}, 3,
       "   20.0000   10.0000\n   20.0000   11.0000\n   20.0000   10.0000\n\n"},
      // Text output ends each section with two blank lines.
      {"text", {OptionSlot::TextFormat, 20}, 3,
       "   20.0000   10.0000    1.0000\n   20.0000   11.0000    2.0000\n   20.0000   10.0000    3.0000\n\n\n"},
      {"script 2D", {OptionSlot::Script}, 5,
       "PLINE\n10.0000,1.0000\n11.0000,2.0000\n10.0000,3.0000\n9.0000,2.0000\n10.0000,1.0000\n\n"},
      {"script 3D", {OptionSlot::Script, OptionSlot::Coords3D, 20}, 3,
       "3DPOLY\n20.0000,10.0000,1.0000\n20.0000,11.0000,2.0000\n20.0000,10.0000,3.0000\n\n"},
      {"curve text", {OptionSlot::Ibl}, 5,
       "closed\nindex\narclength\n\nbegin section ! 1\n\tbegin curve ! 1\n"
       "                   1             20.0000             10.0000              1.0000\n"
       "                   2             20.0000             11.0000              2.0000\n"
       "                   3             20.0000             10.0000              3.0000\n\n"
       "\tbegin curve ! 2\n"
       "                   1             20.0000             10.0000              3.0000\n"
       "                   2             20.0000              9.0000              2.0000\n"
       "                   3             20.0000             10.0000              1.0000\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records_.outputOptions.fill(0);
    EXPECT_EQ(Write({20}, "s.out", c.options), c.count);
    EXPECT_EQ(File("s.out"), c.text);
  }
}

const char* kHead = "  0\nSECTION\n  2\nENTITIES\n";
const char* kPolyline = "  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
const char* kTail = "  0\nENDSEC\n  0\nEOF\n";

std::string Vertex(const char* x, const char* y, const char* z, const char* flag) {
  return std::string("  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n") + x + "\n 20\n" + y + "\n 30\n" + z +
         "\n" + flag;
}

TEST_F(SectionWriters, DxfPolylinePerStationAndAppendKeepsTheDrawing) {
  const std::string flags3d = " 70\n     8\n";
  const std::string v3d = " 70\n    32\n";
  auto station = [&](const char* fs) {
    return kPolyline + flags3d + Vertex(fs, "10.0000", "1.0000", v3d.c_str()) +
           Vertex(fs, "11.0000", "2.0000", v3d.c_str()) + Vertex(fs, "10.0000", "3.0000", v3d.c_str()) +
           Vertex(fs, "9.0000", "2.0000", v3d.c_str()) + Vertex(fs, "10.0000", "1.0000", v3d.c_str()) +
           "  0\nSEQEND\n  8\n0\n";
  };
  EXPECT_EQ(Write({20}, "d.dxf", {OptionSlot::Dxf, OptionSlot::Coords3D}), 5);
  EXPECT_EQ(File("d.dxf"), kHead + station("20.0000") + kTail);
  // Appending: the new polyline joins the drawing before its one tail.
  EXPECT_EQ(Write({60}, "d.dxf", {OptionSlot::Append}), 5);
  EXPECT_EQ(File("d.dxf"), kHead + station("20.0000") + station("60.0000") + kTail);
}

TEST_F(SectionWriters, MeshOfPanelNodesInDxfAndScript) {
  // Two panels a side: 5 nodes around each section, 2 sections.
  records_.ic(IntSlot::Panels) = 2;
  EXPECT_EQ(Write({20, 60}, "m.dxf", {OptionSlot::Dxf, 7, 32}), 5);
  const std::string dxf = File("m.dxf");
  size_t vertices = 0, polylines = 0;
  for (size_t at = dxf.find("VERTEX"); at != std::string::npos; at = dxf.find("VERTEX", at + 1)) ++vertices;
  for (size_t at = dxf.find("POLYLINE"); at != std::string::npos; at = dxf.find("POLYLINE", at + 1)) ++polylines;
  EXPECT_EQ(vertices, 10u);
  EXPECT_EQ(polylines, 1u);
  EXPECT_NE(dxf.find(" 70\n    16\n 71\n     2\n 72\n     5\n"), std::string::npos) << dxf.substr(0, 400);

  records_.outputOptions.fill(0);
  EXPECT_EQ(Write({20, 60}, "m.scr", {OptionSlot::Script, 7, 32}), 5);
  const auto lines = Lines(File("m.scr"));
  ASSERT_EQ(lines.size(), 13u);  // head of three lines, then 10 vertices, no blank lines
  EXPECT_EQ(lines[0], "3DMESH");
  EXPECT_EQ(lines[1], "2");
  EXPECT_EQ(lines[2], "5");
  EXPECT_EQ(lines[3], "20.0000,10.0000,1.0000");
  EXPECT_EQ(lines[12], "60.0000,10.0000,1.0000");
}

TEST_F(SectionWriters, DxfSinglePointSideIsTwoEqualVertices) {
  // A section pinched to a point: each side is one point, written twice.
  set_ = SetOf({BodyOf(BodyKind::Strips, {10, 0, 10, 0, 0, 10, 0}, true)});
  EXPECT_EQ(Write({20}, "p.dxf", {OptionSlot::Dxf, OptionSlot::Coords3D, 20}), 2);
  const std::string v = Vertex("20.0000", "10.0000", "0.0000", " 70\n    32\n");
  EXPECT_EQ(File("p.dxf"), kHead + std::string(kPolyline) + " 70\n     8\n" + v + v + "  0\nSEQEND\n  8\n0\n" + kTail);
}

TEST_F(SectionWriters, IgesDirectoryLinesBeforeParametersOverSeveralStations) {
  records_.precision = 8;  // long parameter data continue onto further P lines
  ASSERT_EQ(Write({20, 40, 60}, "i", {OptionSlot::Iges, OptionSlot::Coords3D}), 5);
  const auto lines = Lines(File("i.IGS"));
  // Each station: two LINEs for the starboard side, two for the port side.
  const int entities = 3 * 4;
  std::string order;
  int dLines = 0, pLines = 0;
  for (const std::string& l : lines) {
    ASSERT_EQ(l.size(), 80u) << l;
    const char section = l[72];
    if (order.empty() || order.back() != section) order.push_back(section);
    dLines += section == 'D';
    pLines += section == 'P';
  }
  EXPECT_EQ(order, "SGDPT");
  EXPECT_EQ(dLines, 2 * entities);
  // Every D entry points at the P lines of its own entity, in order.
  int expectedPointer = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i][72] != 'D' || (std::stoi(lines[i].substr(73)) % 2) == 0) continue;
    const int pointer = std::stoi(lines[i].substr(8, 8));
    const int count = std::stoi(lines[i + 1].substr(24, 8));
    EXPECT_EQ(pointer, expectedPointer);
    expectedPointer += count;
  }
  EXPECT_EQ(expectedPointer - 1, pLines);
  EXPECT_GT(pLines, entities);  // the data were continued, not cut
  // The first entity joins the first two starboard points of FS 20.
  std::string firstParams;
  for (const std::string& l : lines)
    if (l[72] == 'P' && std::stoi(l.substr(64, 8)) == 1) {
      std::string chunk = l.substr(0, 64);
      firstParams += chunk.erase(chunk.find_last_not_of(' ') + 1);
    }
  EXPECT_NE(firstParams.find("110,20.00000000,10.00000000,1.00000000,20.00000000,11.00000000,2.00000000"),
            std::string::npos)
      << firstParams;
  const std::string t = lines.back();
  EXPECT_EQ(t.substr(16, 8), "D" + std::string(7 - std::to_string(dLines).size(), '0') + std::to_string(dLines));
  EXPECT_EQ(t.substr(24, 8), "P" + std::string(7 - std::to_string(pLines).size(), '0') + std::to_string(pLines));
}

TEST_F(SectionWriters, PatchRecordsOfTheStarboardSide) {
  const int form = g_patchForm;
  g_patchForm = PatchForms::Namelist;
  setup_.target.label = "fuse";
  EXPECT_EQ(Write({20, 60}, "p", {OptionSlot::Patch, 20}), 3);
  g_patchForm = form;
  const std::string text = File("p.PCH");
  EXPECT_NE(text.find("FUSE"), std::string::npos);
  size_t sections = 0, ends = 0;
  for (size_t at = text.find("&SECT1"); at != std::string::npos; at = text.find("&SECT1", at + 1)) ++sections;
  for (size_t at = text.find("&BPNODE"); at != std::string::npos; at = text.find("&BPNODE", at + 1)) ++ends;
  EXPECT_EQ(sections, 2u);
  EXPECT_EQ(ends, 2u);
  EXPECT_NE(text.find("   60.0000   11.0000    2.0000"), std::string::npos);
}

TEST_F(SectionWriters, JanusSplitsAtTheMiddleAndKeepsTheRowSpacing) {
  records_.c(ConstSlot::RowSpacing) = 2.0;
  EXPECT_EQ(Write({20, 50, 80}, "j", {OptionSlot::Script, 29, 26}), 3);
  // FS 20 and FS 50 (the middle) starboard, FS 80 port; then the centre line.
  EXPECT_EQ(File("j.SCR"),
            "PLINE\n10.0000,1.0000\n11.0000,2.0000\n10.0000,3.0000\n\n"
            "PLINE\n10.0000,1.0000\n11.0000,2.0000\n10.0000,3.0000\n\n"
            "PLINE\n10.0000,3.0000\n9.0000,2.0000\n10.0000,1.0000\n\n"
            "PLINE\n10.0000,1.0000\n10.0000,3.0000\n\n");
  EXPECT_EQ(records_.c(ConstSlot::RowSpacing), 2.0);
}

TEST_F(SectionWriters, RowLayoutShiftsEachSectionAndAddsConstructionLines) {
  // A Bottom body: BW -1, WW 0, TW 1, MB 1, straight-ish K, POS 10.
  set_ = SetOf({BottomBody(-1, 0, 1, 1, CircleK, CircleK, 10)});
  records_.c(ConstSlot::Increment) = 10.0;
  records_.c(ConstSlot::RowSpacing) = 2.0;
  ASSERT_GT(Write({20, 60}, "r", {OptionSlot::Plain, 26}), 0);
  const std::string text = File("r.CS");
  // The row layout puts the second section (half-width 1, gap (1 + 1) x 2)
  // 4 to starboard; every point is 2D in the front plane.
  for (const std::string& l : Lines(text)) {
    if (l.empty()) continue;
    std::istringstream in(l);
    double a, b, extra;
    ASSERT_TRUE(in >> a >> b) << l;
    EXPECT_FALSE(in >> extra) << l;
  }
  // Centre line and waist lines of the second station, shifted by 4.
  EXPECT_NE(text.find("   14.0000   -1.0000\n   14.0000    1.0000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   14.0000    0.0000\n   15.0000    0.0000\n"), std::string::npos);
  EXPECT_NE(text.find("   14.0000    0.0000\n   13.0000    0.0000\n"), std::string::npos);
}

// The text without IGES global lines (they carry the date).
std::string WithoutGlobal(const std::string& text) {
  std::string out;
  for (const std::string& l : Lines(text))
    if (l.size() != 80 || l[72] != 'G') out += l + "\n";
  return out;
}

// A section too long for the solid display goes to the holder file; it is
// written as the same rows and the same IGES lines as from memory.
TEST_F(SectionWriters, SpilledSectionWrittenLikeOneInMemory) {
  records_.c(ConstSlot::Increment) = 5e-5;  // some 56000 points a side
  struct Case {
    int format;
    int side;  // 0 both, 20 starboard, 21 port
  };
  const Case cases[] = {{OptionSlot::Plain, 0},  {OptionSlot::Plain, 20}, {OptionSlot::Plain, 21},
                        {OptionSlot::Iges, 0},   {OptionSlot::Ibl, 0},    {OptionSlot::Ibl, 21},
                        {OptionSlot::Patch, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " side " + std::to_string(c.side));
    std::vector<int> options = {c.format, OptionSlot::Coords3D};
    if (c.side) options.push_back(c.side);
    records_.outputOptions.fill(0);
    records_.option(OptionSlot::TooManyWarned) = 1;  // solid display off: the lists hold the section
    const int inMemory = Write({20}, "x.out", options);
    const std::string mem = WithoutGlobal(File("x.out"));
    records_.outputOptions.fill(0);
    Script::Get().Message(MsgResult::Ok, "Too many points for \"solid\" display");
    const int spilled = Write({20}, "x.out", options);
    const std::string held = WithoutGlobal(File("x.out"));
    EXPECT_GT(inMemory, 32767 / 2);
    EXPECT_EQ(spilled, inMemory);
    EXPECT_TRUE(mem == held) << "files differ: " << mem.size() << " and " << held.size() << " bytes";
  }
}

// A pair of unlike halves (a circle over an ellipse of half the breadth):
// the sides have different point counts, and a spilled section still splits
// where the starboard side ends. The port side of a patch runs bottom up.
TEST_F(SectionWriters, SpilledPairOfUnlikeHalvesSplitsWhereTheStarboardSideEnds) {
  set_ = SetOf({CircleBottom(10), BottomBody(-10, 0, 10, 5, CircleK, CircleK, 0)}, 0);
  SetPartPair(set_, 0);
  records_.c(ConstSlot::Increment) = 4e-4;
  struct Case {
    int format;
    int side;
  };
  const Case cases[] = {{OptionSlot::Plain, 20}, {OptionSlot::Plain, 21}, {OptionSlot::Plain, 0},
                        {OptionSlot::Patch, 21}, {OptionSlot::Patch, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " side " + std::to_string(c.side));
    std::vector<int> options = {c.format, OptionSlot::Coords3D};
    if (c.side) options.push_back(c.side);
    records_.outputOptions.fill(0);
    records_.option(OptionSlot::TooManyWarned) = 1;
    const int inMemory = Write({20}, "x.out", options);
    const std::string mem = File("x.out");
    records_.outputOptions.fill(0);
    Script::Get().Message(MsgResult::Ok, "Too many points for \"solid\" display");
    const int spilled = Write({20}, "x.out", options);
    const std::string held = File("x.out");
    EXPECT_GT(inMemory, 32767 / 2);
    EXPECT_EQ(spilled, inMemory);
    EXPECT_TRUE(mem == held) << "files differ: " << mem.size() << " and " << held.size() << " bytes";
  }
}

// A patch of sections whose point counts differ is refused at the first
// difference: the stations after it are not computed (no pump after the
// first station), and no file is made.
TEST_F(SectionWriters, PatchOfDifferingCountsIsRefusedAtTheFirstDifference) {
  // A cone: the radius grows from 2 at FS 0 to 20 at FS 100.
  set_ = SetOf({CircleBottom(2)});
  for (size_t line : {0u, 2u, 3u}) set_.parts[0].lines[line].segments[0].aftEnd.y = line == 0 ? -20 : 20;
  records_.c(ConstSlot::Increment) = 1.0;
  test::EscAtPump pumps(0);
  Script::Get().Message(MsgResult::Ok, "These sections make no patch: their point counts differ");
  EXPECT_EQ(Write({20, 40, 60, 80}, "cone", {OptionSlot::Patch}), 0);
  EXPECT_EQ(pumps.pumps, 1);
  EXPECT_FALSE(stdfs::exists(dir_ / "cone.PCH"));
}

// A deferred patch is copied into the output pumping messages every
// megabyte, still busy (Esc stops, other input is refused).
TEST_F(SectionWriters, LongPatchCopyPumpsWhileBusy) {
  set_ = SetOf({CircleBottom(10)});
  records_.c(ConstSlot::Increment) = 0.05;
  std::vector<double> stations;
  for (int i = 1; i <= 100; ++i) stations.push_back(i * 0.9);
  int pumps = 0, idle = 0;
  Headless().onPump = [&] {
    ++pumps;
    if (!g_busy) ++idle;
  };
  EXPECT_GT(Write(stations, "long", {OptionSlot::Patch}), 0);
  Headless().onPump = nullptr;
  const auto bytes = static_cast<long>(stdfs::file_size(dir_ / "long.PCH"));
  ASSERT_GT(bytes, 1L << 20);
  EXPECT_EQ(pumps, 100 + (bytes + 8191) / 8192 / 128);
  EXPECT_EQ(idle, 0);
}

// Esc while the stations are written: the stop is said once, nothing of
// the run is left in the file's place, and a file of the name that was
// there before stays exactly as it was.
TEST_F(SectionWriters, UserAbortKeepsTheFileThatWasThere) {
  const std::string before = "0\nEOF\n";
  test::WriteAll((dir_ / "a.dxf").string(), before);
  Headless().onPump = [] { g_abortRequest = 1; };
  Script::Get().Message(MsgResult::Ok, "User abort");
  const int n = Write({20, 40, 60}, "a.dxf", {OptionSlot::Dxf, OptionSlot::Coords3D});
  Headless().onPump = nullptr;
  EXPECT_EQ(n, 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
  EXPECT_EQ(File("a.dxf"), before);
  EXPECT_TRUE(Script::Get().Empty());
}

// Esc while the stations are appended to an existing file (the append
// option): the file stays exactly as it was, with none of the stopped
// run's text behind it, in each form that appends. A finished append still
// adds the run to the file (the DXF's new entities inside its old drawing).
TEST_F(SectionWriters, UserAbortOfAnAppendKeepsTheFileAsItWas) {
  struct Case {
    const char* name;
    int form;
    std::string before;
  };
  const Case cases[] = {
      {"a.cs", OptionSlot::Plain, "    1.0000    2.0000    3.0000\n\n"},
      {"a.dxf", OptionSlot::Dxf, "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteAll((dir_ / c.name).string(), c.before);
    records_.option(OptionSlot::Append) = 1;
    int pumps = 0;
    Headless().onPump = [&pumps] {
      if (++pumps == 2) g_abortRequest = 1;
    };
    Script::Get().Message(MsgResult::Ok, "User abort");
    EXPECT_EQ(Write({20, 40, 60}, c.name, {c.form, OptionSlot::Coords3D}), 0);
    Headless().onPump = nullptr;
    EXPECT_EQ(g_abortRequest, 0);
    EXPECT_TRUE(Script::Get().Empty());
    EXPECT_EQ(File(c.name), c.before);
    // No temporary file is left beside it.
    for (const auto& e : stdfs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Not stopped: the run follows the old text.
    records_.option(OptionSlot::Append) = 1;
    EXPECT_GT(Write({20}, c.name, {c.form, OptionSlot::Coords3D}), 0);
    const std::string after = File(c.name);
    if (c.form == OptionSlot::Plain) {
      EXPECT_EQ(after.rfind(c.before, 0), 0u) << after;
      EXPECT_NE(after.find("   20.0000"), std::string::npos) << after;
    } else {
      // The old drawing's tail is cut, the polyline follows, the tail ends it.
      EXPECT_EQ(after.rfind(c.before.substr(0, c.before.find("ENDSEC")), 0), 0u) << after;
      EXPECT_NE(after.find("POLYLINE"), std::string::npos);
      const std::string tail = "ENDSEC\n  0\nEOF\n";
      ASSERT_GT(after.size(), tail.size());
      EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
    }
  }
}

TEST_F(SectionWriters, BodyViewBoxTurnsTheExtremePoints) {
  records_.c(ConstSlot::Start) = 0;
  records_.c(ConstSlot::Stop) = 100;
  // x' = BL + 0.2 WL, y' = FS: the WL beside the widest points shows.
  Mat4 m{};
  m[1][0] = 1;
  m[2][0] = 0.2;
  m[0][1] = 1;
  struct Case {
    const char* name;
    Body body;
    std::array<double, 4> box;
  };
  const Case cases[] = {
      // Waist at WL 0: right (11, 0) and left (9, 0).
      {"bottom", BottomBody(-1, 0, 2, 1, CircleK, CircleK, 10), {100, 0, 9, 11}},
      // Strips: the box centre WL 2 beside them: 11.4 and 9.4; the bottom
      // point (10, 1) gives 10.2 > 9.4.
      {"strips", BodyOf(BodyKind::Strips, {10, 1, 10.5, 1.5, 0, 11, 2, 10.5, 2.5, 0, 10, 3}, true),
       {100, 0, 9.4, 11.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_ = SetOf({c.body});
    std::array<double, 4> box{};
    ASSERT_EQ(BodyViewBox(PartsOf(set_), records_, m, box), 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-9) << i;
  }
}

TEST_F(SectionWriters, RefusalsWriteNoFile) {
  // A script mesh of 257 rows is too large for a script.
  records_.ic(IntSlot::Panels) = 10;
  Script::Get().Message(MsgResult::Ok, "Too many points for mesh script file");
  EXPECT_EQ(Write(std::vector<double>(257, 20.0), "m", {OptionSlot::Script, 32}), 0);
  EXPECT_FALSE(stdfs::exists(dir_ / "m.SCR"));
  // A directory that does not exist.
  records_.outputOptions.fill(0);
  Script::Get().Message(MsgResult::Ok, "Can't open ");
  EXPECT_EQ(Write({20}, (dir_ / "none" / "x.cs").string(), {OptionSlot::Plain}), 0);
  // Appending to a drawing without a tail leaves it as it was.
  const std::string junk = "  0\nPOLYLINE\n";
  std::ofstream(dir_ / "bad.dxf") << junk;
  Script::Get().Message(MsgResult::Ok, "Can't open ");
  EXPECT_EQ(Write({20}, "bad.dxf", {OptionSlot::Dxf, OptionSlot::Append}), 0);
  EXPECT_EQ(File("bad.dxf"), junk);
}

}  // namespace
}  // namespace vx
