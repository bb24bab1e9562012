#include "shell/constants_dialog.h"

#include <gtest/gtest.h>


#include "platform/prompts.h"
#include "platform/resources.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

class ConstantsDialog : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
  }
};

TEST(ConstantsTemplate, HasAnEditForEveryEntry) {
  const res::DialogTemplate* t = res::Embedded().FindDialog("CONSTANTS");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "Constants");
  for (int id = 100; id <= 112; ++id) {
    const res::ControlTemplate* c = t->Find(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->kind, res::ControlKind::Edit) << id;
  }
}

TEST(ConstantsText, ConversionsReadTheWholeField) {
  EXPECT_EQ(TextToDouble("  2.5 "), 2.5);
  EXPECT_EQ(TextToDouble("+1e2"), 100.0);
  EXPECT_EQ(TextToDouble("-.5"), -0.5);
  // No leading number is taken from text that is none.
  EXPECT_EQ(TextToDouble("2.5abc"), 0.0);
  EXPECT_EQ(TextToDouble("abc"), 0.0);
  EXPECT_EQ(TextToDouble("nan"), 0.0);
}

TEST_F(ConstantsDialog, ShowsTheDefaultsAndCancelChangesNothing) {
  Records r;
  r.c(ConstSlot::Start) = 3.25;
  r.precision = 5;  // in use, but not yet copied into IntConstants[24]
  r.ic(IntSlot::Precision) = 4;
  const Records before = r;
  script.Dialog("CONSTANTS")
      .ExpectTitle("Constants")
      .ExpectText(100, "0.10000")
      .ExpectText(101, "1.00000")
      .ExpectText(102, "3.25000")
      .ExpectText(104, "1.00000")
      .ExpectText(107, "30")
      .ExpectText(108, "10")
      .ExpectText(109, "5")
      .ExpectText(110, "0.000100")
      .ExpectText(111, "0.00000")
      .ExpectText(112, "0.00,0.00,0.00")
      .Text(101, "7")
      .Cancel();
  ConstantsCommand(r);
  EXPECT_EQ(r.constants, before.constants);
  EXPECT_EQ(r.ic(IntSlot::Precision), 5);  // refreshed from the value in use
  EXPECT_EQ(r.ic(IntSlot::Field), 10);
  EXPECT_EQ(DisplayDecimals(), 5);
  SetDisplayDecimals(4);
}

TEST_F(ConstantsDialog, OkStoresTypedValues) {
  Records r;
  r.c(ConstSlot::RangeFore) = 12.5;
  r.c(ConstSlot::RangeAft) = 480;
  r.centerOfGravity = {1, 2, 3};
  DialogAnswer& d = script.Dialog("CONSTANTS");
  d.ExpectText(112, "1.00,2.00,3.00")
      .Text(100, " 0.05")
      .Text(101, "2.5 in")
      .Text(102, "")
      .Text(103, "")
      .Text(104, "2")
      .Text(105, "abc")
      .Text(106, "40")
      .Text(107, "")
      .Text(108, "12")
      .Text(109, "3")
      .Text(110, "0.001")
      .Text(111, "0.25")
      .Text(112, "5")
      .Ok();
  // A word where a number belongs is refused, naming the box; the dialog
  // stays open with every box as typed.
  script.Message(MsgResult::Ok, "Step: \"2.5 in\" is not a number");
  d.Text(101, "2.5").Ok();
  script.Message(MsgResult::Ok, "CCC: \"abc\" is not a number");
  d.Text(105, "0").Ok();
  // An emptied count is no count: it is refused with its range, not kept.
  script.Message(MsgResult::Ok, "Station count is empty: type a whole number from 2 to 100000");
  d.Text(107, "31").Ok();
  ConstantsCommand(r);
  EXPECT_EQ(r.c(ConstSlot::Increment), 0.05);
  EXPECT_EQ(r.c(ConstSlot::Step), 2.5);
  EXPECT_EQ(r.c(ConstSlot::Start), 12.5);  // empty: the FS range
  EXPECT_EQ(r.c(ConstSlot::Stop), 480.0);
  EXPECT_DOUBLE_EQ(r.c(ConstSlot::Bunch), 0.6);
  EXPECT_EQ(r.c(ConstSlot::Ccc), 0.0);
  EXPECT_EQ(r.c(ConstSlot::RowSpacing), 40.0);
  EXPECT_EQ(r.ic(IntSlot::StationCount), 31);
  EXPECT_EQ(r.fieldWidth, 12);
  EXPECT_EQ(r.precision, 3);
  EXPECT_EQ(r.ic(IntSlot::Field), 12);
  EXPECT_EQ(r.ic(IntSlot::Precision), 3);
  EXPECT_EQ(r.c(ConstSlot::Tolerance), 0.001);
  EXPECT_EQ(r.c(ConstSlot::SurfaceOffset), 0.25);
  EXPECT_EQ(r.centerOfGravity.x, 5.0);  // the missing components become 0
  EXPECT_EQ(r.centerOfGravity.y, 0.0);
  EXPECT_EQ(r.centerOfGravity.z, 0.0);
  SetDisplayDecimals(4);

  // Precision 3 shows C of G with one decimal.
  script.Dialog("CONSTANTS").ExpectText(112, "5.0,0.0,0.0").ExpectText(104, "2.000").Cancel();
  ConstantsCommand(r);
  SetDisplayDecimals(4);
}

