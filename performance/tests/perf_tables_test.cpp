/*
 * Checks the text side of the performance model: the tables built from it, the dated table file,
 * and the .per file that stores an aircraft. Tables are split back into numbers by Fields and
 * their columns checked against one another, while files are compared with exact text. Reading is
 * tried with a long list of altered .per files, made from one good text so that a refusal can be
 * traced to the altered row. The last tests use a file fixture to check the messages a user sees
 * and that a failed save keeps the old file.
 */
#include "performance/perf_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"

using namespace vx::perf;

namespace {

// Meant for data rows: std::stod throws on a cell that does not start with a number, so a title, a
// heading or an empty cell would end the test with an exception.
std::vector<double> Fields(const std::string& row) {
  std::vector<double> v;
  std::istringstream in(row);
  std::string cell;
  while (std::getline(in, cell, '\t')) v.push_back(std::stod(cell));
  return v;
}

Performance Start(bool jet) {
  Performance perf;
  perf.p = jet ? JetStart() : PropellerStart();
  perf.f.jet = jet;
  // Passing the altitude p already holds through SetAltitude brings the values derived from it
  // into line with the parameters just assigned.
  perf.SetAltitude(perf.p[Altitude]);
  return perf;
}

// The names are fixed, so tests that could run side by side need different ones, and each file is
// removed after use.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("vx_perf_") + name)).string();
}

}  // namespace

TEST(PerfTableVmin, FromVmaxOrTyped) {
  // With nothing typed, the start comes from the maximum speed by the same figures as TableStart.
  // A typed speed is taken as it is, so 47.3 is not rounded to a multiple of 5.
  EXPECT_EQ(PerfTableVmin(std::nullopt, 320), 220);
  EXPECT_EQ(PerfTableVmin(std::nullopt, 140), 45);
  EXPECT_EQ(PerfTableVmin(47.3, 320), 47.3);
  // Refused: no Vmax, and start speeds the model cannot divide by.
  EXPECT_FALSE(PerfTableVmin(std::nullopt, 0));
  EXPECT_FALSE(PerfTableVmin(0.0, 320));
  EXPECT_FALSE(PerfTableVmin(-5.0, 320));
  // A maximum of 12 gives a table start of 0, which is refused just like a typed 0.
  EXPECT_FALSE(PerfTableVmin(std::nullopt, 12));
}

TEST(PerfTable, LayoutOfBothKinds) {
  for (bool jet : {false, true}) {
    const TableLines lines = BuildPerfTable(Start(jet), 220);
    // A block is a title, an empty line, a heading, 20 rows and two empty lines, 25 in all. The
    // last block has one empty line fewer, so 3 x 25 - 1 = 74. The assertion stops the test before
    // the fixed indexes below could run past the end.
    ASSERT_EQ(lines.size(), 74u);
    EXPECT_EQ(lines[0], "CRUISE");
    EXPECT_EQ(lines[25], "CLIMB/GLIDE");
    EXPECT_EQ(lines[50], "COEFFICIENTS");
    for (int empty : {1, 23, 24, 26, 48, 49, 51, 73}) EXPECT_EQ(lines[empty], "") << empty;
    const size_t columns[3] = {jet ? 9u : 11u, jet ? 8u : 9u, jet ? 7u : 6u};
    for (int t = 0; t < 3; ++t)
      for (int i = 0; i < 20; ++i) {
        const std::vector<double> row = Fields(lines[3 + 25 * t + i]);
        ASSERT_EQ(row.size(), columns[t]) << jet << " " << t;
        EXPECT_EQ(row[0], 220 + 5 * i);
      }
  }
  EXPECT_EQ(BuildPerfTable(Start(false), 60)[2],
            "TAS\tIAS\tDrag\tThpReq\tPropEff\tBhpReq\tPctPwr\tPar/Ind\tSFC\tFF\tSp Range");
}

