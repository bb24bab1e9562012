#include "body/surf_vol.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "model/outline_sides.h"
#include "platform/messages.h"

namespace vx {

namespace {

// One run of consecutive outline points under the waterline: points
// first..end-1, entered and left at the two crossings.
struct Run {
  std::size_t first = 0;
  std::size_t end = 0;
  Point2 entry;
  Point2 exit;
  bool open = true;
};

// Girth of the run's wetted length, with its moments: the polygon's
// perimeter without the waterline chord that closes it.
void AddRun(std::span<const Point2> polygon, const Run& run, SectionProps& below) {
  const SectionProps p = OutlineProps(polygon);
  const double chord = Dist2(run.entry, run.exit);
  const Point2 mid = MidPt(run.entry, run.exit);
  below.girth += p.girth - chord;
  below.area += p.area;
  below.areaMomentBL += p.areaMomentBL;
  below.areaMomentWL += p.areaMomentWL;
  below.girthMomentBL += p.girthMomentBL - chord * mid.x;
  below.girthMomentWL += p.girthMomentWL - chord * mid.y;
}

}  // namespace

SectionProps OutlineProps(std::span<const Point2> o, OutlineSides* sides) {
  SectionProps r;
  if (o.size() < 4) {
    if (sides) sides->clear();
    return r;
  }
  // The sums run in order round the outline. The caller's lists are
  // resized as they stand, so that only a grown part is filled before it is
  // written over.
  const std::size_t count = o.size() - 1;
  if (sides) {
    sides->lengths.resize(count);
    sides->before.resize(count + 1);
  }
  double len = 0, mx = 0, my = 0, twiceArea = 0, cx = 0, cy = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const Point2& a = o[j];
    const Point2& b = o[j + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    const double cross = a.x * b.y - b.x * a.y;
    if (sides) {
      sides->lengths[j] = l;
      sides->before[j] = len;
    }
    len += l;
    mx += (a.x + b.x) / 2 * l;
    my += (a.y + b.y) / 2 * l;
    twiceArea += cross;
    cx += (a.x + b.x) * cross;
    cy += (a.y + b.y) * cross;
  }
  if (sides) sides->before[count] = len;
  r.girth = len;
  r.girthMomentBL = mx;
  r.girthMomentWL = my;
  // Either orientation gives a positive area; the moments follow its sign.
  r.area = std::fabs(twiceArea) / 2;
  if (twiceArea != 0) {
    const double sign = twiceArea > 0 ? 1.0 : -1.0;
    r.areaMomentBL = sign * cx / 6;
    r.areaMomentWL = sign * cy / 6;
  }
  return r;
}

void SectionOutline(std::span<const Point3> starboard, std::span<const Point3> port,
                    std::vector<Point2>& outline, std::size_t& top) {
  top = 0;
  if (starboard.empty()) {
    outline.clear();
    return;
  }
  // The outline is written in place: resized as it stands (only a grown
  // part is filled), with room for the point that closes it.
  // The port side comes back after the starboard side, without its last
  // point where the sides meet there (the top of the centreline); where
  // they end apart (an outline that does not reach the centreline at its
  // top) that point stays, and the outline is closed across between them.
  const std::size_t sb = starboard.size();
  const std::size_t up = port.size() - (SidesMeetAtEnd(starboard, port) ? 1 : 0);
  const std::size_t n = sb + up;
  outline.resize(n + 1);
  Point2* out = outline.data();
  for (std::size_t i = 0; i < sb; ++i) out[i] = {starboard[i].y, starboard[i].z};
  top = sb - 1;
  if (up > 0) {
    for (std::size_t i = 0; i < up; ++i) out[sb + i] = {port[up - 1 - i].y, port[up - 1 - i].z};
  } else {
    // A whole outline in the starboard list: its top is its highest point.
    top = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (out[i].y > out[top].y) top = i;
  }
  // Sides that do not meet at the keel are closed there.
  const Point2 first = out[0];
  if (out[n - 1].x != first.x || out[n - 1].y != first.y)
    out[n] = first;
  else
    outline.resize(n);
}

namespace {

int MeasureSection(std::vector<Point3>& starboard, std::vector<Point3>& port, Records& records,
                   SectionProps& complete, SectionProps& below, const SectionSketch* sketch,
                   std::vector<Point2>* outlineOut, OutlineSides* sides) {
  complete = {};
  below = {};
  const double wl = records.c(ConstSlot::Waterline);
  const bool haveWL = wl != NoVal;
  double& heel = records.c(ConstSlot::Heel);
  if (heel != 0) {
    if (!haveWL) {
      heel = 0;
    } else if (!starboard.empty()) {
      const Point2 centre{starboard[0].y, wl};
      RotatePtsYZ(starboard, starboard, centre, heel);
      RotatePtsYZ(port, port, centre, heel);
    }
  }

  // The outline is built where the caller keeps it, when it asks for it.
  std::vector<Point2> own;
  std::vector<Point2>& outline = outlineOut ? *outlineOut : own;
  std::size_t top = 0;
  try {
    SectionOutline(starboard, port, outline, top);
  } catch (const std::bad_alloc&) {
    outline.clear();
    if (sides) sides->clear();
    ShowMessage("Insufficient RAM space");
    return 0;
  }
  if (outline.empty()) {
    if (sides) sides->clear();
    return 0;
  }
  const bool draw = sketch != nullptr && *sketch && records.option(OptionSlot::ReportMode) != 0 &&
                    records.option(OptionSlot::WaterlineSearch) == 0;

  // The extremes are kept in registers: taken through std::min's
  // reference they were stored and read back at every point.
  double lowest = outline[0].y, minBL = outline[0].x, maxBL = outline[0].x;
  for (const Point2& p : outline) {
    lowest = p.y < lowest ? p.y : lowest;
    minBL = p.x < minBL ? p.x : minBL;
    maxBL = maxBL < p.x ? p.x : maxBL;
  }
  below.lowestWL = lowest;
  if (draw) (*sketch)(outline, 7);
  complete = OutlineProps(outline, sides);
  if (!haveWL) {
    below.waterlineBeam = maxBL - minBL;
    return 0;
  }
  const double draft = std::max(wl - lowest, 0.0);
  below.draft = draft;
  if (!(wl > lowest)) return 0;

  // The walk round the outline, opening a run where it goes under the
  // waterline and closing it where it comes up again. A point exactly on
  // the waterline neither opens nor closes a run.
  const std::size_t n = outline.size();
  auto crossing = [&](std::size_t i) {
    const Point2& a = outline[i - 1];
    const Point2& b = outline[i];
    return Point2{Interp(a.y, a.x, b.y, b.x, wl), wl};
  };
  std::vector<Run> runs;
  runs.reserve(4);
  const bool startedBelow = outline[0].y < wl;
  bool under = startedBelow;
  bool crossed = false;
  if (startedBelow) runs.push_back(Run{});
  for (std::size_t i = 1; i < n; ++i) {
    const double y = outline[i].y;
    if (!under && y < wl) {
      Run r;
      r.first = i;
      r.entry = crossing(i);
      runs.push_back(r);
      under = true;
      crossed = true;
    } else if (under && y > wl) {
      Run& r = runs.back();
      r.end = i;
      r.exit = crossing(i);
      r.open = false;
      under = false;
      crossed = true;
    }
  }
  if (!crossed) {
    // The whole outline lies under the waterline.
    const double lowestWL = below.lowestWL;
    below = complete;
    below.lowestWL = lowestWL;
    below.waterlineWidth = 0;
    below.waterlineBeam = 0;
    below.draft = draft;
    return 1;
  }

  bool joined = false;
  if (startedBelow && runs.size() > 1 && runs.back().open) {
    // The run still open at the end goes on into the first one.
    runs.front().first = runs.back().first;
    runs.front().entry = runs.back().entry;
    runs.pop_back();
    joined = true;
  }
  // An outline that starts exactly on the waterline ends there too: the run
  // still open comes up at the first of the points that end the outline on
  // the waterline.
  if (runs.back().open) {
    Run& r = runs.back();
    std::size_t e = n - 1;
    while (e > r.first && outline[e - 1].y == wl) --e;
    r.end = e;
    r.exit = outline[e];
    r.open = false;
  }

  std::vector<Point2> polygon;
  double minEntry = runs.front().entry.x, maxExit = runs.front().exit.x;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const Run& r = runs[k];
    polygon.clear();
    if (k == 0 && joined) {
      polygon.assign(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(r.end));
      polygon.push_back(r.exit);
      polygon.push_back(r.entry);
      polygon.insert(polygon.end(), outline.begin() + static_cast<std::ptrdiff_t>(r.first), outline.end());
    } else {
      polygon.push_back(r.entry);
      polygon.insert(polygon.end(), outline.begin() + static_cast<std::ptrdiff_t>(r.first),
                     outline.begin() + static_cast<std::ptrdiff_t>(r.end));
      polygon.push_back(r.exit);
      polygon.push_back(r.entry);
    }
    if (draw) (*sketch)(polygon, 9);
    AddRun(polygon, r, below);
    below.waterlineWidth += r.exit.x - r.entry.x;
    minEntry = std::min(minEntry, r.entry.x);
    maxExit = std::max(maxExit, r.exit.x);
  }
  below.waterlineBeam = maxExit - minEntry;
  return 1;
}

}  // namespace

int surf_vol(std::vector<Point3>& starboard, std::vector<Point3>& port, Records& records,
             SectionProps& complete, SectionProps& below, const SectionSketch* sketch,
             std::vector<Point2>* outlineOut, OutlineSides* sides) {
  const int wet = MeasureSection(starboard, port, records, complete, below, sketch, outlineOut, sides);
  // The integration takes the draft and beam from `below`; the records show
  // them too, as the section's outputs.
  records.c(ConstSlot::Draft) = below.draft;
  records.c(ConstSlot::WaterlineBeam) = below.waterlineBeam;
  return wet;
}

}  // namespace vx
