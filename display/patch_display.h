#pragma once
// Patches in the 3D view. A set of patches is drawn either as a wire grid
// (each section a polyline, cross lines joining the points of neighbouring
// sections) or filled: every quadrilateral of every patch painted as one
// polygon, back to front by the mean depth of its corners after the view
// turn, so that the panels painted later hide those behind them. A patch
// file (.PCH) is shown filled, fitted to the view when a refit is due.
//
// A patch with S sections of P points has (S - 1) x (P - 1) quadrilaterals;
// quadrilateral (j, i) has the corners point i of section j, point i + 1 of
// section j, point i + 1 of section j + 1 and point i of section j + 1.
#include <span>
#include <string>

#include "display/view.h"
#include "formats/patch_file.h"
#include "platform/dc.h"

namespace vx {

// The pen-table colour of patch files shown whole.
inline constexpr int PatchFileColor = 5;

// The depth key of one quadrilateral: the mean z of its four turned corners,
// with its running number in patch, section, point order.
struct PatchDepth {
  double depth = 0.0;
  int index = 0;
};

// 1 when a lies deeper than b, else -1 (equal depths give -1).
int ComparePatchDepth(const PatchDepth& a, const PatchDepth& b);

// Draws the patches on `dc` (already set up): sections in colour1 and cross
// lines in colour2 as a wire grid, or, with `filled`, the quadrilaterals
// painted back to front with the colour1 pen and the context's brush. With
// `turn` the points are turned in place by the view matrix first.
void DrawPatches(DeviceContext& dc, std::span<Patch> patches, int colour1, int colour2, int turn, int filled);

// DrawPatches on the display's context: the printer page when `printer` is
// set, else the view. Nothing is drawn when there is no such context.
void ShowPatches(std::span<Patch> patches, int colour1, int colour2, int turn, int printer, int filled);

// The extent of the patches in the current view, turned by the view matrix
// (the patches themselves are left as they are), as a box in ViewArea order.
// 0 with the box untouched when the patches hold no point.
int PatchExtents(std::span<const Patch> patches, ViewBox& box);

// When a refit is due: the view area becomes the patches' extent enlarged by
// 1.05, the view code 4 and the fit kind 4. Nothing otherwise, or when the
// patches hold no point.
void FitViewToPatches(std::span<const Patch> patches);

// The name a patch file is read under: the extension of its file-name part
// replaced by "PCH" (added when there is none); the name itself is kept
// whole, however long.
std::string PatchFileName(const std::string& name);

// Reads the patch file of that name (PatchFileName), fits the view to it
// when a refit is due, draws it filled in colour 5, on the printer page when
// `printer` is set, and releases it. The number of patches drawn; 0 when the
// file could not be read (the reader has said why).
int ShowPatchFile(const std::string& name, int printer);

}  // namespace vx
