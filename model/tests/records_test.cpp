/*
 * Checks the numbered value tables of Records at three moments: after construction, after
 * DefaultsReset and after ResetRequest. The first two share one table of expected values per unit
 * system, while the last is concerned with what a single request leaves behind. Many checks use
 * bare slot numbers instead of the names, which ties the names to their positions. To show what a
 * reset leaves alone, the tests first fill the tables with values that differ from the presets.
 */
#include "model/records.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

struct UnitCase {
  UnitSystem units;
  double step, increment, plotScale, tolerance;
  int precision;
  double plotWidth, plotHeight;
};

// In each row the increment is a tenth of the step. The lengths of the millimetric row are the
// metric ones times 1000, such as 0.025 and 25; the precision does not scale and drops from 5 to
// 3.
const UnitCase kUnits[] = {
    {UnitSystem::English, 1.0, 0.1, 5.0, 0.0001, 4, 10.15, 7.8},
    {UnitSystem::Metric, 0.025, 0.0025, 0.2, 0.0000025, 5, 0.2578, 0.1981},
    {UnitSystem::Millimetric, 25.0, 2.5, 200.0, 0.0025, 3, 257.8, 198.1},
};

void ExpectUnitValues(const Records& r, const UnitCase& u) {
  EXPECT_DOUBLE_EQ(r.c(ConstSlot::Step), u.step);
  EXPECT_DOUBLE_EQ(r.c(ConstSlot::Increment), u.increment);
  EXPECT_DOUBLE_EQ(r.c(ConstSlot::PlotScale), u.plotScale);
  EXPECT_DOUBLE_EQ(r.c(ConstSlot::Tolerance), u.tolerance);
  EXPECT_EQ(r.ic(IntSlot::Precision), u.precision);
  EXPECT_DOUBLE_EQ(r.plotArea.width, u.plotWidth);
  EXPECT_DOUBLE_EQ(r.plotArea.height, u.plotHeight);
}

TEST(Records, StartValuesInEveryUnitSystem) {
  for (const UnitCase& u : kUnits) {
    SCOPED_TRACE(static_cast<int>(u.units));
    const Records r(u.units);
    ExpectUnitValues(r, u);
    EXPECT_EQ(r.precision, u.precision);
    EXPECT_EQ(r.fieldWidth, 10);

    // Unit-free presets; every other slot starts at 0.
    const std::pair<int, double> constants[] = {
        {2, u.increment}, {6, u.step}, {12, 10.0}, {14, 0.3}, {15, u.plotScale},
        {36, u.tolerance}, {39, 1.0}, {52, 0.06}, {62, 2.0}};
    // The whole array is walked, so a slot missing from the list must be 0. A new preset therefore
    // has to be added to the list as well.
    for (int i = 0; i < ConstantsSize; ++i) {
      double want = 0.0;
      for (const auto& [slot, value] : constants)
        if (slot == i) want = value;
      EXPECT_DOUBLE_EQ(r.c(i), want) << "Constants[" << i << "]";
    }
    const std::pair<int, int> ints[] = {{7, 10}, {8, 20},  {9, 5},  {10, 5},
                                        {11, 30}, {14, 1}, {16, 10}, {24, u.precision},
                                        {25, 10}, {26, 4}, {27, 4}};
    for (int i = 0; i < IntConstantsSize; ++i) {
      int want = 0;
      for (const auto& [slot, value] : ints)
        if (slot == i) want = value;
      EXPECT_EQ(r.ic(i), want) << "IntConstants[" << i << "]";
    }
    for (int i = 0; i < OutputOptionsSize; ++i) EXPECT_EQ(r.option(i), i == 5 ? 1 : 0) << i;
    for (int v : r.outputRequest) EXPECT_EQ(v, 0);
    for (int v : r.objectFlags) EXPECT_EQ(v, 0);
    EXPECT_EQ(r.requestName, "ALL");
  }
}

