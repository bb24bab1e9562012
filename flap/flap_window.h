#pragma once
// The flap designer: a frame opened over the main window on the current
// wing, in which a flap is designed break by break. It keeps the designer's
// state (FlapState), its menu, toolbar 220 with tips and a five-pane status
// bar, and hands the view back to the main window with Done.
#include <memory>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/owned_frame.h"
#include "display/plot_dialog.h"
#include "flap/flap.h"
#include "flap/flap_dialogs.h"
#include "flap/travel_kinematics.h"
#include "platform/dc.h"

namespace vx {

// Command ids of the designer's menu and toolbar.
namespace FlapCmd {
enum : int {
  Redraw = 12000, Zoom = 12001, Mooz = 12002, Save = 12003, SaveAs = 12004, Done = 12005, Reset = 12007,
  NewFlap = 12008, OpenFG = 12009, Accept = 12011, CopyEnd = 12012, Clear = 12013, EditBreak = 12014,
  MarkBlend = 12017, UseMorph = 12018, UseGhost = 12019, PrintScreen = 12020, EditParameters = 12021,
  SaveMorph = 12022, DeleteBreak = 12023, DeleteFlap = 12024, EditMaster = 12026, EditSlave = 12027,
  ReplaceSetting = 12028, DeleteSetting = 12029, AddSetting = 12030, ViewRoller = 12031, Pan = 12035,
  SaveTravel = 12036, OpenFT = 12037, Locate = 12038, Underlayer = 12039, Plot = 12040,
};
}  // namespace FlapCmd

inline constexpr const char* FlapMenuName = "IDR_MAKEFLAP";
inline constexpr const char* FlapToolbarName = "220";
// The tool tip of a designer toolbar button; empty for any other id.
std::string FlapToolTip(int id);
// The right edges of the status bar's five panes for a main window whose
// client area is `clientWidth` wide (the last runs to the edge).
std::vector<int> FlapStatusPanes(int clientWidth);

// The designer's mouse and edit modes, all cleared by ResetModes.
struct FlapModes {
  int ZoomMode = 0, LocateMode = 0, BlendPickMode = 0, BlendEndPick = 0, BlendDone = 0;
  int PlotFrameOn = 0, FlapShown = 0;
  int EditingMaster = 0, EditingSlave = 0, RollerMode = 0;
};

class CFlapWnd : public OwnedFrame {
 public:
  // The state of a new designer on the context's wing. The context stays
  // the main window's.
  explicit CFlapWnd(const CommandContext& context);

  // Creates the frame over `owner` and makes it the view window.
  void Open(FrameWindow& owner);

  FlapState& state() { return s_; }
  const FlapState& state() const { return s_; }
  FlapModes& modes() { return m_; }
  const FlapModes& modes() const { return m_; }

  // Clears every mouse and edit mode, releases the mode buttons and turns
  // the underlayer off; the travel work is left as it is.
  void ResetModes();
  // Shows a mode button pressed or released (the mode commands call it).
  void PressModeButton(int id, bool on);
  // File > Done: frees the flap's records and work, hands the view back to
  // the main window and lets it replay its picture. Nothing is saved or
  // asked.
  void FlapDone();

  // The close box is File > Done.
  void OnClose() override { OnDone(); }

  // Builds the current break's flap by its type. A track flap (type 0)
  // takes its chord from the hinge station (FlapChord), is placed at the
  // trailing edge and uses the morph section, which is drawn when `draw`
  // is set; the hinged types build FlapSection with their hinge and lips.
  // Returns 1 when built.
  int BuildFlap(bool draw);
  // Display > Redraw: the wing section, the flap while it is shown, the
  // hinge cross of a hinged flap or the morph or ghost section of a track
  // flap, the underlay, the axes and the plot frame; on the printer page
  // while Print screen runs. Draws nothing but the cleared view while no
  // flap is made or opened.
  void RedrawFlap();

