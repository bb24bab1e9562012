// A fixture of the slot check: slots reached by their numbers.
#include "model/records.h"

void Plant(vx::Records& r) {
  r.option(77) = 1;
  r.objectFlags[24] = 1;
}
