#pragma once
// The flap designer's test set-up: a main window over a 1200 x 800 client,
// a two-break NACA 2412 wing written to W.WI and read back as the current
// wing, scratch directories (sections from the demo), and MAKEFLAP's start
// values. OpenDesigner opens the designer on it; every designer left open
// is closed after the test.
#include <memory>
#include <string>

#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "flap/tests/flap_wings.h"
#include "formats/tests/test_files.h"
#include "platform/headless/headless_backend.h"

namespace vx::test {

class FlapWindowTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ResetViewState();
    // MAKEFLAP's values last for the run: each test starts from the start
    // values.
    CFlapWnd::newFlapValues() = NewFlapValues{};
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
    dirs.permanent.sd = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    owner = std::make_unique<FrameWindow>();
    owner->Create("VANTROSE", "IDR_LOFT");
    static_cast<HeadlessFramePeer&>(owner->Ui()).SetClientSize({1200, 800});
    SetViewWindow(owner.get());
    ReadClientRect();
    ASSERT_EQ(WriteAndRead({{100.0, 10.0, 5.0, 20.0, 0.0, 0.0, "NACA2412"},
                            {100.0, 60.0, 5.0, 12.0, 0.0, 0.0, "NACA2412"}},
                           dir / "W.WI", dirs, data.wing),
              2);
    data.WingFileName = dir / "W.WI";
  }
  void TearDown() override {
    if (CFlapWnd* open = OpenFlapDesigner()) open->FlapDone();
    SetViewWindow(nullptr);
    owner.reset();
    FileTest::TearDown();
  }
  // Object > Flap on the wing: the designer it opens (null when none).
  CFlapWnd* OpenDesigner() {
    CommandContext c{records, data, list, stations, dirs};
    c.owner = owner.get();
    FlapCommand(c);
    return OpenFlapDesigner();
  }
  // Opens the designer and makes a new upper-surface track flap in it
  // (MAKEFLAP radios 112 and 110); null when the designer did not open.
  CFlapWnd* OpenNewTrackFlap() {
    CFlapWnd* f = OpenDesigner();
    if (!f) return nullptr;
    script.Message(MsgResult::Ok, "Discard current geometry without saving?");
    script.Dialog("MAKEFLAP").Radio(112).Radio(110).Ok();
    EXPECT_TRUE(f->UserCommand(FlapCmd::NewFlap));
    EXPECT_TRUE(script.Empty()) << script.Pending();
    return f;
  }

  std::unique_ptr<FrameWindow> owner;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

}  // namespace vx::test
