#pragma once
// The dialog PLOT and the plot parameters it edits, shared by the main
// window's Action > Plot and the flap designer's Display > Plot: the plot
// scale, the registration-cross spacing, "Plot from file" with its file,
// "Label plot", the plotting area and the printer corrections.
#include <array>
#include <memory>
#include <string>

#include "display/underlay.h"
#include "model/records.h"
#include "platform/dc.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of the dialog PLOT.
namespace PlotCtl {
enum : int {
  Scale = 101, Width = 104, Height = 106, CorrectionX = 109, CorrectionY = 111, Ticks = 112,
  Spacing = 114, FromFile = 116, Browse = 117, FileName = 118, Label = 119,
};
}

// The plot parameters and the state of a placed plot page, kept for the run.
struct PlotState {
  double scale = 1.0;        // a value above 1 is taken as its reciprocal
  double ticks = 0.0;        // registration-cross spacing in model units; 0: none
  bool ticksSet = false;     // the unit default has been given
  int label = 0;             // "Label plot"
  int fromFile = 0;          // plot a script file named by the user
  std::string fileName;      // that file; emptied whenever "Plot from file" is off

  // The page being placed.
  bool pending = false;      // the plot-pending flag
  std::string plotFile;      // the file Enter plots
  int columns = 0;           // its column count (3: 3D points)
  ViewBox box{};             // its extent
  PlotFrame frame;
  std::unique_ptr<DeviceContext> printer;  // the chosen printer, kept while placing
};

// The dialog PLOT on the plot parameters, the plotting area and the printer
// corrections (the last two are the settings saved in vx.ini).
class CPlotDlg : public Dialog {
 public:
  explicit CPlotDlg(Window* owner = nullptr) : Dialog("PLOT", owner) {}
  void SetUp(PlotState* plot, PlotArea* area, std::array<double, 2>* correction, int precision,
             bool* cancelled);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  PlotState* plot_ = nullptr;
  PlotArea* area_ = nullptr;
  std::array<double, 2>* correction_ = nullptr;
  int precision_ = 4;
  bool* cancelled_ = nullptr;
};

// Page units per model unit: the printer page is mapped in thousandths of an
// inch in English units and in hundredths of a millimetre otherwise.
double PlotUnitFactor(UnitSystem units);

}  // namespace vx
