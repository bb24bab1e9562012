// The hydrostatics report against the closed forms of a box barge, its .hyd
// file and its printed form.
//
// The barge is 100 x 20 x 10 ft (1200 x 240 x 120 in), floating at 5 ft
// (WL 60) with its centre of gravity at WL 84:
//   V = L B T = 17 280 000 cu in = 10 000 cu ft; Aw = L B = 2000 sq ft;
//   IT = L B^3 / 12 = 1.3824e9 in^4; IL about the middle = B L^3 / 12 =
//   3.456e10 in^4; BMT = B^2 / 12T = 6.67 ft; BML = L^2 / 12T = 166.67 ft;
//   KB = T / 2 = 30 in; wetted surface (bottom and sides) = 3000 sq ft.
//   Salt displacement 10 000 x 64 / 2240 = 285.71 long tons (fresh 62.2:
//   277.68); TPI s = 2000 / 420 = 4.762, f = 0.971875 s = 4.628;
//   MCT = 285.71 x (166.67 - 54/12) / (12 x 100) = 38.61 ft-tons/in;
//   D/L = 285.71 / (0.01 x 100)^3 = 285.71.
// Heeled 10 degrees (starboard down) at the same waterline, the section is
// a trapezoid of the same area; in the hull's axes its centroid lies at
// BL B^2 tan(h) / 12T = 14.106, WL T/2 + B^2 tan^2(h) / 24T = 31.244, which
// turned with the hull about (0, 60) is (8.898, 29.231). The righting arm
// of a wall-sided hull is sin(h) (GM + BM tan^2(h) / 2) = 4.73 with
// GM = 30 + 80 - 84 = 26 in. The waterline beam becomes B / cos(h) =
// 243.70, the draft 60 cos(h) + 120 sin(h) = 79.93, so IT = L (B/cos h)^3
// / 12 and the metacentre, BMT = IT / V above the centre of buoyancy along
// the turned centre line, is at WL 29.231 + 82.49 cos(h) = 111.72.
#include "body/hydro_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/tests/replacing_check.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The upright barge in inches.
struct Barge {
  Records rec{UnitSystem::English};
  HullTotals totals;
  HydroResults res;

  Barge() {
    rec.c(ConstSlot::Waterline) = 60;
    rec.c(ConstSlot::CgWl) = 84;
    rec.c(ConstSlot::Heel) = 0;
    rec.c(ConstSlot::Pitch) = 0;
    // The complete box: 100 x 20 x 10 ft, a deck of 100 x 20 ft.
    totals.volume = 1200.0 * 240 * 120;
    totals.surface = 1200.0 * (240 + 120 + 240 + 120);
    totals.deckArea = 1200.0 * 240;
    totals.volumeCentroid = {600, 0, 60};
    totals.surfaceCentroid = {600, 0, 60};
    res.wlFore = 0;
    res.wlAft = 1200;
    res.maxBeam = 240;
    res.maxBeamFs = 6;
    res.maxDraft = 60;
    res.maxDraftFs = 18;
    res.maxSectionArea = 240.0 * 60;
    res.maxSectionFs = 480;
    res.waterplaneArea = 1200.0 * 240;
    res.profileArea = 1200.0 * 60;
    res.lcf = 600;
    res.waterplaneIT = 1200.0 * 240 * 240 * 240 / 12;
    res.waterplaneIL = 240.0 * 1200 * 1200 * 1200 / 12;
    res.wettedSurface = 1200.0 * (240 + 2 * 60);
    res.displacedVolume = 1200.0 * 240 * 60;
    res.volumeFwdMaxSection = 480.0 * 240 * 60;
    res.buoyancy = {600, 0, 30};
  }

  // Heeled by 10 degrees at the same waterline (radians, as while the
  // report is built).
  void Heel() {
    const double h = 10 * kRadiansPerDegree;
    rec.c(ConstSlot::Heel) = h;
    const double beam = 240 / std::cos(h);
    res.maxBeam = beam;
    res.maxDraft = 60 * std::cos(h) + 120 * std::sin(h);
    res.waterplaneArea = 1200 * beam;
    res.profileArea = 1200 * res.maxDraft;
    res.waterplaneIT = 1200 * beam * beam * beam / 12;
    res.waterplaneIL = beam * 1200 * 1200 * 1200 / 12;
    // Bottom 240 and sides 60 -+ 120 tan(h) below the waterline.
    res.wettedSurface = 1200.0 * 360;
    const double y = 240.0 * 240 * std::tan(h) / (12 * 60);
    const double z = 30 + 240.0 * 240 * std::tan(h) * std::tan(h) / (24 * 60);
    res.buoyancy = {600, y * std::cos(h) + (z - 60) * std::sin(h), 60 - y * std::sin(h) + (z - 60) * std::cos(h)};
  }
};

