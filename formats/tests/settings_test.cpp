/*
 * Checks that the lines of vx.ini are written in a fixed order and layout, read back to the same
 * values, and survive bad input one line at a time. The usual path is to write a file with
 * WriteSettings, change a line found by position or label, read it into fresh Records,
 * SystemSettings and DataSet objects with ReadSettings, and compare what was kept. Messages
 * expected from the reader are put in script before the read, and an empty script afterwards shows
 * that they came. Where a rewritten file is compared, ApplyStartupSettings runs between the read
 * and the second write.
 */
#include "formats/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "formats/tests/test_files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// GoogleTest builds a new fixture for each test, so records, settings and set start at their
// defaults every time and a change in one test can't leak into the next. Within one test they
// persist, so a loop that reuses them must set again every field it varies.
class Settings : public test::FileTest {
 protected:
  // With one known directory in every slot, a directory that a read leaves alone can be told from
  // one it sets.
  Settings() { SetAllDirectories(settings, "/prog/"); }
  // The lines of a settings file written from default records, for cases
  // that edit one line each.
  std::vector<std::string> CleanLines() {
    // A local Records keeps the lines at their defaults even when the test has already changed the
    // fixture's records. The settings and set are still the fixture's, so changes to those do show
    // in the lines.
    Records clean;
    EXPECT_EQ(WriteSettings(dir / "clean.ini", clean, settings, set), 1);
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(dir / "clean.ini"));
    // getline drops each newline and also yields the empty line that closes the file, so joining
    // the lines with a newline after each gives back the same text. The vector holds 32 entries,
    // indexes 0 to 31.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  Records records;
  SystemSettings settings;
  DataSet set;
};

// This is the reference for the line order. The indexes used further down, such as 5 for the
// current .LFT directory, 17 for Increment and 22 for Chordwise stations, count these lines from
// 0, so a line added or moved here means changing them as well.
TEST_F(Settings, CleanFirstRunWritesEveryLine) {
  ASSERT_EQ(WriteSettings(dir / "vx.ini", records, settings, set), 1);
  // The plotting area is the work records' own default.
  char area[80];
  std::snprintf(area, sizeof area, "Plotting area X: %.3f\nPlotting area Y: %.3f\n",
                records.plotArea.width, records.plotArea.height);
  EXPECT_EQ(ReadAll(dir / "vx.ini"),
            "Units of measure: English\n"
            ".LFT directory: /prog/\n"
            ".WI directory: /prog/\n"
            ".SD directory: /prog/\n"
            "Output directory: /prog/\n"
            "Current .LFT directory: /prog/\n"
            "Current .WI directory: /prog/\n"
            "Current .SD directory: /prog/\n"
            "Current output directory: /prog/\n"
            "Toolbar: On\n"
            "Status line: On\n"
            "Axes: On\n"
            "Grid: Off\n"
            "Mark points: Off\n"
            "Load files: Off\n"
            "Body name(s): \n"
            "Wing name(s): \n"
            "Increment: 0.1000\n"
            "Step: 1.0000\n"
            "Bunch: 1.0000\n"
            "CCC: 1.0000\n"
            "Row spacing: 0.0000\n"
            "Chordwise stations: 30\n"
            "Field: 10\n"
            "Precision: 4\n"
            "Surface offset: 0.0000\n"
            "Tolerance: 0.000100\n" +
                std::string(area) +
                "Plot correction X: 0.00000\n"
                "Plot correction Y: 0.00000\n"
                "\n");
}

