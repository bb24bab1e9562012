#pragma once
// Deflected plain flap mesh: a spanwise segment of the current wing meshed
// with a plain flap turned about its hinge line. Every section between the
// two edges is cut at the hinge line, and the part aft of the hinge is
// turned about the hinge axis by the deflection; the edges are given as a
// span coordinate or as a point file holding the edge section.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/object_command.h"
#include "formats/dirs.h"
#include "model/points.h"
#include "model/records.h"
#include "model/wing.h"
#include "wingshape/wing_prompts.h"

namespace vx {

inline constexpr int DeflectFlapCommandId = 10087;

// What the command remembers between runs, and what one run uses.
struct DeflectFlapChoices {
  double hinge[2] = {0.6, 0.6};  // inboard and outboard hinge x/c
  double deflection = -1.0;      // degrees
  double limit[2] = {0.0, 0.0};  // inboard and outboard span coordinate
  std::string edgeName[2];       // an edge given as a point file, in place of its limit
  int panelsChordwise = 0;       // 0 until the first run: IntConstants [16] - 1
  int panelsSpanwise = 15;
  bool stabilizer = false;       // mesh a stabilizer from its root on the body to its tip
  bool align[2] = {true, true};  // the edge section is left undeflected
  bool reverse = false;          // sections written in descending order
  bool seeded = false;           // the limits were set from the wing
};

// One run's input to the section builder.
struct DeflectInput {
  const Wing& wing;
  const DirSettings& dirs;
  const WingPrompts& prompts;    // the wing cut's messages
  std::vector<Point3> edge[2];   // the edge sections, g points each
  double limit[2] = {0.0, 0.0};  // span coordinates of the first and last station
  double hinge[2] = {0.6, 0.6};
  double deflection = 0.0;       // degrees
  bool align[2] = {true, true};
  int panelsChordwise = 0;
  int panelsSpanwise = 0;
};

// The point count of a section: trailing edge over the upper surface to the
// leading edge (point g / 2) and back over the lower surface.
inline int DeflectSectionSize(int panelsChordwise) { return 2 * (panelsChordwise + 1) - 1; }

// The section resampled to g points at full-cosine chord stations from its
// leading edge (its middle point) to the mean of its trailing-edge points.
// False after "Failed to create new station list" (with " from <file>" when
// the section came from a file).
bool ResampleSection(std::vector<Point3>& section, int g, const std::string& file = {});

// The edge section at a span coordinate (the wing's section there, resampled
// to g points) or from a point file ("%s not found" when it does not exist).
// False after a message.
bool EdgeSection(const Wing& wing, const DirSettings& dirs, const WingPrompts& prompts, const std::string& name,
                 double span, int g, std::vector<Point3>& section);

// The span limits that the edge sections bound: each limit is the span
// coordinate of its section's first point, moved to the section's extreme
// towards the other edge.
void LimitsFromEdges(const std::vector<Point3> (&edge)[2], int spanAxis, double (&limit)[2]);

// Cuts a section at hinge x `hingeX` in place: on each surface the hinge
// point replaces the nearer of the two points either side of it (the one
// met first from the section's first point on a tie), unless a point lies
// exactly at the hinge x. `upper` and `lower` receive the hinge points'
// indexes; points before `upper` and after `lower` are the flap.
void HingeCut(std::vector<Point3>& section, double hingeX, int& upper, int& lower);

// The sections of the mesh, one per station in station order, with the
// flap of every deflected station turned. Returns the station count; 0
// after a message when a section cannot be made, and 0 with no sections
// when Esc or the application quitting stopped it (the stations pump
// messages).
int DeflectFlapSections(const DeflectInput& input, std::vector<double>& stations,
                        std::vector<std::vector<Point3>>& sections);

// Writes the sections as one patch (in reverse order with `reverse`), each
// reversed and split after its leading edge. The sections pump messages:
// false when Esc stopped the writing (the caller discards the file).
bool WriteDeflectedPatch(std::FILE* f, const std::vector<std::vector<Point3>>& sections, bool reverse,
                         std::string label, int form, int width, int decimals);

// A stabilizer edge file: the points as "%f %f %f" rows and a blank line,
// in place of an older file only once complete; false (and said) when the
// file cannot be made.
bool WriteEdgeFile(const std::string& path, const std::vector<Point3>& points);

// The run's settings as the display object records them, and back.
std::vector<double> DeflectFlapSettings(const DeflectFlapChoices& choices);
bool RestoreDeflectFlap(const std::vector<double>& settings, DeflectFlapChoices& choices);

// The whole command on the object-command frame. `dialog` runs the dialog
// on `choices` (false when cancelled).
ObjectOutcome DeflectFlapMesh(CommandContext& context, DeflectFlapChoices& choices, std::function<bool()> dialog);

}  // namespace vx
