#include "display/display_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script.h"

namespace vx {
namespace {

// What a handler saw when the replay sent its command.
struct Seen {
  int commandId;
  std::array<int, OutputRequestSize> request;
  std::array<int, OutputOptionsSize> options;
  std::string outputName;
  std::string requestName;
  std::vector<double> bodyStations;
  int replaying;
};

class DisplayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::Get().Clear();
    host.sendCommand = [this](int id) {
      seen.push_back({id, records.outputRequest, records.outputOptions, records.fileNames[1], records.requestName,
                      stations.body, list.replaying});
    };
    host.bodiesLoaded = [] { return true; };
    host.outputDirectory = [] { return std::string("/out/"); };
    host.clearView = [this] { ++clears; };
  }
  void TearDown() override {
    EXPECT_TRUE(Script::Get().Empty()) << Script::Get().Pending();
    Script::Get().Clear();
  }

  // An object command that draws (screen) or lists, then records itself and
  // resets its request, as every handler does.
  void Command(int id, int requestSlot, std::vector<int> options = {}, std::vector<double> st = {}) {
    records.request(requestSlot) = 1;
    for (int o : options) records.option(o) = 1;
    stations.body = st;
    records.ic(IntSlot::BodyStations) = static_cast<int>(st.size());
    RecordObject(list, id, FamilyBody, records, stations.body);
    ResetRequest(records, true);
  }

  Records records;
  DisplayList list;
  RequestStations stations;
  ReplayHost host{records, list, stations, {}, {}, {}, {}};
  std::vector<Seen> seen;
  int clears = 0;
};

TEST_F(DisplayListTest, KeepsAtMostElevenObjects) {
  for (int i = 0; i < 11; ++i) Command(10142 + (i % 2), RequestSlot::Screen);
  Script::Get().Message(MsgResult::Ok, FullListMessage);
  Command(10056, RequestSlot::Screen);
  EXPECT_EQ(list.count, MaxDisplayObjects);
  // The twelfth was drawn but not recorded, so a redraw sends eleven.
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Redraw), 11);
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_EQ(clears, 1);
  // The outputs of the last object never send the eleventh in its place;
  // Print screen prints the eleven and says the twelfth is not among them.
  seen.clear();
  for (int mode : {ReplayMode::List, ReplayMode::PrintData, ReplayMode::Save}) {
    Script::Get().Message(MsgResult::Ok, UnrecordedLastMessage);
    EXPECT_EQ(RerunDisplay(host, mode), 0);
    EXPECT_EQ(list.replaying, 0);
  }
  EXPECT_TRUE(seen.empty());
  Script::Get().Message(MsgResult::Ok, UnrecordedLastMessage);
  EXPECT_EQ(RerunDisplay(host, ReplayMode::PrintScreen), 11);
  // Cleared, the list records again and List replays the new object.
  ClearDisplayList(list);
  Command(10056, RequestSlot::Screen);
  seen.clear();
  ASSERT_EQ(RerunDisplay(host, ReplayMode::List), 1);
  EXPECT_EQ(seen[0].commandId, 10056);
}

TEST_F(DisplayListTest, ListReplaysOnlyTheLastDrawnObject) {
  Command(10142, RequestSlot::Screen);
  Command(10056, RequestSlot::Screen);
  Command(10095, RequestSlot::FromFile);  // neither drawn nor listed: passed over
  ASSERT_EQ(RerunDisplay(host, ReplayMode::List), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].commandId, 10056);
  EXPECT_EQ(seen[0].request[ReplayMode::List], 1);
  EXPECT_EQ(seen[0].request[RequestSlot::Screen], 0);  // nothing drawn on the screen
  EXPECT_EQ(seen[0].replaying, 1);
  EXPECT_EQ(list.replaying, 0);
  EXPECT_EQ(clears, 0);
}

TEST_F(DisplayListTest, NothingThereLeavesTheRequestAlone) {
  Command(10095, RequestSlot::FromFile);
  records.option(OptionSlot::Dxf) = 1;
  records.SetFileName(FileSlot::Output, "OUT.DXF");
  const Records before = records;
  Script::Get().Message(MsgResult::Ok, "Nothing there");
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(list.replaying, 0);  // the next command shows its dialog again
  EXPECT_EQ(records.outputOptions, before.outputOptions);
  EXPECT_EQ(records.fileNames[1], "OUT.DXF");
}

