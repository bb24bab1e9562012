// The demo data set in demo/, and the older pod set in fixtures/pod_demo/
// that many tests and scenarios are built on: generated here from the NACA
// formulas and the data below through the writers, so that every file is
// exactly what the writers write. VX_UPDATE_DEMO=1 writes the generated
// files into both folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "geometry/moldline.h"
#include "formats/bld_file.h"
#include "formats/lft_file.h"
#include "formats/sd_file.h"
#include "formats/settings.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WithoutDates;

const FileDate kDemoDate{6, 1, 25};
const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/demo/";
const std::string kPodDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

Moldline Line(std::vector<Segment> segments) {
  Moldline line;
  line.segments = std::move(segments);
  return line;
}

// A line that rises from `nose` with a rounded nose to `mid`, runs level and
// closes to `tail`: the shape of every fuselage and nacelle line here.
Moldline Rounded(double x0, double x1, double x2, double x3, double nose, double mid, double tail,
                 double tailCorner) {
  return Line({ConicSegment({x0, nose}, {x0, mid}, {x1, mid}, 0.7071), StraightSegment({x1, mid}, {x2, mid}),
               ConicSegment({x2, mid}, {tailCorner, mid}, {x3, tail}, 0.6)});
}

Body Fuselage() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines.resize(BottomLineCount);
  b.lines[0] = Rounded(0, 60, 200, 300, 0, -12, 2, 260);   // BW
  b.lines[1] = Line({StraightSegment({0, 0}, {300, 4})});         // WW
  b.lines[2] = Rounded(0, 70, 220, 300, 0, 14, 6, 270);    // TW
  b.lines[3] = Rounded(0, 60, 210, 300, 0, 12, 2, 260);    // MB
  b.lines[4] = Line({StraightSegment({0, DefaultKValue}, {300, DefaultKValue})});  // BK
  MakeLineCopy(b, 5, 4, false);                            // TK
  b.lines[6] = Line({StraightSegment({0, 0}, {300, 0})});         // POS
  return b;
}

// A nacelle of three strips round BL 40, WL -8: a rounded bottom corner, a
// straight side and a rounded top corner.
Body Nacelle() {
  Body b;
  b.kind = BodyKind::Strips;
  b.symmetric = false;
  b.lines.resize(17);
  auto radius = [](double centre, double factor) {
    return Rounded(60, 90, 150, 180, centre, centre + 10 * factor, centre + 4 * factor, 170);
  };
  b.lines[0] = Line({StraightSegment({60, 40}, {180, 40})});  // M1B
  b.lines[1] = radius(-8, -1);                         // M1W
  b.lines[2] = radius(40, 1);                          // C1B
  MakeLineCopy(b, 3, 1, false);                        // C1W
  b.lines[4] = Line({StraightSegment({60, DefaultKValue}, {180, DefaultKValue})});  // K1
  MakeLineCopy(b, 5, 2, false);                        // M2B
  b.lines[6] = radius(-8, -0.5);                       // M2W
  MakeLineCopy(b, 7, 2, false);                        // C2B
  b.lines[8] = Line({StraightSegment({60, -8}, {180, -8})});  // C2W
  b.lines[9] = Line({StraightSegment({60, 0.5}, {180, 0.5})});  // K2
  MakeLineCopy(b, 10, 2, false);                       // M3B
  b.lines[11] = radius(-8, 0.5);                       // M3W
  MakeLineCopy(b, 12, 2, false);                       // C3B
  b.lines[13] = radius(-8, 1);                         // C3W
  MakeLineCopy(b, 14, 4, false);                       // K3
  MakeLineCopy(b, 15, 0, false);                       // M4B
  MakeLineCopy(b, 16, 13, false);                      // M4W
  return b;
}

// A canopy on the fuselage's back, FS 50 to 150: it starts and ends as a
// point at WL 10, inside the fuselage, and its lower half stays inside the
// fuselage, so that fuselage and canopy make one outline at every station.
Body Canopy() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines.resize(BottomLineCount);
  b.lines[0] = Rounded(50, 70, 130, 150, 10, 6, 10, 140);   // BW
  b.lines[1] = Line({StraightSegment({50, 10}, {150, 10})});  // WW
  b.lines[2] = Rounded(50, 80, 110, 150, 10, 20, 10, 135);  // TW
  b.lines[3] = Rounded(50, 75, 115, 150, 0, 8, 0, 135);     // MB
  b.lines[4] = Line({StraightSegment({50, DefaultKValue}, {150, DefaultKValue})});  // BK
  MakeLineCopy(b, 5, 4, false);                              // TK
  b.lines[6] = Line({StraightSegment({50, 0}, {150, 0})});    // POS
  return b;
}

