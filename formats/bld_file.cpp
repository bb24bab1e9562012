/*
 * Reads and writes the text form of a data set, one item a line under '@' headings. ReadBld keeps
 * the section opened by the last heading and lets it decide what each following line changes: a
 * name table, a directory, the units, the centre of gravity or a flap file. It changes the
 * caller's objects as it goes, from copies taken beforehand that it puts back if a
 * centre-of-gravity line is refused. WriteBld puts out names, directories and units under headings
 * that SectionOf recognises, but no centre of gravity or flap files.
 */
#include "formats/bld_file.h"

#include <algorithm>
#include <vector>

#include "model/filenames.h"
#include "formats/text_lines.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "formats/sense.h"

namespace vx {

namespace {

// Legend and Flap are recognised but have no case in ReadBld, so their lines are passed over like
// those under an unknown heading (None).
enum class Section { None, Bodies, Wings, Legend, Cg, Flap, FlapGeometry, FlapTravel, LftDir,
                     WiDir, SdDir, Units, OutputDir, End };

// The section an '@' line opens: the letters after '@', case ignored, in
// this order of trial.
Section SectionOf(const std::string& line) {
  struct Entry {
    const char* letters;
    Section section;
  };
  // The first match wins, so "win" must stay ahead of "wi": "@wing" opens the wing names, while
  // "@wi" is too short for "win" and falls through to the wing directory.
  static constexpr Entry kTable[] = {
      {"bod", Section::Bodies}, {"win", Section::Wings},       {"leg", Section::Legend},
      {"cg", Section::Cg},      {"fla", Section::Flap},        {"flg", Section::FlapGeometry},
      {"flt", Section::FlapTravel}, {"lf", Section::LftDir},   {"wi", Section::WiDir},
      {"sd", Section::SdDir},   {"uni", Section::Units},       {"mis", Section::OutputDir},
      {"end", Section::End}};
  // The line must hold at least its '@', since substr(1) throws on an empty string; ReadBld skips
  // empty lines before calling.
  const std::string_view letters = std::string_view(line).substr(1);
  for (const Entry& e : kTable)
    if (StartsWithNoCase(letters, e.letters)) return e.section;
  return Section::None;
}

// Stores the next name of a table filled from `count` up to index 8.
void StoreName(std::span<std::string> table, int& count, const std::string& name) {
  // Index 8 is the last one filled: a count of 8 stores the name and becomes 9, after which
  // further names are dropped without a message.
  if (count < 0 || count > 8) return;
  table[static_cast<size_t>(count++)] = name;
}

}  // namespace

int ReadBld(std::string& name, DataSet& set, UnitSystem& units, DirSettings& dirs,
            Point3& centerOfGravity, BldFlapFiles& flaps) {
  name = SetExt(name, "BLD");
  fs::File f = fs::Open(name, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(name, fs::ShownName(name) + " not found"));
    return 0;
  }
  Section section = Section::None;
  int read = 0;
  std::string line;
  // What the file changes, kept so that a refused file changes nothing.
  const auto bodyNames = set.bodyNames;
  const auto wingNames = set.wingNames;
  const int bodyCount = set.BodyCount, wingCount = set.WingNameCount;
  const UnitSystem unitsBefore = units;
  const DirSettings dirsBefore = dirs;
  const Point3 cgBefore = centerOfGravity;
  const BldFlapFiles flapsBefore = flaps;
  while (ReadTextLine(f.get(), line)) {
    if (line.size() <= 1) continue;
    // A name or directory ends before the blanks and tabs around it.
    line = TrimmedCopy(line, static_cast<int>(line.size()));
    if (line.empty()) continue;
    if (line[0] == '@') {
      section = SectionOf(line);
      // Lines after "@end" are never read.
      if (section == Section::End) break;
      if (section == Section::Bodies)
        std::fill_n(set.bodyNames.begin(), 10, std::string());
      if (section == Section::Wings) std::fill(set.wingNames.begin(), set.wingNames.end(), "");
      continue;
    }
    switch (section) {
      case Section::Bodies:
        // Tested before StoreName raises the count, so that a name is counted exactly when there
        // is still room for it: at a count of 8 it is, at 9 it is not.
        if (set.BodyCount <= 8) ++read;
        StoreName(set.bodyNames, set.BodyCount, line);
        break;
      case Section::Wings:
        if (set.WingNameCount <= 8) ++read;
        StoreName(set.wingNames, set.WingNameCount, line);
        break;
      case Section::Cg: {
        // One to three numbers; a line such as "1.2.3 --4 -" would read as
        // a wrong centre of gravity, so the file is refused.
        std::array<double, 3> v{};
        if (!ParseCgLine(line, v)) {
          set.bodyNames = bodyNames;
          set.wingNames = wingNames;
          set.BodyCount = bodyCount;
          set.WingNameCount = wingCount;
          units = unitsBefore;
          dirs = dirsBefore;
          centerOfGravity = cgBefore;
          flaps = flapsBefore;
          ShowMessage(StrFormat("Centre of gravity \"%s\" in %s is not one to three numbers", line.c_str(),
                                FileNamePart(fs::ShownName(name)).c_str()));
          return 0;
        }
        centerOfGravity = {v[0], v[1], v[2]};
        break;
      }
      case Section::FlapGeometry:
        flaps.geometry = line;
        flaps.geometryGiven = true;
        break;
      case Section::FlapTravel:
        flaps.travel = line;
        flaps.travelGiven = true;
        break;
      // A directory section with several lines keeps the last one. An empty line never gets here,
      // so a directory written empty leaves the current one as it was.
      case Section::LftDir: dirs.current.lft = line; break;
      case Section::WiDir: dirs.current.wi = line; break;
      case Section::SdDir: dirs.current.sd = line; break;
      case Section::OutputDir: dirs.current.output = line; break;
      case Section::Units:
        // Only the first three letters count, and a word that starts with neither "met" nor "mil"
        // means English units.
        units = StartsWithNoCase(line, "met")   ? UnitSystem::Metric
                : StartsWithNoCase(line, "mil") ? UnitSystem::Millimetric
                                                : UnitSystem::English;
        break;
      default: break;
    }
  }
  return read;
}

