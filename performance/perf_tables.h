#pragma once
// The performance tables over speed (cruise, climb/glide, coefficients), the
// takeoff table, their file and printer form, and the .per parameter file.
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "performance/perf_model.h"
#include "performance/takeoff.h"
#include "platform/files.h"

namespace vx::perf {

using TableLines = std::vector<std::string>;

inline constexpr int kPerfTableLines = 74;
inline constexpr int kTableSpeeds = 20;
inline constexpr int kTakeoffSeconds = 120;

// The start speed of the tables: the typed speed as typed, else the start
// speed of Vmax. None when Vmax is 0 with nothing typed, or when the start
// speed is not above 0 (the model divides by the speed).
std::optional<double> PerfTableVmin(std::optional<double> typed, double vmax);

// The 74 lines of the three tables at vmin, vmin + 5, ... (20 speeds).
TableLines BuildPerfTable(const Performance& perf, double vmin);

// The takeoff table: a title, the header and one row per second until
// liftoff (at most 120). Empty when the propeller data give no thrust.
TableLines BuildTakeoffTable(TakeoffSetup& s);

// "month/day/year hh:mm" followed by an empty line.
std::string TableDateLine(const std::tm& when);
// The date line, every line with its line end and, for a printer, a form
// feed. False when a write failed.
bool WriteTable(std::FILE* f, const std::tm& when, const TableLines& lines, bool formFeed);
// A table saved as a file: written beside the target and put in its place
// when complete, so that a failure leaves an existing file as it was.
fs::ReplaceResult SaveTableFile(const std::string& path, const std::tm& when, const TableLines& lines);

// The .per parameter file: the six flags and the 15 values, one a line.
struct PerData {
  PerfFlags flags;
  PerfParams values{};
};
// The 21 lines of a .per file.
std::string PerFileText(const PerData& d);
// Writes the file beside the target and puts it in place when complete; a
// failure leaves an existing file as it was.
fs::ReplaceResult WritePerFile(const std::string& path, const PerData& d);

// Says which step of saving a file failed ("Unable to open %s", "Unable to
// write %s", "Unable to replace %s"); true when the new file is in place.
bool SaveReported(fs::ReplaceResult result, const std::string& path);

struct PerReadResult {
  bool ok = false;
  std::string message;  // why the file was refused
  PerData data;
};
// Reads a .per file; refuses a missing file ("File not found"), a file that
// ends early, a flag other than 0 or 1, a word where a flag or value
// belongs, and a value the model cannot use (ParamRefusal, the row named);
// the messages name the file ("Invalid .per file NAME.PER: ...").
PerReadResult ReadPerFile(const std::string& path);
// The same from an open stream; the messages name `name` when it is given.
PerReadResult ReadPerStream(std::FILE* f, const std::string& name = {});

}  // namespace vx::perf
