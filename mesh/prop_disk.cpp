/*
 * Shapes the propeller disk around a body and writes it out as patches. BuildPropDisk cuts the
 * body through MeshModeSection, lays one fore and one aft row down from the section's first point,
 * and turns that pair step by step about the axis, moving each hub point onto the real section.
 * PropDiskIsHalf settles how far the turn goes and PropDiskThickness shapes the rows.
 * WritePropDisk works from the finished shape alone, so it has to follow a build that returned 1.
 */
#include "mesh/prop_disk.h"

#include <cmath>
#include <numbers>

#include "body/contours.h"
#include "geometry/conic.h"
#include "geometry/csec.h"
#include "geometry/spacing.h"
#include "model/body.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

bool PropDiskIsHalf(const SectionParts& parts) {
  if (parts.count() < 1) return false;
  const Body& b = parts.parts[0];
  const int line = b.kind == BodyKind::Bottom ? 6 : b.kind == BodyKind::Strips ? 0 : -1;
  if (line < 0 || line >= b.lineCount()) return false;
  const std::vector<Segment>& segs = b.lines[static_cast<size_t>(line)].segments;
  return !segs.empty() && segs.front().foreEnd.y == 0.0;
}

double PropDiskThickness(double r) {
  // Negated so that NaN also gives 0. The zero at both ends makes the fore and aft faces meet at
  // hub and tip.
  if (!(r > 0.0 && r < 1.0)) return 0.0;
  static const Segment lens = ConicSegment({0.0, 0.0}, {0.5, 0.02}, {1.0, 0.0}, 0.707);
  ConicCoeffs cc;
  if (ConicSetup(lens, cc, 0) == nullptr) return 0.0;
  const double h = ConicY(cc, r);
  return h == NoHit ? 0.0 : h;
}

int MeshModeSection(const SectionParts& parts, Records& r, double fs, int panels, CSec& sec) {
  // A station off the body has no section: said in the user's terms, with
  // the stations that have one.
  // One rounding off a flat end is that end, as GetCSec cuts it.
  const double onEnds = StationOntoEnds(parts.parts, fs, r.c(ConstSlot::Tolerance), r.c(ConstSlot::Increment));
  // The negated test refuses a NaN station too. It comes before Restore because no slot has been
  // changed yet. Without a range from BodyFsRange the check is skipped and GetCSec decides.
  if (double fore = 0.0, aft = 0.0; BodyFsRange(parts, fore, aft) && !(onEnds >= fore && onEnds <= aft)) {
    const int p = r.precision;
    ShowMessage(StrFormat("FS %.*f lies outside the body (FS %.*f to %.*f): type an FS within it", p, fs, p, fore,
                          p, aft));
    return 0;
  }
  // Puts the slots back once GetCSec has run. Otherwise the sector count would stay in the Panels
  // slot, where StoredPropDisk reads the radial count.
  struct Restore {
    Records& r;
    int panels, nodes, forced;
    ~Restore() {
      r.ic(IntSlot::Panels) = panels;
      r.option(OptionSlot::PanelNodes) = nodes;
      r.option(OptionSlot::ForcedNodes) = forced;
    }
  } restore{r, r.ic(IntSlot::Panels), r.option(OptionSlot::PanelNodes), r.option(OptionSlot::ForcedNodes)};
  r.ic(IntSlot::Panels) = panels;
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(OptionSlot::ForcedNodes) = 0;
  CSecRequest request = RequestOf(r, {}, true);
  request.precision = r.precision;
  return GetCSec(parts, fs, sec, request, false);
}

namespace {

// p turned by `angle` about the axis along FS through (., y0, z0), right-hand
// about +FS: the keel direction (0, -1) turns towards +BL.
Point3 Turned(const Point3& p, double y0, double z0, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dy = p.y - y0, dz = p.z - z0;
  return {p.x, y0 + dy * c - dz * s, z0 + dy * s + dz * c};
}

}  // namespace

PropDiskSetup StoredPropDisk(const Records& r) {
  return {r.c(ConstSlot::Fs), r.c(ConstSlot::PropDiskRadius), r.ic(IntSlot::Count), r.ic(IntSlot::Panels)};
}

void StorePropDisk(Records& r, const PropDiskSetup& setup) {
  r.c(ConstSlot::Fs) = setup.fs;
  r.c(ConstSlot::PropDiskRadius) = setup.radius;
  r.ic(IntSlot::Count) = setup.sectors;
  r.ic(IntSlot::Panels) = setup.radial;
}

