#pragma once
// The patch-tool commands, one module each beside its computation; the
// main window's command table maps their ids to these functions.
#include <string>
#include <vector>

#include "display/command_context.h"

namespace vx {

inline constexpr int ReconcileCommandId = 10265;
inline constexpr int BridgeCommandId = 10300;
inline constexpr int TransitionCommandId = 10071;
inline constexpr int RootMeshCommandId = 10073;

struct BodySegmentChoices;
struct BoundedRegionChoices;

void EditPatchCommand(CommandContext& context);   // Edit > Patch > Modify
void CombineCommand(CommandContext& context);     // Edit > Patch > Combine
void ReconcileCommand(CommandContext& context);   // Edit > Patch > Reconcile
void BridgeCommand(CommandContext& context);      // Object > Wing mesh > Bridge between patches
void TransitionCommand(CommandContext& context);  // Object > Body mesh > Transition
void BodySegmentCommand(CommandContext& context);  // Object > Body mesh > Body segment
void BoundedRegionCommand(CommandContext& context);  // Object > Body mesh > Bounded region
void AssembleCommand(CommandContext& context);       // Edit > Patch > Assemble
void WingRegionCommand(CommandContext& context);     // Object > Wing mesh > Bounded region
void RootMeshCommand(CommandContext& context);  // Object > Body mesh > Wing root

// The Body segment dialog on `choices` (false when cancelled), and the
// choices the command remembers between runs.
bool AskBodySegment(CommandContext& context, BodySegmentChoices& choices);
BodySegmentChoices& RememberedBodySegment();
// The same for Bounded region.
bool AskBoundedRegion(CommandContext& context, BoundedRegionChoices& choices);
BoundedRegionChoices& RememberedBoundedRegion();

// "Get from list file" of the panel-code input dialog: asks for a patch
// list and appends its names, in capitals, to `listBox` (not cleared
// first). Cancel does nothing; a list that cannot be opened gives "Could
// not open file". Returns the number of names appended.
int GetPatchList(std::vector<std::string>& listBox);

struct WingSegmentChoices;
void WingSegmentCommand(CommandContext& context);  // Object > Wing mesh > Spanwise segment
// The choices Spanwise segment remembers between runs.
WingSegmentChoices& RememberedWingSegment();
struct DeflectFlapChoices;
void DeflectFlapCommand(CommandContext& context);  // Object > Wing mesh > Deflected plain flap
// The choices Deflected plain flap remembers between runs.
DeflectFlapChoices& RememberedDeflectFlap();
inline constexpr int PropDiskCommandId = 10076;
inline constexpr int DiaphragmCommandId = 10075;
inline constexpr int LineGridCommandId = 10250;
void PropDiskCommand(CommandContext& context);   // Object > Body mesh > Prop disk
void DiaphragmCommand(CommandContext& context);  // Object > Body mesh > Diaphragm
void LineGridCommand(CommandContext& context);   // Object > Body mesh > Straight grid between 2 lines
inline constexpr int SlottedFlapCommandId = 10088;
void SlottedFlapCommand(CommandContext& context);  // Object > Wing mesh > Slotted flap
// Object > Body mesh > Surface grid from 4 edges, its dialog on `choices`
// (false when cancelled) and the choices remembered between runs.
struct SurfaceGridChoices;
void SurfaceGridCommand(CommandContext& context);
bool AskSurfaceGrid(CommandContext& context, SurfaceGridChoices& choices);
SurfaceGridChoices& RememberedSurfaceGrid();
// Object > Body mesh > Wing/body wake and Object > Wing mesh > Wing/body
// wake (one command), its dialog on `choices` and on the typed values, and
// its remembered choices.
struct WakeChoices;
struct WakeSetup;
void WakeCommand(CommandContext& context);
bool AskWake(CommandContext& context, WakeChoices& choices, WakeSetup& typed);
WakeChoices& RememberedWake();

}  // namespace vx
