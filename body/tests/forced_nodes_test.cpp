// The Forced nodes dialog as GetCSec asks for it through the request: the
// rows split the starboard side at the snapped endpoint, a replay rebuilds
// the same stretches from the kept rows, and one row or Cancel fails the
// section.
#include <gtest/gtest.h>

#include <cmath>

#include "body/oblique_sections_command.h"
#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/tests/panelled_request.h"
#include "geometry/tests/section_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

class ForcedNodesTest : public Scripted, protected PanelledRequest {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    rq.askForcedNodes = Ask;
  }
  static bool Ask(ForcedNodeRows& rows) { return AskForcedNodes(nullptr, rows); }
};

TEST_F(ForcedNodesTest, TwoRowsSplitTheSideAtTheSnappedEndpoint) {
  script.Dialog("FORCENOD").ExpectTitle("Forced nodes").Text(200, "10").Text(300, "5,2").Text(201, "8").Ok();
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_EQ(sec.starboard.size(), 19u);
  const ForcedNodes& f = StarboardForcedNodes();
  ASSERT_EQ(f.count, 2);
  EXPECT_EQ(f.panels[0], 10);
  EXPECT_EQ(f.panels[1], 8);
  const Point2 snapped = f.points[1];
  EXPECT_NEAR(Radius(snapped.x, snapped.y), 10, 1e-3);
  EXPECT_GT(snapped.x, 5);
  EXPECT_GT(snapped.y, 2);
  // The forced node is node 10, exactly.
  EXPECT_EQ(sec.starboard[10].y, snapped.x);
  EXPECT_EQ(sec.starboard[10].z, snapped.y);
  // A replay rebuilds the same stretches without the dialog.
  rq.replaying = true;
  CSec again;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, again, rq, false), 1);
  ASSERT_EQ(again.starboard.size(), 19u);
  EXPECT_EQ(again.starboard[10].y, sec.starboard[10].y);
}

TEST_F(ForcedNodesTest, OneRowOrCancelFailsTheSection) {
  script.Dialog("FORCENOD").Text(200, "12").Ok();
  CSec sec;
  EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 0);
  EXPECT_TRUE(sec.starboard.empty());
  script.Dialog("FORCENOD").Text(200, "12").Text(300, "1,1").Text(201, "3").Cancel();
  EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 0);
}

TEST_F(ForcedNodesTest, RowsEndAtTheFirstMissingEndpoint) {
  // Three panel rows but only the first endpoint: the third stretch would
  // start nowhere, so two stretches are made.
  script.Dialog("FORCENOD").Text(200, "4").Text(300, "0,-10").Text(201, "5").Text(202, "6").Ok();
  ForcedNodes record;
  SectionParts parts = PartsOf(set);
  SectionBox box;
  ExtentParts which;
  SegmentFrame(parts, 50, box, which);
  EXPECT_EQ(ForcedNodesFromRows(1e-4, parts, record, Ask), 2);
  EXPECT_EQ(KeptForcedNodeRows().rowCount, 2);
}

// A word in a row that is read is refused, naming the segment and the box,
// and the dialog stays open with what was typed (Cancel then fails the
// section); rows after the first empty one are not read.
TEST_F(ForcedNodesTest, AWordInARowIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    int id;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {200, "ten", "Segment 1 Number of panels: \"ten\" is not a whole number from 1 to 100000"},
      {301, "5,x", "Segment 2 Endpoint BL,WL: \"5,x\" is not a number"},
      {300, "a,2", "Segment 1 Endpoint BL,WL: \"a,2\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DialogAnswer& d = script.Dialog("FORCENOD");
    d.Text(200, "10").Text(300, "5,2").Text(201, "8").Text(301, "6,1").Text(203, "nine").Text(c.id, c.typed).Ok();
    script.Message(MsgResult::Ok, c.message);
    d.Cancel();
    CSec sec;
    EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

}  // namespace
