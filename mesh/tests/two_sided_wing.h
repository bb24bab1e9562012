#pragma once
// The two-sided wing: the root panel of the demo wing with its first break
// moved 30 to port of the body's reference buttline, so that the panel runs
// through the demo fuselage and meets it on both sides, the port root ahead
// of the starboard one. Its sections are the demo's NACA2412.SD.
#include <string>

namespace vx::test {

inline std::string TwoSidedWingText() {
  return "Date: 6/1/25\n\nBreaks: 2\n\n"
         "Break 1    \n\n"
         "Axis: 100.0000,-30.0000,-6.0000\nAxis/chord: 0.2500\nChord: 60.0000\nIncidence: 2.0000\n"
         "Cant: 0.0000\nSection file: NACA2412\nT/C ratio: 0.1200\nSpars: 2\nSpar 1: 0.1500\n"
         "Spar 2: 0.6500\nPanel rib angles: 0.0000,999.0000,-14.0362\n\n"
         "Break 2    \n\n"
         "Axis: 110.0000,40.0000,-4.0000\nAxis/chord: 0.2500\nChord: 45.0000\nIncidence: 1.0000\n"
         "Cant: 0.0000\nSection file: NACA2412\nT/C ratio: 0.1200\nSpars: 2\nSpar 1: 0.1500\n"
         "Spar 2: 0.6500\n";
}

}  // namespace vx::test
