#include "shell/keep_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/patch_file.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "shell/main_wnd.h"

using namespace vx;
using test::ReadAll;
using test::WriteAll;

namespace {

// An object of Object > Rib(s) (10062), whose unit-chord profiles are
// recorded with option '<' (60); the proposal reads the options alone.
DisplayObject Recorded(uint8_t kind, std::vector<uint8_t> options) {
  DisplayObject o;
  o.commandId = 10062;
  o.outputKind = kind;
  for (size_t i = 0; i < options.size(); ++i) o.optionIndexes[i] = options[i];
  return o;
}

// The proposal follows the last drawn or listed object's coordinates.
TEST(SaveOutputProposal, FollowsTheLastDrawnOrListedObject) {
  struct Case {
    const char* what;
    std::vector<DisplayObject> objects;
    char format, coords;            // before
    char wantFormat, wantCoords;    // proposed
  } cases[] = {
      {"nothing recorded", {}, 'A', '\\', 'A', '\\'},
      {"rib profile: SD in normal coordinates", {Recorded(2, {5, 60})}, '.', '\\', 'A', '<'},
      {"true shape: SD falls back to Plain", {Recorded(5, {48, 63})}, 'A', '<', '.', '0'},
      {"true shape keeps another format", {Recorded(2, {48})}, '&', '\\', '&', '0'},
      {"plain object changes nothing", {Recorded(2, {5, 7})}, '-', '7', '-', '7'},
      {"plain object frees a locked choice", {Recorded(2, {5})}, 'A', '<', '.', '\\'},
      {"plain object frees True", {Recorded(5, {})}, '&', '0', '&', '\\'},
      {"objects of kind 19 are passed over", {Recorded(2, {60}), Recorded(19, {48})}, '.', '\\', 'A', '<'},
      {"only the last drawn counts", {Recorded(2, {60}), Recorded(2, {48})}, 'A', '\\', '.', '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayList list;
    for (const DisplayObject& o : c.objects) list.objects[static_cast<size_t>(list.count++)] = o;
    SaveOutputChoices choices;
    choices.format = c.format;
    choices.coords = c.coords;
    ProposeSaveChoices(list, choices);
    EXPECT_EQ(choices.format, c.wantFormat);
    EXPECT_EQ(choices.coords, c.wantCoords);
  }
}

TEST(SaveOutputChoicesApplied, SetTheirOptions) {
  struct Case {
    char format, coords;
    bool skeleton;
    std::vector<int> set;
  } cases[] = {
      {'-', '7', false, {45, 23, 55}},
      {'.', '\\', false, {46, 25}},
      {'1', '\\', true, {49, 74, 25}},
      {'A', '<', false, {65, 60, 48, 63}},
      {'&', '0', false, {38, 48, 63}},
      {'g', '8', false, {103, 23, 56}},
      {'R', '6', false, {82, 23, 54}},
      {'[', '\\', false, {91, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.format) + c.coords);
    Records r;
    DisplayList list;
    SaveOutputChoices choices;
    choices.format = c.format;
    choices.coords = c.coords;
    choices.patchForm = 19;
    ApplySaveChoices(choices, {c.skeleton, true}, r, list);
    std::vector<int> set;
    for (int i = 1; i < OutputOptionsSize; ++i)
      if (r.option(i) && i != OptionSlot::ShowSolid && i != OptionSlot::BunchLines) set.push_back(i);
    std::vector<int> want = c.set;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(set, want);
    EXPECT_EQ(r.option(OptionSlot::BunchLines), 1);
    EXPECT_EQ(list.lastOutputFormat, c.format);
    EXPECT_EQ(g_patchForm, 19);
  }
  g_patchForm = PatchForms::Namelist;
}

// The main window with one object command standing in for the Object menu:
// it draws (records itself) or, in a save replay, writes what it was asked.
class KeepCommands : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    SaveChoices() = SaveOutputChoices{};
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    wnd->SetCommand(10142, [this] { ObjectCommand(10142); });
    wnd->SetCommand(10062, [this] { ObjectCommand(10062); });
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  void ObjectCommand(int id) {
    Records& r = wnd->records();
    if (r.request(RequestSlot::Save)) {
      saved.push_back(r);
      WriteAll(r.fileNames[FileSlot::Output], "written " + std::to_string(saved.size()) + "\n");
    } else if (!wnd->displayList().replaying) {
      r.request(RequestSlot::Screen) = 1;
      for (int o : objectOptions) r.option(o) = 1;
      RecordObject(wnd->displayList(), id, id == 10062 ? FamilyWing : FamilyBody, r, {});
    }
    wnd->ResetRequest();
  }
  void Keep(const std::string& name) {
    script.Dialog("GETFNAM").Text(101, name).Ok();
    wnd->SendCommand(10160);
  }

  std::unique_ptr<CMainWnd> wnd;
  std::vector<int> objectOptions;
  std::vector<Records> saved;
};

TEST_F(KeepCommands, KeepTwiceUnderOneNameKeepsOneFileAndExitDeletesIt) {
  // Nothing drawn: Keep asks nothing.
  wnd->SendCommand(10160);
  EXPECT_EQ(wnd->keepList().count(), 0);

  wnd->SendCommand(10142);
  Keep("WL1");
  KeepList& keep = wnd->keepList();
  ASSERT_EQ(keep.count(), 1);
  EXPECT_EQ(keep[0].keepName, "wl1");
  const std::string path = keep[0].path;
  EXPECT_EQ(ReadAll(path), "written 1\n");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].option(OptionSlot::Kept), 1);
  EXPECT_EQ(saved[0].fileNames[FileSlot::Output], path);
  EXPECT_NE(path.rfind(fs::TempDir(), 0), std::string::npos);  // not in the output directory

  Keep("wl1");
  EXPECT_EQ(keep.count(), 1);
  EXPECT_EQ(ReadAll(path), "written 2\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keep.directory()), {}), 1);

  wnd->SendCommand(10005);  // Exit
  EXPECT_FALSE(fs::Exists(path));
}