const char* const kUprightEnglish =
    " \n"
    "COMPLETE HULL\n"
    " \n"
    "Total hull volume: 20000.00 cu. ft.\n"
    "Centroid of hull volume: FS600.00, WL60.00\n"
    "Hull area: 4000.00 sq. ft.\n"
    "Centroid of hull area: FS600.00, WL60.00\n"
    "Deck area: 2000.00 sq. ft.\n"
    " \n"
    " \n"
    "WATERPLANE (WL=60.00, PITCH=0.00, HEEL = 0.00, CG WL=84.00)\n"
    " \n"
    "Maximum beam: 240.00 at FS6.00 (0.50% LWL)\n"
    "Maximum draft: 60.00 at FS18.00 (1.50% LWL)\n"
    "Waterline length: 100.00 ft\n"
    "Length/beam ratio: 5.00:1\n"
    "Waterline fore, aft ends: FS0.00, FS1200.00\n"
    "Waterplane coefficient (Cw): 1.000\n"
    "Tons per inch immersion (approx): f4.628/s4.762\n"
    "Initial metacentric radii:\n"
    "   Longitudinal 166.67 ft\n"
    "   Transverse 6.67 ft\n"
    " \n"
    " \n"
    "BELOW WATERLINE\n"
    " \n"
    "Displacement: 10000.00 cu. ft. (f277.68/s285.71 long tons)\n"
    "Wetted surface: 3000.00 sq. ft.\n"
    "Vertical Center of Buoyancy: WL30.00\n"
    "Longitudinal Center of Buoyancy: FS600.00 (50.00%)\n"
    "Centroid of Waterplane Area: FS600.00 (50.00%)\n"
    "Moment to change trim: 38.61 foot-tons/inch\n"
    "Displacement-length ratio (D/L): 285.71\n"
    "Canoe body aspect ratio: 0.1000\n"
    "Midship section coefficient (Cm): 1.000\n"
    "Block coefficient (Cb): 1.000\n"
    "Volumetric coefficient (Cv): 0.010000\n"
    "Prismatic coefficients:\n"
    "   Fore: 1.000\n"
    "   Aft: 1.000\n"
    "   Total (Cp): 1.000\n"
    " \n"
    " \n";

TEST(HydroReport, UprightBargeInInches) {
  Barge b;
  const std::vector<std::string> lines = HydroReportLines(b.totals, b.res, b.rec, 100);
  EXPECT_EQ(Joined(lines), kUprightEnglish);
  EXPECT_EQ(lines.size(), 43u);  // every line but the heeled pair
  // What the report leaves in the results.
  EXPECT_DOUBLE_EQ(b.res.wlLength, 1200);
  EXPECT_NEAR(b.res.prismatic[0], 1, 1e-12);
  EXPECT_NEAR(b.res.prismatic[1], 1, 1e-12);
  EXPECT_NEAR(b.res.prismatic[2], 1, 1e-12);
  // Upright, the metacentre is BMT = 80 in straight above the centre of
  // buoyancy.
  EXPECT_NEAR(b.res.metacentreWL, 110, 1e-9);
  EXPECT_NEAR(b.res.metacentreBL, 0, 1e-12);
}

