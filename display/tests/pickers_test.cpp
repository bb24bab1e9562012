/*
 * Runs the station and line pickers against scripted dialog answers and checks the returned index,
 * the caller's variable and, in some tests, the text that was shown. Answers are queued before the
 * picker is called, because the call consumes them while it runs. The fixture gathers echoed
 * script lines in order, so a test can compare the whole exchange. Building the list of line names
 * and testing a line for data need no dialog, so those tests do without the fixture.
 */
#include "display/pickers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/prompts.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

class Pickers : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    // Fixes the text the tests expect: a station of 7.0 has to appear as "7.0000".
    SetDisplayDecimals(4);
    script.SetEcho([this](const std::string& line) { shown.push_back(line); });
  }
  void TearDown() override {
    // The echo callback captures this fixture, so it is removed while the fixture still exists.
    script.SetEcho(nullptr);
    Scripted::TearDown();
  }
  std::vector<std::string> shown;
};

// Builds a line of unit-long straight segments laid end to end at height 1: two segments run from
// 0 to 1 and from 1 to 2. With firstFiled the first segment also gets four filed points, which
// matters to LineHasData.
Moldline LineOf(int segments, bool firstFiled = false) {
  Moldline l;
  for (int i = 0; i < segments; ++i) l.segments.push_back(StraightSegment({0.0 + i, 1.0}, {1.0 + i, 1.0}));
  if (firstFiled && segments > 0)
    l.segments[0].filedPoints = {{0, 1}, {0.3, 1}, {0.6, 1}, {1, 1}};
  return l;
}

Body StripsBody(int strips) {
  Body b;
  b.kind = BodyKind::Strips;
  // Five lines for each strip and two for the closing m line: two strips give 12, as many as the
  // split list m1b to m3w has names.
  b.lines.assign(static_cast<size_t>(5 * strips + 2), LineOf(1));
  return b;
}

TEST_F(Pickers, StationListDropsNearDuplicatesAndReturnsTheIndexOfTheChoice) {
  // The first two differ by only 5e-7, so they share one list entry and entry 1 is 20.0.
  const std::vector<double> stations{10.0, 10.0000005, 20.0};
  double station = 7.0;
  script.Dialog("SELECTBL").ExpectTitle("Select spanwise station").ExpectText(102, "7.0000")
      .Show(100).Select(100, 0).Show(102).Ok();
  EXPECT_EQ(PickStation(stations, 0.0, &station), 0);
  EXPECT_EQ(station, 10.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"show 100: 10.0000", "show 100: 20.0000",
                                             "show 102: 10.0000"}));
}

TEST_F(Pickers, StationResultsForTypedAndRoundedChoices) {
  struct Case {
    std::vector<double> stations;
    const char* typed;  // nullptr: OK with the field as opened
    int select;         // list entry selected first, -1 none
    int result;
    double station;
  };
  const Case cases[] = {
      // No stations: OK returns the count and the value as shown.
      {{}, nullptr, -1, 0, 12.3457},
      // The rounded entry lies more than 1e-6 from the given station.
      {{5.0, 12.34567}, nullptr, 1, 2, 12.3457},
      {{10.0, 20.0, 20.0}, "20", -1, 1, 20.0},
      {{10.0, 20.0}, "  15.5 ", -1, 2, 15.5},
  };
  for (const Case& c : cases) {
    // Opens as "12.3457", so confirming it untouched returns the rounded text's value, not this
    // one.
    double station = 12.345678;
    DialogAnswer& a = script.Dialog("SELECTBL");
    if (c.select >= 0) a.Select(100, c.select);
    if (c.typed) a.Text(102, c.typed);
    a.Ok();
    EXPECT_EQ(PickStation(c.stations, 0.0, &station), c.result) << c.result;
    EXPECT_DOUBLE_EQ(station, c.station);
  }
}

// A station that is no number is refused, naming the box, and the dialog
// stays open with it until a number is typed.
TEST_F(Pickers, AWordForTheStationIsRefusedAndTheDialogStaysOpen) {
  const std::vector<double> stations{10.0, 20.0};
  double station = 3.5;
  DialogAnswer& d = script.Dialog("SELECTBL");
  d.Text(102, "15.5xyz").Ok();
  script.Message(MsgResult::Ok, "Station: \"15.5xyz\" is not a number");
  // Continues the same dialog after the message. 15.5 matches neither station, so the result is
  // the count, 2.
  d.Show(102).Text(102, "15.5").Ok();
  EXPECT_EQ(PickStation(stations, 0.0, &station), 2);
  EXPECT_EQ(station, 15.5);
  EXPECT_EQ(shown, (std::vector<std::string>{"message: Station: \"15.5xyz\" is not a number [OK]",
                                             "show 102: 15.5xyz"}));
}