TEST_F(Settings, WhatIsWrittenReadsBack) {
  // Nearly every value from here on differs from its default, so a line that was not written or
  // not read shows up as a default in the comparisons.
  records.units = UnitSystem::Millimetric;
  settings.dirs.current.lft = "/data/bodies/";
  settings.dirs.permanent.sd = "/data/Sections/";
  settings.toolbar = 0;
  settings.showGrid = 1;
  settings.loadFiles = 1;
  records.option(OptionSlot::MarkPoints) = 1;
  set.BodyCount = 3;
  set.bodyNames[0] = "/data/bodies/FUSE.LFT";
  set.bodyNames[1] = "/data/bodies/POD.LFT";
  set.bodyNames[2] = std::string(300, 'x') + ".LFT";  // names longer than any old buffer
  set.WingNameCount = 1;
  set.wingNames[0] = "/data/WING.WI";
  records.c(ConstSlot::Increment) = 0.25;
  records.c(ConstSlot::Step) = 2.5;
  // Bunch is held as 0.3 times the typed number, so 0.6 has to appear in the file as 2.0000.
  records.c(ConstSlot::Bunch) = 0.6;
  records.c(ConstSlot::Ccc) = 1.5;
  records.c(ConstSlot::RowSpacing) = 3.0;
  records.ic(IntSlot::StationCount) = 40;
  // The width and precision are set in their own fields, not in the ic slots, and the file still
  // carries 12 and 3: the writer takes them from these fields.
  records.fieldWidth = 12;
  records.precision = 3;
  records.c(ConstSlot::SurfaceOffset) = 0.125;
  records.c(ConstSlot::Tolerance) = 0.0025;
  records.plotArea = {250.0, 190.0};
  // The negative second factor shows that writing and reading keep the sign, and that only
  // start-up removes it.
  settings.plotCorrection = {1.01, -0.99};
  ASSERT_EQ(WriteSettings(dir / "vx.ini", records, settings, set), 1);
  std::string text = ReadAll(dir / "vx.ini");
  EXPECT_NE(text.find("Bunch: 2.0000\n"), std::string::npos);
  EXPECT_NE(text.find("Toolbar: Off\n"), std::string::npos);

  // Fresh objects make sure that each value compared below came from the file.
  Records r2;
  SystemSettings s2;
  DataSet d2;
  ReadSettings(dir / "vx.ini", r2, s2, d2);
  EXPECT_EQ(r2.units, UnitSystem::Millimetric);
  EXPECT_EQ(s2.dirs.current.lft, "/data/bodies/");
  EXPECT_EQ(s2.dirs.permanent.sd, "/data/Sections/");
  // The permanent and current directories are separate lines. Only the current .LFT one was
  // changed above, so the permanent one must still be the fixture's.
  EXPECT_EQ(s2.dirs.permanent.lft, "/prog/");
  EXPECT_EQ(s2.toolbar, 0);
  EXPECT_EQ(s2.showGrid, 1);
  EXPECT_EQ(s2.loadFiles, 1);
  EXPECT_EQ(r2.option(OptionSlot::MarkPoints), 1);
  // A fatal check, because the loop after it relies on three names having been read.
  ASSERT_EQ(d2.BodyCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d2.bodyNames[i], set.bodyNames[i]);
  ASSERT_EQ(d2.WingNameCount, 1);
  EXPECT_EQ(d2.wingNames[0], "/data/WING.WI");
  // The value passes through a division and a multiplication by 0.3, so this comparison allows a
  // few units in the last place, where the neighbouring ones are exact.
  EXPECT_DOUBLE_EQ(r2.c(ConstSlot::Bunch), 0.6);
  EXPECT_EQ(r2.c(ConstSlot::Step), 2.5);
  EXPECT_EQ(r2.c(ConstSlot::Tolerance), 0.0025);
  EXPECT_EQ(r2.ic(IntSlot::StationCount), 40);
  // The read puts the counts in the ic slots. The matching fieldWidth and precision are checked
  // after start-up has run.
  EXPECT_EQ(r2.ic(IntSlot::Field), 12);
  EXPECT_EQ(r2.ic(IntSlot::Precision), 3);
  EXPECT_EQ(s2.plotCorrection[1], -0.99);
  // Start-up changes values that were read correctly, so the checks of the raw values have to come
  // before this call.
  ApplyStartupSettings(r2, s2);
  EXPECT_EQ(s2.toolbar, 1);  // read, but start-up turns both bars on
  EXPECT_EQ(s2.plotCorrection[1], 0.99);
  EXPECT_EQ(r2.fieldWidth, 12);
  EXPECT_EQ(r2.precision, 3);
  ASSERT_EQ(WriteSettings(dir / "again.ini", r2, s2, d2), 1);
  // Only the two values changed by start-up may differ in the second file. The lengths 12 and 8
  // are those of "Toolbar: Off" and "-0.99000", so the rest of each line stays in place.
  text.replace(text.find("Toolbar: Off"), 12, "Toolbar: On");
  text.replace(text.find("-0.99000"), 8, "0.99000");
  EXPECT_EQ(ReadAll(dir / "again.ini"), text);
}

