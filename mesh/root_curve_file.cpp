// The intersection files of the wing-root mesh: the root curves of the two
// sides as rows of three numbers, read no further than the file's line count
// and the points a file may hold.
#include <cstdio>

#include "formats/limits.h"
#include "formats/sense.h"
#include "formats/text_lines.h"
#include "mesh/root_mesh.h"
#include "model/number_row.h"
#include "model/request_slots.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Lines of the file, counting no further than `most` + 1.
long CountLinesUpTo(std::FILE* f, long most) {
  std::rewind(f);
  long lines = 0;
  bool lineStart = true;
  for (int ch = std::fgetc(f); ch != EOF && lines <= most; ch = std::fgetc(f)) {
    if (lineStart) ++lines;
    lineStart = ch == '\n';
  }
  std::rewind(f);
  return lines;
}

// The first index of smallest FS.
int ForemostIndex(std::span<const Point3> points) {
  int k = 0;
  for (int i = 1; i < static_cast<int>(points.size()); ++i)
    if (points[static_cast<size_t>(i)].x < points[static_cast<size_t>(k)].x) k = i;
  return k;
}

}  // namespace

int ReadIntFile(const std::string& path, RootCurves& curves, const Records& records) {
  const auto& options = records.outputOptions;
  if (options[OptionSlot::ObliqueRoot]) {
    ShowMessage("Cannot use .INT file for two-sided mesh");
    return 0;
  }
  fs::File file = fs::Open(path, "r");
  if (!file) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  std::FILE* f = file.get();
  long capacity = CountLinesUpTo(f, MaxIntFilePoints);
  if (capacity > MaxIntFilePoints) {
    ShowMessage(TooLargeMessage(path, StrFormat("more than %ld intersection points", MaxIntFilePoints)));
    return 0;
  }
  int result = 0;
  for (int side = 0; side < 2; ++side) {
    if (!options[side == 0 ? OptionSlot::StarboardOnly : OptionSlot::PortOnly]) continue;
    RootCurve& curve = curves[static_cast<size_t>(side)];
    curve.points.clear();
    curve.le = 0;
    std::string line;
    while (static_cast<long>(curve.points.size()) < capacity && ReadTextLine(f, line)) {
      if (IsBlankLine(line)) continue;
      double v[3];
      NumberRow row;
      if (!ParseNumberRow(line, 3, v, row) || row.trailing) {
        // A line of words separates one side's curve from the next; a line
        // that holds a number is a row, and one that is none (a word in
        // place of its first number, "1.2.3") would end the curve early or
        // shift its values.
        if (!IsNumberRowLine(line)) break;
        ShowMessage(StrFormat("%s is defective: point %zu ", fs::ShownName(path).c_str(), curve.points.size() + 1) +
                    RowFault(row, 3));
        curve.points.clear();
        return 0;
      }
      const Point3 p{v[0], v[1], v[2]};
      if (!WithinDataLimit(p.x) || !WithinDataLimit(p.y) || !WithinDataLimit(p.z)) {
        ShowMessage(StrFormat("%s is defective: point %zu (%g, %g, %g) is not a number within +/-%g",
                              fs::ShownName(path).c_str(), curve.points.size() + 1, p.x, p.y, p.z,
                              MaxDataValue));
        curve.points.clear();
        return 0;
      }
      curve.points.push_back(p);
    }
    capacity = static_cast<long>(curve.points.size());
    if (curve.points.empty()) {
      ShowMessage(StrFormat("No 3D points read from %s", fs::ShownName(path).c_str()));
      return 0;
    }
    curve.le = ForemostIndex(curve.points);
    result = curve.count();
  }
  return result;
}

}  // namespace vx
