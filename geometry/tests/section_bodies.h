#pragma once
// Bodies for the section tests, built from their station values: every line
// one straight segment from FS 0 to FS 100 holding its value.
#include <cmath>
#include <vector>

#include "model/body.h"
#include "model/dataset.h"

namespace vx::testing {

inline Segment Flat(double value, double fore = 0, double aft = 100) {
  Segment s;
  s.foreEnd = {fore, value};
  s.aftEnd = {aft, value};
  s.corner = {NoVal, NoVal};
  s.straight = s.linear = true;
  return s;
}

inline Body BodyOf(BodyKind kind, const std::vector<double>& values, bool symmetric, double fore = 0,
                   double aft = 100) {
  Body b;
  b.kind = kind;
  b.symmetric = symmetric;
  for (double v : values) {
    Moldline m;
    m.segments.push_back(Flat(v, fore, aft));
    b.lines.push_back(m);
  }
  return b;
}

inline constexpr double CircleK = 0.70710678118654757;

// BW, WW, TW, MB, BK, TK, POS.
inline Body BottomBody(double bw, double ww, double tw, double mb, double bk, double tk, double pos,
                       double fore = 0, double aft = 100) {
  return BodyOf(BodyKind::Bottom, {bw, ww, tw, mb, bk, tk, pos}, true, fore, aft);
}

inline Body CircleBottom(double r, double pos = 0, double centreWL = 0) {
  return BottomBody(centreWL - r, centreWL, centreWL + r, r, CircleK, CircleK, pos);
}

// A symmetric Strips body: the half circle of radius r about (pos, 0) from
// the bottom up the positive-BL side to the top, in n equal arcs, each an
// exact circular conic; its ends at FS `fore` and `aft` are flat frames.
inline Body StripsCircle(int n, double r, double pos = 0, double fore = 0, double aft = 100) {
  const double pi = std::acos(-1.0);
  const double phi = pi / n;
  const double c = std::cos(phi / 2);
  const double k = (1 + 2 * c) / (2 * (1 + c));
  std::vector<double> v;
  for (int s = 0; s <= n; ++s) {
    const double a = -pi / 2 + s * phi;
    v.push_back(pos + r * std::cos(a));  // M B
    v.push_back(r * std::sin(a));  // M W
    if (s == n) break;
    const double mid = a + phi / 2;
    v.push_back(pos + r / c * std::cos(mid));  // C B
    v.push_back(r / c * std::sin(mid));  // C W
    v.push_back(k);
  }
  v.front() = pos;  // exactly on the centreline
  v[v.size() - 2] = pos;
  return BodyOf(BodyKind::Strips, v, true, fore, aft);
}

// A data set holding the given parts, each a part of its own.
inline DataSet SetOf(std::vector<Body> parts, int symmetricSet = 1) {
  DataSet set;
  set.BodyCount = static_cast<int>(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    set.parts[i] = std::move(parts[i]);
    PrepareWorkArrays(set, static_cast<int>(i));
  }
  set.SymmetricSet = symmetricSet;
  return set;
}

inline double Radius(double bl, double wl, double cb = 0, double cw = 0) { return std::hypot(bl - cb, wl - cw); }

}  // namespace vx::testing
