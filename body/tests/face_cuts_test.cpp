// Cutting planes that lie in a flat face of a body, or touch it along a
// line or at a point (issue 96, section 1), against the closed form: the
// box BOX (BL +-5, WL +-5, FS 0 to 4, square corners: every side a flat
// face), the cylinder CYL (radius 5, FS 0 to 4: its top a line), the
// sphere SPHERE (radius 5 about FS 5: its top a point) and the cone CONE
// (apex at FS 0, radius 5 at its flat aft end at FS 20: its top reached
// only at that end), all in faces_data, and STRIPS, the cylinder CYL as a
// Strips body of eight circular arcs, its ends flat frames. Each command family is one table:
// every face level exactly, one rounding above it and one below it
// (std::nextafter), at Tolerance 1e-9, the default and half the step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "body/blwl_query.h"
#include "body/contours.h"
#include "body/waterplane.h"
#include "display/export/line_writers.h"
#include "display/listing.h"
#include "display/print_report.h"
#include "formats/lft_file.h"
#include "geometry/csec.h"
#include "geometry/oblique.h"
#include "formats/tests/demo_set.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"

namespace vx {
namespace {

constexpr double kFace = 5.0;  // every body's face (or touch) level: WL +-5, BL +-5
constexpr double kIncrement = 2.0;
constexpr double kDefaultTolerance = 1e-4;  // English units
constexpr double kRow = 1e-6;               // a row against the closed form

enum class Shape { Box, Cylinder, Sphere, Cone };

constexpr const char* kStrips = "STRIPS";

struct Fixture {
  Shape shape;
  const char* file;
  double length;  // FS 0 to length
};
const Fixture kBodies[] = {
    {Shape::Box, "BOX", 4},         {Shape::Cylinder, "CYL", 4}, {Shape::Sphere, "SPHERE", 10},
    {Shape::Cone, "CONE", 20},      {Shape::Cylinder, kStrips, 4}};

Body ReadFixture(const Fixture& f) {
  if (std::string(f.file) == kStrips) return testing::StripsCircle(8, kFace, 0, 0, f.length);
  Body b;
  EXPECT_EQ(ReadLft(std::string(VX_CONTOURS_FIXTURES "/faces_data/") + f.file + ".LFT", b, DirSettings{}), 1) << f.file;
  return b;
}

// The level one rounding off `at`: -1 below, 0 exactly, +1 above.
double Off(double at, int side) {
  if (side == 0) return at;
  return std::nextafter(at, side > 0 ? HUGE_VAL : -HUGE_VAL);
}
const char* SideName(int side) { return side < 0 ? "a rounding below" : side > 0 ? "a rounding above" : "exactly"; }
// `side` taken outward from the body: above a top, below a bottom.
double Outward(double face, int side) { return Off(face, face < 0 ? -side : side); }

// The cut of the body by the plane at distance h (|h| <= 5) from its axis,
// across it (a WL plane at h, or a BL plane, the bodies being alike in BL
// and WL), at the stations 0, 2, ... of its length: for each station cut
// the half-width w of the cut there, with the points where the plane meets
// the outline lines inside the length. As (FS, w) along the larger side;
// the smaller side is (FS, -w).
std::vector<std::pair<double, double>> HalfCut(Shape shape, double length, double h) {
  std::vector<std::pair<double, double>> out;
  const double a = std::fabs(h);
  switch (shape) {
    case Shape::Box:
      for (double x = 0; x <= length; x += kIncrement) out.push_back({x, kFace});
      break;
    case Shape::Cylinder:
      for (double x = 0; x <= length; x += kIncrement) out.push_back({x, std::sqrt(kFace * kFace - a * a)});
      break;
    case Shape::Sphere: {
      const double r = std::sqrt(kFace * kFace - a * a);
      // A circle narrower than the rows' resolution is its centre.
      if (r < kRow) {
        out.push_back({5, 0});
        break;
      }
      out.push_back({5 - r, 0});
      for (double x = 0; x <= length; x += kIncrement)
        if (std::fabs(x - 5) < r) out.push_back({x, std::sqrt(r * r - (x - 5) * (x - 5))});
      if (r > 0) out.push_back({5 + r, 0});
      break;
    }
    case Shape::Cone:
      out.push_back({4 * a, 0});
      for (double x = 0; x <= length; x += kIncrement)
        if (x > 4 * a) out.push_back({x, std::sqrt(x * x / 16 - a * a)});
      break;
  }
  return out;
}

// Points of an outline closer than the rows' resolution are one row (a
// sliver's tip a rounding from the end it meets): the first kept.
std::vector<std::pair<double, double>> DistinctRows(const std::vector<std::pair<double, double>>& outline) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : outline)
    if (out.empty() || std::fabs(p.first - out.back().first) >= kRow || std::fabs(p.second - out.back().second) >= kRow)
      out.push_back(p);
  return out;
}

