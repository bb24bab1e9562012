#pragma once
// Surface grid from four edges: a four-sided piece of the body surface
// gridded from its right, upper, left and lower edges, each a file of 3-D
// points (or a keep name). Grid point (i, j) lies where the line from lower
// point j to upper point j crosses the line from right point i to left point
// i, in the side view (FS, WL) on a side surface or in the plan view
// (FS, BL) on a top or bottom surface; the third coordinate is the body's
// own at that FS. Section j of the patch runs through the grid points of
// upper/lower pair j.
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/object_command.h"
#include "formats/patch_file.h"
#include "geometry/frames.h"
#include "model/keep_list.h"
#include "model/points.h"

namespace vx {

inline constexpr int SurfaceGridCommandId = 10248;

// The file-name slots that carry the edge names to a replay.
namespace GridEdgeSlot {
enum : int { Right = 7, Upper = 8, Left = 15, Lower = 16 };
}

// What the command remembers between runs. The names are as the user gave
// them: a keep name, a name in the output directory or a full path.
struct SurfaceGridChoices {
  std::string right, upper, left, lower;
  int side = 0;     // 0 starboard, 1 port
  int surface = 0;  // 0 upper surface, 1 lower surface
};

// The four edges, each as read.
struct GridEdges {
  std::vector<Point3> right, upper, left, lower;
};

// How a grid is taken off the body.
struct GridSides {
  bool port = false;          // the smallest BL at a WL, else the largest
  bool lowerSurface = false;  // the smallest WL at a BL, else the largest
};

// Reads the four edges (keep names resolved, a bare name taken from
// `outputDir`). 0 after the message of the first edge that cannot be read
// or holds no point, else 1.
int ReadGridEdges(const SurfaceGridChoices& names, const std::string& outputDir, const KeepList* keep,
                  GridEdges& edges);

// Whether the edges bound a side surface: the right and left edges climb
// more in WL than they run in BL, each measured from its own first point to
// its own last, so that the way an edge was written does not matter.
bool IsSideSurface(const GridEdges& edges);

// Turns the edges so that the upper and lower ones run fore to aft and the
// right and left ones run up the side (starboard) or down it (port) on a
// side surface, inboard (upper surface) or outboard (lower surface) on a top
// or bottom one.
void OrientGridEdges(GridEdges& edges, bool side, const GridSides& sides);

// The grid on the parts' sections: one section per upper/lower pair, one
// point per right/left pair. 0 after its message ("Point counts on opposite
// edges must be equal", or the grid point whose edge lines do not cross or
// whose section is not crossed), with `patch` holding no section; else 1.
// A three-sided piece: an edge of one point is that point at every index of
// its opposite edge, and a lower/upper (right/left) pair that meets at one
// point, within half the last digit of `precision`, makes a section (a grid
// point in every section) of that point.
int Grid4Edges(const SectionParts& parts, GridEdges edges, const GridSides& sides, int precision, Patch& patch);

// The run's settings as the display object records them, and back.
std::vector<double> SurfaceGridSettings(const SurfaceGridChoices& choices);
bool RestoreSurfaceGrid(const std::vector<double>& settings, SurfaceGridChoices& choices);

// The whole command on the object-command frame; `dialog` runs the dialog on
// `choices` (false when cancelled).
ObjectOutcome SurfaceGrid4Edges(CommandContext& context, SurfaceGridChoices& choices, std::function<bool()> dialog);

}  // namespace vx
