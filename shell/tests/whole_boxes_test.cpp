// Every box that takes a whole number, driven through the main window over
// the demo data: each entry that is not a whole number within the box's
// range is refused with a message that names the box and says why, and
// the dialog stays open for correction (the script's Cancel after the
// refused OK would fail on a closed dialog). Entries a box takes are listed
// per row, so that a range that moves shows here.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/prompts.h"
#include "shell/main_wnd.h"

using namespace vx;

namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// The entries every box is tried with; "past" stands for the box's most + 1.
// An empty box is refused too: no count is taken from the one used before.
// The long entry is read whole: cut to a length it would be 5.
const std::vector<std::string> kEntries = {
    "1e1", "2.5", "0.9", "1e6", "0", "-1", "2147483648", "past", "",
    std::string(62, '0') + "5x"};

struct WholeBox {
  int command;              // main window command id
  const char* dialog;       // template of the dialog that holds the box
  int box;                  // control id of the edit
  const char* name;         // the box as its messages name it
  int least, most;          // the whole numbers it takes
  std::set<std::string> taken;  // entries of kEntries it takes
  std::function<void(DialogAnswer&)> enable = nullptr;  // steps that enable the box
  std::function<void(Script&)> lead = nullptr;          // dialogs before it
  bool noData = false;      // the command makes new data: run it with none loaded
  const char* afterCancel = nullptr;  // a message the command shows once cancelled
  bool emptyTaken = false;  // an empty box has a meaning of its own (none)
};

std::string Past(const WholeBox& b) {
  return b.most == INT_MAX ? std::string("9999999999") : std::to_string(static_cast<long long>(b.most) + 1);
}