  // File > New flap and File > Open .FG file: a flap made from the MAKEFLAP
  // values, or read from a .FG file with its own wing; either shows its
  // inboard break.
  void OnNewFlap();
  void OnOpenFG();
  // Define flap > Edit parameters: FLAPARMS on the current break once the
  // inboard break is accepted.
  void OnEditParameters();
  // The Display commands.
  void OnClear();
  void OnPrintScreen();
  void OnPlot();
  void OnZoom();
  void OnMooz();
  void OnLocate();
  void OnUnderlayer();
  void OnReset();

  // The Define flap commands (Edit a break, Mark blend points, Accept this
  // break, Delete this break), Display > Use Morph and Use Ghost, the copy
  // of the shown end break (12012), and the File commands Save, Save as,
  // Save Morph, Delete this flap and Done. Done asks before it drops a flap
  // whose end breaks are accepted and that was not saved.
  void OnEditBreak();
  void OnMarkBlend();
  void OnAccept();
  void OnDeleteBreak();
  void OnUseMorph();
  void OnUseGhost();
  void OnCopyEnd();
  void OnSave();
  void OnSaveAs();
  void OnSaveMorph();
  void OnDeleteFlap();
  void OnDone();
  // Starts the outboard end break of a track flap from the accepted inboard
  // one and shows its morph section.
  void StartOutboardBreak();
  // Builds every break's flap, fills the flap's own wing and writes its .WI
  // and the .FG for the flap name, each asked about when it exists; the
  // two are replaced together or not at all. 1 (and Saved) when both were
  // written; 0 when the user declined to overwrite either (neither is
  // written) or they could not be written.
  int SaveFlapFiles(const std::string& name);

  // 1 while Print screen draws on the printer page.
  int Printing() const { return printing_; }
  // The plot parameters and frame of Display > Plot.
  const PlotState& plot() const { return plot_; }
  // The values MAKEFLAP starts from; the chord ratio, type, hinge and nose
  // values last between uses.
  static NewFlapValues& newFlapValues();

  // ---- Mouse and keys (flap/flap_mouse.cpp) ----
  // The state of a press, drag or readout in progress.
  struct Mouse {
    IPoint MousePixel{}, DragStart{}, DragLast{};
    int MouseKeys = 0;
    Point2 MouseWorld;
    int LeftDown = 0, RightDown = 0, ButtonDown = 0, FirstMove = 0;
    IPoint Anchor{};     // plot point a turning drag measures its angle about
    double ShownAngle = 0.0;  // degrees, the "Ang" readout
    int ZoomBoxDrag = 0, PanDrag = 0, HairlinesShown = 0, PlotFrameDrag = 0;
    int FlapTurnDrag = 0, HingeDrag = 0, NoseDrag = 0;
    int LocateDecimals = 4;
    Point2 FrameAtPress;  // the plot frame's corner at the press
    Point2 HingeAtPress;  // the hinge at the press of a hinge drag
    double NoseXAtPress = 0.0;  // the nose x at the press of a nose drag
    // Travel drags and the animation keys (flap/travel_mouse.cpp).
    int RollerDrag = 0, PivotDrag = 0, RodEndDrag = 0, SettingDrag = 0;
    int HoverSetting = 0;       // the highlighted setting of the view track (0: none)
    Point2 ActuatorEnd;         // the dragged pivot or rod end where it is shown now
    Point2 ActuatorAtPress;     // ... and where it was at the press
    int AnimSegment = 0;        // the segment the keys have reached
    double AnimIncidence = 0.0; // degrees
    Point2 StraightOffset;      // from the segment's start, on a straight segment
    Point2 StepVector;          // per key on a straight segment, times the main chord
    int AnimDrawn = 0;          // the flap at the current setting was drawn by a key (XOR)
    int CrossSegment = -1;      // the turning segment whose pivot carries the cross
  };
  Mouse& mouse() { return mouse_; }
  const Mouse& mouse() const { return mouse_; }
  void OnMouseMove(int keys, IPoint pt) override;
  void OnLButtonDown(int keys, IPoint pt) override;
  void OnLButtonUp(int keys, IPoint pt) override;
  void OnRButtonDown(int keys, IPoint pt) override;
  void OnRButtonUp(int keys, IPoint pt) override;
  void OnChar(int ch) override;
  // 1 when the pixel point lies within 40 plot units of the world point.
  static int NearHandle(IPoint pixel, const Point2& world);
  // The basis section's mid height at x: the morph's mean line with
  // UseMorph, else halfway between the upper and lower surfaces.
  static double BasisMidY(const FlapState& state, double x);

