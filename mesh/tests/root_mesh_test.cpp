// The wing-root mesh on a circular cylinder of radius 10 along FS 0..300
// (axis at BL 0, WL 0), pierced by an untapered NACA 0012 wing of chord 60
// at WL 0 whose leading edge lies at FS 100. The wing/body intersection is
// known in closed form: at chord fraction u the wing's half thickness is
// t(u) = 5 * 0.12 * c * (0.2969 sqrt(u) - 0.1260 u - 0.3516 u^2 + 0.2843 u^3
// - 0.1015 u^4), and the root point lies at (100 + c u, sqrt(R^2 - t^2), +-t).
// A point of the starboard half of a section at angle th from the bottom lies
// at BL R sin th, WL -R cos th.
#include "model/request_slots.h"
#include "mesh/root_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "display/export/intersections.h"
#include "display/underlay.h"
#include "display/view.h"
#include "geometry/transform.h"
#include "formats/limits.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"
#include "model/dataset.h"
#include "model/number_row.h"
#include "platform/files.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double R = 10.0;
constexpr double Chord = 60.0;
constexpr double LeFs = 100.0;
constexpr double Tol = 1e-4;
constexpr double Pi = std::numbers::pi;

double HalfThickness(double u) {
  return 5 * 0.12 * Chord *
         (0.2969 * std::sqrt(u) - 0.1260 * u - 0.3516 * u * u + 0.2843 * u * u * u - 0.1015 * u * u * u * u);
}

// The root point at chord fraction u on the upper (+1) or lower (-1) surface;
// port mirrors the BL.
Point3 RootPoint(double u, int surface, bool port = false) {
  const double t = HalfThickness(u) * surface;
  const double bl = std::sqrt(R * R - t * t);
  return {LeFs + Chord * u, port ? -bl : bl, t};
}

// A root curve with `upper` points on the upper surface (trailing edge to
// leading edge) and `lower` on the lower one (leading edge to trailing edge),
// each at cosine chord fractions, the leading edge shared.
RootCurve ClosedCurve(int upper, int lower, bool port = false) {
  RootCurve c;
  for (int i = upper - 1; i >= 0; --i) c.points.push_back(RootPoint(0.5 - 0.5 * std::cos(Pi * i / (upper - 1)), 1, port));
  for (int i = 1; i < lower; ++i) c.points.push_back(RootPoint(0.5 - 0.5 * std::cos(Pi * i / (lower - 1)), -1, port));
  c.le = upper - 1;
  return c;
}

class RootMeshTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    set = testing::SetOf({testing::BottomBody(-R, 0, R, R, testing::CircleK, testing::CircleK, 0, 0, 300)});
    records.c(ConstSlot::Increment) = 0.1;
    records.c(ConstSlot::Tolerance) = Tol;
    records.c(ConstSlot::Bunch) = 0;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 300;
    records.ic(IntSlot::Panels) = 10;
    records.option(OptionSlot::StarboardOnly) = 1;
  }

  void WriteCurve(const std::string& name, const std::vector<Point3>& pts, const std::string& tail = "") {
    std::string text;
    for (const Point3& p : pts) text += StrFormat("%18.12f%18.12f%18.12f\n", p.x, p.y, p.z);
    test::WriteAll(dir / name, text + tail);
  }

  DataSet set;
  Records records;
};

// ---- Reading the intersection file ---------------------------------------

TEST_F(RootMeshTest, IntFileGivesEachRequestedSideItsCurveAndLeadingEdge) {
  const RootCurve stb = ClosedCurve(7, 7), prt = ClosedCurve(7, 7, true);
  // The port curve follows the starboard one after a line that is not a row.
  WriteCurve("BOTH.INT", stb.points, "port\n");
  std::string text = test::ReadAll(dir / "BOTH.INT");
  for (const Point3& p : prt.points) text += StrFormat("%18.12f%18.12f%18.12f\n", p.x, p.y, p.z);
  test::WriteAll(dir / "BOTH.INT", text);
  records.option(OptionSlot::PortOnly) = 1;
  RootCurves curves;
  ASSERT_EQ(ReadIntFile(dir / "BOTH.INT", curves, records), 13);
  for (int side = 0; side < 2; ++side) {
    const RootCurve& want = side == 0 ? stb : prt;
    const RootCurve& got = curves[static_cast<size_t>(side)];
    ASSERT_EQ(got.count(), 13) << side;
    EXPECT_EQ(got.le, 6);
    for (int i = 0; i < 13; ++i) {
      EXPECT_NEAR(got.points[static_cast<size_t>(i)].x, want.points[static_cast<size_t>(i)].x, 1e-11);
      EXPECT_NEAR(got.points[static_cast<size_t>(i)].y, want.points[static_cast<size_t>(i)].y, 1e-11);
    }
  }
}

