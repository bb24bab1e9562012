#pragma once
// Small wings for the flap tests, written as wing files and read back so
// that their sections are placed as every loaded wing's are.
#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/wi_file.h"
#include "model/wing.h"

namespace vx::test {

// One break: axis (fs, bl, wl) at the quarter chord.
struct BreakSpec {
  double fs, bl, wl, chord, incidence, cant;
  std::string section;
};

inline Wing MakeWing(const std::vector<BreakSpec>& specs) {
  Wing wing;
  for (const BreakSpec& s : specs) {
    WingBreak b;
    b.axis = {s.fs, s.bl, s.wl};
    b.axisChord = 0.25;
    b.chord = s.chord;
    b.tc = 0.12;
    b.incidence = s.incidence;
    b.cant = s.cant;
    b.sectionFile = s.section;
    b.ribAngles = {0.0, 999.0, 0.0};
    wing.breaks.push_back(b);
  }
  return wing;
}

// Writes the wing to `path` and reads it back; the break count read.
inline int WriteAndRead(const std::vector<BreakSpec>& specs, const std::string& path,
                        const DirSettings& dirs, Wing& out) {
  Wing wing = MakeWing(specs);
  const FileDate date{12, 13, 26};
  if (!WriteWi(wing, path, dirs, &date)) return 0;
  MissingSections missing;
  return ReadWi(path, out, dirs, SectionStations(), missing);
}

}  // namespace vx::test