// A closed-form outline as the files hold one: the larger side forward, the
// smaller back; a side that is the other side (w 0 throughout: a line or a
// point) once; an end shared by both sides once.
std::vector<std::pair<double, double>> Outline(const std::vector<std::pair<double, double>>& half) {
  std::vector<std::pair<double, double>> out = half;
  // A half-width below the rows' resolution (a plane a rounding inside a
  // top that is a line) is none: the sides are one line.
  bool line = true;
  for (const auto& [x, w] : half) line = line && w < kRow;
  if (line) {
    std::vector<std::pair<double, double>> once;
    for (const auto& [x, w] : half) once.push_back({x, 0.0});
    return DistinctRows(once);
  }
  for (size_t i = half.size(); i-- > 0;) {
    if (i + 1 == half.size() && half[i].second == 0) continue;
    out.push_back({half[i].first, -half[i].second});
  }
  return DistinctRows(out);
}


// Each row once: no row twice, but the first may close the outline as its
// last row.
void ExpectEachRowOnce(const std::vector<Point3>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (i == 0 && j + 1 == rows.size() && rows.size() > 3) continue;
      EXPECT_FALSE(rows[i].x == rows[j].x && rows[i].y == rows[j].y && rows[i].z == rows[j].z)
          << "row " << i << " (" << rows[i].x << ", " << rows[i].y << ", " << rows[i].z << ") again as row " << j;
    }
}

// The point rows of a file, up to the first row that is not three numbers.
std::vector<Point3> FileRows(const std::string& path) {
  std::istringstream in(test::ReadAll(path));
  std::vector<Point3> out;
  for (std::string row; std::getline(in, row);) {
    Point3 p;
    if (std::sscanf(row.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z) != 3) break;
    out.push_back(p);
  }
  return out;
}

class FaceCuts : public test::FileTest {
 protected:
  void Load(const Fixture& f) {
    set = DataSet{};
    set.parts[0] = ReadFixture(f);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records = Records{};
    records.c(ConstSlot::Increment) = kIncrement;
    records.c(ConstSlot::Start) = 0.0;
    records.c(ConstSlot::Stop) = f.length;
    records.precision = 15;
    records.fieldWidth = 24;
  }

  // The contours of a save run of `kind` at `spacing`, as rows of the file.
  std::vector<std::vector<Point3>> Contours(int kind, double spacing) {
    records.request(RequestSlot::Save) = 1;
    for (int slot : {OptionSlot::Plain, OptionSlot::Script, OptionSlot::Dxf, OptionSlot::Iges})
      records.option(slot) = slot == OptionSlot::Plain ? 1 : 0;
    for (int slot : {56, 57, 79, 80, 83, 84}) records.option(slot) = 0;
    SetContourOptions(kind, records);
    records.fileNames[FileSlot::Output] = "FACES";
    ContoursSetup setup;
    setup.target.outputDir = dir.path();
    EXPECT_EQ(vx::Contours(set, records, spacing, setup), 1);
    std::istringstream in(test::ReadAll(dir / "FACES.con"));
    std::vector<std::vector<Point3>> out(1);
    for (std::string row; std::getline(in, row);) {
      if (row.empty()) {
        if (!out.back().empty()) out.emplace_back();
        continue;
      }
      Point3 p;
      EXPECT_EQ(std::sscanf(row.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z), 3) << row;
      out.back().push_back(p);
    }
    if (out.back().empty()) out.pop_back();
    return out;
  }

  DataSet set;
  Records records;
};

// The spacing 5 / m whose m-th level, 0 + m (5 / m) as Contours steps it,
// lands exactly on the face, one rounding above it or one below.
int StepsTo(int side) {
  for (int m = 2; m < 1000; ++m)
    if (static_cast<double>(m) * (kFace / m) == Off(kFace, side)) return m;
  return 0;
}

