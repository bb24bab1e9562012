#pragma once
// A panelled section request with forced nodes on a Bottom circle of radius
// 10, as the forced-nodes tests of the engine and of the dialog cut it: 10
// panels, Increment 0.1, Tolerance 1e-4; the kept rows start empty.
#include "geometry/csec.h"
#include "geometry/forcenod.h"
#include "geometry/tests/section_bodies.h"
#include "model/records.h"

namespace vx::testing {

struct PanelledRequest {
  double constants[70] = {};
  int ints[40] = {};
  int options[200] = {};
  CSecRequest rq;
  DataSet set = SetOf({CircleBottom(10)});

  PanelledRequest() {
    constants[ConstSlot::Increment] = 0.1;
    constants[ConstSlot::Tolerance] = 0.0001;
    ints[IntSlot::Panels] = 10;
    options[OptionSlot::PanelNodes] = 1;
    options[OptionSlot::ForcedNodes] = 1;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
    KeptForcedNodeRows() = ForcedNodeRows{};
  }
  PanelledRequest(const PanelledRequest&) = delete;
  PanelledRequest& operator=(const PanelledRequest&) = delete;
};

}  // namespace vx::testing