// The axis of the curved panel from break 2 to break 3, along the span (BL).
Body PanelAxis() {
  Body b;
  b.kind = BodyKind::Axis;
  b.lines.resize(AxisLineCount);
  b.lines[0] = Line({ConicSegment({40, -4}, {70, -4}, {100, 0}, 0.6)});  // Axis WL
  b.lines[1] = Line({StraightSegment({40, 110}, {100, 125})});         // Axis FS
  b.lines[2] = Line({StraightSegment({40, 0.25}, {100, 0.25})});       // Axis/chord
  b.lines[3] = Line({StraightSegment({40, 45}, {100, 30})});           // Chord
  b.lines[4] = Line({StraightSegment({40, 1}, {100, 0})});             // Incidence
  b.lines[5] = Line({StraightSegment({40, 0}, {100, 1})});             // Airfoil
  b.lines[6] = Line({StraightSegment({40, 1}, {100, 1})});             // Thickness
  return b;
}

WingBreak Break(Point3 axis, double chord, double incidence, double cant, const char* section,
                double tc, std::array<double, 3> ribAngles) {
  WingBreak b;
  b.axis = axis;
  b.axisChord = 0.25;
  b.chord = chord;
  b.incidence = incidence;
  b.cant = cant;
  b.sectionFile = section;
  b.tc = tc;
  b.spars = {0.15, 0.65};
  b.ribAngles = ribAngles;
  return b;
}

// Root, the start of a curved (gull) panel, its end, and a canted winglet.
Wing DemoWing() {
  Wing w;
  w.breaks = {
      Break({100, 0, -6}, 60, 2, 2.8624, "NACA2412", 0.12, {2.8624, 999, -14.0362}),
      Break({110, 40, -4}, 45, 1, 0, "NACA2412", 0.12, {0, 999, -14.0362}),
      Break({125, 100, 0}, 30, 0, 0, "NACA2410", 0.10, {39.8056, 999, -51.3402}),
      Break({140, 112, 10}, 15, -1, 50, "NACA0009", 0.09, {39.8056, 999, -51.3402}),
  };
  w.breaks[1].curved = 1;
  w.breaks[1].curvedIndex = 0;
  w.curvedPanelBodies.push_back(PanelAxis());
  return w;
}

// The two sets: the demo (fuselage, canopy and wing) and the pod set
// (fuselage, a nacelle apart from it on the starboard side and wing).
struct DemoSet {
  const std::string& folder;
  const char* secondBody;
  Body (*second)();
  BodyKind secondKind;
};
const DemoSet kSets[] = {{kDemoDir, "CANOPY.LFT", &Canopy, BodyKind::Bottom},
                         {kPodDir, "NACELLE.LFT", &Nacelle, BodyKind::Strips}};

// Writes the whole set into `dir`.
void WriteDemo(const std::string& dir, const DemoSet& demo) {
  const struct {
    const char* file;
    const char* digits;
  } sections[] = {{"NACA2412", "2412"}, {"NACA2410", "2410"}, {"NACA0009", "0009"},
                  {"N0012", "0012"}};
  for (const auto& s : sections) {
    const std::vector<Point2> profile = test::Naca4(s.digits, 30);
    ASSERT_EQ(WriteSd(dir + s.file, profile, 1.0, 0.0,
                      std::stoi(std::string(s.digits).substr(2)) / 100.0),
              59);
  }
  ASSERT_EQ(WriteLft(Fuselage(), dir + "FUSELAGE.LFT", &kDemoDate), 1);
  ASSERT_EQ(WriteLft(demo.second(), dir + demo.secondBody, &kDemoDate), 1);
  DirSettings dirs;
  dirs.current.wi = dir;
  Wing wing = DemoWing();
  ASSERT_EQ(WriteWi(wing, dir + "DEMO.WI", dirs, &kDemoDate), 1);
  // Build files carry no directories here: an empty directory line is
  // skipped when read, so the set opens from wherever the files are.
  DataSet set;
  set.BodyCount = 2;
  set.bodyNames[0] = "FUSELAGE.LFT";
  set.bodyNames[1] = demo.secondBody;
  set.WingNameCount = 1;
  set.wingNames[0] = "DEMO.WI";
  std::string bld = dir + "DEMO";
  ASSERT_EQ(WriteBld(bld, set, UnitSystem::English, DirSettings{}), 1);
}

class Demo : public test::FileTest {};

TEST_F(Demo, FilesAreWhatTheWritersWrite) {
  for (const DemoSet& demo : kSets) {
    SCOPED_TRACE(demo.folder);
    const std::string made = dir / demo.secondBody;  // a folder of its own for each set
    std::filesystem::create_directories(made);
    ASSERT_NO_FATAL_FAILURE(WriteDemo(made + "/", demo));
    for (const char* file : {"NACA2412.SD", "NACA2410.SD", "NACA0009.SD", "N0012.SD", "FUSELAGE.LFT",
                             demo.secondBody, "DEMO.WI", "DEMO___1.CWP", "DEMO.BLD"}) {
      SCOPED_TRACE(file);
      if (std::getenv("VX_UPDATE_DEMO")) {
        std::filesystem::create_directories(demo.folder);
        std::filesystem::copy_file(made + "/" + file, demo.folder + file,
                                   std::filesystem::copy_options::overwrite_existing);
      }
      EXPECT_EQ(ReadAll(made + "/" + file), ReadAll(demo.folder + file));
    }
  }
}

