#include "display/export/iges.h"

#include <charconv>
#include <cstdarg>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/fixed_text.h"
#include "platform/files.h"

namespace vx {

namespace {

constexpr std::size_t kParamColumns = 64;
constexpr std::size_t kStartColumns = 71;
constexpr std::size_t kContentColumns = 72;

// printf into a std::string of any length.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}

void WriteDir(std::FILE* f, const char* type, int colour, const char* label, int k, int paramPointer,
              int paramLines) {
  std::fprintf(f, "%8s%8d%8d%8d%8d%8d%8d%8d%8dD%7d\n", type, paramPointer, 0, 1, 0, 0, 0, 0, 0, 2 * k - 1);
  std::fprintf(f, "%8s%8d%8d%8d%8d%8s%8s%8s%8dD%7d\n", type, 0, colour, paramLines, 0, "", "", label, 0, 2 * k);
}

int WriteParam(std::FILE* f, int k, int firstLine, const std::string& data) {
  std::vector<std::string> chunks = IgesParamChunks(data);
  int line = firstLine;
  for (const std::string& chunk : chunks) std::fprintf(f, "%-64s%8dP%7d\n", chunk.c_str(), 2 * k - 1, line++);
  return static_cast<int>(chunks.size());
}

// Appends "TYPE,v1,v2,...;" with each value as "%.*f" would write it;
// formatted without printf, since large files hold millions of them.
void AppendEntityData(std::string& out, const char* type, std::initializer_list<double> values, int decimals) {
  out += type;
  for (double v : values) {
    out += ',';
    AppendFixed(out, v, decimals);
  }
  out += ';';
}

std::string EntityData(const char* type, std::initializer_list<double> values, int decimals) {
  std::string out;
  AppendEntityData(out, type, values, decimals);
  return out;
}

// Calls chunk(pos, len) for each parameter line of `data`: up to 64
// columns, ended after the last delimiter that fits; a single number wider
// than the line itself can only be cut. Empty data is one empty line.
template <class Chunk>
void ForEachChunk(std::string_view data, Chunk chunk) {
  std::size_t pos = 0;
  if (data.empty()) chunk(std::size_t{0}, std::size_t{0});
  while (pos < data.size()) {
    std::size_t rest = data.size() - pos;
    std::size_t len = rest;
    if (rest > kParamColumns) {
      std::size_t cut = data.find_last_of(",;", pos + kParamColumns - 1);
      len = (cut != std::string_view::npos && cut >= pos) ? cut - pos + 1 : kParamColumns;
    }
    chunk(pos, len);
    pos += len;
  }
}

}  // namespace

std::string IgesLineData(int decimals, const Point3& a, const Point3& b) {
  return EntityData("110", {a.x, a.y, a.z, b.x, b.y, b.z}, decimals);
}

std::string IgesPointData(int decimals, const Point3& p) { return EntityData("116", {p.x, p.y, p.z}, decimals); }

std::vector<std::string> IgesParamChunks(const std::string& data) {
  std::vector<std::string> chunks;
  ForEachChunk(data, [&](std::size_t pos, std::size_t len) { chunks.push_back(data.substr(pos, len)); });
  return chunks;
}

int IgesStart(std::FILE* f, const std::string& text) {
  int seq = 0;
  std::size_t pos = 0;
  const std::size_t end = text.size();
  while (true) {
    while (pos < end && text[pos] == ' ') ++pos;
    if (pos >= end) break;
    std::size_t len;
    if (end - pos <= kStartColumns) {
      len = end - pos;
    } else {
      std::size_t blank = text.find_last_of(' ', pos + kStartColumns - 1);
      // A word longer than a line is cut at the line's width.
      len = (blank != std::string::npos && blank > pos) ? blank - pos : kStartColumns;
    }
    std::fprintf(f, "%-72sS%07d\n", text.substr(pos, len).c_str(), ++seq);
    pos += len;
  }
  std::fprintf(f, "%72sS%07d\n", "", ++seq);
  return seq;
}

int IgesGlobal(std::FILE* f, const std::string& path, UnitSystem units, int decimals, double maxCoord) {
  std::string name = fs::NamePart(path);
  // The first line holds the whole file name as one string; a name too long
  // for its 72 columns is shortened rather than run into the section letter.
  const std::size_t head = std::string_view("1H,,1H;,8HVantrose,").size() + std::string_view(",,,").size();
  while (!name.empty() && head + std::to_string(name.size()).size() + 1 + name.size() > kContentColumns)
    name.pop_back();
  int unitFlag = 1;
  const char* unitName = "2HIN";
  if (units == UnitSystem::Millimetric) {
    unitFlag = 2;
    unitName = "2HMM";
  } else if (units == UnitSystem::Metric) {
    unitFlag = 6;
    unitName = "1HM";
  }
  std::vector<std::string> lines;
  lines.push_back(Format("1H,,1H;,8HVantrose,%dH%s,,,", static_cast<int>(name.size()), name.c_str()));
  lines.push_back(Format("32,38,8,308,15,,1.00000000,%d,%s,1,1.00000000,", unitFlag, unitName));
  std::string third = Format(",%d,%f,,,,8,0,;", decimals, maxCoord);
  if (third.size() > kContentColumns) {
    // An extreme maximum coordinate: the closing fields go onto a line of
    // their own.
    std::size_t split = third.size() - std::string_view(",,,8,0,;").size();
    lines.push_back(third.substr(0, split));
    lines.push_back(third.substr(split));
  } else {
    lines.push_back(third);
  }
  // No blank G line follows the record delimiter: a reader that takes the
  // global section as one text misreads the first entity after one.
  int seq = 0;
  for (const std::string& line : lines) std::fprintf(f, "%-72sG%07d\n", line.c_str(), ++seq);
  return seq;
}

void IgesLineDir(std::FILE* f, int k, int paramPointer, int paramLines) {
  WriteDir(f, "110", 3, "LINE", k, paramPointer, paramLines);
}

void IgesPointDir(std::FILE* f, int k, int paramPointer, int paramLines) {
  WriteDir(f, "116", 5, "POINT", k, paramPointer, paramLines);
}

int IgesLineParam(std::FILE* f, int k, int firstLine, int decimals, const Point3& a, const Point3& b) {
  return WriteParam(f, k, firstLine, IgesLineData(decimals, a, b));
}

int IgesPointParam(std::FILE* f, int k, int firstLine, int decimals, const Point3& p) {
  return WriteParam(f, k, firstLine, IgesPointData(decimals, p));
}

int IgesLineDirs(std::FILE* f, int decimals, std::span<const Point3> points, IgesTally& tally) {
  if (points.size() < 2) return 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    int lines = static_cast<int>(IgesParamChunks(IgesLineData(decimals, points[i], points[i + 1])).size());
    int k = ++tally.entities;
    IgesLineDir(f, k, tally.paramLines + 1, lines);
    tally.paramLines += lines;
  }
  return static_cast<int>(points.size() - 1);
}