TEST_F(Settings, LineByLineEdgeCases) {
  struct Case {
    const char* name;
    const char* line;
    // Counted from 0 in the order that CleanFirstRunWritesEveryLine fixes.
    int index;  // of the line replaced in a clean file
    // The generic lambdas below name only the argument they look at. A failed ASSERT inside one
    // returns from that lambda alone, so the remaining cases still run.
    std::function<void(const Records&, const SystemSettings&, const DataSet&)> check;
  };
  const Case cases[] = {
      {"metric", "Units of measure: Metric", 0,
       [](auto& r, auto&, auto&) { EXPECT_EQ(r.units, UnitSystem::Metric); }},
      {"mm", "Units of measure: MM", 0,
       [](auto& r, auto&, auto&) { EXPECT_EQ(r.units, UnitSystem::Millimetric); }},
      {"imperial", "Units of measure: Imperial", 0,
       [](auto& r, auto&, auto&) { EXPECT_EQ(r.units, UnitSystem::English); }},
      {"nil units keeps", "Units of measure: NIL", 0,
       [](auto& r, auto&, auto&) { EXPECT_EQ(r.units, UnitSystem::Metric); }},
      {"relative directory", "Current .LFT directory: data", 5,
       [](auto&, auto& s, auto&) { EXPECT_EQ(s.dirs.current.lft, "/data/"); }},
      {"drive", "Current .LFT directory: C:", 5,
       [](auto&, auto& s, auto&) { EXPECT_EQ(s.dirs.current.lft, "C:/"); }},
      {"directory ending in a backslash", "Current .LFT directory: C:\\LOFT\\LFT\\", 5,
       [](auto&, auto& s, auto&) { EXPECT_EQ(s.dirs.current.lft, "C:\\LOFT\\LFT\\"); }},
      {"whole directory", "Current .LFT directory: /a/b/", 5,
       [](auto&, auto& s, auto&) { EXPECT_EQ(s.dirs.current.lft, "/a/b/"); }},
      {"nil directory keeps", "Current .LFT directory: nil", 5,
       [](auto&, auto& s, auto&) { EXPECT_EQ(s.dirs.current.lft, "/prog/"); }},
      {"yes", "Grid: Yes", 12, [](auto&, auto& s, auto&) { EXPECT_EQ(s.showGrid, 1); }},
      {"one", "Grid: 1", 12, [](auto&, auto& s, auto&) { EXPECT_EQ(s.showGrid, 1); }},
      {"no", "Axes: No", 11, [](auto&, auto& s, auto&) { EXPECT_EQ(s.showAxes, 0); }},
      {"OFF", "Axes: OFF", 11, [](auto&, auto& s, auto&) { EXPECT_EQ(s.showAxes, 0); }},
      {"empty names between commas", "Body name(s): A.LFT,,B.LFT", 15,
       [](auto&, auto&, auto& d) {
         // Nothing at all between two commas is skipped, so B.LFT moves up to index 1.
         ASSERT_EQ(d.BodyCount, 2);
         EXPECT_EQ(d.bodyNames[1], "B.LFT");
       }},
      {"blank name counts", "Body name(s): A.LFT, ,B.LFT", 15,
       [](auto&, auto&, auto& d) {
         // A blank between the commas does make an entry: it is trimmed to an empty name but keeps
         // its place, and B.LFT lands at index 2.
         ASSERT_EQ(d.BodyCount, 3);
         EXPECT_EQ(d.bodyNames[1], "");
       }},
      {"trailing comma", "Body name(s): A.LFT,", 15,
       [](auto&, auto&, auto& d) { EXPECT_EQ(d.BodyCount, 2); }},
      {"twelve names keep ten", "Wing name(s): a,b,c,d,e,f,g,h,i,j,k,l", 16,
       [](auto&, auto&, auto& d) {
         // The list stops at ten names. The tenth is "j", and "k" and "l" are dropped without
         // disturbing the first ten.
         ASSERT_EQ(d.WingNameCount, 10);
         EXPECT_EQ(d.wingNames[9], "j");
       }},
      {"bunch", "Bunch: 2.0000", 19,
       [](auto& r, auto&, auto&) { EXPECT_DOUBLE_EQ(r.c(ConstSlot::Bunch), 0.6); }},
      {"bunch with an exponent", "Bunch: 2e0", 19,
       [](auto& r, auto&, auto&) { EXPECT_DOUBLE_EQ(r.c(ConstSlot::Bunch), 0.6); }},
      {"a leading plus", "Step: +2.5", 18,
       [](auto& r, auto&, auto&) { EXPECT_DOUBLE_EQ(r.c(ConstSlot::Step), 2.5); }},
      {"a count with a plus", "Chordwise stations: +40", 22,
       [](auto& r, auto&, auto&) { EXPECT_EQ(r.ic(IntSlot::StationCount), 40); }},
      {"names end before a tab", "Body name(s): A.LFT\t,B.LFT\t", 15,
       [](auto&, auto&, auto& d) {
         // Tabs are trimmed like blanks on either side of a comma and at the end of the line.
         ASSERT_EQ(d.BodyCount, 2);
         EXPECT_EQ(d.bodyNames[0], "A.LFT");
         EXPECT_EQ(d.bodyNames[1], "B.LFT");
       }},
  };
  // Made once and copied for each case, so an edit never carries over into the next.
  const std::vector<std::string> lines = CleanLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> edited = lines;
    edited[c.index] = c.line;
    std::string text;
    for (const auto& l : edited) text += l + "\n";
    WriteAll(dir / "vx.ini", text);
    Records r;
    r.units = UnitSystem::Metric;  // to see "nil" keep it
    SystemSettings s;
    // The "nil directory keeps" case needs a known directory in place before the read, since it
    // expects /prog/ to remain.
    SetAllDirectories(s, "/prog/");
    DataSet d;
    ReadSettings(dir / "vx.ini", r, s, d);
    c.check(r, s, d);
  }
}