TEST_F(RootMeshTest, IntFileRefusals) {
  WriteCurve("EMPTY.INT", {}, "no rows here\n");
  WriteCurve("HUGE.INT", {{1, 2, 3}, {1e12, 0, 0}});
  std::string many;
  for (long i = 0; i <= MaxIntFilePoints; ++i) many += "1 2 3\n";
  test::WriteAll(dir / "many.int", many);
  test::WriteAll(dir / "POINT.INT", "1 2 3\n4 1.2.3 6\n");
  test::WriteAll(dir / "SHORT.INT", "1 2 3\n4 5\n");
  test::WriteAll(dir / "MORE.INT", "1 2 3\n4 5 6 7\n");
  // A word in place of a row's first number: a row, not the end of the curve.
  test::WriteAll(dir / "WORD.INT", "1 2 3\nabc 9.900000 0.649519\n4 5 6\n");
  const std::string d = dir.path();
  struct Case {
    const char* name;
    bool oblique;
    std::string message;
  } cases[] = {
      {"BOTH.INT", true, "Cannot use .INT file for two-sided mesh"},
      {"nowhere.int", false, "Unable to open " + d + "nowhere.int"},
      {"EMPTY.INT", false, "No 3D points read from " + d + "EMPTY.INT"},
      {"HUGE.INT", false, d + "HUGE.INT is defective: point 2"},
      {"many.int", false, d + "many.int: more than 100000 intersection points"},
      {"POINT.INT", false, d + "POINT.INT is defective: point 2 (1.2.3) is not a number"},
      {"SHORT.INT", false, d + "SHORT.INT is defective: point 2 holds fewer than 3 numbers"},
      {"MORE.INT", false, d + "MORE.INT is defective: point 2 holds more than 3 numbers"},
      {"WORD.INT", false, d + "WORD.INT is defective: point 2 (abc) is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records.option(OptionSlot::ObliqueRoot) = c.oblique ? 1 : 0;
    script.Message(MsgResult::Ok, c.message);
    RootCurves curves;
    EXPECT_EQ(ReadIntFile(dir / c.name, curves, records), 0);
  }
}

// Rows of other programs keep no blank before a value that fills its
// field: the fields touch and read as the values written.
TEST_F(RootMeshTest, IntFileRowsWhoseFieldsTouch) {
  test::WriteAll(dir / "TOUCH.INT",
                 "    0.0000-1000.0000-1000.0000\n\n   -5.0000   20.0000   -1.0000\n10000.0000   30.0000    1.0000\n");
  RootCurves curves;
  ASSERT_EQ(ReadIntFile(dir / "TOUCH.INT", curves, records), 3);
  const auto& p = curves[0].points;
  EXPECT_EQ(p[0].y, -1000.0);
  EXPECT_EQ(p[0].z, -1000.0);
  EXPECT_EQ(p[2].x, 10000.0);
  EXPECT_EQ(curves[0].le, 1);
}

// The intersection writer's plain form reads back whole, at every field
// width and precision and at the sizes of models in any unit, signs
// flipped: every placed point in order, the pieces' empty lines passed
// over, each value within half a unit of the last decimal written. At a
// width too narrow for a value the fields touch.
TEST_F(RootMeshTest, IntFilesTheWriterWritesReadBack) {
  const RootCurve root = ClosedCurve(7, 7);
  int touching = 0;
  for (const double scale : {0.01, 1.0, 25.4, 1000.0})
    for (const double sign : {1.0, -1.0})
      for (const int width : {6, 8, 10, 12, 18})
        for (const int decimals : {0, 2, 4, 6}) {
          // Two curves, the second broken into two pieces by a marker.
          std::vector<Point3> first, second;
          for (const Point3& p : root.points) first.push_back({sign * scale * p.x, sign * scale * p.y, scale * p.z});
          for (const Point3& p : first) second.push_back({p.x + scale, -p.y, -p.z});
          second.insert(second.begin() + 5, BreakMarker());
          const std::vector<std::vector<Point3>> curves = {first, second};
          records.fieldWidth = width;
          records.precision = decimals;
          {
            fs::File f = fs::Open(dir / "W.INT", "w");
            ASSERT_TRUE(f);
            IntersectionTarget target;
            target.file = f.get();
            WriteIntersections(curves, target, records);
          }
          const std::string written = test::ReadAll(dir / "W.INT");
          // The layout taken literally: "%*.*f" fields with no blank kept
          // before a value that fills its field. (The writer's rows touch
          // too; the values are taken from them as the row reader splits
          // them, which the writer's own pass checks.)
          std::string literal;
          {
            std::istringstream in(written);
            std::string line;
            while (std::getline(in, line)) {
              double v[3];
              NumberRow r;
              literal += ParseNumberRow(line, 3, v, r) && !r.trailing
                             ? StrFormat("%*.*f%*.*f%*.*f", width, decimals, v[0], width, decimals, v[1], width,
                                         decimals, v[2])
                             : line;
              literal += '\n';
            }
          }
          if (literal.find("0-") != std::string::npos) ++touching;
          std::vector<Point3> want;
          for (const auto& c : curves)
            for (const Point3& p : c)
              if (!IsBreakMarker(p)) want.push_back(p);
          for (const auto& [layout, text] : {std::pair{"writer", written}, std::pair{"literal layout", literal}}) {
            SCOPED_TRACE(StrFormat("x %g, sign %g, width %d, decimals %d, %s", scale, sign, width, decimals, layout));
            test::WriteAll(dir / "R.INT", text);
            RootCurves back;
            ASSERT_EQ(ReadIntFile(dir / "R.INT", back, records), static_cast<int>(want.size())) << text;
            const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
            for (std::size_t i = 0; i < want.size(); ++i) {
              EXPECT_NEAR(back[0].points[i].x, want[i].x, tolerance);
              EXPECT_NEAR(back[0].points[i].y, want[i].y, tolerance);
              EXPECT_NEAR(back[0].points[i].z, want[i].z, tolerance);
            }
            // Import reads the same file as 3-column point rows: with the
            // view unturned, its box is the extremes of the points written.
            MatIdentity(View().viewMatrix);
            ViewBox box{};
            ASSERT_EQ(ScriptExtent(dir / "R.INT", box), 3);
            const auto [xMin, xMax] = std::minmax_element(want.begin(), want.end(),
                                                          [](const Point3& a, const Point3& b) { return a.x < b.x; });
            const auto [yMin, yMax] = std::minmax_element(want.begin(), want.end(),
                                                          [](const Point3& a, const Point3& b) { return a.y < b.y; });
            EXPECT_NEAR(box[0], yMax->y, tolerance);
            EXPECT_NEAR(box[1], yMin->y, tolerance);
            EXPECT_NEAR(box[2], xMin->x, tolerance);
            EXPECT_NEAR(box[3], xMax->x, tolerance);
          }
        }
  EXPECT_GT(touching, 0);
}

// ---- Respacing the root curve --------------------------------------------

// The abscissa of station s of m: full cosine from the leading edge to the
// trailing edge.
double CosineFs(int s, int m) { return LeFs + Chord * (0.5 - 0.5 * std::cos(Pi * s / (m - 1))); }

TEST_F(RootMeshTest, SurfacesOfDifferentCountsAreResampledToTheStationCountEitherSide) {
  // 12 upper and 9 lower points: the leading edge is foremost, yet the
  // surfaces must be made equal before the grid pairs them.
  WriteCurve("ROOT.INT", ClosedCurve(12, 9).points);
  RootCurves curves;
  ASSERT_EQ(ReadIntFile(dir / "ROOT.INT", curves, records), 20);
  ASSERT_EQ(curves[0].le, 11);
  constexpr int m = 11;
  ASSERT_TRUE(RespaceRootCurve(curves, records, m));
  const RootCurve& c = curves[0];
  ASSERT_EQ(c.count(), 2 * m - 1);
  ASSERT_EQ(c.le, m - 1);
  for (int s = 0; s < m; ++s) {
    SCOPED_TRACE(s);
    const Point3& up = c.points[static_cast<size_t>(m - 1 - s)];
    const Point3& lo = c.points[static_cast<size_t>(m - 1 + s)];
    EXPECT_NEAR(up.x, CosineFs(s, m), 1e-9);
    EXPECT_NEAR(lo.x, CosineFs(s, m), 1e-9);
    // The spline through the points stays near the section between them
    // (the nose, square-root shaped, is the worst: the sparse lower
    // surface's first spans change the thickness by more than 1).
    const double u = (up.x - LeFs) / Chord;
    EXPECT_NEAR(up.z, HalfThickness(u), 0.15);
    EXPECT_NEAR(lo.z, -HalfThickness(u), 0.15);
  }
  // Mid-chord is a station of both spacings on the lower surface: the
  // spline passes through the point given there.
  EXPECT_NEAR(c.points[static_cast<size_t>(m - 1 + 5)].z, -HalfThickness(0.5), 1e-6);
  // Kept as they are, the same surfaces are refused by the grid.
  RootCurves kept;
  kept[0] = ClosedCurve(12, 9);
  JunctionRows rows;
  rows.Resize(12);
  records.ic(IntSlot::RootPanelsLe) = 4;
  records.ic(IntSlot::RootPanelsAboveLe) = 6;
  script.Message(MsgResult::Ok, "surfaces have 12 and 9 points");
  EXPECT_EQ(RootJunctionGrid(PartsOf(set), kept, 0, rows, records), 0);
}

TEST_F(RootMeshTest, ALeadingEdgeThatIsNotForemostMovesToTheForemostPoint) {
  RootCurves curves;
  curves[0] = ClosedCurve(9, 9);
  curves[0].le = 9;  // one point aft of the true leading edge, on the lower surface
  ASSERT_TRUE(RespaceRootCurve(curves, records, 9));
  EXPECT_EQ(curves[0].le, 8);
  EXPECT_NEAR(curves[0].points[8].x, LeFs, 1e-12);
  EXPECT_NEAR(curves[0].points[1].x, CosineFs(7, 9), 1e-9);

  // Equal surfaces with a foremost leading edge are left alone.
  const RootCurve before = ClosedCurve(9, 9);
  curves[0] = before;
  ASSERT_TRUE(RespaceRootCurve(curves, records, 15));
  EXPECT_EQ(curves[0].count(), 17);
}

TEST_F(RootMeshTest, ACurveOfOneSurfaceIsRefused) {
  // Written for one surface only (leading edge first) or fore to aft.
  for (const bool first : {true, false}) {
    RootCurves curves;
    for (int i = 0; i < 9; ++i) curves[0].points.push_back(RootPoint(i / 8.0, 1));
    if (!first) std::reverse(curves[0].points.begin(), curves[0].points.end());
    curves[0].le = first ? 0 : 8;
    script.Message(MsgResult::Ok, "leading edge at an end");
    EXPECT_FALSE(RespaceRootCurve(curves, records, 9));
  }
}

// ---- Girth split --------------------------------------------------------

TEST(RootMeshRows, NearestYZIndexKeepsAPanelBesideTheEndsUnlessOnThem) {
  const std::vector<Point3> s{{5, 0, -10}, {5, 10, 0}, {5, 0, 10}};
  struct Case {
    Point3 p;
    int want;
  } cases[] = {
      {{5, 0, -10}, 0},   // on the first point
      {{5, 1, -9}, 1},    // nearest the first, moved inward
      {{5, 9, 1}, 1},
      {{5, 1, 9}, 1},     // nearest the last, moved inward
      {{5, 0, 10}, 2},    // on the last point
      {{5.001, 0, 10}, 2},  // apart in FS only: still on it
  };
  for (const Case& c : cases) EXPECT_EQ(NearestYZIndex(s, c.p), c.want) << c.p.y << " " << c.p.z;

  // A section of 6 points split at point 2: the rows share it.
  JunctionRows rows;
  rows.Resize(3);
  rows.counts = {3, 0, 0, 4, 0, 0};
  std::vector<Point3> sec;
  for (int i = 0; i < 6; ++i) sec.push_back({1, double(i), 0});
  SplitSectionToRows(rows, 0, sec);
  ASSERT_EQ(rows.rows[0].size(), 3u);
  ASSERT_EQ(rows.rows[3].size(), 4u);
  EXPECT_EQ(rows.rows[0].back().y, 2);
  EXPECT_EQ(rows.rows[3].front().y, 2);
  EXPECT_EQ(rows.rows[3].back().y, 5);
}

TEST_F(RootMeshTest, GirthCountsSplitTheSectionAtTheNodeNearestTheRoot) {
  // With no bunching the ten panels of the half circle are equal arcs: node
  // i at th = i pi / 10.
  const auto at = [](double th) { return Point3{150, R * std::sin(th), -R * std::cos(th)}; };
  struct Case {
    double th;
    int typed;
    bool flowThrough;
    int typedTe;
    int below, above, belowTe, aboveTe;
  } cases[] = {
      {0.42 * Pi, 0, false, 0, 4, 6, 4, 6},
      {0.46 * Pi, 0, false, 0, 5, 5, 5, 5},
      {0.46 * Pi, 3, false, 0, 3, 7, 3, 7},    // typed below the leading edge
      {0.0, 0, false, 0, 0, 10, 0, 10},        // on the keel: all above
      {Pi, 0, false, 0, 10, 0, 10, 0},         // on the crown: all below
      {0.33 * Pi, 0, true, 0, 3, 7, 3, 7},     // flow through: found at the trailing edge too
      {0.33 * Pi, 0, true, 8, 3, 7, 8, 2},     // ... or typed there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.th);
    records.ic(IntSlot::RootPanelsLe) = c.typed;
    records.ic(IntSlot::RootPanelsTe) = c.typedTe;
    records.option(OptionSlot::FlowThrough) = c.flowThrough ? 1 : 0;
    ASSERT_EQ(SplitGirthCounts(PartsOf(set), at(c.th), at(c.th), records), 11);
    EXPECT_EQ(records.ic(IntSlot::RootPanelsLe), c.below);
    EXPECT_EQ(records.ic(IntSlot::RootPanelsAboveLe), c.above);
    EXPECT_EQ(records.ic(IntSlot::RootPanelsTe), c.belowTe);
    EXPECT_EQ(records.ic(IntSlot::RootPanelsAboveTe), c.aboveTe);
  }
}

// ---- Junction grid ------------------------------------------------------

TEST_F(RootMeshTest, JunctionRowsEndAndStartOnTheRootPointsAndLieOnTheBody) {
  for (const bool port : {false, true}) {
    SCOPED_TRACE(port ? "port" : "starboard");
    constexpr int m = 9;
    RootCurves curves;
    curves[port ? 1 : 0] = ClosedCurve(m, m, port);
    const RootCurve& c = curves[port ? 1 : 0];
    records.ic(IntSlot::RootPanelsLe) = 4;
    records.ic(IntSlot::RootPanelsAboveLe) = 6;
    JunctionRows rows;
    rows.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, port ? 1 : 0, rows, records), 2 * m);
    const int e = m - 1;
    for (int j = 0; j <= e; ++j) {
      SCOPED_TRACE(j);
      const std::vector<Point3>& lower = rows.rows[static_cast<size_t>(j)];
      const std::vector<Point3>& upper = rows.rows[static_cast<size_t>(m + j)];
      ASSERT_EQ(lower.size(), 5u);
      ASSERT_EQ(upper.size(), 7u);
      EXPECT_EQ(rows.counts[static_cast<size_t>(j)], 5);
      EXPECT_EQ(rows.counts[static_cast<size_t>(m + j)], 7);
      // Exactly the root points they were built from.
      const Point3& pl = c.points[static_cast<size_t>(e + j)];
      const Point3& pu = c.points[static_cast<size_t>(e - j)];
      EXPECT_EQ(lower.back().x, pl.x);
      EXPECT_EQ(lower.back().y, pl.y);
      EXPECT_EQ(lower.back().z, pl.z);
      EXPECT_EQ(upper.front().x, pu.x);
      EXPECT_EQ(upper.front().y, pu.y);
      EXPECT_EQ(upper.front().z, pu.z);
      // Every node on the cylinder at its root point's station, climbing
      // from the keel (lower rows) or to the crown (upper rows) on its side.
      double last = -1;
      for (const Point3& p : lower) {
        EXPECT_EQ(p.x, pl.x);
        EXPECT_NEAR(std::hypot(p.y, p.z), R, Tol);
        EXPECT_TRUE(port ? p.y <= Tol : p.y >= -Tol);
        const double th = std::atan2(std::fabs(p.y), -p.z);
        EXPECT_GT(th, last);
        last = th;
      }
      EXPECT_NEAR(std::atan2(std::fabs(lower.front().y), -lower.front().z), 0, 1e-6);
      last = -1;
      for (const Point3& p : upper) {
        EXPECT_EQ(p.x, pu.x);
        EXPECT_NEAR(std::hypot(p.y, p.z), R, Tol);
        const double th = std::atan2(std::fabs(p.y), -p.z);
        EXPECT_GT(th, last);
        last = th;
      }
      EXPECT_NEAR(std::atan2(std::fabs(upper.back().y), -upper.back().z), Pi, 1e-6);
    }
  }
}