TEST(Records, DefaultsResetSetsTheUnitValuesAndLeavesTheUsersOwn) {
  for (const UnitCase& u : kUnits) {
    SCOPED_TRACE(static_cast<int>(u.units));
    Records r;  // started in English, then switched
    r.units = u.units;
    // No expected unit value is 7, so a slot that still holds 7 afterwards was not touched by the
    // reset.
    for (double& v : r.constants) v = 7.0;
    for (int& v : r.intConstants) v = 7;
    r.precision = 6;
    r.fieldWidth = 12;
    r.plotArea = {1, 1};
    DefaultsReset(r);
    ExpectUnitValues(r, u);
    // The station, the BL/WL query's lines, the waterplane and the
    // hydrostatics' attitude start again from 0.
    for (int slot : {3, 8, 9, 18, 21, 34, 35}) EXPECT_EQ(r.c(slot), 0.0) << slot;
    EXPECT_EQ(r.c(12), 10.0);
    // Bunch, CCC, Row spacing, Surface offset, the range and the FS range
    // keep what they held.
    for (int slot : {4, 7, 10, 11, 14, 24, 28, 39}) EXPECT_EQ(r.c(slot), 7.0) << slot;
    EXPECT_EQ(r.ic(IntSlot::StationCount), 7);
    EXPECT_EQ(r.ic(IntSlot::Field), 7);
    EXPECT_EQ(r.precision, 6);  // the precision in use changes only via its copy
    EXPECT_EQ(r.fieldWidth, 12);
  }
}

TEST(Records, ResetRequestClearsOneRequest) {
  Records r;
  r.c(ConstSlot::RangeFore) = 12.5;
  r.c(ConstSlot::RangeAft) = 300;
  r.c(ConstSlot::SurfaceOffset) = 0.5;
  r.c(ConstSlot::QueryWl) = 4;
  r.c(ConstSlot::QueryBl) = 5;
  r.c(ConstSlot::ChordFrom) = 0.2;
  r.c(ConstSlot::ChordTo) = 0.8;
  r.ic(IntSlot::BodyStations) = 3;
  r.ic(IntSlot::WingStations) = 4;
  r.ic(IntSlot::RequestCounter) = 5;
  // Everything is switched on first, so an option or flag the reset overlooks would remain 1.
  for (int& v : r.outputOptions) v = 1;
  for (int& v : r.objectFlags) v = 1;
  r.request(RequestSlot::Save) = 1;
  r.SetFileName(0, "BODY.LFT");
  r.SetFileName(1, "OUT.DXF");
  r.outputNameGiven = true;
  r.requestName = "MB";

  ResetRequest(r, false);
  // Options 89 and 110 join option 5 here, although a new Records starts with option 5 alone.
  for (int i = 0; i < OutputOptionsSize; ++i)
    EXPECT_EQ(r.option(i), i == 5 || i == 89 || i == 110 ? 1 : 0) << i;
  for (int v : r.objectFlags) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.request(RequestSlot::Save), 0);
  // The range outlives the request, while the surface offset returns to 0 and the chord limits to
  // the full span from 0 to 1.
  EXPECT_EQ(r.c(16), 12.5);
  EXPECT_EQ(r.c(17), 300.0);
  EXPECT_EQ(r.c(28), 0.0);
  EXPECT_EQ(r.c(42), 0.0);
  EXPECT_EQ(r.c(43), 1.0);
  EXPECT_EQ(r.c(8), 4.0);  // no bodies: the query values stay
  EXPECT_EQ(r.ic(2) + r.ic(5) + r.ic(12), 0);
  // The name in slot 0 survives for the next request; the one in slot 1 is dropped together with
  // the mark that it was given.
  EXPECT_EQ(r.fileNames[0], "BODY.LFT");
  EXPECT_EQ(r.fileNames[1], "");
  EXPECT_FALSE(r.outputNameGiven);
  EXPECT_EQ(r.requestName, "MB");

  r.option(OptionSlot::ShowSolid) = 0;
  ResetRequest(r, true);
  // With bodies present the query lines become NoHit; the first reset, without bodies, had left
  // them at 4 and 5.
  EXPECT_EQ(r.c(8), NoHit);
  EXPECT_EQ(r.c(9), NoHit);
  EXPECT_EQ(r.option(OptionSlot::ShowSolid), 0);  // kept as it was, not preset again
}

TEST(Records, FileNamesKeepTheirLimit) {
  Records r;
  EXPECT_TRUE(r.SetFileName(2, std::string(254, 'a')));
  EXPECT_EQ(r.fileNames[2].size(), 254u);
  // False here does not mean that nothing was stored: the name is cut to 254 characters and
  // replaces the old one.
  EXPECT_FALSE(r.SetFileName(2, std::string(300, 'b')));
  EXPECT_EQ(r.fileNames[2], std::string(254, 'b'));
  // The name is short, so it is the slot number that is refused.
  EXPECT_FALSE(r.SetFileName(20, "x"));
}

}  // namespace
