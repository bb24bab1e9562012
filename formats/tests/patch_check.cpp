/*
 * Runs an external reader program on a patch or wake file and compares what it reports with what
 * the caller meant to write. RunReader builds the shell command, collects the output and turns its
 * tagged lines into a PatchReadBack, with failures recorded in its error text. The checks look at
 * that error first, then at the counts of patches, sections and rows, and only then at
 * coordinates, because the later loops index the read data by the expected sizes.
 */
#include "formats/tests/patch_check.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace vx::test {
namespace {

// Wraps a string in single quotes so the shell takes it as one word. A quote inside closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every patch's name and section row counts as the reader saw them.
std::string Describe(const PatchReadBack& read) {
  std::ostringstream out;
  for (const ReadBackPatch& p : read.patches) {
    out << "\n  \"" << p.name << "\":";
    for (const auto& s : p.rows) out << ' ' << s.size();
  }
  return out.str();
}

}  // namespace

namespace {

// wakeAfter is passed on only for the fixed-column form and when it is not negative. The arguments
// are positional, so it has to follow the width and decimals.
PatchReadBack RunReader(const std::string& path, int form, RowFormat rows, bool sectionsOnly, int wakeAfter) {
  PatchReadBack read;
  std::string command = Quoted(VX_PATCH_READER) + (sectionsOnly ? " -s " : " ") + Quoted(path) + ' ' +
                        std::to_string(form);
  if (form == PatchForms::FixedColumn)
    command += ' ' + std::to_string(rows.width) + ' ' + std::to_string(rows.decimals);
  if (form == PatchForms::FixedColumn && wakeAfter >= 0) command += ' ' + std::to_string(wakeAfter);
  // Joins stderr to the output, so a complaint from the shell or the reader reaches the parser and
  // ends up in the error text.
  command += " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  // A reader program that cannot be found does not end up here, since popen has only to start the
  // shell; it shows later as a nonzero exit status.
  if (!pipe) {
    read.error = "cannot run " + command;
    return read;
  }
  std::string output;
  char buffer[4096];
  // Reads to the end of the output before pclose waits for the process; a child blocked on a full
  // pipe would never exit.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);

  std::istringstream lines(output);
  bool ended = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string item;
    in >> item;
    if (item == "WAKE") {
      // Opens a patch without name or header numbers, so that the SECT and PT lines after it have
      // somewhere to go.
      read.patches.emplace_back();
    } else if (item == "PATCH") {
      ReadBackPatch p;
      in >> p.irev >> p.idpat >> p.kass >> p.ipatsym;
      read.patches.push_back(p);
    } else if (item == "NAME" && !read.patches.empty()) {
      // Takes the rest of the line from column 5 rather than one word, which keeps blanks within a
      // name.
      read.patches.back().name = line.size() > 5 ? line.substr(5) : "";
    } else if (item == "SECT" && !read.patches.empty()) {
      int tnods = 0, tnps = 0, tints = 0;
      in >> tnods >> tnps >> tints;
      // The three count lists and rows grow together on each SECT line, so one section index
      // serves them all. The row list starts empty and PT lines fill the newest one.
      read.patches.back().tnods.push_back(tnods);
      read.patches.back().tnps.push_back(tnps);
      read.patches.back().tints.push_back(tints);
      read.patches.back().rows.emplace_back();
    } else if (item == "PT" && !read.patches.empty() && !read.patches.back().rows.empty()) {
      Point3 p{};
      in >> p.x >> p.y >> p.z;
      read.patches.back().rows.back().push_back(p);
    } else if (item == "PATCH2" && !read.patches.empty()) {
      for (int v; in >> v;) read.patches.back().patch2.push_back(v);
    } else if (item == "NODE") {
    } else if (item == "WAKE1" || item == "WNAME" || item == "WAKE2" || item == "WSECT") {
      read.wake.push_back(line);
    } else if (item == "LAST") {
      read.last = true;
    } else if (item == "END") {
      ended = true;
    } else if (item == "ERROR") {
      read.error = line.substr(6);
    } else {
      // Also catches records that come out of order: a PT before any SECT fails its own condition
      // and falls through to this branch, as does a blank line.
      read.error = "unexpected reader output: " + line;
    }
  }
  // Output without END counts as a failure even when the exit status is zero, so a reader that
  // stops early is noticed. An error already found is kept, being more specific than this one.
  if (read.error.empty() && (status != 0 || !ended))
    read.error = "the reader failed (" + command + "): " + output.substr(0, 400);
  return read;
}

}  // namespace

PatchReadBack ReadPatchFileAsPanelCode(const std::string& path, int form, RowFormat rows, int wakeAfter) {
  return RunReader(path, form, rows, false, wakeAfter);
}

PatchReadBack ReadWakeFileAsPanelCode(const std::string& path, int form, RowFormat rows) {
  return RunReader(path, form, rows, true, -1);
}

