#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

struct DblCase {
  const char* typed;  // nullptr: press Cancel; "<esc>": press Esc
  int result;
  double value;
};

void PrintTo(const DblCase& c, std::ostream* os) { *os << (c.typed ? c.typed : "<cancel>"); }

class GetDblTest : public Scripted, public ::testing::WithParamInterface<DblCase> {};

TEST_P(GetDblTest, ReadsTheField) {
  const DblCase& c = GetParam();
  auto& a = script.Dialog("GETDBL").ExpectTitle("Set FS").ExpectText(100, "7.50");
  if (!c.typed) {
    a.Cancel();
  } else if (std::string(c.typed) == "<esc>") {
    a.Escape();
  } else {
    a.Text(100, c.typed).Ok();
  }
  double v = 7.5;
  EXPECT_EQ(GetDbl(&v, "Set FS", 2), c.result);
  EXPECT_DOUBLE_EQ(v, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetDblTest,
                         ::testing::Values(DblCase{"2.5", 1, 2.5},          // typed number
                                           DblCase{nullptr, 0, 7.5},        // Cancel
                                           DblCase{"<esc>", 0, 7.5},        // Esc
                                           DblCase{"", 0, 7.5},             // emptied field counts as cancel
                                           DblCase{"  12.5 ", 1, 12.5},     // blanks around the number
                                           DblCase{"12345678.90123", 1, 12345678.90123},  // read whole, not cut
                                           DblCase{"0000000000000000000000000000000000000000000000000000000000000002.5", 1, 2.5}));

TEST_F(Scripted, GetIntReadsSignedTruncatedAndLimitedNumbers) {
  struct {
    const char* typed;
    int result;
    int value;
  } cases[] = {{"-7", 1, -7},
               {"+3", 1, 3},
               {"", 0, 42},
               // Leading zeros do not push the number out of the box.
               {"00000000000000000000000000000000000000000000000000000000000000005", 1, 5}};
  for (const auto& c : cases) {
    script.Dialog("GETINT").ExpectTitle("Strip number").ExpectText(100, "42").Text(100, c.typed).Ok();
    int v = 42;
    EXPECT_EQ(GetInt(&v, "Strip number"), c.result) << c.typed;
    EXPECT_EQ(v, c.value) << c.typed;
  }
}

// Text that is no number (or no whole number where one is asked for) is
// refused by the prompt's name, and the prompt stays open with it: the
// value changes only when a number is typed.
TEST_F(Scripted, PromptsRefuseTextThatIsNoNumber) {
  struct {
    const char* dialog;
    int id;
    const char* typed;
    const char* message;
  } cases[] = {
      {"GETDBL", 100, "abc", "Set FS: \"abc\" is not a number"},
      {"GETDBL", 100, "12.5mm", "Set FS: \"12.5mm\" is not a number"},
      {"GETDBL", 100, "nan", "Set FS: \"nan\" is not a number"},
      {"GETDBL", 100, "   ", "Set FS: \"   \" is not a number"},
      {"GETINT", 100, "3.9", "Strip number: \"3.9\" is not a whole number"},
      {"GETINT", 100, "3.0", "Strip number: \"3.0\" is not a whole number"},
      {"GETINT", 100, "1e1", "Strip number: \"1e1\" is not a whole number"},
      {"GETINT", 100, "9999999999", "Strip number: \"9999999999\" is outside -2147483648 to 2147483647"},
      {"GETINT", 100, "12345678901234", "Strip number: \"12345678901234\" is outside -2147483648 to 2147483647"},
      // Read whole: what follows the digits is not lost past a length.
      {"GETINT", 100, "000000000000000000000000000000000000000000000000000000000000005x",
       "Strip number: \"000000000000000000000000000000000000000000000000000000000000005x\" is not a number"},
      {"GETDBL", 100, "000000000000000000000000000000000000000000000000000000000000005x",
       "Set FS: \"000000000000000000000000000000000000000000000000000000000000005x\" is not a number"},
      {"GETANGLE", 100, "45deg", "Angle (degrees): \"45deg\" is not a number"},
      {"GETCOOR2", 103, "1,5", "Y: \"1,5\" is not a number"},
      {"GETCURV", 100, "--1", "Curvature: \"--1\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.typed);
    DialogAnswer& a = script.Dialog(c.dialog);
    a.Text(c.id, c.typed).Ok();
    script.Message(MsgResult::Ok, c.message);
    a.Text(c.id, "2").Ok();
    double v = 7.5, xy[2] = {7.5, 7.5};
    int n = 42;
    const std::string d = c.dialog;
    const int result = d == "GETDBL"     ? GetDbl(&v, "Set FS", 2)
                       : d == "GETINT"   ? GetInt(&n, "Strip number")
                       : d == "GETANGLE" ? GetAngle(&v)
                       : d == "GETCOOR2" ? GetCoor2(xy)
                                         : GetCurv(nullptr, &v);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(d == "GETINT" ? n : d == "GETCOOR2" ? xy[1] : v, 2);
  }
}

// A dialog whose OK checks both boxes of GETCOOR2, as the command dialogs
// check theirs, and ends only when they hold numbers (or nothing).
class CheckedPair : public Dialog {
 public:
  explicit CheckedPair(bool disableY) : Dialog("GETCOOR2"), disableY_(disableY) {}
  bool OnInitDialog() override {
    if (disableY_) {
      SetItemText(103, "word");  // left from before the box was disabled
      EnableItem(103, false);
    }
    return true;
  }
  void OnOK() override {
    if (CheckNumberBoxes(*this, {102, 103})) EndDialog(IDOK);
  }

 private:
  bool disableY_;
};

// A box is named by the caption before it; an empty box and a disabled one
// pass; anything else that is no finite number, blanks alone among it, is
// refused as ReadNumberBox refuses it, and the dialog stays open with it.
TEST_F(Scripted, CheckNumberBoxesRefusesWordsByTheBoxCaption) {
  struct {
    const char* x;
    const char* y;
    bool disableY;
    const char* message;  // null: OK ends the dialog at once
  } cases[] = {
      {" 12 ", "1e3", false, nullptr},
      {"", "", false, nullptr},
      {"1", "   ", false, "Y: \"   \" is not a number"},
      {"-0.5", "", true, nullptr},
      {"12x", "1", false, "X: \"12x\" is not a number"},
      {"1", "inf", false, "Y: \"inf\" is not a number"},
      {"1", "1,5", false, "Y: \"1,5\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    DialogAnswer& a = script.Dialog("GETCOOR2");
    if (!c.disableY) a.Text(103, c.y);
    a.Text(102, c.x).Ok();
    if (c.message) {
      script.Message(MsgResult::Ok, c.message);
      a.Text(102, "1").Text(103, "2").Ok();
    }
    CheckedPair d(c.disableY);
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

TEST_F(Scripted, EmptiedFieldKeepsTheValueAndConfirmsInAngleCoorAndCurv) {
  SetDisplayDecimals(3);
  script.Dialog("GETANGLE").ExpectText(100, "45.000").Text(100, "").Ok();
  double angle = 45;
  EXPECT_EQ(GetAngle(&angle), 1);
  EXPECT_EQ(angle, 45);

  script.Dialog("GETCOOR2").ExpectText(102, "1.000").ExpectText(103, "2.000").Text(102, "").Text(103, "5.25").Ok();
  double xy[2] = {1, 2};
  EXPECT_EQ(GetCoor2(xy), 1);
  EXPECT_EQ(xy[0], 1);
  EXPECT_EQ(xy[1], 5.25);

  script.Dialog("GETCURV").Text(100, "").Ok();
  double k = 0.125;
  EXPECT_EQ(GetCurv(nullptr, &k), 1);
  EXPECT_EQ(k, 0.125);

  script.Dialog("GETCURV").Text(100, "0.5").Cancel();
  EXPECT_EQ(GetCurv(nullptr, &k), 0);
  EXPECT_EQ(k, 0.125);
  SetDisplayDecimals(4);
}

// A prompt given a range keeps a number outside it, or no whole number,
// open for correction and says the range.
TEST_F(Scripted, GetIntWithARangeSaysItAndStaysOpen) {
  struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"0", "Strip number: \"0\" is outside 1 to 2"},
      {"3", "Strip number: \"3\" is outside 1 to 2"},
      {"2.5", "Strip number: \"2.5\" is not a whole number from 1 to 2"},
      {"1e1", "Strip number: \"1e1\" is not a whole number from 1 to 2"},
      {"two", "Strip number: \"two\" is not a whole number from 1 to 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogAnswer& a = script.Dialog("GETINT");
    a.Text(100, c.typed).Ok();
    script.Message(MsgResult::Ok, c.message);
    a.Text(100, "2").Ok();
    int n = 1;
    EXPECT_EQ(GetInt(&n, "Strip number", 1, 2), 1);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(n, 2);
  }
}

// A name longer than the prompt takes is refused whole, never cut to a
// name the user did not type; one of the most it takes is taken.
TEST_F(Scripted, GetFnamRefusesANameTooLongAndKeepsItOpen) {
  const std::string longest = "data/" + std::string(249, 'a');
  DialogAnswer& a = script.Dialog("GETFNAM");
  a.Text(101, longest + "b").Ok();
  script.Message(MsgResult::Ok, "File name is 255 characters long: at most 254 are taken");
  a.Text(101, longest).Ok();
  std::string name = "old";
  EXPECT_EQ(GetFnam(&name, nullptr), 1);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(name, "data/" + std::string(249, 'A'));

  script.Dialog("GETFNAM").Text(101, longest + "b").Ok().Cancel();
  script.Message(MsgResult::Ok, "File name is 255 characters long: at most 254 are taken");
  EXPECT_EQ(GetFnam(&name, nullptr), 0);
  EXPECT_EQ(name, "data/" + std::string(249, 'A'));
}

TEST_F(Scripted, GetFnamUpperCasesTheNamePartOnly) {
  script.Dialog("GETFNAM").ExpectTitle("Keep as...").Text(101, "data/wing2.wi").Ok();
  std::string name;
  EXPECT_EQ(GetFnam(&name, "Keep as..."), 1);
  EXPECT_EQ(name, "data/WING2.WI");

  // An emptied field confirms and keeps the name; a null caption keeps the title.
  script.Dialog("GETFNAM").ExpectTitle("Enter file name").ExpectText(101, "data/WING2.WI").Text(101, "").Ok();
  EXPECT_EQ(GetFnam(&name, nullptr), 1);
  EXPECT_EQ(name, "data/WING2.WI");

  script.Dialog("GETFNAM").Text(101, "other").Cancel();
  EXPECT_EQ(GetFnam(&name, nullptr), 0);
  EXPECT_EQ(name, "data/WING2.WI");
}

TEST_F(Scripted, LargeValuesAreShownWhole) {
  script.Dialog("GETDBL").ExpectText(100, "1000000.0000").Ok();
  double v = 1e6;
  EXPECT_EQ(GetDbl(&v, "Set WL", 4), 1);
  EXPECT_EQ(v, 1e6);
}

TEST_F(Scripted, UnexpectedDialogAndUnknownControlFailClearly) {
  double v = 1;
  try {
    GetDbl(&v, "Set FS", 2);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("GETDBL"), std::string::npos) << e.what();
  }
  script.Dialog("GETDBL").Text(105, "1").Ok();
  try {
    GetDbl(&v, "Set FS", 2);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("control 105"), std::string::npos) << e.what();
  }
  script.Clear();
  EXPECT_EQ(v, 1);
}

}  // namespace

namespace {

// A box that takes a station or a file name: whatever the number grammar
// reads is a number, with a sign of either kind, blanks around it or past
// the bound (for the box's number check to refuse); the rest is a name.
TEST(HoldsNumber, WhatTheGrammarReadsIsANumber) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"60", true},        {"+60", true},     {" +60 ", true},   {"-1.5e3", true}, {".5", true},
      {"+.5E+2", true},    {"1e999", true},   {"-2e9", true},    {"12x", false},   {"wing.le", false},
      {"-", false},        {"+", false},      {"e5", false},     {"1,5", false},   {"nan", false},
      {"", false},         {"   ", false},   {"1.2.3", false},  {"+-1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsNumber(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
