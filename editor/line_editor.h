#pragma once
// The line editor: a frame opened over the main window to edit the lines of
// one body (the primary body), the seven lines of the current wing, or the
// six control lines of a wing-root fillet. It shows the selected line fitted
// in its own 2D view with the other lines behind it, arms the editing tools,
// saves the body, wing or fillet, and hands the view back with Done.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "display/command_context.h"
#include "display/owned_frame.h"
#include "display/view.h"
#include "editor/joint_drag.h"
#include "editor/segment_ops.h"
#include "model/body.h"
#include "model/points.h"

namespace vx {

enum class EditMode { Body = 0, Wing = 1, Fillet = 2 };

// Command ids of the editor's menus and toolbar.
namespace EditCmd {
enum : int {
  Split = 13001, Curvature = 13002, TangentDrag = 13003, Rock = 13004, Pivot = 13005, Slide = 13006,
  TangentAlign = 13007, CornerDrag = 13008, CornerAdd = 13009, CornerRemove = 13010, CornerAlign = 13011,
  LineDrag = 13012, MoveEnd = 13013, Zoom = 13015, Delete = 13016, Mooz = 13115, Reset = 13116,
  Filed = 13120, Template = 13121, CopyTo = 13132, CopyMirrored = 13133, UndoLast = 13134, Radii = 13135,
  Section = 13136, Save = 13137, SaveAType = 13138, StretchY = 13150, Underlayer = 13152,
  Dimensions = 13153, SelectLine = 13155, Done = 13156, SaveAs = 13158, PrintScreen = 13160,
  HideLines = 13161, StarS = 13162,
};
}  // namespace EditCmd

inline constexpr const char* EditToolbarName = "210";
// The menu of each mode.
const char* EditMenuName(EditMode mode);
// Toolbar buttons that a mode shows disabled whatever their handler.
std::vector<int> ModeDisabledButtons(EditMode mode);
// The tool tip of an editor toolbar button; empty for any other id.
std::string EditToolTip(int id);

// The armed tool and the drag in progress.
namespace Tool {
enum : int {
  PickSegment, PickJoint, ZoomArmed, Delete, Split, Curvature, TangentDrag, Rock, Pivot, Slide, TangentAlign,
  CornerDrag, CornerRemove, CornerAdd, LineDrag, Filed, Template, MoveEnd, CornerAlign, Count
};
}
// The live drag under way, one flag each.
namespace Drag {
enum : int { Curvature, Joint, Corner, Line, Rock, Pivot, Slide, Count };
}
inline constexpr int DragFlagCount = 9;

// The editing state of the open editor.
struct EditorState {
  EditMode mode = EditMode::Body;
  Body* body = nullptr;  // the edited lines: the primary, the fillet, or wingLines
  Body wingLines;        // wing mode
  int selLine = -1;      // -1: none selected in this editor
  bool askLine = true;
  bool lineReady = false;  // SelectLine has set up selLine's stations and undo copy
  std::string lineName;    // as the line picker lists it
  std::vector<int> hiddenLines;
  std::array<int, Tool::Count> toolFlags{};
  std::array<int, DragFlagCount> dragFlags{};
  bool movingFore = false, movingAft = false;
  int litSeg = -1, litJoint = -1;
  // The joint under the cursor while a joint pick is armed, and whether it
  // is an end of the line.
  int pickedJoint = -1;
  bool atForeEnd = false, atAftEnd = false;
  // A live drag: the selected line as at the press and as dragged now (both
  // as drawn: MB with POS added), the segments the drag reshapes, whether
  // the dragged segments are on the screen, and what the first move of a
  // rock, pivot or slide recorded.
  Moldline pressLine, workLine;
  int workFirst = 0, workLast = -1;
  bool workDrawn = false;
  double dragK = 0.0, startK = 0.0;
  TangentRecord slopes;
  RockStart rock;
  Point2 pivotRef{};
  bool firstMove = false;
  int fitFlags = 22;
  int viewCode = 13;  // the view of the last fit
  bool kLine = false;
  std::vector<Point2> sampleX, sampleX0;
  std::array<double, 4> radiiBox{};
  ViewBox homeView{};
  ViewBox lineBox{};
  Moldline undoLine;
  // Lines that Undo last restores together with undoLine (*/S on a corner
  // line clears its partner and the strip's K line too): index and copy.
  std::vector<std::pair<int, Moldline>> undoOthers;
  // The last change was a Move end, which moved every line: Undo last does
  // not restore it (half of it would leave the lines at two ends).
  bool undoMovedEnd = false;
  // Copy to filled undoLine from copyTarget: Undo last restores that line.
  bool copyUndo = false;
  int copyTarget = -1;
  // The mouse as the handlers last saw it: client pixel, key state, the
  // world point under it, the buttons held.
  IPoint mousePixel{};
  int mouseKeys = 0;
  double mouseX = 0.0, mouseY = 0.0;
  bool buttonDown = false, leftDown = false, rightDown = false;
  int pickedSeg = 0;  // the segment under the cursor while a segment pick is armed
  // Corner > Align's choice of ends (AlignChoice), kept from one run to the next.
  int cornerAlignChoice = 0;
  // A point file shown over the line (Segment > Template); empty when none.
  std::vector<Point2> templatePts;
  // Step and the FS range to put back on Done: taken when the editor opens,
  // then as each selection says.
  double savedStep = 0.0, savedFsStart = 0.0, savedFsEnd = 0.0;
  bool selectedOnce = false;
  std::string savedLineName;  // the line-name buffer Done leaves behind
  std::string fileName;       // body, wing or fillet file the title names
  // Display menu overlays, drawn over the line at their own scales.
  int showRadii = 0;    // points of the radii plot shown; 0: off
  int showSection = 0;  // points of the body section shown; 0: off
  std::vector<Point2> sectionPts;  // the section's outline, (BL, WL)
  ViewBox sectionBox{};
  bool planformShown = true;       // wing mode: Planform on/off
  std::string underlayFile;        // shown while showUnderlay
  bool showUnderlay = false;
  bool printing = false;           // Print screen's job is open
  // Display > Zoom's rectangle: its corners as client pixels, the corner
  // last drawn (from which it is erased), and whether it is on the screen.
  bool zoomBoxActive = false, zoomBoxFresh = false;
  IPoint zoomStart{}, zoomEnd{}, zoomDrawn{};
};

class CLineEditWnd : public OwnedFrame {
 public:
  // `body` is the body to edit (body and fillet modes); wing mode builds its
  // lines from the context's wing. `fileName` is the fillet's .WRF (fillet
  // mode). The context stays the main window's.
  CLineEditWnd(const CommandContext& context, EditMode mode, Body* body, const std::string& fileName = {});

