#pragma once
// Object > Rib(s), the computation: the current wing cut by rib planes at a
// list of span stations, each rib in space or laid flat, handed to the
// caller rib by rib (MakeRibs), and the rib file of Save output in each of
// its forms (WriteRibFile). The wing meshes call MakeRibs with their own
// request. The command and its dialog are wing/ribs_command.cpp.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/export/save_output.h"
#include "formats/dirs.h"
#include "geometry/plane_spec.h"
#include "geometry/transform.h"
#include "model/points.h"
#include "model/records.h"
#include "model/request_slots.h"
#include "model/wing.h"
#include "platform/dc.h"
#include "wingshape/wingcut.h"

namespace vx {

struct CommandContext;

inline constexpr int RibsId = 10062;

// The kinds of rib request.
enum RibKind : int { RibDefault = 0, RibCanted = 1, RibBreak = 2, RibSlices = 3 };

// Output options of the rib cut (the two the wing cut reads are named in
// the records).
namespace RibOption {
enum : int {
  BreakRib = OptionSlot::BreakRib,
  Eppler = OptionSlot::Eppler,
  DefaultRib = OptionSlot::DefaultRib,
  Descending = 77,
  Reverse = 99,
};
}

// The chordwise spacing kind that keeps the section file's own points.
inline constexpr int FiledSpacing = 8;
// Limits of a DXF polygon mesh: rows (ribs) and vertices per row.
inline constexpr int MaxMeshRibs = 255;
inline constexpr int MaxMeshPoints = 127;
// Constants slot of the chord of the last profile made (normal coordinates).
inline constexpr int RibChordSlot = 40;
// More ribs than this ask before the run.
inline constexpr int ManyRibs = 1000;

// One rib as made.
struct Rib {
  int index = 0;                // in the order made, from 0
  double station = 0.0;
  std::vector<Point3> points;   // the rib in space (empty for a flat rib)
  std::vector<Point2> flat;     // the rib in 2D (true view, normal coordinates, a projection)
  double chord = 0.0;           // normal coordinates: the chord before it became 1
  bool IsFlat() const { return !flat.empty(); }
  int Count() const { return static_cast<int>(IsFlat() ? flat.size() : points.size()); }
};

// How a run of MakeRibs ended.
enum class RibEnd {
  Done,      // every station made
  Stopped,   // stopped by the caller, Esc, or a filed section file not found
  Refused,   // a check failed or the question was answered Cancel
  Failed,    // a rib that RibSecAt could not build
};

// A rib request as a value: everything the rib maker and the rib file
// writer work from. RibJobOf fills it from the records; a caller that makes
// ribs for its own purpose sets the fields it needs on top.
struct RibJob {
  std::vector<double> stations;  // the request's stations, in request order
  PlaneSpec plane;               // the plane of a single rib
  RibPlaneList planes;           // cut planes kept for a replay (taken back on one)
  DirSettings dirs;
  int spacingKind = 0;           // FiledSpacing: the points as filed; else RibRespace's kind
  bool replaying = false;
  // With Show solid on the screen and a view that turns +BL away, the ribs
  // are made from the far end (the caller knows the view).
  bool viewTurnsAway = false;

  int chordwise = 30;            // points per surface
  int meshChordwise = 10;        // points per surface of a mesh request
  bool mesh = false;             // a mesh request: meshChordwise applies
  double ccc = 1.0;              // cosine bunching factor
  double surfaceOffset = 0.0;    // outward offset of a flat rib