TEST_F(RootMeshTest, AnUncomputedBodySectionFailsTheGrid) {
  // The trailing edge lies aft of the body's end: its section is out of
  // range, and the grid stops there instead of using an empty section.
  RootCurves curves;
  curves[0] = ClosedCurve(9, 9);
  for (Point3& p : curves[0].points) p.x += 150;  // FS 250 .. 310
  records.ic(IntSlot::RootPanelsLe) = 4;
  records.ic(IntSlot::RootPanelsAboveLe) = 6;
  JunctionRows rows;
  rows.Resize(9);
  script.Message(MsgResult::Ok, "Out of range");
  // The first root point past FS 300 is lower point 6 of 8.
  script.Message(MsgResult::Ok, StrFormat("No body section at the wing root point FS %.4f",
                                          250 + Chord * (0.5 - 0.5 * std::cos(Pi * 6 / 8))));
  EXPECT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 0);
}

// ---- Oblique sections and flow through -------------------------------------

// Oblique sections: the port curve lies 20 forward of the starboard one, so
// every cut runs in the vertical plane through the two root points of one
// index, at 45 degrees in plan.
TEST_F(RootMeshTest, ObliqueRowsLieInThePlaneThroughBothRootPoints) {
  constexpr int m = 9;
  RootCurves curves;
  curves[0] = ClosedCurve(m, m);
  curves[1] = ClosedCurve(m, m, true);
  for (Point3& p : curves[1].points) p.x -= 20;
  records.option(OptionSlot::ObliqueRoot) = 1;
  records.ic(IntSlot::RootPanelsLe) = 4;
  records.ic(IntSlot::RootPanelsAboveLe) = 6;
  for (const int side : {0, 1}) {
    SCOPED_TRACE(side);
    JunctionRows rows;
    rows.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, side, rows, records), 2 * m);
    const int e = m - 1;
    for (int j = 0; j <= e; ++j) {
      const std::vector<Point3>& lower = rows.rows[static_cast<size_t>(j)];
      const std::vector<Point3>& upper = rows.rows[static_cast<size_t>(m + j)];
      ASSERT_EQ(lower.size(), 5u);
      ASSERT_EQ(upper.size(), 7u);
      const Point3& pl = curves[static_cast<size_t>(side)].points[static_cast<size_t>(e + j)];
      const Point3& pu = curves[static_cast<size_t>(side)].points[static_cast<size_t>(e - j)];
      EXPECT_TRUE(lower.back().x == pl.x && lower.back().y == pl.y && lower.back().z == pl.z) << j;
      EXPECT_TRUE(upper.front().x == pu.x && upper.front().y == pu.y && upper.front().z == pu.z) << j;
      // The plane through (FS, BL) of the two root points.
      const Point3& sl = curves[0].points[static_cast<size_t>(e + j)];
      const Point3& su = curves[0].points[static_cast<size_t>(e - j)];
      for (const Point3& q : lower) {
        EXPECT_NEAR(q.x - sl.x, (q.y - sl.y) * 20 / (sl.y - curves[1].points[static_cast<size_t>(e + j)].y), 1e-6);
        EXPECT_NEAR(std::hypot(q.y, q.z), R, Tol);
        EXPECT_TRUE(side == 1 ? q.y <= Tol : q.y >= -Tol);
      }
      for (const Point3& q : upper) {
        EXPECT_NEAR(q.x - su.x, (q.y - su.y) * 20 / (su.y - curves[1].points[static_cast<size_t>(e - j)].y), 1e-6);
        EXPECT_NEAR(std::hypot(q.y, q.z), R, Tol);
      }
      // From the keel up to the root, and from the root to the crown.
      EXPECT_NEAR(lower.front().y, 0, 1e-6);
      EXPECT_NEAR(lower.front().z, -R, 1e-6);
      EXPECT_NEAR(upper.back().y, 0, 1e-6);
      EXPECT_NEAR(upper.back().z, R, 1e-6);
    }
  }
  // Curves of different counts cannot be paired.
  curves[1] = ClosedCurve(7, 7, true);
  JunctionRows rows;
  rows.Resize(m);
  script.Message(MsgResult::Ok, "The starboard and port root curves have 17 and 13 points: oblique sections "
                                "need the same count on each side");
  EXPECT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 0);
}