// The level Contours starts from: the first part's reference point, on the
// Strips body the first strip's fore end (BL 0, WL -5, its bottom), on the
// others BL 0 and the waist, WL 0.
double ReferenceLevel(const Fixture& f, bool wl) { return wl && std::string(f.file) == kStrips ? -kFace : 0.0; }

// The m whose m-th level from `from`, stepping by |face - from| / m toward
// the face as Contours steps it, lands exactly on the face, a rounding (at
// most a few units of the last place) beyond it or short of it; 0 when
// there is none.
int StepsFrom(double from, double face, int side) {
  for (int m = 2; m < 1000; ++m) {
    const double spacing = std::fabs(face - from) / m;
    const double step = face < from ? -spacing : spacing;
    const double level = from + static_cast<double>(m) * step;
    const double beyond = face < 0 ? face - level : level - face;  // outward from the body
    if (side == 0 ? beyond == 0 : side > 0 ? beyond > 0 && beyond <= 1e-14 : beyond < 0 && beyond >= -1e-14)
      return m;
  }
  return 0;
}

// Object > Contours: every kind at its face of every body. From the
// reference the levels step by a spacing |face - reference| / m to the
// face, m + 1 contours at every Tolerance (the Strips body's bottom is its
// reference: one contour, at it exactly); the last is the face's outline at the face:
// on the box the face's two edges, on the cylinder its top line, on the
// sphere and the cone the point, each row once; every other contour each
// row once.
TEST_F(FaceCuts, ContoursReachEveryFaceOnce) {
  const struct {
    int kind;
    const char* name;
    bool wl;
    double face;
  } kinds[] = {{ContourKind::TopWL, "Top WL", true, kFace},
               {ContourKind::BottomWL, "Bottom WL", true, -kFace},
               {ContourKind::StarboardBL, "Starboard BL", false, kFace},
               {ContourKind::PortBL, "Port BL", false, -kFace}};
  for (const Fixture& body : kBodies)
    for (const auto& kind : kinds)
      for (const int side : {0, 1, -1}) {
        const double from = ReferenceLevel(body, kind.wl);
        const bool atReference = from == kind.face;
        if (atReference && side != 0) continue;
        const int m = atReference ? 0 : StepsFrom(from, kind.face, side);
        ASSERT_TRUE(atReference || m > 0) << body.file << ", " << kind.name << ", " << SideName(side);
        const double spacing = atReference ? kFace / 2 : std::fabs(kind.face - from) / m;
        for (const double tol : {1e-9, kDefaultTolerance, spacing / 2}) {
          SCOPED_TRACE(::testing::Message() << body.file << ", " << kind.name << ", the level " << SideName(side)
                                            << " (m " << m << "), Tolerance " << tol);
          Load(body);
          records.c(ConstSlot::Tolerance) = tol;
          const std::vector<std::vector<Point3>> contours = Contours(kind.kind, spacing);
          ASSERT_EQ(contours.size(), static_cast<size_t>(m + 1));
          for (const std::vector<Point3>& c : contours) ExpectEachRowOnce(c);
          const std::vector<Point3>& last = contours.back();
          ASSERT_FALSE(last.empty());
          // The level of the last contour: the face, within a rounding.
          const double level = kind.wl ? last[0].z : last[0].y;
          EXPECT_LE(std::fabs(level - kind.face), 1e-14);
          const auto want = Outline(HalfCut(body.shape, body.length, level));
          ASSERT_EQ(last.size(), want.size());
          for (size_t i = 0; i < want.size(); ++i) {
            const Point3& p = last[i];
            EXPECT_NEAR(p.x, want[i].first, kRow) << "row " << i;
            EXPECT_EQ(kind.wl ? p.z : p.y, level) << "row " << i;
            EXPECT_NEAR(kind.wl ? p.y : p.z, want[i].second, kRow) << "row " << i;
          }
          // As the user reads them, at Precision 4: each row once.
          Load(body);
          records.c(ConstSlot::Tolerance) = tol;
          records.precision = 4;
          records.fieldWidth = 10;
          const std::vector<std::vector<Point3>> shown = Contours(kind.kind, spacing);
          ASSERT_EQ(shown.size(), static_cast<size_t>(m + 1));
          for (const std::vector<Point3>& c : shown) ExpectEachRowOnce(c);
        }
      }
}