const std::vector<WholeBox>& Boxes() {
  static const std::vector<WholeBox> boxes = {
      {10035, "CONSTANTS", 107, "Station count", 2, MaxBoxCount, {}},
      {10035, "CONSTANTS", 108, "Field", 1, 25, {}},
      // Precision 0 shows as an empty box: empty is 0.
      {10035, "CONSTANTS", 109, "Precision", 0, 10, {"0"}, nullptr, nullptr, false, nullptr, true},
      {10142, "NORMALSEC", 115, "Count", 1, 999999, {}},
      {10070, "BODSEGMESH", 105, "Panels", 1, MaxBoxCount, {}},
      {10070, "BODSEGMESH", 106, "Bands", 1, MaxBoxCount, {}},
      {10062, "RIB", 133, "# of points", INT_MIN, MaxBoxCount, {"0", "-1"}},
      {10144, "WINGINT", 103, "Number of points", 1, MaxBoxCount, {}},
      {10149, "BODYINT", 113, "Number of pts", 1, MaxBoxCount, {}},
      {10071, "TRANSITMESH", 107, "Number of bands", 1, MaxBoxCount, {}},
      {10075, "DIAFRAM", 106, "Panels", 1, MaxBoxCount, {}},
      {10075, "DIAFRAM", 108, "Number of rings", 1, MaxBoxCount, {}},
      {10076, "PROPDISK", 107, "Sectors", 1, MaxBoxCount, {}},
      {10076, "PROPDISK", 108, "Radial panels", 1, MaxBoxCount, {}},
      {10084, "WSEGMESH", 101, "Panels chordwise", 1, MaxBoxCount, {}},
      {10084, "WSEGMESH", 103, "Panels spanwise", 1, MaxBoxCount, {}},
      {10085, "WBOUMESH", 101, "Panels chordwise", 1, MaxBoxCount, {}},
      {10085, "WBOUMESH", 103, "Panels spanwise", 1, MaxBoxCount, {}},
      {10072, "BBOUNDED", 108, "Rows", 1, MaxBoxCount, {}},
      {10072, "BBOUNDED", 109, "Cols", 1, MaxBoxCount, {}},
      {10250, "LINEGRID", 113, "Panels", 1, MaxBoxCount, {}},
      // The demo wing has 4 breaks: 3 panels.
      {10084, "WSEGMESH", 127, "Panel", 1, 3, {}, [](DialogAnswer& d) { d.Check(125, true); }},
      {10087, "DEFLECT", 111, "Panels chordwise", 1, MaxBoxCount, {}},
      {10087, "DEFLECT", 113, "Panels spanwise", 1, MaxBoxCount, {}},
      {10073, "ROOTMESH", 104, "Wing panels chordwise", 2, MaxBoxCount, {}},
      {10073, "ROOTMESH", 106, "Body panels girthwise", 1, MaxBoxCount, {}},
      {10073, "ROOTMESH", 108, "Panels below the leading edge", 0, 10, {"0"}, nullptr, nullptr, false, nullptr, true},
      {10073, "ROOTMESH", 146, "Panels below the trailing edge", 0, 10, {"0"}, nullptr, nullptr, false, nullptr, true},
      {10073, "ROOTMESH", 113, "Fore bands", 0, MaxBoxCount, {"0"}},
      {10073, "ROOTMESH", 118, "Aft bands", 0, MaxBoxCount, {"0"}},
      {10077, "WAKEMESH", 108, "Rows", 2, MaxBoxCount, {}},
      {10300, "BRIDGE", 104, "Patch #1 edge", 1, 4, {}},
      {10300, "BRIDGE", 110, "Patch #2 edge", 1, 4, {}},
      {10300, "BRIDGE", 113, "Panels", 1, MaxBoxCount, {}},
      {10088, "SLOTTED", 108, "Flap panels chordwise", 1, MaxBoxCount, {}},
      {10088, "SLOTTED", 110, "Flap panels spanwise", 1, MaxBoxCount, {}},
      {10088, "SLOTTED", 112, "Wing panels (full chord)", 2, MaxBoxCount, {}},
      {10067, "OBPOLY", 113, "Panels", 1, MaxBoxCount, {}},
      {10143, "POLYGON", 205, "Panels", 1, MaxBoxCount, {}},
      // A panel of the second wing: the demo wing has 4 breaks, 3 panels.
      {10065, "WINGWING", 104, "Panel # on second wing", 1, 3, {}, [](DialogAnswer& d) { d.Text(101, "DEMO.WI"); }},
      {10065, "WINGWING", 114, "Quadrant #", 1, 4, {}, [](DialogAnswer& d) { d.Text(101, "DEMO.WI").Radio(107); }},
      {10112, "TANK", 101, "Number of bays", 1, 10, {}},
      // The demo's primary part is a Bottom body: strips 1 and 2. An empty
      // prompt is a cancel.
      {10262, "GETINT", 100, "Strip number", 1, 2, {}, nullptr, nullptr, false, nullptr, true},
      // The forced nodes the drawing of a panelled normal section asks for;
      // cancelled, the section is not drawn. An empty first row forces none.
      {10143, "FORCENOD", 200, "Segment 1 Number of panels", 1, MaxBoxCount, {}, nullptr,
       [](Script& s) { s.Dialog("POLYGON").Radio(209).Text(206, "150").Radio(203).Ok(); }, false,
       "Aborted: section calculation failure", true},
      {10261, "FILLET", 103, "Points per section", 2, MaxBoxCount, {}},
      {10247, "ASSEMBLE", 100, "Steps (NSTPS)", 0, MaxBoxCount, {"0"}},
      // Edit > Profile on an airfoil file, Change station count.
      {10010, "MODAF", 123, "New count", 2, MaxBoxCount, {}, [](DialogAnswer& d) { d.Radio(106); },
       [](Script& s) { s.File(kDemoDir + "NACA2412.SD"); }},
      // Last: these start from no data.
      {10011, "NSTRIPS", 115, "Strips", 1, 999, {}, [](DialogAnswer& d) { d.Radio(112); }, nullptr, true},
      {10205, "NEWWING", 114, "Number of panels", 2, 1000, {}, nullptr, nullptr, true, "No wing data loaded"},
  };
  return boxes;
}

class WholeBoxes : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    fs::SetProgramDir(dir.path());
    for (const auto& e : std::filesystem::directory_iterator(kDemoDir))
      std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
    Start();
  }
  void Start() {
    wnd.reset();
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
  }
  // From now on the window starts with no data loaded.
  void StartEmpty() {
    std::string ini = test::ReadAll(dir / "vx.ini");
    ini.replace(ini.find("Load files: On"), 14, "Load files: Off");
    test::WriteAll(dir / "vx.ini", ini);
    Start();
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  std::unique_ptr<CMainWnd> wnd;
};