TEST_F(KeepCommands, KeepToSaveCopiesAndNeverLosesTheTarget) {
  script.Message(MsgResult::Ok, "No lines are being kept");
  wnd->SendCommand(10208);

  wnd->SendCommand(10142);
  Keep("a-rather-long-keep-name");
  wnd->keepList().StoreExtension(wnd->keepList()[0].path, "cs");
  const std::string target = dir / "sections.cs";

  // The "as" field proposes the keep name with the writer's extension; the
  // entry is found although the list shows only 19 characters of its name.
  script.Dialog("KEEP2SAV").ExpectText(103, "a-rather.cs").Text(103, target).Ok();
  script.Message(MsgResult::Ok, "A-RATHER-LONG-KEEP-NAME saved as " + dir.path() + "sections.cs");
  wnd->SendCommand(10208);
  EXPECT_EQ(ReadAll(target), "written 1\n");

  // An existing target is replaced only after OK.
  WriteAll(target, "mine\n");
  script.Dialog("KEEP2SAV").Text(103, target).Ok();
  script.Message(MsgResult::Cancel, "sections.cs exists. Overwrite?");
  wnd->SendCommand(10208);
  EXPECT_EQ(ReadAll(target), "mine\n");

  // A kept file that is gone leaves the target as it was, unasked.
  fs::Remove(wnd->keepList()[0].path);
  script.Dialog("KEEP2SAV").Text(103, target).Ok();
  script.Message(MsgResult::Ok, "Failed to open A-RATHER-LONG-KEEP-NAME (");
  wnd->SendCommand(10208);
  EXPECT_EQ(ReadAll(target), "mine\n");

  script.Dialog("KEEP2SAV").Cancel();
  wnd->SendCommand(10208);
}

