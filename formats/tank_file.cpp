#include "formats/tank_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "formats/limits.h"
#include "formats/sense.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The whole file as lines without their line ends, within the limits.
// False with `message` set when it cannot be opened or is too large.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& message) {
  fs::File f = fs::Open(path, "rb");
  if (!f) {
    message = "open";
    return false;
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    text.append(buffer, got);
    if (static_cast<long>(text.size()) > MaxTankFileBytes) {
      message = TooLargeMessage(path, "more than " + std::to_string(MaxTankFileBytes) + " bytes");
      return false;
    }
  }
  // A Ctrl-Z ends the text, as it does for every reader of text files.
  if (const std::size_t mark = text.find(static_cast<char>(CtrlZ)); mark != std::string::npos) text.resize(mark);
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) > MaxTankLineLength) {
      message = TooLargeMessage(path, "a line of more than " + std::to_string(MaxTankLineLength) + " characters");
      return false;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (std::all_of(text.begin(), text.end(), [](char c) { return IsWhite(static_cast<unsigned char>(c)); })) {
    message = fs::ShownName(path) + " is empty";
    return false;
  }
  return true;
}

// Splits a data line into its values at separators, each read whole by
// the number grammar within +/-`bound`. Returns the first token that is no
// number a tank can have: a word ("abc", "1.5x") that the line readers
// would pass over and take the next number in its place, "nan", "inf" or a
// value beyond the bound (`outside` set); empty when every token is a
// number, all of them then in `values`.
std::string SplitValues(const std::string& line, std::vector<double>& values, double bound, bool& outside) {
  values.clear();
  outside = false;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (IsSeparator(static_cast<unsigned char>(line[i])))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(static_cast<unsigned char>(line[i]))) ++i;
    if (i == start) break;
    double v = 0.0;
    const NumberFault fault = ReadReal(std::string_view(line).substr(start, i - start), v, bound);
    if (fault != NumberFault::None) {
      outside = fault == NumberFault::OutOfRange;
      return line.substr(start, i - start);
    }
    values.push_back(v);
  }
  return {};
}

// The bound of a tank file's values: a volume is in cubed model units, so
// a bay of a few cubic metres in a millimetre model is past the bound of a
// length; every other value is a length, an angle or a fraction.
double ValueBound(const std::string& keyword) {
  return keyword == "fvol" ? MaxDataValue * MaxDataValue * MaxDataValue : MaxDataValue;
}

// The bay count of an @fseg line: a whole number, blanks and tabs around it
// passed over; false for anything else ("1.5", "2e1", a word).
bool ReadBayCount(const std::string& line, int& count) {
  return ReadWhole(TrimNumberText(line), count) == NumberFault::None;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

bool IsRemark(const std::string& line) { return line.size() >= 4 && Lower(line.substr(1, 3)) == "rem"; }

// The four letters after the '@', lower-cased.
std::string Keyword(const std::string& line) { return Lower(line.substr(1, 4)); }

void AppendValues(std::string& out, const TankSet& t, double TankBay::*field) {
  for (int i = 0; i < t.count; ++i) {
    char v[64];
    std::snprintf(v, sizeof v, i == 0 ? "%f" : " %f", t.bays[static_cast<std::size_t>(i)].*field);
    out += v;
  }
  out += '\n';
}

}  // namespace

double TypedChordFraction(double value) {
  if (!(value > 0.0)) return 0.0;
  value = std::min(value, 100.0);
  return value > 1.0 ? value / 100.0 : value;
}

int ClampBayCount(int count) { return std::clamp(count, 1, MaxTankBays); }

bool ReadTankHeader(const std::string& path, TankHeader& header, std::string& message) {
  std::vector<std::string> lines;
  message.clear();
  if (!ReadLines(path, lines, message)) {
    if (message == "open") message = "Failed to open file";
    return false;
  }
  header = {};
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string key = lines[i].substr(0, 5);
    const std::string& next = lines[i + 1];
    if (key == "@ffil") {
      header.nameSeen = true;
      // Blanks and tabs after the name are no part of it.
      header.wingName = std::string(TrimNumberText(next));
    } else if (key == "@fsty") {
      header.modeSeen = true;
      header.baffleMode = Lower(next.substr(0, 3)) == "dim" ? BafflesAtFs : BafflesAtFraction;
    } else if (key == "@fseg") {
      header.countSeen = true;
      // A whole number: "1.5" or "2e1" is no count, not its leading digits.
      if (!ReadBayCount(next, header.count)) {
        message = fs::ShownName(path) + " is defective: @fseg value " +
                  QuotedToken(TrimNumberText(next)) + " is not a number";
        header.count = 0;
        return false;
      }
    }
  }
  return true;
}

