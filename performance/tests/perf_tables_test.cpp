#include "performance/perf_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vx::perf;

namespace {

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
  perf.SetAltitude(perf.p[Altitude]);
  return perf;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("vx_perf_") + name)).string();
}

}  // namespace

TEST(PerfTableVmin, FromVmaxOrTyped) {
  EXPECT_EQ(PerfTableVmin(std::nullopt, 320), 220);
  EXPECT_EQ(PerfTableVmin(std::nullopt, 140), 45);
  EXPECT_EQ(PerfTableVmin(47.3, 320), 47.3);
  // Refused: no Vmax, and start speeds the model cannot divide by.
  EXPECT_FALSE(PerfTableVmin(std::nullopt, 0));
  EXPECT_FALSE(PerfTableVmin(0.0, 320));
  EXPECT_FALSE(PerfTableVmin(-5.0, 320));
  EXPECT_FALSE(PerfTableVmin(std::nullopt, 12));
}

TEST(PerfTable, LayoutOfBothKinds) {
  for (bool jet : {false, true}) {
    const TableLines lines = BuildPerfTable(Start(jet), 220);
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
  EXPECT_NEAR(jet[7], jet[2] * jet[6], 0.5 + 0.05 * jet[6]);
  EXPECT_NEAR(jet[8], 320 / (jet[2] * 0.55), 1e-4);
  // Propeller: gal/hr = BhpReq x sfc / 6.
  const std::vector<double> prop = Fields(BuildPerfTable(Start(false), 100)[3 + 6]);
  EXPECT_NEAR(prop[9], prop[5] * prop[8] / 6.0, 0.01 + 0.05 * prop[8] / 6.0);
}

TEST(TableFile, DateLineThenLinesThenFormFeedForPrinters) {
  std::tm when{};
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
    d.values[Altitude] = jet ? -300.5 : 12000;
    ASSERT_TRUE(WritePerFile(path, d));
    const PerReadResult r = ReadPerFile(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.data.values, d.values);
    EXPECT_EQ(r.data.flags.jet, jet);
    EXPECT_EQ(r.data.flags.calcSpanEff, 1);
  }
  std::filesystem::remove(path);
  EXPECT_EQ(ReadPerFile(path).message, "File not found");
  EXPECT_FALSE(WritePerFile(TempPath("no_such_dir/x.per"), d));
}

TEST(PerFile, RefusesShortAndOutOfRangeFiles) {
  PerData d;
  d.values = PropellerStart();
  const std::string good = PerFileText(d);
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"", "Unexpected end of .per file"},
      {good.substr(0, good.find("L/D")), "Unexpected end of .per file"},
      {"Jet: 2\n" + good.substr(good.find('\n') + 1), "Invalid .per file"},
      {good.substr(0, good.find("Alt:")) + "Alt: 70000\n" + good.substr(good.find("Wt:")),
       "Altitude above 65617 ft: the performance model ends at 20 km"},
  };
  for (const Case& c : cases) {
    std::FILE* f = std::tmpfile();
    std::fputs(c.text.c_str(), f);
    std::rewind(f);
    const PerReadResult r = ReadPerStream(f);
    std::fclose(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
  }
}
