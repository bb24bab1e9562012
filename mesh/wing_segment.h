#pragma once
// Wing spanwise segment mesh: the current wing meshed between an inboard
// and an outboard span limit (or over one panel between two breaks) as a
// grid of sections, all with the same chordwise node count. The stations
// and the mesh options of the request are set here; the rib maker builds,
// draws and writes the sections. With the skeleton option Save output
// writes the skeleton wing patch instead.
#include <functional>
#include <vector>

#include "display/command_context.h"
#include "display/object_command.h"
#include "model/records.h"
#include "model/wing.h"

namespace vx {

inline constexpr int WingSegmentCommandId = 10084;

// Spanwise spacing of the sections.
namespace SpanSpacing {
enum : int { FullCosine = 0, InboardCosine = 1, OutboardCosine = 2, Equal = 3 };
}
// Chordwise spacing of the nodes (8: the section file's own points).
namespace ChordSpacing {
enum : int { FullCosine = 0, ForeCosine = 1, AftCosine = 2, Equal = 3, FromSection = 8 };
}

// What the command remembers between runs, and what one run uses.
struct WingSegmentChoices {
  int spanwiseSpacing = SpanSpacing::FullCosine;
  int chordwiseSpacing = ChordSpacing::FullCosine;
  int panelsChordwise = 0;   // 0 until the first run: IntConstants [11] - 1
  int panelsSpanwise = 10;
  double inboard = NoVal, outboard = NoVal;  // NoVal: the wing's extent
  bool meshPanel = false;    // the limits are those of one panel
  int panel = 1;             // the panel's outboard break, 1-based
  bool reverse = false;      // sections in descending order
  bool starboard = false;    // a fin's starboard side only
};

// The span coordinate of a break: WL on a fin, else BL.
double BreakSpan(const Wing& wing, int index);

// The wing's span extent: the smallest and largest break BL; on a fin
// along +WL the smallest and largest WL, along -WL the largest inboard and
// the smallest outboard.
void WingSpanExtent(const Wing& wing, double& inboard, double& outboard);

// A stored panel number beyond the last panel becomes 1 and clears Mesh
// panel #; with Mesh panel # the limits become the panel's two breaks.
void CheckMeshPanel(const Wing& wing, WingSegmentChoices& choices);

// The limits of the run: an unset limit is the wing's extent, and each is
// held inside the wing (the inboard one not inboard of the first break, the
// outboard one not outboard of the last).
void SegmentLimits(const WingSegmentChoices& choices, const Wing& wing, double& inboard, double& outboard);

// Sets the request of the run: the stations between the limits by the
// spanwise spacing (wing station list and IntConstants [12]), the panel
// counts (equal spacing raises a count below 2 to 2) and the mesh options.
// Returns the station count (0 when the limits give no stations).
int SetWingSegment(const WingSegmentChoices& choices, const Wing& wing, Records& records,
                   std::vector<double>& stations);

// The run's settings as the display object records them, and back.
std::vector<double> WingSegmentSettings(const WingSegmentChoices& choices);
bool RestoreWingSegment(const std::vector<double>& settings, WingSegmentChoices& choices);

// The whole command on the object-command frame. `dialog` runs the dialog
// on `choices` (false when cancelled).
ObjectOutcome WingSegmentMesh(CommandContext& context, WingSegmentChoices& choices, std::function<bool()> dialog);

}  // namespace vx
