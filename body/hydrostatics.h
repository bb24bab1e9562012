#pragma once
// The integration of cross-section properties along the body: the complete
// body's volume and surface with their centroids, and (for a floating hull)
// the below-waterline sums. IntegrateHull steps from Start to Stop at Step
// and measures the section at the middle of every step. RunHydrostatics
// runs it with the increment and step of the run: in its plain form it hands
// back the complete-body totals (Surf/vol); in its report form it floats the
// hull, draws it, reports and searches (Misc > Body info > Hydrostatics).
#include <array>
#include <functional>

#include "body/surf_vol.h"
#include "geometry/frames.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/dc.h"

namespace vx {

// The below-waterline and waterplane results of one run.
struct HydroResults {
  double wlLength = 0;  // aft end minus fore end
  double wlFore = 0;
  double wlAft = 0;
  double maxBeam = 0;
  double maxBeamFs = 0;
  double maxDraft = 0;
  double maxDraftFs = 0;
  double maxSectionArea = 0;
  double maxSectionFs = 0;
  double waterplaneArea = 0;
  double profileArea = 0;  // profile area below the waterline
  double lcf = 0;          // FS of the waterplane's centroid
  double waterplaneIT = 0;  // transverse second moment of the waterplane
  double waterplaneIL = 0;  // longitudinal second moment of the waterplane
  double wettedSurface = 0;
  Point3 wettedCentroid;  // FS, BL, WL
  double displacedVolume = 0;
  double volumeFwdMaxSection = 0;  // displaced volume forward of the largest section
  Point3 volumeMoments;   // first moments of the displaced volume about FS 0, BL 0, WL 0
  Point3 wettedMoments;   // first moments of the wetted surface
  Point3 buoyancy;        // LCB, BL and VCB of the centre of buoyancy
  std::array<double, 3> prismatic{};  // forward, aft, total
  double metacentreWL = 0;
  double metacentreBL = 0;
};

// The complete body's sums.
struct HullTotals {
  double volume = 0;
  double surface = 0;
  double deckArea = 0;
  Point3 volumeMoments;   // about FS 0, BL 0, WL 0
  Point3 surfaceMoments;
  Point3 volumeCentroid;
  Point3 surfaceCentroid;
};

// Integrates the parts' sections from Constants[4] to [7] at [6] (sections
// at [2]): stations at the middle of each step, a last remainder shorter
// than half a step left out. Volume and surface start at 0.001 (as do the
// displaced volume and the wetted surface), which keeps later divisions
// finite. The surface of each step is the section's girth times the step,
// times the slope of the surface along the body measured between
// neighbouring sections. A station whose section cannot be built is left
// out (the section routines say why) and the integration goes on with the
// next one. A Step not above 0 integrates nothing, with "Invalid parameter:
// STEP must be greater than 0".
// In waterline mode (OutputOptions[16]) the hull floats at Constants[18] at
// the pivot station [22] (the middle of the body when NoVal), the waterline
// sloping by tan(Pitch) along FS, heeled by [35] (radians), and the
// waterplane, the waterline ends and the maxima are found too; [18] is put
// back at the end. In report mode ([17]) a symmetric Strips body adds its
// last strip to the deck area, and the sections are drawn through `sketch`.
// The stations pump messages: Esc, or the application quitting, stops the
// integration before the next one ([18] put back).
// Returns the number of stations whose section reaches below the waterline,
// -1 when stopped, or when Step would make more than MaxMadeCount stations
// (refused with that limit before the first).
int IntegrateHull(const SectionParts& parts, Records& records, HydroResults& results, HullTotals& totals,
                  const SectionSketch* sketch = nullptr);

// Complete surface, complete volume, then the surface's and the volume's
// centroid by FS, BL and WL. The surface and volume are in square and cubic
// feet in English units, square and cubic metres otherwise; the centroids
// stay in model units.
using PlainTotals = std::array<double, 8>;
void CopyHullTotals(const HullTotals& totals, UnitSystem units, PlainTotals& out);

// The plain mode of a hydrostatics run: integrates the loaded parts with
// the given increment and step and writes the complete-body totals. The
// run works on a copy of the records; the records change only in the pitch
// pivot [22] (set when unset in waterline mode) and Constants[23] (NoVal).
// A heel left in the settings is ignored: the complete body does not depend
// on how it floats. Returns the rerun flag (always 0 here); -1 when the
// integration was stopped, with `plain` and the records untouched.
int RunHydrostatics(DataSet& set, Records& records, double increment, double step, PlainTotals& plain);

// Shows the report of a pass (HydroReport) and returns the rerun flag; it
// may set a search request (OutputOptions[106] or [107]) with its target
// (Constants[64] or [65]). It is handed the pass's copy of the records, in
// which Heel and Pitch are in radians.
using HydroReportFn = std::function<int(const HullTotals& totals, HydroResults& results, Records& records,
                                        int count)>;

// A report pass of Misc > Body info > Hydrostatics: the hull floating at
// Constants[18] (the WL at the pitch pivot [22]), heeled by [35] and pitched
// by [21] (degrees), integrated with the given increment and step while its
// sections and their immersed parts are drawn in a front view; then the
// marks, "Report results?", the report and the search it asks for. The
// caller sets OutputOptions[16] and [17]. The pass works on a copy of the
// records and hands back: [18] the waterline found by a waterline search
// (else as before), [21] the pitch found by a pitch search, [35] the heel
// (0 when a section cleared it for want of a waterline), the pivot [22],
// the report's targets [64], [65] and requests [106], [107]; [23] becomes
// NoVal. A stopped integration ends the pass: nothing more is drawn, asked
// or handed back, and no search step is reported as a failure. Returns the
// rerun flag.
int RunHydrostatics(DataSet& set, Records& records, double increment, double step, const HydroReportFn& report);

// How the report converts model units: lengths, areas and volumes are
// divided by the divisors; the labels name the results; the densities are
// weight per volume unit (long tons a cubic foot, tonnes a cubic metre);
// `feet` is feet per model unit.
struct HydroUnits {
  double length = 1, area = 1, volume = 1;
  const char* lengthLabel = "";
  const char* areaLabel = "";
  double fresh = 1, salt = 1;
  const char* weightLabel = "";
  double feet = 1;
};
HydroUnits HydroUnitsOf(UnitSystem units);

// The fresh-water displacement of a displaced volume in model units: long
// tons in English units, tonnes otherwise (what the report prints and the
// waterline search aims at).
double FreshDisplacement(double volume, UnitSystem units);

// The metacentre of a pass as (BL, WL): BM_T (the transverse second moment
// of the waterplane over the displaced volume) above the centre of buoyancy
// along the hull's centre line turned by the heel (upright: straight up).
// Heel in radians.
Point2 MetacentrePoint(const HydroResults& results, const Records& records);
// GZ: the horizontal distance from the centre of gravity (on the centre
// line at the WL of CG, turned with the hull about the waterline) to the
// heeled centre of buoyancy, positive when the couple rights the hull.
double RightingArm(const HydroResults& results, const Records& records);

// The marks of a pass: the centre of buoyancy, the centre of gravity (when
// a WL of CG is set) and the metacentre (when a heel is set).
void DrawHydroMarks(DeviceContext& dc, const HydroResults& results, const Records& records);

}  // namespace vx
