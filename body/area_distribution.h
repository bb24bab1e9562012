#pragma once
// The measurement of the loaded parts' cross-section at one station
// (SectionArea: area, girth, centroids and extents, optionally only below the
// waterline) and the numbers of Misc > Body info > Area distribution, which
// plots it along the body: as the radius of the circle of equal area (body of
// revolution) or as the area below a waterline.
#include <vector>

#include "geometry/frames.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int AreaDistRevolutionId = 10082;
inline constexpr int AreaDistBelowWLId = 10083;

// What SectionArea measures besides the area.
struct SectionMeasure {
  double area = 0;
  double girth = 0;
  Point2 girthCentroid;  // (BL, WL)
  Point2 areaCentroid;   // (BL, WL)
  SectionBox extents{};  // top WL, bottom WL, smallest BL, largest BL
  // The section was refused for a cause every station shares (an increment
  // too small for the body, no memory), after its message: a run over
  // stations stops, so that it is said once.
  bool failed = false;
};

// The primary part alone, as a one-part section set (symmetric when the
// part is).
SectionParts PrimaryPartOf(DataSet& set);

struct OutlineSides;

// Measures the section of the parts at fs (GetCSec with the records'
// increment). With belowWaterline only the part under Constants[18] counts,
// one crossing of the waterline on each side assumed: the starboard side up
// to its crossing and the port side from its crossing down; a section whose
// first point lies above the waterline is dry (0). Returns the area; 0 when
// the section cannot be built (the section routines report why). `outline`,
// when given, receives the closed (BL, WL) outline measured, and
// `sides` its sides.
double SectionArea(const SectionParts& parts, double fs, Records& records, bool belowWaterline,
                   SectionMeasure& out, std::vector<Point2>* outline = nullptr,
                   OutlineSides* sides = nullptr);

// The part of a closed section outline (top: the index where its port side
// begins) below the waterline wl, as SectionArea takes it; empty when the
// section is dry.
std::vector<Point2> BelowWaterlineOutline(const std::vector<Point2>& outline, std::size_t top, double wl);

// The plotted stations: the first station, then on at Step until the last
// station, which is always plotted once. Step not above 0: "Invalid
// parameter: STEP must be greater than 0" and no stations.
std::vector<double> AreaStations(double first, double last, double step);

// The curve of the plot over the body's FS range (Constants[10] to [11]) at
// Constants[6]: (FS, area below Constants[18], in square feet in English
// units) with belowWaterline, else (FS, radius of the circle of the
// section's area). The stations pump messages: Esc, or the application
// quitting, stops the curve before the next one, with no point.
std::vector<Point2> AreaDistributionCurve(DataSet& set, Records& records, bool belowWaterline);

// The plot's vertical range and the top of the body's sections (section box
// over the request's FS range, Constants[16] to [17]).
struct AreaPlotRange {
  double lo = 0;
  double hi = 0;
  double topWL = 0;
};
AreaPlotRange AreaDistributionRange(DataSet& set, const Records& records, bool belowWaterline);

}  // namespace vx
