#include "display/object_command.h"

#include <algorithm>
#include <optional>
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

// Records the object with the command's own settings, the options it
// leaves unrecorded cleared in the snapshot only.
void Record(CommandContext& c, const ObjectCommand& cmd, std::span<const double> stations) {
  std::optional<Records> snapshot;
  if (!cmd.unrecordedOptions.empty()) {
    snapshot = c.records;
    for (int slot : cmd.unrecordedOptions) snapshot->option(slot) = 0;
  }
  if (!RecordObject(c.list, cmd.commandId, cmd.family, snapshot ? *snapshot : c.records, stations)) return;
  DisplayObject& recorded = c.list.objects[static_cast<size_t>(c.list.count - 1)];
  if (cmd.settings) recorded.settings = cmd.settings();
  if (cmd.texts) recorded.texts = cmd.texts();
}

ObjectOutcome Output(CommandContext& c, const ObjectCommand& cmd) {
  Records& r = c.records;
  if (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen)) {
    if (r.request(RequestSlot::PrintScreen)) r.option(OptionSlot::PrinterPage) = 1;
    // One busy state over the drawing, so that an Esc (or the application
    // quitting) stops every part of it and is still known after it: a
    // stopped drawing is not recorded, and no later redraw, List or Save
    // output takes it up as an object that was made.
    bool stopped = false;
    {
      BusyScope busy;
      if (cmd.draw) cmd.draw();
      stopped = g_abortRequest != 0;
    }
    if (cmd.drew && !cmd.drew()) return ObjectOutcome::Refused;
    if (cmd.recorded && !stopped) Record(c, cmd, RecordedStations(c, cmd.family));
    return ObjectOutcome::Drawn;
  }
  if (r.request(RequestSlot::Save)) {
    if (!cmd.save) return ObjectOutcome::Nothing;
    // A kept output keeps its name; the writer tells which extension it
    // wrote, and the keep list's entry of that name takes it.
    const std::string path = r.fileNames[FileSlot::Output];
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

// The output of a listing: print, save, else the list (recorded when run
// from the menu).
ObjectOutcome OutputListing(CommandContext& c, const ObjectCommand& cmd) {
  Records& r = c.records;
  if (r.request(RequestSlot::PrintData)) {
    if (cmd.print) cmd.print();
    return cmd.print ? ObjectOutcome::Printed : ObjectOutcome::Nothing;
  }
  // Output's save case: a replayed listing never gets here with [2] or
  // [10] set, and a run from the menu sets neither.
  if (r.request(RequestSlot::Save)) return Output(c, cmd);
  r.request(RequestSlot::Screen) = 0;
  r.request(RequestSlot::List) = 1;
  Record(c, cmd, {});
  if (cmd.list) cmd.list();
  r.request(RequestSlot::List) = 0;
  return cmd.list ? ObjectOutcome::Listed : ObjectOutcome::Nothing;
}

}  // namespace

void SayEmpty(const Records& r, const std::string& why) {
  // A result cut short by Esc, or by the application quitting, is not
  // empty: it was stopped, which says nothing.
  if (g_abortRequest) return;
  ShowMessage(r.request(RequestSlot::Save) ? why + ": there is nothing to write" : why);
}

ObjectOutcome RunObjectCommand(CommandContext& c, const ObjectCommand& cmd) {
  Records& r = c.records;
  if (cmd.listing && c.list.replaying && (r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen))) {
    c.ResetRequest();
    return ObjectOutcome::Nothing;
  }
  if (cmd.guarded && (cmd.family == FamilyWing ? c.data.wing.breakCount() == 0 : c.data.BodyCount <= 0)) {
    ShowMessage(cmd.refusal ? cmd.refusal : cmd.family == FamilyWing ? "No wing in use" : "No body in use");
    if (cmd.resetWhenRefused) c.ResetRequest();
    return ObjectOutcome::Refused;
  }
  ObjectOutcome outcome = ObjectOutcome::Cancelled;
  if (c.list.replaying || !cmd.dialog || cmd.dialog()) {
    if (!c.list.replaying) r.request(cmd.listing ? RequestSlot::List : RequestSlot::Screen) = 1;
    if (c.list.replaying && (cmd.restore || cmd.restoreTexts)) {
      static const DisplayObject none;
      const DisplayObject* o = c.list.replayed;
      const DisplayObject& own = o != nullptr && o->commandId == cmd.commandId ? *o : none;
      if (cmd.restoreTexts) cmd.restoreTexts(own.texts);
      if (cmd.restore) cmd.restore(own.settings);
    }
    // The compute step pumps as the drawing does: in one busy state an Esc
    // (or the application quitting) stops it and is still known after it,
    // and a result cut short is neither output nor recorded.
    // A save, list or print stopped while its object is computed again
    // (before any file, question or window) says so, as one stopped while
    // writing does; a drawing stopped by the user's Esc is not said.
    bool computed = true;
    if (cmd.compute) {
      BusyScope busy;
      computed = cmd.compute() && g_abortRequest == 0;
      if (g_abortRequest != 0 && (r.request(RequestSlot::Save) || r.request(RequestSlot::List) ||
                                  r.request(RequestSlot::PrintData)))
        SayUserAbort();
    }
    if (!computed) outcome = ObjectOutcome::Nothing;
    else outcome = cmd.listing ? OutputListing(c, cmd) : Output(c, cmd);
  }
  c.ResetRequest();
  return outcome;
}

}  // namespace vx