 private:
  template <class Draw>
  void OnClient(Draw draw);
  void XorRubber(IPoint to, bool box);
  void DragHinge();
  void DragNose();
  void ApplyDeflection();
  void PlotPage();
  void LeaveLocate();
  Mouse mouse_;
  // Mark blend points (flap/blend_picks.cpp): a click places the upper,
  // then the lower blend point on the wing section; the second blends the
  // basis section into it and asks to accept the result.
  void PickBlendPoint();
  void BlendPicked();
  // The morph or ghost section blended into the wing section at the two
  // blend points: on success the flap section and the points it ended on;
  // FlapShown says whether it blended.
  int BlendIntoFlapSection();

 public:
  // ---- end of mouse and keys ----

  // ---- Travel menu (flap/travel_commands.cpp) ----
  // Edit inboard (master) and outboard (slave) travel, View BL, edit
  // roller (roller mode on and off), Add this, Replace nearest and Delete
  // nearest setting or roller, Save settings and tracks (true when the .FT
  // file was written) and Open .FT file.
  void OnEditMaster();
  void OnEditSlave();
  void OnViewRoller();
  void OnAddSetting();
  void OnReplaceSetting();
  void OnDeleteSetting();
  bool OnSaveTravel();
  void OnOpenFT();
  // Leaves roller mode (Esc or View BL): changed rollers may be saved first;
  // the working rollers are freed.
  void LeaveRollerMode();
  // Whether an open travel may be dropped: asks "Leave flap kinematics
  // without saving?" when a travel is defined and not saved since its last
  // change; false when the user keeps it.
  bool LeaveTravel();

 private:
  void RegisterTravelCommands();
  void TickTravelItems();
  // The flap's own wing read from its .WI file, for the sections and lips
  // of the travel; false after a message.
  bool LoadTravelWing();
  TravelSetup TravelSetupNow() const;
  FtHeader TravelHeader() const;
  // The track shown with the nested flap given, derived again; false after
  // a message when its rod end does not move over the travel.
  bool UpdateEditedTrack(FlapTrack& track, const Point2& nestedLE, double nestedIncidence);
  // The slave derived again from the master; false when it could not be.
  bool DeriveSlave();
  FlapTrack& EditedTrack();
  // After a setting edit: the slave derived again, the travel unsaved, the
  // view track the edited one, the picture redrawn.
  void TrackEdited();
  // Shows track t (0 master, 1 slave) at its nested setting: its nested
  // flap from the flap section there, the view fitted, the travel drawn,
  // the working rollers and the status panes.
  bool ShowTrack(int t);
  // The picture of the shown track: the redraw, and over a hinged flap's
  // redraw (which has no travel) the travel picture.
  void DrawShownTrack();
  Wing travelWing_;
  std::vector<Point2> trackMain_;  // the main element cut at the shown track's lips
  int viewBLSet_ = 0;

 public:
  // ---- end of Travel menu ----

