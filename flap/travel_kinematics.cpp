/*
 * Keeps the geometry of a flap's travel consistent on two tracks, the master at travel[0] and the
 * slave at travel[1]. An edit writes leading edges and incidences into the segments, then
 * UpdateTrack derives the pivots, rod ends, actuator lengths and fractions from them. The slave is
 * not edited by adding or deleting settings; CopyInboardToOutboard rebuilds it from the master, so
 * it has to run after the master is up to date. InitTravel shows the full order: sections and
 * lips, nested flap, master defaults, then the slave.
 */
#include "flap/travel_kinematics.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "flap/nose_offsets.h"
#include "flap/sections_at.h"
#include "formats/sd_file.h"
#include "formats/text_lines.h"
#include "model/filenames.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/strformat.h"
#include "wingshape/wingsec.h"

namespace vx {

namespace {

// Incidences are stored in degrees and divided by this only where RotatePts and ArcCentre are
// called.
constexpr double kDegPerRad = 57.29577951308;

Point2 Minus(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
Point2 Plus(const Point2& a, const Point2& b) { return {a.x + b.x, a.y + b.y}; }
double Length(const Point2& v) { return std::hypot(v.x, v.y); }

}  // namespace

Point2 TurnedAbout(const Point2& p, const Point2& c, double degrees) {
  Point2 out = p;
  RotatePts(std::span<const Point2>(&p, 1), std::span<Point2>(&out, 1), c, degrees / kDegPerRad);
  return out;
}

// The difference is signed, so 10 to 5 degrees gives -5 and counts as straight. CarriedPoint does
// not use this test: it compares for exact equality, so a falling incidence still goes through
// ArcCentre there.
bool IsStraightMove(double startIncidence, double endIncidence) {
  return endIncidence - startIncidence < StraightIncidenceStep;
}

Point2 CarriedPoint(const Point2& p, const Point2& le0, double inc0, const Point2& le1, double inc1) {
  if (inc1 == inc0) return Plus(p, Minus(le1, le0));
  Point2 centre;
  // A return of 0.0 is taken as no usable centre, and the point is then shifted with the leading
  // edge as for equal incidences.
  if (ArcCentre(le0, inc0 / kDegPerRad, le1, inc1 / kDegPerRad, centre) == 0.0) return Plus(p, Minus(le1, le0));
  return TurnedAbout(p, centre, inc1 - inc0);
}

// Works straight from the nested pose without needing ArcCentre, so it also serves a pose that is
// not one of the track's settings. A track without segments has no nested pose to turn from and
// gives back the nested rod end.
Point2 RodEndAtSetting(const FlapTrack& track, double incidence, const Point2& le) {
  if (track.Segments.empty()) return track.RodEnd;
  const TravelSegment& first = track.Segments.front();
  const Point2 turned = TurnedAbout(track.RodEnd, first.StartLE, incidence - first.StartIncidence);
  return Plus(turned, Minus(le, first.StartLE));
}

// Only StartLE is chained from segment to segment here. StartIncidence is taken as it stands, so
// whoever changes a segment's EndIncidence must also write it into the next segment's
// StartIncidence before calling.
bool UpdateTrack(FlapTrack& track) {
  std::vector<TravelSegment>& seg = track.Segments;
  if (seg.empty()) return true;
  // Every rod end below is carried from this nested pose in one step, not from the previous
  // setting, so rounding does not build up along the travel.
  const Point2 nestedLE = seg.front().StartLE;
  const double nestedIncidence = seg.front().StartIncidence;
  std::vector<double> lengths(seg.size());
  for (size_t k = 0; k < seg.size(); ++k) {
    TravelSegment& s = seg[k];
    if (k > 0) s.StartLE = seg[k - 1].EndLE;
    s.StartLERel = track.Relative(s.StartLE);
    s.EndLERel = track.Relative(s.EndLE);
    s.Straight = IsStraightMove(s.StartIncidence, s.EndIncidence) ? 1 : 0;
    if (s.Straight) {
      s.Pivot = s.PivotRel = Point2{};
    } else {
      Point2 centre;
      // Pivot is written only when a centre is found; otherwise it keeps its earlier value, and
      // PivotRel is derived from that.
      if (ArcCentre(s.StartLE, s.StartIncidence / kDegPerRad, s.EndLE, s.EndIncidence / kDegPerRad, centre) != 0.0)
        s.Pivot = centre;
      s.PivotRel = track.Relative(s.Pivot);
    }
    s.RodEndAtEnd = CarriedPoint(track.RodEnd, nestedLE, nestedIncidence, s.EndLE, s.EndIncidence);
    s.RodEndAtEndRel = track.Relative(s.RodEndAtEnd);
    lengths[k] = Length(Minus(s.RodEndAtEnd, track.ActuatorPivot));
  }
  track.RodEndRel = track.Relative(track.RodEnd);
  track.ActuatorPivotRel = track.Relative(track.ActuatorPivot);
  // Only the x parts of the relative lips are refreshed here; SetTrackLips writes both
  // coordinates.
  track.UpperLipRel.x = track.Relative(track.UpperLip).x;
  track.LowerLipRel.x = track.Relative(track.LowerLip).x;
  track.ActuatorLength = Length(Minus(track.ActuatorPivot, track.RodEnd));
  // The stroke is the actuator's length at the last setting less its length with the flap nested.
  // With a nested length of 100 and lengths of 110 and 120 at two settings, the stroke is 20 and
  // the fractions are 0.5 and 1. Fractions are not clamped, so a middle setting that needs a
  // longer actuator than the last one gets more than 1.
  const double stroke = lengths.back() - track.ActuatorLength;
  for (size_t k = 0; k + 1 < seg.size(); ++k)
    seg[k].TravelFraction = stroke == 0.0 ? 0.0 : (lengths[k] - track.ActuatorLength) / stroke;
  seg.back().TravelFraction = 1.0;
  return stroke != 0.0;
}

bool SetNestedFlap(FlapTrack& track, const Point2& le, double incidence, int decimals) {
  if (track.Segments.empty()) return true;
  TravelSegment& first = track.Segments.front();
  // Comparing the printed text applies the same rounding as a file would: at 3 decimals 1.2341 and
  // 1.2344 both write as 1.234 and match.
  auto written = [decimals](double a, double b) {
    return StrFormat("%.*f", decimals, a) == StrFormat("%.*f", decimals, b);
  };
  const bool filed =
      written(first.StartLE.x, le.x) && written(first.StartLE.y, le.y) && written(first.StartIncidence, incidence);
  // The copy has to be taken before UpdateTrack, which overwrites the pivots and fractions that
  // may be put back below.
  const std::vector<TravelSegment> before = track.Segments;
  first.StartLE = le;
  first.StartIncidence = incidence;
  const bool moves = UpdateTrack(track);
  if (!filed) return moves;
  // UpdateTrack never changes the segment count, so the indices still match. A pivot is put back
  // only where the segment was and still is a rotation; a straight one keeps the zero pivot just
  // given to it.
  for (size_t k = 0; k < before.size(); ++k) {
    TravelSegment& s = track.Segments[k];
    s.TravelFraction = before[k].TravelFraction;
    if (!s.Straight && !before[k].Straight) {
      s.Pivot = before[k].Pivot;
      s.PivotRel = track.Relative(s.Pivot);
    }
  }
  return moves;
}

bool CopyInboardToOutboard(FlapTravel& travel, const FlapSectionSource& sectionAt, const FlapPrompts& prompts) {
  const FlapTrack& m = travel[0];
  FlapTrack& s = travel[1];
  if (m.Segments.empty()) return false;
  const size_t n = m.Segments.size(), last = n - 1;
  if (s.Segments.size() != n) {
    // The slave's last segment is its full-flap setting, so it is carried over to the new last
    // place; a plain resize would drop it or leave it in the middle.
    const TravelSegment end = s.Segments.empty() ? TravelSegment{} : s.Segments.back();
    s.Segments.resize(n);
    s.Segments[last] = end;
  }
  std::vector<Point2> ms, ss;
  if (!sectionAt(m.TrackBL, ms) || !sectionAt(s.TrackBL, ss)) return false;

  const double s0 = s.Segments[0].StartIncidence, m0 = m.Segments[0].StartIncidence;
  for (size_t k = 0; k < n; ++k) {
    TravelSegment& t = s.Segments[k];
    // Incidence changes are copied, not incidences: with the master nested at 2 and the slave at
    // 3, a master setting of 30 becomes 31. Line by line the next segment's start follows from
    // this end, which UpdateTrack would not do.
    t.EndIncidence = m.Segments[k].EndIncidence - m0 + s0;
    t.TravelFraction = m.Segments[k].TravelFraction;
    if (k > 0) t.StartIncidence = s.Segments[k - 1].EndIncidence;
    t.Straight = m.Segments[k].Straight;
  }
  const double scale = m.MainChord == 0.0 ? 0.0 : s.MainChord / m.MainChord;
  // The master's leading edge at setting k placed on the slave: relative to
  // the upper lip, less the nose offset, scaled by the chords.
  auto placed = [&](size_t k) {
    // Needs the slave's EndIncidence from the loop above. In x, with the master's leading edge at
    // 98, its lip at 100 and a nose offset of 1, the distance is -3; a scale of 0.8 makes it -2.4,
    // and a slave offset of 0.9 and lip at 80 give 78.5.
    const Point2 mn = NoseOffsets(ms, m.Segments[k].EndIncidence);
    const Point2 sn = NoseOffsets(ss, s.Segments[k].EndIncidence);
    const Point2 rel = Minus(Minus(m.Segments[k].EndLE, m.UpperLip), mn);
    return Point2{rel.x * scale + sn.x + s.UpperLip.x, rel.y * scale + sn.y + s.UpperLip.y};
  };

  // The last setting comes first because the slave's stroke, on which the other settings depend,
  // is measured from it.
  TravelSegment& full = s.Segments[last];
  full.EndLE = placed(last);
  const Point2 nestedLE = s.Segments[0].StartLE;
  full.RodEndAtEnd = CarriedPoint(s.RodEnd, nestedLE, s0, full.EndLE, full.EndIncidence);
  full.TravelFraction = 1.0;
  const double retracted = Length(Minus(s.ActuatorPivot, s.RodEnd));
  const double stroke = Length(Minus(s.ActuatorPivot, full.RodEndAtEnd)) - retracted;

  for (size_t k = 0; k + 1 < n; ++k) {
    TravelSegment& t = s.Segments[k];
    // With a retracted length of 50, a stroke of 20 and a fraction of 0.25, the actuator must be
    // 55 long here.
    const double length = retracted + stroke * t.TravelFraction;
    // Only the height is taken from the scaled master position; the x follows from the actuator
    // length below.
    const double y = placed(k).y;
    const double turn = t.EndIncidence - s0;
    // The vector from the leading edge to the rod end once the flap has turned. It does not depend
    // on where the leading edge lies, so it can be used before its x is known.
    const Point2 offset = turn == 0.0 ? Minus(s.RodEnd, nestedLE)
                                      : Minus(TurnedAbout(s.RodEnd, nestedLE, turn), nestedLE);
    const double rodY = y + offset.y;
    std::array<Point2, 2> hits;
    // Two points either side of the pivot define the horizontal line at the rod end's height; the
    // rod end lies where that line meets the circle of the actuator's length.
    const Point2 a{s.ActuatorPivot.x - 1.0, rodY}, b{s.ActuatorPivot.x + 1.0, rodY};
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(length > 0.0) || LineCircleInt(a, b, s.ActuatorPivot, length, nullptr, hits) == 0) {
      prompts.ask("Geometry error in CopyInboardToOutboard()\nUnable to continue");
      return false;
    }
    t.RodEndAtEnd = hits[0];  // the crossing aft of the pivot
    // Going back from the rod end to the leading edge: a rod end at x 60 with an offset of -5 puts
    // the leading edge at 65.
    t.EndLE = {hits[0].x - offset.x, y};
    s.Segments[k + 1].StartLE = t.EndLE;
  }
  // Derives the straight flags, pivots, rod ends and fractions afresh from the leading edges just
  // found, replacing the values copied from the master.
  UpdateTrack(s);
  return true;
}

// The result counts settings as ReplaceSetting and DeleteSetting do, from 1 for the end of the
// first segment. Those two refuse 0, which stands for the nested flap and is also returned for a
// track without segments.
int NearestSetting(const FlapTrack& track, const Point2& p) {
  if (track.Segments.empty()) return 0;
  int best = 0;
  double bestDistance = Length(Minus(track.Segments.front().StartLE, p));
  for (size_t k = 0; k < track.Segments.size(); ++k) {
    const double d = Length(Minus(track.Segments[k].EndLE, p));
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(k) + 1;
    }
  }
  return best;
}