int ReadTankFile(const std::string& path, int count, TankSet& tanks, FuelSurface& fuel) {
  std::vector<std::string> lines;
  std::string message;
  if (!ReadLines(path, lines, message)) {
    ShowMessage(message == "open" ? fs::ShownName(path) + " not found" : message);
    return 0;
  }
  count = ClampBayCount(count);
  // The keywords the file's layout holds, in order, each with the count of
  // values of its line (0: the file's bay count). A file that lacks one (a
  // file cut short), or a line that holds another count, is refused, and
  // nothing of it is taken: no fuel point or bay is left at 0.
  static const struct {
    const char* key;
    std::size_t values;
    double TankBay::*field;
    bool fraction;
  } kLayout[] = {{"fhor", 3, nullptr, false},          {"fpit", 1, nullptr, false},
                 {"frol", 1, nullptr, false},          {"fseg", 1, nullptr, false},
                 {"finr", 0, &TankBay::inboard, false}, {"four", 0, &TankBay::outboard, false},
                 {"ffis", 0, &TankBay::foreIn, true},   {"ffos", 0, &TankBay::foreOut, true},
                 {"fais", 0, &TankBay::aftIn, true},    {"faos", 0, &TankBay::aftOut, true},
                 {"fskt", 0, &TankBay::skin, false},    {"fvol", 0, &TankBay::volume, false},
                 {"fcen", 3, nullptr, false}};
  const std::string shown = fs::ShownName(path);
  auto refuse = [&](const std::string& what) {
    ShowMessage(shown + " is defective: " + what);
    return 0;
  };
  TankSet read = tanks;
  FuelSurface readFuel = fuel;
  std::vector<bool> seen(std::size(kLayout), false);
  std::size_t fileBays = static_cast<std::size_t>(count);
  std::string keyword;
  std::vector<double> v;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '@') {
      if (!IsRemark(line)) keyword = Keyword(line);
      continue;
    }
    const bool numbers = !keyword.empty() && keyword != "ffil" && keyword != "fsty";
    if (!numbers || std::all_of(line.begin(), line.end(), [](char c) { return IsWhite(static_cast<unsigned char>(c)); }))
      continue;
    bool outside = false;
    if (const std::string bad = SplitValues(line, v, ValueBound(keyword), outside); !bad.empty()) {
      // A number beyond the bound is named with the bound; a word is no number at all.
      return refuse(StrFormat("@%s value %s is not a number", keyword.c_str(), QuotedToken(bad).c_str()) +
                    (outside ? StrFormat(" within +/-%g", ValueBound(keyword)) : std::string()));
    }
    const auto at = std::find_if(std::begin(kLayout), std::end(kLayout),
                                 [&](const auto& l) { return keyword == l.key; });
    if (at == std::end(kLayout)) continue;
    const std::size_t want = at->values > 0 ? at->values : fileBays;
    if (v.size() != want)
      return refuse(StrFormat("@%s holds %zu values, not %zu", keyword.c_str(), v.size(), want));
    seen[static_cast<std::size_t>(at - std::begin(kLayout))] = true;
    if (keyword == "fseg") {
      // The rows hold as many bays as the file counts; the first `count`
      // of them are read.
      int bays = 0;
      if (!ReadBayCount(line, bays) || bays < 1)
        return refuse(StrFormat("@fseg value %s is not a bay count", QuotedToken(TrimNumberText(line)).c_str()));
      fileBays = static_cast<std::size_t>(bays);
    } else if (keyword == "fhor") {
      readFuel.point = {v[0], v[1], v[2]};
    } else if (keyword == "fpit") {
      readFuel.pitch = v[0];
    } else if (keyword == "frol") {
      readFuel.roll = v[0];
    } else if (keyword == "fcen") {
      read.centroid = {v[0], v[1], v[2]};
    } else {
      for (std::size_t i = 0; i < v.size() && i < static_cast<std::size_t>(count); ++i)
        read.bays[i].*at->field = at->fraction ? TypedChordFraction(v[i]) : v[i];
    }
  }
  for (std::size_t k = 0; k < std::size(kLayout); ++k)
    if (!seen[k]) return refuse(StrFormat("no @%s values (the file ends before them or lacks them)", kLayout[k].key));
  tanks = read;
  fuel = readFuel;
  return 1;
}

std::string TankFileText(const TankSet& t, const FuelSurface& fuel, const std::string& wingName, int baffleMode) {
  std::string out = "@ffil\n";
  for (char ch : wingName) out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  out += '\n';
  out += "@fsty\n";
  out += baffleMode == BafflesAtFs ? "DIM\n" : "PCT\n";
  char line[200];
  std::snprintf(line, sizeof line, "@fhor\n%f %f %f\n@fpit\n%f\n@frol\n%f\n@fseg\n%d\n", fuel.point.x,
                fuel.point.y, fuel.point.z, fuel.pitch, fuel.roll, t.count);
  out += line;
  out += "@finr [inboard rib station]\n";
  AppendValues(out, t, &TankBay::inboard);
  out += "@four [outboard rib station]\n";
  AppendValues(out, t, &TankBay::outboard);
  out += "@ffis [front baffle, inboard end]\n";
  AppendValues(out, t, &TankBay::foreIn);
  out += "@ffos [front baffle, outboard end]\n";
  AppendValues(out, t, &TankBay::foreOut);
  out += "@fais [rear baffle, inboard end]\n";
  AppendValues(out, t, &TankBay::aftIn);
  out += "@faos [rear baffle, outboard end]\n";
  AppendValues(out, t, &TankBay::aftOut);
  out += "@fskt [average skin thickness]\n";
  AppendValues(out, t, &TankBay::skin);
  out += "@fvol\n";
  AppendValues(out, t, &TankBay::volume);
  std::snprintf(line, sizeof line, "@fcen [centroid of total fuel volume]\n%f %f %f\n@end\n", t.centroid.x,
                t.centroid.y, t.centroid.z);
  out += line;
  return out;
}

}  // namespace vx
