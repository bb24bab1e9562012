#pragma once
// Misc > Body info > Surf/vol: the surface area and the volume of the body
// between two stations, with their centroids, as the dialog SURFVOL shows
// them.
#include <string>

#include "body/hydrostatics.h"
#include "model/dataset.h"
#include "model/records.h"

namespace vx {

inline constexpr int SurfVolId = 10105;

// A typed station limited to the body's first and last station (either
// way round).
double LimitToBody(double fs, double first, double last);

// The results and the texts of the result edits, at half the precision in
// use (rounded toward zero): area and volume "%.*f", each centroid
// "%.*f,%.*f,%.*f" (FS, BL, WL).
struct SurfVolResults {
  PlainTotals totals{};
  std::string area;
  std::string areaCentroid;
  std::string volume;
  std::string volumeCentroid;
};

// Sets Constants[4] and [7] to the range (they stay set) and integrates the
// loaded parts with the increment and step of the settings (Constants[2],
// [6]). An integration stopped by Esc leaves the texts empty.
SurfVolResults UpdateSurfVol(DataSet& set, Records& records, double startFs, double stopFs);

}  // namespace vx