bool AddSetting(FlapTrack& track, bool slave, const Point2& le, double incidence, const FlapPrompts& prompts) {
  if (slave) {
    prompts.ask("You cannot add a setting to the outboard track");
    return false;
  }
  std::vector<TravelSegment>& seg = track.Segments;
  if (seg.empty() || !(le.x > seg.front().StartLE.x)) {
    prompts.show("Invalid setting");
    return false;
  }
  // Stays at the segment count when no segment spans the new x, which marks the setting as lying
  // beyond them.
  size_t at = seg.size();
  for (size_t k = 0; k < seg.size(); ++k) {
    if (seg[k].EndLE.x == le.x) {
      prompts.show("Error: this setting exactly coincides with another");
      return false;
    }
    // The smaller and larger x are sorted out first because a segment may run forward as well as
    // aft.
    if (le.x >= std::min(seg[k].StartLE.x, seg[k].EndLE.x) && le.x <= std::max(seg[k].StartLE.x, seg[k].EndLE.x)) {
      at = k;
      break;
    }
  }
  if (at == seg.size()) {
    // Aft of every setting: a new last segment from the old last setting.
    TravelSegment next;
    next.StartLE = seg.back().EndLE;
    next.StartIncidence = seg.back().EndIncidence;
    next.EndLE = le;
    next.EndIncidence = incidence;
    seg.push_back(next);
  } else {
    // Splits the segment in two: one from x 0 to 10 split at 4 becomes 0 to 4 and 4 to 10. The
    // copy is made before the first half is shortened, so the second half keeps the old end and
    // its incidence.
    TravelSegment second = seg[at];
    second.StartLE = le;
    second.StartIncidence = incidence;
    seg[at].EndLE = le;
    seg[at].EndIncidence = incidence;
    seg[at].Straight = IsStraightMove(seg[at].StartIncidence, incidence) ? 1 : 0;
    seg.insert(seg.begin() + static_cast<long>(at) + 1, second);
  }
  UpdateTrack(track);
  return true;
}

