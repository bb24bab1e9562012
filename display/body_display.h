#pragma once
// The body display: the loaded parts drawn as cross-sections at every
// station of the body station list, in the 3D view or on the Print screen
// page, solid (filled, painted far to near) or as outlines, optionally laid
// out side by side in a row, joined lengthwise, and with the segment frames
// of each station. The user can stop a long drawing with Esc: the loop
// polls the message queue after every station and stops before the next
// one once the abort request is set.
//
// Also the segment-frame display (ShowFrames and its pieces), which draws
// the conic frames of one body at a station: the strip frames with their
// line labels in the front and rear views, the moldline frames in the side,
// top and bottom views.
#include <span>
#include <string>
#include <vector>

#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/frames.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/dc.h"

namespace vx {

// More stations than this are asked about before they are drawn.
constexpr int ManyStations = 1000;

// What ShowBody draws from, besides the view state.
struct BodyDisplayRequest {
  DataSet& set;
  Records& records;
  // The body station list; its first IntConstants[2] entries are drawn. A
  // solid display seen from aft reverses it in place, and it stays so.
  std::vector<double>& stations;
  // The seven line values of the user-defined section (BW, WW, TW, MB, BK,
  // TK, POS), used with OutputOptions[3].
  std::span<const double> userSection{};
  int lineColor = 1;                 // the current line colour (palette index)
  std::span<const int> lineMarks{};  // per-line selection flags of the frame display
  std::span<const int> stripPanels{};  // StripPanels of the panel nodes
  bool replaying = false;
  ForcedNodesAsk askForcedNodes{};     // asks for forced nodes (OutputOptions[33])
  const ForcedNodeRows* forcedRows = nullptr;  // a replayed object's forced-node rows
  bool manyAccepted = false;           // the user accepted more than ManyStations already
};

// Draws the sections (see the header comment). Increment is the same on
// return; the busy and abort flags are clear. false when the display was
// declined at a question or a section could not be made (said already):
// such a drawing is no object to record.
bool ShowBody(BodyDisplayRequest& request);

// Draws both lists as the view matrix turns them: one filled
// polygon of the closed outline in the solid display (option 5, more than
// two starboard points), else the starboard and port outlines as the side
// options allow; a cross on every point with option 89 (in `markColour`).
// 1 done (also when nothing was to be drawn); 0 when the lists together
// reach 65536 points or the starboard list is empty.
int ShowCSec(DeviceContext& dc, std::span<const Point3> starboard, std::span<const Point3> port,
             std::span<const int> options, int colour, int markColour);

// The points the lengthwise links join at one station: the starboard
// side, then with a partner part the whole port side back; in a symmetric
// set without partners one side (the port side with `portOnly`).
std::vector<Point3> LinkRow(const CSec& sec, bool symmetricSet, bool partner, bool portOnly);

// Segment frames of `body` at `fs` on the display context (the printer page
// with option 102). `values` and `frame` are the part's work records;
// `lineMarks` choose the moldlines of the side, top and bottom views.
void ShowFrames(const Body& body, double fs, StationValues& values, CSecFrame& frame,
                std::span<const int> lineMarks, int xorMode, const Records& records);
// The frames of every segment of line k, with ticks at the joints.
void ShowLineFrames(const Body& body, int k, int colour, int xorMode, DeviceContext& dc);
// The frame of one segment: the chord of a straight piece (K 0 or 0.5),
// else the two tangent lines through the corner; nothing for filed points.
void ShowSegFrame(const Segment& segment, int colour, int xorMode, DeviceContext& dc);
// A short tick at points[j] across the line from points[i], `half` world
// units each way.
void ShowTick(std::span<const Point2> points, int j, int i, double half, int colour, int xorMode,
              DeviceContext& dc);
// Text with its reference point at (x + 30, y + 20) plot units.
void DrawLabel(int x, int y, const std::string& text, DeviceContext& dc);

// When a refit of the view is due and a body part is loaded, fits the view
// area to the body's view box (as the first station of a body display
// does), so that an object on the body is drawn where the body lies in the
// current view. 1 when the view was fitted; 0 when no fit was due or the
// body's box cannot be built (the view is left as it was).
int FitViewToBodyWhenDue(DataSet& set, const Records& records);

}  // namespace vx
