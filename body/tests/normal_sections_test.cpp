// The stations and values of Object > Normal section(s).
#include "body/normal_sections.h"

#include <gtest/gtest.h>

#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

class NormalStations : public Scripted {};

TEST_F(NormalStations, RangesAndListsGiveTheirStations) {
  const struct {
    const char* what;
    int mode;
    double start, stop, step;
    int count;
    std::string text;
    std::vector<double> want;
  } cases[] = {
      {"slices end at Stop", SectionMode::Slices, 0, 10, 3, 0, "", {0, 3, 6, 9, 10}},
      {"a stepped Stop is not doubled", SectionMode::Slices, 0, 10, 5, 0, "", {0, 5, 10}},
      {"a descending range steps from Stop", SectionMode::Slices, 10, 0, 3, 0, "", {10, 9, 6, 3, 0}},
      {"Janus at equal intervals", SectionMode::Janus, 0, 8, 1, 4, "", {0, 2, 4, 6, 8}},
      {"a typed list keeps its order", SectionMode::Specified, 0, 0, 1, 0, "120, 100 140", {120, 100, 140}},
      {"a typed list without numbers", SectionMode::Specified, 0, 0, 1, 0, "none", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Records r;
    r.c(ConstSlot::Start) = c.start;
    r.c(ConstSlot::Stop) = c.stop;
    r.c(ConstSlot::Step) = c.step;
    r.c(ConstSlot::Fs) = 55;
    r.ic(IntSlot::Count) = c.count;
    std::vector<double> stations{1, 2};
    SetNormalStations(c.mode, c.text, r, stations, 0);
    const int n = r.ic(IntSlot::BodyStations);
    ASSERT_EQ(n, static_cast<int>(c.want.size()));
    EXPECT_EQ(std::vector<double>(stations.begin(), stations.begin() + n), c.want);
    const bool janus = c.mode == SectionMode::Janus;
    EXPECT_EQ(r.option(OptionSlot::Janus), janus ? 1 : 0);
    EXPECT_EQ(r.option(OptionSlot::Projection), janus ? 1 : 0);
    EXPECT_EQ(r.option(OptionSlot::FrontView), janus ? 1 : 0);
    if (c.mode == SectionMode::Specified) {
      EXPECT_EQ(r.c(ConstSlot::Fs), n > 0 ? c.want[0] : 55);
    }
  }
}

TEST_F(NormalStations, UserDefinedIsOneStation) {
  Records r;
  std::vector<double> stations{5, 6};
  SetNormalStations(SectionMode::UserDefined, "", r, stations, 0);
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 1);
  EXPECT_EQ(r.option(OptionSlot::UserSection), 1);
}

// A range that cannot be stepped says so and gives no stations.
TEST_F(NormalStations, UnsteppableRangeIsRefused) {
  Records r;
  r.c(ConstSlot::Step) = 0;
  r.c(ConstSlot::Stop) = 10;
  std::vector<double> stations;
  script.Message(MsgResult::Ok, "Invalid parameter: STEP must be greater than 0");
  SetNormalStations(SectionMode::Slices, "", r, stations, 0);
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 0);
  r.ic(IntSlot::Count) = 0;
  script.Message(MsgResult::Ok, "Invalid parameter: COUNT must be 1 or more");
  SetNormalStations(SectionMode::Janus, "", r, stations, 0);
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 0);
}

// A long range is asked about before its stations are made: a Count of
// almost a million cancelled takes no memory, an accepted one is not asked
// again.
TEST_F(NormalStations, LongRangeIsAskedBeforeItIsMade) {
  Records r;
  r.c(ConstSlot::Stop) = 10;
  r.ic(IntSlot::Count) = 999999;
  std::vector<double> stations{1, 2};
  script.Message(MsgResult::Cancel, "STEP is very small. Continue?");
  EXPECT_FALSE(SetNormalStations(SectionMode::Janus, "", r, stations, 0));
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 0);
  EXPECT_EQ(stations.size(), 2u);

  r.ic(IntSlot::Count) = 2000;
  script.Message(MsgResult::Ok, "STEP is very small. Continue?");
  EXPECT_TRUE(SetNormalStations(SectionMode::Janus, "", r, stations, 0));
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 2001);
  ASSERT_EQ(stations.size(), 2001u);
  EXPECT_EQ(stations.back(), 10.0);

  // A replay makes the accepted list again without asking; 1000 stations
  // are not asked about.
  EXPECT_FALSE(SetNormalStations(SectionMode::Janus, "", r, stations, 0, false));
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 2001);
  r.ic(IntSlot::Count) = 999;
  EXPECT_FALSE(SetNormalStations(SectionMode::Janus, "", r, stations, 0));
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 1000);
}