// Setting 0, the nested flap, is refused here; SetNestedFlap changes that one.
bool ReplaceSetting(FlapTrack& track, int setting, const Point2& le, double incidence) {
  std::vector<TravelSegment>& seg = track.Segments;
  if (setting < 1 || setting > static_cast<int>(seg.size())) return false;
  const size_t k = static_cast<size_t>(setting - 1);
  seg[k].EndLE = le;
  seg[k].EndIncidence = incidence;
  // The next segment must take the new incidence as its start here, since UpdateTrack passes on
  // only the leading edge.
  if (k + 1 < seg.size()) {
    seg[k + 1].StartLE = le;
    seg[k + 1].StartIncidence = incidence;
  }
  seg[k].Straight = IsStraightMove(seg[k].StartIncidence, incidence) ? 1 : 0;
  UpdateTrack(track);
  return true;
}

bool DeleteSetting(FlapTrack& track, bool slave, int setting, const FlapPrompts& prompts) {
  if (slave) {
    prompts.ask("You cannot delete a setting from the outboard track");
    return false;
  }
  std::vector<TravelSegment>& seg = track.Segments;
  const int n = static_cast<int>(seg.size());
  // At least one segment has to remain, so the only setting of a track cannot be deleted.
  if (setting < 1 || setting > n || n < 2) return false;
  const size_t s = static_cast<size_t>(setting);
  // Deleting setting 1 of 2 makes segment 0 end where segment 1 ended, after which segment 1 is
  // erased. The segment after the erased one already starts at that end, so its start needs no
  // change.
  if (setting < n) {
    // Segment s - 1 runs on to the end of segment s, which goes.
    seg[s - 1].EndLE = seg[s].EndLE;
    seg[s - 1].EndIncidence = seg[s].EndIncidence;
    seg.erase(seg.begin() + static_cast<long>(s));
    seg[s - 1].Straight = IsStraightMove(seg[s - 1].StartIncidence, seg[s - 1].EndIncidence) ? 1 : 0;
  } else {
    // The setting before becomes the full-flap one, and UpdateTrack gives it the fraction 1.
    seg.pop_back();
  }
  UpdateTrack(track);
  return true;
}

