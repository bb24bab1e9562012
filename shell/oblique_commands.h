#pragma once
// The dialogs of Object > Oblique section (OBLIQUE), Object > Panelled
// oblique (OBPOLY) and Object > Panelled normal (POLYGON). The handlers are
// CMainWnd::OnObliqueSection, OnPanelledOblique and OnPanelledNormal; what
// the commands compute is body/oblique_sections.h.
#include <string>

#include "body/oblique_sections.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of OBLIQUE.
namespace ObliqueCtl {
enum : int {
  YCant = 100, ZCant = 101, Curved = 102, Fs = 106, Bl = 107, Wl = 108, Angle = 112, XRadius = 115,
  YRadius = 116, TrueView = 118,
};
}

// Control ids of OBPOLY.
namespace ObPolyCtl {
enum : int { YCant = 101, ZCant = 102, Fs = 107, Bl = 108, Wl = 109, Angle = 111, Panels = 113, TrueView = 114 };
}

// Control ids of POLYGON.
namespace PolygonCtl {
enum : int {
  Automatic = 201, Strips = 202, ForcedNodes = 203, PanelsPer = 204, Panels = 205, Stations = 206, Slices = 207,
  Step = 208, Specified = 209, ShowSolid = 210, Bunch = 211,
};
}

// "Oblique section": the section type, the anchor point, the angle, the
// radii of the curved section (Constants[20] X, [19] Y) and "True view".
// The values change only on OK.
class CObliqueDlg : public Dialog {
 public:
  explicit CObliqueDlg(Window* owner = nullptr) : Dialog("OBLIQUE", owner) {}
  void SetUp(Point3* anchor, double* angle, int* type, Records* records, int* trueView, int* cancelled) {
    anchor_ = anchor, angle_ = angle, type_ = type, records_ = records, trueView_ = trueView,
    cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Point3* anchor_ = nullptr;
  double* angle_ = nullptr;
  int* type_ = nullptr;
  Records* records_ = nullptr;
  int* trueView_ = nullptr;
  int* cancelled_ = nullptr;
};

// "Panelled oblique section": the cant, the anchor point, the angle, the
// panel count and "True view".
class CObPolyDlg : public Dialog {
 public:
  explicit CObPolyDlg(Window* owner = nullptr) : Dialog("OBPOLY", owner) {}
  void SetUp(Point3* anchor, double* angle, int* panels, int* type, int* trueView, int precision,
             int* cancelled) {
    anchor_ = anchor, angle_ = angle, panels_ = panels, type_ = type, trueView_ = trueView,
    precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Point3* anchor_ = nullptr;
  double* angle_ = nullptr;
  int* panels_ = nullptr;
  int* type_ = nullptr;
  int* trueView_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

// "Panelled normal section(s)": the stations, Step, Bunch (shown as
// Constants[14] / 0.3), "Show solid", the panelling style, Panels
// (IntConstants[16]) and "Panels per".
class CPolygonDlg : public Dialog {
 public:
  explicit CPolygonDlg(Window* owner = nullptr) : Dialog("POLYGON", owner) {}
  void SetUp(PanelledNormalChoices* choices, Records* records, int* cancelled) {
    choices_ = choices, records_ = records, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  PanelledNormalChoices* choices_ = nullptr;
  Records* records_ = nullptr;
  int* cancelled_ = nullptr;
};

}  // namespace vx
