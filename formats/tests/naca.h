#pragma once
// NACA 4-digit airfoils from their defining formulas, for test and demo
// sections: a closed unit-chord profile from the trailing edge along the
// upper surface round the leading edge and back along the lower surface,
// at cosine-spaced chord stations.
#include <string>
#include <vector>

#include "model/points.h"

namespace vx::test {

// `digits` "MPTT": maximum camber M per cent at P tenths of the chord,
// thickness TT per cent. perSurface stations on each surface, so the
// profile has 2 perSurface - 1 points.
std::vector<Point2> Naca4(const std::string& digits, int perSurface);

}  // namespace vx::test