// Misc > Body info > BL/WL: the WL or BL of every face, at a station in the
// body's length and at its ends, crosses the box at the face's two edges
// (BL +-5 or WL +-5) and touches the others at one point (BL or WL 0),
// given exactly, a rounding beyond or a rounding short.
TEST_F(FaceCuts, BlWlQueryGivesTheFaceEdges) {
  for (const Fixture& body : kBodies) {
    // Where each body reaches its faces: the box and the cylinder all
    // along, the sphere at its middle, the cone at its aft end.
    std::vector<double> stations = {body.shape == Shape::Sphere ? 5.0 : body.length};
    if (body.shape == Shape::Box || body.shape == Shape::Cylinder) stations = {0.0, 2.0, body.length};
    for (const double fs : stations)
      for (const bool givenWl : {true, false})
        for (const double face : {kFace, -kFace})
          for (const int side : {0, 1, -1})
            for (const double tol : {1e-9, kDefaultTolerance, 0.5}) {
              const double at = Outward(face, side);
              SCOPED_TRACE(::testing::Message() << body.file << " FS " << fs << (givenWl ? ", WL " : ", BL ") << face
                                                << " " << SideName(side) << ", Tolerance " << tol);
              Load(body);
              records.c(ConstSlot::Tolerance) = tol;
              BlWlResult r;
              ASSERT_EQ(BlWlQuery(set, records, fs, givenWl ? 0.0 : at, givenWl ? at : 0.0,
                                  givenWl ? BlWlGivenWl : BlWlGivenBl, r),
                        BlWlStatus::Result);
              const double edge = body.shape == Shape::Box ? kFace : 0.0;
              const double a = givenWl ? r.aBl : r.aWl, b = givenWl ? r.bBl : r.bWl;
              EXPECT_NEAR(a, -edge, kRow);
              EXPECT_NEAR(b, edge, kRow);
              // The given line: the face, within a rounding.
              EXPECT_LE(std::fabs((givenWl ? r.aWl : r.aBl) - face), 1e-14);
            }
  }
}

// Object > Waterplane: a level waterline at the top or the bottom of every
// body, exactly, a rounding beyond or a rounding short, on either side: the
// box's face edge (BL +-5) at every station, the cylinder's top line (BL 0),
// the cone's point at its aft end and the sphere's point at its middle.
TEST_F(FaceCuts, WaterplaneAtAFaceIsItsEdge) {
  for (const Fixture& body : kBodies)
    for (const double face : {kFace, -kFace})
      for (const bool port : {false, true})
        for (const int side : {0, 1, -1})
          for (const double tol : {1e-9, kDefaultTolerance, kIncrement / 2}) {
            const double wl = Outward(face, side);
            SCOPED_TRACE(::testing::Message() << body.file << ", WL " << face << " " << SideName(side)
                                              << (port ? ", port" : ", starboard") << ", Tolerance " << tol);
            Load(body);
            records.c(ConstSlot::RangeFore) = 0;
            records.c(ConstSlot::RangeAft) = body.length;
            // The sphere touches its top at FS 5 alone, which Step 1 makes a
            // station (a touch between stations is not looked for).
            records.c(ConstSlot::Step) = body.shape == Shape::Sphere ? 1.0 : kIncrement;
            records.c(ConstSlot::Tolerance) = tol;
            records.c(ConstSlot::Waterline) = wl;
            std::vector<Point3> curve;
            ASSERT_EQ(WaterplaneAt(PartsOf(set), records, port, curve), WaterplaneStatus::Done);
            std::vector<double> stations;
            if (body.shape == Shape::Box || body.shape == Shape::Cylinder)
              for (double x = 0; x <= body.length; x += kIncrement) stations.push_back(x);
            else
              stations = {body.shape == Shape::Sphere ? 5.0 : body.length};
            ASSERT_EQ(curve.size(), stations.size());
            ExpectEachRowOnce(curve);
            const double edge = body.shape == Shape::Box ? (port ? -kFace : kFace) : 0.0;
            for (size_t i = 0; i < curve.size(); ++i) {
              EXPECT_NEAR(curve[i].x, stations[i], kRow) << "row " << i;
              EXPECT_NEAR(curve[i].y, edge, kRow) << "row " << i;
              EXPECT_LE(std::fabs(curve[i].z - face), 1e-14) << "row " << i;
            }
          }
}


