#pragma once
// CYL: a circular cylinder of radius R along FS from `fore` to `aft`, its
// axis at BL 0, WL 0, as the text of a Bottom-layout body file. Its
// quarter arcs have the exact circle factor K = 1/sqrt(2), written to the
// last digit: with "0.7071" the shoulder lies 9.6e-6 R inside the circle.
#include <cstdio>
#include <string>

namespace vx::test {

inline constexpr double CylK = 0.70710678118654757;

inline std::string CylLft(double R, double fore, double aft) {
  std::string s = "LOFT DATA SUMMARY\n\nFile name: CYL\nLast revision: 12/12/26\n\n\n\n";
  const auto line = [&](const char* title, double value, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "%s\n\nSegments: 1\n\n  Fore end     %.4f,%.*f\n   Aft end     %.4f,%.*f\n"
                  "    Corner                   S\n Curvature                   S\n\n\n\n",
                  title, fore, decimals, value, aft, decimals, value);
    s += buf;
  };
  line("Bottom waterline", -R, 4);
  line("Waist waterline", 0.0, 4);
  line("Top waterline", R, 4);
  line("Maximum buttline", R, 4);
  line("Bottom K factor", CylK, 17);
  line("Top K factor", CylK, 17);
  line("Plane of Symmetry", 0.0, 4);
  return s;
}

}  // namespace vx::test
