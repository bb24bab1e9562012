/*
 * Keeps the per-slot side flags and work arrays of a data set consistent with its loaded parts;
 * the arrays must be prepared again whenever a slot's part changes its line count.
 */
#include "model/dataset.h"

namespace vx {

int FrameStripCount(const Body& part) {
  return part.kind == BodyKind::Strips ? part.StripCount() : 2;
}

// The side arrays have no initialisers of their own.
DataSet::DataSet() { ResetPartSides(*this); }

void SetSinglePart(DataSet& set, int slot) {
  if (slot < 0 || slot >= BodyNameSlots) return;
  set.PartUsesStarboard[slot] = 1;
  set.PartUsesPort[slot] = 1;
  set.PartPartner[slot] = -1;
}

void SetPartPair(DataSet& set, int first) {
  // A pair needs two slots, so the last valid first is 10.
  if (first < 0 || first + 1 >= BodyNameSlots) return;
  set.PartUsesStarboard[first] = 1;
  set.PartUsesPort[first] = 0;
  set.PartPartner[first] = first + 1;
  set.PartUsesStarboard[first + 1] = 0;
  set.PartUsesPort[first + 1] = 1;
  set.PartPartner[first + 1] = first;
}

void ResetPartSides(DataSet& set) {
  set.PartUsesStarboard.fill(1);
  set.PartUsesPort.fill(1);
  set.PartPartner.fill(-1);
}

int PrepareWorkArrays(DataSet& set, int slot) {
  // Slots 10 and 11 have names and flags but no arrays.
  if (slot < 0 || slot >= MaxBodies) return 0;
  const Body& part = set.parts[slot];
  set.values[slot].assign(static_cast<size_t>(part.lineCount()), NoVal);
  CSecFrame& frame = set.frames[slot];
  frame.stripCount = FrameStripCount(part);
  frame.segments.assign(static_cast<size_t>(frame.stripCount), Segment{});
  return 1;
}

}  // namespace vx