// Object > Oblique section(s) at a cant of 0 that lies in a face (the WL
// plane at the top or bottom, the BL plane at either side), exactly, a
// rounding beyond or a rounding short: the face's outline, as Contours
// gives it, each row once.
TEST_F(FaceCuts, ObliqueSectionInAFaceIsItsOutline) {
  for (const Fixture& body : kBodies)
    for (const bool wl : {true, false})
      for (const double face : {kFace, -kFace})
        for (const int side : {0, 1, -1})
          for (const double tol : {1e-9, kDefaultTolerance, kIncrement / 2}) {
            const double level = Outward(face, side);
            SCOPED_TRACE(::testing::Message() << body.file << (wl ? ", WL " : ", BL ") << face << " "
                                              << SideName(side) << ", Tolerance " << tol);
            Load(body);
            records.c(ConstSlot::Tolerance) = tol;
            records.option(OptionSlot::CantAboutBl) = wl ? 1 : 0;
            records.option(OptionSlot::CantAboutWl) = wl ? 0 : 1;
            const PlaneSpec plane = wl ? PlaneSpec{{0, 0, level}, AngleNotGiven, 0, AngleNotGiven}
                                       : PlaneSpec{{0, level, 0}, AngleNotGiven, AngleNotGiven, 0};
            CSecRequest rq = RequestOf(records);
            std::vector<Point3> l1, l2;
            SectionBox box{};
            ASSERT_GT(GetObSec(l1, l2, rq, false, box, plane, PartsOf(set)), 0);
            const std::vector<Point3> rows = ContourOutline(l1, l2);
            ExpectEachRowOnce(rows);
            const double at = wl ? rows[0].z : rows[0].y;
            EXPECT_LE(std::fabs(at - face), 1e-14);
            const auto want = Outline(HalfCut(body.shape, body.length, at));
            ASSERT_EQ(rows.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
              EXPECT_NEAR(rows[i].x, want[i].first, kRow) << "row " << i;
              EXPECT_EQ(wl ? rows[i].z : rows[i].y, at) << "row " << i;
              EXPECT_NEAR(wl ? rows[i].y : rows[i].z, want[i].second, kRow) << "row " << i;
            }
            // List and the .ob file give the same outline, each row once:
            // on the box both of the face's edges (no corner dropped), on
            // the cylinder its top line once, not out and back.
            const auto expectRows = [&](const std::vector<Point3>& got, const char* what) {
              SCOPED_TRACE(what);
              ASSERT_EQ(got.size(), want.size());
              for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_NEAR(got[i].x, want[i].first, kRow) << "row " << i;
                EXPECT_NEAR(wl ? got[i].z : got[i].y, at, kRow) << "row " << i;
                EXPECT_NEAR(wl ? got[i].y : got[i].z, want[i].second, kRow) << "row " << i;
              }
            };
            std::vector<Point3> listed;
            for (const std::string& line : SectionLines(l1, l2, false, 24, 15)) {
              int number = 0;
              Point3 p;
              EXPECT_EQ(std::sscanf(line.c_str(), "%d %lf %lf %lf", &number, &p.x, &p.y, &p.z), 4) << line;
              EXPECT_EQ(number, static_cast<int>(listed.size()));
              listed.push_back(p);
            }
            expectRows(listed, "List");
            // Print data: the same rows, without numbers.
            std::vector<Point3> printed;
            std::istringstream text(PointRowsText(l1, l2, 24, 15));
            for (std::string line; std::getline(text, line);) {
              Point3 p;
              EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z), 3) << line;
              printed.push_back(p);
            }
            expectRows(printed, "Print data");
            records.fileNames[FileSlot::Output] = "FACE";
            records.option(OptionSlot::Plain) = 1;
            LineWriteSetup setup;
            setup.target.outputDir = dir.path();
            rq = RequestOf(records);
            OutputBox projection{};
            ASSERT_GT(WriteOblique(rq, false, box, plane, PartsOf(set), records, projection, setup), -1);
            expectRows(FileRows(dir / "FACE.ob"), ".ob");
          }
}