// A count outside the range the Constants dialog takes keeps its default
// and says the range; the ends of each range are taken.
TEST_F(Settings, CountsOutsideTheirRangeKeepTheDefaultAndSayIt) {
  struct Case {
    const char* line;
    int index;
    int IntSlotIndex;
    // For Chordwise stations this is the 40 put into the record before the read, not the 30 of a
    // default record, which shows that a refused value leaves the slot untouched.
    int kept;              // the value held after reading
    const char* said;      // nullptr: taken silently
  };
  const Case cases[] = {
      {"Chordwise stations: -5", 22, IntSlot::StationCount, 40, "\"-5\" is outside 2 to 100000"},
      {"Chordwise stations: 1", 22, IntSlot::StationCount, 40, "\"1\" is outside 2 to 100000"},
      {"Chordwise stations: 1000000", 22, IntSlot::StationCount, 40, "\"1000000\" is outside 2 to 100000"},
      {"Chordwise stations: 2", 22, IntSlot::StationCount, 2, nullptr},
      {"Chordwise stations: 100000", 22, IntSlot::StationCount, 100000, nullptr},
      {"Field: 0", 23, IntSlot::Field, 10, "\"0\" is outside 1 to 25"},
      {"Field: 5000", 23, IntSlot::Field, 10, "\"5000\" is outside 1 to 25"},
      {"Field: 25", 23, IntSlot::Field, 25, nullptr},
      {"Precision: 11", 24, IntSlot::Precision, 4, "\"11\" is outside 0 to 10"},
      {"Precision: -3", 24, IntSlot::Precision, 4, "\"-3\" is outside 0 to 10"},
      {"Precision: 0", 24, IntSlot::Precision, 0, nullptr},
  };
  const std::vector<std::string> lines = CleanLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> edited = lines;
    edited[c.index] = c.line;
    std::string text;
    for (const auto& l : edited) text += l + "\n";
    WriteAll(dir / "vx.ini", text);
    // The constructor takes the characters before the colon, so "Field: 0" gives the label "Field"
    // that the message starts with.
    const std::string label(c.line, std::string_view(c.line).find(':'));
    // Scripted before the read, since the reader shows the message while it runs. For "Field: 0"
    // the whole text is: Field in vx.ini: "0" is outside 1 to 25; the default is kept.
    if (c.said) script.Message(MsgResult::Ok, label + " in vx.ini: " + c.said + "; the default is kept");
    Records r;
    r.ic(IntSlot::StationCount) = 40;
    SystemSettings s = settings;
    DataSet d;
    ReadSettings(dir / "vx.ini", r, s, d);
    // A message that was scripted but never shown is still pending here and fails the case.
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(r.ic(c.IntSlotIndex), c.kept);
  }
}