::testing::AssertionResult CheckWakeFile(const std::string& path, std::span<const std::vector<Point3>> rows,
                                         int form, RowFormat format) {
  const PatchReadBack read = ReadWakeFileAsPanelCode(path, form, format);
  if (!read.error.empty()) return ::testing::AssertionFailure() << path << ": " << read.error;
  if (read.patches.size() != 1 || !read.last)
    return ::testing::AssertionFailure() << path << " does not read as one run of sections ending on TNODS 5";
  const ReadBackPatch& p = read.patches[0];
  if (p.rows.size() != rows.size())
    return ::testing::AssertionFailure() << path << " holds " << p.rows.size() << " sections, expected " << rows.size();
  for (std::size_t s = 0; s < rows.size(); ++s) {
    // Only the last section may carry TNODS 5; the ones before it must have 0. With three sections
    // the expected values are 0, 0, 5.
    const int tnods = s + 1 == rows.size() ? 5 : 0;
    if (p.tnods[s] != tnods)
      return ::testing::AssertionFailure() << path << ": section " << s << " has TNODS " << p.tnods[s];
    if (p.rows[s].size() != rows[s].size())
      return ::testing::AssertionFailure() << path << ": section " << s << " holds " << p.rows[s].size()
                                           << " rows, expected " << rows[s].size();
  }
  // Half a unit of the last written decimal, the most that rounding can move a value: 0.00005 for
  // four decimals. The small factor, and the term scaled by the point's size below, allow for
  // floating-point error at the exact half.
  const double tolerance = 0.5 * std::pow(10.0, -format.decimals) * (1 + 1e-9);
  for (std::size_t s = 0; s < rows.size(); ++s)
    for (std::size_t i = 0; i < rows[s].size(); ++i) {
      const Point3& want = rows[s][i];
      const Point3& got = p.rows[s][i];
      const double scale = std::max({1.0, std::fabs(want.x), std::fabs(want.y), std::fabs(want.z)});
      if (std::fabs(got.x - want.x) > tolerance + 1e-15 * scale ||
          std::fabs(got.y - want.y) > tolerance + 1e-15 * scale ||
          std::fabs(got.z - want.z) > tolerance + 1e-15 * scale)
        return ::testing::AssertionFailure() << path << ": section " << s << " row " << i << " reads (" << got.x
                                             << ", " << got.y << ", " << got.z << "), written (" << want.x << ", "
                                             << want.y << ", " << want.z << ")";
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckPatchFile(const std::string& path, const std::vector<PatchCounts>& expected,
                                          int form, RowFormat rows) {
  const PatchReadBack read = ReadPatchFileAsPanelCode(path, form, rows);
  if (!read.error.empty())
    return ::testing::AssertionFailure() << path << ": " << read.error << "; read so far:" << Describe(read);
  // The flag is part of both loop conditions, so the first mismatch ends the comparison before a
  // missing patch or section is indexed.
  bool same = read.patches.size() == expected.size();
  for (std::size_t p = 0; same && p < expected.size(); ++p) {
    same = read.patches[p].name == expected[p].name && read.patches[p].rows.size() == expected[p].rows.size();
    for (std::size_t s = 0; same && s < expected[p].rows.size(); ++s)
      same = static_cast<int>(read.patches[p].rows[s].size()) == expected[p].rows[s];
  }
  if (!same) {
    // Puts the expected counts into the reader's own structure, with zero points as row fillers,
    // so that Describe prints both sides of the message alike.
    PatchReadBack want;
    for (const PatchCounts& c : expected) {
      ReadBackPatch p;
      p.name = c.name;
      for (int n : c.rows) p.rows.emplace_back(static_cast<std::size_t>(n));
      want.patches.push_back(p);
    }
    return ::testing::AssertionFailure() << path << " reads as" << Describe(read) << "\nexpected" << Describe(want);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckPatchFile(const std::string& path, std::span<const Patch> expected, int form,
                                          RowFormat rows) {
  std::vector<PatchCounts> counts;
  for (const Patch& p : expected) {
    // Names are compared in upper case, so the file has to hold the upper-case form of each patch
    // name.
    PatchCounts c{Upper(p.name), {}};
    for (const PatchSection& s : p.sections) c.rows.push_back(s.PointCount());
    counts.push_back(c);
  }
  ::testing::AssertionResult shape = CheckPatchFile(path, counts, form, rows);
  // Stops here on a count mismatch, since the loops below use the expected indices on the read
  // data.
  if (!shape) return shape;
  // The file is read a second time because the count check returns only its verdict, not the
  // points.
  const PatchReadBack read = ReadPatchFileAsPanelCode(path, form, rows);
  const double tolerance = 0.5 * std::pow(10.0, -rows.decimals) * (1 + 1e-9);
  for (std::size_t p = 0; p < expected.size(); ++p)
    for (std::size_t s = 0; s < expected[p].sections.size(); ++s)
      for (std::size_t i = 0; i < expected[p].sections[s].points.size(); ++i) {
        const Point3& want = expected[p].sections[s].points[i];
        const Point3& got = read.patches[p].rows[s][i];
        const double scale = std::max({1.0, std::fabs(want.x), std::fabs(want.y), std::fabs(want.z)});
        if (std::fabs(got.x - want.x) > tolerance + 1e-15 * scale ||
            std::fabs(got.y - want.y) > tolerance + 1e-15 * scale ||
            std::fabs(got.z - want.z) > tolerance + 1e-15 * scale)
          return ::testing::AssertionFailure()
                 << path << ": patch " << p << " section " << s << " row " << i << " reads (" << got.x << ", "
                 << got.y << ", " << got.z << "), written (" << want.x << ", " << want.y << ", " << want.z << ")";
      }
  return ::testing::AssertionSuccess();
}

}  // namespace vx::test
