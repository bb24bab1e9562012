/*
 * Repackages the date that Today fills in as a FileDate.
 */
#include "formats/file_date.h"

#include "geometry/seclist.h"

namespace vx {

FileDate TodayDate() {
  Date today;
  Today(today);
  return {today.month, today.day, today.year};
}

}  // namespace vx