class FlowThroughTest : public RootMeshTest {
 protected:
  void SetUp() override {
    RootMeshTest::SetUp();
    records.option(OptionSlot::FlowThrough) = 1;
    records.ic(IntSlot::RootPanelsLe) = records.ic(IntSlot::RootPanelsAboveLe) = 5;
    records.ic(IntSlot::RootPanelsTe) = records.ic(IntSlot::RootPanelsAboveTe) = 5;
    records.ic(IntSlot::RootBandsFore) = records.ic(IntSlot::RootBandsAft) = 3;
  }
  // Every row's node on the cylinder, within the bound of the matched
  // sections' chords (see the transition tests).
  void ExpectOnCylinder(const JunctionRows& rows) {
    const double bound = Tol + 2 * 0.1 * 0.1 / (8 * R);
    for (const std::vector<Point3>& row : rows.rows)
      for (const Point3& q : row) EXPECT_NEAR(std::hypot(q.y, q.z), R, bound) << q.x;
  }
};

// Each lower row climbs its body section from the keel and ends exactly on
// its root point; each upper row starts on it and climbs to the crown.
TEST_F(FlowThroughTest, RowsEndAndStartOnTheRootPoints) {
  constexpr int m = 9;
  RootCurves curves;
  curves[0] = ClosedCurve(m, m);
  JunctionRows rows;
  rows.Resize(m);
  ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 2 * m);
  const RootCurve& c = curves[0];
  for (int j = 0; j < m; ++j) {
    SCOPED_TRACE(j);
    const std::vector<Point3>& lower = rows.rows[static_cast<size_t>(j)];
    const std::vector<Point3>& upper = rows.rows[static_cast<size_t>(m + j)];
    ASSERT_GE(lower.size(), 2u);
    ASSERT_GE(upper.size(), 2u);
    const Point3& pl = c.points[static_cast<size_t>(m - 1 + j)];
    const Point3& pu = c.points[static_cast<size_t>(m - 1 - j)];
    EXPECT_TRUE(lower.back().x == pl.x && lower.back().y == pl.y && lower.back().z == pl.z);
    EXPECT_TRUE(upper.front().x == pu.x && upper.front().y == pu.y && upper.front().z == pu.z);
    EXPECT_NEAR(lower.front().z, -R, 1e-6);
    EXPECT_NEAR(upper.back().z, R, 1e-6);
    for (size_t i = 0; i + 1 < lower.size(); ++i) EXPECT_LT(lower[i].z, pl.z);
    for (size_t i = 1; i < upper.size(); ++i) EXPECT_GT(upper[i].z, pu.z);
    EXPECT_EQ(rows.counts[static_cast<size_t>(j)], static_cast<int>(lower.size()));
  }
  ExpectOnCylinder(rows);
  // The edge sections: f nodes at the leading- and trailing-edge stations.
  ASSERT_EQ(rows.leSection.size(), 11u);
  ASSERT_EQ(rows.teSection.size(), 11u);
  for (const Point3& q : rows.leSection) EXPECT_EQ(q.x, LeFs);
  for (const Point3& q : rows.teSection) EXPECT_EQ(q.x, LeFs + Chord);
  EXPECT_EQ(records.ic(IntSlot::RootBandsFore), 3);
}

