#include "formats/settings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "formats/text_lines.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/kept_real.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// A real setting is written as KeptReal gives it: with the line's decimals
// when that text reads back as the very value, else the shortest text that
// does ("1e-07", "2.5e-06"). A value finer than the decimals is then stored
// as it is, not as 0 or rounded, which the next start would take without
// a word.
double ReadBack(const std::string& text) {
  double back = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

const char* UnitsWord(UnitSystem units) {
  switch (units) {
    case UnitSystem::Metric: return "Metric";
    case UnitSystem::Millimetric: return "Millimetric";
    default: return "English";
  }
}

std::array<std::string*, 8> Directories(SystemSettings& s) {
  return {&s.dirs.permanent.lft, &s.dirs.permanent.wi, &s.dirs.permanent.sd,
          &s.dirs.permanent.output, &s.dirs.current.lft, &s.dirs.current.wi,
          &s.dirs.current.sd, &s.dirs.current.output};
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A line of the file as a stream for the tokenizer; false for no line.
class LineStream {
 public:
  explicit LineStream(const std::string* line)
      : file_(line ? fmemopen(const_cast<char*>(line->data()), line->size(), "r") : nullptr) {}
  explicit operator bool() const { return file_ != nullptr; }
  std::FILE* get() const { return file_.get(); }

 private:
  fs::File file_;
};

// The names after the line's first ':', however long the line is.
void ReadNames(const std::string* line, std::span<std::string> table, int& count) {
  if (!line) return;
  const size_t colon = line->find(':');
  if (colon == std::string::npos) return;
  std::vector<std::string> names = SplitNames(line->substr(colon + 1), 10);
  count = static_cast<int>(names.size());
  for (size_t i = 0; i < table.size(); ++i) table[i] = i < names.size() ? names[i] : std::string();
}

}  // namespace

void SetAllDirectories(SystemSettings& settings, const std::string& dir) {
  for (std::string* d : Directories(settings)) *d = dir;
}

std::string JoinNames(std::span<const std::string> names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    out += names[i];
    if (i + 1 < names.size()) out += ',';
  }
  return out;
}

std::vector<std::string> SplitNames(const std::string& line, int max) {
  const std::string text = TrimmedCopy(line, static_cast<int>(line.size()));
  std::vector<std::string> names;
  if (text.empty()) return names;
  std::string current;
  for (char c : text) {
    if (static_cast<int>(names.size()) >= max) break;
    if (c != ',') {
      current.push_back(c);
      continue;
    }
    if (!current.empty()) names.push_back(current);
    current.clear();
  }
  if (static_cast<int>(names.size()) < max) names.push_back(current);
  // A name ends before the blanks and tabs around it.
  for (std::string& name : names) name = TrimmedCopy(name, static_cast<int>(name.size()));
  return names;
}

int ReadSettingWord(std::FILE* f, std::string& out) {
  if (!SkipToChar(f, ':')) return -1;
  std::string word;
  if (ReadWord(f, word, 256) == 0) return -1;
  if (EqualNoCase(word, "nil")) return 0;
  out = word;
  return 1;
}

