#include "mesh/patch_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "display/command_context.h"
#include "display/export/line_writers.h"
#include "formats/patch_file.h"
#include "formats/tests/patch_check.h"
#include "mesh/deflect_flap.h"
#include "mesh/prop_disk.h"
#include "mesh/skeleton_wing.h"
#include "mesh/wing_region.h"
#include "model/records.h"
#include "model/wing.h"
#include "platform/strformat.h"
#include "mesh/commands.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// A patch of S sections of P points, point (s, p) given by f.
Patch Grid(int S, int P, const std::function<Point3(int, int)>& f, const std::string& name = "G") {
  Patch patch;
  patch.name = name;
  for (int s = 0; s < S; ++s) {
    patch.sections.emplace_back();
    for (int p = 0; p < P; ++p) patch.sections.back().points.push_back(f(s, p));
  }
  return patch;
}

// Points that tell every grid position apart.
Point3 Tag(int s, int p) { return {10.0 * s + p, 1.0 + s * 0.5 + p * p * 0.25, 2.0 * s - p}; }

const Point3& At(const Patch& patch, int s, int p) {
  return patch.sections[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(p)];
}

void ExpectNear(const Point3& a, const Point3& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

bool SameGrid(const Patch& a, const Patch& b) {
  if (a.SectionCount() != b.SectionCount()) return false;
  for (int s = 0; s < a.SectionCount(); ++s) {
    const auto &pa = a.sections[static_cast<std::size_t>(s)].points, &pb = b.sections[static_cast<std::size_t>(s)].points;
    if (pa.size() != pb.size()) return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
      if (pa[i].x != pb[i].x || pa[i].y != pb[i].y || pa[i].z != pb[i].z) return false;
  }
  return true;
}

TEST(PatchOps, TransposesAreEachOthersInverse) {
  const Patch start = Grid(3, 5, Tag);
  Patch p = start;
  SwapRowColumn(p);
  ASSERT_EQ(p.SectionCount(), 5);
  ASSERT_EQ(p.sections[0].PointCount(), 3);
  // New section k holds old position P - 1 - k of sections 0 to S - 1.
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 3; ++j) ExpectNear(At(p, k, j), Tag(j, 4 - k), 0);
  SwapColumnRow(p);
  EXPECT_TRUE(SameGrid(p, start));

  // The other way round as well.
  SwapColumnRow(p);
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 3; ++j) ExpectNear(At(p, k, j), Tag(2 - j, k), 0);
  SwapRowColumn(p);
  EXPECT_TRUE(SameGrid(p, start));
}

// A patch built elsewhere may have sections of unequal length, or an empty
// one: each operation keeps to the points every section holds.
TEST(PatchOps, RaggedPatchesStayWithinTheirShortestSection) {
  for (const std::vector<int>& lengths : {std::vector<int>{3, 1, 2}, std::vector<int>{2, 0, 3}, std::vector<int>{}}) {
    Patch ragged;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      ragged.sections.emplace_back();
      for (int p = 0; p < lengths[s]; ++p) ragged.sections.back().points.push_back(Tag(static_cast<int>(s), p));
    }
    const int shortest = lengths.empty() ? 0 : *std::min_element(lengths.begin(), lengths.end());
    for (const auto swap : {SwapRowColumn, SwapColumnRow}) {
      Patch p = ragged;
      swap(p);
      ASSERT_EQ(p.SectionCount(), shortest);
      for (const PatchSection& section : p.sections) EXPECT_EQ(section.PointCount(), ragged.SectionCount());
    }
    // The others only must not reach past a section's end (the sanitizers watch).
    for (int edge = 1; edge <= 4; ++edge) PatchEdge(ragged, edge);
    Patch p = ragged;
    ReversePointOrder(p);
    p = ragged;
    TrimPatch(p, 0, 0, 0, 0);
    p = ragged;
    DoubleDensity(p, 1e-4);
  }
}

TEST(PatchOps, MirrorReversesEachSectionAndReversalsRestore) {
  // A starboard patch (BL > 0) mirrored about BL = 0 is the port patch with
  // each section's points in reverse order.
  const Patch starboard = Grid(3, 4, [](int s, int p) { return Point3{1.0 * s, 2.0 + p, 0.5 * p * s}; });
  Patch port = starboard;
  MirrorPatch(port, 0.0);
  for (int s = 0; s < 3; ++s)
    for (int p = 0; p < 4; ++p) {
      const Point3& q = At(starboard, s, 3 - p);
      ExpectNear(At(port, s, p), {q.x, -q.y, q.z}, 0);
    }
  // About BL = 1: BL 2 + p goes to -p.
  Patch shifted = starboard;
  MirrorPatch(shifted, 1.0);
  EXPECT_EQ(At(shifted, 0, 0).y, -3.0);

  Patch twice = starboard;
  ReversePointOrder(twice);
  EXPECT_EQ(At(twice, 1, 0).y, At(starboard, 1, 3).y);
  ReversePointOrder(twice);
  ReverseSectionOrder(twice);
  EXPECT_EQ(At(twice, 0, 2).x, 2.0);
  ReverseSectionOrder(twice);
  EXPECT_TRUE(SameGrid(twice, starboard));
}

