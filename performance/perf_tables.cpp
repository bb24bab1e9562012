/*
 * Turns performance results into text tables and moves parameter sets to and from .per files. The
 * table builders return lines without newlines, which WriteTable puts out below a date line.
 * SaveTableFile and WritePerFile write through a ReplacingFile and hand back a result that
 * SaveReported turns into a message. PerFileText and ReadPerStream share one layout, six flags and
 * then the values in kPerOrder, so a change to the labels or the order must be made on both sides.
 */
#include "performance/perf_tables.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <iterator>

#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx::perf {

namespace {

// Values with their decimals, separated by tabs.
struct Cell {
  double value;
  int decimals;
};

// The buffer cuts each number to 63 characters, so a huge value cannot overrun it. The cells
// {12.34, 1} and {0.5, 3} give "12.3", a tab and "0.500".
std::string Cells(std::initializer_list<Cell> cells) {
  std::string line;
  char buf[64];
  for (const Cell& c : cells) {
    if (!line.empty()) line += '\t';
    std::snprintf(buf, sizeof buf, "%.*f", c.decimals, c.value);
    line += buf;
  }
  return line;
}

std::string Header(std::initializer_list<const char*> names) {
  std::string line;
  for (const char* n : names) {
    if (!line.empty()) line += '\t';
    line += n;
  }
  return line;
}

// Holds at most 255 characters of result, so longer text is built by joining several calls. The
// arguments must match the conversions in the format, as for printf.
std::string Format(const char* fmt, ...) {
  char buf[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// Indexed by Row, not by place in the file. The word count of each label is repeated in valueWords
// of ReadPerStream; if "Vprop" became two words without a change there, the second word would be
// taken for the value.
const char* const kPerLabels[RowCount] = {"Alt", "Wt", "Area", "Span", "F", "e", "HP", "Critical alt",
                                          "Prop eff", "Vprop", "RPM", "Comp ratio", "SFC",
                                          "Fuel fraction", "L/D"};
// The file holds L/D before the fuel fraction.
constexpr int kPerOrder[RowCount] = {Altitude, Weight, WingArea, Wingspan, FlatPlate,
                                     SpanEff, Power, CriticalAlt, PropEff, PropSpeed,
                                     Rpm, CompRatio, Sfc, LiftDrag, FuelFraction};

}  // namespace

// A typed speed wins and is not rounded to a multiple of 5. Without one, a vmax of 203 gives 103,
// rounded down to 100, while a vmax of 14 gives 4.67, rounded down to 0 and so refused.
std::optional<double> PerfTableVmin(std::optional<double> typed, double vmax) {
  double vmin;
  if (typed) {
    vmin = *typed;
  } else {
    if (vmax == 0) return std::nullopt;
    vmin = TableStart(vmax);
  }
  // The negated comparison also refuses a NaN. Zero must not get through, because PerfAtSpeed
  // divides by the speed.
  if (!(vmin > 0) || !std::isfinite(vmin)) return std::nullopt;
  return vmin;
}

TableLines BuildPerfTable(const Performance& perf, double vmin) {
  TableLines lines(kPerfTableLines);
  const bool jet = perf.f.jet != 0;
  const double e = perf.p[SpanEff];
  for (int i = 0; i < kTableSpeeds; ++i) {
    // One evaluation feeds all three blocks, so row i stands for the same speed in each; from a
    // vmin of 100, i = 3 is 115 mph.
    const PerfPoint pt = PerfAtSpeed(perf, vmin + 5.0 * i);
    // The cells must keep the number and order of the names in the Header calls further down;
    // nothing else ties the two together.
    if (jet) {
      lines[3 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.drag, 1}, {pt.thrAvl, 1}, {pt.pctPwr, 1},
                          {pt.parInd, 3}, {pt.sfc, 3}, {pt.fuelFlow, 0}, {pt.specRange, 4}});
      lines[28 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.thrAvl - pt.drag, 1}, {pt.roc, 1},
                           {pt.aoc, 2}, {pt.aog, 2}, {pt.sink, 2}, {pt.liftDrag, 2}});
      lines[53 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.mach, 2}, {pt.q, 3}, {pt.cl, 3},
                           {pt.cd, 4}, {e, 3}});
    } else {
      lines[3 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.drag, 1}, {pt.thpReq, 1}, {pt.propEff, 3},
                          {pt.bhpReq, 1}, {pt.pctPwr, 1}, {pt.parInd, 3}, {pt.sfc, 3},
                          {pt.fuelFlow, 2}, {pt.specRange, 2}});
      lines[28 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.power, 1}, {pt.thrAvl, 1}, {pt.roc, 1},
                           {pt.aoc, 2}, {pt.aog, 2}, {pt.sink, 2}, {pt.liftDrag, 2}});
      lines[53 + i] = Cells({{pt.v, 1}, {pt.eas, 1}, {pt.q, 3}, {pt.cl, 3}, {pt.cd, 4}, {e, 3}});
    }
  }
  lines[0] = "CRUISE";
  lines[25] = "CLIMB/GLIDE";
  lines[50] = "COEFFICIENTS";
  if (jet) {
    lines[2] = Header({"TAS", "IAS", "Drag", "ThrAvl", "PctThr", "Par/Ind", "SFC", "lb/hr", "mi/lb"});
    lines[27] = Header({"TAS", "IAS", "ExcThr", "RoC", "AoC", "AoG", "Sink", "L/D"});
    lines[52] = Header({"TAS", "IAS", "Mach", "Q", "Cl", "Cd", "e"});
  } else {
    lines[2] = Header({"TAS", "IAS", "Drag", "ThpReq", "PropEff", "BhpReq", "PctPwr", "Par/Ind",
                       "SFC", "FF", "Sp Range"});
    lines[27] = Header({"TAS", "IAS", "BhpAvl", "ThrAvl", "RoC", "AoC", "AoG", "Sink", "L/D"});
    lines[52] = Header({"TAS", "IAS", "Q", "Cl", "Cd", "e"});
  }
  return lines;
}