// A level Oblique section along a body much longer than it is wide (HCYL:
// radius 10 about the FS axis, FS 0 to 100) reaches the aft end: a station
// every Increment from FS 0, then FS 100, each side at BL +-sqrt(100 - h^2)
// for a WL plane at h, and the top line (h = 10) once.
TEST_F(FaceCuts, LevelCutAlongALongBodyReachesItsAftEnd) {
  Body b;
  ASSERT_EQ(ReadLft(std::string(VX_CONTOURS_FIXTURES "/cylinders_data/HCYL.LFT"), b, DirSettings{}), 1);
  for (const double inc : {7.0, 20.0, 25.0, 30.0})
    for (const double h : {0.0, 6.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << "Increment " << inc << ", WL " << h);
      set = DataSet{};
      set.parts[0] = b;
      set.BodyCount = 1;
      SetSinglePart(set, 0);
      PrepareWorkArrays(set, 0);
      set.SymmetricSet = 1;
      records = Records{};
      records.c(ConstSlot::Increment) = inc;
      records.c(ConstSlot::Start) = 0.0;
      records.c(ConstSlot::Stop) = 100;
      records.c(ConstSlot::Tolerance) = 1e-9;
      records.option(OptionSlot::CantAboutBl) = 1;
      const PlaneSpec plane{{0, 0, h}, AngleNotGiven, 0, AngleNotGiven};
      CSecRequest rq = RequestOf(records);
      std::vector<Point3> l1, l2;
      SectionBox box{};
      ASSERT_GT(GetObSec(l1, l2, rq, false, box, plane, PartsOf(set)), 0);
      std::vector<double> stations;
      for (double x = 0; x < 100; x += inc) stations.push_back(x);
      stations.push_back(100);
      const double w = std::sqrt(100 - h * h);
      const std::vector<Point3> rows = ContourOutline(l1, l2);
      ASSERT_EQ(rows.size(), (w > 0 ? 2 : 1) * stations.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        const size_t k = i < stations.size() ? i : rows.size() - 1 - i;
        EXPECT_NEAR(rows[i].x, stations[k], kRow) << "row " << i;
        EXPECT_NEAR(rows[i].y, i < stations.size() ? w : -w, 1e-4) << "row " << i;
        EXPECT_NEAR(rows[i].z, h, kRow) << "row " << i;
      }
    }
}

// Oblique section(s) level with the long box SLENDER (BL +-5, WL +-5, FS 0
// to 40, far longer than it is wide) walks every station of its length,
// the aft end included: FS 0, Increment, ... and FS 40, at the larger side
// out and the smaller back. Its room was once the box's diagonal over
// Increment, no more than the stations on so slender a body, and the walk
// stopped one station short of the aft end. Steps that divide the length
// (2.5, 5, 10), do so only to a rounding (40/17, 40/3) and do not (3, 7).
TEST_F(FaceCuts, ObliqueSectionOfASlenderBodyKeepsItsAftEnd) {
  const Fixture slender{Shape::Box, "SLENDER", 40};
  for (const double inc : {2.5, 5.0, 10.0, 40.0 / 17, 40.0 / 3, 3.0, 7.0})
    for (const bool wl : {true, false})
      for (const double level : {5.0, 2.5, 0.0, -5.0}) {
        SCOPED_TRACE(::testing::Message() << "Increment " << inc << (wl ? ", WL " : ", BL ") << level);
        Load(slender);
        records.c(ConstSlot::Increment) = inc;
        records.c(ConstSlot::Tolerance) = 1e-9;
        records.option(OptionSlot::CantAboutBl) = wl ? 1 : 0;
        records.option(OptionSlot::CantAboutWl) = wl ? 0 : 1;
        const PlaneSpec plane = wl ? PlaneSpec{{0, 0, level}, AngleNotGiven, 0, AngleNotGiven}
                                   : PlaneSpec{{0, level, 0}, AngleNotGiven, AngleNotGiven, 0};
        CSecRequest rq = RequestOf(records);
        std::vector<Point3> l1, l2;
        SectionBox box{};
        const int n = GetObSec(l1, l2, rq, false, box, plane, PartsOf(set));
        // The closed form: whole steps short of FS 40 (a step a rounding
        // from 40 is 40), then 40.
        std::vector<double> stations;
        const int steps = static_cast<int>(std::ceil(40.0 / inc - 1e-9));
        for (int i = 0; i < steps; ++i) stations.push_back(i * inc);
        stations.push_back(40.0);
        ASSERT_EQ(n, static_cast<int>(stations.size()));
        for (size_t i = 0; i < stations.size(); ++i) {
          const Point3 want1 = wl ? Point3{stations[i], 5, level} : Point3{stations[i], level, 5};
          const Point3 want2 = wl ? Point3{stations[i], -5, level} : Point3{stations[i], level, -5};
          for (const auto& [got, want] : {std::pair{l1[i], want1}, std::pair{l2[i], want2}}) {
            EXPECT_NEAR(got.x, want.x, kRow) << "station " << i;
            EXPECT_NEAR(got.y, want.y, kRow) << "station " << i;
            EXPECT_NEAR(got.z, want.z, kRow) << "station " << i;
          }
        }
        ExpectEachRowOnce(ContourOutline(l1, l2));
      }
}

