#include "display/display_list.h"

#include <algorithm>
#include <new>
#include <optional>

#include "display/draw.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Indexes of the set entries, ascending, the first 20; a 0 ends a shorter list.
template <size_t N>
void StoreSetIndexes(const std::array<int, N>& flags, std::array<uint8_t, MaxRecordedIndexes>& out) {
  out.fill(0);
  size_t stored = 0;
  for (size_t i = 0; i < N && stored < out.size(); ++i)
    if (flags[i] != 0) out[stored++] = static_cast<uint8_t>(i);
}

template <size_t N>
void SetFromIndexes(const std::array<uint8_t, MaxRecordedIndexes>& indexes, std::array<int, N>& flags) {
  for (uint8_t i : indexes) {
    if (i == 0) break;
    if (i < N) flags[i] = 1;
  }
}

// `replaying` is cleared on every way out of a replay, an exception included.
class ReplayScope {
 public:
  explicit ReplayScope(int& flag) : flag_(flag) { flag_ = 1; }
  ~ReplayScope() { flag_ = 0; }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;

 private:
  int& flag_;
};

void ResetFor(ReplayHost& host) {
  ResetRequest(host.records, host.bodiesLoaded ? host.bodiesLoaded() : false);
}

void ClearForRedraw(ReplayHost& host) {
  if (host.clearView) host.clearView();
  else ClearView(0);
}

// Sends the object's command with the object known as the one replayed.
void Send(ReplayHost& host, const DisplayObject& object) {
  struct Replayed {
    const DisplayObject*& slot;
    ~Replayed() { slot = nullptr; }
  } scope{host.list.replayed};
  host.list.replayed = &object;
  if (host.sendCommand) host.sendCommand(object.commandId);
}

// Options that a save replay carries across its reset.
constexpr int kCarriedOptions[] = {59, 23, 54, 56, 55, 74, 109};
// The coordinates "True" and "Norm" of Save output, passed on to the writer
// when chosen; an object that recorded them keeps them either way.
constexpr int kCarriedCoordinates[] = {OptionSlot::TrueCoords, OptionSlot::NormalCoords,
                                       OptionSlot::LeadingEdgeOrigin};

int ReplayLast(ReplayHost& host, int mode) {
  Records& r = host.records;
  const DisplayObject* object = nullptr;
  for (int i = host.list.count - 1; i >= 0; --i) {
    const DisplayObject& o = host.list.objects[static_cast<size_t>(i)];
    if (o.outputKind == OutputKindDrawn || o.outputKind == OutputKindListed) {
      object = &o;
      break;
    }
  }
  if (object == nullptr) {
    host.list.replaying = 0;
    ShowMessage("Nothing there");
    return 0;
  }
  const bool kept97 = r.option(OptionSlot::Kept) != 0;
  const bool ask = r.fromSaveOutput;
  std::string outputName;
  if (mode == ReplayMode::Save) {
    outputName = r.fileNames[FileSlot::Output];
    if (!HasPath(outputName) && host.outputDirectory) PrependDir(outputName, host.outputDirectory());
    // A name cut to fit its slot would be written somewhere else; the
    // writer may yet give the name its format's extension (of at most three
    // letters, the name before it cut to eight), so the longest form the
    // path can take must fit.
    if (std::max(outputName.size(), SetExt(outputName, "EXT").size()) > MaxFileName) {
      ShowMessage(PathTooLong(outputName));
      return 0;
    }
  }
  int carried[std::size(kCarriedOptions)];
  for (size_t i = 0; i < std::size(kCarriedOptions); ++i) carried[i] = r.option(kCarriedOptions[i]);
  int coordinates[std::size(kCarriedCoordinates)];
  for (size_t i = 0; i < std::size(kCarriedCoordinates); ++i) coordinates[i] = r.option(kCarriedCoordinates[i]);

  ResetFor(host);
  if (mode == ReplayMode::Save) r.SetFileName(FileSlot::Output, outputName);
  RestoreObject(*object, r, host.stations);
  if (mode == ReplayMode::Save) {
    if (host.list.lastOutputFormat > 0 && host.list.lastOutputFormat < OutputOptionsSize)
      r.option(host.list.lastOutputFormat) = 1;
    r.option(OptionSlot::Coords3D) = 1;
  }
  if (kept97) r.option(OptionSlot::Kept) = 1;
  r.fromSaveOutput = ask && mode == ReplayMode::Save;
  for (size_t i = 0; i < std::size(kCarriedOptions); ++i) r.option(kCarriedOptions[i]) = carried[i];
  for (size_t i = 0; i < std::size(kCarriedCoordinates); ++i)
    if (coordinates[i]) r.option(kCarriedCoordinates[i]) = 1;
  r.request(mode) = 1;
  r.request(RequestSlot::Screen) = 0;
  // Save output asks before a file of the disk is replaced, whichever
  // writer of the request and whichever way, and its answers bind them all.
  std::optional<fs::AnswerSpell> spell;
  if (r.fromSaveOutput && !kept97) spell.emplace(&AskToReplaceOutput);
  Send(host, *object);
  return 1;
}