// The grid cuts its own plain sections of its own side: records asking for
// panel and forced nodes or for the other side give the same rows, and
// keep what they asked for.
TEST_F(FlowThroughTest, TheGridsSectionsDoNotTakeOrChangeTheRecordsSectionSettings) {
  constexpr int m = 9;
  RootCurves curves;
  curves[0] = ClosedCurve(m, m);
  for (const int flowThrough : {1, 0}) {
    SCOPED_TRACE(flowThrough);
    records.option(OptionSlot::FlowThrough) = flowThrough;
    JunctionRows plain;
    plain.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, plain, records), 2 * m);
    records.option(OptionSlot::PanelNodes) = records.option(OptionSlot::ForcedNodes) = 1;
    records.option(OptionSlot::StarboardOnly) = 0;
    records.option(OptionSlot::PortOnly) = 1;
    const std::array<int, OutputOptionsSize> asked = records.outputOptions;
    JunctionRows rows;
    rows.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 2 * m);
    ASSERT_EQ(rows.rows.size(), plain.rows.size());
    for (size_t i = 0; i < rows.rows.size(); ++i) {
      ASSERT_EQ(rows.rows[i].size(), plain.rows[i].size()) << i;
      for (size_t k = 0; k < rows.rows[i].size(); ++k) {
        const Point3 &a = rows.rows[i][k], &b = plain.rows[i][k];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i << " " << k;
      }
    }
    EXPECT_EQ(records.outputOptions, asked);
    records.option(OptionSlot::PanelNodes) = records.option(OptionSlot::ForcedNodes) = 0;
  }
}