int TrimToLips(std::vector<Point2>& section, double upperLipX, double lowerLipX) {
  if (section.size() < 59) return static_cast<int>(section.size());
  const std::span<const Point2> all(section);
  const std::span<const Point2> upper = all.subspan(0, 29), lower = all.subspan(29, 29);
  auto lip = [](std::span<const Point2> surface, const Point2& te, double x) {
    if (x >= te.x) return te;
    double y = te.y;
    Curint(surface, x, y);
    return Point2{x, y};
  };
  // Both lips must be found before the section is replaced at the end, as the spans look into its
  // storage.
  const Point2 up = lip(upper, section[0], upperLipX);
  const Point2 low = lip(lower, section[58], lowerLipX);
  std::vector<Point2> out{up};
  // The strict comparison drops a point lying exactly at the lip's x, so the lip is not doubled:
  // points at 100, 90 and 80 with a lip at 90 leave 90 and 80.
  for (size_t i = 0; i <= 29; ++i)
    if (section[i].x < up.x) out.push_back(section[i]);
  for (size_t i = 30; i < 59; ++i)
    if (section[i].x < low.x) out.push_back(section[i]);
  out.push_back(low);
  section = std::move(out);
  return static_cast<int>(section.size());
}

int TrackSection(const Wing& wing, double bl, const DirSettings& dirs, const FlapPrompts& prompts,
                 TrackSectionResult& out) {
  // Cleared first, so a failed call leaves an empty result and not an earlier track's section.
  out = TrackSectionResult{};
  SectionAt at;
  if (WingSectionAt(wing, bl, dirs, prompts, at) < 59) return 0;
  out.points = std::move(at.points);
  out.le = out.points[29];
  out.te = at.te;
  out.incidence = at.rib.incidence;
  out.chord = at.chord;
  return 1;
}

