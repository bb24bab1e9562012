#pragma once
// Body segment mesh: a lengthwise stretch of the loaded body meshed as a grid
// of panels, one row of nodes on the cross-section at each mesh station and
// the same node count in every row. The stations and the mesh options of the
// request are set here; the rows are drawn by the body display and written
// by the section writer, which cut each station's section in mesh mode.
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/object_command.h"
#include "model/body.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int BodySegmentCommandId = 10070;

// The spacing laws of the mesh dialogs (stations along the body, nodes along
// a line).
namespace PanelSpacing {
enum : int { FullCosine = 0, ForeCosine = 1, AftCosine = 2, EqualIntervals = 3, FixedStep = 4 };
}

// What the command remembers between runs, and what one run uses. Fore and
// aft limit, step and increment start as NoVal and are taken once from
// Constants (Start, Stop, Step, Increment) on the first run.
struct BodySegmentChoices {
  int mode = 0;      // 0 Automatic (one panel count), 1 Strips (a count per strip)
  int spacing = PanelSpacing::EqualIntervals;
  int bands = 10;    // station intervals of every law but Fixed step
  int side = 1;      // 1 starboard, 0 port
  int panels = 10;   // Automatic: panels of a section (IntConstants[16])
  std::string stripList;  // Strips: the per-strip panel counts as typed
  double fore = NoVal, aft = NoVal;  // NoVal: Constants Start / Stop
  double step = NoVal;
  double increment = NoVal;
};

// Takes the limits, step and increment still unset from Constants.
void SeedBodySegment(BodySegmentChoices& choices, const Records& records);

// The first and last station: the limits (Start / Stop for an unset one)
// clamped to the body's FS range (Constants RangeFore..RangeAft).
void SegmentEnds(const BodySegmentChoices& choices, const Records& records, double& first, double& last);

// The mesh stations by the spacing law, passed the run's own step, band
// count and Constants CCC. A band count below 1 is taken as 1, and Equal
// intervals always has at least 2 bands. Returns the station count (0 when
// the law gives none).
int SegmentStations(const BodySegmentChoices& choices, const Records& records, std::vector<double>& stations);

// The strip count of the first body part as the Strips mode counts it: 2 for
// a Bottom body, (lines - 2) / 5 for a Strips body.
int SegmentStripCount(const Body& body);

// The per-strip panel counts from the typed list, every entry read whole
// (ReadWholeList): at most `strips` numbers, the strips past the list take
// its last number, a number below 1 is 1 (a list with no number, or one that
// does not read whole, which the dialog refuses, gives 1 everywhere).
// Returns the total.
int StripPanelCounts(const std::string& list, int strips, std::vector<int>& counts);

// Sets the stations (body list and IntConstants[2], [7]), the mesh options,
// the panel counts and Constants Increment and Step of the run. `stripPanels`
// receives the per-strip counts in Strips mode (cleared otherwise). Returns
// the station count.
int SetBodySegment(const BodySegmentChoices& choices, const DataSet& set, Records& records,
                   std::vector<double>& stations, std::vector<int>& stripPanels);

// The run's settings as the display object records them, and back.
std::vector<double> BodySegmentSettings(const BodySegmentChoices& choices);
bool RestoreBodySegment(const std::vector<double>& settings, BodySegmentChoices& choices);

// The whole command on the object-command frame. `dialog` runs the dialog
// on `choices` (false when cancelled); on replay the recorded run's settings
// are used and `choices` is left alone.
ObjectOutcome BodySegmentMesh(CommandContext& context, BodySegmentChoices& choices, std::function<bool()> dialog);

}  // namespace vx
