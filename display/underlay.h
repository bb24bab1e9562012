#pragma once
// Drawing scripts (".SCR": blocks of "PLINE" or "3DPOLY" rows) and plain
// files of point rows, read back to be shown in the view as underlays and to
// be plotted on a printer page at a true scale.
//
//  - ScriptFormat tells what a file holds: a script (2 or 3 columns) or
//    number columns; it refuses, with a message, a file that cannot be
//    opened ("No file"), a mesh ("Mesh files cannot be imported") and an
//    unknown script command ("Unrecognized script file format: NAME").
//  - ShowScript draws such a file in the current view (on the printer page
//    while OutputOptions[102] is set), each block one polyline, fitting the
//    view to the file first when a refit is pending. Import, the line editor
//    and Plot from file call it.
//  - ScriptExtent gives the box of a file's points as the view sees them.
//  - PlotScriptFile plots a file on a printer page inside the plot frame, at
//    the page scales View().plotScaleX/Y, with registration crosses.
#include <string>

#include "display/view.h"
#include "model/records.h"
#include "platform/dc.h"

namespace vx {

// Longest line of a script or point file that is read; the rest of a longer
// line is read as the next line.
inline constexpr int ScriptLineLength = 79;
// Points read and drawn at a time.
inline constexpr int ScriptBufferPoints = 1024;

// Kind of a file: 1 a script ("PLINE" gives 2 columns, "3DPOLY" 3), 0 number
// columns (`columns` = the numbers on its first line, at most 3), -1 refused
// after the message.
int ScriptFormat(const std::string& path, int& columns);

// The box (ViewArea order: yMax, yMin, xMin, xMax) of the file's points:
// 3-column points turned by the view matrix, 2-column points as they are;
// lines with another number count are passed over. Returns the column count
// (2 or 3); 0 when the file is refused, cannot be opened, holds no number on
// its first line or has more than 3 columns. A file without a usable line
// leaves the box untouched. The rows pump messages as ShowScript's do; a
// stop gives 0.
int ScriptExtent(const std::string& path, ViewBox& box);

// Draws a script or point file in the view, in pen-table colour `colour`
// (the current line colour), solid, with point marks when
// OutputOptions[89] is set; on the printer page (PrinterDC()) while
// OutputOptions[102] is set. Blocks are separated by empty lines; a block
// longer than the buffer is drawn in joined pieces. When a refit is pending
// the view is fitted to the file (view code 4, fit kind 4).
// Every 1024 rows read pump messages: Esc, or the application quitting,
// stops the drawing (and the measuring of a refit) before the next block
// of rows, with 0. Returns 1 drawn whole, 0 refused (a refused kind, or a
// single column) or stopped.
int ShowScript(const std::string& path, const Records& records, int colour);

// The plot window on the page, in model units: its size and lower-left
// corner; the turn offset, (width - height) / 2, turns it a quarter about its
// centre; `turned` tells whether it has been turned.
struct PlotFrame {
  double width = 0.0;
  double height = 0.0;
  double x = 0.0;
  double y = 0.0;
  double turnOffset = 0.0;
  bool turned = false;
};

// Turns the frame a quarter about its centre (width and height swapped).
void TurnPlotFrame(PlotFrame& frame);
// The frame in XOR on a view context (drawn twice, it is gone).
void DrawPlotFrame(const PlotFrame& frame, DeviceContext& dc);
// True when the world point lies strictly inside the frame.
bool InsidePlotFrame(const PlotFrame& frame, double x, double y);

// Plots the file on a printer page set up in printer units: PlotWindow
// becomes the frame; every block is one polyline through PlotLine/PlotLine3
// (3 columns: points turned by the view matrix); a point outside the frame
// lifts the pen. With `ticks` > 0 the registration crosses follow, their arms
// a tenth of a page unit (`plotAreaWidth` is the page width in page units).
// `label` is carried for the plot's label and draws nothing. Returns 1, or 0
// when the file cannot be opened.
int PlotScriptFile(DeviceContext& dc, const std::string& path, int columns, double ticks, int label,
                   const PlotFrame& frame, double plotAreaWidth);

}  // namespace vx
