#pragma once
// Wing/body wake: the wake that trails from a separation line on the wing
// and body (a .wsl file of points) back to an aft edge FS. Row 0 is the
// separation line; every point trails along its own curve in plan view to
// the last row at the aft edge, sinking at the downwash angle; the whole is
// built in axes turned by the yaw angle. The rows are drawn, or written as a
// wake file (.WAK) of section records for the panel code.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/object_command.h"
#include "formats/patch_file.h"
#include "model/points.h"

namespace vx {

inline constexpr int WakeCommandId = 10077;

// What the command remembers between runs besides Constants 60 to 63
// (aft edge FS, downwash, column squeeze, yaw) and IntConstants 8 (rows).
struct WakeChoices {
  std::string wsl;  // the separation-line file
  int port = 0;     // a port side wake
};

// What one wake is built from.
struct WakeSetup {
  double aftFs = 0;     // A: the FS of the last row
  double downwash = 0;  // degrees; the rows sink by tan(downwash) per unit of FS
  double yaw = 0;       // degrees; the plan-view turn of the construction axes
  double squeeze = 2;   // the last row's spanwise spacing: fraction s^squeeze
  int rows = 20;        // R, row 0 (the separation line) included; below 2 taken as 2
  bool port = false;
  double increment = 0.1;  // sampling step of the trail curves
  double ccc = 1;          // bunching of the rows towards the separation line
  std::string file;        // the separation line's file, named in messages
};

// Reads a separation-line file: three numbers a point, one point a line,
// to the end of the file. The count, or 0 after "%s not found", "Not enough
// points in %s" (fewer than 5), or a file past MaxWslPoints, with a word
// where a number belongs, a last point cut short, or a value that is not a
// number within MaxDataValue.
int ReadWsl(const std::string& path, std::vector<Point3>& points);

// The plan-view angle of the vector (dx, dy) in [0, 2pi): 0 along +FS, pi/2
// along +BL.
double PlanDirAngle(double dx, double dy);

// The wake rows from the separation points (in the order read): R rows of n
// points, returned in the order read. `ask` answers "No wake intrusion.
// Continue?" (false: cancel). 0 after the message of a refusal, with `rows`
// empty; else 1. The points and rows pump messages: Esc, or the
// application quitting, stops the mesh (0, `rows` empty, nothing said).
int WakeMesh(const std::vector<Point3>& points, const WakeSetup& setup, std::vector<std::vector<Point3>>& rows,
             const std::function<bool(const std::string&)>& ask);

// Draws the rows: each row and the streamwise lines between successive rows
// in colour 6, the separation line again in colour 12.
void DrawWake(std::vector<std::vector<Point3>> rows, int printerPage);

// Writes rows 1 to R - 1 as section records in `form`: TNODS 5 on the last
// row, 0 on the others, the points, and TNODE 3; an empty line at the end
// but in the fixed-column form. False after "Unable to open %s" when the file
// cannot be created or written, and false after "User abort" (the file left
// as it was, or none made) when Esc or a close stopped the rows, which pump
// messages.
bool WriteWakeFile(const std::string& path, const std::vector<std::vector<Point3>>& rows, int form,
                   RowFormat format);

// The whole command on the object-command frame; `dialog` runs the dialog on
// `choices` and on the values it is handed, those of Constants 60 to 63 and
// IntConstants 8 (false when cancelled). The typed values are stored there
// only once a wake is built from them: a refused request leaves them as
// they were.
ObjectOutcome WingBodyWake(CommandContext& context, WakeChoices& choices,
                           std::function<bool(WakeSetup&)> dialog);

}  // namespace vx