TEST(PatchOps, EdgesWalkRoundThePatch) {
  const Patch p = Grid(3, 4, Tag);
  struct Case {
    int edge;
    std::vector<std::pair<int, int>> at;  // (section, point) in order
  };
  const Case cases[] = {
      {1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {2, {{0, 3}, {1, 3}, {2, 3}}},
      {3, {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
      {4, {{2, 0}, {1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Point3> edge = PatchEdge(p, c.edge);
    ASSERT_EQ(edge.size(), c.at.size()) << "edge " << c.edge;
    for (std::size_t i = 0; i < edge.size(); ++i) ExpectNear(edge[i], Tag(c.at[i].first, c.at[i].second), 0);
  }
  // Edge 3 is edge 1 of the patch with its sections reversed, walked backwards.
  Patch turned = p;
  ReverseSectionOrder(turned);
  std::vector<Point3> one = PatchEdge(turned, 1);
  std::reverse(one.begin(), one.end());
  const std::vector<Point3> three = PatchEdge(p, 3);
  for (std::size_t i = 0; i < one.size(); ++i) ExpectNear(one[i], three[i], 0);
  EXPECT_TRUE(PatchEdge(p, 5).empty());
  EXPECT_TRUE(PatchEdge(Patch{}, 1).empty());
}

TEST(PatchOps, TrimKeepsTheRangeAndRefusesATooLateStart) {
  const Patch start = Grid(4, 5, Tag);
  Patch p = start;
  EXPECT_EQ(TrimPatch(p, 0, 0, 0, 0), 1);
  EXPECT_TRUE(SameGrid(p, start));
  EXPECT_EQ(TrimPatch(p, 0, 99, 0, 99), 1);
  EXPECT_TRUE(SameGrid(p, start));

  struct Refused {
    int fs, ls, fp, lp;
  };
  for (const Refused& r : {Refused{3, 0, 0, 0}, Refused{0, 0, 4, 0}, Refused{-1, 0, 0, 0}, Refused{2, 1, 0, 0}}) {
    EXPECT_EQ(TrimPatch(p, r.fs, r.ls, r.fp, r.lp), 0) << r.fs << " " << r.ls << " " << r.fp;
    EXPECT_TRUE(SameGrid(p, start));
  }

  ASSERT_EQ(TrimPatch(p, 1, 2, 1, 3), 1);
  ASSERT_EQ(p.SectionCount(), 2);
  ASSERT_EQ(p.sections[1].PointCount(), 3);
  for (int s = 0; s < 2; ++s)
    for (int q = 0; q < 3; ++q) ExpectNear(At(p, s, q), Tag(s + 1, q + 1), 0);
}

TEST(PatchOps, RotationFollowsTheRightHandRule) {
  const Patch start = Grid(2, 3, Tag);
  Patch p = start;
  ASSERT_EQ(RotatePatch(p, 90.0, {0, 0, 0}, {0, 0, 2}), 1);
  for (int s = 0; s < 2; ++s)
    for (int q = 0; q < 3; ++q) {
      const Point3 o = Tag(s, q);
      ExpectNear(At(p, s, q), {-o.y, o.x, o.z});
    }
  // About an axis through (1, 2, 0) along x by 180 degrees: y and z mirror
  // about that line.
  p = start;
  ASSERT_EQ(RotatePatch(p, 180.0, {1, 2, 0}, {3, 0, 0}), 1);
  const Point3 o = Tag(1, 2);
  ExpectNear(At(p, 1, 2), {o.x, 4.0 - o.y, -o.z});

  p = start;
  EXPECT_EQ(RotatePatch(p, 30.0, {1, 1, 1}, {0, 0, 0}), 0);
  EXPECT_TRUE(SameGrid(p, start));
}

TEST(PatchOps, DoubleDensityKeepsTheOldPointsANoseAndThePlane) {
  // Points on the plane z = 1 + 0.3 x - 0.2 y, spaced unevenly.
  const auto onPlane = [](int s, int p) {
    const double x = s * s + 0.5 * s, y = p + 0.3 * p * p;
    return Point3{x, y, 1.0 + 0.3 * x - 0.2 * y};
  };
  Patch p = Grid(3, 4, onPlane);
  ASSERT_EQ(DoubleDensity(p, 1e-6), 1);
  ASSERT_EQ(p.SectionCount(), 5);
  for (const PatchSection& s : p.sections) ASSERT_EQ(s.PointCount(), 7);
  for (int s = 0; s < 5; ++s)
    for (int q = 0; q < 7; ++q) {
      const Point3& a = At(p, s, q);
      EXPECT_NEAR(a.z, 1.0 + 0.3 * a.x - 0.2 * a.y, 1e-9) << s << " " << q;
    }
  for (int s = 0; s < 3; ++s)
    for (int q = 0; q < 4; ++q) ExpectNear(At(p, 2 * s, 2 * q), onPlane(s, q));
  // The edges run straight between the old points.
  ExpectNear(At(p, 0, 1), {0.0, 0.65, 1.0 - 0.13});
  ExpectNear(At(p, 1, 0), {0.75, 0.0, 1.225});

  // A first section collapsed to one point (a nose) stays there.
  Patch nose = Grid(3, 4, [](int s, int q) {
    return s == 0 ? Point3{0, 0, 0} : Point3{1.0 * s, std::cos(q * 0.8) * s, std::sin(q * 0.8) * s};
  });
  ASSERT_EQ(DoubleDensity(nose, 1e-6), 1);
  ASSERT_EQ(nose.SectionCount(), 5);
  for (int q = 0; q < 7; ++q) ExpectNear(At(nose, 0, q), {0, 0, 0}, 0);
}

class PatchOpsMessages : public Scripted {};

TEST_F(PatchOpsMessages, DoubleDensityFailuresLeaveThePatch) {
  // Two equal neighbouring points in a section, and two equal sections: the
  // spline passes over the repeat and gives too few points.
  struct Case {
    Patch patch;
    const char* message;
  };
  Case cases[] = {
      {Grid(2, 4, [](int s, int q) { return Point3{1.0 * s, q == 2 ? 1.0 : 1.0 * q, 0}; }),
       "Point count mismatch in Spline()"},
      {Grid(3, 4, [](int s, int q) { return Point3{s == 1 ? 0.0 : 1.0 * s, 1.0 * q, 0}; }),
       "Section count mismatch in Spline()"},
  };
  for (Case& c : cases) {
    const Patch before = c.patch;
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(DoubleDensity(c.patch, 1e-6), 0);
    EXPECT_TRUE(SameGrid(c.patch, before));
  }
}

// Edit > Patch > Modify on files.
class EditPatchFile : public test::FileTest {
 protected:
  EditPatchSettings Settings(int operation) {
    EditPatchSettings e;
    e.inputName = dir / "in.pch";
    e.outputName = dir / "OUT.PCH";
    e.operation = operation;
    return e;
  }
};

// A file as the patch writer makes it, with flags that are not the
// defaults, lower-case names and more decimals than the output keeps.
const char* kInput =
    " &PATCH1 IREV=-1, IDPAT=1, MAKE=0, KCOMP=1, KASS=1, IPATSYM=1, IPATCOP=0, &END\n"
    "inlet\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=0, TNPS=0, TINTS=0, &END\n"
    "    1.00004    2.0000    3.0000\n"
    "    4.0000    5.0000    6.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=3, TNPS=0, TINTS=0, &END\n"
    "    7.0000    8.0000   -9.12346\n"
    "   10.0000   11.0000   12.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    "\n"
    " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n"
    "Plain\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=3, TNPS=0, TINTS=0, &END\n"
    "    0.0000    0.0000    0.0000\n"
    "    1.0000    0.0000    0.0000\n"
    "    2.0000    0.0000    0.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    "\n";

TEST_F(EditPatchFile, ZeroTranslationRewritesTheFileWithItsFlags) {
  WriteAll(dir / "in.pch", kInput);
  EditPatchSettings e = Settings(PatchOp::Translate);
  ASSERT_EQ(EditPatch(e, 1e-4, {10, 4}), 1);
  std::string want = kInput;
  for (auto [from, to] : {std::pair<std::string, std::string>{"inlet\n", "INLET\n"}, {"Plain\n", "PLAIN\n"},
                          {"    1.00004", "    1.0000"}, {"   -9.12346", "   -9.1235"}})
    want.replace(want.find(from), from.size(), to);
  EXPECT_EQ(ReadAll(dir / "OUT.PCH"), want);
  // As a panel code reads it, flags included.
  EXPECT_TRUE(test::CheckPatchFile(dir / "OUT.PCH", {{"INLET", {2, 2}}, {"PLAIN", {3}}}));
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(dir / "OUT.PCH");
  ASSERT_EQ(panel.patches.size(), 2u);
  EXPECT_EQ(panel.patches[0].irev, -1);
  EXPECT_EQ(panel.patches[0].idpat, 1);
  EXPECT_EQ(panel.patches[0].ipatsym, 1);
  EXPECT_EQ(panel.patches[1].irev, 0);
  EXPECT_EQ(panel.patches[1].idpat, 2);
  EXPECT_EQ(panel.patches[1].ipatsym, 0);
}

// The skeleton wing's patch file (a wing patch, then a tip patch of no
// sections) and the wing region's (the same, then the outboard end as a
// bare section, which the tip's patch record holds: its section) are
// modified by every operation, and what is written reads back: the tip
// patch keeps its sections, none or the bare one.
TEST_F(EditPatchFile, TheSkeletonWingFileModifies) {
  const struct {
    const char* file;
    int tipSections, tipPoints;
  } files[] = {{"wing_skeleton.pch", 0, 0}, {"wing_region_skeleton.pch", 1, 17}};
  for (const auto& file : files) {
    WriteAll(dir / "in.pch", ReadAll(std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/" + file.file));
    std::vector<Patch> read;
    ASSERT_EQ(ReadPatchFile(dir / "in.pch", read), 2);
    ASSERT_EQ(read[1].SectionCount(), file.tipSections);
    if (file.tipSections > 0) {
      ASSERT_EQ(read[1].sections[0].PointCount(), file.tipPoints);
      ExpectNear(read[1].sections[0].points[0], {120.0, 80.0, 0.0});
    }
    for (const int op : {PatchOp::ReversePoints, PatchOp::ReverseSections, PatchOp::Mirror, PatchOp::SwapRowColumn,
                         PatchOp::Translate, PatchOp::Rotate, PatchOp::SwapColumnRow, PatchOp::DoubleDensity}) {
      SCOPED_TRACE(::testing::Message() << file.file << ", operation " << op);
      EditPatchSettings e = Settings(op);
      e.degrees = 10;
      e.vector = {0, 1, 0};
      e.translation = {1, 2, 3};
      ASSERT_EQ(EditPatch(e, 1e-4, {10, 4}), 1);
      std::vector<Patch> back;
      ASSERT_EQ(ReadPatchFile(dir / "OUT.PCH", back), 2);
      EXPECT_GT(back[0].SectionCount(), 1);
      EXPECT_EQ(back[1].name, "TIP");
      EXPECT_EQ(back[1].SectionCount() > 0, file.tipSections > 0);
      if (op == PatchOp::Translate && file.tipSections > 0) {
        ASSERT_EQ(back[1].SectionCount(), 1);
        ASSERT_EQ(back[1].sections[0].PointCount(), file.tipPoints);
        ExpectNear(back[1].sections[0].points[0], {121.0, 82.0, 3.0});
      }
    }
  }
}

// Every patch file the mesh commands write, as each command wrote it
// through the main window (the scenarios' expected files: body segment and
// its Strips and nose forms, wing segment, the skeleton wing, transition in
// both forms, surface grid, wing root mesh, pattern, bounded region, line
// grid, diaphragm, prop disk in both forms with its wake group, wing
// region, deflected flap, bridge and combine, reconcile, Modify), is read
// by Modify's reader to the values an independent reader (the panel code's
// way, formats/tests/patch_reader.f90) takes from it, and Modify writes it
// again at other widths and decimals, moved to negative and
// millimetre-sized coordinates that fill and overflow their fields, and
// reads its own output back to the values moved.
TEST_F(EditPatchFile, EveryMeshCommandsPatchFileReadsAndModifies) {
  struct Source {
    const char* file;
    int form = PatchForms::Namelist;
    RowFormat rows{};
    int wakeAfter = -1;
  };
  const std::string scenarios = "mesh/tests/scenarios/";
  const Source sources[] = {
      {"body_segment.pch"},          {"body_segment_strips.pch"},
      {"body_segment_nose.pch"},     {"body_segment_nose_up.pch"},
      {"wing_segment.pch"},          {"wing_skeleton.pch"},
      {"transition.pch"},            {"transition_nose.pch"},
      {"transition19.pch", PatchForms::FixedColumn, {10, 3}},
      {"oneband.pch"},               {"port.pch"},
      {"fixed.pch"},                 {"surface_grid.pch"},
      {"rootmesh.pch"},              {"rootmesh_through.pch"},
      {"bounded_region.pch"},        {"bounded_region_both.pch"},
      {"bounded_region_nose.pch"},   {"line_grid.pch"},
      {"line_grid_one.pch"},         {"diaphragm.pch"},
      {"diaphragm_ring.pch"},        {"double_cone.pch"},
      {"double_cone_steep.pch"},     {"prop_disk.pch"},
      {"prop_disk19.pch", PatchForms::FixedColumn, {10, 3}, 2},
      {"wing_region.pch"},           {"wing_region_skeleton.pch"},
      {"deflect_flap.pch"},          {"combined.pch"},
      {"strip_swapped.pch"},         {"reconciled.pch"},
      {"raised.pch"},
  };
  const auto trimmed = [](const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
  };
  int overflowing = 0;
  for (const Source& source : sources) {
    SCOPED_TRACE(source.file);
    const std::string path = std::string(VX_SOURCE_DIR) + "/" + scenarios + source.file;
    // A wing region's skeleton ends with a bare outboard section, which a
    // panel code reads under a patch record of its own: the two readers
    // are held to each other on the patches before it.
    std::string patchesOnly = ReadAll(path);
    if (const std::size_t tip = patchesOnly.find(" &PATCH2"); tip != std::string::npos)
      patchesOnly.resize(patchesOnly.find('\n', tip) + 1);
    WriteAll(dir / "panel.pch", patchesOnly);
    std::vector<Patch> read;
    ASSERT_GT(ReadPatchFile(dir / "panel.pch", read), 0);
    const test::PatchReadBack panel =
        test::ReadPatchFileAsPanelCode(dir / "panel.pch", source.form, source.rows, source.wakeAfter);
    ASSERT_EQ(panel.error, "");
    ASSERT_EQ(panel.patches.size(), read.size());
    for (std::size_t p = 0; p < read.size(); ++p) {
      EXPECT_EQ(trimmed(read[p].name), trimmed(panel.patches[p].name));
      EXPECT_EQ(read[p].irev, panel.patches[p].irev);
      EXPECT_EQ(read[p].idpat, panel.patches[p].idpat);
      ASSERT_EQ(static_cast<std::size_t>(read[p].SectionCount()), panel.patches[p].rows.size());
      for (std::size_t s = 0; s < panel.patches[p].rows.size(); ++s) {
        const std::vector<Point3>& want = panel.patches[p].rows[s];
        ASSERT_EQ(read[p].sections[s].points.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
          ExpectNear(read[p].sections[s].points[i], want[i], 1e-12 * (1 + std::fabs(want[i].x) + std::fabs(want[i].z)));
      }
    }

    WriteAll(dir / "in.pch", ReadAll(path));
    ASSERT_GT(ReadPatchFile(path, read), 0);
    for (const RowFormat format : {RowFormat{10, 4}, RowFormat{6, 4}, RowFormat{14, 6}, RowFormat{8, 0}})
      for (const Point3 move : {Point3{0, 0, 0}, Point3{-100000, -0.5, 123456}}) {
        SCOPED_TRACE(::testing::Message() << "width " << format.width << ", decimals " << format.decimals
                                          << ", moved by " << move.x);
        EditPatchSettings e = Settings(PatchOp::Translate);
        e.translation = move;
        ASSERT_EQ(EditPatch(e, 1e-4, format), 1);
        {
          std::istringstream lines(ReadAll(dir / "OUT.PCH"));
          for (std::string line, token; std::getline(lines, line);)
            for (std::istringstream row(line); line.rfind(" &", 0) != 0 && row >> token;)
              if (token.size() >= static_cast<std::size_t>(format.width) && token.find('.') != std::string::npos)
                ++overflowing;
        }
        std::vector<Patch> back;
        ASSERT_EQ(ReadPatchFile(dir / "OUT.PCH", back), static_cast<int>(read.size()));
        const double half = 0.5 * std::pow(10.0, -format.decimals);
        for (std::size_t p = 0; p < read.size(); ++p) {
          ASSERT_EQ(back[p].SectionCount(), read[p].SectionCount());
          EXPECT_EQ(back[p].irev, read[p].irev);
          for (std::size_t s = 0; s < read[p].sections.size(); ++s) {
            ASSERT_EQ(back[p].sections[s].points.size(), read[p].sections[s].points.size());
            for (std::size_t i = 0; i < read[p].sections[s].points.size(); ++i) {
              const Point3& a = read[p].sections[s].points[i];
              ExpectNear(back[p].sections[s].points[i], {a.x + move.x, a.y + move.y, a.z + move.z},
                         half * (1 + 1e-9) + 1e-9);
            }
          }
        }
      }
  }
  // Values filled and overflowed their fields.
  EXPECT_GT(overflowing, 0);
}

// Each mesh command's own patch writer, at every field width and decimals
// setting the Constants dialog takes, at the sizes users have (x 0.01 to
// x 1000, millimetres, signs flipped) and in both patch forms: the patch
// file (grids, regions, bridge, diaphragm, slotted flap), its own-flags form
// (Modify, Reconcile), patches appended and numbered (Assemble, fillet,
// wing region), the deflected flap, the prop disk (its wake behind it in
// the card form), the transition mesh, the skeleton wing and the wing
// region's skeleton (a bare outboard section after the tip). Modify's
// reader takes each file to the values written: those a panel code reads
// from the same writer's output at the widest setting, within half a unit
// of the last decimal written; Modify rewrites it at the narrowest, usual
// and widest settings and its own file reads back alike. One test for each
// writer of the table, by its place there.
constexpr int kMeshWriters = 8;
class MeshWriterFile : public EditPatchFile, public ::testing::WithParamInterface<int> {};

TEST_P(MeshWriterFile, ReadsBackAtEveryWidthAndDecimals) {
  // Points of mixed signs, so that full fields touch at a sign and at a
  // digit.
  const auto sections = [](int count, int points, double scale, double fs = 100.0) {
    std::vector<std::vector<Point3>> out(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
      for (int i = 0; i < points; ++i)
        out[static_cast<std::size_t>(s)].push_back(
            {scale * (fs + 2.5 * i + 7.25 * s), scale * (12.5 + 10.0 * s - 0.125 * i), -scale * (i % 2 ? 3.5 + 0.25 * i : -1.75)});
    return out;
  };
  const auto patchesOf = [&](double scale) {
    std::vector<Patch> set;
    int k = 0;
    for (const auto& [count, name] : {std::pair{3, "NOSE"}, std::pair{2, "TAIL"}}) {
      Patch p;
      p.name = name;
      for (const auto& points : sections(count, 5, scale, 100.0 + 50.0 * k++)) p.sections.push_back({points});
      set.push_back(p);
    }
    return set;
  };
  const auto wingOf = [&](double scale) {
    Wing wing;
    const auto rows = sections(3, BreakPointCount, scale);
    for (int k = 0; k < 3; ++k) {
      WingBreak b;
      b.axis = {scale * (100.0 + 5.0 * k), scale * 40.0 * k, scale * 2.0 * k};
      std::copy(rows[static_cast<std::size_t>(k)].begin(), rows[static_cast<std::size_t>(k)].end(), b.points.begin());
      wing.breaks.push_back(b);
    }
    return wing;
  };
  const auto opened = [](const std::string& path, const std::function<bool(std::FILE*)>& write) {
    fs::File f = fs::Open(path, "w");
    return f && write(f.get());
  };
  struct Writer {
    const char* name;
    std::function<bool(const std::string&, int, RowFormat, double)> write;
    int wakeAfter = -1;        // the card form's wake behind this many patches
    bool bareSection = false;  // a bare section after the tip's patch2 card
  };
  const Writer writers[] = {
      {"patch file",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         std::vector<Patch> set = patchesOf(scale);
         return WritePatchFile(path, set, false, form, 0, false, rows, true, false) == 1;
       }},
      {"own flags",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         std::vector<Patch> set = patchesOf(scale);
         set[1].irev = -1;
         return WritePatchFileOwnFlags(path, set, true, form, rows) == 1;
       }},
      {"appended, numbered",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         const std::vector<Patch> set = patchesOf(scale);
         return opened(path, [&](std::FILE* f) { return AppendPatches(f, set, true, 0, true, form, 7, rows) == 2; });
       }},
      {"deflected flap",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         return opened(path, [&](std::FILE* f) {
           return WriteDeflectedPatch(f, sections(3, 9, scale), true, "FLAP", form, rows.width, rows.decimals);
         });
       }},
      {"prop disk",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         PropDiskShape disk;
         disk.fore = sections(3, 5, scale);
         disk.aft = sections(3, 5, scale, 104.0);
         disk.radius = 10.0 * std::fabs(scale);
         disk.axis = {100.0 * scale, 0.0, 0.0};
         return opened(path, [&](std::FILE* f) { return WritePropDisk(f, disk, form, rows); });
       },
       2},
      {"transition mesh",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         const auto grid = sections(4, 6, scale);
         return WriteTransitionMesh(grid, 6, path, 1, "ROOT TRANSITION", form, false, false, 0, rows) == 1;
       }},
      {"skeleton wing",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         SkeletonRequest rq;
         rq.panelsSpanwise = 8, rq.panelsChordwise = 6, rq.label = "WING";
         rq.form = form, rq.width = rows.width, rq.decimals = rows.decimals;
         return opened(path, [&](std::FILE* f) { return WriteSkeletonPatch(f, wingOf(scale), rq) == 1; });
       }},
      {"wing region skeleton",
       [&](const std::string& path, int form, RowFormat rows, double scale) {
         SkeletonRequest rq;
         rq.panelsSpanwise = 8, rq.panelsChordwise = 6, rq.label = "WING";
         rq.form = form, rq.width = rows.width, rq.decimals = rows.decimals;
         return opened(path, [&](std::FILE* f) {
           if (WriteSkeletonPatch(f, wingOf(scale), rq) != 1) return false;
           WriteBareSection(f, sections(1, 9, scale, 140.0)[0], 5, 3, 6, false, form, rows);
           return true;
         });
       },
       -1, true},
  };
  static_assert(sizeof(writers) / sizeof(writers[0]) == kMeshWriters);
  const Writer& writer = writers[GetParam()];
  const std::string path = dir / "W.PCH";
    for (const double scale : {0.01, 1.0, 25.4, 1000.0, -1000.0})
      for (const int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
        SCOPED_TRACE(StrFormat("%s, x %g, form %d", writer.name, scale, form));
        // The values written: the widest setting, as a panel code reads
        // it (up to the tip's patch2 card when a bare section follows it).
        const RowFormat widest{MaxFieldWidth, MaxPrecision};
        ASSERT_TRUE(writer.write(path, form, widest, scale));
        std::vector<Patch> want;
        ASSERT_GT(ReadPatchFile(path, want), 0);
        {
          std::string upToTip = ReadAll(path);
          if (writer.bareSection) {
            const std::size_t tip = upToTip.rfind("TIP\n");
            ASSERT_NE(tip, std::string::npos);
            upToTip.resize(upToTip.find('\n', tip + 4) + 1);
          }
          WriteAll(dir / "panel.pch", upToTip);
          const test::PatchReadBack panel =
              test::ReadPatchFileAsPanelCode(dir / "panel.pch", form, widest, form == PatchForms::FixedColumn ? writer.wakeAfter : -1);
          ASSERT_EQ(panel.error, "");
          ASSERT_EQ(panel.patches.size(), want.size());
          for (std::size_t p = 0; p < want.size(); ++p) {
            const std::size_t sectionsRead = writer.bareSection && p + 1 == want.size() ? 1 : 0;
            ASSERT_EQ(panel.patches[p].rows.size() + sectionsRead, want[p].sections.size());
            for (std::size_t s = 0; s < panel.patches[p].rows.size(); ++s) {
              ASSERT_EQ(panel.patches[p].rows[s].size(), want[p].sections[s].points.size());
              for (std::size_t i = 0; i < panel.patches[p].rows[s].size(); ++i)
                ExpectNear(want[p].sections[s].points[i], panel.patches[p].rows[s][i], 1e-12 * (1 + 200 * std::fabs(scale)));
            }
          }
          // The bare section is the tip's section, its points as given.
          if (writer.bareSection) {
            const auto bare = sections(1, 9, scale, 140.0)[0];
            ASSERT_EQ(want.back().sections[0].points.size(), bare.size());
            for (std::size_t i = 0; i < bare.size(); ++i)
              ExpectNear(want.back().sections[0].points[i], bare[i], 1e-9 * std::fabs(scale));
          }
        }
        for (int width = MinFieldWidth; width <= MaxFieldWidth; ++width)
          for (int decimals = 0; decimals <= MaxPrecision; ++decimals) {
            SCOPED_TRACE(StrFormat("width %d, decimals %d", width, decimals));
            const RowFormat rows{width, decimals};
            ASSERT_TRUE(writer.write(path, form, rows, scale));
            const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + 1e-9 * std::fabs(scale);
            const auto expectWant = [&](const std::string& file) {
              std::vector<Patch> back;
              ASSERT_EQ(ReadPatchFile(file, back), static_cast<int>(want.size())) << ReadAll(file);
              for (std::size_t p = 0; p < want.size(); ++p) {
                EXPECT_EQ(back[p].name, want[p].name);
                ASSERT_EQ(back[p].SectionCount(), want[p].SectionCount());
                for (std::size_t s = 0; s < want[p].sections.size(); ++s) {
                  ASSERT_EQ(back[p].sections[s].points.size(), want[p].sections[s].points.size());
                  for (std::size_t i = 0; i < want[p].sections[s].points.size(); ++i)
                    ExpectNear(back[p].sections[s].points[i], want[p].sections[s].points[i], tolerance);
                }
              }
            };
            expectWant(path);
            // Modify: the file read and written again unmoved, at the
            // narrowest, usual and widest settings.
            if ((width != 1 && width != 6 && width != 10 && width != 25) || (decimals % 5 != 0 && decimals != 4)) continue;
            EditPatchSettings e = Settings(PatchOp::Translate);
            e.inputName = path;
            ASSERT_EQ(EditPatch(e, 1e-4, rows), 1);
            expectWant(e.outputName);
          }
      }
}

INSTANTIATE_TEST_SUITE_P(EveryMeshWriter, MeshWriterFile, ::testing::Range(0, kMeshWriters));

TEST_F(EditPatchFile, GetEdgeTakesTheFirstPatchOnly) {
  WriteAll(dir / "in.pch", kInput);
  EditPatchSettings e = Settings(PatchOp::GetEdge);
  e.outputName = dir / "edge.pts";
  e.edge = 2;
  script.Message(MsgResult::Ok, "2 points written to " + dir / "edge.pts");
  ASSERT_EQ(EditPatch(e, 1e-4, {10, 4}), 1);
  EXPECT_EQ(ReadAll(dir / "edge.pts"), "    4.0000    5.0000    6.0000\n   10.0000   11.0000   12.0000\n\n");
}

TEST_F(EditPatchFile, RefusalsWriteNothing) {
  WriteAll(dir / "in.pch", kInput);
  struct Case {
    int operation;
    const char* message;
    std::function<void(EditPatchSettings&)> set;
  };
  const Case cases[] = {
      {PatchOp::Rotate, "rotation vector is zero", [](EditPatchSettings& e) { e.degrees = 10; }},
      {PatchOp::GetEdge, "Invalid edge number", [](EditPatchSettings& e) { e.edge = 5; }},
      {PatchOp::Translate, "Unable to open", [&](EditPatchSettings& e) { e.outputName = dir / "no/such/out.PCH"; }},
      {PatchOp::Translate, "Unable to open", [&](EditPatchSettings& e) { e.inputName = dir / "none"; }},
      {PatchOp::SwapRowColumn, "empty.pch is empty",
       [&](EditPatchSettings& e) {
         WriteAll(dir / "empty.pch", "");
         e.inputName = dir / "empty.pch";
       }},
  };
  for (const Case& c : cases) {
    EditPatchSettings e = Settings(c.operation);
    c.set(e);
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(EditPatch(e, 1e-4, {10, 4}), 0) << c.message;
    EXPECT_FALSE(fs::Exists(dir / "OUT.PCH")) << c.message;
  }
  // A double density that fails (the second patch has a repeated point)
  // writes no file either.
  std::string repeated = kInput;
  repeated.replace(repeated.find("    2.0000    0.0000    0.0000"), 30, "    1.0000    0.0000    0.0000");
  WriteAll(dir / "in.pch", repeated);
  script.Message(MsgResult::Ok, "Point count mismatch in Spline()");
  EXPECT_EQ(EditPatch(Settings(PatchOp::DoubleDensity), 1e-4, {10, 4}), 0);
  EXPECT_FALSE(fs::Exists(dir / "OUT.PCH"));
}

// The command: the output field follows the input as it is typed, so
// "Get edge #" would write its points over the patch file they come from;
// it asks first.
class EditPatchRun : public EditPatchFile {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    dirs.current.output = dir.path();
    EditPatchCommand(context);
  }
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

TEST_F(EditPatchRun, GetEdgeAsksBeforeReplacingItsOwnPatchFile) {
  WriteAll(dir / "in.pch", kInput);
  script.Dialog("EDPATCH").Text(101, dir / "in.pch").Radio(115).Select(131, 2).Ok();
  script.Message(MsgResult::Cancel, "in.pch exists. Overwrite?");
  Run();
  EXPECT_EQ(ReadAll(dir / "in.pch"), kInput);

  // Typed elsewhere, the edge is written without a question: edge 3 of the
  // first patch, its last section walked backwards.
  script.Dialog("EDPATCH").Text(129, "edge.txt").Ok();
  script.Message(MsgResult::Ok, "2 points written to " + dir / "EDGE.TXT");
  Run();
  EXPECT_EQ(ReadAll(fs::Resolve(dir / "EDGE.TXT")), "   10.0000   11.0000   12.0000\n    7.0000    8.0000   -9.1235\n\n");
}

}  // namespace
}  // namespace vx