int WriteSettings(const std::string& path, const Records& records, const SystemSettings& settings,
                  const DataSet& set) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage("Unable to open VX.INI");
    return 0;
  }
  std::FILE* f = out.Get();
  const auto& d = settings.dirs;
  std::fprintf(f, "Units of measure: %s\n", UnitsWord(records.units));
  std::fprintf(f, ".LFT directory: %s\n", d.permanent.lft.c_str());
  std::fprintf(f, ".WI directory: %s\n", d.permanent.wi.c_str());
  std::fprintf(f, ".SD directory: %s\n", d.permanent.sd.c_str());
  std::fprintf(f, "Output directory: %s\n", d.permanent.output.c_str());
  std::fprintf(f, "Current .LFT directory: %s\n", d.current.lft.c_str());
  std::fprintf(f, "Current .WI directory: %s\n", d.current.wi.c_str());
  std::fprintf(f, "Current .SD directory: %s\n", d.current.sd.c_str());
  std::fprintf(f, "Current output directory: %s\n", d.current.output.c_str());
  std::fprintf(f, "Toolbar: %s\n", OnOff(settings.toolbar == 1));
  std::fprintf(f, "Status line: %s\n", OnOff(settings.statusLine != 0));
  std::fprintf(f, "Axes: %s\n", OnOff(settings.showAxes != 0));
  std::fprintf(f, "Grid: %s\n", OnOff(settings.showGrid != 0));
  std::fprintf(f, "Mark points: %s\n", OnOff(records.option(OptionSlot::MarkPoints) != 0));
  std::fprintf(f, "Load files: %s\n", OnOff(settings.loadFiles != 0));
  const auto bodies = std::span(set.bodyNames).first(
      static_cast<size_t>(std::clamp(set.BodyCount, 0, static_cast<int>(set.bodyNames.size()))));
  const auto wings = std::span(set.wingNames).first(
      static_cast<size_t>(std::clamp(set.WingNameCount, 0, static_cast<int>(set.wingNames.size()))));
  std::fprintf(f, "Body name(s): %s\n", JoinNames(bodies).c_str());
  std::fprintf(f, "Wing name(s): %s\n", JoinNames(wings).c_str());
  std::fprintf(f, "Increment: %s\n", KeptReal(records.c(ConstSlot::Increment), 4).c_str());
  std::fprintf(f, "Step: %s\n", KeptReal(records.c(ConstSlot::Step), 4).c_str());
  // Bunch is stored times 0.3: its line holds the typed value, in the form
  // that gives the stored Bunch back when read and scaled.
  {
    const double stored = records.c(ConstSlot::Bunch), typed = BunchTyped(stored);
    std::string text = StrFormat("%.4f", typed);
    if (!std::isfinite(typed) || ReadBack(text) * 0.3 != stored) text = KeptReal(typed, 0);
    std::fprintf(f, "Bunch: %s\n", text.c_str());
  }
  std::fprintf(f, "CCC: %s\n", KeptReal(records.c(ConstSlot::Ccc), 4).c_str());
  std::fprintf(f, "Row spacing: %s\n", KeptReal(records.c(ConstSlot::RowSpacing), 4).c_str());
  std::fprintf(f, "Chordwise stations: %d\n", records.ic(IntSlot::StationCount));
  std::fprintf(f, "Field: %d\n", records.fieldWidth);
  std::fprintf(f, "Precision: %d\n", records.precision);
  std::fprintf(f, "Surface offset: %s\n", KeptReal(records.c(ConstSlot::SurfaceOffset), 4).c_str());
  std::fprintf(f, "Tolerance: %s\n", KeptReal(records.c(ConstSlot::Tolerance), 6).c_str());
  std::fprintf(f, "Plotting area X: %s\n", KeptReal(records.plotArea.width, 3).c_str());
  std::fprintf(f, "Plotting area Y: %s\n", KeptReal(records.plotArea.height, 3).c_str());
  std::fprintf(f, "Plot correction X: %s\n", KeptReal(settings.plotCorrection[0], 5).c_str());
  std::fprintf(f, "Plot correction Y: %s\n", KeptReal(settings.plotCorrection[1], 5).c_str());
  std::fprintf(f, "\n");
  return CommitReplacing(out, path);
}