TEST(HydroReport, HeeledBargeDropsTheCompleteHullAndGivesMetacentreAndRightingArm) {
  Barge b;
  b.Heel();
  const std::vector<std::string> lines = HydroReportLines(b.totals, b.res, b.rec, 100);
  EXPECT_EQ(Joined(lines),
            " \n"
            "WATERPLANE (WL=60.00, PITCH=0.00, HEEL = 10.00, CG WL=84.00)\n"
            " \n"
            "Maximum beam: 243.70 at FS6.00 (0.50% LWL)\n"
            "Maximum draft: 79.93 at FS18.00 (1.50% LWL)\n"
            "Waterline length: 100.00 ft\n"
            "Length/beam ratio: 4.92:1\n"
            "Waterline fore, aft ends: FS0.00, FS1200.00\n"
            "Waterplane coefficient (Cw): 1.000\n"
            "Tons per inch immersion (approx): f4.699/s4.835\n"
            "Initial metacentric radii:\n"
            "   Longitudinal 169.24 ft\n"
            "   Transverse 6.98 ft\n"
            " \n"
            " \n"
            "BELOW WATERLINE\n"
            " \n"
            "Displacement: 10000.00 cu. ft. (f277.68/s285.71 long tons)\n"
            "Wetted surface: 3000.00 sq. ft.\n"
            "Vertical Center of Buoyancy: WL29.23\n"
            "Longitudinal Center of Buoyancy: FS600.00 (50.00%)\n"
            "Centroid of Waterplane Area: FS600.00 (50.00%)\n"
            "Moment to change trim: 39.21 foot-tons/inch\n"
            "Displacement-length ratio (D/L): 285.71\n"
            "Canoe body aspect ratio: 0.1332\n"
            "Midship section coefficient (Cm): 0.739\n"
            "Block coefficient (Cb): 0.739\n"
            "Volumetric coefficient (Cv): 0.010000\n"
            "Prismatic coefficients:\n"
            "   Fore: 1.000\n"
            "   Aft: 1.000\n"
            "   Total (Cp): 1.000\n"
            "Metacenter: WL111.72\n"
            "Righting arm: 4.73\n"
            " \n"
            " \n");
  EXPECT_NEAR(b.res.metacentreWL, 111.7183, 1e-4);
  EXPECT_NEAR(b.res.metacentreBL, 23.4431, 1e-4);
}

TEST(HydroReport, LinesThatNeedTheCentreOfGravity) {
  // Without a WL of CG (0 or NoVal) the trim moment, the metacentre and the
  // righting arm are left out; upright, the last two are left out anyway.
  struct Case {
    double heelDeg, cg;
    bool trim, heeledPair;
  };
  for (const Case c : {Case{0, 84, true, false}, Case{0, 0, false, false}, Case{10, NoVal, false, false},
                       Case{10, 0, false, false}, Case{-10, 84, true, true}}) {
    Barge b;
    if (c.heelDeg != 0) b.Heel();
    b.rec.c(ConstSlot::Heel) = c.heelDeg * kRadiansPerDegree;
    b.rec.c(ConstSlot::CgWl) = c.cg;
    const std::string text = Joined(HydroReportLines(b.totals, b.res, b.rec, 10));
    SCOPED_TRACE(::testing::Message() << "heel " << c.heelDeg << ", CG " << c.cg);
    EXPECT_EQ(text.find("Moment to change trim") != std::string::npos, c.trim);
    EXPECT_EQ(text.find("Metacenter: WL") != std::string::npos, c.heeledPair);
    EXPECT_EQ(text.find("Righting arm: ") != std::string::npos, c.heeledPair);
    EXPECT_NE(text.find("Displacement-length ratio"), std::string::npos);
  }
}

TEST(HydroReport, NoWaterlineCrossingLeavesTheCompleteHullOnly) {
  // Any of waterline length, beam and draft zero: no waterplane lines.
  for (int which = 0; which < 3; ++which) {
    Barge b;
    if (which == 0) b.res.wlAft = b.res.wlFore;
    if (which == 1) b.res.maxBeam = 0;
    if (which == 2) b.res.maxDraft = 0;
    const std::vector<std::string> lines = HydroReportLines(b.totals, b.res, b.rec, 0);
    ASSERT_EQ(lines.size(), 10u) << which;
    EXPECT_EQ(lines[3], "Total hull volume: 20000.00 cu. ft.");
    EXPECT_EQ(lines[9], " ");
    // Heeled as well: the blank first line alone.
    b.rec.c(ConstSlot::Heel) = 0.1;
    EXPECT_EQ(HydroReportLines(b.totals, b.res, b.rec, 0), std::vector<std::string>{" "}) << which;
  }
}