// An empty result means that the data were refused. Otherwise there is one row per second, at most
// kTakeoffSeconds of them, between the headings and a closing blank line.
TableLines BuildTakeoffTable(TakeoffSetup& s) {
  if (!TakeoffDataValid(s)) return {};
  TableLines lines{"TAKEOFF", "",
                   Header({"Time", "GS", "IAS", "Bhpa", "Thrust", "Drag", "Lift", "Resist", "Accel",
                           "Distance"}),
                   ""};
  // The same state is handed to each call of the roll, so it has to live outside the loop.
  RollState r;
  std::string row;
  for (int t = 0; t < kTakeoffSeconds; ++t) {
    const double eas = TakeoffRoll(s, r, t, row);
    lines.push_back(row);
    // Tested after the row is stored, so the second in which liftoff speed is reached is still
    // shown, as the last row.
    if (eas >= s.t.liftoff) break;
  }
  lines.push_back("");
  return lines;
}

// The tm structure counts months from 0 and years from 1900, hence the additions. The second
// newline leaves a blank line above the table.
std::string TableDateLine(const std::tm& when) {
  return Format("%d/%d/%02d %2d:%2d\n\n", when.tm_mon + 1, when.tm_mday, when.tm_year + 1900,
                when.tm_hour, when.tm_min);
}

// After the first failed write, ok short-circuits the remaining ones. True means only that the
// stream took the text: buffered output can still fail when it is flushed.
bool WriteTable(std::FILE* f, const std::tm& when, const TableLines& lines, bool formFeed) {
  bool ok = std::fputs(TableDateLine(when).c_str(), f) >= 0;
  for (const std::string& line : lines)
    ok = ok && std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
  if (formFeed) ok = ok && std::fputc('\f', f) != EOF;
  return ok;
}

// The flags come first because ReadPerStream needs the jet flag to name and check the values after
// them. Values get six decimals, so 0.42 is written as 0.420000.
std::string PerFileText(const PerData& d) {
  const PerfFlags& f = d.flags;
  std::string text = Format("Jet: %d\n", f.jet) + Format("Flat rate: %d\n", f.flatRated) +
                     Format("Constant speed: %d\n", f.constantSpeed) +
                     Format("Calc prop eff: %d\n", f.calcPropEff) + Format("Calc e: %d\n", f.calcSpanEff) +
                     Format("Calc sfc: %d\n", f.calcSfc);
  for (int row : kPerOrder) text += Format("%s: %f\n", kPerLabels[row], d.values[row]);
  return text;
}

fs::ReplaceResult SaveTableFile(const std::string& path, const std::tm& when, const TableLines& lines) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) return fs::ReplaceResult::NotOpened;
  // A failed write shows in the stream's error flag, which Commit checks.
  WriteTable(out.Get(), when, lines, false);
  return out.Commit();
}

fs::ReplaceResult WritePerFile(const std::string& path, const PerData& d) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) return fs::ReplaceResult::NotOpened;
  const std::string text = PerFileText(d);
  std::fwrite(text.data(), 1, text.size(), out.Get());
  return out.Commit();
}

// Returns whether the save counts as done. BackupNotKept does, and shows no message.
bool SaveReported(fs::ReplaceResult result, const std::string& path) {
  switch (result) {
    case fs::ReplaceResult::Replaced:
    case fs::ReplaceResult::BackupNotKept: return true;
    case fs::ReplaceResult::NotOpened: ShowMessage("Unable to open " + path); break;
    case fs::ReplaceResult::NotWritten: ShowMessage(fs::WithCause("Unable to write " + path)); break;
    case fs::ReplaceResult::NotReplaced: ShowMessage("Unable to replace " + path); break;
  }
  return false;
}