TEST_F(WholeBoxes, EveryBoxRefusesWhatIsNotAWholeNumberInItsRangeAndStaysOpen) {
  for (const WholeBox& b : Boxes()) {
    if (b.noData && wnd->data().BodyCount > 0) StartEmpty();
    std::set<std::string> taken;
    for (const std::string& e : kEntries) {
      const std::string entry = e == "past" ? Past(b) : e;
      if (entry.empty() && b.emptyTaken) continue;
      long long ignored = 0;
      const NumberFault fault = ReadWhole(entry, ignored, b.least, b.most);
      if (fault == NumberFault::None) {
        taken.insert(e);
        continue;
      }
      SCOPED_TRACE(std::string(b.dialog) + " " + b.name + " \"" + entry + "\"");
      script.Clear();
      if (b.lead) b.lead(script);
      DialogAnswer& d = script.Dialog(b.dialog);
      if (b.enable) b.enable(d);
      d.Text(b.box, entry).Ok().Cancel();
      const std::string said = fault == NumberFault::Empty
                                   ? std::string(b.name) + " " + WholeFaultText(fault, b.least, b.most)
                                   : std::string(b.name) + ": \"" + entry + "\" " + WholeFaultText(fault, b.least, b.most);
      script.Message(MsgResult::Ok, said);
      if (b.afterCancel) script.Message(MsgResult::Ok, b.afterCancel);
      try {
        wnd->SendCommand(b.command);
      } catch (const ScriptError& error) {
        ADD_FAILURE() << error.what();
      }
      EXPECT_TRUE(script.Empty()) << script.Pending();
      ASSERT_FALSE(script.Messages().empty());
      EXPECT_EQ(script.Messages().front().text, said);
    }
    EXPECT_EQ(taken, b.taken) << b.dialog << " " << b.name;
  }
  script.Clear();
}

// Every box whose name has a length limit: a name one character longer is
// refused whole with the limit said, and the dialog stays open; the box's
// text is read whole, not cut to a name the user did not type.
TEST_F(WholeBoxes, EveryNameBoxRefusesANameTooLongAndStaysOpen) {
  struct NameBox {
    int command;
    const char* dialog;
    int box;
    const char* name;  // the box as its message names it
    size_t most;
    std::function<void(DialogAnswer&)> enable = nullptr;
  } boxes[] = {
      {10000, "BODYNAME", 101, "Body 2", 254},
      {10000, "BODYNAME", 200, "Wing 1", 254},
      {10054, "DIRPATHS", 106, ".SD directory", 254},
      {10300, "BRIDGE", 102, "Patch #1", 255},
      {10300, "BRIDGE", 108, "Patch #2", 255},
      {10065, "WINGWING", 101, "Second wing", 255},
      {10250, "LINEGRID", 102, "Line 1", 254},
      {10077, "WAKEMESH", 103, "WSL", 255},
      {10077, "WAKEMESH", 104, "Label", 255},
      {10088, "SLOTTED", 102, "Flap .WI file", 254},
      {10073, "ROOTMESH", 142, "Keep leading edge section as", 63, [](DialogAnswer& d) { d.Check(141, true); }},
      {10146, "PLOT", 118, "Plot from file", 255, [](DialogAnswer& d) { d.Check(116, true); }},
  };
  for (const NameBox& b : boxes) {
    SCOPED_TRACE(std::string(b.dialog) + " " + b.name);
    script.Clear();
    DialogAnswer& d = script.Dialog(b.dialog);
    if (b.enable) b.enable(d);
    d.Text(b.box, std::string(b.most + 1, 'N')).Ok().Cancel();
    const std::string said =
        std::string(b.name) + " is " + std::to_string(b.most + 1) + " characters long: at most " +
        std::to_string(b.most) + " are taken";
    script.Message(MsgResult::Ok, said);
    try {
      wnd->SendCommand(b.command);
    } catch (const ScriptError& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_TRUE(script.Empty()) << script.Pending();
    ASSERT_FALSE(script.Messages().empty());
    EXPECT_EQ(script.Messages().front().text, said);
  }
  script.Clear();
}

// Entries a box takes go on to what the command itself says of them.
TEST_F(WholeBoxes, TakenEntriesGoOnToWhatTheCommandSays) {
  struct Case {
    int command;
    const char* dialog;
    int box;
    const char* entry;
    std::function<void(DialogAnswer&)> enable;
    const char* said;
  } cases[] = {
      // A million Janus intervals are asked about before they are made.
      {10142, "NORMALSEC", 115, "999999", [](DialogAnswer& d) { d.Radio(102); }, "STEP is very small. Continue?"},
      {10062, "RIB", 133, "2", nullptr, "Not enough chordwise stations (2)"},
      {10062, "RIB", 133, "-1", nullptr, "Not enough chordwise stations (-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " \"" + c.entry + "\"");
    script.Clear();
    DialogAnswer& d = script.Dialog(c.dialog);
    if (c.enable) c.enable(d);
    d.Text(c.box, c.entry).Ok();
    script.Message(c.command == 10142 ? MsgResult::Cancel : MsgResult::Ok, c.said);
    try {
      wnd->SendCommand(c.command);
    } catch (const ScriptError& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  script.Clear();
}

}  // namespace