// A value that is no number, in each numeric line in turn, keeps that
// setting's default, names the file and the setting, and leaves the lines
// after it read: the settings written again differ from those of the file
// in that line only.
TEST_F(Settings, EachValueThatIsNoNumberKeepsItsDefaultAndIsNamed) {
  // Each numeric line gets a value other than the record's default. A reader that gave up at the
  // bad line would leave defaults in the lines after it, and the final comparison would catch
  // that.
  Records given;
  given.c(ConstSlot::Increment) = 0.5;
  given.c(ConstSlot::Step) = 2.5;
  given.c(ConstSlot::Bunch) = 0.6;
  given.c(ConstSlot::Ccc) = 3.0;
  given.c(ConstSlot::RowSpacing) = 4.0;
  given.ic(IntSlot::StationCount) = 40;
  // The slot and the field are set to the same number, so the two agree whichever one is used.
  given.fieldWidth = given.ic(IntSlot::Field) = 12;
  given.precision = given.ic(IntSlot::Precision) = 3;
  given.c(ConstSlot::SurfaceOffset) = 0.25;
  given.c(ConstSlot::Tolerance) = 0.0025;
  given.plotArea = {20.0, 30.0};
  // Set before CleanLines runs, because that writes the fixture's settings. The reads below also
  // start from a copy of them, so a refused plot correction keeps 0.9 or 0.8, and the clean lines
  // must say the same.
  settings.plotCorrection = {0.9, 0.8};
  ASSERT_EQ(WriteSettings(dir / "given.ini", given, settings, set), 1);
  const std::vector<std::string> clean = CleanLines();
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(dir / "given.ini"));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const size_t first = 17, last = 30;  // Increment to Plot correction Y
  // These two checks stop the test if the line order has changed, before the loop edits the wrong
  // lines.
  ASSERT_EQ(lines[first].rfind("Increment:", 0), 0u);
  ASSERT_EQ(lines[last].rfind("Plot correction Y:", 0), 0u);
  for (size_t i = first; i <= last; ++i) {
    const std::string label = lines[i].substr(0, lines[i].find(':'));
    // A count is recognised by having no decimal point after its label: "Field: 12" is one, "Step:
    // 2.5000" is not. The real values given above are all written with a point.
    const bool count = lines[i].find('.', label.size()) == std::string::npos;
    // Each token with why it is refused: a word, a decimal comma or a
    // second number touching the first in a field of one value, a second
    // number after a blank (quoted alone), a value past +/-1e9, and for a
    // count a real or a number past the int range.
    const std::string word = "stands where a number belongs";
    // In this case the message quotes the extra number instead of the first. In "1 mm 7" the word
    // after the value is passed over and the 7 is what gets refused.
    const std::string tooMany = "is a value too many (the line holds one)";
    const std::string past = "is outside -1e+09 to 1e+09";
    const std::string notWhole = "is not a whole number";
    std::vector<std::pair<std::string, std::string>> bad = {
        {"abc", word}, {"nan", word}, {"-inf", word}, {"1.2.3", word}, {"12x", word}, {"", ""},
        {"1,5", word}, {"0,0001", word}, {"2-1", word}, {"0.0000-1", word}, {"1;5", word},
        {"2 7", tooMany}, {"2\t7", tooMany}, {"1 mm 7", tooMany}};
    // A count's refusal says the range the Constants dialog takes.
    const std::string range = label == "Chordwise stations" ? "2 to 100000"
                              : label == "Field"             ? "1 to 25"
                                                             : "0 to 10";
    // The same token can fail for different reasons: 1e999 is out of range on a real line, but on
    // a count line its exponent form already rules it out as a whole number.
    if (count)
      bad.insert(bad.end(), {{"1.5", notWhole + " from " + range}, {"3e1", notWhole + " from " + range},
                             {"1e999", notWhole + " from " + range}, {"99999999999", "is outside " + range}});
    else
      bad.insert(bad.end(), {{"1e999", past}, {"1000000001", past}, {"-2e9", past}});
    for (const auto& [token, why] : bad) {
      SCOPED_TRACE(label + ": " + token);
      std::vector<std::string> edited = lines;
      edited[i] = label + ": " + token;
      std::string text;
      for (const auto& l : edited) text += l + "\n";
      WriteAll(dir / "vx.ini", text);
      // For "2 7" the message quotes 7, the value too many; otherwise it quotes the token as it
      // stands in the file.
      const std::string quoted = why == tooMany ? "7" : token;
      // An empty value has nothing to quote, so it has a wording of its own.
      script.Message(MsgResult::Ok,
                     token.empty() ? label + " in vx.ini holds no value: the default is kept"
                                   : label + " in vx.ini: \"" + quoted + "\" " + why + "; the default is kept");
      Records r;
      SystemSettings s = settings;
      DataSet d;
      ReadSettings(dir / "vx.ini", r, s, d);
      EXPECT_TRUE(script.Empty()) << script.Pending();
      // Start-up runs before the rewrite as it does in WhatIsWrittenReadsBack, where fieldWidth
      // and precision are checked only after it.
      ApplyStartupSettings(r, s);
      ASSERT_EQ(WriteSettings(dir / "again.ini", r, s, d), 1);
      std::vector<std::string> expected = lines;
      expected[i] = clean[i];
      std::string want;
      for (const auto& l : expected) want += l + "\n";
      EXPECT_EQ(ReadAll(dir / "again.ini"), want);
    }
  }
}