TEST(PerfTable, CruiseFuelFlowIsThatOfLevelFlight) {
  // Jet: lb/hr = drag x sfc, mi/lb = V / (lb/hr).
  const std::vector<double> jet = Fields(BuildPerfTable(Start(true), 300)[3 + 4]);
  // The inputs are read back from printed, rounded cells. The tolerance therefore adds half a unit
  // of the flow to the effect of a drag that is off by 0.05, multiplied by the sfc.
  EXPECT_NEAR(jet[7], jet[2] * jet[6], 0.5 + 0.05 * jet[6]);
  EXPECT_NEAR(jet[8], 320 / (jet[2] * 0.55), 1e-4);
  // Propeller: gal/hr = BhpReq x sfc / 6.
  const std::vector<double> prop = Fields(BuildPerfTable(Start(false), 100)[3 + 6]);
  EXPECT_NEAR(prop[9], prop[5] * prop[8] / 6.0, 0.01 + 0.05 * prop[8] / 6.0);
}

TEST(TableFile, DateLineThenLinesThenFormFeedForPrinters) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so month 2 must come out as 3. The
  // single-digit minute checks that it is padded with a space, not a zero.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  for (bool printer : {false, true}) {
    const std::string path = TempPath("table.per");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    EXPECT_TRUE(WriteTable(f, when, {"CRUISE", "", "TAS\tIAS"}, printer));
    // Closing flushes the stream; reading the file back before that could miss the end of the
    // text.
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, std::string("3/7/2026  9: 5\n\nCRUISE\n\nTAS\tIAS\n") + (printer ? "\f" : ""));
    std::filesystem::remove(path);
  }
}

TEST(PerFile, WholeFileAndRoundTrip) {
  PerData d;
  d.flags = {0, 1, 1, 0, 1, 0};
  // Values stand in the order of the Row constants, where the fuel fraction, 0.15, comes before
  // L/D, 14.5. The file writes these two the other way round, so the expected text also guards
  // that swap.
  d.values = {12000, 2200, 105, 35, 2.5, 0.8, 210, 17000, 0.85, 170, 2400, 8, 0.42, 0.15, 14.5};
  EXPECT_EQ(PerFileText(d),
            "Jet: 0\nFlat rate: 1\nConstant speed: 1\nCalc prop eff: 0\nCalc e: 1\nCalc sfc: 0\n"
            "Alt: 12000.000000\nWt: 2200.000000\nArea: 105.000000\nSpan: 35.000000\nF: 2.500000\n"
            "e: 0.800000\nHP: 210.000000\nCritical alt: 17000.000000\nProp eff: 0.850000\n"
            "Vprop: 170.000000\nRPM: 2400.000000\nComp ratio: 8.000000\nSFC: 0.420000\n"
            "L/D: 14.500000\nFuel fraction: 0.150000\n");
  const std::string path = TempPath("data.per");
  for (int jet : {0, 1}) {
    d.flags.jet = jet;
    // The second round carries a negative altitude with a fraction, which six decimals hold
    // exactly, so the values can be compared for equality.
    d.values[Altitude] = jet ? -300.5 : 12000;
    ASSERT_EQ(WritePerFile(path, d), vx::fs::ReplaceResult::Replaced);
    const PerReadResult r = ReadPerFile(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.data.values, d.values);
    EXPECT_EQ(r.data.flags.jet, jet);
    EXPECT_EQ(r.data.flags.calcSpanEff, 1);
  }
  std::filesystem::remove(path);
  // The file has just been removed, so the read must fail, and the message gives the bare file
  // name without its directory.
  EXPECT_EQ(ReadPerFile(path).message, "File not found: " + std::filesystem::path(path).filename().string());
  EXPECT_EQ(WritePerFile(TempPath("no_such_dir/x.per"), d), vx::fs::ReplaceResult::NotOpened);
}

