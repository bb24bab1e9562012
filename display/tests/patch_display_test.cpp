#include "display/patch_display.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "formats/tests/test_files.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

// Points compare coordinate by coordinate.
void ExpectPoint(const vx::Point3& got, const vx::Point3& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

// A patch of sections given point by point.
Patch MakePatch(const std::string& name, std::vector<std::vector<Point3>> sections) {
  Patch p;
  p.name = name;
  for (auto& s : sections) p.sections.push_back({std::move(s)});
  return p;
}

// A flat unit square at height z over (x0, y0): 2 sections of 2 points.
Patch Square(double x0, double y0, double z) {
  return MakePatch("SQ", {{{x0, y0, z}, {x0 + 1, y0, z}}, {{x0, y0 + 1, z}, {x0 + 1, y0 + 1, z}}});
}

// The plot plane over a square 1000-pixel client showing 125 world units,
// so that one world unit is 16 plot units exactly, and an unturned view.
class PatchDisplayTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    MatIdentity(View().viewMatrix);
    SetupDC(dc, 1, 0);
  }
  void TearDown() override {
    ResetViewState();
    test::FileTest::TearDown();
  }
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

TEST(PatchDepthTest, DeeperComparesGreaterAndEqualComparesLess) {
  const struct {
    double a, b;
    int want;
  } cases[] = {{2.0, 1.0, 1}, {1.0, 2.0, -1}, {1.5, 1.5, -1}, {-3.0, -4.0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ComparePatchDepth({c.a, 0}, {c.b, 1}), c.want) << c.a << " vs " << c.b;
}

TEST_F(PatchDisplayTest, FilledPaintsTheDeeperPatchLastOverTheOther) {
  // B lies above A (larger z) and is given first; they overlap over x 1.5..2.
  std::vector<Patch> patches{Square(1.5, 1, 5), Square(1, 1, 1)};
  DrawPatches(dc, patches, 5, 5, 0, 1);
  // Square (1,1) at z 1 first, then square (1.5,1) at z 5 covering its right half.
  EXPECT_EQ(DrawingText(*record),
            "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n"
            "pen 127 0 0 solid 1\n"
            "brush solid 255 255 255\n"
            "rop copy\n"
            "polygon 16 16 32 16 32 32 16 32 16 16\n"
            "polygon 24 16 40 16 40 32 24 32 24 16\n");
  // The pen in force before is back.
  EXPECT_EQ(dc.CurrentPen(), Pen{});

  // As a wire grid both are drawn whole, in the order given.
  record->clear();
  DrawPatches(dc, patches, 5, 5, 0, 0);
  EXPECT_EQ(DrawingText(*record),
            "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n"
            "pen 127 0 0 solid 1\n"
            "rop copy\n"
            "polyline 24 16 40 16\n"
            "polyline 24 32 40 32\n"
            "line 24 16 24 32\n"
            "line 40 16 40 32\n"
            "polyline 16 16 32 16\n"
            "polyline 16 32 32 32\n"
            "line 16 16 16 32\n"
            "line 32 16 32 32\n");
}

TEST_F(PatchDisplayTest, WireGridDrawsSectionsInOneColourAndCrossLinesInTheOther) {
  std::vector<Patch> patches{Square(1, 1, 0), Square(3, 1, 0),
                             // 3 sections of 3 points: 3 polylines and 2 x 3 cross lines.
                             MakePatch("P3", {{{0, 5, 0}, {1, 5, 0}, {2, 5, 0}},
                                              {{0, 6, 0}, {1, 6, 0}, {2, 6, 0}},
                                              {{0, 7, 0}, {1, 7, 0}, {2, 7, 0}}})};
  DrawPatches(dc, patches, 3, 6, 0, 0);
  int sections = 0, crossLines = 0;
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Polyline) {
      ++sections;
      EXPECT_EQ(op.pen.color, LineColorOf(3));
    } else if (op.kind == DrawOp::Kind::Line) {
      ++crossLines;
      EXPECT_EQ(op.pen.color, LineColorOf(6));
    } else {
      ADD_FAILURE() << "unexpected primitive";
    }
  }
  EXPECT_EQ(sections, 2 + 2 + 3);
  EXPECT_EQ(crossLines, 2 + 2 + 6);
}