// The demo's canopy (on the fuselage's back) has a straight top line, WL 20
// at BL 0 from FS 80 to 110. An Oblique section level with it, exactly, a
// rounding above or a rounding below, is that line: from (80, 0, 20) to
// (110, 0, 20), FS rising by no more than the demo's Increment, 0.1, each
// row once, at Tolerance 1e-9, the default and half the Increment.
TEST_F(FaceCuts, DemoCanopyTopLineOnce) {
  for (const int side : {0, 1, -1})
    for (const double tol : {1e-9, kDefaultTolerance, 0.05}) {
      const double level = Off(20.0, side);
      SCOPED_TRACE(::testing::Message() << "WL 20 " << SideName(side) << ", Tolerance " << tol);
      set = DataSet{};
      ASSERT_TRUE(test::LoadDemoParts(set));
      records = Records{};
      records.c(ConstSlot::Increment) = 0.1;
      records.c(ConstSlot::Start) = 0.0;
      records.c(ConstSlot::Stop) = 1000.0;
      records.c(ConstSlot::Tolerance) = tol;
      records.option(OptionSlot::CantAboutBl) = 1;
      const PlaneSpec plane{{0, 0, level}, AngleNotGiven, 0, AngleNotGiven};
      CSecRequest rq = RequestOf(records);
      std::vector<Point3> l1, l2;
      SectionBox box{};
      ASSERT_GT(GetObSec(l1, l2, rq, false, box, plane, PartsOf(set)), 0);
      const std::vector<Point3> rows = ContourOutline(l1, l2);
      ASSERT_GE(rows.size(), 2u);
      EXPECT_NEAR(rows.front().x, 80, kRow);
      EXPECT_NEAR(rows.back().x, 110, kRow);
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].y, 0, kRow) << "row " << i;
        EXPECT_LE(std::fabs(rows[i].z - 20), 1e-13) << "row " << i;
        if (i > 0) {
          EXPECT_GT(rows[i].x - rows[i - 1].x, kRow) << "row " << i << " at FS " << rows[i].x;
          EXPECT_LE(rows[i].x - rows[i - 1].x, 0.1 + 1e-9) << "row " << i;
        }
      }
    }
}

