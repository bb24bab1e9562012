#pragma once
// Operations that change one patch in place, and the computation of
// Edit > Patch > Modify, which applies one of them to every patch of a
// patch file and writes the result. Rows are sections (index s), columns
// point positions (index p); every operation keeps all sections of a patch
// equally long and takes the first section's count as the row length.
//
// The four edges of a patch, each walked round the patch:
//   1 the first section, first point to last;
//   2 the last point of every section, first section to last;
//   3 the last section, last point to first;
//   4 the first point of every section, last section to first.
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "model/points.h"

namespace vx {

// Reverses the points of every section.
void ReversePointOrder(Patch& patch);
// Reverses the order of the sections.
void ReverseSectionOrder(Patch& patch);
// Rotates every point by `degrees` about the axis through `origin` along
// `vector` (right-hand rule). Returns 1; 0 with the patch unchanged when
// the vector is zero (there is no axis).
int RotatePatch(Patch& patch, double degrees, const Point3& origin, const Point3& vector);
// Keeps sections firstSection..lastSection and, in each, points
// firstPoint..lastPoint (indexes from 0, inclusive; a last index of 0 or
// beyond the end means the end). Returns 0 with the patch unchanged when
// firstSection is above the section count - 2 or firstPoint above the row
// length - 2, else 1.
int TrimPatch(Patch& patch, int firstSection, int lastSection, int firstPoint, int lastPoint);
// Doubles the grid: S sections of P points become 2S - 1 sections of
// 2P - 1 points, the new points on splines through the old rows and
// columns; a row or column whose points lie within `tolerance` of its first
// (per coordinate) stays collapsed at that point. Returns 1, or 0 after
// "Point count mismatch in Spline()" or "Section count mismatch in
// Spline()" with the patch unchanged.
int DoubleDensity(Patch& patch, double tolerance);
// Every BL becomes 2 mirrorBl - BL; then the points of every section are
// reversed, so that the mirrored patch faces the same way.
void MirrorPatch(Patch& patch, double mirrorBl);
void TranslatePatch(Patch& patch, const Point3& offset);
// Transposes: new section k holds the old points at position P - 1 - k of
// sections 0 to S - 1 ("Swap row/column").
void SwapRowColumn(Patch& patch);
// Transposes: new section k holds the old points at position k of sections
// S - 1 down to 0 ("Swap column/row"); the inverse of SwapRowColumn.
void SwapColumnRow(Patch& patch);
// The points of edge 1 to 4 (see above); empty for another number or an
// empty patch.
std::vector<Point3> PatchEdge(const Patch& patch, int edge);

// The operations of Edit > Patch > Modify, by radio button.
namespace PatchOp {
enum : int {
  ReversePoints = 0, ReverseSections = 1, Mirror = 2, SwapRowColumn = 3, Translate = 4, Rotate = 5,
  SwapColumnRow = 6, GetEdge = 7, DoubleDensity = 8,
};
}

struct EditPatchSettings {
  std::string inputName, outputName;
  double mirrorBl = 0.0;
  double degrees = 0.0;
  Point3 translation{}, origin{}, vector{};
  int edge = 1;
  int operation = PatchOp::SwapRowColumn;
};

// Reads the input file (the extension PCH), applies the operation to every
// patch (Get edge: the first patch only) and writes the output: the edge as
// a point file ("%d points written to %s"), any other result as a patch
// file in the namelist form, each patch with its own flags. Refuses a
// rotation about a zero vector and an edge number outside 1 to 4 with a
// message. A file that cannot be created gives "Unable to open %s". Returns
// 1 when a file was written, else 0 (nothing written).
int EditPatch(const EditPatchSettings& settings, double tolerance, RowFormat format);

}  // namespace vx
