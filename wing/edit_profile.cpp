/*
 * Turns one airfoil section into another, or raw profile points into a section, without asking the
 * user anything. The operations work on a copy of the source points, and those that can fail fill
 * the result only on success. Several rely on the middle index being the leading edge, which is
 * why a respaced section has 2 * count - 1 points. For raw points, SettlePointsFlags() runs before
 * SectionFromPoints(), which then picks straight pieces, arc length or NormAirfoil.
 */
#include "wing/edit_profile.h"

#include <algorithm>
#include <cmath>

#include "formats/break_sections.h"
#include "geometry/airfoil.h"
#include "geometry/cosspace.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "platform/messages.h"

namespace vx {

namespace {

double Thickness(std::span<const Point2> points) {
  int index = 0;
  return MaxThickness(points, index);
}

}  // namespace

// Compares neighbours exactly, so a closed section whose first and last points agree does not
// count as a duplicate.
bool HasDuplicatePoint(std::span<const Point2> points) {
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) return true;
  return false;
}

ProfileResult InvertSection(const ProfileSection& s) {
  ProfileResult r{s.points, s.chord, s.tc};
  // Mirroring swaps the surfaces, and the reversal puts the new upper one first: end points (1,
  // 0.01) and (1, -0.02) become (1, 0.02) and (1, -0.01).
  ReversePts(r.points);
  for (Point2& p : r.points) p.y = -p.y;
  return r;
}

ProfileResult ReversePointOrder(const ProfileSection& s) {
  ProfileResult r{s.points, s.chord, s.tc};
  ReversePts(r.points);
  return r;
}

bool ChangeStationCount(const ProfileSection& s, int count, bool arcLength, ProfileResult& out) {
  if (count < 2) return false;
  std::vector<Point2> respaced;
  if (Reabsc(s.points, respaced, count, false, arcLength) != 2 * count - 1) return false;
  out = {std::move(respaced), 1.0, s.tc};
  return true;
}

bool ChangeTcRatio(const ProfileSection& s, double newTc, ProfileResult& out) {
  const double old = s.tc != 0.0 ? s.tc : Thickness(s.points);
  if (old == 0.0) {
    ShowMessage("Section has no thickness: its T/C ratio cannot be changed");
    return false;
  }
  if (!(newTc > 0.0)) {
    ShowMessage("New T/C must be greater than 0");
    return false;
  }
  ProfileResult r{s.points, s.chord, 0.0};
  // Going from 0.12 to 0.15 gives 1.25, so y = 0.06 becomes 0.075.
  const double factor = newTc / old;
  for (Point2& p : r.points) p.y *= factor;
  // Measured again, so the ratio returned is that of the points even when the file's ratio did not
  // match them.
  r.tc = Thickness(r.points);
  out = std::move(r);
  return true;
}

ProfileResult ChangeTeThickness(const ProfileSection& s, double thickness) {
  ProfileResult r{s.points, s.chord, 0.0};
  const int n = static_cast<int>(r.points.size());
  if (n >= 3) {
    const int h = n / 2;
    // Each surface takes half the change: from a gap of 0.002 to 0.01, d is 0.004, applied in full
    // at x = 1 and by half at x = 0.5. This presumes unit chord with the leading edge at x = 0.
    const double d = (thickness - (r.points[0].y - r.points[n - 1].y)) / 2;
    for (int i = 0; i < h; ++i) r.points[i].y += d * r.points[i].x;
    for (int i = h + 1; i < n; ++i) r.points[i].y -= d * r.points[i].x;
  }
  r.tc = Thickness(r.points);
  return r;
}

bool DeformSection(const ProfileSection& s, double exponent, bool foreOnly, ProfileResult& out) {
  if (!(exponent > 0.0)) {
    ShowMessage("Exponent must be greater than 0");
    return false;
  }
  ProfileResult r{s.points, s.chord, s.tc};
  if (Borfoil(r.points, exponent, foreOnly) != 1) return false;
  out = std::move(r);
  return true;
}

bool ConvertToReal(const ProfileSection& s, int stations, const ConvertSettings& settings,
                   ProfileResult& out) {
  const int m = 2 * stations - 1;
  std::vector<Point2> pts;
  if (stations == 30 && s.points.size() == 59) {
    pts = s.points;
  } else if (stations < 2 || Reabsc(s.points, pts, stations, true, false) != m) {
    return false;
  }
  const Point2 le = pts[static_cast<size_t>(m / 2)];
  ScalePts(pts, pts, settings.leadingEdge, le, {settings.chord, settings.chord});
  if (settings.fixed) {
    // Measured after scaling, so it is in the units of the steps: at chord 4 a large step of 0.5
    // is refused, as 5 exceeds 4, while 0.3 passes.
    const double chord = pts[0].x - pts[static_cast<size_t>(m / 2)].x;
    if (10 * settings.largeStep > chord || settings.smallStep > settings.largeStep) {
      ShowMessage("Use smaller steps");
      return false;
    }
  }
  out = {std::move(pts), settings.chord, s.tc};
  return true;
}

