// Diaphragm discs on circular sections of radius 5, whose rings are known in
// closed form: ring k is the outline shrunk about the section's centre by
// its scale, so every point of it lies at 5 x scale from the centre; the
// innermost ring's scale is c + (1 - c) c for the core fraction c.
#include "model/request_slots.h"
#include "mesh/diaphragm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "display/display_list.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"
#include "mesh/commands.h"
#include "mesh/line_grid.h"
#include "model/dataset.h"
#include "platform/strformat.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

constexpr double R = 5.0;
constexpr double Pi = std::numbers::pi;

// n + 1 points of the circle about (pos, 0) at FS x, from the bottom through
// +BL, `turn` of a whole turn.
std::vector<Point3> Arc(double x, double pos, int n, double turn) {
  std::vector<Point3> pts;
  for (int i = 0; i <= n; ++i) {
    const double th = 2 * Pi * turn * i / n;
    pts.push_back({x, pos + R * std::sin(th), -R * std::cos(th)});
  }
  pts.front().y = pos;
  return pts;
}

// Every ring a circle about (cy, cz) at R times a scale that falls from 1,
// the innermost at `inner`.
void ExpectCircles(const Patch& disc, int rings, double cy, double cz, double fs, double inner) {
  ASSERT_EQ(disc.SectionCount(), rings + 1);
  double previous = 1.0;
  for (int k = 1; k <= rings; ++k) {
    SCOPED_TRACE(k);
    const std::vector<Point3>& ring = disc.sections[static_cast<size_t>(k)].points;
    ASSERT_EQ(ring.size(), disc.sections[0].points.size());
    const double scale = std::hypot(ring.front().y - cy, ring.front().z - cz) / R;
    for (const Point3& p : ring) {
      EXPECT_EQ(p.x, fs);
      EXPECT_NEAR(std::hypot(p.y - cy, p.z - cz), R * scale, 1e-3);
    }
    EXPECT_LT(scale, previous);
    previous = scale;
  }
  EXPECT_NEAR(previous, inner, 1e-3);
}

class DiaphragmTest : public test::FileTest {
 protected:
  void Load(std::vector<Body> parts, int symmetricSet) {
    set = testing::SetOf(std::move(parts), symmetricSet);
    records.c(ConstSlot::Increment) = 0.01;
    records.c(ConstSlot::Tolerance) = 1e-4;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 100;
    records.c(ConstSlot::Ccc) = 1.0;
    records.ic(IntSlot::Panels) = 12;
  }

  void Write(const std::string& name, const std::vector<Point3>& pts) {
    std::string text;
    for (const Point3& p : pts) text += StrFormat("%16.10f%16.10f%16.10f\n", p.x, p.y, p.z);
    test::WriteAll(dir / name, text);
  }

  DataSet set;
  Records records;
};

// A section of the circle about (pos, 0) at FS x with n + 1 points a half,
// evenly spaced in angle: the starboard half through +BL, the port half its
// mirror, both from the bottom up.
DiaphragmOutline Circle(double x, double pos, int n, bool symmetric) {
  DiaphragmOutline o;
  o.starboard = Arc(x, pos, n, 0.5);
  o.port = o.starboard;
  for (Point3& p : o.port) p.y = 2 * pos - p.y;
  o.symmetric = symmetric;
  o.fs = x;
  return o;
}

TEST_F(DiaphragmTest, RingsOfASymmetricHalfAndOfAFullOutlineAreCirclesAboutTheCentre) {
  // The starboard half of a symmetric set on the centreline: a half disc
  // about the body's axis.
  Patch disc = DiaphragmDisc(Circle(40, 0, 12, true), 4, 0.0, 1.0);
  ASSERT_EQ(disc.sections[0].points.size(), 13u);
  ExpectCircles(disc, 4, 0.0, 0.0, 40, 0.0);
  for (const Point3& p : disc.sections[4].points) EXPECT_NEAR(std::hypot(p.y, p.z), 0.0, 1e-12);

  // The whole outline of an off-centre section of a non-symmetric set,
  // closed on its first point, which counts once in the centre (twice, it
  // would pull the centre R / 25 towards the bottom).
  disc = DiaphragmDisc(Circle(40, 20, 12, false), 4, 0.1, 1.0);
  ASSERT_EQ(disc.sections[0].points.size(), 25u);
  ExpectCircles(disc, 4, 20.0, 0.0, 40, 0.1 + 0.9 * 0.1);
  // A symmetric set whose starboard half starts off the centreline takes
  // the whole outline too.
  disc = DiaphragmDisc(Circle(40, 20, 12, true), 4, 0.1, 1.0);
  ASSERT_EQ(disc.sections[0].points.size(), 25u);
  ExpectCircles(disc, 4, 20.0, 0.0, 40, 0.1 + 0.9 * 0.1);
}