int ReplayAll(ReplayHost& host, int mode) {
  if (mode == ReplayMode::Redraw) ClearForRedraw(host);
  // The count is read each time: a replayed handler never records itself,
  // but the list is the main window's and stays its own.
  int sent = 0;
  for (int i = 0; i < host.list.count; ++i) {
    const DisplayObject& o = host.list.objects[static_cast<size_t>(i)];
    ResetFor(host);
    RestoreObject(o, host.records, host.stations);
    host.records.request(mode) = 1;
    if (mode == ReplayMode::PrintScreen) host.records.option(OptionSlot::PrinterPage) = 1;
    Send(host, o);
    ++sent;
  }
  return sent;
}

}  // namespace

bool AskToReplaceOutput(const std::string& path) {
  return AskOkCancel(fs::NamePart(fs::ShownName(path)) + " exists. Overwrite?");
}

const std::string& RecordedName(const Records& records) {
  return records.option(OptionSlot::RecordLineName) ? records.requestName : records.fileNames[FileSlot::LineName];
}

bool AddDisplayObject(const DisplayList& list, int commandId, int family, const Records& records,
                      std::span<const double> stations, const std::string& name, DisplayObject& slot) {
  if (list.replaying) return false;
  // The stations first: an object without the stations it was drawn at
  // would replay as another one, so none is recorded when they cannot be
  // kept.
  std::vector<double> kept;
  try {
    kept.assign(stations.begin(), stations.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  slot.commandId = commandId;
  slot.family = family;
  if (records.request(RequestSlot::Screen)) slot.outputKind = OutputKindDrawn;
  else if (records.request(RequestSlot::List)) slot.outputKind = OutputKindListed;
  else slot.outputKind = OutputKindOther;
  StoreSetIndexes(records.objectFlags, slot.flagIndexes);
  StoreSetIndexes(records.outputOptions, slot.optionIndexes);
  slot.intConstants = records.intConstants;
  slot.constants = records.constants;
  slot.stations = std::move(kept);
  slot.name.clear();
  slot.settings.clear();
  slot.texts.clear();
  if (records.request(RequestSlot::FromFile) ||
      (records.request(RequestSlot::Screen) && records.option(OptionSlot::RecordLineName)))
    slot.name = name.substr(0, MaxRecordedName);
  return true;
}

bool RecordObject(DisplayList& list, int commandId, int family, const Records& records,
                  std::span<const double> stations) {
  if (list.replaying) return false;
  if (list.count >= MaxDisplayObjects) {
    list.lastUnrecorded = true;
    ShowMessage(FullListMessage);
    return false;
  }
  if (!AddDisplayObject(list, commandId, family, records, stations, RecordedName(records),
                        list.objects[static_cast<size_t>(list.count)])) {
    list.objects[static_cast<size_t>(list.count)] = DisplayObject{};
    list.lastUnrecorded = true;
    ShowMessage(StrFormat("Not enough memory for %zu stations: this object is shown but not recorded",
                          stations.size()));
    return false;
  }
  ++list.count;
  list.lastUnrecorded = false;
  return true;
}

void ClearDisplayList(DisplayList& list) {
  for (DisplayObject& o : list.objects) o = DisplayObject{};
  list.count = 0;
  list.lastUnrecorded = false;
}

void RestoreObject(const DisplayObject& object, Records& records, RequestStations& stations) {
  records.outputRequest.fill(0);
  records.objectFlags.fill(0);
  records.outputOptions.fill(0);
  if (object.outputKind < OutputRequestSize) records.request(object.outputKind) = 1;
  SetFromIndexes(object.flagIndexes, records.objectFlags);
  SetFromIndexes(object.optionIndexes, records.outputOptions);
  if (!object.stations.empty()) {
    const bool wing = object.family == FamilyWing;
    records.ic(wing ? IntSlot::WingStations : IntSlot::BodyStations) = object.stationCount();
    (wing ? stations.wing : stations.body) = object.stations;
  }
  records.intConstants = object.intConstants;
  records.constants = object.constants;
  if (records.option(OptionSlot::RecordLineName)) records.requestName = object.name;
  else if (records.request(RequestSlot::FromFile)) records.SetFileName(FileSlot::LineName, object.name);
  stations.stationMode = records.ic(IntSlot::StationMode);
}

namespace {
bool ReplaysLastObject(int mode) {
  return mode == ReplayMode::PrintData || mode == ReplayMode::List || mode == ReplayMode::Save;
}
}  // namespace

int RerunDisplay(ReplayHost& host, int mode) {
  if (host.list.count == 0) {
    host.list.replaying = 0;
    // An output command with nothing recorded says so and leaves the
    // picture alone; a redraw of nothing only clears the view; a print of
    // nothing prints an empty page.
    if (ReplaysLastObject(mode)) ShowMessage("Nothing there");
    else if (mode == ReplayMode::Redraw) ClearForRedraw(host);
    return 0;
  }
  // An output of the last object never stands an older one in for the
  // object shown last and not recorded.
  if (host.list.lastUnrecorded && ReplaysLastObject(mode)) {
    host.list.replaying = 0;
    ShowMessage(UnrecordedLastMessage);
    return 0;
  }
  int sent = 0;
  {
    ReplayScope scope(host.list.replaying);
    if (ReplaysLastObject(mode)) return ReplayLast(host, mode);
    sent = ReplayAll(host, mode);
  }
  if (host.list.lastUnrecorded && mode == ReplayMode::PrintScreen) ShowMessage(UnrecordedLastMessage);
  return sent;
}

}  // namespace vx
