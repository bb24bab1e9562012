#pragma once
// Object > Pattern and Object > Radii. The handlers are CMainWnd::OnPattern
// (the strip number asked with GetInt "Strip number", the development and
// its outputs in body/pattern.h) and CMainWnd::OnRadii (a moldline picked
// in PICKML, its radius of curvature plotted by ShowRadii,
// display/line_displays.h). Radii records no display object.
#include "body/pattern.h"