// Values finer than the decimals vx.ini writes (the Metric default
// Tolerance 0.0000025, a typed Increment of 1e-7, a Tolerance of 1e-12, a
// plotting area of 0.0001, a plot correction of 1.000001) read back as they
// were, not rounded or as 0, which the next start would replace by the
// defaults; values the decimals hold are written as before.
TEST_F(Settings, FineValuesReadBackAndPlainOnesKeepTheirLayout) {
  struct Case {
    double increment, step, tolerance, areaX, areaY, correctionX, correctionY;
    // The exact lines expected in the file. The first also names the case in a failure.
    std::vector<const char*> lines;
  };
  // The first two rows fit the fixed decimals and keep that layout. The last two don't: 0.00004
  // would become 0.0000 with four decimals, so it is written as 4e-05, and 1.000001 gets a sixth
  // decimal.
  const Case cases[] = {
      {0.1, 1.0, 0.0001, 10.15, 7.8, 1.0, 0.0,
       {"Increment: 0.1000", "Step: 1.0000", "Tolerance: 0.000100", "Plotting area X: 10.150",
        "Plotting area Y: 7.800", "Plot correction X: 1.00000", "Plot correction Y: 0.00000"}},
      {0.0001, 0.0001, 0.000001, 0.001, 1000.0, 0.00001, 1.02,
       {"Increment: 0.0001", "Step: 0.0001", "Tolerance: 0.000001", "Plotting area X: 0.001",
        "Plotting area Y: 1000.000", "Plot correction X: 0.00001", "Plot correction Y: 1.02000"}},
      {1e-7, 0.00004, 1e-12, 0.0001, 0.0005, 1.000001, 0.000001,
       {"Increment: 1e-07", "Step: 4e-05", "Tolerance: 1e-12", "Plotting area X: 1e-04",
        "Plotting area Y: 5e-04", "Plot correction X: 1.000001", "Plot correction Y: 1e-06"}},
      {0.12345678, 123456789.12345679, 0.0000025, 10.1234, 279.4005, 0.987654321, 2.5e-06,
       {"Increment: 0.12345678", "Step: 123456789.12345679", "Tolerance: 2.5e-06",
        "Plotting area X: 10.1234", "Plotting area Y: 279.4005", "Plot correction X: 0.987654321",
        "Plot correction Y: 2.5e-06"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    // Every field in the row is assigned on each pass, because the fixture's records still hold
    // the previous row.
    records.c(ConstSlot::Increment) = c.increment;
    records.c(ConstSlot::Step) = c.step;
    records.c(ConstSlot::Tolerance) = c.tolerance;
    records.plotArea = {c.areaX, c.areaY};
    settings.plotCorrection = {c.correctionX, c.correctionY};
    ASSERT_EQ(WriteSettings(dir / "vx.ini", records, settings, set), 1);
    const std::string text = ReadAll(dir / "vx.ini");
    // The newline on both sides makes the match a whole line, so "Step: 1.0000" can't pass as part
    // of a longer number.
    for (const char* line : c.lines)
      EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    Records r;
    SystemSettings s = settings;
    // Cleared so that the factors compared below come from the file and not from the copied
    // settings.
    s.plotCorrection = {};
    DataSet d;
    ReadSettings(dir / "vx.ini", r, s, d);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    // Exact comparisons on purpose: the file text has to give back the very same double, not a
    // close one.
    EXPECT_EQ(r.c(ConstSlot::Increment), c.increment);
    EXPECT_EQ(r.c(ConstSlot::Step), c.step);
    EXPECT_EQ(r.c(ConstSlot::Tolerance), c.tolerance);
    EXPECT_EQ(r.plotArea.width, c.areaX);
    EXPECT_EQ(r.plotArea.height, c.areaY);
    EXPECT_EQ(s.plotCorrection[0], c.correctionX);
    EXPECT_EQ(s.plotCorrection[1], c.correctionY);
  }
}

// Bunch is stored times 0.3 and written as typed: a typed value of any
// fineness comes back as the same stored Bunch, one the decimals hold keeps
// its layout, and the Constants dialog's OK on it stores it unchanged.
TEST_F(Settings, BunchOfAnyFinenessReadsBack) {
  // Pairs of the typed number and its line. With nullptr only the round trip is checked, not the
  // text.
  const std::pair<double, const char*> cases[] = {
      {1.0, "Bunch: 1.0000"}, {0.7, "Bunch: 0.7000"}, {0.00001, "Bunch: 1e-05"}, {1.23456, "Bunch: 1.23456"},
      {0.12345678901234567, nullptr}, {0.0, "Bunch: 0.0000"}};
  for (const auto& [typed, line] : cases) {
    SCOPED_TRACE(typed);
    records.c(ConstSlot::Bunch) = typed * 0.3;
    // Dividing by 0.3 doesn't always undo the multiplication to the last bit, so BunchTyped has to
    // yield a number that gives the stored value exactly when multiplied again.
    EXPECT_EQ(BunchTyped(records.c(ConstSlot::Bunch)) * 0.3, records.c(ConstSlot::Bunch));
    ASSERT_EQ(WriteSettings(dir / "vx.ini", records, settings, set), 1);
    if (line) {
      EXPECT_NE(ReadAll(dir / "vx.ini").find(std::string("\n") + line + "\n"), std::string::npos) << line;
    }
    Records r;
    SystemSettings s = settings;
    DataSet d;
    ReadSettings(dir / "vx.ini", r, s, d);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(r.c(ConstSlot::Bunch), records.c(ConstSlot::Bunch));
  }
}

// The default put in place of a Tolerance of 0 is named as it is used: the
// Metric default 0.0000025 is not "0.000003".
TEST_F(Settings, FallbackToleranceIsNamedExactly) {
  // Called for the clean.ini it writes; the returned lines aren't needed.
  CleanLines();
  std::string text = ReadAll(dir / "clean.ini");
  // Replaces from the label up to the newline, which stays, so the number of lines doesn't change.
  // The ASSERT leaves only this lambda, not the test.
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, text.find('\n', at) - at, to);
  };
  // The record below starts with English units, so the Metric default can only be chosen from the
  // units line of the file.
  replace("Units of measure:", "Units of measure: Metric");
  replace("Tolerance:", "Tolerance: 0");
  WriteAll(dir / "vx.ini", text);
  script.Message(MsgResult::Ok, "Tolerance 0 in vx.ini must be greater than 0: the default 2.5e-06 is used");
  Records r;
  SystemSettings s;
  DataSet d;
  ReadSettings(dir / "vx.ini", r, s, d);
  EXPECT_EQ(r.c(ConstSlot::Tolerance), 0.0000025);
  EXPECT_TRUE(script.Empty()) << script.Pending();
}

