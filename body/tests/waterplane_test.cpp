// The waterplane: the angle limits, the level waterline on bodies of
// revolution (station crossings, bow and stern points, a hull that leaves
// the waterline in mid-length), the heeled and pitched waterline on the
// circular cylinder CYL against the circle, and the command with its .WPL
// file and its refusals.
#include "body/waterplane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "body/commands.h"
#include "body/tests/revolution_bodies.h"
#include "display/display_list.h"
#include "display/object_command.h"
#include "formats/lft_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"

namespace vx {
namespace {

using namespace vx::testing;

constexpr double Pi = 3.14159265358979323846;

Records Level(double fore, double aft, double step, double wl) {
  Records r{UnitSystem::Metric};
  r.c(ConstSlot::RangeFore) = r.c(ConstSlot::Start) = fore;
  r.c(ConstSlot::RangeAft) = r.c(ConstSlot::Stop) = aft;
  r.c(ConstSlot::Step) = step;
  r.c(ConstSlot::Tolerance) = 1e-4;
  r.c(ConstSlot::Waterline) = wl;
  r.c(ConstSlot::Pitch) = r.c(ConstSlot::Heel) = 0;
  return r;
}

// Both limits are allowed; a thousandth beyond either is refused.
TEST(Waterplane, AnglesUpToFortyFiveDegrees) {
  DataSet set = SetOf({Revolution({Line(0, 10, 100, 10)})});
  const struct {
    double heel, pitch;
    WaterplaneStatus status;
  } cases[] = {
      {45, -45, WaterplaneStatus::Done},        {-45, 45, WaterplaneStatus::Done},
      {45.001, 0, WaterplaneStatus::ExcessiveHeel}, {-45.001, 0, WaterplaneStatus::ExcessiveHeel},
      {0, 45.001, WaterplaneStatus::ExcessivePitch}, {0, -45.001, WaterplaneStatus::ExcessivePitch},
  };
  for (const auto& c : cases) {
    Records r = Level(0, 100, 5, 0);
    r.c(ConstSlot::Heel) = c.heel;
    r.c(ConstSlot::Pitch) = c.pitch;
    std::vector<Point3> curve = {{1, 2, 3}};
    EXPECT_EQ(WaterplaneAt(PartsOf(set), r, false, curve), c.status) << c.heel << " " << c.pitch;
    if (c.status != WaterplaneStatus::Done) {
      EXPECT_TRUE(curve.empty());
    }
  }
}

// A level waterline WL = 5 on bodies of revolution of radius r(FS): each
// station point lies at BL = +/- sqrt(r^2 - 25) (starboard and port mirror
// each other), and the curve ends where r = 5 (to within a few Tolerances)
// or at the fore end itself; a waist that dips below the waterline ends
// the curve there.
TEST(Waterplane, LevelWaterlineOnBodiesOfRevolution) {
  const struct {
    const char* name;
    std::vector<Segment> profile;
    double bow, stern;  // FS of the first and the last point
    size_t points;
  } cases[] = {
      // r = 1 + 9 FS / 20 up to FS 20, 10 to FS 80, down to 1 at FS 100:
      // stations 9 .. 90 by 3 and the points where r = 5.
      {"pointed ends", {Line(0, 1, 20, 10), Line(20, 10, 80, 10), Line(80, 10, 100, 1)}, 80.0 / 9,
       80 + 100.0 / 9, 28 + 2},
      // r = 10 but for a waist down to 3 at FS 50: stations 0 .. 45, the
      // fore end without a bow point, and the point where r falls to 5.
      {"waist",
       {Line(0, 10, 40, 10), Line(40, 10, 50, 3), Line(50, 3, 60, 10), Line(60, 10, 100, 10)},
       0, 40 + 50.0 / 7, 16 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet set = SetOf({Revolution(c.profile)});
    const Records r = Level(0, 100, 3, 5);
    std::vector<Point3> star, port;
    ASSERT_EQ(WaterplaneAt(PartsOf(set), r, false, star), WaterplaneStatus::Done);
    ASSERT_EQ(WaterplaneAt(PartsOf(set), r, true, port), WaterplaneStatus::Done);
    ASSERT_EQ(star.size(), c.points);
    ASSERT_EQ(port.size(), c.points);
    const double tol = r.c(ConstSlot::Tolerance);
    EXPECT_NEAR(star.front().x, c.bow, tol);
    EXPECT_NEAR(star.back().x, c.stern, tol);
    for (size_t i = 0; i < star.size(); ++i) {
      EXPECT_NEAR(star[i].z, 5, 1e-6) << i;
      EXPECT_NEAR(port[i].x, star[i].x, 1e-12) << i;
      EXPECT_NEAR(port[i].y, -star[i].y, 1e-9) << i;
      EXPECT_NEAR(port[i].z, star[i].z, 1e-9) << i;
      if (i == 0 && c.bow != 0) continue;
      if (i + 1 == star.size()) continue;
      EXPECT_NEAR(std::fmod(star[i].x, 3.0), 0, 1e-9) << i;
      double radius = 10;
      for (const Segment& s : c.profile)
        if (star[i].x >= s.foreEnd.x && star[i].x <= s.aftEnd.x)
          radius = s.foreEnd.y + (s.aftEnd.y - s.foreEnd.y) * (star[i].x - s.foreEnd.x) / (s.aftEnd.x - s.foreEnd.x);
      EXPECT_NEAR(star[i].y, std::sqrt(radius * radius - 25), 1e-6) << i;
    }
  }
}

// A cylinder of radius 10 from FS 32.7 to 47.4 at Step 0.3, cut level at
// WL 5 (BL sqrt(75)): fifty stations 32.7 + 0.3 i, the last one the aft
// end itself however 32.7 + 49 x 0.3 rounds, at every Tolerance up to the
// step; the ends are the first and last stations, so there is no bow or
// stern point. With Stop at 40.2 the stations end there and the stern
// search walks on to the flat aft end, which is the stern point.
TEST(Waterplane, StationsReachAFlatAftEndAtEveryTolerance) {
  DataSet set = SetOf({Revolution({Line(32.7, 10, 47.4, 10)})});
  const double bl = std::sqrt(75.0);
  for (const double tol : {0.0, 1e-4, 0.15, 0.3}) {
    SCOPED_TRACE(tol);
    Records r = Level(32.7, 47.4, 0.3, 5);
    r.c(ConstSlot::Tolerance) = tol;
    for (const bool port : {false, true}) {
      std::vector<Point3> curve;
      ASSERT_EQ(WaterplaneAt(PartsOf(set), r, port, curve), WaterplaneStatus::Done);
      ASSERT_EQ(curve.size(), 50u);
      for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_NEAR(curve[i].x, 32.7 + 0.3 * static_cast<double>(i), 1e-9) << i;
        EXPECT_NEAR(curve[i].y, port ? -bl : bl, 1e-6) << i;
      }
      EXPECT_EQ(curve.back().x, 47.4);
    }
    r.c(ConstSlot::Stop) = 40.2;
    std::vector<Point3> curve;
    ASSERT_EQ(WaterplaneAt(PartsOf(set), r, false, curve), WaterplaneStatus::Done);
    ASSERT_EQ(curve.size(), 27u);
    EXPECT_NEAR(curve[25].x, 40.2, 1e-9);
    EXPECT_EQ(curve.back().x, 47.4);
    EXPECT_NEAR(curve.back().y, bl, 1e-6);
  }
}

class WaterplaneCyl : public test::FileTest {
 protected:
  static constexpr double R = 10;
  void Load(double fore, double aft) {
    dirs.current.lft = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    test::WriteAll(dir / "CYL.LFT", test::CylLft(R, fore, aft));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
  }
  DirSettings dirs;
  DataSet set;
};

// Heeled by theta and pitched by phi: at each station the waterline on
// BL 0 is h' = h - tan(phi) (FS - fore) and the point's BL a root of
// (1 + t^2) BL^2 - 2 h' t BL + h'^2 - R^2 = 0, t = tan(theta): the positive
// root on starboard, the negative one on port, at WL = h' - t BL.
TEST_F(WaterplaneCyl, HeeledAndPitchedPointsLieOnTheCircle) {
  Load(-20, 120);
  const struct {
    double h, heel, pitch;
  } cases[] = {{3, 20, 2}, {-4, -30, -1.5}, {0, 45, 0}, {2, 0, 3}};
  for (const auto& c : cases) {
    Records r = Level(-20, 120, 5, c.h);
    r.c(ConstSlot::Heel) = c.heel;
    r.c(ConstSlot::Pitch) = c.pitch;
    const double t = std::tan(c.heel * Pi / 180), tp = std::tan(c.pitch * Pi / 180);
    for (const bool port : {false, true}) {
      SCOPED_TRACE(std::to_string(c.heel) + (port ? " port" : " starboard"));
      std::vector<Point3> curve;
      ASSERT_EQ(WaterplaneAt(PartsOf(set), r, port, curve), WaterplaneStatus::Done);
      ASSERT_EQ(curve.size(), 29u);  // FS -20 .. 120, every station cut
      for (size_t i = 0; i < curve.size(); ++i) {
        const double fs = -20 + 5.0 * static_cast<double>(i);
        const double hp = c.h - tp * (fs + 20);
        ASSERT_LT(std::fabs(hp), R);
        const double root = std::sqrt((1 + t * t) * R * R - hp * hp);
        const double bl = (hp * t + (port ? -root : root)) / (1 + t * t);
        EXPECT_NEAR(curve[i].x, fs, 1e-12) << i;
        EXPECT_NEAR(curve[i].y, bl, 1e-4) << i;
        EXPECT_NEAR(curve[i].z, hp - t * bl, 1e-4) << i;
      }
    }
  }
}

// The command: a three-point curve on each side ("Both") is drawn and
// recorded, its replay into a .WPL file writes starboard then port, each
// followed by its empty line, and the file's closing empty line; an
// excessive heel records nothing; without a body nothing runs.
TEST_F(WaterplaneCyl, CommandWritesBothSidesToTheWplFile) {
  Records records;
  records.fieldWidth = 10;
  records.precision = 4;
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&] { ResetRequest(records, set.BodyCount > 0); };
  script.Message(MsgResult::Ok, "No body data in use");
  WaterplaneCommand(context);
  EXPECT_EQ(list.count, 0);