TEST_F(PatchDisplayTest, FilledCountsOneQuadrilateralPerCellInPatchSectionPointOrder) {
  const struct {
    const char* what;
    Patch patch;
    size_t polygons;
  } cases[] = {
      {"2 sections of 2 points", Square(0, 0, 0), 1},
      {"3 sections of 3 points", MakePatch("P", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                                {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                                                {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}}),
       4},
      {"one section has no cells", MakePatch("P", {{{0, 0, 0}, {1, 0, 0}}}), 0},
      {"sections of one point have no cells", MakePatch("P", {{{0, 0, 0}}, {{0, 1, 0}}}), 0},
      {"no sections", Patch{}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record->clear();
    std::vector<Patch> one{c.patch};
    DrawPatches(dc, one, 5, 5, 0, 1);
    ASSERT_EQ(record->size(), c.polygons);
    for (const DrawOp& op : *record) {
      EXPECT_EQ(op.kind, DrawOp::Kind::Polygon);
      ASSERT_EQ(op.pts.size(), 5u);
      EXPECT_EQ(op.pts.front(), op.pts.back());
    }
  }
  // Equal depths keep the running order: section 0 before section 1, point
  // 0 before point 1.
  ASSERT_EQ(record->size(), 0u);
  record->clear();
  std::vector<Patch> grid{cases[1].patch};
  DrawPatches(dc, grid, 5, 5, 0, 1);
  ASSERT_EQ(record->size(), 4u);
  const IPoint firstCorners[] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ((*record)[k].pts[0], firstCorners[k]) << k;
}

TEST_F(PatchDisplayTest, APanelWithoutADepthIsPaintedFirst) {
  const double inf = std::numeric_limits<double>::infinity();
  // Corners at +inf and -inf height: the mean has no value.
  std::vector<Patch> patches{Square(1, 1, 2),
                             MakePatch("P", {{{3, 1, inf}, {4, 1, inf}}, {{3, 2, -inf}, {4, 2, -inf}}}),
                             Square(5, 1, -7)};
  DrawPatches(dc, patches, 5, 5, 0, 1);
  ASSERT_EQ(record->size(), 3u);
  EXPECT_EQ((*record)[0].pts[0], (IPoint{48, 16}));
  EXPECT_EQ((*record)[1].pts[0], (IPoint{80, 16}));
  EXPECT_EQ((*record)[2].pts[0], (IPoint{16, 16}));
}

// A quarter turn about z as the view matrix (rows act on row vectors):
// (x, y, z) becomes (-y, x, z).
Mat4 QuarterTurn() {
  Mat4 m{};
  m[0] = {0, 1, 0, 0};
  m[1] = {-1, 0, 0, 0};
  m[2] = {0, 0, 1, 0};
  m[3] = {0, 0, 0, 1};
  return m;
}

TEST_F(PatchDisplayTest, ExtentsAreTakenInTheTurnedViewAndLeaveThePatchesAlone) {
  View().viewMatrix = QuarterTurn();
  const std::vector<Patch> patches{MakePatch("A", {{{1, 2, 3}, {4, -1, 0}}}),
                                   MakePatch("B", {{{0, 0, 9}}, {{2, 3, -5}}})};
  // Turned: (-2, 1), (1, 4), (0, 0), (-3, 2).
  ViewBox box{};
  ASSERT_EQ(PatchExtents(patches, box), 1);
  EXPECT_EQ(box, (ViewBox{4, 0, -3, 1}));
  ExpectPoint(patches[0].sections[0].points[0], {1, 2, 3});

  ViewBox untouched{7, 7, 7, 7};
  EXPECT_EQ(PatchExtents(std::vector<Patch>{Patch{}}, untouched), 0);
  EXPECT_EQ(untouched, (ViewBox{7, 7, 7, 7}));
}

TEST_F(PatchDisplayTest, TurnedDrawingTurnsThePointsInPlace) {
  View().viewMatrix = QuarterTurn();
  std::vector<Patch> patches{Square(2, 1, 0)};
  DrawPatches(dc, patches, 5, 5, 1, 0);
  ExpectPoint(patches[0].sections[0].points[0], {-1, 2, 0});
  ExpectPoint(patches[0].sections[1].points[1], {-2, 3, 0});
}

TEST_F(PatchDisplayTest, FitOnlyWhenARefitIsDue) {
  const std::vector<Patch> patches{MakePatch("A", {{{-2, 1, 0}, {1, 4, 0}}})};
  View().refitNeeded = 0;
  FitViewToPatches(patches);
  EXPECT_EQ(View().area.xMax, 125.0);

  View().refitNeeded = 1;
  View().viewCode = Views::Top;
  FitViewToPatches(patches);
  // The box x -2..1, y 1..4 (3 by 3) widened by 1.05 about its centre
  // (-0.5, 2.5) on a square client: 3.15 each way.
  EXPECT_NEAR(View().area.xMin, -2.075, 1e-12);
  EXPECT_NEAR(View().area.xMax, 1.075, 1e-12);
  EXPECT_NEAR(View().area.yMin, 0.925, 1e-12);
  EXPECT_NEAR(View().area.yMax, 4.075, 1e-12);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_EQ(View().fitKind[4], 1);
  EXPECT_EQ(View().fitKind[0], 0);
  EXPECT_EQ(View().refitNeeded, 0);
}

TEST(PatchFileNameTest, TheExtensionBecomesPchAndTheNameStaysWhole) {
  const struct {
    const char* given;
    const char* read;
  } cases[] = {
      {"data/wing.pch", "data/wing.PCH"},
      {"data/LONGPATCHNAME.PCH", "data/LONGPATCHNAME.PCH"},
      {"WING1", "WING1.PCH"},
      {"mesh.v2/root", "mesh.v2/root.PCH"},
      {"root.v2.pch", "root.v2.PCH"},
      {"sections.cs", "sections.PCH"},
  };
  for (const auto& c : cases) EXPECT_EQ(PatchFileName(c.given), c.read) << c.given;
}

// Two patches of the namelist form: a square at z 2 over (1, 1) and one at
// z 0 over (1.5, 1).
const char* const kTwoSquares =
    " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n"
    "HIGH\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=0, TNPS=0, TINTS=0, &END\n"
    "    1.0000    1.0000    2.0000\n"
    "    2.0000    1.0000    2.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=3, TNPS=0, TINTS=0, &END\n"
    "    1.0000    2.0000    2.0000\n"
    "    2.0000    2.0000    2.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    "\n"
    " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n"
    "LOW\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=0, TNPS=0, TINTS=0, &END\n"
    "    1.5000    1.0000    0.0000\n"
    "    2.5000    1.0000    0.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
    "  TNODS=3, TNPS=0, TINTS=0, &END\n"
    "    1.5000    2.0000    0.0000\n"
    "    2.5000    2.0000    0.0000\n"
    " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
    "\n";

TEST_F(PatchDisplayTest, PatchFilesDrawOnThePrinterPageWhenAsked) {
  test::WriteAll(dir / "TWO.PCH", kTwoSquares);
  auto page = std::make_shared<DrawRecord>();
  RecordingDC printer(page, {4960, 7016}, 600);
  SetPrinterDC(&printer);
  // No view window here: what is drawn can only be on the page.
  EXPECT_EQ(ShowPatchFile(dir / "two.pch", 1), 2);
  SetPrinterDC(nullptr);
  // Painted shallow first: LOW (z 0) then HIGH (z 2), on the page mapping.
  ASSERT_EQ(page->size(), 2u);
  EXPECT_EQ((*page)[0].pts[0], (IPoint{24, 16}));
  EXPECT_EQ((*page)[1].pts[0], (IPoint{16, 16}));
  EXPECT_EQ((*page)[0].map.mode, MapMode::Isotropic);
  EXPECT_GT((*page)[0].map.vpExt.cx, 1000);  // the page, not the 1000-pixel view
  EXPECT_EQ((*page)[0].pen.color, LineColorOf(PatchFileColor));
  // The view was not due for a refit, so it kept its area.
  EXPECT_EQ(View().area.xMax, 125.0);
}

TEST_F(PatchDisplayTest, AnUnreadablePatchFileDrawsNothingAndSaysSo) {
  auto page = std::make_shared<DrawRecord>();
  RecordingDC printer(page, {4960, 7016}, 600);
  SetPrinterDC(&printer);
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(ShowPatchFile(dir / "none", 1), 0);
  SetPrinterDC(nullptr);
  EXPECT_TRUE(page->empty());
}

}  // namespace
}  // namespace vx
