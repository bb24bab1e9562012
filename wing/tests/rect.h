#pragma once
// RECT: a rectangular wing of two breaks, chord c, semispan L, untapered,
// unswept, untwisted, its axis (the leading edge) from (fs, 0, wl) to
// (fs, L, wl), section N0012 (the NACA 0012 of formats/tests/naca.h, which
// the test writes as N0012.SD).
#include <cstdio>
#include <string>

namespace vx::test {

inline std::string RectWiText(double c, double L, double fs = 0.0, double wl = 0.0) {
  std::string s = "Date: 6/1/25\n\nBreaks: 2\n\n";
  for (int b = 0; b < 2; ++b) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Break %d    \n\nAxis: %.4f,%.4f,%.4f\nAxis/chord: 0.0000\nChord: %.4f\nIncidence: 0.0000\n"
                  "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n",
                  b + 1, fs, b == 0 ? 0.0 : L, wl, c);
    s += text;
    if (b == 0) s += "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

}  // namespace vx::test
