#pragma once
// The demo fuselage loaded once for the benchmarks, with 1000 stations
// inside its ends (where every line has a value).
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "formats/lft_file.h"
#include "model/dataset.h"

namespace vx::bench {

inline constexpr int kStations = 1000;

struct DemoFuselage {
  DataSet set;
  double fore = 0, aft = 0;
  std::vector<double> stations;  // empty when the file could not be read
  DemoFuselage() {
    DirSettings dirs;
    if (!ReadLft(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/FUSELAGE.LFT", set.parts[0], dirs)) return;
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    set.SymmetricSet = set.parts[0].symmetric ? 1 : 0;
    PrepareWorkArrays(set, 0);
    const std::vector<Segment>& bw = set.parts[0].lines[0].segments;
    fore = bw.front().foreEnd.x;
    aft = bw.back().aftEnd.x;
    for (int i = 0; i < kStations; ++i) stations.push_back(fore + (aft - fore) * (i + 0.5) / kStations);
  }
};

inline DemoFuselage& Demo() {
  static DemoFuselage f;
  return f;
}

// The pod demo's body parts as its build file loads them: the fuselage and
// the nacelle, traced as one outline.
struct DemoBodies {
  DataSet set;
  bool ok = false;
  DemoBodies() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    DirSettings dirs;
    if (!ReadLft(dir + "FUSELAGE.LFT", set.parts[0], dirs) || !ReadLft(dir + "NACELLE.LFT", set.parts[1], dirs)) return;
    set.BodyCount = 2;
    for (int i = 0; i < 2; ++i) {
      SetSinglePart(set, i);
      PrepareWorkArrays(set, i);
    }
    set.SymmetricSet = 0;
    ok = true;
  }
};

inline DemoBodies& Bodies() {
  static DemoBodies b;
  return b;
}

}  // namespace vx::bench
