#pragma once
// Transition meshes: the body between two end sections that may be
// panelled differently and lie in different planes. Every row between the
// ends is a section of the body in a plane turned part of the way from the
// fore end's plane to the aft end's, its points placed at arc-length
// fractions blended between those of the two ends, so that the mesh joins
// the fore section point for point at one end and the aft section at the
// other. MatchTransitionSections builds the rows for Object > Body mesh >
// Transition (mesh/transition_command.cpp) and for the wing-root meshes,
// which hand in end rows of their own; it asks nothing of the user.
#include <span>
#include <string>
#include <vector>

#include "geometry/frames.h"
#include "geometry/plane_spec.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

class KeepList;

// Most points an end section file may hold: far above any useful section,
// so that a damaged file is refused before its points are read.
inline constexpr int MaxSectionFilePoints = 100000;

// Reads the points of a section file: up to as many rows of three numbers
// ("%lf%lf%lf") as the file has lines, or up to `limit` points when it is
// given (>= 0), or to the end of the file. Returns the number read; -1 when
// there is no such file; -2 after "Unable to read NAME" when it is there but
// cannot be opened or read; -2 after TooLargeMessage when the file has
// more than MaxSectionFilePoints lines and no smaller limit was given, and
// -2 after "NAME is defective: row R ..." when a row read holds a word, a
// value that is not a number within MaxDataValue, or is cut short; a file
// whose first line holds a word and no digit (a title, words only) reads
// as no points (0).
int ReadSectionPoints(const std::string& path, std::vector<Point3>& points, int limit = -1);

// The plane of an end section: through (station, the BL of its first
// point, the WL of its middle point, index n / 2); about x AngleNotGiven,
// about y 90, about z the plan angle in degrees: 90 when the middle point
// has the first point's FS, else atan(dBL / dFS) between the two. An empty
// section gives the normal plane at the station.
PlaneSpec SectionPlane(std::span<const Point3> section, double station);

// Re-splits an oblique section cut by a plane canted about the WL axis at
// the body's centreline. `lower` and `upper` are the smaller-WL and the
// larger-WL points of each step of the cut, both from the smallest BL to
// the largest (their first and last points shared). The centreline runs
// through (fs, a, b) at the bottom and (fs, c, d) at the top. The starboard
// half runs from the bottom centre out along the lower points whose BL
// exceeds a, back along the upper points whose BL exceeds c, to the top
// centre; the port half likewise over the points below a and c.
void TrimObliqueSection(std::span<const Point3> lower, std::span<const Point3> upper, double fs, double a,
                        double b, double c, double d, std::vector<Point3>& starboard,
                        std::vector<Point3>& port);

// The four centreline values TrimObliqueSection takes, from the first body
// part at `fs`: a Strips body's first and last line pairs, a Bottom body's
// POS, BW, POS and TW. False when a line has no value there.
bool CentrelineAt(const SectionParts& parts, double fs, double& a, double& b, double& c, double& d);

// The arc-length fractions of `points` along `curve`: each point is found on
// the curve's spans from where the previous one was found; its fraction is
// its arc length over the curve's length; the last fraction is 1. Returns
// the number of points found (the fractions of the rest are left unset).
int MeasureFractions(std::span<const Point3> curve, std::span<Point3> points, double tolerance,
                     std::vector<double>& fractions);

// `fractions.size()` points on the curve at those arc-length fractions.
void PlaceAtFractions(std::span<const Point3> curve, std::span<const double> fractions,
                      std::vector<Point3>& points);

// Whether `point` lies on the span from p to q: within the tolerance of p
// (per coordinate) it is moved onto p; otherwise it lies on the span when it
// is nearer to both p and q than the span is long; on the last span a point
// within the tolerance of q is moved onto q.
bool PointOnSpan(double tolerance, bool lastSpan, const Point3& p, Point3& point, const Point3& q);

// What MatchTransitionSections works on.
struct TransitionRequest {
  SectionParts parts;           // the loaded body
  Records* records = nullptr;   // Constants (Increment, Tolerance, Bunch, the body's FS range)
                                // and OutputOptions, set for the section calls and restored
  int bands = 0;                // the mesh has bands + 1 rows (Fixed step: from the step)
  int law = 3;                  // PanelSpacing of the stations
  double step = 0.0;            // the fixed step of law 4
  bool port = false;            // the port half of the sections, else the starboard half
  // The sections are cut without panel and forced nodes (OutputOptions [1]
  // and [33] clear), whatever the records hold.
  bool plainSections = false;
  // false: the end sections are read from the two files; true: the first
  // and last rows of `TransitionRows::rows` hold them.
  bool endsGiven = false;
  // true: every row is supplied and its station is the FS of its first point.
  bool stationsGiven = false;
  std::string foreName, aftName;  // the end section files (keep names allowed)
  const KeepList* keepList = nullptr;
  std::string outputDir;          // put in front of a name without a directory
};

// The rows of a transition and the planes they were cut in.
struct TransitionRows {
  std::vector<std::vector<Point3>> rows;  // row 0 the fore end, the last row the aft end
  std::vector<PlaneSpec> planes;
  std::vector<double> stations;
  // The first row whose section failed (its row empty), -1 when none did.
  int failedRow = -1;
};

// The spacing laws of the transition's stations.
namespace PanelSpacing {
enum : int { FullCosine = 0, ForeCosine = 1, AftCosine = 2, Equal = 3, FixedStep = 4 };
}

// Builds the rows. Returns the number of rows; 0 on failure (with its
// message: "%s not found", "No points read from %s", "Section point count
// mismatch", a file too large; silently for no band, equal end stations or
// an end plane without a body section); -1 when the points of both end
// sections all coincide within Tolerance. An end whose points coincide (a
// pointed nose or tail) closes the mesh as a row of that point repeated, the
// rows between taking the other end's fractions. End points
// that do not lie on the body's section in their plane share the rest of it
// by their own chord lengths. A failed intermediate section leaves its row
// empty and is noted in failedRow; the other rows are built. The rows pump
// messages: Esc, or the application quitting, stops the run before the
// next one (0, silently, no rows).
int MatchTransitionSections(TransitionRequest& request, TransitionRows& result);

}  // namespace vx