int IgesLineParams(std::FILE* f, int decimals, std::span<const Point3> points, IgesTally& tally) {
  if (points.size() < 2) return 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    int k = ++tally.entities;
    tally.paramLines += IgesLineParam(f, k, tally.paramLines + 1, decimals, points[i], points[i + 1]);
  }
  return static_cast<int>(points.size() - 1);
}

namespace {

// Appends v right-aligned in `width` columns, as "%*d" writes it.
void PutInt(std::string& out, long v, std::size_t width) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  const std::size_t n = static_cast<std::size_t>(r.ptr - buffer);
  if (n < width) out.append(width - n, ' ');
  out.append(buffer, n);
}

// Appends s right-aligned in `width` columns, as "%*s" writes it.
void PutRight(std::string& out, std::string_view s, std::size_t width) {
  if (s.size() < width) out.append(width - s.size(), ' ');
  out.append(s);
}

}  // namespace

int IgesLines(std::FILE* dirs, std::FILE* params, int decimals, std::span<const Point3> points, IgesTally& dirTally,
              IgesTally& paramTally) {
  if (points.size() < 2) return 0;
  // Both files' lines are gathered and written in blocks; each entity's data
  // is formatted once into one reused buffer and cut into its lines there.
  constexpr std::size_t kBlock = 1 << 16;
  std::string d, p, data;
  std::vector<std::pair<std::size_t, std::size_t>> chunks;
  d.reserve(kBlock + 256);
  p.reserve(kBlock + 1024);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point3 &a = points[i], &b = points[i + 1];
    data.clear();
    AppendEntityData(data, "110", {a.x, a.y, a.z, b.x, b.y, b.z}, decimals);
    chunks.clear();
    ForEachChunk(data, [&](std::size_t pos, std::size_t len) { chunks.emplace_back(pos, len); });
    const int lines = static_cast<int>(chunks.size());
    // The directory entry: "%8s%8d%8d%8d%8d%8d%8d%8d%8dD%7d" twice.
    const int k = ++dirTally.entities;
    PutRight(d, "110", 8);
    PutInt(d, dirTally.paramLines + 1, 8);
    for (int v : {0, 1, 0, 0, 0, 0, 0}) PutInt(d, v, 8);
    d += 'D';
    PutInt(d, 2L * k - 1, 7);
    d += '\n';
    PutRight(d, "110", 8);
    for (int v : {0, 3, lines, 0}) PutInt(d, v, 8);
    PutRight(d, "", 8);
    PutRight(d, "", 8);
    PutRight(d, "LINE", 8);
    PutInt(d, 0, 8);
    d += 'D';
    PutInt(d, 2L * k, 7);
    d += '\n';
    dirTally.paramLines += lines;
    // The parameter lines: "%-64s%8dP%7d" each.
    const int pk = ++paramTally.entities;
    for (const auto& [pos, len] : chunks) {
      p.append(data, pos, len);
      if (len < kParamColumns) p.append(kParamColumns - len, ' ');
      PutInt(p, 2L * pk - 1, 8);
      p += 'P';
      PutInt(p, ++paramTally.paramLines, 7);
      p += '\n';
    }
    if (d.size() >= kBlock) {
      std::fwrite(d.data(), 1, d.size(), dirs);
      d.clear();
    }
    if (p.size() >= kBlock) {
      std::fwrite(p.data(), 1, p.size(), params);
      p.clear();
    }
  }
  std::fwrite(d.data(), 1, d.size(), dirs);
  std::fwrite(p.data(), 1, p.size(), params);
  return static_cast<int>(points.size() - 1);
}

void IgesEnd(std::FILE* f, int sLines, int gLines, int dLines, int pLines) {
  std::string counts = Format("S%07dG%07dD%07dP%07d", sLines, gLines, dLines, pLines);
  std::fprintf(f, "%-72s%8s\n", counts.c_str(), "T0000001");
}

}  // namespace vx
