#pragma once
// Copies of point lists that shift, scale, rotate or mirror the points, in
// place or between overlapping arrays; reversals, swaps and bounding boxes.
//
// Every copying routine accepts the same array (or an overlapping one) as
// input and output: it copies backwards when the output starts after the
// input, forwards otherwise. The output must hold at least as many points as
// the input; when it does not, nothing is written and the result is 0.
// Otherwise the result is the number of points copied.
#include <span>

#include "geometry/plane.h"
#include "model/points.h"

namespace vx {

int ShiftPts(double dx, double dy, std::span<const Point2> in, std::span<Point2> out);
int ShiftPts3(double dx, double dy, double dz, std::span<const Point3> in, std::span<Point3> out);
// Adds the vector to every point in place when sign >= 0, subtracts it when
// sign < 0.
void TranslatePts3(std::span<Point3> points, const Point3& vector, int sign);
// Per axis out = (in - centre) * factor + centre + offset.
int ScalePts(std::span<const Point2> in, std::span<Point2> out, const Point2& offset,
             const Point2& centre, const Point2& factors);
int ScalePts3(std::span<const Point3> in, std::span<Point3> out, const Point3& offset,
              const Point3& centre, const Point3& factors);
// Clockwise rotation by a positive angle (x right, y up) about the centre.
int RotatePts(std::span<const Point2> in, std::span<Point2> out, const Point2& centre,
              double angle);
// The same on y and z of each point, about a centre given as (y, z); the x of
// an output point is not written.
int RotatePtsYZ(std::span<const Point3> in, std::span<Point3> out, const Point2& centre,
                double angle);
// out = (x, 2 yc - y, z).
int MirrorPtsY(std::span<const Point3> in, double yc, std::span<Point3> out);

void ReverseInts(std::span<int> values);
void ReverseVals(std::span<double> values);
void ReversePts(std::span<Point2> points);
void ReversePts3(std::span<Point3> points);

void SwapInts(int& a, int& b);
void SwapVals(double& a, double& b);
void SwapPts(Point2& a, Point2& b);
void SwapPts3(Point3& a, Point3& b);

// Box {largest y, smallest y, smallest x, largest x} of the points; returns
// the count, 0 (box untouched) for an empty list. BoundBox3 uses x and y.
int BoundBox(std::span<const Point2> points, PlaneBox& box);
int BoundBox3(std::span<const Point3> points, PlaneBox& box);

}  // namespace vx
