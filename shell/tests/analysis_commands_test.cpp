// Surf/vol, Section data and Area distribution through the main window on
// the cylinder of the analysis scenarios (radius 5, FS 0 to 40): what the
// commands leave in the records and in the display list.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "display/display_list.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "shell/main_wnd.h"

using namespace vx;

namespace {

constexpr int kSectionData = 10102;
constexpr int kSurfVol = 10105;
constexpr int kRevolution = 10082;
constexpr int kBelowWL = 10083;
constexpr int kGetDblEdit = 100;
// Edits of SURFVOL and SECDATA.
constexpr int kStartFs = 101, kStopFs = 103;
constexpr int kSecDataFs = 101, kRingWidth = 112;

class AnalysisCommands : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    for (const char* name : {"CYL.LFT", "vx.ini"})
      std::filesystem::copy_file(std::string(VX_ANALYSIS_DATA) + "/" + name, dir / name);
    fs::SetProgramDir(dir.path());
    wnd = std::make_unique<CMainWnd>();
    wnd->InitInstance();
    ASSERT_EQ(wnd->data().BodyCount, 1);
  }
  void TearDown() override {
    wnd.reset();
    test::FileTest::TearDown();
  }
  double C(int slot) { return wnd->records().c(slot); }

  std::unique_ptr<CMainWnd> wnd;
};

TEST_F(AnalysisCommands, BelowWaterlineKeepsATypedWaterlineAndUnsetsTheOneOfCancel) {
  wnd->records().c(ConstSlot::Waterline) = NoVal;
  script.Dialog("GETDBL").ExpectText(kGetDblEdit, "0.00000000").Cancel();
  wnd->SendCommand(kBelowWL);
  EXPECT_EQ(C(ConstSlot::Waterline), NoVal);

  script.Dialog("GETDBL").Text(kGetDblEdit, "-2").Ok();
  wnd->SendCommand(kBelowWL);
  EXPECT_EQ(C(ConstSlot::Waterline), -2.0);
  // Neither plot is a recorded object: a redraw does not bring it back.
  EXPECT_EQ(wnd->displayList().count, 0);
}

TEST_F(AnalysisCommands, BodyOfRevolutionIsRecordedAndReplayedWithoutItsPrompt) {
  wnd->SendCommand(kRevolution);
  ASSERT_EQ(wnd->displayList().count, 1);
  EXPECT_EQ(wnd->displayList().objects[0].commandId, kRevolution);
  // A redraw replays it: no dialog is asked for, nothing more is recorded.
  wnd->Redraw();
  EXPECT_EQ(wnd->displayList().count, 1);
}

TEST_F(AnalysisCommands, SurfVolLeavesItsRangeInTheSettings) {
  script.Dialog("SURFVOL").Text(kStartFs, "12").Text(kStopFs, "-5").Ok();
  wnd->SendCommand(kSurfVol);
  // Stop FS is limited to the body: the range 12 .. 0 is empty.
  EXPECT_EQ(C(ConstSlot::Start), 12.0);
  EXPECT_EQ(C(ConstSlot::Stop), 0.0);
}

TEST_F(AnalysisCommands, SectionDataTakesBackTheFsAndTheRingWidth) {
  script.Dialog("SECDATA").Text(kSecDataFs, "30").Text(kRingWidth, "0.5").Ok();
  wnd->SendCommand(kSectionData);
  EXPECT_EQ(C(ConstSlot::Fs), 30.0);
  EXPECT_EQ(C(ConstSlot::RingWidth), 0.5);
}

}  // namespace
