#pragma once
// Mouse and key input on the main window's view: the coordinate readout in
// the status bar, the zoom box, the pan drag, the slew of the 3D view, the
// Locate, Distance and Angle tools, the standard-view keys, Esc, and the
// placing of the plot page that Action > Plot starts. Every
// rubber band, hairline and cross is drawn in XOR, so drawing it a second
// time erases it; a finished zoom, pan or rotation redraws the display list.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "display/underlay.h"
#include "display/view.h"
#include "formats/dirs.h"
#include "model/dataset.h"
#include "platform/dc.h"
#include "platform/frame.h"

namespace vx {

// Command ids of the mouse modes (their toolbar buttons where they have one).
inline constexpr int CmdZoomIn = 10019;
inline constexpr int CmdPan = 10021;
inline constexpr int CmdLocate = 10023;
inline constexpr int CmdAngle = 10024;
inline constexpr int CmdDistance = 10025;
inline constexpr int CmdSlew = 10029;

// What the view input needs of the main window.
struct ViewInputHost {
  FrameWindow* window = nullptr;
  // Replays the display list onto a cleared view.
  std::function<void()> redraw;
  // Decimals of the numbers in use.
  std::function<int()> decimals;
  // The view code the view area was last fitted for (0: none); the readout
  // looks for a third coordinate only in the fitted orthogonal views.
  std::function<int()> fittedView;
  // The loaded bodies and wing, for the third coordinate of the readout.
  DataSet* data = nullptr;
  const DirSettings* dirs = nullptr;
  // Full-screen width in pixels: the slew turns one radian per eleventh of it.
  int screenWidth = 1400;
  // The plot page while Action > Plot has it on the view (nullptr when no
  // page is being placed); Enter plots it and Esc ends the placing.
  std::function<PlotFrame*()> plotPage;
  std::function<void()> plotNow;
  std::function<void()> plotCancel;
};

class ViewInput {
 public:
  enum class Mode { ZoomBox, Pan, Locate, Angle, Distance };

  explicit ViewInput(ViewInputHost host);

  // A Display command arms its mode: the cursor is confined to the view
  // and the command's toolbar button pressed until the mode ends.
  void Begin(Mode mode);
  // Display > Rotations > Slew (also started by a plain left press).
  void StartSlew();
  // A command run while a slew is running ends it first: the view area and
  // angles stay as they were before the slew and the picture is redrawn in
  // them (the triad goes), so the command draws in the view as it was.
  void CancelSlew();

  void OnMouse(int kind, int keys, IPoint pt);  // FrameWindow::MouseKind
  void OnChar(int ch);

  bool Slewing() const { return slewing_; }
  // True while any mode is armed or running.
  bool InMode() const;
  // The angles the slew has reached (radians).
  const std::array<double, 3>& SlewAngles() const { return slewAngles_; }

 private:
  void MouseMove(DeviceContext& dc, IPoint pt);
  void LeftDown(DeviceContext& dc, IPoint pt);
  void LeftUp(DeviceContext& dc, IPoint pt);
  void RightDown(DeviceContext& dc, IPoint pt);
  void RightUp(DeviceContext& dc, IPoint pt);
  void FinishPan(DeviceContext& dc, IPoint pt);
  void EndSlewWithDialog();
  void Escape();
  void ViewKey(int code, int gridAxis, int selector);
  PlotFrame* PlacedPage() const { return host_.plotPage ? host_.plotPage() : nullptr; }
  // Turns the placed page a quarter about its centre; the page scales of x
  // and y change places with it.
  void TurnPage(DeviceContext& dc, PlotFrame& page);

  // The third coordinate of the readout under the world point (BL in the
  // side views, WL in the plan views); false when nothing is there.
  bool ThirdCoordinate(double x, double y, int view, bool xNeg, bool yNeg, double& third);
  bool WingThird(double x, double y, int view, bool xNeg, bool yNeg, double& third);
  bool BodyThird(double x, double y, int view, double& third);

  std::unique_ptr<DeviceContext> ViewDC();
  void ClipToClient(bool on);
  void PressButton(int id, bool on);
  void WriteText(DeviceContext& dc, int x, int y, const std::string& text);
  void DrawRubberLine(DeviceContext& dc, IPoint from, IPoint to);
  void DrawRubberBox(DeviceContext& dc, IPoint from, IPoint to);
  void DrawAnchorCross(DeviceContext& dc);
  void DrawAngleLine(DeviceContext& dc);
  bool InsideClient(IPoint pt) const;
  void ClearModes();

  ViewInputHost host_;

  IPoint last_{}, anchor_{}, current_{}, previous_{};
  int keys_ = 0;
  bool leftDown_ = false, rightDown_ = false;
  int readoutDecimals_ = 4;
  bool distanceArmed_ = false, distanceMeasuring_ = false;
  bool angleArmed_ = false, angleMeasuring_ = false;
  bool zoomArmed_ = false, zoomDragging_ = false;
  bool panArmed_ = false, panDragging_ = false;
  bool locate_ = false;
  bool slewing_ = false;
  // The slew was started by a left press at slewPress_ and its button is
  // still down: a release that has not moved away applies nothing.
  bool slewByPress_ = false;
  IPoint slewPress_{};
  bool firstMovePending_ = false;
  bool hairlinesShown_ = false;
  bool plotDragging_ = false;
  // The page corner when its drag started.
  Point2 plotCorner_;
  // Plot points of the two ends of the angle line on the screen.
  IPoint angleEnds_[2]{};
  // The view area and its scales as they were when the slew started.
  ViewArea savedArea_;
  std::array<double, 3> slewAngles_{};
  // The two orthogonal-view selector values of the last view key.
  std::array<int, 2> orthoSelector_{};
};

}  // namespace vx
