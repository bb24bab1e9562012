/*
 * Checks the resource text format from both sides: what is accepted and how bad input is reported.
 * The first test looks up the prompt dialogs in the embedded resources; the second parses a small
 * text with one dialog, one menu and one toolbar and reads the templates back by name. The last
 * feeds broken texts to the same parser and compares the whole message, file name and line
 * included.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"

using namespace vx::res;

TEST(Resources, EmbeddedFilesParseAndHoldThePrompts) {
  const Resources& r = Embedded();
  struct {
    const char* name;
    // Null leaves the title unchecked for that prompt, as with GETDBL and GETINT.
    const char* title;
    std::vector<int> edits;
  } prompts[] = {{"GETANGLE", "Angle (degrees)", {100}}, {"GETCOOR2", "2D Coordinates", {102, 103}},
                 {"GETCURV", "Curvature", {100}},        {"GETDBL", nullptr, {100}},
                 {"GETFNAM", "Enter file name", {101}},  {"GETINT", nullptr, {100}}};
  for (const auto& p : prompts) {
    const DialogTemplate* d = r.FindDialog(p.name);
    ASSERT_NE(d, nullptr) << p.name;
    if (p.title) {
      EXPECT_EQ(d->title, p.title);
    }
    for (int id : p.edits) {
      ASSERT_NE(d->Find(id), nullptr) << p.name << " " << id;
      EXPECT_EQ(d->Find(id)->kind, ControlKind::Edit);
    }
    ASSERT_NE(d->Find(1), nullptr);
    EXPECT_TRUE(d->Find(1)->isDefault);
    EXPECT_EQ(d->Find(2)->text, "Cancel");
  }
}

TEST(Resources, ParsesControlsMenusAndToolbars) {
  // In a raw string the backslashes reach the parser as they stand, so the parser itself must turn
  // \" into a quote and \t into a tab.
  const char* text = R"(
dialog T "A \"title\"" 100 50
  radio 10 "One" 1 1 20 10 group=1
  radio 11 "Two" group=1
  list 12 "" multi tabs
  combo 13 "" editable
  edit 14 ""
  updown 15 "" buddy=14
  trackbar 16 "" vertical
end
menu M
  popup "&File"
    item 10001 "&Open...\tCtrl+O"
    separator
  end
end
toolbar B 2 1
  slots 1 0 2
  palette .=0 r=6 k=#1020aF
  pixels
    .rk.
  end
end
)";
  Resources r;
  std::string error;
  ASSERT_TRUE(ParseResources(text, "t.rc", r, error)) << error;
  const DialogTemplate& d = *r.FindDialog("T");
  EXPECT_EQ(d.title, "A \"title\"");
  EXPECT_EQ(d.Find(10)->x, 1);
  EXPECT_EQ(d.Find(11)->group, 1);
  EXPECT_TRUE(d.Find(12)->multiSelect && d.Find(12)->tabStops);
  EXPECT_TRUE(d.Find(13)->editable);
  EXPECT_EQ(d.Find(15)->buddy, 14);
  EXPECT_TRUE(d.Find(16)->vertical);
  const MenuTemplate& m = *r.FindMenu("M");
  ASSERT_EQ(m.items.size(), 1u);
  EXPECT_EQ(m.items[0].children[0].text, "&Open...\tCtrl+O");
  EXPECT_EQ(m.items[0].children[1].kind, MenuItem::Kind::Separator);
  const ToolbarTemplate& b = *r.FindToolbar("B");
  EXPECT_EQ(b.slots, (std::vector<int>{1, 0, 2}));
  // Palette entries are split by form: the plain number r=6 lands in palette, the # form k=#1020aF
  // in colors, with hex digits of either case.
  EXPECT_EQ(b.palette.at('r'), 6);
  EXPECT_EQ(b.colors.at('k'), 0x1020afu);
}

TEST(Resources, MalformedTextIsRefusedWithItsLine) {
  struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"dialog A \"a\"\n  slider 5 \"\"\nend\n", "t.rc:2: unknown control kind 'slider'"},
      {"dialog A \"a\"\n  edit 5 \"\"\n  edit 5 \"\"\nend\n", "t.rc:3: duplicate control id 5 in A"},
      {"dialog A \"a\"\nend\ndialog A \"b\"\nend\n", "t.rc:3: duplicate dialog A"},
      {"dialog A \"a\"\n  edit 5 \"\n", "t.rc:2: unterminated string"},
      {"dialog A \"a\"\n  edit 5 \"\"\n", "t.rc:2: dialog A has no 'end'"},
      {"dialog A \"a\"\n  radio 5 \"x\"\nend\n", "t.rc:2: radio 5 has no group=N"},
      {"dialog A \"a\"\n  updown 5 \"\" buddy=6\nend\n", "t.rc:3: up-down 5 in A has no buddy edit"},
      {"dialog A \"a\"\n  edit x \"\"\nend\n", "t.rc:2: bad control id 'x'"},
      {"toolbar B 2 1\n  slots 1\n  palette .=0\n  pixels\n    .q\n  end\nend\n", "t.rc:7: toolbar B: pixel 'q' not in palette"},
      {"toolbar B 2 1\n  slots 1\n  palette k=#12345g\nend\n", "t.rc:3: bad palette entry 'k=#12345g'"},
      {"window W\n", "t.rc:1: unknown resource kind 'window'"},
  };
  for (const auto& c : cases) {
    Resources r;
    std::string error;
    EXPECT_FALSE(ParseResources(c.text, "t.rc", r, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}
