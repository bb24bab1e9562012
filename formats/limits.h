#pragma once
// What one data file may ask a reader to hold. Each limit lies far above any
// real aircraft, and together with the size of the file itself keeps the
// memory and time of a read proportional to its input, so that a damaged or
// hostile file is refused instead of exhausting the machine. A file past a
// limit is refused with TooLargeMessage.
#include <string>

namespace vx {

// Body files (.LFT, .WRF, .CWP).
inline constexpr int MaxStrips = 999;             // strips of a Strips body (names run to M999B)
inline constexpr int MaxLineSegments = 10000;     // own segments of one line
inline constexpr long MaxBodySegments = 250000;   // segments of one body, copies of lines included
inline constexpr long BodySegmentsPerByte = 4;    // ... and at most 4 per byte of its file
inline constexpr long MaxFiledPoints = 1000000;   // filed points of one body, copies included
inline constexpr long MaxFiledBytes = 64L << 20;  // filed point files read for one body, in bytes

// Wing files (.WI).
inline constexpr int MaxWingBreaks = 1000;        // breaks of one wing
inline constexpr int MaxBreakSpars = 100;         // spars of one break
inline constexpr long MaxAxisSegments = 250000;   // segments of all curved-panel axes of a wing

// Section files (.SD) read for a wing break.
inline constexpr int MaxSectionPoints = 20000;

// Tank files (.TNK): a real one holds a few dozen short lines.
inline constexpr long MaxTankFileBytes = 1L << 20;  // the whole file
inline constexpr int MaxTankLineLength = 4096;      // characters of one line

// Flap travel files (.FT).
inline constexpr int MaxTravelSegments = 1000;    // settings of a track, the nested one aside
inline constexpr int MaxFlapRollers = 1000;       // rollers of the master track

// Intersection files (.INT) read as the root curves of a wing-root mesh.
inline constexpr long MaxIntFilePoints = 100000;

// Separation-line files (.wsl) of the wing/body wake: one point a line.
inline constexpr long MaxWslPoints = 100000;

// "<FILE>: <what>", the file named as the other messages of the readers
// name it.
std::string TooLargeMessage(const std::string& path, const std::string& what);

}  // namespace vx
