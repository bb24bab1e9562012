/*
 * Checks how part slots divide the starboard and port sides between them, and how the work arrays
 * of a part are sized from its kind and line count.
 */
#include <gtest/gtest.h>

#include "model/dataset.h"

using namespace vx;

TEST(DataSet, SinglePartsSupplyBothSidesAndPairsSplitThem) {
  DataSet set;
  for (int i = 0; i < BodyNameSlots; ++i) {
    EXPECT_EQ(set.PartUsesStarboard[i], 1);
    EXPECT_EQ(set.PartUsesPort[i], 1);
    EXPECT_EQ(set.PartPartner[i], -1);
  }
  SetPartPair(set, 1);
  EXPECT_EQ(set.PartUsesStarboard[1], 1);
  EXPECT_EQ(set.PartUsesPort[1], 0);
  EXPECT_EQ(set.PartPartner[1], 2);
  EXPECT_EQ(set.PartUsesStarboard[2], 0);
  // Slot 2 takes the port side that slot 1 gave up, so the pair still covers each side once.
  EXPECT_EQ(set.PartUsesPort[2], 1);
  EXPECT_EQ(set.PartPartner[2], 1);
  SetSinglePart(set, 2);
  EXPECT_EQ(set.PartUsesStarboard[2], 1);
  EXPECT_EQ(set.PartUsesPort[2], 1);
  EXPECT_EQ(set.PartPartner[2], -1);
  // A pair cannot start in the last slot.
  SetPartPair(set, BodyNameSlots - 1);
  EXPECT_EQ(set.PartPartner[BodyNameSlots - 1], -1);
}

TEST(DataSet, WorkArraysFollowThePart) {
  DataSet set;
  set.parts[0].kind = BodyKind::Strips;
  set.parts[0].lines.resize(17);  // 3 strips
  set.parts[1].kind = BodyKind::Bottom;
  set.parts[1].lines.resize(7);
  ASSERT_EQ(PrepareWorkArrays(set, 0), 1);
  ASSERT_EQ(PrepareWorkArrays(set, 1), 1);
  EXPECT_EQ(set.values[0].size(), 17u);
  // Seventeen lines are 3 * 5 + 2, hence three strips.
  EXPECT_EQ(set.frames[0].stripCount, 3);
  EXPECT_EQ(set.frames[0].segments.size(), 3u);
  EXPECT_EQ(set.values[1].size(), 7u);
  EXPECT_EQ(set.frames[1].stripCount, 2);
  // Part indices end at MaxBodies - 1, so this one is refused.
  EXPECT_EQ(PrepareWorkArrays(set, MaxBodies), 0);
}
