#pragma once
// Point files as the line-and-point tools read and write them: text of
// numbers, two (x y) or three (x y z) to a point, with any words and
// separators between them; written as one fixed-width row per point and a
// closing empty line.
#include <cstdio>
#include <vector>

#include "model/points.h"

namespace vx {

// Reads numbers in sequence (ReadDouble: words and separators skipped), `dims`
// (2 or 3) to a point, until a number is missing or `capacity` points are
// read. Only complete points are kept; z is 0 for 2D points. Returns the count.
int ReadPointNumbers(std::FILE* f, int dims, int capacity, std::vector<Point3>& points);

// The count of numbers on the first line that holds one, a number being any
// run of digits, '-', '.', 'E' and 'e'; 0 when no line holds one. The stream
// is rewound afterwards.
int FirstLineNumberCount(std::FILE* f);

// Writes each point as "%*.*f%*.*f\n" (dims 2) or "%*.*f%*.*f%*.*f\n" (dims 3)
// at the field width and decimals, then one empty line. False when a write fails.
bool WritePointRows(std::FILE* f, const std::vector<Point3>& points, int dims, int width,
                    int decimals);

}  // namespace vx
