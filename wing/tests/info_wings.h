#pragma once
// Wings of the wing-info and tank tests, written as .WI text: RECT (NACA
// 0012, chord c, semispan L), WEDGE (a section whose upper surface is
// z = k (x - x_LE) and lower z = -k (x - x_LE), written at the 30 standard
// cosine stations per surface so that the wing reader keeps its points),
// tapered and finned variants, and breaks with spars of their own.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"

namespace vx::test {

struct TestBreak {
  Point3 axis;
  double chord = 100.0;
  std::vector<double> spars;
  double incidence = 0.0;
  double cant = 0.0;
};

// A .WI text of the breaks, all with the section `section`; the panel rib
// angles are those of a BL rib, or of a WL rib when `fin`.
inline std::string WiText(const std::vector<TestBreak>& breaks, const std::string& section, bool fin = false) {
  std::string s = "Date: 6/1/25\n\nBreaks: " + std::to_string(breaks.size()) + "\n\n";
  char line[200];
  for (std::size_t b = 0; b < breaks.size(); ++b) {
    const TestBreak& k = breaks[b];
    std::snprintf(line, sizeof line,
                  "Break %zu    \n\nAxis: %.4f,%.4f,%.4f\nAxis/chord: 0.0000\nChord: %.4f\nIncidence: %.4f\n"
                  "Cant: %.4f\nSection file: %s\nT/C ratio: 0.1200\nSpars: %zu\n",
                  b + 1, k.axis.x, k.axis.y, k.axis.z, k.chord, k.incidence, k.cant, section.c_str(),
                  k.spars.size());
    s += line;
    for (std::size_t j = 0; j < k.spars.size(); ++j) {
      std::snprintf(line, sizeof line, "Spar %zu: %.4f\n", j + 1, k.spars[j]);
      s += line;
    }
    if (b + 1 < breaks.size())
      s += fin ? "Panel rib angles: 90.0000,90.0000,999.0000\n\n" : "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

// The unit-chord wedge section of half-angle slope k at the standard
// stations: upper from the trailing edge to the leading edge, then lower.
inline std::vector<Point2> WedgeSection(double k) {
  const std::vector<double> x = SectionStations();
  std::vector<Point2> p;
  for (std::size_t i = x.size(); i-- > 0;) p.push_back({x[i], k * x[i]});
  for (std::size_t i = 1; i < x.size(); ++i) p.push_back({x[i], -k * x[i]});
  return p;
}

// Writes N0012.SD and WEDGE.SD (slope k) into the directory. The wedge's
// values are written in full, so that its surfaces stay straight to the
// last digit (the section writer keeps six decimals).
inline void WriteSections(const std::string& dir, double k) {
  WriteSd(dir + "N0012.SD", Naca4("0012", 30), 1.0, 0.0, 0.12);
  std::string text = "@crd\n1.0\n@tcrat\n" + std::to_string(2 * k) + "\n@coords\n";
  for (const Point2& p : WedgeSection(k)) {
    char line[80];
    std::snprintf(line, sizeof line, "%.17g %.17g\n", p.x, p.y);
    text += line;
  }
  WriteAll(dir + "WEDGE.SD", text + "@end\n");
}

// Reads a wing written from the breaks into the directory.
inline Wing ReadTestWing(const std::string& dir, const std::string& name, const std::vector<TestBreak>& breaks,
                         const std::string& section, const DirSettings& dirs, bool fin = false) {
  WriteAll(dir + name, WiText(breaks, section, fin));
  Wing wing;
  MissingSections missing;
  ReadWi(dir + name, wing, dirs, SectionStations(), missing);
  return wing;
}

// NACA 0012 half-thickness at chord fraction x (Report 460, open trailing edge).
inline double Naca0012Half(double x) {
  return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                     0.1015 * x * x * x * x);
}

// The trapezoid area of the NACA 0012 ordinates at the 30 cosine stations
// x_i = (1 - cos(pi i / 29)) / 2, for unit chord.
inline double Naca0012TrapezoidArea() {
  const double pi = std::acos(-1.0);
  double area = 0.0;
  for (int i = 1; i < 30; ++i) {
    const double x0 = (1 - std::cos(pi * (i - 1) / 29)) / 2, x1 = (1 - std::cos(pi * i / 29)) / 2;
    area += (x1 - x0) * (Naca0012Half(x0) + Naca0012Half(x1));  // twice the half-thickness, halved
  }
  return area;
}

// The set-up the wing-info and tank tests share: a scratch directory holding
// the RECT and WEDGE sections (slope 0.05) as every data directory, the
// messages shown, and the two wings of chord 100 and semispan 50.
class InfoWingTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    WriteSections(dir.path(), 0.05);
    script.SetEcho([this](const std::string& line) { shown.push_back(line); });
  }
  void TearDown() override {
    script.SetEcho(nullptr);
    FileTest::TearDown();
  }
  Wing Wedge(double root = 100, double tip = 100, const std::string& name = "WEDGE") {
    return ReadTestWing(dir.path(), name + ".WI", {{{0, 0, 0}, root, {}}, {{0, 50, 0}, tip, {}}}, "WEDGE", dirs);
  }
  Wing Rect(const std::vector<double>& spars = {}) {
    return ReadTestWing(dir.path(), "RECT.WI", {{{0, 0, 0}, 100, spars}, {{0, 50, 0}, 100, spars}}, "N0012", dirs);
  }

  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  std::vector<std::string> shown;
};

}  // namespace vx::test