int FlapLipsAt(const Wing& flapWing, double bl, const DirSettings& dirs, const FlapPrompts& prompts, double& upper,
               double& lower) {
  if (flapWing.breaks.size() < 2) return 0;
  const int panel = FindPanel(flapWing, bl);
  const bool vertical = flapWing.spanAxis != 0;
  double station[2], up[2], low[2];
  for (int i = 0; i < 2; ++i) {
    const WingBreak& b = flapWing.breaks[static_cast<size_t>(panel + i)];
    // The name is cut at its first dot, so TIP.DAT becomes TIP.SD, and a name without a dot is
    // kept whole. It is joined directly to the directory, which must therefore end in its own
    // separator.
    std::string name = dirs.current.sd + b.sectionFile.substr(0, b.sectionFile.find('.')) + ".SD";
    Point2 u, l;
    if (!ReadSdLips(name, u, l)) return 0;
    station[i] = vertical ? b.axis.z : b.axis.y;
    WingBreak rib;
    if (RibAt(flapWing, station[i], rib, false, true, dirs, prompts) <= 0) return 0;
    // Turns a chord fraction into a station: 0.9 of a chord of 200 on a rib whose leading edge is
    // at 1000 gives 1180. Interpolating these stations and not the fractions takes in each rib's
    // own chord and sweep.
    up[i] = rib.chord * u.x + rib.leadingEdge.x;
    low[i] = rib.chord * l.x + rib.leadingEdge.x;
  }
  WingBreak here;
  if (RibAt(flapWing, bl, here, false, true, dirs, prompts) <= 0) return 0;
  upper = std::min(Interp(station[0], up[0], station[1], up[1], bl), here.trailingEdge.x);
  lower = std::min(Interp(station[0], low[0], station[1], low[1], bl), here.trailingEdge.x);
  return 1;
}

void SetTrackLips(FlapTrack& track, const TrackSectionResult& section, double upperStation, double lowerStation) {
  const std::span<const Point2> all(section.points);
  auto at = [&](std::span<const Point2> surface, double x) {
    double y = section.te.y;
    if (std::fabs(x - section.te.x) >= 0.001) Curint(surface, x, y);
    return Point2{x, y};
  };
  // The sign of the setback does not matter, it moves the lip forward either way: a station of 120
  // with a setback of 2 or -2 gives 118. The limit to the trailing edge is applied after the
  // setback.
  track.UpperLip = at(all.subspan(0, 29), std::min(upperStation - std::fabs(track.LipSetback), section.te.x));
  track.LowerLip = at(all.subspan(29, 29), std::min(lowerStation, section.te.x));
  track.UpperLipRel = track.Relative(track.UpperLip);
  track.LowerLipRel = track.Relative(track.LowerLip);
}

