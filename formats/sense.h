#pragma once
// Checks that data which reads without a format error also makes sense as
// geometry. Each check returns the message that names the file, where the
// fault lies and what is wrong, or an empty text when the data is sound.
// The readers refuse (or, for the Strips outline check, warn about) what
// these find, so that a mistyped number gives a clear message instead of a
// collapsed or inside-out shape computed from it.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "model/body.h"
#include "model/points.h"
#include "model/wing.h"

namespace vx {

// The largest magnitude a coordinate or length read from a data file may
// have: far above any aircraft in any unit (a million metres in metres,
// a thousand kilometres in millimetres), and small enough that products of
// a few such values stay finite.
inline constexpr double MaxDataValue = 1e9;

// Finite and within +/-MaxDataValue.
bool WithinDataLimit(double value);

// ---- Body files ---------------------------------------------------------

// The values of a body as read, before completion: every value within the
// limit, every conic K factor from 0 to 1, every line running the way of
// line 0 and every segment the way of its line.
std::string BodyValueFault(const Body& body, const std::string& file);
// The same direction test on the completed body.
std::string BodyDirectionFault(const Body& body, const std::string& file);
// A Strips body whose strips cross each other, or, when symmetric, whose
// joints or strip curves lie on the wrong side of its plane of symmetry
// (where the strips would cross their own mirror image), at some station:
// names the strips or the line and the first FS where it happens. Empty
// when the sections are sound (or the body is no such body).
std::string StripsOutlineWarning(const Body& body, const std::string& file);
// The axis body of a curved panel: a chord of 0 or less, or a negative
// thickness, anywhere along the panel.
std::string AxisBodyFault(const Body& axis, const std::string& file);

// ---- Wing files ---------------------------------------------------------

// The completed breaks of a wing (before their sections are made): values
// within the limit, chords above 0, no panel of zero length, no span that
// turns back, |incidence| below 90, t/c above 0 and spar fractions from 0
// to 1. `file` is the wing file's name as messages show it.
std::string WingFault(const Wing& wing, const std::string& file);
// False when the three rib angles cannot give a plane: all three not given
// (999), or the two directions that span the plane are parallel.
bool RibAnglesSpanPlane(const std::array<double, 3>& angles);

// ---- Section files ------------------------------------------------------

// A section profile that cannot serve a wing: a value that is not finite or
// beyond the limit, or a profile whose x does not fall to a leading edge
// and rise again. The message starts "<file> is defective".
std::string SectionFault(std::span<const Point2> points, const std::string& file);

// ---- Build files ----------------------------------------------------------

// Reads a centre-of-gravity line of one to three numbers (separated by
// blanks, tabs or commas); numbers not given are 0. False, with `cg`
// unchanged, when the line holds anything else ("1.2.3", "--4", "-").
bool ParseCgLine(std::string_view line, std::array<double, 3>& cg);

}  // namespace vx