// A non-positive Increment or Step would stall every station loop: it
// keeps the default of the units read and the file is named.
TEST_F(Settings, NonPositiveSpacingKeepsTheDefault) {
  struct Case {
    const char* increment;
    const char* step;
    double wantIncrement, wantStep;
    const char* message;
  };
  // In each row one value is bad and the other is valid but not the default, which shows that only
  // the bad one is replaced. The refused number is named briefly, as 0 or -1, and the default with
  // four decimals.
  const Case cases[] = {
      {"Increment: 0.0000", "Step: 2.0000", 0.1, 2.0, "Increment 0 in vx.ini must be greater than 0: the default 0.1000 is used"},
      {"Increment: 0.5000", "Step: -1.0000", 0.5, 1.0, "Step -1 in vx.ini must be greater than 0: the default 1.0000 is used"},
  };
  const std::vector<std::string> lines = CleanLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> edited = lines;
    edited[17] = c.increment;
    edited[18] = c.step;
    std::string text;
    for (const auto& l : edited) text += l + "\n";
    WriteAll(dir / "vx.ini", text);
    script.Message(MsgResult::Ok, c.message);
    Records r;
    SystemSettings s;
    DataSet d;
    ReadSettings(dir / "vx.ini", r, s, d);
    EXPECT_DOUBLE_EQ(r.c(ConstSlot::Increment), c.wantIncrement);
    EXPECT_DOUBLE_EQ(r.c(ConstSlot::Step), c.wantStep);
    EXPECT_TRUE(script.Empty());
  }
}