TEST_F(DisplayListTest, EmptyListRedrawOnlyClearsAndOutputsSayNothingThere) {
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Redraw), 0);
  EXPECT_EQ(clears, 1);
  for (int mode : {ReplayMode::List, ReplayMode::PrintData}) {
    Script::Get().Message(MsgResult::Ok, "Nothing there");
    EXPECT_EQ(RerunDisplay(host, mode), 0);
  }
  EXPECT_EQ(RerunDisplay(host, ReplayMode::PrintScreen), 0);
  EXPECT_EQ(clears, 1);
  EXPECT_TRUE(seen.empty());
}

TEST_F(DisplayListTest, SaveReplayCarriesItsOptionsAndNamesTheFileInTheOutputDirectory) {
  Command(10142, RequestSlot::Screen, {88}, {10.0, 20.0});
  // Action > Save output ("Front", append, kept): the options of its
  // choices, then the replay.
  list.lastOutputFormat = '-';
  records.option(OptionSlot::Projection) = 1;
  records.option(OptionSlot::FrontView) = 1;
  records.option(OptionSlot::Append) = 1;
  records.option(OptionSlot::TrueCoords) = 1;  // "True": carried to the writer
  records.option(OptionSlot::LeadingEdgeOrigin) = 1;
  records.option(OptionSlot::Kept) = 1;
  records.SetFileName(FileSlot::Output, "OUT.SCR");
  ASSERT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  ASSERT_EQ(seen.size(), 1u);
  const Seen& s = seen[0];
  EXPECT_EQ(s.outputName, "/out/OUT.SCR");
  const int expectedSet[] = {OptionSlot::Projection, OptionSlot::FrontView, OptionSlot::Append,
                             OptionSlot::Kept,       OptionSlot::Script,    OptionSlot::Coords3D,
                             OptionSlot::ShowSolid,  88};
  for (int o : expectedSet)
    EXPECT_EQ(s.options[o], 1) << o;
  EXPECT_EQ(s.options[OptionSlot::TrueCoords], 1);
  EXPECT_EQ(s.options[OptionSlot::LeadingEdgeOrigin], 1);
  EXPECT_EQ(s.options[OptionSlot::NormalCoords], 0);
  EXPECT_EQ(s.request[ReplayMode::Save], 1);
  EXPECT_EQ(s.request[RequestSlot::Screen], 0);
  EXPECT_EQ(s.bodyStations, (std::vector<double>{10.0, 20.0}));

  // A name with a directory is kept as given.
  seen.clear();
  records.SetFileName(FileSlot::Output, "/data/OUT.SCR");
  RerunDisplay(host, ReplayMode::Save);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].outputName, "/data/OUT.SCR");
}

// A name that fits its slot but not once the output directory is put in
// front of it would be cut and written elsewhere: the save is refused,
// naming the whole path, and no writer runs. The path is taken as a writer
// would make it: its directory put on and a three-letter extension.
TEST_F(DisplayListTest, SaveReplayRefusesAPathLongerThanASlotHolds) {
  Command(10142, RequestSlot::Screen, {}, {10.0});
  records.SetFileName(FileSlot::Output, "seg");
  // "/", the d's, "/seg" and ".EXT": 255 characters, then 254.
  for (const size_t ds : {size_t{300}, size_t{246}}) {
    const std::string dir = "/" + std::string(ds, 'd') + "/";
    host.outputDirectory = [dir] { return dir; };
    Script::Get().Message(MsgResult::Ok, "Path longer than 254 characters:\n" + dir + "seg");
    EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(list.replaying, 0);
  }
  const std::string fits = "/" + std::string(245, 'd') + "/";
  host.outputDirectory = [fits] { return fits; };
  ASSERT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].outputName, fits + "seg");
}

TEST_F(DisplayListTest, PrintScreenSendsEveryObjectInOrderOnThePage) {
  Command(10142, RequestSlot::Screen);
  Command(10056, RequestSlot::List);
  Command(10061, RequestSlot::Screen);
  ASSERT_EQ(RerunDisplay(host, ReplayMode::PrintScreen), 3);
  ASSERT_EQ(seen.size(), 3u);
  const int ids[] = {10142, 10056, 10061};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].commandId, ids[i]);
    EXPECT_EQ(seen[i].options[OptionSlot::PrinterPage], 1);
    EXPECT_EQ(seen[i].request[ReplayMode::PrintScreen], 1);
  }
  // The restored output kind stays set: the listed object is listed again.
  EXPECT_EQ(seen[1].request[RequestSlot::List], 1);
  EXPECT_EQ(clears, 0);
}

TEST_F(DisplayListTest, ReplayFlagIsClearedWhenAHandlerThrows) {
  Command(10142, RequestSlot::Screen);
  host.sendCommand = [](int) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(RerunDisplay(host, ReplayMode::Redraw), std::runtime_error);
  EXPECT_EQ(list.replaying, 0);
}