void ReadSettings(const std::string& path, Records& records, SystemSettings& settings,
                  DataSet& set) {
  fs::File file = fs::Open(path, "r");
  if (!file) return;
  // One setting a line, in the order written; blank lines are no setting.
  // Each value is read from its own line, so a damaged or missing value
  // leaves that setting alone instead of shifting the ones after it.
  std::vector<std::string> lines;
  for (std::string line; ReadTextLine(file.get(), line);)
    if (line.find_first_not_of(" \t\r\f\v") != std::string::npos) lines.push_back(line);
  size_t next = 0;
  auto nextLine = [&]() -> const std::string* {
    return next < lines.size() ? &lines[next++] : nullptr;
  };
  auto word = [&](std::string& out) {
    const std::string* line = nextLine();
    LineStream in(line);
    return in ? ReadSettingWord(in.get(), out) : -1;
  };
  std::string text;
  if (word(text) == 1) {
    if (std::toupper(static_cast<unsigned char>(text[0])) != 'M')
      records.units = UnitSystem::English;
    else if (text.size() > 1 && std::toupper(static_cast<unsigned char>(text[1])) == 'E')
      records.units = UnitSystem::Metric;
    else
      records.units = UnitSystem::Millimetric;
  }
  for (std::string* dir : Directories(settings)) {
    if (word(text) != 1) continue;
    if (text[0] != '/' && text.find(':') == std::string::npos) text.insert(0, "/");
    text = fs::WithDirSeparator(text);  // "C:\\LOFT\\LFT\\" keeps its own separator
    *dir = text;
  }
  int* flags[6] = {&settings.toolbar, &settings.statusLine, &settings.showAxes,
                   &settings.showGrid, &records.option(OptionSlot::MarkPoints),
                   &settings.loadFiles};
  for (int* flag : flags) {
    if (word(text) != 1) continue;
    const char second = text.size() > 1 ? Lower(text[1]) : '\0';
    *flag = second == 'f' || second == 'o' ? 0 : 1;
  }
  ReadNames(nextLine(), set.bodyNames, set.BodyCount);
  ReadNames(nextLine(), set.wingNames, set.WingNameCount);
  const std::string shown = FileNamePart(fs::ShownName(path));
  // A value is read after its line's label. A line that holds no number
  // there ("nan", "inf", "3e1" for a count, "1.2.3", "1,5", nothing), or
  // a second number after it, leaves the default and names the file and
  // the setting; a file that ends before a
  // line leaves the defaults of the lines it lacks.
  // A whole number's range, said when a value falls outside it.
  long long least = INT_MIN, most = INT_MAX;
  std::string label;
  auto field = [&](auto& v, auto read) {
    const std::string* line = nextLine();
    LineStream in(line);
    if (!in) return false;
    std::string text;
    NumberFault why = NumberFault::NotNumber;
    const int r = SkipToChar(in.get(), ':') ? read(in.get(), v, text, why) : 0;
    label = line->substr(0, line->find(':'));
    TrimBlanks(label);
    if (r == 1) {
      // The line holds one value: a second one is no part of it.
      std::string extra;
      if (LineHoldsNoMore(in.get(), extra)) return true;
      ShowMessage(StrFormat("%s in %s: \"%s\" is a value too many (the line holds one); the default is kept",
                            label.c_str(), shown.c_str(), extra.c_str()));
      return false;
    }
    const bool whole = std::is_same_v<std::decay_t<decltype(v)>, int>;
    const std::string refusal = why == NumberFault::NotNumber ? std::string("stands where a number belongs")
                                : whole                       ? WholeFaultText(why, least, most)
                                                              : FieldFaultText(why, whole);
    ShowMessage(text.empty() ? StrFormat("%s in %s holds no value: the default is kept", label.c_str(), shown.c_str())
                             : StrFormat("%s in %s: \"%s\" %s; the default is kept", label.c_str(), shown.c_str(),
                                         QuotedToken(text).c_str(), refusal.c_str()));
    return false;
  };
  auto real = [&](double& value, double factor = 1.0) {
    double v = 0.0;
    if (field(v, [](std::FILE* f, double& d, std::string& t, NumberFault& why) {
          return ReadDoubleField(f, d, 0, t, FieldEnd::Alone, &why);
        }))
      value = v * factor;
  };
  // A whole number outside the range the Constants dialog takes is refused
  // as the dialog refuses it, and the default is kept.
  auto integer = [&](int& value, int lo, int hi) {
    int v = 0;
    least = lo, most = hi;
    const bool read = field(v, [](std::FILE* f, int& i, std::string& t, NumberFault& why) {
      return ReadIntField(f, i, 0, t, FieldEnd::Alone, &why);
    });
    least = INT_MIN, most = INT_MAX;
    if (!read) return;
    if (v >= lo && v <= hi) {
      value = v;
      return;
    }
    ShowMessage(StrFormat("%s in %s: \"%d\" %s; the default is kept", label.c_str(), shown.c_str(), v,
                          WholeFaultText(NumberFault::OutOfRange, lo, hi).c_str()));
  };
  real(records.c(ConstSlot::Increment));
  real(records.c(ConstSlot::Step));
  real(records.c(ConstSlot::Bunch), 0.3);
  real(records.c(ConstSlot::Ccc));
  real(records.c(ConstSlot::RowSpacing));
  integer(records.ic(IntSlot::StationCount), MinStationCount, MaxStationCount);
  integer(records.ic(IntSlot::Field), MinFieldWidth, MaxFieldWidth);
  integer(records.ic(IntSlot::Precision), 0, MaxPrecision);
  real(records.c(ConstSlot::SurfaceOffset));
  real(records.c(ConstSlot::Tolerance));
  real(records.plotArea.width);
  real(records.plotArea.height);
  real(settings.plotCorrection[0]);
  real(settings.plotCorrection[1]);
  // A Tolerance of 0 or less stalls the oblique cuts and a Bunch below 0
  // makes the panel nodes NaN: such values keep the defaults of the units
  // read, and the file is named once for each.
  const double tolerance = records.c(ConstSlot::Tolerance);
  if (!(tolerance > 0.0) || !std::isfinite(tolerance)) {
    const double fallback = DefaultsFor(records.units).tolerance;
    ShowMessage(StrFormat("Tolerance %g in %s must be greater than 0: the default %s is used",
                          tolerance, shown.c_str(), KeptReal(fallback, 6).c_str()));
    records.c(ConstSlot::Tolerance) = fallback;
  }
  const double bunch = records.c(ConstSlot::Bunch);
  if (!(bunch >= 0.0) || !std::isfinite(bunch)) {
    ShowMessage(StrFormat("Bunch %g in %s must not be below 0: the default %.4f is used",
                          bunch / 0.3, shown.c_str(), 1.0));
    records.c(ConstSlot::Bunch) = 0.3;
  }
  // An Increment or Step of 0 or less never advances a station loop: such a
  // value keeps the default of the units read, as the Constants dialog
  // refuses it.
  const double stepDefault = DefaultsFor(records.units).step;
  const std::pair<int, double> spacings[] = {{ConstSlot::Increment, stepDefault / 10.0},
                                             {ConstSlot::Step, stepDefault}};
  for (const auto& [slot, fallback] : spacings) {
    const double value = records.c(slot);
    if (value > 0.0 && std::isfinite(value)) continue;
    ShowMessage(StrFormat("%s %g in %s must be greater than 0: the default %s is used",
                          slot == ConstSlot::Step ? "Step" : "Increment", value, shown.c_str(),
                          KeptReal(fallback, 4).c_str()));
    records.c(slot) = fallback;
  }
}

double BunchTyped(double stored) {
  const double typed = stored / 0.3;
  if (!std::isfinite(typed)) return typed;
  const double rounded = ReadBack(StrFormat("%.15g", typed));
  if (rounded * 0.3 == stored) return rounded;
  for (const double near : {typed, std::nextafter(typed, 0.0), std::nextafter(typed, 2.0 * typed + 1.0)})
    if (near * 0.3 == stored) return near;
  return typed;
}

void ApplyStartupSettings(Records& records, SystemSettings& settings) {
  for (double& c : settings.plotCorrection) {
    if (c == 0.0) c = 1.0;
    c = std::abs(c);
  }
  settings.toolbar = settings.statusLine = 1;
  records.precision = records.ic(IntSlot::Precision);
  records.fieldWidth = records.ic(IntSlot::Field);
}

}  // namespace vx