TEST_F(Pickers, EmptyStationFieldOrCancelLeavesTheStation) {
  const std::vector<double> stations{1.0, 2.0};
  double station = 3.5;
  script.Dialog("SELECTBL").Text(102, "").Ok();
  EXPECT_EQ(PickStation(stations, 0.0, &station), -1);
  // "1" matches the first station and would give 0 if confirmed; Cancel has to win over it.
  script.Dialog("SELECTBL").Text(102, "1").Cancel();
  EXPECT_EQ(PickStation(stations, 0.0, &station), -1);
  EXPECT_EQ(station, 3.5);
}

TEST(PickLineEntries, ListsForEachKindOfCall) {
  Body bottom;
  bottom.lines.assign(7, LineOf(1));
  Body sparse = bottom;
  sparse.lines[3] = LineOf(0);        // MB without segments
  sparse.lines[4] = LineOf(1, true);  // BK one filed segment
  sparse.lines[5] = LineOf(2, true);  // TK filed, then conic: has data
  using V = std::vector<std::string>;
  EXPECT_EQ(PickLineEntries(&bottom, 0, 0, 0), (V{"ALL", "bw", "ww", "tw", "mb", "bk", "tk", "pos"}));
  // With 1 as the second argument only lines with data are listed, and "ALL" goes. The empty mb
  // and the bk of a single filed segment drop out, while tk stays for its second segment.
  EXPECT_EQ(PickLineEntries(&sparse, 1, 0, 0), (V{"bw", "ww", "tw", "tk", "pos"}));
  const Body strips = StripsBody(2);
  EXPECT_EQ(PickLineEntries(&strips, 0, 0, 0), (V{"ALL", "m1", "c1", "k1", "m2", "c2", "k2", "m3"}));
  // For strips the same argument splits each m and c line into b and w, but leaves k whole.
  EXPECT_EQ(PickLineEntries(&strips, 1, 0, 0),
            (V{"m1b", "m1w", "c1b", "c1w", "k1", "m2b", "m2w", "c2b", "c2w", "k2", "m3b", "m3w"}));
  // Wing and fillet lists never offer "ALL" and need no body.
  EXPECT_EQ(PickLineEntries(nullptr, 0, 1, 0),
            (V{"axis bl/wl", "axis fs", "axis/chord", "chord", "incidence", "airfoil", "thickness"}));
  EXPECT_EQ(PickLineEntries(nullptr, 0, 0, 1), (V{"uw", "ub", "uk", "lw", "lb", "lk"}));
}

TEST(PickLineEntries, LineHasData) {
  EXPECT_EQ(LineHasData(LineOf(0)), 0);
  // A lone filed segment does not count as data; a further segment after it does.
  EXPECT_EQ(LineHasData(LineOf(1, true)), 0);
  EXPECT_EQ(LineHasData(LineOf(1)), 1);
  EXPECT_EQ(LineHasData(LineOf(2, true)), 1);
}

TEST_F(Pickers, LineChosenByDoubleClickOkOrCancel) {
  const Body strips = StripsBody(2);
  std::string name = "before";
  // The double click selects and confirms at once, so no Ok follows. Counting "ALL" as 0, entry 5
  // is c2.
  script.Dialog("PICKML").ExpectTitle("Select mold/control line").DblClick(100, 5);
  EXPECT_EQ(PickLine(&strips, &name, 0, 0, 0, 0), 5);
  EXPECT_EQ(name, "c2");

  script.Dialog("PICKML").Ok();  // the first entry is selected when it opens
  EXPECT_EQ(PickLine(&strips, &name, 0, 0, 0, 0), 0);
  EXPECT_EQ(name, "ALL");

  script.Dialog("PICKML").ExpectTitle("Copy to").Select(100, 2).Ok();
  // The list needs no body here and has no "ALL", so entry 2 is the third name.
  EXPECT_EQ(PickLine(nullptr, &name, 0, 1, 0, 1), 2);
  EXPECT_EQ(name, "axis/chord");

  script.Dialog("PICKML").Select(100, 3).Cancel();
  EXPECT_EQ(PickLine(&strips, &name, 0, 0, 0, 0), -1);
  // Still the name from the previous pick, since a cancelled dialog leaves the caller's string
  // alone.
  EXPECT_EQ(name, "axis/chord");
}

}  // namespace