  // How the rib is cut: at the nearest break, in the rib's own plane (turned
  // streamwise), keeping the cut planes, one station (`replaying` above
  // applies).
  RibCut cut;
  // Point order and which ribs.
  bool reverse = false, descending = false, skeleton = false;
  // Flat ribs.
  bool trueView = false, normal = false, projection = false, leadingEdgeOrigin = false;
  bool frontView = false, sideView = false, topView = false;
  // A fin's surfaces.
  bool starboardOnly = false, portOnly = false;
  // The file's form and number format.
  bool patch = false, dxf = false, polygonMesh = false, curveText = false, script = false, plain = false,
       eppler = false, iges = false;
  int fieldWidth = 10, precision = 4, patchForm = 0;
};

// The request of the records: the one place that reads the rib slots.
RibJob RibJobOf(const Records& records, std::vector<double> stations, const DirSettings& dirs);

// What a run of the rib maker asks of the user and of the window: a
// message, an OK/Cancel question, whether the run was stopped (asked before
// each rib), a pause after each rib for the window's pending events, and
// the window's busy state, held from the first rib to the last (after the
// checks, which may ask): what `busy` returns is kept that long. Empty
// `busy`: nothing is shown.
struct RibHooks {
  std::function<void(const std::string&)> say;
  // Says that Esc or a close stopped the run; empty: say("User abort").
  std::function<void()> sayStopped;
  std::function<bool(const std::string&)> confirm;
  std::function<bool()> stopped;
  std::function<void()> pause;
  std::function<std::shared_ptr<void>()> busy;
};

// The platform's message boxes, abort request, message pump, wait cursor
// and busy state (defined with the rib command).
RibHooks PlatformRibHooks();

// The platform's hooks, the busy state of the run kept in `held` after the
// run: a command that draws the ribs it made holds it until the drawing is
// done, so that an Esc while the ribs are made also stops the drawing.
RibHooks PlatformRibHooks(std::shared_ptr<void>& held);

// Draws the ribs made for the screen (or the printer page of Print
// screen): a 3D rib turned by the view (in place) as a closed outline,
// filled when `solid`, in colour 5 for a mesh request and joined to the
// rib before by SectionLinks, else in the wing colour; a flat rib as a
// section. The first of two or more ribs fits the view to the wing when a
// refit is due. Busy while it draws: Esc stops it before the next rib, and
// the ribs drawn so far stay.
void DrawRibs(CommandContext& c, std::vector<Rib>& ribs, bool solid);

// Whether the view turns +BL away from the viewer.
bool ViewTurnsBlAway(const Mat4& viewMatrix);

// What a run of the rib maker gives back besides the ribs.
struct RibResult {
  RibEnd end = RibEnd::Done;
  bool aborted = false;        // Stopped by Esc or a close (not by a missing file)
  RibPlaneList planes;         // the job's planes with the ones this run kept or took
  bool cut = false;            // a station was cut: `station` is the last one
  double station = 0.0;
  bool normalised = false;     // a rib was normalised: `chord` is its chord
  double chord = 0.0;
};

// The ribs in the order MakeRibs makes them: the station list of the
// request, reversed for the descending option (and, with viewTurnsAway,
// for a list that runs outward), only the first with the Eppler form or
// normal coordinates outside a script, only the first and the last with
// the skeleton option.
std::vector<double> RibOrder(const RibJob& job);

// The point count of each rib made for the request, known before the
// first: 2 x chordwise - 1 (meshChordwise for a mesh request), the filed
// .SD file's count with the filed spacing, n/2 + 1 for half sections, one
// fewer with a Surface offset on a flat rib. 0 when it cannot be known (a
// filed file not found).
int PlannedRibPoints(const Wing& wing, const RibJob& job);

// Makes every rib and hands each to `each` (false from it stops the run).
// Checks first: a chordwise count below 3 gives "Not enough chordwise
// stations (%d)"; more than 1000 ribs ask "Spanwise section spacing is very
// small. Continue?". Returns how the run ended.
RibResult MakeRibs(const Wing& wing, const RibJob& job, const RibHooks& hooks,
                   const std::function<bool(Rib&)>& each);

// Draws the links between consecutive ribs of a mesh request point to point
// in palette colour 5: rib 0 is kept, each later rib is joined to the kept
// one (over the smaller count) and kept in its place. Turned points.
class SectionLinks {
 public:
  void Draw(DeviceContext& dc, const std::vector<Point3>& turned, int index);

 private:
  std::vector<Point3> kept_;
};

// Save output of the ribs: the file of file slot 1 in the form the options
// ask for: plain rows (extension "RIB"), DXF polylines or one polygon mesh,
// script, curve text, patch, the Eppler blocks ("EPP") of one profile, or
// a unit-chord .SD file of one profile in the current .SD directory. The
// heads of a DXF mesh and a 3DMESH script give the counts of what is
// written, known before the first rib; a rib of another count ends the run
// with "Failed to change abscissa count". A mesh of more than 255 ribs or
// 127 points a rib is refused with "DXF mesh too large (%d ribs of %d
// points)". A run that fails leaves no new file ("%s removed"); a file that
// was appended to is finished instead ("%s finished"). A run stopped by
// Esc or a close (after "User abort"), or by a filed section not found,
// puts nothing in place: an older file, also one appended to, stays as it
// was. Returns how the run ended; `path` receives the file's name.
// `records` serve the Save output routine only (the file's name, Append).
RibResult WriteRibFile(const Wing& wing, const RibJob& job, const RibHooks& hooks, Records& records,
                       const SaveTarget& target, std::string& path);

}  // namespace vx
