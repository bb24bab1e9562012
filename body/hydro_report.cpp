#include "body/hydro_report.h"

#include <cmath>
#include <cstdio>

#include "display/print_report.h"
#include "display/view.h"
#include "model/filenames.h"
#include "model/points.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Salt water as the trim and displacement-length figures take it: 64 lb a
// cubic foot, in long tons of 2240 lb.
constexpr double kSaltTonsPerCubicFoot = 64.0 / 2240.0;
// Tons per inch: a square foot of waterplane sunk an inch displaces 1/12
// cubic foot, 1/420 long ton of salt water; fresh water weighs 0.971875 of
// salt.
constexpr double kSquareFeetPerSaltTonInch = 420.0;
constexpr double kFreshOverSalt = 0.971875;

// A ratio whose divisor is zero (a degenerate waterplane or section) is
// shown as 0 rather than inf or nan (and a zero never as "-0.00").
double Ratio(double a, double b) {
  const double q = b != 0 ? a / b : 0.0;
  return std::isfinite(q) ? q + 0.0 : 0.0;
}

bool CgWlSet(const Records& r) {
  const double cg = r.c(ConstSlot::CgWl);
  return cg != 0 && cg != NoVal;
}

}  // namespace

std::vector<std::string> HydroReportLines(const HullTotals& t, HydroResults& res, const Records& r, int /*count*/) {
  const HydroUnits u = HydroUnitsOf(r.units);
  const bool heeled = r.c(ConstSlot::Heel) != 0;
  std::vector<std::string> lines;
  const auto add = [&lines](std::string text) { lines.push_back(std::move(text)); };

  res.wlLength = res.wlAft - res.wlFore;
  const double lwl = res.wlLength;
  const double fore = res.wlFore;

  add(" ");
  if (!heeled) {
    add("COMPLETE HULL");
    add(" ");
    add(StrFormat("Total hull volume: %.2f cu. %s", t.volume / u.volume, u.areaLabel));
    add(StrFormat("Centroid of hull volume: FS%.2f, WL%.2f", t.volumeCentroid.x, t.volumeCentroid.z));
    add(StrFormat("Hull area: %.2f sq. %s", (t.surface - t.deckArea) / u.area, u.areaLabel));
    add(StrFormat("Centroid of hull area: FS%.2f, WL%.2f", t.surfaceCentroid.x, t.surfaceCentroid.z));
    add(StrFormat("Deck area: %.2f sq. %s", t.deckArea / u.area, u.areaLabel));
    add(" ");
    add(" ");
  }

  const double beam = res.maxBeam, draft = res.maxDraft, am = res.maxSectionArea;
  if (lwl == 0 || beam == 0 || draft == 0) return lines;

  const double v = res.displacedVolume;
  const double aw = res.waterplaneArea;
  const double ft = u.feet;
  const double percent = 100.0;

  add(StrFormat("WATERPLANE (WL=%.2f, PITCH=%.2f, HEEL = %.2f, CG WL=%.2f)", r.c(ConstSlot::Waterline),
                r.c(ConstSlot::Pitch) * DegreesPerRadian, r.c(ConstSlot::Heel) * DegreesPerRadian,
                r.c(ConstSlot::CgWl)));
  add(" ");
  add(StrFormat("Maximum beam: %.2f at FS%.2f (%.2f%% LWL)", beam, res.maxBeamFs,
                Ratio((res.maxBeamFs - fore) * percent, lwl)));
  add(StrFormat("Maximum draft: %.2f at FS%.2f (%.2f%% LWL)", draft, res.maxDraftFs,
                Ratio((res.maxDraftFs - fore) * percent, lwl)));
  add(StrFormat("Waterline length: %.2f %s", lwl / u.length, u.lengthLabel));
  add(StrFormat("Length/beam ratio: %.2f:1", Ratio(lwl, beam)));
  add(StrFormat("Waterline fore, aft ends: FS%.2f, FS%.2f", fore, res.wlAft));
  add(StrFormat("Waterplane coefficient (Cw): %.3f", Ratio(aw, beam * lwl)));
  // The waterplane in square feet whatever the model units.
  const double salt = aw * ft * ft / kSquareFeetPerSaltTonInch;
  add(StrFormat("Tons per inch immersion (approx): f%.3f/s%.3f", salt * kFreshOverSalt, salt));
  add("Initial metacentric radii:");
  // Metacentric radii: second moments of the waterplane (the longitudinal
  // one about the centre of flotation) over the displaced volume.
  const double bml = std::fabs(Ratio(res.waterplaneIL, v));
  const double bmt = std::fabs(Ratio(res.waterplaneIT, v));
  add(StrFormat("   Longitudinal %.2f %s", bml / u.length, u.lengthLabel));
  add(StrFormat("   Transverse %.2f %s", bmt / u.length, u.lengthLabel));
  add(" ");
  add(" ");
  add("BELOW WATERLINE");
  add(" ");
  const double vUnits = v / u.volume;
  add(StrFormat("Displacement: %.2f cu. %s (f%s/s%s %s)", vUnits, u.areaLabel,
                StrFormat("%.2f", vUnits * u.fresh).c_str(), StrFormat("%.2f", vUnits * u.salt).c_str(),
                u.weightLabel));
  add(StrFormat("Wetted surface: %.2f sq. %s", res.wettedSurface / u.area, u.areaLabel));
  add(StrFormat("Vertical Center of Buoyancy: WL%.2f", res.buoyancy.z));
  add(StrFormat("Longitudinal Center of Buoyancy: FS%.2f (%.2f%%)", res.buoyancy.x,
                Ratio((res.buoyancy.x - fore) * percent, lwl)));
  add(StrFormat("Centroid of Waterplane Area: FS%.2f (%.2f%%)", res.lcf, Ratio((res.lcf - fore) * percent, lwl)));

  // Trim and displacement-length figures are naval-architecture quantities
  // in feet and long tons of salt water, whatever the model units.
  const double tons = v * ft * ft * ft * kSaltTonsPerCubicFoot;
  const double lwlFeet = lwl * ft;
  if (CgWlSet(r)) {
    const double gml = bml * ft - (r.c(ConstSlot::CgWl) - res.buoyancy.z) * ft;
    add(StrFormat("Moment to change trim: %.2f foot-tons/inch", Ratio(tons * gml, 12.0 * lwlFeet)));
  }
  const double hundredths = 0.01 * lwlFeet;
  add(StrFormat("Displacement-length ratio (D/L): %.2f", Ratio(tons, hundredths * hundredths * hundredths)));
  add(StrFormat("Canoe body aspect ratio: %.4f", Ratio(2 * draft * draft, res.profileArea)));
  add(StrFormat("Midship section coefficient (Cm): %.3f", Ratio(am, beam * draft)));
  add(StrFormat("Block coefficient (Cb): %.3f", Ratio(v, lwl * beam * draft)));
  const double lwlUnits = lwl / u.length;
  add(StrFormat("Volumetric coefficient (Cv): %.6f", Ratio(vUnits, lwlUnits * lwlUnits * lwlUnits)));
  res.prismatic[0] = Ratio(res.volumeFwdMaxSection, (res.maxSectionFs - fore) * am);
  res.prismatic[1] = Ratio(v - res.volumeFwdMaxSection, (res.wlAft - res.maxSectionFs) * am);
  res.prismatic[2] = Ratio(v, am * lwl);
  add("Prismatic coefficients:");
  add(StrFormat("   Fore: %.3f", res.prismatic[0]));
  add(StrFormat("   Aft: %.3f", res.prismatic[1]));
  add(StrFormat("   Total (Cp): %.3f", res.prismatic[2]));

  // The same metacentre as the drawing's mark.
  const Point2 metacentre = MetacentrePoint(res, r);
  res.metacentreBL = metacentre.x;
  res.metacentreWL = metacentre.y;
  if (heeled && CgWlSet(r)) {
    add(StrFormat("Metacenter: WL%.2f", res.metacentreWL));
    add(StrFormat("Righting arm: %.2f", RightingArm(res, r)));
  }
  add(" ");
  add(" ");
  return lines;
}

std::string HydroDateLine(const LocalTime& t) {
  return StrFormat("%d/%d/%02d %2d:%2d", t.month, t.day, t.year, t.hour, t.minute);
}

namespace {

std::string ReportText(const std::vector<std::string>& lines) {
  std::string text = HydroDateLine(LocalNow()) + "\n\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

bool WriteHydroFile(const std::string& path, const std::vector<std::string>& lines) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  const std::string text = ReportText(lines);
  std::fwrite(text.data(), 1, text.size(), out.Get());
  // A full disk must not pass for a saved report, nor cut short an older
  // one: the report takes its place only once complete.
  return CommitReplacing(out, path) == 1;
}

bool PrintHydroReport(const std::vector<std::string>& lines) {
  // The report carries its own date line, so it opens with no heading.
  constexpr int kNoHeading = 0;
  Report report;
  if (!report.Open(kNoHeading, "", ReportDate())) return false;
  report.Write(ReportText(lines));
  return report.Close();
}

}  // namespace vx
