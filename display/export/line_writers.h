#pragma once
// Lines and meshes written to output files: the body lines of Object > Body
// lines (.ml), an oblique section (.ob), the wing lines (.WNG), one point
// line into an open stream, a transition mesh, patch arrays and the
// wing-root transition patches. Point lines are written as plain rows
// (FieldWidth and Precision), drawing-script blocks ("%.*f,%.*f[,%.*f]"), or
// DXF polylines and polygon meshes; meshes also as panel-code patches.
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "display/export/save_output.h"
#include "formats/dirs.h"
#include "formats/patch_file.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/output_plane.h"
#include "geometry/plane_spec.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "wingshape/wing_prompts.h"

namespace vx {

// What the line writers need beside the data and the records.
struct LineWriteSetup {
  SaveTarget target;  // a kept output's extension: "ml" or "ob"
  // 4: the stations are stepped from the range start; else the body
  // request's station list.
  int stationMode = 4;
};

// Writes body line `line` (999: all lines: BW, MB, TW, PMB of a set of
// Bottom parts, else the M<s>B line of every strip boundary of the first
// part) over the stations of the FS range to the output file of file slot
// 1, as rows (.ml), a script (`script`, .scr) or DXF (option 38, .dxf): the
// name keeps only its file-name part and takes the extension, and goes to
// the output directory. The parts traced are all loaded parts with option
// 58, else the first part (with its partner when it is one of a pair).
// Long lines are traced through holder 1. Returns the number of points of
// the last line, 0 when nothing was written (no station in the range, a
// line without points, a file that cannot be opened: "Can't open %s").
int WriteBodyLines(DataSet& set, int line, std::span<const double> stations, Records& records,
                   bool script, const LineWriteSetup& setup);

// Writes the oblique section of GetObSec (its arguments passed on) to the
// output file of file slot 1 (extension "dxf", "scr" or "ob"): the
// starboard list out and the port list back, 2n - 1 points, in the
// projection plane with option 23 (`projection` is zeroed and receives the
// box of the projected points). Returns n - 1, 0 when nothing was written.
int WriteOblique(CSecRequest& request, bool holderAllowed, SectionBox& box, const PlaneSpec& plane,
                 const SectionParts& parts, Records& records, OutputBox& projection,
                 const LineWriteSetup& setup);

// Writes the wing lines to the output file of file slot 1 (extension "DXF",
// "SCR" or "WNG"): every break's 59 section points, the leading edge and
// the trailing edge of the planform outline (WingLELine at Step), and a
// closed five-point line per spar of every panel that is not curved.
// Returns 1; 0 after "Failed to open destination file".
int WriteWingLines(const Wing& wing, Records& records, const LineWriteSetup& setup, const DirSettings& dirs,
                   const WingPrompts& prompts);

// One point line into the open stream: a whole DXF drawing of one polyline
// (2D with option 48 or 23), or a script block ("PLINE" with 48 or 23, else
// "3DPOLY"), or plain rows, by WriteSectionPoints. Returns 1, 0 when the
// section writer fails. With `pump` (inside a busy scope) messages are
// pumped after every block of rows, and Esc or a close ends the line there,
// unfinished: -1.
int WritePolyline(const Point3* pts3, const Point2* pts2, int count, const Records& records,
                  std::FILE* f, bool pump = false);

// Writes M rows of `pointsPerRow` points as one DXF polygon mesh (`dxf`,
// name.DXF) or one patch (name.PCH): rows first to last, or last to first
// with direction -1. Returns 1; 0 when there is no row or point, a row is
// shorter than `pointsPerRow`, or the file cannot be opened ("Unable to
// open %s"). Every row pumps messages: Esc or a close stops the mesh, which
// then does not take an older file's place, after "User abort"; 0.
int WriteTransitionMesh(std::span<const std::vector<Point3>> rows, int pointsPerRow,
                        const std::string& name, int direction, std::string patchName, int patchForm,
                        bool dxf, bool idpat, int symmetricSet, RowFormat format);

// A whole DXF drawing into the open stream: each patch one polygon mesh of
// its sections (vertices at `decimals`). With `pump` (inside a busy scope)
// messages are pumped after every section, and Esc or a close ends the
// drawing there, unfinished: false.
bool WritePatchesDxf(std::FILE* f, std::span<const Patch> patches, int decimals, bool pump = false);

// Writes patches as DXF polygon meshes (name.DXF) or as a patch file (the
// name as it is, WritePatchFile). Returns 1; 0 when there is nothing to
// write, the name is empty or the file cannot be written ("Unable to open
// %s" for either form, once). `flushToDisk` false: a scratch patch file of
// one run, not flushed to disk (WritePatchFile).
int WritePatches(std::span<Patch> patches, const std::string& name, bool dxf, int patchForm, int irev,
                 bool idpat, RowFormat format, bool flushToDisk = true);

// The wing-root grids that WriteTransitionPatches cuts into patches: 2n
// rows, rows 0..n-1 the lower half and n..2n-1 the upper half; row i holds
// counts[i] points (0: no row, 1: a single point).
struct TransitionGrid {
  std::span<const std::vector<Point3>> rows;
  std::span<const int> counts;
  int n = 0;
  int sectionCount = 0;  // sections of the transition patch
  int partCode = 0;      // even: starboard; 0, 1 fore and 2, 3 aft in transition mode
  // Boundary lines asked for: [0] the first sections, [1] the last.
  std::array<bool, 2> boundaryFlags{};
  // The caller's four boundary lines (0 and 1 starboard, 2 and 3 port).
  std::array<std::vector<Point3>, 4>* boundary = nullptr;
};

// Transition mode ('='): one patch "ROOT TRANSITION FORE|AFT
// STARBOARD|PORT" whose section s joins row s and row n + s (the second
// without its first point). Any other mode: each half is cut into runs of
// rows of equal point count, a row of fewer points filled by repeating its
// last point (lower half) or its first point in front (upper half); each
// run becomes a patch "ROOT LOWER|UPPER STARBOARD|PORT". The patches go to
// `name` by WritePatches (DXF with option 38, else the patch form, IREV 0
// on starboard and -1 on port). Returns whether the file was written (false
// also when the grid gives no patch). `flushToDisk` false: a scratch file
// (WritePatches).
bool WriteTransitionPatches(const std::string& name, const TransitionGrid& grid, const Records& records,
                            int mode, bool flushToDisk = true);

// The patches WriteTransitionPatches writes, each with the IREV it is
// written with (0 starboard, -1 port), the grid's boundary lines filled
// alike; empty when the grid gives none.
std::vector<Patch> TransitionPatches(const TransitionGrid& grid, int mode);

}  // namespace vx
