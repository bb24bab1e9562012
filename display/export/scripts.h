#pragma once
// Drawing scripts: command-line input for a CAD program, one line per typed
// entry. Polyline blocks ("3DPOLY" for three coordinates, "PLINE" for two)
// end with an empty line; a mesh block ("3DMESH", rows, columns, then the
// vertices row by row) has no closing line and is the only block of its
// file. Also the single-section writers that choose between plain rows,
// scripts and DXF.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/point_rows.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// The largest mesh a script file takes: 256 rows of 255 vertices.
inline constexpr int MaxScriptMeshRows = 256;
inline constexpr int MaxScriptMeshColumns = 255;

// One polyline block from exactly one of `pts2` and `pts3`: "3DPOLY" when
// `form.dims` is 3, else "PLINE"; then the points as comma-joined rows
// ("%.*f" with `form.decimals`, the rest of `form` as in WritePoints); then
// the empty line that ends the command.
void WriteScriptPolyline(const Point2* pts2, const Point3* pts3, int count, PointRowForm form,
                         std::FILE* f);

// "3DMESH", the row count and the column count, one a line.
void WriteScriptMeshHead(int rows, int columns, std::FILE* f);

// True when a mesh of `rows` x `columns` vertices fits a script file.
bool MeshFitsScript(int rows, int columns);

// Writes the file `path` holding one mesh block: the head, then every row's
// points in order (three coordinates, or two in `form.planeTo2D` when
// `form.dims` is 2). A mesh larger than 256 x 255 is refused before anything
// is written: "Too many points for mesh script file" is shown and no file is
// made; so are rows of unequal length ("Mesh rows differ in length") and a
// file that cannot be created ("Unable to open NAME") or written ("Unable to
// write NAME"). Every row pumps messages: Esc or a close stops the script,
// which then does not take an older file's place, after "User abort".
// Returns 1, else 0.
int WriteMeshScript(const std::string& path, const std::vector<std::vector<Point3>>& rows,
                    PointRowForm form);

// Writes one section into the caller's stream in the form `options` chooses:
// DXF vertices (3D polyline, `decimals`; the caller writes the polyline head
// and tail) when the DXF option is set; otherwise rows by WritePoints with
// `width` and `decimals`, comma-joined when the script option is set, 3D
// points in 3D unless the projection option is set (then the front plane
// with its option, else the side plane with its option, else the top plane),
// 2D points in 2D as a closed outline (the first point again at the end).
// Returns 1; 0 for the console stream (stdout), where nothing is written.
// With `pump` (inside a busy scope) messages are pumped after every block
// of rows, and Esc or a close ends the rows there, unfinished: -1.
int WriteSectionPoints(const Point3* pts3, const Point2* pts2, int count,
                       const std::array<int, OutputOptionsSize>& options, int width,
                       int decimals, std::FILE* f, bool pump = false);

// The forms of WriteSectionScript and the extensions they give the name.
enum class SectionFileForm { Rows = 0, Script = 1, Dxf = 2 };

// Writes one section to its own file, the name's extension replaced by "RIB"
// (plain rows at `width` and `decimals`, then an empty line), "SCR" (a
// "PLINE" or "3DPOLY" block with six decimals) or "DXF" (a whole drawing of
// one 2D or 3D polyline at `decimals`). Exactly one of `pts3` and `pts2` is
// given. Returns the count; 0 when the form is unknown or the file cannot be
// created.
int WriteSectionScript(const std::string& name, int form, const Point3* pts3, const Point2* pts2,
                       int count, int width, int decimals);

}  // namespace vx