// A tilted flat face: TILT's top falls from WL 5 at FS 0 to WL 3 at FS 4
// (BL +-5), TSIDE's starboard side from BL 5 at FS 0 to BL 3 at FS 4 (WL
// +-5). A level plane at 5, exactly, a rounding above or a rounding below,
// touches the face only along its fore edge: the outline is that edge's two
// ends, each once, at Tolerance 1e-9, the default and half the step, both as
// an Oblique section and as the last contour at the user's Precision.
TEST_F(FaceCuts, LevelAtATiltedFaceIsItsForeEdge) {
  const Fixture tilt{Shape::Box, "TILT", 4}, side{Shape::Box, "TSIDE", 4};
  struct Case {
    const Fixture* body;
    bool wl;
    int kind;
    Point3 first, second;  // the fore edge's ends, larger side first
  };
  const Case cases[] = {{&tilt, true, ContourKind::TopWL, {0, 5, 5}, {0, -5, 5}},
                        {&side, false, ContourKind::StarboardBL, {0, 5, 5}, {0, 5, -5}}};
  for (const Case& c : cases)
    for (const int s : {0, 1, -1})
      for (const double tol : {1e-9, kDefaultTolerance, kIncrement / 2}) {
        const double level = Off(kFace, s);
        SCOPED_TRACE(::testing::Message() << c.body->file << " at " << SideName(s) << ", Tolerance " << tol);
        const auto expectEdge = [&](const std::vector<Point3>& rows, double near) {
          ASSERT_EQ(rows.size(), 2u);
          for (const auto& [got, want] : {std::pair{rows[0], c.first}, std::pair{rows[1], c.second}}) {
            EXPECT_NEAR(got.x, want.x, near);
            EXPECT_NEAR(got.y, want.y, near);
            EXPECT_NEAR(got.z, want.z, near);
          }
        };
        Load(*c.body);
        records.c(ConstSlot::Tolerance) = tol;
        records.option(OptionSlot::CantAboutBl) = c.wl ? 1 : 0;
        records.option(OptionSlot::CantAboutWl) = c.wl ? 0 : 1;
        const PlaneSpec plane = c.wl ? PlaneSpec{{0, 0, level}, AngleNotGiven, 0, AngleNotGiven}
                                     : PlaneSpec{{0, level, 0}, AngleNotGiven, AngleNotGiven, 0};
        CSecRequest rq = RequestOf(records);
        std::vector<Point3> l1, l2;
        SectionBox box{};
        ASSERT_GT(GetObSec(l1, l2, rq, false, box, plane, PartsOf(set)), 0);
        expectEdge(ContourOutline(l1, l2), 1e-9);

        // The contours to the face, written at the user's Precision 4.
        const int m = StepsTo(s);
        Load(*c.body);
        records.c(ConstSlot::Tolerance) = tol;
        records.c(ConstSlot::Tolerance) = std::min(tol, kFace / m / 2);
        records.precision = 4;
        records.fieldWidth = 10;
        const std::vector<std::vector<Point3>> contours = Contours(c.kind, kFace / m);
        ASSERT_EQ(contours.size(), static_cast<size_t>(m + 1));
        for (const std::vector<Point3>& row : contours) ExpectEachRowOnce(row);
        expectEdge(contours.back(), 1e-4);
      }
}

// Object > Normal section(s) at the fore and the aft end of every body,
// exactly, a rounding beyond or a rounding short: the end's section, the
// box's rectangle and the cylinder's and the cone's circle of radius 5 at a
// flat end, the point at the sphere's ends and the cone's apex, each row
// once.
TEST_F(FaceCuts, NormalSectionAtAnEndIsItsFace) {
  for (const Fixture& body : kBodies)
    for (const bool aft : {false, true})
      for (const int side : {0, 1, -1})
        for (const double tol : {1e-9, kDefaultTolerance, kIncrement / 2}) {
          const double end = aft ? body.length : 0.0;
          // Outward: before the fore end, past the aft end.
          const double fs = Off(end, aft ? side : -side);
          SCOPED_TRACE(::testing::Message() << body.file << (aft ? ", aft end " : ", fore end ") << SideName(side)
                                            << ", Tolerance " << tol);
          Load(body);
          records.c(ConstSlot::Tolerance) = tol;
          CSecRequest rq = RequestOf(records);
          CSec sec;
          ASSERT_EQ(GetCSec(PartsOf(set), fs, sec, rq, false), 1);
          ASSERT_FALSE(sec.starboard.empty());
          ExpectEachRowOnce(sec.starboard);
          const bool flat = body.shape == Shape::Box || body.shape == Shape::Cylinder ||
                            (body.shape == Shape::Cone && aft);
          double most = 0;
          for (const Point3& p : sec.starboard) {
            EXPECT_LE(std::fabs(p.x - end), 1e-14);
            if (body.shape == Shape::Box) {
              EXPECT_NEAR(std::max(std::fabs(p.y), std::fabs(p.z)), kFace, 1e-9) << p.y << " " << p.z;
            } else {
              EXPECT_NEAR(std::hypot(p.y, p.z), flat ? kFace : 0.0, flat ? 1e-9 : kRow) << p.y << " " << p.z;
            }
            most = std::max(most, p.y);
          }
          // The face reaches out to its edge: BL 5 (none at a point).
          EXPECT_NEAR(most, flat ? kFace : 0.0, flat ? 1e-9 : kRow);
        }
}

}  // namespace
}  // namespace vx