  Load(0, 10);
  records.c(ConstSlot::RangeFore) = records.c(ConstSlot::Start) = 0;
  records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 10;
  records.c(ConstSlot::Step) = 5;
  ResetRequest(records, true);
  script.Dialog("WATRPLAN").Text(101, "0").Text(103, "0").Text(105, "45.001").Radio(109).Ok();
  script.Message(MsgResult::Ok, "Excessive heel angle");
  WaterplaneCommand(context);
  EXPECT_EQ(list.count, 0);

  script.Dialog("WATRPLAN").Text(105, "0").Ok();
  WaterplaneCommand(context);
  ASSERT_EQ(list.count, 1);
  list.replaying = 1;
  RestoreObject(list.objects[0], records, stations);
  records.request(RequestSlot::Screen) = 0;
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Plain) = 1;
  records.SetFileName(FileSlot::Output, "HULL");
  WaterplaneCommand(context);
  list.replaying = 0;
  EXPECT_EQ(test::ReadAll(dir / "HULL.WPL"),
            "    0.0000   10.0000    0.0000\n"
            "    5.0000   10.0000    0.0000\n"
            "   10.0000   10.0000    0.0000\n\n"
            "    0.0000  -10.0000    0.0000\n"
            "    5.0000  -10.0000    0.0000\n"
            "   10.0000  -10.0000    0.0000\n\n\n");
}

