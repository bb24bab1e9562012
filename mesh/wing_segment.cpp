/*
 * Turns the choices for a spanwise wing mesh into the span stations and request slots the rib
 * maker works from. CheckMeshPanel can replace the limits by those of one panel; SetWingSegment
 * then passes the limits through SegmentLimits and spreads the stations between them. The first
 * break counts as the inboard end and the last as the outboard end. A settings vector carries the
 * same choices to a recorded object and back.
 */
#include "mesh/wing_segment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/curves.h"
#include "model/request_slots.h"
#include "platform/messages.h"
#include "wing/ribs.h"

namespace vx {

double BreakSpan(const Wing& wing, int index) {
  return SpanCoordinate(wing.breaks[static_cast<std::size_t>(index)].axis, wing.spanAxis);
}

void WingSpanExtent(const Wing& wing, double& inboard, double& outboard) {
  inboard = outboard = 0.0;
  if (wing.breaks.empty()) return;
  inboard = outboard = BreakSpan(wing, 0);
  for (int i = 1; i < wing.breakCount(); ++i) {
    inboard = std::min(inboard, BreakSpan(wing, i));
    outboard = std::max(outboard, BreakSpan(wing, i));
  }
  // Along a negative axis inboard is the larger value: breaks at -10 and -40 give -40 and -10
  // above, swapped to inboard -10 and outboard -40.
  if (wing.spanAxis < 0) std::swap(inboard, outboard);
}

void CheckMeshPanel(const Wing& wing, WingSegmentChoices& c) {
  const int panels = wing.breakCount() - 1;
  // With fewer than two breaks there is no panel, so every number ends here. With four breaks,
  // panel 3 takes the breaks at index 2 and 3.
  if (c.panel > panels || c.panel < 1) {
    c.panel = 1;
    c.meshPanel = false;
  }
  if (c.meshPanel && panels >= 1) {
    c.inboard = BreakSpan(wing, c.panel - 1);
    c.outboard = BreakSpan(wing, c.panel);
  }
}

void SegmentLimits(const WingSegmentChoices& c, const Wing& wing, double& inboard, double& outboard) {
  double lo = 0.0, hi = 0.0;
  WingSpanExtent(wing, lo, hi);
  inboard = c.inboard == NoVal ? lo : c.inboard;
  outboard = c.outboard == NoVal ? hi : c.outboard;
  if (wing.breaks.empty()) return;
  const double first = BreakSpan(wing, 0), last = BreakSpan(wing, wing.breakCount() - 1);
  // The comparisons turn round with the axis: for breaks from 0 down to -40, limits of 5 and -60
  // become 0 and -40.
  if (wing.spanAxis < 0) {
    inboard = std::min(inboard, first);
    outboard = std::max(outboard, last);
  } else {
    inboard = std::max(inboard, first);
    outboard = std::min(outboard, last);
  }
}

int SetWingSegment(const WingSegmentChoices& c, const Wing& wing, Records& r, std::vector<double>& stations) {
  int spanwise = c.panelsSpanwise, chordwise = c.panelsChordwise;
  // Raised in local copies, so the caller's choices keep the counts as entered.
  if (c.spanwiseSpacing == SpanSpacing::Equal) spanwise = std::max(spanwise, 2);
  if (c.chordwiseSpacing == ChordSpacing::Equal) chordwise = std::max(chordwise, 2);
  double inboard = 0.0, outboard = 0.0;
  SegmentLimits(c, wing, inboard, outboard);

  r.option(RibOption::Descending) = c.reverse ? 1 : 0;
  if (wing.spanAxis != 0) r.option(OptionSlot::StarboardOnly) = c.starboard ? 1 : 0;
  r.option(OptionSlot::MeshDisplay) = 1;
  r.option(OptionSlot::PolygonMesh) = 1;
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(RibOption::DefaultRib) = 1;
  r.objectFlags[FlagSlot::WingMesh] = 1;

  stations = {inboard, outboard};
  StationSettings settings;
  settings.intervals = spanwise;
  settings.bunch = r.c(ConstSlot::Ccc);
  settings.spanAxis = wing.spanAxis;
  const int n = spanwise >= 1 ? DistributeStations(stations, settings, c.spanwiseSpacing, 8) : 0;
  // The vector still holds the two limits when no spacing was made, and they must not pass for
  // stations.
  if (n == 0) stations.clear();
  r.ic(IntSlot::WingStations) = n;
  // The panel counts are stored only for a mesh that has its stations.
  if (n > 0) {
    r.ic(IntSlot::Count) = spanwise;
    // Nodes, not panels: 20 chordwise panels need 21 nodes.
    r.ic(IntSlot::Panels) = chordwise + 1;
  }
  return n;
}

// The position of each value is the record's format. RestoreWingSegment reads by the same indexes,
// so a change of order would misread objects already recorded.
std::vector<double> WingSegmentSettings(const WingSegmentChoices& c) {
  return {static_cast<double>(c.spanwiseSpacing),
          static_cast<double>(c.chordwiseSpacing),
          static_cast<double>(c.panelsChordwise),
          static_cast<double>(c.panelsSpanwise),
          c.inboard,
          c.outboard,
          c.meshPanel ? 1.0 : 0.0,
          static_cast<double>(c.panel),
          c.reverse ? 1.0 : 0.0,
          c.starboard ? 1.0 : 0.0};
}

bool RestoreWingSegment(const std::vector<double>& s, WingSegmentChoices& c) {
  // Tested before the first assignment, so a list that is too short leaves the choices untouched.
  if (s.size() < 10) return false;
  c.spanwiseSpacing = static_cast<int>(s[0]);
  c.chordwiseSpacing = static_cast<int>(s[1]);
  c.panelsChordwise = static_cast<int>(s[2]);
  c.panelsSpanwise = static_cast<int>(s[3]);
  c.inboard = s[4], c.outboard = s[5];
  c.meshPanel = s[6] != 0;
  c.panel = static_cast<int>(s[7]);
  c.reverse = s[8] != 0;
  c.starboard = s[9] != 0;
  return true;
}

}  // namespace vx
