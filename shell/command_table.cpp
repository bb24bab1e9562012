/*
 * Holds the main window's menu commands, toolbar layout and tool tips as constant tables, with
 * small lookups over them. The command id ties the three together: a toolbar slot names a command
 * by id, and the same id finds its handler through FindMainCommand and its tip through
 * ToolTipText. Nothing checks at run time that the tables agree, so a command given a toolbar
 * button needs its id in all three. The tables are never written after they are built, so callers
 * can keep the spans and pointers they get.
 */
#include "shell/command_table.h"

#include <algorithm>
#include <array>

#include "body/commands.h"
#include "editor/commands.h"
#include "flap/commands.h"
#include "mesh/commands.h"
#include "performance/commands.h"
#include "shell/main_wnd.h"
#include "wing/commands.h"

namespace vx {
namespace {

using W = CMainWnd;

// Each row converts its last item to a CommandHandler: a &W:: member pointer fills `member`, and a
// plain function name fills `function`. The array size has to follow the number of rows. One row
// too many does not compile, but one too few does: the array is then padded with an entry of id 0
// and a null path, which FindMainCommand(0) would return instead of nullptr. Rows follow the menu
// order and not the id order, so the table can't be searched by bisection.
const std::array<MainCommand, 103> kCommands{{
    // File
    {10139, "File > Open", &W::OnFileOpen},
    {10000, "File > Current data", &W::OnCurrentData},
    {10002, "File > Discard current", &W::OnDiscardCurrent},
    {10012, "File > Change primary", &W::OnChangePrimary},
    {10003, "File > Save current", &W::OnSaveCurrent},
    {10264, "File > Save body as bilateral", &W::OnSaveBilateral},
    {10208, "File > Keep --> Save", &W::OnKeepToSave},
    {10206, "File > Create build file", &W::OnCreateBuildFile},
    {10230, "File > Reset timer", &W::OnResetTimer},
    {10005, "File > Exit", &W::OnFileExit},
    // Edit
    {10006, "Edit > Body dimensions", &BodyDimensionsCommand},
    {10007, "Edit > Body lines", &EditBodyLinesCommand},
    {10011, "Edit > New body", &W::OnNewBody},
    {10009, "Edit > Wing dimensions", &WingDimensionsCommand},
    {10204, "Edit > Wing lines", &EditWingLinesCommand},
    {10205, "Edit > New wing", &W::OnNewWing},
    {10010, "Edit > Profile", &EditProfileCommand},
    {10271, "Edit > Fillet", &EditFilletCommand},
    {10245, "Edit > Patch > Modify", &EditPatchCommand},
    {10246, "Edit > Patch > Combine", &CombineCommand},
    {10247, "Edit > Patch > Assemble", &AssembleCommand},
    {10265, "Edit > Patch > Reconcile", &ReconcileCommand},
    // Display
    {10018, "Display > Clear", &W::OnClear},
    {10019, "Display > Zoom in", &W::OnZoomIn},
    {10020, "Display > Zoom out", &W::OnZoomOut},
    {10021, "Display > Pan", &W::OnPan},
    {10022, "Display > View area reset", &W::OnViewAreaReset},
    {10023, "Display > Locate", &W::OnLocate},
    {10024, "Display > Angle", &W::OnAngle},
    {10025, "Display > Distance", &W::OnDistance},
    {10140, "Display > Linecolor", &W::OnLinecolor},
    {10028, "Display > Rotations > Orthogonal", &W::OnOrthogonal},
    {10029, "Display > Rotations > Slew", &W::OnSlew},
    {10030, "Display > Rotations > Viewpoint", &W::OnViewpoint},
    {10031, "Display > Rotations > Last non-orthogonal", &W::OnLastNonOrthogonal},
    {10032, "Display > Rotations > Default (p)", &W::OnDefaultView},
    // Settings
    {10026, "Settings > Screen", &W::OnScreen},
    {10035, "Settings > Constants", &W::OnConstants},
    {10053, "Settings > Units", &W::OnUnits},
    {10033, "Settings > Defaults reset", &W::OnDefaultsReset},
    {10034, "Settings > Range reset", &W::OnRangeReset},
    {10054, "Settings > System > Directories", &W::OnDirectories},
    // Object
    {10056, "Object > Body lines", &BodyLinesCommand},
    {10141, "Object > Frames", &FramesCommand},
    {10142, "Object > Normal section(s)", &NormalSectionsCommand},
    {10066, "Object > Oblique section", &ObliqueSectionCommand},
    {10067, "Object > Panelled oblique", &PanelledObliqueCommand},
    {10143, "Object > Panelled normal", &PanelledNormalCommand},
    {10148, "Object > Contours", &ContoursCommand},
    {10060, "Object > Waterplane", &WaterplaneCommand},
    {10149, "Object > Intersection > With second body", &BodyBodyIntCommand},
    {10144, "Object > Intersection > With wing", &WingBodyIntCommand},
    {10262, "Object > Pattern", &PatternCommand},
    {10058, "Object > Radii", &RadiiCommand},
    {10061, "Object > Wing lines > Primary", &WingLinesPrimaryCommand},
    {10260, "Object > Wing lines > All", &WingLinesAllCommand},
    {10062, "Object > Rib(s)", &RibsCommand},
    {10064, "Object > Spar", &SparCommand},
    {10145, "Object > Filed section (.SD)", &FiledSectionCommand},
    {10065, "Object > Wing/wing intersection", &WingWingIntCommand},
    {10261, "Object > Wing root fillet", &WingRootFilletWithEditorCommand},
    {10089, "Object > Flap", &FlapCommand},
    {10070, "Object > Body mesh > Body segment", &BodySegmentCommand},
    {10071, "Object > Body mesh > Transition", &TransitionCommand},
    {10072, "Object > Body mesh > Bounded region", &BoundedRegionCommand},
    {10248, "Object > Body mesh > Surface grid from 4 edges", &SurfaceGridCommand},
    {10073, "Object > Body mesh > Wing root", &RootMeshCommand},
    {10074, "Object > Body mesh > Hull", &W::OnHull},
    {10075, "Object > Body mesh > Diaphragm", &DiaphragmCommand},
    {10076, "Object > Body mesh > Prop disk", &PropDiskCommand},
    {10077, "Object > Body mesh > Wing/body wake", &WakeCommand},
    {10250, "Object > Body mesh > Straight grid between 2 lines", &LineGridCommand},
    {10084, "Object > Wing mesh > Spanwise segment", &WingSegmentCommand},
    {10085, "Object > Wing mesh > Bounded region", &WingRegionCommand},
    {10087, "Object > Wing mesh > Deflected plain flap", &DeflectFlapCommand},
    {10088, "Object > Wing mesh > Slotted flap", &SlottedFlapCommand},
    {10300, "Object > Wing mesh > Bridge between patches", &BridgeCommand},
    // Action
    {10091, "Action > Save output", &W::OnSaveOutput},
    {10160, "Action > Keep", &W::OnKeep},
    {10093, "Action > List", &W::OnList},
    {10094, "Action > Print data", &W::OnPrintData},
    {10146, "Action > Plot", &W::OnPlot},
    {10259, "Action > Print screen", &W::OnPrintScreen},
    {10095, "Action > Import", &W::OnImport},
    // Misc
    {10096, "Misc > K Factor", &KFactorCommand},
    {10099, "Misc > Body info > Ends", &BodyEndsCommand},
    {10100, "Misc > Body info > BL/WL", &BlWlCommand},
    {10102, "Misc > Body info > Section data", &SectionDataCommand},
    {10105, "Misc > Body info > Surf/vol", &SurfVolCommand},
    {10106, "Misc > Body info > Hydrostatics", &HydrostaticsCommand},
    {10082, "Misc > Body info > Area distribution > Body of revolution", &AreaDistRevolutionCommand},
    {10083, "Misc > Body info > Area distribution > Below waterline", &AreaDistBelowWLCommand},
    {10107, "Misc > Wing info > Geometry", &WingGeometryCommand},
    {10108, "Misc > Wing info > WLs/slopes", &WingPointCommand},
    {10111, "Misc > Wing info > Section data", &WingSectionDataCommand},
    {10112, "Misc > Wing info > Tanks", &TanksCommand},
    {10113, "Misc > Wing info > Flap nose offsets", &FlapNoseOffsetsCommand},
    {10114, "Misc > Lines and points > Interpolate", &W::OnInterpolate},
    {10249, "Misc > Lines and points > Xing", &W::OnXing},
    {10241, "Misc > Lines and points > Reverse", &W::OnReverse},
    {10243, "Misc > Lines and points > Rotate", &W::OnRotate},
    {10244, "Misc > Lines and points > Translate", &W::OnTranslate},
    {10263, "Misc > Performance", &PerformanceCommand},
}};

// Slots run from left to right, and each 0 closes a group; the last group has none after it. The
// size counts the separators too: 32 ids and 5 zeros make 37. Removing an id without lowering the
// size leaves a 0 at the end, which reads as one more separator.
const std::array<int, 37> kToolbarSlots{
    10054, 10139, 10000, 10002, 10003, 0,                               //
    10011, 10006, 10009, 10007, 0,                                      //
    10018, 10022, 10019, 10020, 10029, 10140, 0,                        //
    10035, 0,                                                           //
    10056, 10142, 10061, 10260, 10062, 10070, 10072, 10073, 10084, 10085, 0,  //
    10160, 10091, 10093, 10094, 10146, 10259};

// Pairs a command id with its tip; the text is a string literal, so it needs no freeing.
struct ToolTip {
  int id;
  const char* text;
};
// One tip for each nonzero toolbar slot, in the same order, which makes the two tables easy to
// compare. The lookup goes by id, so the order itself carries no meaning. Texts are worded
// separately from the menu paths: 10006 is "Edit > Body dimensions" in the menu but "Datum/Scale
// (body)" here. A size larger than the list would leave entries with id 0 and null text.
const std::array<ToolTip, 32> kToolTips{{
    {10054, "Set directories"},    {10139, "Select file"},
    {10000, "Current data"},       {10002, "Discard current"},
    {10003, "Save current"},       {10011, "Create new body"},
    {10006, "Datum/Scale (body)"}, {10009, "Datum/Scale (wing)"},
    {10007, "Edit body lines"},    {10018, "Clear"},
    {10022, "Reset display"},      {10019, "Zoom in"},
    {10020, "Zoom out"},           {10029, "Slew"},
    {10140, "Linecolor"},          {10035, "Constants"},
    {10056, "Body lines"},         {10142, "Normal section(s)"},
    {10061, "Primary wing lines"}, {10260, "All wing lines"},
    {10062, "Rib"},                {10070, "Body segment mesh"},
    {10072, "Body bounded region mesh"}, {10073, "Body + wing root mesh"},
    {10084, "Wing segment mesh"},  {10085, "Wing bounded region mesh"},
    {10160, "Keep (last item)"},   {10091, "Save output"},
    {10093, "List"},               {10094, "Print data"},
    {10146, "Plot"},               {10259, "Print screen"},
}};

}  // namespace

// The span refers to the static table itself, so no copy is made and it stays valid while the
// program runs.
std::span<const MainCommand> MainCommands() { return kCommands; }

// Scans from the top and stops at the first match, so a second row with the same id would never be
// reached. Ids have to stay unique.
const MainCommand* FindMainCommand(int id) {
  auto it = std::find_if(kCommands.begin(), kCommands.end(), [id](const MainCommand& c) { return c.id == id; });
  // Turns the iterator into a plain pointer to the table's own row, which the caller must not
  // delete.
  return it == kCommands.end() ? nullptr : &*it;
}

// Separators are included, so a caller that looks up commands from these slots has to treat 0
// apart.
std::span<const int> ToolbarSlots() { return kToolbarSlots; }

// Searches the tip table and not the command table, so a valid command without a button, such as
// 10005 (File > Exit), has no tip.
const char* ToolTipText(int id) {
  for (const ToolTip& t : kToolTips)
    if (t.id == id) return t.text;
  // Reached for separators as well, since no tip has id 0; callers have to test for null before
  // using the text.
  return nullptr;
}

}  // namespace vx
