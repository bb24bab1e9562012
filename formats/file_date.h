#pragma once
// Dates in file headers: month, day and a two-digit year.
#include "model/wing.h"

namespace vx {

// Today's local date as file headers carry it (2005 gives the year 5,
// printed "%02d" as 05).
FileDate TodayDate();

}  // namespace vx