TEST_F(Demo, EveryFileReadsAndRoundTrips) {
  for (const DemoSet& demo : kSets) {
    SCOPED_TRACE(demo.folder);
    const std::string& folder = demo.folder;
    DirSettings dirs;
    dirs.current = {folder, folder, folder, dir.path()};
    dirs.permanent = dirs.current;

    struct BodyFile {
      const char* name;
      BodyKind kind;
    };
    for (const BodyFile& f : {BodyFile{"FUSELAGE.LFT", BodyKind::Bottom}, BodyFile{demo.secondBody, demo.secondKind},
                              BodyFile{"DEMO___1.CWP", BodyKind::Axis}}) {
      SCOPED_TRACE(f.name);
      Body body;
      ASSERT_EQ(ReadLft(f.name, body, dirs), 1);
      EXPECT_EQ(body.kind, f.kind);
      // Every line has a value along the whole body.
      const double fore = body.lines[0].segments.front().foreEnd.x;
      const double aft = body.lines[0].segments.back().aftEnd.x;
      for (int k = 0; k < body.lineCount(); ++k)
        for (double x = fore; x <= aft; x += (aft - fore) / 7) {
          double v = 0;
          EXPECT_GE(LineAt(body.lines[k], x, v), 0) << "line " << k << " at " << x;
        }
      ASSERT_EQ(WriteLft(body, dir / f.name), 1);
      EXPECT_EQ(WithoutDates(ReadAll(dir / f.name)), WithoutDates(ReadAll(folder + f.name)));
    }

    for (const char* name : {"NACA2412.SD", "NACA2410.SD", "NACA0009.SD", "N0012.SD"}) {
      SCOPED_TRACE(name);
      std::vector<Point2> pts;
      double chord = 0, gap = 0, tc = 0;
      ASSERT_EQ(CountSdPoints(folder + name), 59);
      ASSERT_EQ(ReadSd(folder + name, pts, &chord, &gap, &tc, 59), 59);
      ASSERT_EQ(WriteSd(dir / name, pts, chord, gap, tc), 59);
      EXPECT_EQ(ReadAll(dir / name), ReadAll(folder + name));
    }

    Wing wing;
    MissingSections missing;
    ASSERT_EQ(ReadWi("demo", wing, dirs, SectionStations(), missing), 4);
    EXPECT_EQ(wing.spanAxis, 0);
    EXPECT_EQ(wing.breaks[1].curved, 1);
    EXPECT_EQ(wing.breaks[1].curvedForm, CurvedFormY);
    EXPECT_EQ(wing.breaks[3].cant, 50.0);
    DirSettings out = dirs;
    out.current.wi = dir.path();
    ASSERT_EQ(WriteWi(wing, dir / "DEMO.WI", out), 1);
    EXPECT_EQ(WithoutDates(ReadAll(dir / "DEMO.WI")), WithoutDates(ReadAll(folder + "DEMO.WI")));
    EXPECT_EQ(WithoutDates(ReadAll(dir / "DEMO___1.CWP")), WithoutDates(ReadAll(folder + "DEMO___1.CWP")));

    DataSet set;
    UnitSystem units = UnitSystem::Metric;
    DirSettings bldDirs = dirs;
    Point3 cg;
    BldFlapFiles flaps;
    std::string bld = folder + "DEMO.BLD";
    ASSERT_EQ(ReadBld(bld, set, units, bldDirs, cg, flaps), 3);
    EXPECT_EQ(units, UnitSystem::English);
    EXPECT_EQ(bldDirs.current.lft, folder);  // empty directory lines are skipped
    std::string again = dir / "DEMO";
    ASSERT_EQ(WriteBld(again, set, units, DirSettings{}), 1);
    EXPECT_EQ(ReadAll(again), ReadAll(folder + "DEMO.BLD"));

    // The shipped settings name the set and load it at start-up; its
    // directories are "nil", which keeps the program's own directory.
    Records records;
    SystemSettings settings;
    SetAllDirectories(settings, "/prog/");
    DataSet named;
    ReadSettings(folder + "vx.ini", records, settings, named);
    EXPECT_EQ(settings.loadFiles, 1);
    EXPECT_EQ(settings.dirs.current.lft, "/prog/");
    ASSERT_EQ(named.BodyCount, 2);
    EXPECT_EQ(named.bodyNames[0], "FUSELAGE.LFT");
    EXPECT_EQ(named.bodyNames[1], demo.secondBody);
    ASSERT_EQ(named.WingNameCount, 1);
    EXPECT_EQ(named.wingNames[0], "DEMO.WI");
    ASSERT_EQ(WriteSettings(dir / "vx.ini", records, settings, named), 1);
    std::string expected = ReadAll(folder + "vx.ini");
    for (size_t at; (at = expected.find("nil")) != std::string::npos;) expected.replace(at, 3, "/prog/");
    EXPECT_EQ(ReadAll(dir / "vx.ini"), expected);
    EXPECT_TRUE(script.Messages().empty());
  }
}

}  // namespace
}  // namespace vx