  // ---- Travel drags, keys and picture (flap/travel_mouse.cpp) ----
  // The keys' animation starts again at the view track's nested setting,
  // where the current setting is put.
  void StartTravelAnimation();
  // The travel parts of the redraw and of Enter's plot. The travel picture
  // (the fixed-point marker at the upper lip, the travel path and the flap
  // at its setting with the actuator when shown) is drawn while a track is
  // shown on its travel (TravelPictureShown); the wing is then the main
  // element at that track's buttline, cut at its lips (DrawTrackMain, false
  // when the break's section is to be drawn instead). The working rollers
  // are drawn in roller mode.
  bool TravelPictureShown() const;
  bool DrawTrackMain(DeviceContext& dc);
  void DrawTravelPicture(DeviceContext& dc);
  void DrawWorkRollers(DeviceContext& dc);
  void PlotTravel(DeviceContext& dc);

 private:
  // Each returns true when it took the input.
  bool TravelLButtonDown(IPoint pt);
  bool TravelSettingGrab(IPoint pt);
  bool TravelMouseMove(IPoint pt);
  bool TravelLButtonUp(IPoint pt);
  bool TravelRButtonDown(IPoint pt);
  bool TravelRButtonUp();
  bool TravelKey(int ch);
  void StepAlongTravel(int direction);
  void DragSetting(IPoint pt);
  void HoverSettings();

 public:
  // ---- end of travel ----

 private:
  void RegisterCommands();
  // Shows break 0 of a flap just made or opened: its wing section, the view
  // fitted to it, the flap built (and for a hinged type its hinge cross and
  // section drawn).
  void ShowFirstBreak();
  // The wing section at the current break's station into BreakSection,
  // BreakSection3, the rib and the break's chord; 0 when it cannot be cut.
  int CutBreakSection();
  void ConfineCursor();
  void SetBLTolerance();
  // Break commands: a hinged break shown with its hinge and flap; the wing
  // and the flap section redrawn; the flap section cleared and redrawn.
  void ShowHingedBreak();
  void DrawShownBreak();
  void ClearFlapSection();
  bool EndBreaksAccepted() const;
  bool BreaksReadyToSave() const;
  // The flap's .WI and .FG files under FlapName.
  void SaveFlap();

  CommandContext ctx_;
  FlapState s_;
  FlapModes m_;
  std::string wingFileName_;
  PlotState plot_;
  std::unique_ptr<DeviceContext> printer_;
  int printing_ = 0;
  std::string lastFgPath_;

 public:
  // ---- Drags of a track flap's basis section (flap/basis_drags.cpp) ----
  // Left on the nose: slide (the nose right of the cursor: stretch); left
  // on the trailing edge: turn about the nose; left on T, C, D: thickness,
  // camber, distortion of the morph; right on the nose: turn about the
  // trailing edge; right on the trailing edge: move.
  struct BasisDrags {
    int BasisSlideDrag = 0, BasisStretchDrag = 0, BasisTurnNoseDrag = 0, BasisTurnTeDrag = 0,
        BasisMoveDrag = 0, ThicknessDrag = 0, CamberDrag = 0, DistortionDrag = 0;
    Point2 GrabOffset;  // handle minus mouse at the press (mouse minus handle for a slide)
    double ReferenceHeight = 0.0;  // the basis section's mid height under the press
    double ThicknessAtPress = 0.0;  // the thickness under the handle at the press (length)
    double MorphThicknessAtPress = 0.0;
    Point2 TurnCentre;  // the nose a turn about the nose keeps
    bool Any() const;
  };
  const BasisDrags& basisDrags() const { return basis_; }

 private:
  // A press on a handle of the shown basis section starts its drag: true
  // when one was grabbed.
  bool PressBasisLeft(IPoint pt);
  bool PressBasisRight(IPoint pt);
  // One move of the basis drag in progress; false when none is.
  bool MoveBasis();
  // The release of the left or right button ends its basis drags.
  void EndBasisDrags(bool right);
  BasisDrags basis_;
};

// The open designer, or null.
CFlapWnd* OpenFlapDesigner();

// Opens the designer over the context's owner on the context's wing.
// Returns the designer.
CFlapWnd* OpenFlapWindow(CommandContext& context);

}  // namespace vx