TEST_F(KeepCommands, SaveOutputProposesAndPassesTheChoicesToTheWriter) {
  // Object > Rib(s) with "Profile" draws unit-chord profiles, recorded in
  // normal coordinates: the dialog opens on SD in normal coordinates. "?"
  // cancelled keeps the name typed before.
  objectOptions = {OptionSlot::NormalCoords};
  wnd->SendCommand(10062);
  std::vector<std::string> shown;
  script.SetEcho([&shown](const std::string& line) { shown.push_back(line); });
  script.Dialog("SAVE").Show(110).Show(122).Show(117).Text(101, "mine").Click(130).Show(101).Ok();
  script.FileCancel();
  wnd->SendCommand(10091);
  script.SetEcho(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"show 110: 1", "show 122: 1", "show 117: 0", "show 101: mine"}));
  ASSERT_EQ(saved.size(), 1u);
  const Records& r = saved[0];
  EXPECT_EQ(r.fileNames[FileSlot::Output], wnd->settings().dirs.current.output + "mine");
  for (int o : {OptionSlot::SdFormat, OptionSlot::NormalCoords, OptionSlot::TrueCoords,
                OptionSlot::LeadingEdgeOrigin, OptionSlot::Coords3D})
    EXPECT_EQ(r.option(o), 1) << o;
  EXPECT_EQ(wnd->displayList().lastOutputFormat, 'A');
  // The request is reset: the next Save output starts with no file name.
  EXPECT_EQ(wnd->records().fileNames[FileSlot::Output], "");

  // After an object in plain 3D coordinates the dialog is free again: a
  // script in side projection.
  objectOptions.clear();
  wnd->SendCommand(10142);
  script.Dialog("SAVE").Text(101, "side").Radio(109).Radio(119).Ok();
  wnd->SendCommand(10091);
  ASSERT_EQ(saved.size(), 2u);
  for (int o : {OptionSlot::Script, OptionSlot::Projection, OptionSlot::SideView})
    EXPECT_EQ(saved[1].option(o), 1) << o;
  EXPECT_EQ(saved[1].option(OptionSlot::NormalCoords), 0);

  // Patch in the fixed-column form reaches the patch writers.
  script.Dialog("SAVE").Text(101, "fuse").Radio(108).Radio(113).Check(124, true).Text(115, "FUSE").Ok();
  wnd->SendCommand(10091);
  EXPECT_EQ(g_patchForm, PatchForms::FixedColumn);
  EXPECT_EQ(saved[2].option(OptionSlot::Patch), 1);
  EXPECT_EQ(saved[2].option(OptionSlot::Skeleton), 1);
  EXPECT_EQ(SaveChoices().label, "FUSE");
  g_patchForm = PatchForms::Namelist;

  // Cancel writes nothing.
  script.Dialog("SAVE").Cancel();
  wnd->SendCommand(10091);
  EXPECT_EQ(saved.size(), 3u);
}

// A name with no file part would write a hidden file named by the
// extension alone: it is refused with the dialog kept open and the form
// still chosen, so that a name typed then saves in that form. A name too
// long for its slot would write another file: refused in its box, with the
// dialog kept, before any writer runs. Both say why.
TEST_F(KeepCommands, SaveOutputRefusesAnEmptyOrTooLongName) {
  wnd->SendCommand(10142);
  const std::string longName = dir / std::string(255 - dir.path().size(), 'n');
  ASSERT_EQ(longName.size(), 255u);
  script.Dialog("SAVE").Text(101, longName).Radio(104).Ok().Cancel();
  script.Message(MsgResult::Ok, "File name is 255 characters long: at most 254 are taken");
  wnd->SendCommand(10091);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(wnd->records().fileNames[FileSlot::Output], "");

  size_t count = 0;
  for (const std::string& typed : {std::string(), dir.path()}) {
    SCOPED_TRACE(typed);
    DialogAnswer& a = script.Dialog("SAVE");
    a.Text(101, typed).Radio(104).Ok();
    script.Message(MsgResult::Ok, "No destination file specified");
    a.Text(101, dir / "named").Ok();
    wnd->SendCommand(10091);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    ASSERT_EQ(saved.size(), ++count);
    EXPECT_EQ(saved.back().option(OptionSlot::Dxf), 1);
  }
  EXPECT_FALSE(fs::Exists(dir / ".DXF"));
}

}  // namespace
