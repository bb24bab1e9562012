#pragma once
// Object > Pattern: one strip of the primary body part developed into the
// plane, the cutting pattern of a skin panel. Between two neighbouring
// stations the strip's surface is taken as two triangles over its edge
// points; each triangle is laid flat keeping its three 3D side lengths, so
// the pattern grows station by station from Stop (aft) towards Start (fore)
// as two flat edge lines: edge A, the images of the strip's lower (fore-end)
// points, and edge B, those of its upper (aft-end) points. The pattern is
// drawn, written as a .pat point file, a drawing script or a DXF drawing, or
// printed. The command, which asks for the strip, is
// body/pattern_command.cpp.
#include <span>
#include <string>
#include <vector>

#include "display/export/save_output.h"
#include "model/dataset.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int PatternId = 10262;

// The strips a part offers: a Bottom part two (its lower and its upper
// quadrant), any other part one per five lines.
int PatternStripCount(const Body& part);

// The edge points of strip `strip` (0-based) at station x: p0 = (x, BL, WL)
// of the strip segment's fore end, p1 that of its aft end. 1 when found; 0
// when x lies outside the part's first line (its ends included), the
// frame cannot be built there, or the strip's ends have no values.
int StripEdges(const Body& part, StationValues& values, CSecFrame& frame, int strip, double x, Point3& p0,
               Point3& p1);

// One step of the development: the flat pair (u0, u1), the images of the
// previous 3D pair (q0, q1), moves to the images of the new pair (p0, p1).
// u1 goes first, to the left of u0 -> u1 at |q1 p1| from u1 and |q0 p1|
// from u0; then u0, to the left of u0 -> new u1 at |p0 p1| from the new u1
// and |q0 p0| from u0. A base whose two points coincide moves nothing. 1
// when both triangles were formed.
int FlattenStep(Point2& u0, Point2& u1, const Point3& q0, const Point3& q1, const Point3& p0, const Point3& p1);

// Why the constants' Start, Stop and Step give no pattern of the part, as
// the message shown; empty when they are usable: Step above 0, Stop above
// Start, both within the part's first line, and not so many stations that
// the lists could not be held.
std::string PatternRangeProblem(const Body& part, std::span<const double> constants, int precision);

// How a development ended.
enum class DevelopResult { Done, BadRange, NoSection, NoWidth, Stopped };

// Develops strip `strip` (0-based) of the part over the stations Stop,
// Stop - Step, ... down to Start (the last one Start itself), into edge A
// and edge B of equal counts, moved so that edge A's last point (the fore
// end) lies at the origin. Stations where the strip is a single point
// before the first one with width start the pattern at one apex shared by
// both edges; otherwise both edges start at one point and edge A repeats
// it. A strip that closes to a point ends both edges at the same closing
// apex. The stations pump messages: Esc, or the application quitting,
// stops before the next one (Stopped). Returns the point count of each
// edge, 0 on failure (`why` tells which, `failedAt` the station without a
// section).
int DevelopStrip(const Body& part, StationValues& values, CSecFrame& frame, int strip,
                 std::span<const double> constants, std::vector<Point2>& a, std::vector<Point2>& b,
                 DevelopResult* why = nullptr, double* failedAt = nullptr);

// The closed outline of a pattern as the files hold it: edge A forward, then
// edge B backward from its last point, that point left out only when it is
// edge A's last one (a strip closed to a point at the fore end), down to
// its first point, which closes the outline at the aft end.
std::vector<Point2> PatternOutline(const std::vector<Point2>& a, const std::vector<Point2>& b);

// What WritePattern needs besides the data and the records.
struct PatternSetup {
  int lineColor = 1;  // the current line colour
  SaveTarget target;  // a kept output's extension: the format's ("pat", "scr", "dxf")
};

// Develops strip `strip` (0-based) of the primary part and produces what
// OutputRequest asks: print data [4] (the outline's rows on the printer),
// else a file [6] (file slot 1, extension "dxf", "scr" or "pat"), and the
// drawing [2] or [10]. Nothing is opened, drawn or written unless the
// development succeeded. Returns 1 when a pattern was produced, else 0
// (after a message).
int WritePattern(DataSet& set, Records& records, int strip, const PatternSetup& setup);

}  // namespace vx