int WriteBld(std::string& name, DataSet& set, UnitSystem units, const DirSettings& dirs) {
  if (set.BodyCount <= 0 && set.WingNameCount <= 0) {
    ShowMessage("No data files in use");
    return 0;
  }
  name = SetExt(name, "BLD");
  // The caller's `name` is changed too, so that it ends up holding the path written.
  if (!HasPath(name)) name = dirs.current.output + name;
  fs::ReplacingFile out(name);
  if (!out.IsOpen()) {
    ShowMessage("Unable to open file");
    return 0;
  }
  std::FILE* f = out.Get();
  // The counts are held to the table sizes so that the loops cannot index past the tables. A kind
  // without names gets no heading, and reading the file back then leaves that table alone.
  const int bodies = std::min(set.BodyCount, static_cast<int>(set.bodyNames.size()));
  const int wings = std::min(set.WingNameCount, static_cast<int>(set.wingNames.size()));
  if (bodies > 0) {
    std::fprintf(f, "@body\n");
    for (int i = 0; i < bodies; ++i) {
      set.bodyNames[static_cast<size_t>(i)] = fs::LowerName(set.bodyNames[static_cast<size_t>(i)]);
      std::fprintf(f, "%s\n", set.bodyNames[static_cast<size_t>(i)].c_str());
    }
  }
  if (wings > 0) {
    std::fprintf(f, "@wing\n");
    for (int i = 0; i < wings; ++i) {
      set.wingNames[static_cast<size_t>(i)] = fs::LowerName(set.wingNames[static_cast<size_t>(i)]);
      std::fprintf(f, "%s\n", set.wingNames[static_cast<size_t>(i)].c_str());
    }
  }
  std::fprintf(f, "@lft\n%s\n@wi\n%s\n@sd\n%s\n@misc\n%s\n", dirs.current.lft.c_str(),
               dirs.current.wi.c_str(), dirs.current.sd.c_str(), dirs.current.output.c_str());
  // The reader tells these words apart by their first three letters, so "meter" and "millimeter"
  // must keep theirs.
  const char* word = units == UnitSystem::Metric        ? "meter"
                     : units == UnitSystem::Millimetric ? "millimeter"
                                                        : "English";
  std::fprintf(f, "@unit\n%s\n@end\n", word);
  return CommitReplacing(out, name);
}

}  // namespace vx