// Stations past what a run makes are refused with the limit before they
// are asked about or made; a step too large for a second station gives
// one. The range is 0 to 10: a Step s gives 10 / s + 1 stations,
// a Count c gives c + 1.
TEST_F(NormalStations, StationsPastTheLimitAreRefusedUnasked) {
  const struct {
    const char* name;
    int mode;
    double step;
    int count;
    const char* said;  // "" when made
    int stations;
  } cases[] = {
      {"slices at 1e-9", SectionMode::Slices, 1e-9, 1, "Too many stations: 10000000001 (at most 1000000)", 0},
      {"slices at 1e-7", SectionMode::Slices, 1e-7, 1, "Too many stations: 100000001 (at most 1000000)", 0},
      // A range shorter than a millionth of the step is its one station.
      {"slices at 1e9", SectionMode::Slices, 1e9, 1, "", 1},
      {"slices at 2^31", SectionMode::Slices, 2147483648.0, 1, "", 1},
      {"janus at 1e9", SectionMode::Janus, 1, 1000000000, "Too many stations: 1000000001 (at most 1000000)", 0},
      {"janus at 2^31 - 1", SectionMode::Janus, 1, 2147483647, "Too many stations: 2147483648 (at most 1000000)",
       0},
      {"janus one past", SectionMode::Janus, 1, 1000000, "Too many stations: 1000001 (at most 1000000)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    r.c(ConstSlot::Start) = 0;
    r.c(ConstSlot::Stop) = 10;
    r.c(ConstSlot::Step) = c.step;
    r.ic(IntSlot::Count) = c.count;
    std::vector<double> stations{1, 2};
    if (*c.said) script.Message(MsgResult::Ok, c.said);
    EXPECT_FALSE(SetNormalStations(c.mode, "", r, stations, 0));
    EXPECT_EQ(r.ic(IntSlot::BodyStations), c.stations);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    script.Clear();
  }
}

TEST(UserSection, ValidValues) {
  const struct {
    const char* what;
    UserSection values;
    bool valid;
  } cases[] = {
      {"the preset", DefaultUserSection, true},
      {"BK 1 is accepted", {-10, 0, 10, 10, 1, 0.5, 0}, true},
      {"BK 0 is refused", {-10, 0, 10, 10, 0, 0.5, 0}, false},
      {"TK above 1", {-10, 0, 10, 10, 0.5, 1.01, 0}, false},
      {"TW must exceed WW", {0, 0, 0, 10, 0.5, 0.5, 0}, false},
      {"WW may equal BW", {0, 0, 5, 10, 0.5, 0.5, 0}, true},
      {"MB below POS", {-10, 0, 10, 1, 0.5, 0.5, 2}, false},
      {"MB equal to POS", {-10, 0, 10, 2, 0.5, 0.5, 2}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(UserSectionValid(c.values), c.valid) << c.what;
}

TEST(SectionLayout, OptionsFollowTheNumbers) {
  Records r;
  SetSectionLayoutOptions(r);
  EXPECT_EQ(r.option(OptionSlot::SegmentFrames), 0);
  EXPECT_EQ(r.option(OptionSlot::RowLayout), 0);
  r.c(ConstSlot::ObliqueBayAxis) = 3;
  r.c(ConstSlot::RowSpacing) = -1.5;
  SetSectionLayoutOptions(r);
  EXPECT_EQ(r.option(OptionSlot::SegmentFrames), 1);
  EXPECT_EQ(r.option(OptionSlot::RowLayout), 1);
}

}  // namespace
}  // namespace vx
