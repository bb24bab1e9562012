#pragma once
// Object > Oblique section, Object > Panelled oblique and Object > Panelled
// normal: the body cut by a canted plane through an anchor point (or by a
// curved surface), the same plane cut as panel nodes, and normal sections
// as panel nodes, drawn, listed, printed or saved through the
// object-command frame. This file holds what the commands derive and
// output; their dialogs OBLIQUE, OBPOLY, POLYGON and FORCENOD, their
// remembered choices and their runs are body/oblique_sections_command.cpp.
#include <functional>
#include <string>
#include <vector>

#include "display/object_command.h"
#include "display/listing.h"
#include "geometry/forcenod.h"
#include "geometry/plane_spec.h"

namespace vx {

inline constexpr int ObliqueSectionId = 10066;
inline constexpr int PanelledObliqueId = 10067;
inline constexpr int PanelledNormalId = 10143;

// Section types: the character codes of their letters, which are also the
// OutputOptions slots they set. Any other value counts as a Y cant.
namespace ObliqueType {
enum : int { YCant = 'O', ZCant = 'P', Curved = '3' };
}

// The plane both oblique commands cut with: anchor (FS, BL, WL) and the
// angles about x, y and z in degrees (999: not used). Shared by the two
// commands: the dialogs open on it and an accepted run leaves its plane
// here. A recorded object keeps its own plane and choices, and a replay
// cuts with those. Starts at the origin, about x 999, about y and about
// z 0.
PlaneSpec& ObliquePlaneRecord();

// What an oblique command remembers between runs (not saved in vx.ini).
struct ObliqueChoices {
  int type = 0;
  double angle = 0.0;
  int trueView = 0;
  int panels = 0;  // Panelled oblique only
};

// The angle a dialog opens with: the plane's angle about z for a Z cant,
// else its angle about y.
double ObliqueAngleShown(const PlaneSpec& plane, int type);

// Rebuilds the plane from the type and angle (about x 999; a Y cant, or any
// type other than Z cant and curved: about y the angle, about z 90, option
// 79; a Z cant: about z the angle, about y 90, option 80; curved: as a Y
// cant but option 51). An angle of 999 is taken as 0. FS takes the anchor
// FS; "True view" sets options 23 and 48.
void SetObliquePlane(const ObliqueChoices& choices, PlaneSpec& plane, Records& records);

// What Panelled normal remembers between runs.
namespace PanelStyle {
enum : int { Automatic = 0, Strips = 1, ForcedNodes = 2 };
}
struct PanelledNormalChoices {
  std::string stationText;  // the typed stations, at most 254 characters
  std::string panelsPer;    // "Panels per": one panel count per strip
  int mode = 0;             // 0 Slices, 1 Specified station(s)
  int style = PanelStyle::Automatic;
  std::vector<int> stripPanels;  // the panels of each strip (count in IntConstants[6])
};

// The stations of Panelled normal (Slices at Step from Start to Stop, or
// the typed list, FS its first) and its panelling: option 7 always; Strips
// sets options 44 and 43 and fills the strip panels from the "Panels per"
// text, every entry read whole (counts below 1 raised to 1; their number
// into IntConstants[6]; none for a text that does not read whole);
// forced nodes set option 33. The stations are made as SetNormalStations
// makes them, and its result returned.
bool SetPanelledNormal(PanelledNormalChoices& choices, Records& records, std::vector<double>& stations,
                       int spanAxis, bool askMany = true);

// The two oblique commands through the object-command frame: `dialog` runs
// OBLIQUE (OBPOLY) and stores the choices and the plane's anchor, false when
// cancelled. The plane and the settings follow from `choices` after the
// dialog; the object records them, and a replay derives them again from
// what it recorded.
ObjectOutcome ObliqueSection(CommandContext& context, const ObliqueChoices& choices, std::function<bool()> dialog);
ObjectOutcome PanelledOblique(CommandContext& context, const ObliqueChoices& choices,
                              std::function<bool()> dialog);

// Panelled normal: the normal sections' outputs with panel nodes. `dialog`
// runs POLYGON and stores the choices, false when cancelled; the stations
// and the panelling follow from `choices` after it. The object records the
// choices and the forced-node rows it was drawn with, and a replay derives
// its stations and panelling from those. With forced nodes the drawing
// asks for them through `askForcedNodes`.
ObjectOutcome PanelledNormal(CommandContext& context, PanelledNormalChoices& choices, std::function<bool()> dialog,
                             ForcedNodesAsk askForcedNodes);

// The outputs of an oblique section on the plane of the run (by default
// the shared plane) and the current records (the frame's routines, open for
// tests): the drawing; the listing (mode 5) or printed report (mode 4); the
// saved file. Each returns what its routine returns.
int DrawOblique(CommandContext& context, const PlaneSpec& plane = ObliquePlaneRecord());
int ListObliqueSection(CommandContext& context, int mode, const ListWindow& window,
                       const PlaneSpec& plane = ObliquePlaneRecord());
int SaveOblique(CommandContext& context, const PlaneSpec& plane = ObliquePlaneRecord());

}  // namespace vx