void SettlePointsFlags(PointsSettings& settings) {
  // Linear comes first: clearing radiusSensitive here is what leads on to the branch that sets
  // bunching to -1.
  if (settings.linear) settings.arcLength = settings.radiusSensitive = 0;
  if (settings.radiusSensitive)
    settings.arcLength = 1;
  else
    settings.bunching = -1.0;
}

namespace {

// The construction by straight pieces between the given points: 30 cosine
// stations per surface between the leading edge (the foremost point of the
// first falling run) and the trailing-edge midpoint, the section then turned
// so that the trailing-edge midpoint lies level with the leading edge, and
// scaled to unit chord. A lower-surface station aft of the last point lies
// on the last piece extended.
bool LinearSection(const std::vector<Point2>& p, std::vector<Point2>& out, double& chord) {
  const int c = static_cast<int>(p.size());
  // Stands when x falls to the end of the list; x values 1, 0.5, 0, 0.4, 1 give index 2.
  int le = c - 1;
  for (int i = 1; i < c; ++i)
    if (p[i].x >= p[i - 1].x) {
      le = i - 1;
      break;
    }
  chord = (p[0].x + p[c - 1].x) / 2 - p[le].x;
  if (chord == 0.0 || c < 2) {
    ShowMessage("Invalid input coordinates");
    return false;
  }
  const std::vector<double> t = CosSpace(30);
  std::vector<double> X(30);
  for (int j = 0; j < 30; ++j) X[j] = p[le].x + chord * t[j];
  std::vector<Point2> s(59);
  // Piece k joins points k - 1 and k. It only moves forward, through both loops, because the
  // stations run to the leading edge and back as the list does.
  int k = 1;
  for (int j = 29; j >= 0; --j) {
    while (k < c - 1 && X[j] < p[k].x) ++k;
    s[29 - j] = {X[j], Interp(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y, X[j])};
  }
  // Starts at 1 because the first loop has already written the leading edge to s[29].
  for (int j = 1; j < 30; ++j) {
    while (k < c - 1 && X[j] > p[k].x) ++k;
    s[29 + j] = {X[j], Interp(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y, X[j])};
  }
  const double dy = (s[0].y + s[58].y) / 2 - s[29].y;
  if (dy != 0.0) RotatePts(s, s, s[29], std::atan(dy / chord));
  // A copy is needed because the loop sets s[29] itself to (0, 0) before it reaches the lower
  // surface.
  const Point2 origin = s[29];
  for (Point2& q : s) q = {(q.x - origin.x) / chord, (q.y - origin.y) / chord};
  out = std::move(s);
  return true;
}

}  // namespace

bool SectionFromPoints(std::vector<Point2> points, const PointsSettings& settings,
                       ProfileResult& out) {
  if (HasDuplicatePoint(points)) {
    ShowMessage("Duplicate point in source list");
    return false;
  }
  const size_t c = points.size();
  if (c < 4) {
    ShowMessage("Invalid input coordinates");
    return false;
  }
  // The list runs over the upper surface first.
  if (points[c / 4].y < points[3 * c / 4].y) ReversePts(points);
  double chord = 0.0;
  std::vector<Point2> section;
  if (settings.linear) {
    if (!LinearSection(points, section, chord)) return false;
  } else {
    section = std::move(points);
    if (settings.arcLength) {
      chord = ArcLen(section, 30, settings.compression, settings.bunching, [](std::vector<Point2>& s, int m) {
        return NormAirfoil(s, m) != 0.0 ? 1 : 0;
      });
    } else {
      chord = NormAirfoil(section, 30);
    }
    if (!(chord > 0.0) || section.size() != 59) return false;
  }
  // The T/C ratio here is the section's overall height at unit chord: top 0.08 and bottom -0.04
  // give 0.12.
  double top = section[0].y, bottom = section[0].y;
  for (const Point2& q : section) top = std::max(top, q.y), bottom = std::min(bottom, q.y);
  out = {std::move(section), chord, top - bottom};
  return true;
}

// Both halves keep the leading edge: 59 points give 0 to 29 and 29 to 58, 30 each. The span views
// the caller's points, which must outlive it.
std::span<const Point2> SurfacePart(std::span<const Point2> points, int surface) {
  const size_t m = points.size(), h = m / 2;
  if (surface == ProfileRadio::Upper) return points.first(h + 1);
  if (surface == ProfileRadio::Lower) return points.subspan(h);
  return points;
}

}  // namespace vx