  // Creates the frame over `owner`, makes it the view window and selects
  // the line (`offeredLine` -1: ask).
  void Open(FrameWindow& owner, int offeredLine, const std::string& offeredName);

  EditorState& state() { return s_; }
  const EditorState& state() const { return s_; }
  CommandContext& context() { return ctx_; }

  void SetTool(int id);
  void ResetOperation();
  void SelectLine();
  void RedrawEditor();
  void EditDone();
  // Makes the edited line's copies follow it (markOwn: the line now has its
  // own segments).
  void PropagateCopies(int line, bool markOwn);
  // Title "Editing NAME" or "Editing NAME (LINE)".
  void UpdateTitle();

  void OnClose() override { EditDone(); }
  void OnChar(int ch) override;
  void OnMouseMove(int keys, IPoint pt) override;
  void OnLButtonDown(int keys, IPoint pt) override;
  void OnLButtonUp(int keys, IPoint pt) override;
  void OnRButtonDown(int keys, IPoint pt) override;
  void OnRButtonUp(int keys, IPoint pt) override;

  // Confines the cursor to the client area, each side replaced by the given
  // client pixel when it is 0 or more (-1 keeps that side).
  void ClipCursorToSpan(int left, int top, int right, int bottom);

 private:
  void RegisterCommands();
  void OnSave();
  void OnSaveAs();
  void OnSaveAType();
  // Copies filed point files from elsewhere beside the body file before a
  // save; false when the save is to end.
  bool CarryFiledPoints();
  void OnDimensions();
  void OnMoveEnd();
  // Line menu.
  void CopyLineTo(bool mirrored);
  void StarLine();
  void UndoLast();
  // The selected line when it has segments, else null.
  Moldline* DefinedSelection();
  // Segment and Corner menus.
  void RegisterSegmentCommands();
  void SegmentCommand(int id);
  void ArmSegmentPick(int id, int tool);
  // Runs the armed segment tool on segment `seg` (a click of the pick).
  void SegmentPress(int tool, int seg);
  // Shows the outcome's messages; when the line changed, keeps `before` as
  // the undo copy and makes the line's copies follow it.
  void FinishEdit(const Moldline& before, const EditOutcome& outcome);
  // Reads a point file into segment `seg`; false when cancelled or refused
  // (the line then as it was).
  bool LoadFiledPoints(int seg);
  // The point file's part of it: asks for the file and fits its points to
  // the segment, with no undo copy.
  bool ReadSegmentPoints(int seg);
  void LoadTemplate(int seg);
  bool AlignCornerDlg();
  // Draws the frame of segment `seg` of the selected line in XOR.
  void XorSegFrame(int seg, int colour);
  // The cursor's world point for a client pixel.
  void TrackMouse(int keys, IPoint pt);
  // Joint picks and live drags (editor_mouse.cpp).
  void RegisterDragCommands();
  void ArmJointPick(int id, int tool);
  void XorJointTangent(int joint);
  void JointPress(int tool, int joint);
  // Starts a drag of segments first..last of the selected line.
  void StartDrag(int drag, int first, int last, bool eraseFrames);
  // Draws workLine's dragged segments (with the overlays that follow them)
  // in XOR: once to show them, once more to take them away.
  void XorWork();
  void DragStep();
  void FinishDrag(int drag);
  // Writes workLine's dragged segments into the line when the line they
  // make may be written; false (after a message) when refused.
  bool WriteWork();
  void FinishMoveEnd(bool fore);
  // The MB offset: POS's value at x for a Bottom body's MB, else 0.
  double MbOffset(double x) const;
  Moldline WithMbOffset(const Moldline& line, double sign) const;
  // Draws the zoom rectangle from zoomStart to `corner` in XOR.
  void XorZoomBox(IPoint corner);
  // The wing lines' planform at Step (wing mode).
  void ShowEditPlanform(DeviceContext& dc);
  // Display menu.
  void RegisterDisplayCommands();
  void OnZoom();
  void OnMooz();
  void OnStretchY();
  void OnReset();
  void OnRadii();
  void OnSection();
  void OnUnderlayer();
  void OnHideLines();
  void OnPrintScreen();
  // The overlays that are on, drawn over the line.
  void DrawOverlays(DeviceContext& dc);
  void ShowEditRadii(DeviceContext& dc);
  // Computes the section of the loaded bodies at the current station into
  // sectionPts and sectionBox; the point count, 0 when it cannot be made.
  int ComputeEditSection();
  // Maps a context for the editor's picture: the view's client area, or the
  // printer page while Print screen runs.
  void SetupEditorDC(DeviceContext& dc);

  CommandContext ctx_;
  EditorState s_;
};

// The open editor, or null.
CLineEditWnd* OpenEditor();

// The line last selected in a mode, offered again when the editor opens in
// that mode on the same file.
struct RememberedLine {
  std::string file;
  int line = -1;
  std::string name;
};
RememberedLine& LastEdited(EditMode mode);

// Opens the editor in a mode on `body` (body, fillet) or the context's wing;
// `fileName` names the fillet's .WRF. The remembered line is offered only
// when it belongs to the same file and is a line of what is opened. Returns
// the editor.
CLineEditWnd* OpenLineEditor(CommandContext& context, EditMode mode, Body* body, const std::string& fileName = {});

}  // namespace vx
