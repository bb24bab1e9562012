// The sections of the demo data set, fuselage and nacelle traced as one
// outline, where the nacelle joins the fuselage.
#include <gtest/gtest.h>

#include <array>

#include "formats/dirs.h"
#include "formats/lft_file.h"
#include "geometry/csec.h"
#include "geometry/tests/outline_checks.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

class DemoSections : public Scripted {};

TEST_F(DemoSections, SectionsThroughTheNacelleNeverCrossThemselves) {
  DataSet set;
  const std::string demo = VX_CONTOURS_FIXTURES "/../../../demo/";
  ASSERT_EQ(ReadLft(demo + "FUSELAGE.LFT", set.parts[0], DirSettings{}), 1);
  ASSERT_EQ(ReadLft(demo + "NACELLE.LFT", set.parts[1], DirSettings{}), 1);
  set.BodyCount = 2;
  for (int i = 0; i < 2; ++i) {
    SetSinglePart(set, i);
    PrepareWorkArrays(set, i);
  }
  set.SymmetricSet = 0;  // the nacelle is on the starboard side only
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  constants[2] = 0.1;  // the demo's Increment
  CSecRequest rq;
  rq.constants = constants;
  rq.intConstants = ints;
  rq.options = options;
  const SectionParts parts = PartsOf(set);
  CSec sec;
  for (double fs = 100; fs <= 220; fs += 5) {
    SCOPED_TRACE(fs);
    ASSERT_EQ(GetCSec(parts, fs, sec, rq, false), 1);
    const std::vector<Point2> ring = testing::ClosedOutline(sec);
    ASSERT_GT(ring.size(), 100u);
    EXPECT_EQ(testing::CrossingEdges(ring), 0);
    // Up to its aft end (FS 180) the nacelle (BL 40 and out) is part of the outline.
    double widest = 0;
    for (const Point3& p : sec.starboard) widest = std::max(widest, p.y);
    if (fs < 180) {
      EXPECT_GT(widest, 40);
    }
  }
}

}  // namespace
}  // namespace vx
