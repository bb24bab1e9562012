#pragma once
// Panel, band and row counts typed into the mesh dialogs.
#include <string>

namespace vx {

// True, after "<what> must be at least 1: <text> was typed", when `text` (a
// dialog field; empty keeps the stored count) gives a count below 1, or
// after "<what>: \"<text>\" is not a number" when it is no number. The
// dialogs check their counts before they store any value, so that a refused
// OK leaves every setting as it was.
bool CountRefused(const std::string& text, const char* what);

}  // namespace vx