// A leading edge at or ahead of the body's first station drops the fore
// zone; the first lower row is cut from the nose section below the root
// point's WL: at WL 0 on a section from WL -10 to 10, trunc(10 x 11 / 20) =
// 5 of its 11 nodes, which the split at the root point (5 panels below, 5
// above) places at 18 degree steps from the keel.
TEST_F(FlowThroughTest, ALeadingEdgeAtOrAheadOfTheNoseDropsTheForeZone) {
  constexpr int m = 9;
  // The lower points lie at FS 100 + shift + 60 (0.5 - 0.5 cos(pi i / 8)):
  // 10 ahead of the nose, points 1 and 2 (FS -7.71, -1.21) are cut off.
  struct Case {
    double shift;    // moves the curve in FS (leading edge at 100 + shift)
    int firstPoint;  // the curve index of lower row 1's root point
  } cases[] = {
      {-100, m - 1 + 1},  // exactly at the first station: nothing is clipped
      {-110, m - 1 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    RootCurves curves;
    curves[0] = ClosedCurve(m, m);
    for (Point3& p : curves[0].points) p.x += c.shift;
    records.ic(IntSlot::RootBandsFore) = 3;
    JunctionRows rows;
    rows.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 2 * m);
    EXPECT_EQ(records.ic(IntSlot::RootBandsFore), 0);
    EXPECT_EQ(records.ic(IntSlot::RootBandsAft), 3);
    const std::vector<Point3>& first = rows.rows[0];
    ASSERT_EQ(first.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_NEAR(first[i].x, 0, 1e-12);
      EXPECT_NEAR(first[i].y, R * std::sin(Pi * static_cast<double>(i) / 10), 1e-3) << i;
      EXPECT_NEAR(first[i].z, -R * std::cos(Pi * static_cast<double>(i) / 10), 1e-3) << i;
    }
    // The rest of the nose section starts the upper rows.
    EXPECT_EQ(rows.rows[static_cast<size_t>(m)].size(), 6u);
    const Point3& next = curves[0].points[static_cast<size_t>(c.firstPoint)];
    const std::vector<Point3>& second = rows.rows[1];
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(second.back().x == next.x && second.back().z == next.z);
    ExpectOnCylinder(rows);
  }
}

