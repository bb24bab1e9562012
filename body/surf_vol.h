#pragma once
// The measurement of one body cross-section: surf_vol closes the starboard
// and port lists of a section into one outline in the (BL, WL) plane and
// measures the whole section (girth, area and their centroids) and its part
// below the waterline, which it cuts into runs of consecutive points under
// the water, each closed by its two crossings of the waterline.
#include <functional>
#include <span>
#include <vector>

#include "model/points.h"
#include "model/records.h"

namespace vx {

// The measured properties of a cross-section, or of its part below the
// waterline. Moments are about BL 0 (the BL moment) and WL 0 (the WL moment).
// The sides of a closed outline: the length of each, and the girth before
// each (the whole girth last, one more than the sides).
struct OutlineSides {
  std::vector<double> lengths;
  std::vector<double> before;
  void clear() {
    lengths.clear();
    before.clear();
  }
};

struct SectionProps {
  // Complete: the whole closed outline. Below: the wetted length, the
  // waterline chords excluded.
  double girth = 0;
  double area = 0;
  double girthMomentBL = 0;  // girth x BL of the girth's centroid
  double girthMomentWL = 0;
  double areaMomentBL = 0;   // area x BL of the area's centroid
  double areaMomentWL = 0;
  double lowestWL = 0;        // below record only
  double waterlineWidth = 0;  // below record only: summed chords of the runs
  // Below record only: the waterline beam (the BL extent of the outline when
  // there is no waterline, of the crossings when runs were found, else 0)
  // and the draft (waterline minus the lowest WL, at least 0; 0 without a
  // waterline).
  double waterlineBeam = 0;
  double draft = 0;
};

// Draws a closed (BL, WL) outline in a palette colour (report mode).
using SectionSketch = std::function<void(std::span<const Point2> outline, int colour)>;

// The closed outline of a section: the starboard points in order, then the
// port points from the second-last back to the first, so that it runs round
// the section once and its last point repeats its first. A section given by
// its starboard list alone (a whole outline), or whose sides do not meet at
// the keel, is closed on its first point.
// `top` receives the index of the top point, where the port side begins.
void SectionOutline(std::span<const Point3> starboard, std::span<const Point3> port,
                    std::vector<Point2>& outline, std::size_t& top);

// Measures a section (see the file comment). Reads Constants[18] (the
// waterline, NoVal: none) and [35] (heel, radians); with a heel and no
// waterline the heel setting is cleared; with both, the lists are turned in
// place by the heel about (BL of the first starboard point, waterline).
// The section's waterline beam and draft come back in `below` and are
// written to Constants [23] and [33]. In report mode (OutputOptions[17]) and
// outside a waterline search ([106]) the outline and the runs are drawn
// through `sketch` in colours 7 and 9. `outline`, when
// given, receives the closed outline measured, and `sides` its sides. Returns 1 when the section reaches below the waterline,
// else 0.
int surf_vol(std::vector<Point3>& starboard, std::vector<Point3>& port, Records& records,
             SectionProps& complete, SectionProps& below, const SectionSketch* sketch = nullptr,
             std::vector<Point2>* outline = nullptr, OutlineSides* sides = nullptr);

// The complete record of a closed outline: girth, area and their moments
// (either orientation gives a positive area). Fewer than 4 points measure 0.
// `sides`, when given, receives the length of every side and the girth
// before it.
SectionProps OutlineProps(std::span<const Point2> outline, OutlineSides* sides = nullptr);

}  // namespace vx
