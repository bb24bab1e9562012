#pragma once
// Misc > Body info > BL/WL, the command (BlWlCommand, body/commands.h): the
// dialog BLWL shows the crossings of the section at a typed FS with a typed
// BL or WL, and their slopes, answered while the user types. A calculator
// dialog, not an object command: nothing is drawn, recorded, written or
// reset. The computation is body/blwl_query.h. The dialog class is declared
// here for its tests.
#include <string>

#include "model/dataset.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// Control ids of BLWL: the first point's column, then the second point's.
namespace BlWlCtl {
enum : int {
  Fs = 102, Bl = 104, Wl = 106, YzFirst = 108, XzFirst = 110, XyFirst = 112,
  BlSecond = 114, WlSecond = 115, YzSecond = 118, XzSecond = 120, XySecond = 122,
};
}

class CBlWlDlg : public Dialog {
 public:
  explicit CBlWlDlg(Window* owner = nullptr) : Dialog("BLWL", owner) {}
  // The station and the two lines are read and written through the
  // pointers (Constants Fs, QueryBl and QueryWl).
  void SetUp(double* fs, double* bl, double* wl) {
    fs_ = fs, bl_ = bl, wl_ = wl;
    fsGiven_ = blGiven_ = wlGiven_ = false;
  }
  void Attach(DataSet* set, Records* records) { set_ = set, records_ = records; }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

  // Updates run so far, and the deepest nesting of handlers (tests).
  int Updates() const { return updates_; }
  int MaxDepth() const { return maxDepth_; }

 private:
  void FsChanged();
  void LineChanged(int id);
  void Update(int code);

  double* fs_ = nullptr;
  double* bl_ = nullptr;
  double* wl_ = nullptr;
  bool fsGiven_ = false, blGiven_ = false, wlGiven_ = false;
  // Set while the BL or WL handler runs: the update leaves that edit alone,
  // which ends the chain of change notifications its own writes start.
  bool blTyping_ = false, wlTyping_ = false;
  DataSet* set_ = nullptr;
  Records* records_ = nullptr;
  int updates_ = 0, depth_ = 0, maxDepth_ = 0;
};

}  // namespace vx
