#pragma once
// The line editor on the demo fuselage with its BW replaced by a line of 20
// conics, a Tangent > Drag held at the joint of segments 9 and 10: each
// Move() is one live step of the drag (the mouse moves, the two segments at
// the joint are drawn again in XOR to take them away, moved, sampled and
// drawn in XOR). The editor opens on whatever backend is current.
#include "bench/demo_fuselage.h"
#include "display/draw.h"
#include "display/view.h"
#include "editor/line_editor.h"
#include "editor/segment_ops.h"
#include "platform/script.h"

namespace vx::bench {

class TangentDrag {
 public:
  TangentDrag() {
    if (demo_.stations.empty()) return;
    Moldline& bw = demo_.set.parts[0].lines[0];
    const double fore = bw.segments.front().foreEnd.x, aft = bw.segments.back().aftEnd.x;
    bw.segments.clear();
    for (int i = 0; i < 20; ++i) {
      const double a = fore + (aft - fore) * i / 20, b = fore + (aft - fore) * (i + 1) / 20;
      const double ya = -12 + 2 * (i % 2), yb = -12 + 2 * ((i + 1) % 2);
      bw.segments.push_back(ConicSegment({a, ya}, {(a + b) / 2, -14.0}, {b, yb}, 0.6));
    }
    records_.c(ConstSlot::Step) = 1.0;
    records_.c(ConstSlot::RangeFore) = demo_.fore;
    records_.c(ConstSlot::RangeAft) = demo_.aft;
    demo_.set.bodyNames[0] = "FUSELAGE.LFT";
    demo_.set.perLine.assign(static_cast<size_t>(demo_.set.parts[0].lineCount() + 2), 0);
    ResetViewState();
    owner_.Create("VANTROSE", "IDR_LOFT");
    SetViewWindow(&owner_);
    ReadClientRect();
    CommandContext context{records_, demo_.set, list_, stations_, dirs_};
    context.owner = &owner_;
    Script::Get().Dialog("PICKML").Select(100, 0).Ok();
    editor_ = OpenLineEditor(context, EditMode::Body, &demo_.set.parts[0]);
    const ViewArea& area = View().area;
    auto pixel = [&](double x, double y) {
      return IPoint{static_cast<int>((x - area.xMin) / area.worldPerPixelX),
                    static_cast<int>((area.yMax - y) / area.worldPerPixelY)};
    };
    const double joint = bw.segments[10].foreEnd.x;
    editor_->UserCommand(EditCmd::TangentDrag);
    editor_->InputMouse(FrameWindow::kMove, 0, pixel(joint, -12));
    editor_->InputMouse(FrameWindow::kLDown, MK_LBUTTON, pixel(joint, -12));
    a_ = pixel(joint + 1, -11);
    b_ = pixel(joint - 1, -13);
  }
  ~TangentDrag() {
    if (editor_) {
      editor_->InputChar(27);
      editor_->EditDone();
    }
    SetViewWindow(nullptr);
  }
  TangentDrag(const TangentDrag&) = delete;
  TangentDrag& operator=(const TangentDrag&) = delete;

  bool Ready() const { return editor_ != nullptr; }
  CLineEditWnd& Editor() { return *editor_; }
  // One mouse move of the drag, to and fro between two points.
  void Move() { editor_->InputMouse(FrameWindow::kMove, MK_LBUTTON, (++moves_ % 2) ? a_ : b_); }
  int Moves() const { return moves_; }

 private:
  DemoFuselage demo_;
  Records records_;
  DisplayList list_;
  RequestStations stations_;
  DirSettings dirs_;
  FrameWindow owner_;
  CLineEditWnd* editor_ = nullptr;
  IPoint a_, b_;
  int moves_ = 0;
};

}  // namespace vx::bench