TEST(PerFile, RefusesShortFilesAndValuesTheModelCannotUse) {
  PerData d;
  d.values = PropellerStart();
  const std::string good = PerFileText(d);
  // The file with the value of one label replaced.
  auto with = [&](const std::string& label, const std::string& value) {
    // The leading newline ties the match to the start of a line, so the short labels \"F\" and
    // \"e\" cannot match inside another one. It also means that Jet, on the first line, cannot be
    // found: npos + 1 is 0, and the first line would be replaced whatever the label. Cases that
    // alter Jet therefore build that line themselves.
    const size_t at = good.find("\n" + label + ": ") + 1;
    return good.substr(0, at) + label + ": " + value + good.substr(good.find('\n', at));
  };
  struct Case {
    std::string text, message;
  };
  // An empty message means that the file must be accepted. Where Jet and another row both change,
  // substr(6) drops the six characters of \"Jet: 0\" and leaves the newline after it. Messages use
  // the model's names, not the file's labels: Span is reported as Wingspan, and HP as Horsepower
  // or, for a jet, Rated thrust. Overlong words are quoted up to 32 characters.
  const Case cases[] = {
      {"", "Unexpected end of .per file"},
      {good.substr(0, good.find("L/D")), "Unexpected end of .per file"},
      {"Jet: 2\n" + good.substr(good.find('\n') + 1), "Invalid .per file: Jet (2) must be 0 or 1"},
      {"Jet: 1,5\n" + good.substr(good.find('\n') + 1), "Invalid .per file: Jet (1,5) is not a number"},
      {with("Span", "30,5"), "Invalid .per file: Wingspan (30,5) is not a number"},
      {with("Span", "30-1"), "Invalid .per file: Wingspan (30-1) is not a number"},
      {with("Span", "2e9"), "Invalid .per file: Wingspan (2e9) is outside -1e+09 to 1e+09"},
      {with("Span", "+30"), ""},
      {"Jet: 1.5\n" + good.substr(good.find('\n') + 1), "Invalid .per file: Jet (1.5) is not a whole number"},
      {"Jet: 99999999999\n" + good.substr(good.find('\n') + 1),
       "Invalid .per file: Jet (99999999999) is outside -2147483648 to 2147483647"},
      {"Jet: +0\n" + good.substr(good.find('\n') + 1), ""},
      {with("Span", "1.2.3"), "Invalid .per file: Wingspan (1.2.3) is not a number"},
      {with("Span", "30 40"), "Invalid .per file: Wingspan (30 40) is not a number"},
      {with("Alt", "70000"), "Invalid .per file: Altitude must be from -6562 to 65617 ft"},
      {with("Alt", "-50000"), "Invalid .per file: Altitude must be from -6562 to 65617 ft"},
      {with("Wt", "-2200"), "Invalid .per file: Weight must be above 0 lb"},
      {with("Wt", "-100"), "Invalid .per file: Weight must be above 0 lb"},
      {with("Area", "0"), "Invalid .per file: Wing area must be above 0 sq ft"},
      {with("Span", "0"), "Invalid .per file: Wingspan must be above 0 ft"},
      {with("F", "0"), "Invalid .per file: Equivalent flat plate must be above 0 sq ft"},
      {with("F", "-2.5"), "Invalid .per file: Equivalent flat plate must be above 0 sq ft"},
      {with("e", "0"), "Invalid .per file: Span efficiency must be from 0.01 to 3"},
      {with("HP", "0"), "Invalid .per file: Horsepower must be above 0 hp"},
      {with("Critical alt", "90000"), "Invalid .per file: Critical altitude must be from -6562 to 65617 ft"},
      {with("Prop eff", "1.5"), "Invalid .per file: Prop efficiency must be from 0.01 to 1"},
      {with("Vprop", "0"), "Invalid .per file: Prop design speed must be above 0 mph"},
      {with("RPM", "-2400"), "Invalid .per file: RPM must be above 0 rpm"},
      {with("Comp ratio", "30"), "Invalid .per file: Compression ratio must be above 0 and below 23"},
      {with("SFC", "0"), "Invalid .per file: SFC must be above 0"},
      {with("Fuel fraction", "1"), "Invalid .per file: Fuel fraction must be at least 0 and below 1"},
      {with("L/D", "-15"), "Invalid .per file: L/D must be above 0"},
      // Words that are no number, and a value beyond a double, where a
      // number belongs: no later value is taken in their place.
      {with("Area", "1e999"), "Invalid .per file: Wing area (1e999) is outside -1e+09 to 1e+09"},
      {with("Wt", "nan"), "Invalid .per file: Weight (nan) is not a number"},
      {with("L/D", "-inf"), "Invalid .per file: L/D (-inf) is not a number"},
      {"Jet: 1" + with("HP", "NaN").substr(6), "Invalid .per file: Rated thrust (NaN) is not a number"},
      {with("Area", "1.05e2"), ""},
      // Any other word there is no label: it is refused, not passed over.
      {with("Area", "abc"), "Invalid .per file: Wing area (abc) is not a number"},
      {with("Critical alt", "-x12"), "Invalid .per file: Critical altitude (-x12) is not a number"},
      {"Jet: yes" + with("Wt", "2200").substr(6), "Invalid .per file: Jet (yes) is not a number"},
      // A number read whole, however long: none of it spills into the next row.
      {with("Span", std::string(1 << 20, '9')),
       "Invalid .per file: Wingspan (" + std::string(32, '9') + "...) is not a number"},
      {with("Span", "0000000000000000000000000000000000000000000000000000000000000000000000000000000035"), ""},
      // A jet names its thrust, and its unused propeller rows may be 0.
      {"Jet: 1" + with("HP", "-1500").substr(6), "Invalid .per file: Rated thrust must be above 0 lb"},
      {"Jet: 1" + with("RPM", "0").substr(6), ""},
      {good, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* f = std::tmpfile();
    std::fputs(c.text.c_str(), f);
    // A stream that was just written must be repositioned before it is read, and reading has to
    // begin at the first line. The temporary file has no name to pass on, so the expected messages
    // contain none.
    std::rewind(f);
    const PerReadResult r = ReadPerStream(f);
    std::fclose(f);
    EXPECT_EQ(r.ok, c.message.empty());
    EXPECT_EQ(r.message, c.message);
  }
}

class PerfFiles : public vx::test::FileTest {};

// A fault of the file names it as it is on the disk, not upper-cased.
TEST_F(PerfFiles, AFaultNamesTheFileAsItIsOnTheDisk) {
  PerData d;
  d.values = PropellerStart();
  std::string text = PerFileText(d);
  // The 7 skips the newline and \"Span: \", leaving the position on the first digit; the
  // replacement then runs up to the end of that line.
  const size_t at = text.find("\nSpan: ") + 7;
  text.replace(at, text.find('\n', at) - at, "abc");
  vx::test::WriteAll(dir / "plane.per", text);
  EXPECT_EQ(ReadPerFile(dir / "plane.per").message, "Invalid .per file plane.per: Wingspan (abc) is not a number");
}

// The .per file and a saved table over an old file, with each step of the
// replacement failing: the old file stays, the failing step is said.
TEST_F(PerfFiles, AFailedSaveLeavesTheOldFile) {
  PerData d;
  d.values = PropellerStart();
  std::tm when{};
  when.tm_year = 126;
  const TableLines table = BuildPerfTable(Start(false), 100);
  // Builds the expected message in two stages: the wording is fixed here, and the path is added
  // when the check calls the returned function. The inner lambda keeps a copy of the pointer,
  // which stays valid because the wordings are string literals.
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  // The writers capture the data, the date and the table by reference, so these must outlive this
  // call.
  vx::test::CheckReplacingWriters(
      dir.path(), {{"PLANE.PER", [&](const std::string& p) { return SaveReported(WritePerFile(p, d), p); },
                    said("Unable to write "), said("Unable to replace ")},
                   {"CRUISE.PER", [&](const std::string& p) { return SaveReported(SaveTableFile(p, when, table), p); },
                    said("Unable to write "), said("Unable to replace ")}});
  // The expected message is set up before the save that raises it. The directory \"no\" does not
  // exist, so the file cannot be opened and SaveReported returns false.
  script.Message(vx::MsgResult::Ok, "Unable to open " + dir / "no/PLANE.PER");
  EXPECT_FALSE(SaveReported(WritePerFile(dir / "no/PLANE.PER", d), dir / "no/PLANE.PER"));
}