namespace {

// Whether the rest of the value's line is blank, as the writer leaves it;
// otherwise the rest ("1,5", "30 40") is added to `text`, for the value's
// row to be refused whole rather than its rest taken for the next row's.
bool LineEnds(std::FILE* f, std::string& text) {
  std::string rest;
  // Reads on to the newline even beyond the 64 characters kept, so that the next field starts on
  // its own line. End of file closes a line too.
  int c = GetTextChar(f);
  for (; c != '\n' && c != EOF; c = GetTextChar(f))
    if (rest.size() < 64) rest.push_back(static_cast<char>(c));
  // A carriage return counts as blank, so lines ending in CR LF pass.
  if (rest.find_first_not_of(" \t\r") == std::string::npos) return true;
  text += rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
  return false;
}

}  // namespace

// Closing the stream is left to the caller. Each refusal returns at once with a message and may
// leave the data partly filled, so ok must be checked before the data are used.
PerReadResult ReadPerStream(std::FILE* f, const std::string& name) {
  PerReadResult r;
  const std::string named = name.empty() ? std::string() : " " + name;
  const std::string invalid = "Invalid .per file" + named;
  int* flags[] = {&r.data.flags.jet,         &r.data.flags.flatRated,   &r.data.flags.constantSpeed,
                  &r.data.flags.calcPropEff, &r.data.flags.calcSpanEff, &r.data.flags.calcSfc};
  // Each value stands after its label's words as the file writes them
  // ("Calc prop eff:" is three); a further word stands in the value's place.
  const struct {
    const char* label;
    int words;
  } flagLabels[] = {{"Jet", 1}, {"Flat rate", 2}, {"Constant speed", 2}, {"Calc prop eff", 3}, {"Calc e", 2},
                    {"Calc sfc", 2}};
  const int valueWords[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 1, 1, 2};  // in file order
  std::string text;
  NumberFault fault = NumberFault::None;
  for (size_t i = 0; i < std::size(flags); ++i) {
    int* flag = flags[i];
    const int got = ReadIntField(f, *flag, flagLabels[i].words, text, FieldEnd::Alone, &fault);
    if (got == ValueWord) {
      r.message = invalid + ": " + flagLabels[i].label + " (" + QuotedToken(text) + ") " + FieldFaultText(fault, true);
      return r;
    }
    if (got != 1) {
      r.message = "Unexpected end of .per file" + named;
      return r;
    }
    // LineEnds has to run first, as it consumes the rest of the line and completes the text for
    // the message. A lone 2 passes it and is then refused by its value.
    if (!LineEnds(f, text) || (*flag != 0 && *flag != 1)) {
      r.message = invalid + ": " + flagLabels[i].label + " (" + QuotedToken(text) + ") must be 0 or 1";
      return r;
    }
  }
  size_t at = 0;
  // The row selects the place in values, while at counts places in the file: at 13 is L/D with a
  // one-word label, at 14 the fuel fraction with two words.
  for (int row : kPerOrder) {
    double& v = r.data.values[row];
    const int got = ReadDoubleField(f, v, valueWords[at++], text, FieldEnd::Alone, &fault);
    if (got == ValueWord) {
      r.message = invalid + ": " + RowName(row, r.data.flags.jet != 0) + " (" + QuotedToken(text) + ") " +
                  FieldFaultText(fault, false);
      return r;
    }
    if (got != 1) {
      r.message = "Unexpected end of .per file" + named;
      return r;
    }
    if (!LineEnds(f, text)) {
      r.message = invalid + ": " + RowName(row, r.data.flags.jet != 0) + " (" + QuotedToken(text) + ") is not a number";
      return r;
    }
    // "nan", "inf" and a value beyond a double are no value of any row.
    if (!std::isfinite(v)) {
      r.message = invalid + ": " + RowName(row, r.data.flags.jet != 0) + " is not a number";
      return r;
    }
  }
  // Ranges are checked once everything is read, and the first refused row in Row order is
  // reported. A fuel fraction of 1 yields "Fuel fraction must be at least 0 and below 1".
  const std::string why = ParamsRefusal(r.data.values, r.data.flags.jet != 0);
  if (!why.empty()) {
    r.message = invalid + ": " + why;
    return r;
  }
  r.ok = true;
  return r;
}

PerReadResult ReadPerFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    PerReadResult r;
    r.message = "File not found: " + FileNamePart(fs::ShownName(path));
    return r;
  }
  // Success and refusal both come back by value, so the single fclose covers either outcome.
  PerReadResult r = ReadPerStream(f, FileNamePart(fs::ShownName(path)));
  std::fclose(f);
  return r;
}

}  // namespace vx::perf