TEST_F(Settings, MissingShortAndUnwritableFiles) {
  // A value that is no default in any units, so keeping it can be told from resetting it.
  records.c(ConstSlot::Step) = 7.0;
  // A missing file leaves everything as it was, and no message is scripted for it.
  ReadSettings(dir / "none.ini", records, settings, set);
  EXPECT_EQ(records.c(ConstSlot::Step), 7.0);
  WriteAll(dir / "short.ini", "Units of measure: Metric\n.LFT directory: /x/\n");
  ReadSettings(dir / "short.ini", records, settings, set);
  EXPECT_EQ(records.units, UnitSystem::Metric);
  EXPECT_EQ(settings.dirs.permanent.lft, "/x/");
  EXPECT_EQ(settings.dirs.permanent.wi, "/prog/");
  // The short file changed the units to Metric, yet Step keeps its 7: lines that aren't there
  // reset nothing, not even to the new units' defaults.
  EXPECT_EQ(records.c(ConstSlot::Step), 7.0);
  script.Message(MsgResult::Ok, "Unable to open VX.INI");
  // The folder doesn't exist, so the file can't be opened; the writer reports that and returns 0
  // where it returns 1 on success.
  EXPECT_EQ(WriteSettings(dir / "no/dir/vx.ini", records, settings, set), 0);
}

TEST(SettingsNames, JoinAndSplit) {
  const std::vector<std::string> names = {"A.LFT", "", "B.LFT", ""};
  // Empty names write nothing, but the comma after B.LFT stays because another entry follows it.
  // With the first three entries B.LFT is the last, and no comma follows.
  EXPECT_EQ(JoinNames(names), "A.LFT,B.LFT,");
  EXPECT_EQ(JoinNames(std::span(names).first(3)), "A.LFT,B.LFT");
  // A line of blanks alone gives no names, unlike a blank between two commas, which counts as one.
  EXPECT_TRUE(SplitNames("   ", 10).empty());
  EXPECT_EQ(SplitNames(" a , b ", 10), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitNames(" \t ", 10).empty());
  EXPECT_EQ(SplitNames("\ta\t,\tb\t", 10), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vx
