#pragma once
// The settings file vx.ini beside the program: the unit system, eight
// directories, the screen options, the data set to load at start-up, the
// saved numeric settings, the output number format and the plotting area.
// 31 lines "key: value" and an empty line; values are taken by position
// when read, so the keys may be reworded.
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/dataset.h"
#include "formats/dirs.h"
#include "model/records.h"

namespace vx {

// What vx.ini carries beside the work records and the name tables.
struct SystemSettings {
  DirSettings dirs;
  int toolbar = 1;
  int statusLine = 1;
  int showAxes = 1;
  int showGrid = 0;
  int loadFiles = 0;  // load the data set named here at start-up
  // X and Y correction factors of plots: 0 in memory until start-up makes
  // them 1.0 (ApplyStartupSettings).
  std::array<double, 2> plotCorrection{0.0, 0.0};
};

// Every directory set to `dir` (the program's directory at start-up).
void SetAllDirectories(SystemSettings& settings, const std::string& dir);

// Writes vx.ini. The name tables are the data set's body names (BodyCount of
// them) and wing names (WingNameCount). Returns 1, or 0 after "Unable to
// open VX.INI" with nothing written.
int WriteSettings(const std::string& path, const Records& records, const SystemSettings& settings,
                  const DataSet& set);

// Reads vx.ini into the values; a missing file, a missing or damaged line, or
// "nil" leaves the value as it was. Field and Precision go into
// IntConstants[25] and [24], the names into the data set's tables and counts.
void ReadSettings(const std::string& path, Records& records, SystemSettings& settings,
                  DataSet& set);

// What start-up does right after ReadSettings: plot corrections of 0 become
// 1.0, both are made positive; toolbar and status line are on; the number
// format in use is taken from IntConstants[24] and [25].
void ApplyStartupSettings(Records& records, SystemSettings& settings);

// Joins the non-empty names with ',' (no blanks); a ',' follows each
// non-empty name but the one at the last index.
// The Bunch as the user typed it: the value whose product with the stored
// Bunch's scale (0.3) is the stored Bunch, taken to 15 significant digits
// where that still gives the stored value (a typed 0.7, not
// 0.7000000000000001), else the nearest that does.
double BunchTyped(double stored);

std::string JoinNames(std::span<const std::string> names);

// Splits a names line: ',' closes a name, a closed name without any
// character is not counted, the name under way at the end is counted even
// when empty; names are trimmed of blanks; at most `max` names.
std::vector<std::string> SplitNames(const std::string& line, int max);

// Moves past the next ':' and reads one word (at most 255 characters): 1 with
// the word in `out`; 0 for "nil" in any case; -1 at the end of the file.
// `out` changes only on 1.
int ReadSettingWord(std::FILE* f, std::string& out);

}  // namespace vx