// A Step, Increment or Tolerance of 0 or less never reaches the end of a
// range or stalls the cuts, and a negative Bunch makes the nodes NaN: each
// is refused with the dialog kept open and nothing taken, and the value
// typed in its place is. Bunch 0 is no bunching at all and is taken.
TEST_F(ConstantsDialog, RefusedRealKeepsTheDialogForCorrection) {
  struct Case {
    int id;
    const char* text;
    const char* message;    // null: taken at once
    const char* corrected;  // typed after the refusal
    int slot;
    double stored;
  };
  const Case cases[] = {
      {101, "0", "Step must be greater than 0: 0 was typed", "2", ConstSlot::Step, 2.0},
      {101, "-2", "Step must be greater than 0: -2 was typed", "2", ConstSlot::Step, 2.0},
      {100, "0", "Increment must be greater than 0: 0 was typed", "0.5", ConstSlot::Increment, 0.5},
      {100, "-0.1", "Increment must be greater than 0: -0.1 was typed", "0.5", ConstSlot::Increment, 0.5},
      {110, "0", "Tolerance must be greater than 0: 0 was typed", "0.002", ConstSlot::Tolerance, 0.002},
      {110, "-0.001", "Tolerance must be greater than 0: -0.001 was typed", "0.002", ConstSlot::Tolerance, 0.002},
      {104, "-1", "Bunch must not be below 0: -1 was typed", "2", ConstSlot::Bunch, 0.6},
      {104, "0", nullptr, nullptr, ConstSlot::Bunch, 0.0},
      {110, "0.002", nullptr, nullptr, ConstSlot::Tolerance, 0.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Records r;
    DialogAnswer& d = script.Dialog("CONSTANTS");
    d.Text(c.id, c.text).Text(106, "8").Ok();
    if (c.message) {
      script.Message(MsgResult::Ok, c.message);
      d.Text(c.id, c.corrected).Ok();
    }
    ConstantsCommand(r);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_DOUBLE_EQ(r.c(c.slot), c.stored);
    EXPECT_EQ(r.c(ConstSlot::RowSpacing), 8.0);  // the other fields are taken with it
  }
  SetDisplayDecimals(4);
}

// A value too long for its box in fixed form (1e308 has 309 digits) is
// shown in exponent form and reads back as itself; the others keep their
// fixed form at the precision.
TEST_F(ConstantsDialog, ShowsHugeValuesReadably) {
  Records r;
  r.c(ConstSlot::Step) = 1e308;
  r.c(ConstSlot::Stop) = 123456789.5;
  r.c(ConstSlot::SurfaceOffset) = -2.5e30;
  r.c(ConstSlot::Tolerance) = 1e300;
  script.Dialog("CONSTANTS")
      .ExpectText(101, "1e+308")
      .ExpectText(103, "123456789.5000")
      .ExpectText(111, "-2.5e+30")
      .ExpectText(110, "1e+300")
      .ExpectText(100, "0.1000")
      .Cancel();
  ConstantsCommand(r);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(r.c(ConstSlot::Step), 1e308);
  EXPECT_EQ(r.c(ConstSlot::SurfaceOffset), -2.5e30);
  SetDisplayDecimals(4);
}

// Each of the C of G numbers is checked as a box of its own: one that is no
// finite number is refused by its axis and the dialog stays open with the
// text; the triple is stored only when all of it reads.
TEST_F(ConstantsDialog, CenterOfGravityRefusesEachValueThatIsNoNumber) {
  struct Case {
    const char* text;
    const char* message;  // null: taken
    Point3 stored;
  };
  const Case cases[] = {
      {"abc", "C of G FS: \"abc\" is not a number", {1, 2, 3}},
      {"5,nan,1e999", "C of G BL: \"nan\" is not a number", {1, 2, 3}},
      {"5,6,1e999", "C of G WL: \"1e999\" is not a number", {1, 2, 3}},
      {"5 6 7 x", "C of G: \"x\" is not a number", {1, 2, 3}},
      {"5;-6, 1e2", nullptr, {5, -6, 100}},
      {"  ", nullptr, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Records r;
    r.centerOfGravity = {1, 2, 3};
    DialogAnswer& d = script.Dialog("CONSTANTS");
    d.Text(112, c.text).Ok();
    if (c.message) {
      script.Message(MsgResult::Ok, c.message);
      d.Cancel();
    }
    ConstantsCommand(r);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(r.centerOfGravity.x, c.stored.x);
    EXPECT_EQ(r.centerOfGravity.y, c.stored.y);
    EXPECT_EQ(r.centerOfGravity.z, c.stored.z);
  }
  SetDisplayDecimals(4);
}

}  // namespace
