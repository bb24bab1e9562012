#pragma once
// Bounded region mesh: the part of the body surface between two edge lines,
// a lower and an upper edge, each a file of 3-D points (a body line written
// as point rows, .ml, or an intersection curve, .int) or a keep name. At each
// mesh station the cross-section is cut between the two edge points into a
// fixed number of panels, so that the mesh follows the edges exactly. The
// stations are either distributed along the common stretch of the edges or
// taken from one edge's own points ("Match lower", "Match upper"); "Match
// both" matches one edge and adds an adjustment band that joins the mesh to
// the other edge's own points.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "formats/patch_file.h"
#include "geometry/frames.h"
#include "model/keep_list.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int BoundedRegionCommandId = 10072;

// Most points of one edge line (.ml, .int point rows), far above any real
// body line; a file past it is refused.
inline constexpr long MaxEdgePoints = 200000;

// OutputOptions of the match choice.
namespace RegionOption {
enum : int { MatchUpper = 93, MatchLower = 94, MatchBoth = 104 };
}

// The file-name slots that carry the edge names to a replay.
inline constexpr int LowerEdgeSlot = 7;
inline constexpr int UpperEdgeSlot = 8;

// What the command remembers between runs, and what one run uses.
struct BoundedRegionChoices {
  int spacing = 3;  // PanelSpacing of the stations; -1 once a match option was chosen
  int rows = 10;    // panels across, lower edge to upper edge
  int cols = 10;    // station intervals when no edge is matched
  int matchUpper = 0, matchLower = 0, matchBoth = 0;
  double step = NoVal;  // Fixed step; Constants Step on the first run
  std::string lowerName, upperName;
  std::string lowerExt = "ml", upperExt = "ml";  // where each edge's file dialog starts
};

// Reads an edge line: points of three numbers, until the first number of a
// point is missing (the end of the file). Returns the point count; 0 for a file without points
// (nothing said); -1 after "Unable to open %s", "Fault in %s" (a point cut
// short), "%s is defective: point ..." (a value that is no number within the
// data limit, or a word where a number belongs: a file of words alone holds
// no points) or "<FILE>: more than N edge points" (past MaxEdgePoints).
int ReadEdgeLine(const std::string& path, std::vector<Point3>& line);
// The same from an open stream; `path` names it in the messages.
int ReadEdgeLine(std::FILE* f, const std::string& path, std::vector<Point3>& line);

// An intersection curve may be a closed loop around the body: when its FS
// falls between its first two points and rises between its last two, it is
// cut at the turn. The lower edge keeps the run up to the turn; the upper
// edge keeps that run only when it starts and turns on BL 0 and its point at
// a quarter of the count lies at a positive BL, else the rest from the turn.
void TrimIntersectionLoop(std::vector<Point3>& line, bool upper, double tolerance);

// What region reads besides the names.
struct RegionSetup {
  int spacing = 3;   // -1 with a match option
  int cols = 10;     // below 1 taken as 1
  double step = 0;   // Fixed step
  bool matchUpper = false, matchLower = false;
  double start = 0, stop = 0;  // Constants Start and Stop
  double ccc = 1;              // Constants CCC
  double tolerance = 1e-4;
  std::string outputDir;       // put before a name without a directory
  const KeepList* keep = nullptr;
};

struct EdgeLines {
  // Paired: the same count and the same FS point for point.
  std::vector<Point3> lower, upper;
  // Each edge as read, trimmed and turned to run fore to aft (the adjustment
  // band joins the mesh to these).
  std::vector<Point3> lowerOwn, upperOwn;
};

// The path an edge name stands for: a keep name's kept file, else the name
// with the output directory before it when it has none.
std::string EdgePath(const std::string& name, const RegionSetup& setup);

// Reads, trims and pairs the two edge lines. Returns the station count n, or
// 0 after its message.
int Region(const std::string& lowerName, const std::string& upperName, const RegionSetup& setup, EdgeLines& edges);

// The rows of the mesh, one per station from the lower edge point to the
// upper edge point, rows + 1 nodes each, on the starboard half (the port half
// with OutputOptions[21]). Stops at the first station that fails, after its
// message, keeping the rows made before it. The stations pump messages:
// Esc, or the application quitting, stops before the next one (-1). Returns
// 1 when every station was meshed, else 0.
int BoundedRegionRows(const SectionParts& parts, Records& records, const EdgeLines& edges, int rows,
                      std::vector<std::vector<Point3>>& out);

// The rows written to an open Save output file in the form of `form` (DXF,
// Script, else point rows): one DXF polygon mesh (a new drawing unless
// `appending`), a script mesh, or a block of point rows per row. The head
// counts the rows given, so a mesh that stopped midway is a whole file.
void WriteRegionRows(const Records& records, SaveForm form, std::FILE* f, bool appending,
                     const std::vector<std::vector<Point3>>& rows);

// "ADJUSTMENT BAND" of Match both. Adjust upper: every row gives up its last
// node, and the band joins the new last nodes to the upper edge's own
// points; adjust lower: the first nodes and the lower edge. Both sections of
// the band are brought to one count (MatchEdgePoints).
Patch AdjustmentBand(std::vector<std::vector<Point3>>& rows, const EdgeLines& edges, bool adjustUpper);

// The whole mesh and its output by the request (draw, or Save output in the
// format the options ask for). `label` names the first patch when not empty.
// Returns 1, or 0 after a failure (its message shown).
int BoundedRegionGrid(CommandContext& context, const BoundedRegionChoices& run);

// The run's settings as the display object records them, and back.
std::vector<double> BoundedRegionSettings(const BoundedRegionChoices& choices);
bool RestoreBoundedRegion(const std::vector<double>& settings, BoundedRegionChoices& choices);

// The whole command on the object-command frame; `dialog` runs the dialog on
// `choices` (false when cancelled).
ObjectOutcome BoundedRegionMesh(CommandContext& context, BoundedRegionChoices& choices, std::function<bool()> dialog);

}  // namespace vx