// A fin along +WL with no panels above the root has no port lower rows and
// no starboard upper rows.
TEST_F(FlowThroughTest, AFinWithoutPanelsAboveSkipsRowsOfOneSide) {
  constexpr int m = 9;
  records.ic(IntSlot::RootPanelsAboveLe) = records.ic(IntSlot::RootPanelsAboveTe) = 0;
  records.ic(IntSlot::RootPanelsLe) = records.ic(IntSlot::RootPanelsTe) = 10;
  for (const int side : {0, 1}) {
    SCOPED_TRACE(side);
    RootCurves curves;
    curves[static_cast<size_t>(side)] = ClosedCurve(m, m, side == 1);
    curves[static_cast<size_t>(side)].spanAxis = 1;
    records.option(OptionSlot::StarboardOnly) = side == 0;
    records.option(OptionSlot::PortOnly) = side == 1;
    JunctionRows rows;
    rows.Resize(m);
    ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, side, rows, records), 2 * m);
    for (int j = 0; j < m; ++j) {
      EXPECT_EQ(rows.counts[static_cast<size_t>(j)] == 0, side == 1) << j;
      EXPECT_EQ(rows.counts[static_cast<size_t>(m + j)] == 0, side == 0) << j;
    }
  }
}

// Panels on both sides of the root but the root point on the section's end
// point: the leading-edge section is spaced whole, 10 equal arcs from the
// keel to the crown, not split into 5 panels below the crown and 5 of no
// length above it.
TEST_F(FlowThroughTest, ARootPointOnTheSectionEndSpacesTheSectionWhole) {
  constexpr int m = 9;
  RootCurves curves;
  curves[0] = ClosedCurve(m, m);
  curves[0].points[static_cast<size_t>(m - 1)] = {LeFs, 0, R};
  JunctionRows rows;
  rows.Resize(m);
  ASSERT_EQ(RootJunctionGrid(PartsOf(set), curves, 0, rows, records), 2 * m);
  ASSERT_EQ(rows.leSection.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_NEAR(rows.leSection[i].y, R * std::sin(Pi * static_cast<double>(i) / 10), 1e-3) << i;
    EXPECT_NEAR(rows.leSection[i].z, -R * std::cos(Pi * static_cast<double>(i) / 10), 1e-3) << i;
  }
}

}  // namespace
}  // namespace vx