int BuildPropDisk(const SectionParts& parts, Records& r, const PropDiskSetup& setup, PropDiskShape& disk) {
  disk = PropDiskShape{};
  const int sectors = setup.sectors;
  const int radial = setup.radial;
  if (sectors < 1 || radial < 1) {
    ShowMessage("Sectors and Radial panels must be at least 1");
    return 0;
  }
  disk.half = PropDiskIsHalf(parts);
  disk.radius = setup.radius;
  const double fs = setup.fs;

  CSec sec;
  if (MeshModeSection(parts, r, fs, sectors, sec) < 1) return 0;
  const size_t need = static_cast<size_t>(sectors) + 1;
  // A whole turn takes the hubs of its port rows from the port list, which
  // a section traced as one outline (a single non-symmetric part) leaves
  // empty.
  if (sec.spilled || sec.starboard.size() < need || (!disk.half && sec.port.size() < need)) {
    ShowMessage(StrFormat("The body section at FS %.*f has no %s side for the prop disk", r.precision, fs,
                          sec.starboard.size() < need ? "starboard" : "port"));
    return 0;
  }

  const Point3 p0 = sec.starboard.front();
  // The blade is the part of the radius outside the body: a section from z = -10 to z = 10 with
  // radius 50 gives halfExtent 10, blade 40 and axis z = 0, so the tip lands at -10 - 40 = -50.
  const double halfExtent = (sec.starboard.back().z - p0.z) / 2.0;
  const double blade = disk.radius - halfExtent;
  const double axisWl = (sec.starboard.back().z + p0.z) / 2.0;
  disk.axis = {fs, p0.y, axisWl};

  const int nr = radial + 1;
  std::vector<double> stations(static_cast<size_t>(nr));
  stations[0] = 0.0;
  stations.back() = 1.0;
  if (nr > 2) {
    stations[1] = 1.0;
    BunchSpacing(stations, 0, r.c(ConstSlot::Ccc));
  }

  std::vector<Point3> fore(static_cast<size_t>(nr)), aft(static_cast<size_t>(nr));
  fore[0] = aft[0] = p0;
  for (int k = 1; k < nr; ++k) {
    const double s = stations[static_cast<size_t>(k)];
    const double h = PropDiskThickness(s) * blade;
    fore[static_cast<size_t>(k)] = {p0.x - h, p0.y, p0.z - s * blade};
    aft[static_cast<size_t>(k)] = {p0.x + h, p0.y, p0.z - s * blade};
  }

  // With 4 sectors the step is 45 degrees: half a turn takes 5 rows, 0 to 180 degrees, and a whole
  // turn 9 rows, 0 to 360.
  const int rows = disk.half ? sectors + 1 : 2 * sectors + 1;
  const double step = std::numbers::pi / sectors;
  BusyScope busy;
  for (int s = 0; s < rows; ++s) {
    if (StopRequested()) {
      disk = PropDiskShape{};
      return 0;
    }
    std::vector<Point3> f(fore.size()), a(aft.size());
    for (size_t k = 0; k < fore.size(); ++k) {
      f[k] = Turned(fore[k], p0.y, axisWl, s * step);
      a[k] = Turned(aft[k], p0.y, axisWl, s * step);
    }
    // The closing row copies the first, since points turned by a full 360 degrees would miss it by
    // rounding.
    if (!disk.half && s == rows - 1) {
      f = disk.fore.front();
      a = disk.aft.front();
    } else {
      // The turned hub is replaced because the section need not be round. In a whole turn of 4
      // sectors, rows 0 to 4 take starboard points 0 to 4, and rows 5 to 7 walk the port list back
      // from 3 to 1.
      const bool starboard = disk.half || s <= rows / 2;
      f[0] = a[0] = starboard ? sec.starboard[static_cast<size_t>(s)] : sec.port[static_cast<size_t>(rows - s - 1)];
    }
    disk.fore.push_back(std::move(f));
    disk.aft.push_back(std::move(a));
  }
  return 1;
}

namespace {

// False when Esc or a close stopped it after a section.
bool WriteFace(std::FILE* f, const std::vector<std::vector<Point3>>& face, int irev, const char* name, int form,
               RowFormat rows) {
  std::string line = std::string("  ") + name;
  PutPatch1(f, irev, 1, 1, 0, line, form);
  for (size_t s = 0; s < face.size(); ++s) {
    PutSect1(f, s + 1 == face.size() ? 3 : 0, 0, 0, form);
    PutPointRows(f, face[s].data(), nullptr, static_cast<int>(face[s].size()), rows.width, rows.decimals, form);
    PutBpnode(f, 3, 0, form);
    if (StopRequested()) return false;
  }
  if (form == PatchForms::Namelist) std::fputs("\n", f);
  return true;
}

}  // namespace

bool WritePropDisk(std::FILE* f, const PropDiskShape& disk, int form, RowFormat rows) {
  BusyScope busy;
  // Both faces list rows and points in the same order though they look opposite ways, so irev
  // differs: -1 fore, 0 aft. A stop in the fore face skips the aft one.
  if (!WriteFace(f, disk.fore, -1, "PROP DISK FORE FACE", form, rows) ||
      !WriteFace(f, disk.aft, 0, "PROP DISK AFT FACE", form, rows))
    return false;
  if (form != PatchForms::FixedColumn) return true;
  std::string wake = "PROP DISK WAKE";
  PutWake1(f, 1, 1, 0, 1, wake, form);
  PutWake2(f, 1, 4, 1, 0, 1, form);
  std::fprintf(f, "%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f%5d%5d%5d%5d\n", 20.0 * disk.radius, 0.0, 0.0, 1.0, 0.0,
               0.0, 4, 3, 20, 3);
  return true;
}

}  // namespace vx
