/*
 * Limits stations to the body and formats one integration's totals as texts, handing the range
 * over through the records.
 */
#include "body/surf_vol_totals.h"

#include <algorithm>
#include <cmath>

#include "platform/strformat.h"

namespace vx {

double LimitToBody(double fs, double first, double last) {
  // std::clamp needs ascending bounds; with a body running from 100 to 0, 120 still becomes 100.
  return std::clamp(fs, std::min(first, last), std::max(first, last));
}

namespace {

// A value that rounds to zero at p decimals shows as zero, not "-0.00".
double Shown(double v, int p) { return std::fabs(v) < 0.5 * std::pow(10.0, -p) ? 0.0 : v; }

}  // namespace

SurfVolResults UpdateSurfVol(DataSet& set, Records& records, double startFs, double stopFs) {
  SurfVolResults r;
  records.c(ConstSlot::Start) = startFs;
  records.c(ConstSlot::Stop) = stopFs;
  if (RunHydrostatics(set, records, records.c(ConstSlot::Increment), records.c(ConstSlot::Step), r.totals) < 0)
    return r;
  const int p = records.precision / 2;
  // Only this copy has its tiny values zeroed; r.totals keeps what the integration returned.
  PlainTotals t = r.totals;
  for (double& v : t) v = Shown(v, p);
  r.area = StrFormat("%.*f", p, t[0]);
  r.volume = StrFormat("%.*f", p, t[1]);
  // The two centroids interleave in the totals: even indexes for area, odd for volume.
  r.areaCentroid = StrFormat("%.*f,%.*f,%.*f", p, t[2], p, t[4], p, t[6]);
  r.volumeCentroid = StrFormat("%.*f,%.*f,%.*f", p, t[3], p, t[5], p, t[7]);
  return r;
}

}  // namespace vx
