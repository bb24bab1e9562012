/*
 * Turns the choices of a body segment run into mesh stations, panel counts and mesh options in the
 * shared records, and packs the same choices into a flat list of numbers and back. Limits left at
 * NoVal fall back to Constants. SetBodySegment does the work of a run: it takes the stations from
 * SegmentStations and, in Strips mode, the counts from StripPanelCounts.
 */
#include "mesh/body_segment.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/curves.h"
#include "geometry/frames.h"
#include "model/tokenizer.h"
#include "platform/number_text.h"

namespace vx {

void SeedBodySegment(BodySegmentChoices& choices, const Records& records) {
  if (choices.fore == NoVal) choices.fore = records.c(ConstSlot::Start);
  if (choices.aft == NoVal) choices.aft = records.c(ConstSlot::Stop);
  if (choices.step == NoVal) choices.step = records.c(ConstSlot::Step);
  if (choices.increment == NoVal) choices.increment = records.c(ConstSlot::Increment);
}

// No order is enforced: with a body from FS 100 to 200 and a fore limit of 250, first is 250 and
// last is 200. A caller that needs a real stretch must check last > first.
void SegmentEnds(const BodySegmentChoices& choices, const Records& records, double& first, double& last) {
  const double fore = choices.fore == NoVal ? records.c(ConstSlot::Start) : choices.fore;
  const double aft = choices.aft == NoVal ? records.c(ConstSlot::Stop) : choices.aft;
  const double bodyFore = records.c(ConstSlot::RangeFore), bodyAft = records.c(ConstSlot::RangeAft);
  first = fore > bodyFore ? fore : bodyFore;
  last = aft < bodyAft ? aft : bodyAft;
}

int SegmentStations(const BodySegmentChoices& choices, const Records& records, std::vector<double>& stations) {
  // The spacing laws need at least one interval, equal intervals two.
  int bands = std::max(choices.bands, 1);
  if (choices.spacing == PanelSpacing::EqualIntervals) bands = std::max(bands, 2);
  double first = 0.0, last = 0.0;
  SegmentEnds(choices, records, first, last);
  stations.assign({first, last});
  StationSettings settings;
  settings.step = choices.step;
  settings.intervals = bands;
  settings.bunch = records.c(ConstSlot::Ccc);
  const int n = DistributeStations(stations, settings, choices.spacing, 0);
  // The vector was filled with the two ends for the spacing law; left in place they would pass for
  // stations.
  if (n == 0) stations.clear();
  return n;
}

int SegmentStripCount(const Body& body) { return body.kind == BodyKind::Bottom ? 2 : body.StripCount(); }

int StripPanelCounts(const std::string& list, int strips, std::vector<int>& counts) {
  // The list is taken whole or not at all (the dialog refuses one it cannot
  // read before it is stored); at most one entry a strip counts.
  std::vector<int> given;
  if (strips <= 0 || ReadWholeList(list, given) != NumberFault::None) given.clear();
  const int n = static_cast<int>(std::min<size_t>(given.size(), static_cast<size_t>(std::max(strips, 0))));
  counts.assign(static_cast<size_t>(std::max(strips, 0)), 1);
  // The total saturates: a list the dialog did not check cannot overflow it.
  long long total = 0;
  // The list "4 6" on four strips gives 4, 6, 6, 6 and a total of 22, since the index stops at the
  // last entry read.
  for (int i = 0; i < strips; ++i) {
    if (n > 0) counts[static_cast<size_t>(i)] = std::max(given[static_cast<size_t>(std::min(i, n - 1))], 1);
    total = std::min<long long>(total + counts[static_cast<size_t>(i)], INT_MAX);
  }
  return static_cast<int>(total);
}

int SetBodySegment(const BodySegmentChoices& choices, const DataSet& set, Records& r,
                   std::vector<double>& stations, std::vector<int>& stripPanels) {
  const int n = SegmentStations(choices, r, stations);
  // Count holds the bands asked for, BodyStations the stations made. With 1 band and equal
  // intervals Count is 1, although SegmentStations worked with 2.
  r.ic(IntSlot::Count) = std::max(choices.bands, 1);
  r.ic(IntSlot::BodyStations) = n;

  r.option(OptionSlot::MeshDisplay) = 1;
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(OptionSlot::PolygonMesh) = 1;
  if (choices.side == 0) {
    r.option(OptionSlot::PortOnly) = 1;
    r.option(OptionSlot::StarboardOnly) = 0;
  }
  r.c(ConstSlot::Increment) = choices.increment;
  r.c(ConstSlot::Step) = choices.step;

  stripPanels.clear();
  // Strips can only be counted on a loaded body. Without one the Automatic count is stored and
  // stripPanels stays empty.
  if (choices.mode == 1 && set.BodyCount > 0) {
    r.option(OptionSlot::StripJointNodes) = 1;
    r.option(OptionSlot::StripPanelSpacing) = 1;
    const int strips = SegmentStripCount(set.parts[0]);
    r.ic(IntSlot::StripPanelling) = strips;
    r.ic(IntSlot::Panels) = StripPanelCounts(choices.stripList, strips, stripPanels);
  } else {
    r.ic(IntSlot::Panels) = choices.panels;
  }
  return n;
}

std::vector<double> BodySegmentSettings(const BodySegmentChoices& c) {
  // The order is the record format: RestoreBodySegment reads these nine values by position and
  // takes the rest as strip counts, so both must change together.
  std::vector<double> s{static_cast<double>(c.mode), static_cast<double>(c.spacing), static_cast<double>(c.bands),
                        static_cast<double>(c.side), static_cast<double>(c.panels), c.fore, c.aft, c.step,
                        c.increment};
  // The strip list as the numbers it holds (at most 64 of them).
  std::vector<int> given;
  if (ReadWholeList(c.stripList, given) != NumberFault::None) given.clear();
  if (given.size() > 64) given.resize(64);
  for (int v : given) s.push_back(v);
  return s;
}

bool RestoreBodySegment(const std::vector<double>& s, BodySegmentChoices& c) {
  if (s.size() < 9) return false;
  c.mode = static_cast<int>(s[0]);
  c.spacing = static_cast<int>(s[1]);
  c.bands = static_cast<int>(s[2]);
  c.side = static_cast<int>(s[3]);
  c.panels = static_cast<int>(s[4]);
  c.fore = s[5], c.aft = s[6], c.step = s[7], c.increment = s[8];
  c.stripList.clear();
  // The list comes back as plain numbers, 4 and 6 as "4 6 ", not as it was typed.
  for (size_t i = 9; i < s.size(); ++i) c.stripList += std::to_string(static_cast<int>(s[i])) + " ";
  return true;
}

}  // namespace vx
