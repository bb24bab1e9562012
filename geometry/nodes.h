#pragma once
// Node spacing: the dense point list of one side of a cross-section becomes
// panel nodes. The outline is cut into stretches between forced nodes, each
// stretch into its number of panels, equally in a pseudo-length that grows
// with the outline's change of slope raised to the Bunch power; every node
// is put back on the body by SectionCrossing. The Newabsc family resamples a
// closed airfoil-like section at new chordwise abscissas through a dense
// spline.
#include <array>
#include <span>
#include <vector>

#include "geometry/frames.h"
#include "model/points.h"

namespace vx {

// Most stretches of one side.
inline constexpr int MaxStretches = 100;

// The forced panel nodes of one side of a panelled section.
struct ForcedNodes {
  int count = 1;                 // stretches (forced nodes including the first)
  std::vector<Point2> points;    // forced node j as (BL, WL); node 0 starts the outline
  std::array<int, MaxStretches> panels{};  // panels of stretch j
  // Working: the index in the dense list at which forced node j lies; entry
  // `count` is the last index.
  std::array<int, MaxStretches + 1> nodeIndex{};
};

// The records of the two sides of the panelled section being computed.
ForcedNodes& StarboardForcedNodes();
ForcedNodes& PortForcedNodes();

// What Nodes reads besides the list and the parts.
struct NodeOptions {
  double bunch = 0.0;           // Constants[14]
  bool stripChords = false;     // OutputOptions[44]: a straight outline strip by strip
  int stripCountSetting = 0;    // IntConstants[6]
  std::span<const int> stripPanels;  // StripPanels: panels of each strip
  double tolerance = 0.0;       // Constants[36]: a node this near a list point is that point
};

// Distance between the point's (BL, WL) and the 2D point.
double NodeDist(const Point3& point, const Point2& node);

// Respaces the list (FS, BL, WL) into panel nodes at fs; the list becomes the
// nodes. parts are the section's parts with current frames (part 0 is the one
// whose frame serves the strip-chord case). Returns the node count (the sum
// of the stretch panels plus one); -1 when the list has fewer points than
// the panels ask for; 0 after "Strip count error" or an allocation message
// (the list unchanged).
int Nodes(std::vector<Point3>& list, const SectionParts& parts, double fs, ForcedNodes& forced,
          const NodeOptions& options);

// 2m - 1 points of a closed section resampled at the m stations (ascending
// from the leading edge to the trailing edge); 0 after "Failed in Newabsc():
// at least 3 stations needed" or "Trouble: Spline() returned null in
// Newabsc()".
int Newabsc(std::span<const Point2> points, std::span<const double> stations, std::vector<Point2>& out);
// The same over Point3 sections (x the abscissa).
int Newabsc3(std::span<const Point3> points, std::span<const double> abscissas, std::vector<Point3>& out);
// The upper surface at the first abscissas, the lower at the second:
// m1 + m2 - 1 points.
int Newabsc3UL(std::span<const Point3> points, std::span<const double> upper,
               std::span<const double> lower, std::vector<Point3>& out);

}  // namespace vx
