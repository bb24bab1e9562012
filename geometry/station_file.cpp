#include "geometry/station_file.h"

#include <cmath>

#include "model/filenames.h"
#include "model/keep_list.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

int ReadStations(const std::string& name, std::vector<double>& values, const std::string& outputDir,
                 const KeepList* kept) {
  values.clear();
  std::string path = name;
  if (kept) {
    const int k = kept->FindKept(name);
    if (k >= 0) path = (*kept)[k].path;
  }
  if (!HasPath(path)) PrependDir(path, outputDir);
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(path, fs::ShownName(path) + " not found"));
    return 0;
  }
  const int lines = CountLines(f.get());
  values.reserve(static_cast<size_t>(lines));
  // One station a line: the first number of a row (a point row of a match
  // line included, its fields maybe touching), after any words that label
  // it; a line of words is passed over. A line that starts as a number but is none ("1.2.3", "nan",
  // "1e999") is refused rather than read as part of a number or taken for
  // the end of the list.
  std::string line;
  while (static_cast<int>(values.size()) < lines && ReadTextLine(f.get(), line)) {
    // Words before the number are its label.
    std::size_t at = 0;
    while (at < line.size() && !StartsWithNumber(std::string_view(line).substr(at))) {
      while (at < line.size() && IsWhite(static_cast<unsigned char>(line[at]))) ++at;
      while (at < line.size() && !IsWhite(static_cast<unsigned char>(line[at]))) ++at;
    }
    line.erase(0, at);
    if (IsBlankLine(line)) continue;
    double v[3] = {0.0, 0.0, 0.0};
    NumberRow row;
    bool read = RowNumberCount(line, v) > 0;
    if (!read) read = ParseNumberRow(line, 1, v, row);  // a number and a remark
    if (!read || !std::isfinite(v[0])) {
      ShowMessage(StrFormat("%s is defective: station %d ", fs::ShownName(path).c_str(),
                            static_cast<int>(values.size()) + 1) +
                  (read ? StrFormat("(%g) is not a number", v[0]) : RowFault(row, 1)));
      values.clear();
      return -1;
    }
    values.push_back(v[0]);
  }
  if (values.size() > 1) {
    const bool up = values[1] >= values[0];
    for (size_t i = 1; i < values.size(); ++i) {
      if (up ? values[i] < values[i - 1] : values[i] > values[i - 1]) {
        values.resize(i);
        break;
      }
    }
  }
  return static_cast<int>(values.size());
}

}  // namespace vx