TEST(HydroReport, MetricBargeConvertsTrimAndTonsPerInchToFeet) {
  // 30 x 6 m floating at 1.5 m from FS 2 to FS 32, CG at WL 2.
  // Aw = 180 m^2 = 1937.5 sq ft: s = 4.613, f = 4.483. V = 270 m^3 =
  // 9535.0 cu ft = 272.43 long tons of salt water; BML = L^2 / 12T = 50 m;
  // MCT = 272.43 x (50 - 1.25) / 0.3048 / (12 x 30 / 0.3048) = 36.89;
  // D/L = 272.43 / (0.3 / 0.3048)^3 = 285.71 (the same proportions as the
  // barge above). Percentages are taken from the fore end at FS 2.
  Records rec{UnitSystem::Metric};
  rec.c(ConstSlot::Waterline) = 1.5;
  rec.c(ConstSlot::CgWl) = 2;
  HullTotals t;
  t.volume = 30.0 * 6 * 3;
  t.surface = 30.0 * 18;
  t.volumeCentroid = {17, 0, 1.5};
  t.surfaceCentroid = {17, 0, 1.5};
  HydroResults r;
  r.wlFore = 2;
  r.wlAft = 32;
  r.maxBeam = 6;
  r.maxBeamFs = 3;
  r.maxDraft = 1.5;
  r.maxDraftFs = 5;
  r.maxSectionArea = 9;
  r.maxSectionFs = 14;
  r.waterplaneArea = 180;
  r.profileArea = 45;
  r.lcf = 17;
  r.waterplaneIT = 30.0 * 216 / 12;
  r.waterplaneIL = 6.0 * 27000 / 12;
  r.wettedSurface = 30.0 * 9;
  r.displacedVolume = 270;
  r.volumeFwdMaxSection = 12.0 * 9;
  r.buoyancy = {17, 0, 0.75};
  EXPECT_EQ(Joined(HydroReportLines(t, r, rec, 30)),
            " \n"
            "COMPLETE HULL\n"
            " \n"
            "Total hull volume: 540.00 cu. m\n"
            "Centroid of hull volume: FS17.00, WL1.50\n"
            "Hull area: 540.00 sq. m\n"
            "Centroid of hull area: FS17.00, WL1.50\n"
            "Deck area: 0.00 sq. m\n"
            " \n"
            " \n"
            "WATERPLANE (WL=1.50, PITCH=0.00, HEEL = 0.00, CG WL=2.00)\n"
            " \n"
            "Maximum beam: 6.00 at FS3.00 (3.33% LWL)\n"
            "Maximum draft: 1.50 at FS5.00 (10.00% LWL)\n"
            "Waterline length: 30.00 m\n"
            "Length/beam ratio: 5.00:1\n"
            "Waterline fore, aft ends: FS2.00, FS32.00\n"
            "Waterplane coefficient (Cw): 1.000\n"
            "Tons per inch immersion (approx): f4.483/s4.613\n"
            "Initial metacentric radii:\n"
            "   Longitudinal 50.00 m\n"
            "   Transverse 2.00 m\n"
            " \n"
            " \n"
            "BELOW WATERLINE\n"
            " \n"
            "Displacement: 270.00 cu. m (f270.00/s277.77 tonnes)\n"
            "Wetted surface: 270.00 sq. m\n"
            "Vertical Center of Buoyancy: WL0.75\n"
            "Longitudinal Center of Buoyancy: FS17.00 (50.00%)\n"
            "Centroid of Waterplane Area: FS17.00 (50.00%)\n"
            "Moment to change trim: 36.89 foot-tons/inch\n"
            "Displacement-length ratio (D/L): 285.71\n"
            "Canoe body aspect ratio: 0.1000\n"
            "Midship section coefficient (Cm): 1.000\n"
            "Block coefficient (Cb): 1.000\n"
            "Volumetric coefficient (Cv): 0.010000\n"
            "Prismatic coefficients:\n"
            "   Fore: 1.000\n"
            "   Aft: 1.000\n"
            "   Total (Cp): 1.000\n"
            " \n"
            " \n");
}

TEST(HydroReport, TonsPerInchOfAKnownWaterplane) {
  // 144 x 420 sq in is 420 sq ft: one long ton of salt water per inch; the
  // same area in millimetres (0.0254^2 m^2 a square inch) gives the same.
  Barge b;
  b.res.waterplaneArea = 144.0 * 420;
  EXPECT_EQ(HydroReportLines(b.totals, b.res, b.rec, 1)[18], "Tons per inch immersion (approx): f0.972/s1.000");
  Barge mm;
  mm.rec.units = UnitSystem::Millimetric;
  mm.res.waterplaneArea = 144.0 * 420 * 25.4 * 25.4;
  EXPECT_EQ(HydroReportLines(mm.totals, mm.res, mm.rec, 1)[18], "Tons per inch immersion (approx): f0.972/s1.000");
}