// One side: the .WPL of a three-point curve (WL 6 on radius 10: BL 8) at
// width 10 and precision 4 is three 30-character rows, the curve's empty
// line and the file's closing one.
TEST_F(WaterplaneCyl, OneSideFileOfThreePoints) {
  Records records;
  records.fieldWidth = 10;
  records.precision = 4;
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&] { ResetRequest(records, set.BodyCount > 0); };
  Load(0, 10);
  records.c(ConstSlot::RangeFore) = records.c(ConstSlot::Start) = 0;
  records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 10;
  records.c(ConstSlot::Step) = 5;
  ResetRequest(records, true);
  script.Dialog("WATRPLAN").Text(101, "6").Text(103, "0").Text(105, "0").Radio(107).Ok();
  WaterplaneCommand(context);
  ASSERT_EQ(list.count, 1);
  list.replaying = 1;
  RestoreObject(list.objects[0], records, stations);
  records.request(RequestSlot::Screen) = 0;
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Plain) = 1;
  records.SetFileName(FileSlot::Output, "SIDE");
  WaterplaneCommand(context);
  list.replaying = 0;
  const std::string text = test::ReadAll(dir / "SIDE.WPL");
  EXPECT_EQ(text,
            "    0.0000    8.0000    6.0000\n"
            "    5.0000    8.0000    6.0000\n"
            "   10.0000    8.0000    6.0000\n\n\n");
  size_t rows = 0;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1, ++rows)
    EXPECT_EQ(end - at, 30u);
  EXPECT_EQ(rows, 3u);
}


// A cone r = FS / 2 (then a cylinder of radius 10) cut level at WL 5: the
// waterline begins where the cone's top reaches it, at FS 10. On a step
// that has a station there, that station is the first point and the bow
// search, which ends on it, adds none (no point repeats it); on one that
// has not, the bow point lies within Tolerance aft of FS 10. Either way the
// next point is the next station.
TEST(Waterplane, BowSearchEndingOnItsStationAddsNoPoint) {
  DataSet set = SetOf({Revolution({Line(0, 0, 20, 10), Line(20, 10, 100, 10)})});
  for (const double step : {5.0, 2.0, 2.5, 1.0, 0.5, 10.0 / 3, 10.0 / 7, 0.1, 0.3, 0.7})
    for (const double tol : {0.0, 1e-9, 1e-6, 1e-4, 1e-2}) {
      SCOPED_TRACE(::testing::Message() << "step " << step << " Tolerance " << tol);
      Records r = Level(0, 100, step, 5);
      r.c(ConstSlot::Tolerance) = tol;
      std::vector<Point3> curve;
      ASSERT_EQ(WaterplaneAt(PartsOf(set), r, false, curve), WaterplaneStatus::Done);
      ASSERT_GE(curve.size(), 2u);
      EXPECT_GE(curve[0].x, 10 - 1e-9);
      EXPECT_LE(curve[0].x, 10 + std::max(tol, 1e-9));
      EXPECT_NEAR(curve[0].z, 5, 1e-9);
      const double next = step * std::floor(10 / step + 1e-9) + step;
      EXPECT_NEAR(curve[1].x, next, 1e-9);
    }
}

}  // namespace
}  // namespace vx
