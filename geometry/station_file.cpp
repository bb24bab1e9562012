#include "geometry/station_file.h"

#include <cmath>

#include "model/filenames.h"
#include "model/keep_list.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"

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
  double v = 0.0;
  // A value that is no number ("nan", "inf") ends the list as the end of
  // the numbers does.
  while (static_cast<int>(values.size()) < lines && ReadDouble(f.get(), v) && std::isfinite(v)) {
    values.push_back(v);
    SkipLines(f.get(), 1);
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
