#pragma once
// Action > Plot: the plot parameters are asked for in the dialog PLOT, the
// last displayed object is written as the drawing script "PLOTTEMP.SCR" in
// the output directory (or a script file the user names is taken), the page
// scales are set, and the plot frame is shown on the view centred on it. The
// view input then lets the user drag the frame (left button), turn it a
// quarter (right button, R or r), plot it on the printer page (Enter) and
// leave the placing (Esc).
#include <array>
#include <memory>
#include <string>

#include "display/plot_dialog.h"
#include "display/underlay.h"
#include "model/records.h"
#include "platform/dc.h"
#include "platform/dialog.h"

namespace vx {

class CMainWnd;

// The name of the plot scratch file in the output directory.
inline constexpr const char* PlotScratchName = "PLOTTEMP.SCR";

// Action > Plot.
void PlotView(CMainWnd& wnd);
// Enter while the page is placed: plots the plot file inside the frame on
// the printer page. A file that cannot be plotted ends the placing after
// "Plot scratch file not found: plot aborted".
void PlotPlacedPage(CMainWnd& wnd);
// Esc while the page is placed: ends the placing without plotting and
// removes the plot scratch file.
void CancelPlotPage(CMainWnd& wnd);

}  // namespace vx