TEST_F(DisplayListTest, RecordingWhileReplayingDoesNothing) {
  Command(10142, RequestSlot::Screen);
  host.sendCommand = [this](int id) { Command(id, RequestSlot::Screen); };
  RerunDisplay(host, ReplayMode::Redraw);
  EXPECT_EQ(list.count, 1);
}

TEST(DisplayObjectTest, SnapshotOfTheRequest) {
  Records r;
  DisplayList list;
  DisplayObject o;
  // More than 20 set options: the 20 lowest indexes are kept.
  for (int i = 1; i <= 30; ++i) r.option(i * 5) = 1;
  r.objectFlags[28] = 1;
  r.objectFlags[3] = 1;
  r.request(RequestSlot::List) = 1;
  r.c(ConstSlot::Step) = 2.5;
  r.ic(IntSlot::StationMode) = 7;
  const double st[] = {1.0, 2.0, 3.0};
  AddDisplayObject(list, 10062, FamilyWing, r, st, "WING1", o);
  EXPECT_EQ(o.commandId, 10062);
  EXPECT_EQ(o.outputKind, OutputKindListed);
  EXPECT_EQ(o.optionIndexes[0], 5);
  EXPECT_EQ(o.optionIndexes[19], 100);
  EXPECT_EQ(o.flagIndexes[0], 3);
  EXPECT_EQ(o.flagIndexes[1], 28);
  EXPECT_EQ(o.flagIndexes[2], 0);
  EXPECT_EQ(o.stationCount(), 3);
  EXPECT_EQ(o.name, "");  // neither a file-based object nor a named line

  // Output kind: the screen first, then the list, else 19.
  const struct {
    int screen, listed;
    int kind;
  } kinds[] = {{1, 1, 2}, {0, 1, 5}, {0, 0, 19}};
  for (const auto& k : kinds) {
    Records q;
    q.request(RequestSlot::Screen) = k.screen;
    q.request(RequestSlot::List) = k.listed;
    AddDisplayObject(list, 1, FamilyBody, q, {}, "", o);
    EXPECT_EQ(o.outputKind, k.kind);
  }

  // Restore into a fresh request: the wing list and its count, the
  // constants, the station mode; options beyond the 20 recorded are lost.
  AddDisplayObject(list, 10062, FamilyWing, r, st, "WING1", o);
  Records back;
  RequestStations stations;
  RestoreObject(o, back, stations);
  EXPECT_EQ(stations.wing, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_TRUE(stations.body.empty());
  EXPECT_EQ(stations.stationMode, 7);
  EXPECT_EQ(back.c(ConstSlot::Step), 2.5);
  EXPECT_EQ(back.request(RequestSlot::List), 1);
  EXPECT_EQ(back.option(100), 1);
  EXPECT_EQ(back.option(105), 0);
  EXPECT_EQ(back.objectFlags[28], 1);
}

TEST(DisplayObjectTest, RecordedNames) {
  DisplayList list;
  DisplayObject o;
  Records r;
  r.requestName = "WW";
  r.SetFileName(FileSlot::LineName, "PARTS.PCH");
  // A drawn object with a named line records the line and restores it.
  r.request(RequestSlot::Screen) = 1;
  r.option(OptionSlot::RecordLineName) = 1;
  AddDisplayObject(list, 10056, FamilyBody, r, {}, RecordedName(r), o);
  EXPECT_EQ(o.name, "WW");
  Records back;
  RequestStations st;
  RestoreObject(o, back, st);
  EXPECT_EQ(back.requestName, "WW");

  // A file-based object records its input file.
  Records f;
  f.request(RequestSlot::FromFile) = 1;
  f.SetFileName(FileSlot::LineName, "PARTS.PCH");
  AddDisplayObject(list, 10095, FamilyBody, f, {}, RecordedName(f), o);
  EXPECT_EQ(o.name, "PARTS.PCH");
  EXPECT_EQ(o.outputKind, OutputKindOther);

  // Nothing is recorded while replaying.
  list.replaying = 1;
  AddDisplayObject(list, 1, FamilyBody, r, {}, "X", o);
  EXPECT_EQ(o.commandId, 10095);

  // Clearing empties every object.
  DisplayList l2;
  Records q;
  q.request(RequestSlot::Screen) = 1;
  const double s[] = {4.0};
  RecordObject(l2, 10142, FamilyBody, q, s);
  ClearDisplayList(l2);
  EXPECT_EQ(l2.count, 0);
  EXPECT_EQ(l2.objects[0].commandId, 0);
  EXPECT_TRUE(l2.objects[0].stations.empty());
}

}  // namespace
}  // namespace vx
