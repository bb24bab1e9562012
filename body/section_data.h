#pragma once
// Misc > Body info > Section data: for one station, every moldline of the
// primary part with its position, its slope along the body and its radius of
// curvature along the body; the area and perimeter of the primary part's
// section and of all loaded parts; and, for a Bottom part, the approximate
// area of a ring of given width just inside the outline.
#include <string>
#include <vector>

#include "model/body.h"
#include "model/dataset.h"
#include "model/records.h"

namespace vx {

inline constexpr int SectionDataId = 10102;

// The results of the dialog SECDATA.
struct SectionData {
  std::vector<std::string> lines;  // the list box lines
  double bodyArea = 0;             // "Body 1 area"
  double bodyPerimeter = 0;
  double totalArea = 0;
  double totalPerimeter = 0;
  double ringArea = 0;  // "Ring area (approx.)"
};

// The long names of a Bottom part's lines, in line order.
const std::vector<std::string>& BottomLineNames();

// Fills the list lines ("%-18s\t%- 15.4f\t%- 15.6f\t%- 15.1f": name,
// position, slope, radius; an empty line after each strip's K line of a
// Strips part), the areas and the perimeters of the section at fs. Slope and
// radius come from three stations 0.001 apart within the body's range
// (Constants[10] to [11]); a radius of 999999.9 or more shows as 999999.9,
// a straight line as 0. Returns the number of list lines.
int ComputeSectionData(DataSet& set, double fs, Records& records, SectionData& out);

// The approximate area of the ring of the given width inside a Bottom
// part's section at fs (the whole section when the ring fills it); 0 for
// other kinds.
double RingArea(const Body& primary, double fs, double width);

// Decimals of the ring area: 2 in metric units, else 1.
int RingAreaDecimals(UnitSystem units);

// What the dialog shows for a station: zeros and no lines when fs lies
// outside the body's range (Constants[10] to [11], either way round, ends
// included); the ring area only when Constants[5] is not 0.
SectionData SectionDataAt(DataSet& set, Records& records, double fs);

}  // namespace vx
