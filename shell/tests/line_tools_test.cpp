#include "shell/line_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/prompts.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

class LineTools : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    SetDisplayDecimals(4);
    KeptInterpolateValues() = {NoVal, NoVal, NoVal, NoVal, NoVal, NoVal};
    script.SetEcho([this](const std::string& line) { shown.push_back(line); });
  }
  void TearDown() override {
    script.SetEcho(nullptr);
    Scripted::TearDown();
  }
  // Types the two given points (0, 0) and (10, 20).
  static DialogAnswer& Given(DialogAnswer& a) {
    return a.Text(102, "0").Text(104, "0").Text(106, "10").Text(108, "20");
  }
  std::vector<std::string> shown;
};

TEST_F(LineTools, InterpolateCompletesYFromXAndXFromTypedY) {
  DialogAnswer& a = script.Dialog("POLATE").ExpectTitle("Linear interpolation");
  Given(a).Text(112, "2.5").Show(114).Text(114, "5").Show(112)
      // With X set, clearing Y refills it from X.
      .Text(112, "7.5").Text(114, "").Show(114).Ok();
  InterpolateCommand();
  EXPECT_EQ(shown, (std::vector<std::string>{"show 114: 5.0000", "show 112: 2.5000",
                                             "show 114: 15.0000"}));
  const InterpolateValues& v = KeptInterpolateValues();
  EXPECT_EQ(v.x, 7.5);
  EXPECT_EQ(v.y, 15.0);
}

TEST_F(LineTools, InterpolateSolvesOnceForEachTypedChange) {
  // A second solve started by the solver's own writing of Y would take X
  // back from the rounded Y (0.6667 gives 0.33335) and rewrite X.
  DialogAnswer& a = script.Dialog("POLATE");
  Given(a).Text(112, "0.33333").Show(112).Show(114).Ok();
  InterpolateCommand();
  EXPECT_EQ(shown, (std::vector<std::string>{"show 112: 0.33333", "show 114: 0.6667"}));
  EXPECT_EQ(KeptInterpolateValues().x, 0.33333);
}

TEST_F(LineTools, PriorityYKeepsYAndMovesX) {
  DialogAnswer& a = script.Dialog("POLATE");
  Given(a).Text(112, "1").Click(115);
  a.Text(112, "3").Show(112).Show(114).Ok();
  // Typing X = 3 with the box ticked: Y (2) stays and X follows it.
  InterpolateCommand();
  EXPECT_EQ(shown, (std::vector<std::string>{"show 112: 1.0000", "show 114: 2.0000"}));
}

TEST_F(LineTools, InterpolateSpecialCasesAndKeptValues) {
  // X1 equal to X2: the mean of Y1 and Y2.
  script.Dialog("POLATE").Text(102, "4").Text(104, "1").Text(106, "4").Text(108, "3")
      .Text(112, "9").Show(114).Ok();
  InterpolateCommand();
  // Reopened: the kept values are shown; with a given point incomplete,
  // typing X changes nothing else.
  script.Dialog("POLATE").ExpectText(102, "4.0000").ExpectText(114, "2.0000")
      .Text(108, "").Text(112, "1").Show(114).Ok();
  InterpolateCommand();
  EXPECT_EQ(shown, (std::vector<std::string>{"show 114: 2.0000", "show 114: 2.0000"}));
  EXPECT_EQ(KeptInterpolateValues().y2, NoVal);
  EXPECT_EQ(KeptInterpolateValues().x, 1.0);
}

TEST_F(LineTools, XingShowsTheCrossingOfTheInfiniteLines) {
  struct Case {
    const char* p[8];
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {{"0", "0", "10", "10", "0", "10", "10", "0"}, "5.0000", "5.0000"},
      // Beyond the given points.
      {{"0", "0", "1", "1", "10", "0", "11", "0"}, "0.0000", "0.0000"},
      // A vertical line: its X and the other line's Y there.
      {{"3", "0", "3", "8", "0", "1", "10", "21"}, "3.0000", "7.0000"},
      // Parallel lines, and a field left empty.
      {{"0", "0", "1", "1", "0", "1", "1", "2"}, "", ""},
      {{"0", "0", "10", "10", "0", "10", "10", ""}, "", ""},
  };
  const int ids[8] = {102, 104, 106, 108, 111, 113, 115, 117};
  for (const Case& c : cases) {
    shown.clear();
    DialogAnswer& a = script.Dialog("XING").ExpectTitle("Intersection of two lines");
    for (int i = 0; i < 8; ++i) a.Text(ids[i], c.p[i]);
    a.Show(120).Show(122).Ok();
    XingCommand();
    EXPECT_EQ(shown, (std::vector<std::string>{std::string("show 120: ") + c.x,
                                               std::string("show 122: ") + c.y}))
        << c.p[0] << " " << c.p[7];
  }
  // Every run starts empty.
  script.Dialog("XING").ExpectText(102, "").ExpectText(117, "").ExpectText(120, "").Ok();
  XingCommand();
}

}  // namespace
