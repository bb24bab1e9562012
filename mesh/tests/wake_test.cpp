// Wing/body wake: the separation-line reader, the wake rows against their
// closed forms, the refusals, the wake file as a panel code reads it, and
// the command.
#include "mesh/wake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/view.h"
#include "formats/limits.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "platform/files.h"

namespace vx {
namespace {

const double kPi = std::acos(-1.0);

std::string Rows(const std::vector<Point3>& line) {
  std::string s;
  char buf[100];
  for (const Point3& p : line) {
    std::snprintf(buf, sizeof buf, "%12.6f%12.6f%12.6f\n", p.x, p.y, p.z);
    s += buf;
  }
  return s;
}

// RECT's trailing edge (chord 10, semispan 40, leading edge at FS 50, WL 2):
// a straight line outboard at FS 60, its points unevenly spaced.
std::vector<Point3> RectTrailingEdge() {
  std::vector<Point3> line;
  for (double bl : {0.0, 5.0, 10.0, 20.0, 30.0, 40.0}) line.push_back({60, bl, 2});
  return line;
}

// A line that runs outboard, turns aft along the wing and out again: its BL
// stalls, so no question is asked, and it turns the negative way at point 1.
std::vector<Point3> TurningLine() { return {{100, 0, 5}, {100, 5, 5}, {105, 10, 4}, {110, 10, 4}, {115, 12, 3}}; }

WakeSetup WakeOf(int rows = 6) {
  WakeSetup s;
  s.aftFs = 200;
  s.rows = rows;
  s.squeeze = 1;
  s.increment = 0.5;
  return s;
}

const auto kContinue = [](const std::string&) { return true; };

::testing::AssertionResult Same(const Point3& a, const Point3& b) {
  if (a.x == b.x && a.y == b.y && a.z == b.z) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

class WakeTest : public test::FileTest {};

// The reader's refusals, each said, and a file at the point limit read whole.
TEST_F(WakeTest, ReaderRefusesWhatItCannotUse) {
  const std::string path = dir / "LINE.WSL";
  std::vector<Point3> points;
  script.Message(MsgResult::Ok, path + " not found");
  EXPECT_EQ(ReadWsl(path, points), 0);
  const struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 0 0\n2 1 0\n3 2 0\n4 3 0\n", "Not enough points in "},
      // A point cut short, or a word where a number belongs, is no label
      // to pass over and no end of the points.
      {"1 0 0\n2 1 0\n3 2 0\n4 3 0\n5 4\n", "is defective: point 5 holds fewer than 3 numbers"},
      {"1 0 0\n2 abc 0\n3 2 0\n4 3 0\n5 4 0\n6 5 0\n", "is defective: point 2 (abc) is not a number"},
      {"1 0 0\n2 1 0\n3 12345678901 0\n4 3 0\n5 4 0\n", "is defective: point 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::WriteAll(path, c.text);
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(ReadWsl(path, points), 0);
    EXPECT_TRUE(points.empty());
  }
  std::string text;
  for (long i = 0; i < MaxWslPoints; ++i) text += "1 2 3\n";
  test::WriteAll(path, text);
  EXPECT_EQ(ReadWsl(path, points), MaxWslPoints);
  test::WriteAll(path, text + "1 2 3\n");
  script.Message(MsgResult::Ok, "more than 100000 points");
  EXPECT_EQ(ReadWsl(path, points), 0);
}

// The construction's refusals, each said and leaving no row.
TEST_F(WakeTest, RefusalsSayWhy) {
  std::vector<Point3> inside = TurningLine();
  inside[2].y = 13;  // beyond the line's outboard end
  std::vector<Point3> aftOfEdge = TurningLine();
  aftOfEdge[3].x = 201;
  WakeSetup steep = WakeOf();
  steep.downwash = 90;
  WakeSetup filed = WakeOf();
  filed.file = "/data/Sep.wsl";
  const struct Case {
    const char* what;
    std::vector<Point3> points;
    WakeSetup setup;
    const char* message;
  } cases[] = {
      {"two points", {{0, 0, 0}, {1, 1, 0}}, WakeOf(), "More separation line points needed"},
      {"downwash 90", TurningLine(), steep, "Invalid downwash angle"},
      {"point outboard of the end", inside, WakeOf(), "Invalid WSL point: 13.0000"},
      {"point of a file outboard of the end", inside, filed, "Invalid WSL point: 13.0000 in /data/Sep.wsl"},
      {"point aft of the edge", aftOfEdge, WakeOf(), "Invalid wake trailing edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.Message(MsgResult::Ok, c.message);
    std::vector<std::vector<Point3>> rows;
    EXPECT_EQ(WakeMesh(c.points, c.setup, rows, kContinue), 0);
    EXPECT_TRUE(rows.empty());
  }
  std::vector<std::vector<Point3>> rows;
  int asked = 0;
  EXPECT_EQ(WakeMesh(RectTrailingEdge(), WakeOf(), rows,
                     [&](const std::string& text) {
                       EXPECT_EQ(text, "No wake intrusion. Continue?");
                       ++asked;
                       return false;
                     }),
            0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(rows.empty());
}

// A line straight outboard turns nowhere: every point trails straight aft,
// so each row lies at one FS, the end columns and the inner ones alike, and
// with column squeeze 1 every point keeps its BL. Each row sinks by tan d
// per unit of FS behind the line.
TEST_F(WakeTest, StraightLineTrailsStraightAftAndSinksByTheDownwash) {
  const std::vector<Point3> line = RectTrailingEdge();
  for (const double downwash : {0.0, 5.0}) {
    SCOPED_TRACE(downwash);
    WakeSetup s = WakeOf();
    s.downwash = downwash;
    std::vector<std::vector<Point3>> rows;
    ASSERT_EQ(WakeMesh(line, s, rows, kContinue), 1);
    ASSERT_EQ(rows.size(), 6u);
    double before = 60;
    for (size_t k = 0; k < rows.size(); ++k) {
      ASSERT_EQ(rows[k].size(), line.size());
      const double fs = rows[k][0].x;
      if (k > 0) {
        EXPECT_GT(fs, before);
      }
      before = fs;
      for (size_t i = 0; i < line.size(); ++i) {
        const Point3& p = rows[k][i];
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.x, fs, 1e-9);
        EXPECT_NEAR(p.y, line[i].y, 1e-9);
        EXPECT_NEAR(p.z, 2 - std::tan(downwash * kPi / 180) * (p.x - 60), 1e-9);
      }
    }
    for (size_t i = 0; i < line.size(); ++i) EXPECT_TRUE(Same(rows.front()[i], line[i]));
    EXPECT_DOUBLE_EQ(rows.back()[3].x, 200);
  }
}

// Column squeeze: the last row's BLs are BL0 + s^q (BLn - BL0), s the
// points' fractions along the line; 1 keeps the line's spacing, 2 crowds
// the points towards P[0].
TEST_F(WakeTest, ColumnSqueezeSpacesTheLastRow) {
  const std::vector<Point3> line = RectTrailingEdge();
  for (const double q : {1.0, 2.0}) {
    SCOPED_TRACE(q);
    WakeSetup s = WakeOf();
    s.squeeze = q;
    std::vector<std::vector<Point3>> rows;
    ASSERT_EQ(WakeMesh(line, s, rows, kContinue), 1);
    for (size_t i = 0; i < line.size(); ++i)
      EXPECT_NEAR(rows.back()[i].y, 40 * std::pow(line[i].y / 40, q), 1e-9);
  }
}

// A starboard line written tip to root is turned for the construction and
// its rows come back in the order of the file: the same wake as the line
// written root to tip, point for point from the other end. A line that turns
// only the positive way is built too (it turns at its last point).
TEST_F(WakeTest, LineWrittenTipToRootGivesTheSameWakeInFileOrder) {
  const std::vector<Point3> rootToTip = TurningLine();
  std::vector<Point3> tipToRoot(rootToTip.rbegin(), rootToTip.rend());
  std::vector<std::vector<Point3>> forward, backward;
  ASSERT_EQ(WakeMesh(rootToTip, WakeOf(), forward, kContinue), 1);
  ASSERT_EQ(WakeMesh(tipToRoot, WakeOf(), backward, kContinue), 1);
  ASSERT_EQ(forward.size(), backward.size());
  for (size_t i = 0; i < tipToRoot.size(); ++i) EXPECT_TRUE(Same(backward.front()[i], tipToRoot[i]));
  for (size_t k = 0; k < forward.size(); ++k)
    for (size_t i = 0; i < rootToTip.size(); ++i)
      EXPECT_TRUE(Same(backward[k][i], forward[k][rootToTip.size() - 1 - i]));
  for (size_t i = 0; i < rootToTip.size(); ++i) EXPECT_DOUBLE_EQ(forward.back()[i].x, 200);

  const std::vector<Point3> positive = {{100, 0, 5}, {103, 2, 5}, {105, 4, 5}, {106, 6, 5}, {106, 8, 5}};
  std::vector<std::vector<Point3>> rows;
  ASSERT_EQ(WakeMesh(positive, WakeOf(), rows, kContinue), 1);
  for (size_t k = 1; k < rows.size(); ++k)
    for (size_t i = 0; i < positive.size(); ++i) {
      EXPECT_TRUE(std::isfinite(rows[k][i].x) && std::isfinite(rows[k][i].y));
      EXPECT_GT(rows[k][i].x, rows[k - 1][i].x);
    }
}

// The wake file holds rows 1 to R - 1 as sections, the last with TNODS 5,
// as a panel code reads them in either form; Rows 2 gives one section, and
// so do fewer rows, which would leave no row for the aft edge.
TEST_F(WakeTest, WakeFileReadsAsSections) {
  for (const int R : {0, 2, 6}) {
    std::vector<std::vector<Point3>> rows;
    ASSERT_EQ(WakeMesh(TurningLine(), WakeOf(R), rows, kContinue), 1);
    ASSERT_EQ(rows.size(), static_cast<size_t>(std::max(R, 2)));
    const std::vector<std::vector<Point3>> written(rows.begin() + 1, rows.end());
    for (const int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
      SCOPED_TRACE(std::to_string(R) + " rows, form " + std::to_string(form));
      const std::string path = dir / "W.WAK";
      ASSERT_TRUE(WriteWakeFile(path, rows, form, {10, 4}));
      EXPECT_TRUE(test::CheckWakeFile(path, written, form, {10, 4}));
    }
  }
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_FALSE(WriteWakeFile(dir / "no/such/dir/W.WAK", {TurningLine(), TurningLine()}, 2, {10, 4}));
}

// A wake file over an older one: each failing step of the replacement
// leaves the old file as it was and is said.
TEST_F(WakeTest, AWakeFileReplacesAnOldOneWholeOrNotAtAll) {
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  const std::vector<std::vector<Point3>> rows{TurningLine(), TurningLine()};
  test::CheckReplacingWriters(dir / "faults/",
                              {{"W.WAK", [&](const std::string& p) { return WriteWakeFile(p, rows, 2, {10, 4}); },
                                said("Unable to write "), said("Unable to replace ")}});
}

// The command as the menu runs it, on records of its own.
class WakeCommandTest : public WakeTest {
 protected:
  void SetUp() override {
    dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    test::WriteAll(dir / "SEP.WSL", Rows(TurningLine()));
    RememberedWake() = WakeChoices{};
  }

  ObjectOutcome Run() {
    CommandContext c{records, set, list, stations, dirs};
    c.resetRequest = [&] { ResetRequest(records, false); };
    return WingBodyWake(c, RememberedWake(),
                        [&](WakeSetup& typed) { return AskWake(c, RememberedWake(), typed); });
  }

  Records records{UnitSystem::Metric};
  DataSet set;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

// The command: the dialog's values go to the records, the wake is drawn
// and recorded, and the Save output replay writes the .WAK file; an empty
// WSL name cancels and stores nothing, and a wake file that cannot be made
// says so.
TEST_F(WakeCommandTest, CommandDrawsAndSaves) {
  script.Dialog("WAKEMESH").Cancel();
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);
  script.Dialog("WAKEMESH").Text(106, "200").Text(108, "4").Text(110, "5").Text(114, "1").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);  // no WSL name
  EXPECT_EQ(records.c(ConstSlot::WakeAftFs), 0);
  script.Dialog("WAKEMESH").Text(103, "sep").Text(106, "200").Text(108, "4").Text(110, "5").Text(114, "1").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(records.c(ConstSlot::WakeAftFs), 200);
  EXPECT_EQ(records.ic(IntSlot::Rows), 4);
  ASSERT_EQ(list.count, 1);

  ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; }, [&] { return dir.path(); },
                  [] {}};
  records.fileNames[FileSlot::Output] = "wake";
  list.lastOutputFormat = OptionSlot::Patch;
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  WakeSetup s = WakeOf(4);
  s.downwash = 5;
  s.increment = records.c(ConstSlot::Increment);
  s.ccc = records.c(ConstSlot::Ccc);
  std::vector<std::vector<Point3>> rows;
  ASSERT_EQ(WakeMesh(TurningLine(), s, rows, kContinue), 1);
  const std::vector<std::vector<Point3>> written(rows.begin() + 1, rows.end());
  EXPECT_TRUE(test::CheckWakeFile(fs::Resolve(dir / "wake.wak"), written, g_patchForm,
                                  {records.fieldWidth, records.precision}));