void DefaultMasterSettings(FlapTrack& m) {
  // The nested pose is copied out before assign clears the segments that hold it.
  const TravelSegment nested = m.Segments.empty() ? TravelSegment{} : m.Segments.front();
  m.Segments.assign(2, TravelSegment{});
  const double c = m.MainChord;
  TravelSegment& s0 = m.Segments[0];
  TravelSegment& s1 = m.Segments[1];
  s0.StartLE = nested.StartLE;
  s0.StartIncidence = nested.StartIncidence;
  s0.EndIncidence = 10;
  s1.StartIncidence = 10;
  s1.EndIncidence = 30;
  // Must be set before the first segment's end, whose x depends on it. With a chord of 100, the
  // lip at (90, 4) and the nested x at 80, this is (89.5, 2.5); the first setting then gets the
  // larger of 87 and 84.75, so it lies at (87, 2).
  s1.EndLE = {m.UpperLip.x - 0.005 * c, m.UpperLip.y - 0.015 * c};
  s0.EndLE = {std::max(m.UpperLip.x - 0.03 * c, (s0.StartLE.x + s1.EndLE.x) / 2), m.UpperLip.y - 0.02 * c};
  UpdateTrack(m);
}

// Returns 0 as soon as a step fails, leaving the tracks as far as they were built.
int InitTravel(const TravelSetup& setup, FlapTravel& travel, const FlapPrompts& prompts) {
  auto baseName = [](const std::string& path) {
    std::string name = FileNamePart(path);
    return ToUpper(name.substr(0, name.find('.')));
  };
  // The slave first, then the master.
  for (int t = 1; t >= 0; --t) {
    FlapTrack& k = travel[static_cast<size_t>(t)];
    k = FlapTrack{};
    k.WingName = baseName(setup.wingPath);
    k.FlapName = baseName(setup.flapPath);
    k.TrackBL = setup.bls[static_cast<size_t>(t)];
    k.LipSetback = setup.setbacks[static_cast<size_t>(t)];
    TrackSectionResult section;
    if (!setup.wing || !setup.flapWing || !TrackSection(*setup.wing, k.TrackBL, setup.dirs, prompts, section)) return 0;
    k.MainLE = section.le;
    k.WingIncidence = section.incidence;
    k.MainChord = section.chord;
    k.ActuatorPivot = k.MainLE;
    k.ActuatorPivotRel = Point2{};
    double upper = 0.0, lower = 0.0;
    if (!FlapLipsAt(*setup.flapWing, k.TrackBL, setup.dirs, prompts, upper, lower)) return 0;
    SetTrackLips(k, section, upper, lower);
    FlapSectionAtResult flap;
    if (!FlapSectionAt(*setup.flapWing, k.TrackBL, setup.dirs, prompts, Point2{}, flap)) return 0;
    // The nested flap is the designed one: its nose and incidence in the
    // chord plane as the flap section there has them, so that the laid-flat
    // section placed there gives the section back.
    TravelSegment first;
    first.StartLE = flap.nose;
    first.StartIncidence = flap.incidence;
    first.EndLE = first.StartLE;
    first.EndIncidence = first.StartIncidence;
    // Both segments start as zero-length moves at the nested pose. The master's are replaced by
    // DefaultMasterSettings, which keeps that pose; the slave's give CopyInboardToOutboard its
    // nested start and already match the master's count of two.
    k.Segments.assign(2, TravelSegment{});
    k.Segments[0] = first;
    k.Segments[1].StartLE = first.StartLE;
    k.Segments[1].StartIncidence = first.StartIncidence;
    k.Segments[1].EndLE = first.StartLE;
    k.Segments[1].EndIncidence = first.StartIncidence;
    k.RodEnd = first.StartLE;
    k.ActuatorLength = std::hypot(k.RodEnd.x - k.ActuatorPivot.x, k.RodEnd.y - k.ActuatorPivot.y);
  }
  DefaultMasterSettings(travel[0]);
  const Wing& flapWing = *setup.flapWing;
  const DirSettings dirs = setup.dirs;
  // Runs after the master's defaults because it reads their leading edges and fractions. Its
  // result is not passed on: the return is 1 even when the slave could only be derived in part.
  CopyInboardToOutboard(travel, [&](double bl, std::vector<Point2>& section) {
    FlapSectionAtResult flap;
    if (!FlapSectionAt(flapWing, bl, dirs, prompts, Point2{}, flap)) return false;
    section = flap.points;
    return true;
  }, prompts);
  return 1;
}

}  // namespace vx
