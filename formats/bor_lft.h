#pragma once
// A body of revolution from an airfoil: the upper surface of a unit-chord
// section becomes the radius distribution of a round body.
#include <span>
#include <string>

#include "model/points.h"
#include "model/wing.h"

namespace vx {

// Writes the upper surface (points 0 to n/2, trailing edge to leading edge)
// scaled by `length` as two files:
//  - a point file named after `source` (its file name, extension "SEG", in
//    `lftDir`), leading edge first, the radius negated; an existing file
//    keeps its previous version as its ".BAK" name;
//  - the Bottom body `bodyFile`, whose bottom waterline is that point file,
//    the top waterline its mirror and the maximum buttline a copy of the
//    top waterline: round cross-sections.
// `date` defaults to today. Returns the number of filed points, n/2 + 1; 0
// after "Unable to open %s" when a file cannot be written, or for fewer than
// 3 points.
int WriteBorLft(std::span<const Point2> points, double length, const std::string& source,
                const std::string& bodyFile, const std::string& lftDir,
                const FileDate* date = nullptr);

// The name of the point file WriteBorLft writes for `source` in `lftDir`.
std::string BorSegName(const std::string& source, const std::string& lftDir);

}  // namespace vx
