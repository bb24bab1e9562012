#pragma once
// Named slots of the request records that a few subsystems share: the rib
// cut, the wing meshes, the wing root mesh and the diaphragm. They extend the slot names
// of model/records.h; the slot numbers are as binding as those.
#include "model/records.h"

namespace vx {

namespace IntSlot {
enum : int {
  RootPanelsAboveLe = 4,   // Wing root: body panels above the leading edge
  RootPanelsAboveTe = 22,  // and above the trailing edge
};
}  // namespace IntSlot

namespace FlagSlot {
enum : int {
  KeepRibPlanes = 2,   // a rib request keeps the planes it cut in for its replay
  WingMesh = 24,       // a wing mesh request
  PatchWriters = 49,   // set for the patch writers of the wing meshes
};
}  // namespace FlagSlot

namespace OptionSlot {
enum : int {
  ObliqueRoot = 24,         // the index of ForcedThroughPoint: Wing root mesh sections cut obliquely
  BreakRib = 28,            // a rib at the nearest break, in its plane
  FlowThrough = 53,         // the wing root mesh flows through the body (else around it)
  Eppler = 61,              // a profile written as Eppler blocks (ribs)
  DefaultRib = 64,          // a rib in the wing's own rib plane at its station
  DiaphragmInlet = 76,      // the diaphragm is an inlet
  DiaphragmStored = 90,     // the diaphragm takes a stored section file
  MatchUpper = 93,          // a mesh edge matched to the upper (outboard) boundary
  MatchLower = 94,          // a mesh edge matched to the lower (inboard) boundary
  StabilizerDefaults = 95,  // the wing region's tip station is given
  KeepLeSection = 100,      // the wing root keeps its leading-edge section as a point file
  KeepTeSection = 101,      // and its trailing-edge section
  MatchBoth = 104,          // both mesh edges matched
};
}  // namespace OptionSlot

}  // namespace vx
