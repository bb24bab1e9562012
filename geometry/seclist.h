#pragma once
// Section point-list utilities: a moldline sampled at a fixed step, a segment
// frame as one cross-section outline, searches in lists of decreasing x,
// section areas and thicknesses, and four small services (today's date, a
// body's FS range, the extension of an output file, a grid step).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/body.h"
#include "model/dataset.h"
#include "model/wing.h"

namespace vx {

// Samples of the line at a fixed abscissa step from its fore end, ending on
// the last aft end; at most max points. A sample within `tolerance` (at most
// a quarter step, at least a rounding) before the last aft end, or on it, is
// that end, stored once. Returns the count.
int SampleLine(const Moldline& line, double step, std::vector<Point2>& out, int max, double tolerance = 0.0);
// Length of a polyline.
double PolyLength(std::span<const Point2> points);
// The strips of a frame as one outline at FS fs, each strip sampled at the
// step and a shared joint stored once; at most max points. capacity <= 1
// gives the first strip's fore end alone. Returns the count.
int StripsToPts3(const CSecFrame& frame, double step, std::vector<Point3>& out, int max, double fs,
                 int capacity);
// The first index whose x is at or below x in a list of decreasing x.
int FindXDesc(double x, std::span<const Point2> points);
int FindXDesc3(double x, std::span<const Point3> points);
// y and z of each query point at its x on one surface of a closed section
// (side 0 from the first point to the leading edge, side 1 from the last
// point back to it); with refine the leading-edge region is first made dense
// by a spline. Query points outside the surface's x range stay as they are.
// 0 when the section has fewer than 5 points or no leading edge, or when no
// query point was in range; else the number of points set.
int SecSurfacePts(std::span<Point3> query, std::span<const Point3> section, int side, bool refine);
// The same over Point2 sections (y only).
int SecSurfaceY(std::span<Point2> query, std::span<const Point2> section, int side, bool refine);
// Resamples a section to m points per surface (2m - 1 points); 0 on failure.
using SectionResampler = std::function<int(std::vector<Point2>& section, int m)>;
// Respaces a closed Point2 section to m points per surface by arc length,
// the stations spread by BunchSpacing (kind 0) with the compression factor.
// A bunching power of 0 or more measures the length with each piece
// weighted by how much the surface turns there, crowding the points where
// the radius is small (the leading edge); -1 keeps the plain arc length. A
// section of another size than 2m - 1 is first resampled by `resample`.
// Returns the chord; -1 after "Faulty SD file" (no leading edge); 0 when the
// spline or the resampling fails.
double ArcLen(std::vector<Point2>& section, int m, double factor, double bunching,
              const SectionResampler& resample);
// Approximate area of a body section from its Bottom-layout values BW, WW,
// TW, MB, BK, TK.
double ApproxSecArea(std::span<const double> values);
// Area of a Bottom body's section at fs less that of the section shrunk by
// the wall thickness.
double ApproxRingArea(const Body& body, double fs, double wall);
// Area of a wing section between chord fractions x1 and x2, from the
// section's points (unit chord) or, without points, from a fitted thickness
// law.
double SecAreaBetween(double chord, double tc, double x1, double x2, double skin,
                      std::span<const Point2> points);
// The largest y[i] - y[n-1-i] (the last of equal maxima) and its index.
double MaxThickness(std::span<const Point2> points, int& index);
// 1 when a break's span coordinate equals the station exactly.
int IsBreakStation(const Wing& wing, double station);

// Month 1-12, day of month, two-digit year.
struct Date {
  int month = 0;
  int day = 0;
  int year = 0;
};
void Today(Date& date);
// The FS of the fore end of line 0's first segment and of the aft end of its
// last segment; 0 when line 0 has no segments.
int LineEnds(const Body& body, double& fore, double& aft);
// The FS range of the parts: the smallest fore end and the largest aft end,
// whichever way each part runs. False when no part has lines.
bool PartsFsRange(std::span<const Body> parts, double& fore, double& aft);
// Three-letter extension that the output options ask for; 0 when the output
// goes to a kept file (no file wanted), else 1.
int OutputExtension(std::span<const int> options, const std::string& fallback, std::string& out);
// A grid step of 1, 2 or 5 units of a power of ten for the span lo..hi
// (negative when hi < lo); 0 when lo equals hi.
double NiceStep(double lo, double hi);

}  // namespace vx
