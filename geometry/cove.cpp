#include "geometry/cove.h"

#include <cmath>
#include <span>

#include "geometry/conic.h"
#include "geometry/curves.h"
#include "geometry/plane.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr const char* kUpperOutOfRange = "Error: Upper lip station out of range";
constexpr const char* kLowerOutOfRange = "Error: Lower lip station out of range";

// The index of the point nearest to x among a and b; a on a tie.
int Nearer(const std::vector<Point2>& p, int a, int b, double x) {
  return std::abs(p[static_cast<size_t>(b)].x - x) < std::abs(p[static_cast<size_t>(a)].x - x) ? b : a;
}

// Appends the samples of the conic after its first one (the fore end, which
// the contour already holds).
void AppendConic(std::vector<Point2>& contour, const Point2& fore, const Point2& corner,
                 const Point2& aft) {
  Segment conic = ConicSegment(fore, corner, aft, 0.75);
  std::vector<Point2> samples;
  SampleSeg(conic, samples, 1000, Dist2(fore, aft) / 5.0);
  for (size_t i = 1; i < samples.size(); ++i) contour.push_back(samples[i]);
}

}  // namespace

int CutCove(std::vector<Point2>& section, double upperLip, double lowerLip,
            const SectionResampler& respace) {
  const int n = static_cast<int>(section.size());
  if (n == 0) return -1;
  const std::vector<Point2>& p = section;
  const int half = n / 2;
  const double xTe = (p.front().x + p.back().x) / 2.0;
  const Point2 le = p[static_cast<size_t>(half)];
  const double c = xTe - le.x;

  // The lips on their surfaces. A lip beyond its surface has no height: it
  // is out of range (the scans below would otherwise accept a lip aft of
  // the trailing edge with an undefined y).
  Point2 U{le.x + upperLip * c, 0.0}, L{le.x + lowerLip * c, 0.0};
  const bool upperFound = Curint(std::span<const Point2>(p.data(), static_cast<size_t>(half)), U.x, U.y);
  const bool lowerFound =
      Curint(std::span<const Point2>(p.data() + half, static_cast<size_t>(half)), L.x, L.y);
  if (!(L.x < U.x)) {
    ShowMessage("Invalid cove definition: Upper lip must be aft of lower");
    return -1;
  }
  if (!upperFound) {
    ShowMessage(kUpperOutOfRange);
    return -1;
  }

  // The upper lip's index: the input point nearest to it.
  int iu = -1;
  if ((p[0].x + p[1].x) / 2.0 <= U.x) {
    iu = 0;
  } else {
    for (int i = 1; i <= half - 2; ++i) {
      if (p[static_cast<size_t>(i)].x == U.x) {
        iu = i;
        break;
      }
      if (p[static_cast<size_t>(i)].x < U.x) {
        iu = Nearer(p, i - 1, i, U.x);
        break;
      }
    }
  }
  if (iu < 0) {
    ShowMessage(kUpperOutOfRange);
    return -1;
  }
  if (!lowerFound) {
    ShowMessage(kLowerOutOfRange);
    return -1;
  }
  // The lower lip's index, scanning forward from the lower trailing edge.
  int il = -1;
  for (int i = n - 1; i >= half + 1; --i) {
    if (p[static_cast<size_t>(i)].x == L.x) {
      il = i;
      break;
    }
    if (p[static_cast<size_t>(i)].x < L.x) {
      il = i + 1 < n ? Nearer(p, i + 1, i, L.x) : i;
      break;
    }
  }
  if (il < 0) {
    ShowMessage(kLowerOutOfRange);
    return -1;
  }

  // The kept contour: the upper lip, the wing forward round the leading
  // edge, the lower lip.
  std::vector<Point2> contour;
  contour.reserve(static_cast<size_t>(n) + 10);
  contour.push_back(U);
  for (int i = iu + 1; i <= il - 1; ++i) contour.push_back(p[static_cast<size_t>(i)]);
  contour.push_back(L);

  // The cove: two conics from the lower lip to the upper one, each leaving
  // its lip along the surface's direction there.
  const double dx = U.x - L.x;
  const Point2& afterU = p[static_cast<size_t>(iu + 1)];
  const Point2& beforeL = p[static_cast<size_t>(il - 1)];
  const double t1 = Interp(U.x, U.y, afterU.x, afterU.y, L.x);
  const double t2 = Interp(L.x, L.y, beforeL.x, beforeL.y, U.x);
  Point2 P{L.x + 0.34 * dx, 0.0}, Q{L.x + 0.17 * dx, 0.0};
  P.y = Interp(L.x, t1, U.x, U.y, P.x);
  Q.y = Interp(L.x, L.y, U.x, t2, Q.x);
  const Point2 M{Q.x + 0.33 * (P.x - Q.x), Q.y + 0.33 * (P.y - Q.y)};
  AppendConic(contour, L, Q, M);
  AppendConic(contour, M, P, U);
  contour.back() = U;

  const int m = half - iu + 1;
  if (!respace || respace(contour, m) != 2 * m - 1) return -1;
  section = std::move(contour);
  return iu;
}

}  // namespace vx