TEST(HydroReport, DegenerateDivisorsPrintZero) {
  // Only the values that let the waterplane lines through: every ratio
  // over a zero area or volume prints 0, never inf or nan.
  Records rec{UnitSystem::English};
  rec.c(ConstSlot::CgWl) = 10;
  rec.c(ConstSlot::Heel) = 0.2;
  HullTotals t;
  HydroResults r;
  r.wlFore = 5;
  r.wlAft = 6;
  r.maxBeam = 1;
  r.maxDraft = 1;
  r.maxSectionFs = 5;
  const std::string text = Joined(HydroReportLines(t, r, rec, 1));
  for (const char* bad : {"inf", "nan", "INF", "NAN"}) EXPECT_EQ(text.find(bad), std::string::npos) << text;
  EXPECT_NE(text.find("Canoe body aspect ratio: 0.0000\n"), std::string::npos);
  EXPECT_NE(text.find("   Fore: 0.000\n"), std::string::npos);
  EXPECT_NE(text.find("Displacement-length ratio (D/L): 0.00\n"), std::string::npos);
  EXPECT_NE(text.find("Moment to change trim: 0.00 foot-tons/inch\n"), std::string::npos);
}

class HydroFiles : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    dir_ = fs::UniqueTempFile("hydro");
    fs::Remove(dir_);
    std::filesystem::create_directories(dir_);
    dir_ += "/";
  }
  void TearDown() override {
    ClearLocalTime();
    SetPrinterOverride("");
    std::filesystem::remove_all(dir_);
    Scripted::TearDown();
  }
  std::string dir_;
};

TEST_F(HydroFiles, HydFileIsTheDateLineABlankLineAndTheReport) {
  Barge b;
  const std::vector<std::string> lines = HydroReportLines(b.totals, b.res, b.rec, 100);
  SetLocalTime({2026, 3, 7, 9, 5, 0});
  ASSERT_TRUE(WriteHydroFile(dir_ + "BARGE.HYD", lines));
  EXPECT_EQ(ReadAll(dir_ + "BARGE.HYD"), std::string("3/7/2026  9: 5\n\n") + kUprightEnglish);
  SetLocalTime({2026, 12, 31, 23, 59, 0});
  EXPECT_EQ(HydroDateLine(LocalNow()), "12/31/2026 23:59");
}

TEST_F(HydroFiles, UnwritablePathSaysSoAndWritesNothing) {
  script.Message(MsgResult::Ok, "Unable to open " + dir_ + "no/such/dir/barge.hyd");
  EXPECT_FALSE(WriteHydroFile(dir_ + "no/such/dir/barge.hyd", {" "}));
}

// A report over an older one: each failing step of the replacement leaves
// the old file as it was and is said.
TEST_F(HydroFiles, AReportReplacesAnOldOneWholeOrNotAtAll) {
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  test::CheckReplacingWriters(dir_ + "faults/",
                              {{"BARGE.HYD", [](const std::string& p) { return WriteHydroFile(p, {" "}); },
                                said("Unable to write "), said("Unable to replace ")}});
}

TEST_F(HydroFiles, PrintedReportEndsWithAFormFeed) {
  SetLocalTime({2026, 1, 2, 14, 30, 0});
  SetPrinterOverride(dir_ + "prn.txt");
  ASSERT_TRUE(PrintHydroReport({" ", "COMPLETE HULL"}));
  EXPECT_EQ(ReadAll(dir_ + "prn.txt"), "1/2/2026 14:30\n\n \nCOMPLETE HULL\n\f");
}

TEST_F(HydroFiles, PrinterThatCannotBeOpenedPrintsNothing) {
  SetPrinterOverride(dir_ + "missing/prn.txt");
  script.Message(MsgResult::Ok, "Printer not accessible");
  EXPECT_FALSE(PrintHydroReport({" "}));
  EXPECT_FALSE(fs::Exists(dir_ + "missing/prn.txt"));
}

}  // namespace
}  // namespace vx
