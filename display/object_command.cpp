#include "display/object_command.h"

#include <algorithm>
#include <span>

#include "platform/messages.h"

namespace vx {
namespace {

// The stations the object records: the body or wing station list, as many
// as its count says.
std::span<const double> RecordedStations(const CommandContext& c, int family) {
  const bool wing = family == FamilyWing;
  const std::vector<double>& list = wing ? c.stations.wing : c.stations.body;
  const int n = c.records.ic(wing ? IntSlot::WingStations : IntSlot::BodyStations);
  return std::span<const double>(list.data(), static_cast<size_t>(std::clamp(n, 0, static_cast<int>(list.size()))));
}

ObjectOutcome Output(CommandContext& c, const ObjectCommand& cmd) {
  Records& r = c.records;
  if (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen)) {
    if (r.request(RequestSlot::PrintScreen)) r.option(OptionSlot::PrinterPage) = 1;
    if (cmd.draw) cmd.draw();
    if (cmd.recorded) RecordObject(c.list, cmd.commandId, cmd.family, r, RecordedStations(c, cmd.family));
    return ObjectOutcome::Drawn;
  }
  if (r.request(RequestSlot::Save)) {
    if (!cmd.save) return ObjectOutcome::Nothing;
    // A kept output keeps its name; the writer tells which extension it
    // wrote, and the keep list's entry of that name takes it.
    const std::string path = r.fileNames[1];
    c.keptExtension.clear();
    cmd.save();
    if (!c.keptExtension.empty() && c.keepList) c.keepList->StoreExtension(path, c.keptExtension);
    return ObjectOutcome::Saved;
  }
  if (r.request(RequestSlot::List)) {
    if (!cmd.list) return ObjectOutcome::Nothing;
    cmd.list();
    return ObjectOutcome::Listed;
  }
  if (r.request(RequestSlot::PrintData)) {
    if (!cmd.print) return ObjectOutcome::Nothing;
    cmd.print();
    return ObjectOutcome::Printed;
  }
  return ObjectOutcome::Nothing;
}

}  // namespace

ObjectOutcome RunObjectCommand(CommandContext& c, const ObjectCommand& cmd) {
  if (cmd.family == FamilyWing ? c.data.wing.breakCount() == 0 : c.data.BodyCount <= 0) {
    ShowMessage(cmd.family == FamilyWing ? "No wing in use" : "No body in use");
    return ObjectOutcome::Refused;
  }
  ObjectOutcome outcome = ObjectOutcome::Cancelled;
  if (c.list.replaying || !cmd.dialog || cmd.dialog()) {
    if (!c.list.replaying) c.records.request(RequestSlot::Screen) = 1;
    outcome = Output(c, cmd);
  }
  c.ResetRequest();
  return outcome;
}

}  // namespace vx
