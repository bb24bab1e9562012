#include "body/oblique_sections.h"

#include <algorithm>

#include "body/normal_sections.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/listing.h"
#include "display/oblique_display.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/oblique.h"
#include "geometry/output_plane.h"
#include "model/tokenizer.h"
#include "platform/number_text.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<PlaneSpec> g_obliquePlaneRecord{PlaneSpec{{0.0, 0.0, 0.0}, AngleNotGiven, 0.0, 0.0}};
}  // namespace

PlaneSpec& ObliquePlaneRecord() {
  return *g_obliquePlaneRecord;
}

double ObliqueAngleShown(const PlaneSpec& plane, int type) {
  return type == ObliqueType::ZCant ? plane.aboutZ : plane.aboutY;
}

void SetObliquePlane(const ObliqueChoices& choices, PlaneSpec& plane, Records& r) {
  const double angle = choices.angle == AngleNotGiven ? 0.0 : choices.angle;
  plane.aboutX = AngleNotGiven;
  // One kind at a time: a replay of an object recorded with another type
  // must cut the plane it is given now, not the recorded kind.
  r.option(ObliqueType::YCant) = 0;
  r.option(ObliqueType::ZCant) = 0;
  r.option(ObliqueType::Curved) = 0;
  if (choices.type == ObliqueType::ZCant) {
    r.option(ObliqueType::ZCant) = 1;
    plane.aboutZ = angle;
    plane.aboutY = 90.0;
  } else {
    r.option(choices.type == ObliqueType::Curved ? ObliqueType::Curved : ObliqueType::YCant) = 1;
    plane.aboutY = angle;
    plane.aboutZ = 90.0;
  }
  r.c(ConstSlot::Fs) = plane.origin.x;
  if (choices.trueView) {
    r.option(OptionSlot::Projection) = 1;
    r.option(OptionSlot::TrueCoords) = 1;
  }
}

bool SetPanelledNormal(PanelledNormalChoices& choices, Records& r, std::vector<double>& stations, int spanAxis,
                       bool askMany) {
  const bool manyAccepted = SetNormalStations(choices.mode == 1 ? SectionMode::Specified : SectionMode::Slices,
                                              choices.stationText, r, stations, spanAxis, askMany);
  if (choices.style == PanelStyle::Strips) {
    r.option(OptionSlot::StripPanelSpacing) = 1;
    r.option(OptionSlot::StripJointNodes) = 1;
    // One count an entry, taken whole or not at all: the dialog refuses a
    // list it cannot read; a recorded one that does not read gives no
    // counts, which the section engine refuses as a strip count error.
    std::vector<int> counts;
    if (ReadWholeList(choices.panelsPer, counts) != NumberFault::None) counts.clear();
    for (int& c : counts) c = std::max(c, 1);
    choices.stripPanels = std::move(counts);
    r.ic(IntSlot::StripPanelling) = static_cast<int>(choices.stripPanels.size());
  } else if (choices.style == PanelStyle::ForcedNodes) {
    r.option(OptionSlot::ForcedNodes) = 1;
  }
  r.option(OptionSlot::PanelNodes) = 1;
  return manyAccepted;
}

namespace {

SectionParts LoadedParts(CommandContext& c) {
  SectionParts parts = PartsOf(c.data);
  parts.precision = c.records.precision;
  return parts;
}

// The reference point of the listed and saved flat section, as the
// oblique-section writer takes it: the first starboard point when the angle
// about y is 0 or not given and the plane is not given by one angle alone.
bool ListFromStarboard(const PlaneSpec& p) {
  const double y = p.aboutY, z = p.aboutZ;
  return (y == 0.0 || y == AngleNotGiven) && !(y == 0.0 && z == AngleNotGiven) &&
         !(y == AngleNotGiven && z == 0.0);
}

}  // namespace

int DrawOblique(CommandContext& c, const PlaneSpec& plane) {
  return ShowOblique(c.data, c.records, plane, c.lineColor);
}

int ListObliqueSection(CommandContext& c, int mode, const ListWindow& window, const PlaneSpec& plane) {
  Records& r = c.records;
  SectionParts parts = LoadedParts(c);
  CSecRequest request = RequestOf(r, {}, true);
  std::vector<Point3> starboard, port;
  SectionBox box{};
  const int n = GetObSec(starboard, port, request, false, box, plane, parts);
  if (n < 1 || starboard.empty() || port.empty()) return 0;
  if (r.option(OptionSlot::Projection)) {
    const Point3 origin = ListFromStarboard(plane) ? starboard.front() : port.front();
    ProjectToOutputPlane(starboard, plane, origin, nullptr, r);
    ProjectToOutputPlane(port, plane, origin, nullptr, r);
  }
  const ObliquePlane heading{plane.origin, plane.aboutY, plane.aboutZ};
  return ListOblique(starboard, port, heading, mode, r, window);
}

int SaveOblique(CommandContext& c, const PlaneSpec& plane) {
  Records& r = c.records;
  SectionParts parts = LoadedParts(c);
  CSecRequest request = RequestOf(r, {}, true);
  LineWriteSetup setup;
  setup.target = SaveTargetOf(c);
  setup.stationMode = c.stations.stationMode;
  SectionBox box{};
  OutputBox projection{};
  return WriteOblique(request, true, box, plane, parts, r, projection, setup);
}

}  // namespace vx