// Esc at a ring stops the disc: no patch, and the busy state is gone
// afterwards.
TEST_F(DiaphragmTest, EscStopsTheRings) {
  test::EscAtPump esc(2);
  EXPECT_TRUE(DiaphragmDisc(Circle(40, 0, 12, true), 4, 0.0, 1.0).sections.empty());
  EXPECT_EQ(esc.pumps, 2);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(DiaphragmTest, OneRingIsTheCentreOrTheCoreRing) {
  const DiaphragmOutline half = Circle(40, 0, 12, true);
  const struct {
    double core;
    double scale;
  } cases[] = {{0.0, 0.0}, {0.1, 0.19}, {0.3, 0.3 + 0.7 * 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.core);
    const Patch disc = DiaphragmDisc(half, 1, c.core, 1.0);
    ASSERT_EQ(disc.SectionCount(), 2);
    for (size_t i = 0; i < half.starboard.size(); ++i) {
      const Point3& o = half.starboard[i];
      const Point3& p = disc.sections[1].points[i];
      EXPECT_NEAR(p.y, o.y * c.scale, 1e-12);
      EXPECT_NEAR(p.z, o.z * c.scale, 1e-12);
    }
  }
}

TEST_F(DiaphragmTest, StoredSectionsGiveAHalfDiscOnTheCentrelineOrShrinkTowardsTheirCentroid) {
  // A closed ring of 25 points starting on the centreline: its first 13
  // points make the starboard half, which the disc stands on.
  std::vector<Point3> ring = Arc(30, 0, 24, 1.0);
  ring.back() = ring.front();
  Write("RING.CS", ring);
  DiaphragmOutline o;
  ASSERT_EQ(ReadStoredOutline("RING.CS", nullptr, dir.path(), o), 1);
  EXPECT_TRUE(o.symmetric);
  ASSERT_EQ(o.starboard.size(), 13u);
  ASSERT_EQ(o.port.size(), 13u);
  EXPECT_EQ(o.port.front().y, ring.back().y);
  EXPECT_DOUBLE_EQ(o.fs, 30);
  ExpectCircles(DiaphragmDisc(o, 3, 0.0, 1.0), 3, 0.0, 0.0, 30, 0.0);

  // An open quarter arc from the bottom to the side: its ends lie at
  // different WL; the rings shrink towards the mean of its points.
  const std::vector<Point3> quarter = Arc(30, 0, 6, 0.25);
  Write("OPEN.CS", quarter);
  ASSERT_EQ(ReadStoredOutline("OPEN.CS", nullptr, dir.path(), o), 1);
  EXPECT_FALSE(o.symmetric);
  EXPECT_TRUE(o.port.empty());
  double cy = 0, cz = 0;
  for (const Point3& p : quarter) cy += p.y / 7, cz += p.z / 7;
  const Patch disc = DiaphragmDisc(o, 2, 0.0, 1.0);
  for (const Point3& p : disc.sections[2].points) {
    EXPECT_NEAR(p.y, cy, 1e-9);
    EXPECT_NEAR(p.z, cz, 1e-9);
  }

  script.Message(MsgResult::Ok, "none.cs not found");
  EXPECT_EQ(ReadStoredOutline("none.cs", nullptr, dir.path(), o), 0);
  test::WriteAll(dir / "EMPTY.CS", "no numbers\n");
  script.Message(MsgResult::Ok, "No points read from EMPTY.CS");
  EXPECT_EQ(ReadStoredOutline("EMPTY.CS", nullptr, dir.path(), o), 0);
}

// The typed FS, counts, inlet and stored section are kept in the records
// once a disc is made from them; a refused request leaves the stored ones
// as they were: a stored section not there or without points, an FS off
// the body.
// The stored-outline and grid-line readers take a path of 254 characters
// whole and refuse a longer one, naming it.
TEST_F(DiaphragmTest, LongPathsAreReadWholeOrRefused) {
  for (const size_t length : {size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string path = test::PathOfLength(dir, length, "SEC.CS");
    test::WriteAll(path, "0 0 0\n1 0 1\n2 0 2\n");
    const bool whole = length <= MaxFileName;
    if (!whole)
      for (int i = 0; i < 2; ++i) script.Message(MsgResult::Ok, "Path longer than 254 characters:\n" + path);
    DiaphragmOutline outline;
    EXPECT_EQ(ReadStoredOutline(path, nullptr, "", outline), whole ? 1 : 0);
    std::vector<Point3> line;
    EXPECT_EQ(ReadGridLine(path, line), whole ? 1 : 0);
  }
}

TEST_F(DiaphragmTest, RefusedRequestKeepsTheStoredValues) {
  Load({testing::CircleBottom(R)}, 1);
  test::WriteAll(dir / "EMPTY.CS", "no numbers\n");
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  dirs.current.output = dir.path();
  CommandContext context{records, set, list, stations, dirs};
  const auto run = [&](const char* fs, const char* panels, const char* rings, bool inlet, const char* stored,
                       const std::vector<std::string>& refusals) {
    script.Dialog("DIAFRAM")
        .Radio(inlet ? 101 : 102)
        .Text(104, fs)
        .Text(106, panels)
        .Text(108, rings)
        .Check(110, stored[0] != '\0')
        .Text(112, stored)
        .Ok();
    for (const std::string& m : refusals) script.Message(MsgResult::Ok, m);
    DiaphragmCommand(context);
  };
  const auto stored = [&] {
    return std::tuple{records.c(ConstSlot::Fs), records.ic(IntSlot::Panels), records.ic(IntSlot::DiaphragmParam),
                      records.option(OptionSlot::DiaphragmInlet), records.option(OptionSlot::DiaphragmStored), records.fileNames[FileSlot::LineName]};
  };
  records.fileNames[FileSlot::LineName] = "KEPT.CS";
  run("40", "8", "3", true, "", {});
  ASSERT_EQ(list.count, 1);
  const auto before = stored();
  ASSERT_EQ(before, std::tuple(40.0, 8, 3, 1, 0, std::string("KEPT.CS")));

  const struct {
    const char* fs;
    const char* stored;
    std::vector<std::string> messages;
  } cases[] = {
      {"40", "NONE.CS", {"NONE.CS not found"}},
      {"40", "EMPTY.CS", {"No points read from EMPTY.CS"}},
      {"150", "", {"FS 150.0000 lies outside the body (FS 0.0000 to 100.0000)"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.messages.back());
    run(k.fs, "10", "5", false, k.stored, k.messages);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(stored(), before);
  }
}

// The command replayed for Save output, as Action > Save output sends it.
TEST_F(DiaphragmTest, SavesWriteInletsReversedAndLeaveTheSetsSymmetryAlone) {
  Load({testing::CircleBottom(R)}, 1);
  Write("OPEN.CS", Arc(30, 0, 6, 0.25));
  DisplayList list;
  list.replaying = 1;
  RequestStations stations;
  DirSettings dirs;
  dirs.current.output = dir.path();
  CommandContext context{records, set, list, stations, dirs};
  context.label = "duct";
  const auto save = [&](const std::string& name, bool stored, bool inlet, bool patch) {
    records.fileNames[FileSlot::Output] = name;
    records.fileNames[FileSlot::LineName] = "OPEN.CS";
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = patch ? 1 : 0;
    records.option(OptionSlot::Plain) = patch ? 0 : 1;
    records.option(OptionSlot::DiaphragmStored) = stored ? 1 : 0;
    records.option(OptionSlot::DiaphragmInlet) = inlet ? 1 : 0;
    records.ic(IntSlot::DiaphragmParam) = 3;
    records.c(ConstSlot::Fs) = 40;
    DiaphragmCommand(context);
  };
  save("INLET", true, true, true);
  EXPECT_EQ(set.SymmetricSet, 1);
  save("OUTLET", false, false, true);
  for (const auto& [file, irev, points] : {std::tuple{"INLET.pch", -1, 7}, std::tuple{"OUTLET.pch", 0, 13}}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::CheckPatchFile(dir / file, {{"DUCT", {points, points, points, points}}}));
    const test::PatchReadBack read = test::ReadPatchFileAsPanelCode(dir / file);
    ASSERT_EQ(read.patches.size(), 1u);
    EXPECT_EQ(read.patches[0].irev, irev);
  }

  script.Message(MsgResult::Ok, "Diaphragm may only be saved as a patch");
  save("PLAIN", false, false, false);
  EXPECT_FALSE(std::filesystem::exists(dir / "PLAIN.cs"));

  script.Message(MsgResult::Ok, "Unable to open");
  save(dir / "missing/DISC", false, false, true);
}

}  // namespace
}  // namespace vx