  records.fileNames[FileSlot::Output] = dir / "no/such/dir/wake";
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
}

// A refused request leaves the stored aft edge FS, downwash, yaw, squeeze
// and rows as they were, so the next request and every replay start from
// the values of the last wake built; an accepted one stores what was typed.
TEST_F(WakeCommandTest, RefusedRequestKeepsTheStoredValues) {
  test::WriteAll(dir / "STRAIGHT.WSL", Rows(RectTrailingEdge()));
  const struct Case {
    const char* wsl;
    const char* aftFs;
    const char* downwash;
    const char* message;
    MsgResult answer;
  } cases[] = {
      {"none", "200", "5", "none.WSL not found", MsgResult::Ok},
      {"sep", "200", "90", "Invalid downwash angle", MsgResult::Ok},
      {"sep", "110", "5", "Invalid wake trailing edge", MsgResult::Ok},
      {"straight", "200", "5", "No wake intrusion. Continue?", MsgResult::Cancel},
  };
  const auto stored = [&] {
    return std::vector<double>{records.c(ConstSlot::WakeAftFs), records.c(ConstSlot::WakeDownwash),
                               records.c(ConstSlot::WakeYaw), records.c(ConstSlot::WakeSqueeze),
                               static_cast<double>(records.ic(IntSlot::Rows))};
  };
  const std::vector<double> before = {300, 2, 1, 2, 20};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    records.c(ConstSlot::WakeAftFs) = before[0];
    records.c(ConstSlot::WakeDownwash) = before[1];
    records.c(ConstSlot::WakeYaw) = before[2];
    script.Dialog("WAKEMESH")
        .Text(103, k.wsl)
        .Text(106, k.aftFs)
        .Text(108, "4")
        .Text(110, k.downwash)
        .Text(112, "0")
        .Text(114, "1")
        .Ok();
    script.Message(k.answer, k.message);
    Run();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(stored(), before);
  }
  script.Dialog("WAKEMESH").Text(103, "sep").Text(106, "200").Text(108, "4").Text(110, "5").Text(112, "0").Text(
      114, "1").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  EXPECT_EQ(stored(), (std::vector<double>{200, 5, 0, 1, 4}));
}

}  // namespace
}  // namespace vx
