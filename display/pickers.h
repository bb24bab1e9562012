#pragma once
// The station and line pickers. PickStation offers spanwise stations in
// SELECTBL and lets the user pick one or type another; PickLine offers the
// lines of a body, of a wing or of a fillet in PICKML.
#include <span>
#include <string>
#include <vector>

#include "model/body.h"
#include "platform/dialog.h"

namespace vx {

// 0 when the line has no segments, or only one and that one is a filed
// point list; 1 otherwise.
int LineHasData(const Moldline& line);

// Offers the distinct stations (two within `tolerance` count as one; a
// tolerance not above 1e-6 is taken as 1e-6) with `*station` in the edit
// field. Returns the index of the first given station closer than the
// tolerance to the chosen one, the count when none is, -1 when the user
// cancelled or left the field empty. `*station` changes only when the
// result is not -1.
int PickStation(std::span<const double> stations, double tolerance, double* station,
                Window* owner = nullptr);

// Offers the lines of `body` ("ALL" first unless `single`; in single mode
// only lines with data), the seven wing lines (`wing`) or the six fillet
// lines (`fillet`); wing and fillet imply single. `copyTo` titles the dialog
// "Copy to". Returns the index of the chosen entry as listed and stores its
// text (lower case, "ALL" excepted) in `*name`; -1 on Cancel, `*name` untouched.
int PickLine(const Body* body, std::string* name, int single, int wing, int fillet, int copyTo,
             Window* owner = nullptr);

// The entries PickLine lists, in order.
std::vector<std::string> PickLineEntries(const Body* body, int single, int wing, int fillet);

class CSelectBlDlg : public Dialog {
 public:
  explicit CSelectBlDlg(Window* owner = nullptr) : Dialog("SELECTBL", owner) {}
  void SetUp(std::span<const double> stations, double tolerance, double* station,
             int* cancelled) {
    stations_ = stations, tolerance_ = tolerance, station_ = station, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  std::span<const double> stations_;
  std::vector<std::string> listed_;
  double* station_ = nullptr;
  double tolerance_ = 0.0;
  int* cancelled_ = nullptr;
};

class CPickMlDlg : public Dialog {
 public:
  explicit CPickMlDlg(Window* owner = nullptr) : Dialog("PICKML", owner) {}
  void SetUp(const Body* body, std::string* name, int single, int wing, int fillet, int copyTo,
             int* chosen) {
    body_ = body, name_ = name, single_ = single, wing_ = wing, fillet_ = fillet,
    copyTo_ = copyTo, chosen_ = chosen;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void Choose(int index);

  const Body* body_ = nullptr;
  std::string* name_ = nullptr;
  int single_ = 0, wing_ = 0, fillet_ = 0, copyTo_ = 0;
  int* chosen_ = nullptr;
  std::vector<std::string> entries_;
};

}  // namespace vx
