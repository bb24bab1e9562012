/*
 * Runs two modal pickers, one for a station value and one for a named line. Each entry function
 * hands its dialog pointers to the results through SetUp and then blocks in DoModal; the dialog
 * fills its list in OnInitDialog and writes through those pointers as it closes. The station
 * picker reports cancelling through a separate flag, while the line picker relies on the result of
 * DoModal.
 */
#include "display/pickers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "geometry/moldline.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

namespace {

namespace SelectBl {
enum : int { List = 100, Station = 102 };
}
namespace PickMl {
enum : int { List = 100 };
}

constexpr double kMinTolerance = 1e-6;

// The comparison is also false for a NaN tolerance, which therefore becomes 1e-6 too.
double PickerTolerance(double tolerance) { return tolerance > kMinTolerance ? tolerance : kMinTolerance; }

constexpr const char* kWingLines[] = {"Axis BL/WL", "Axis FS",  "Axis/chord", "Chord",
                                      "Incidence",  "Airfoil", "Thickness"};
constexpr const char* kFilletLines[] = {"UW", "UB", "UK", "LW", "LB", "LK"};

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int LineHasData(const Moldline& line) {
  if (line.segments.empty()) return 0;
  if (line.segments.size() == 1 && line.segments.front().IsFiled()) return 0;
  return 1;
}

// ---- PickStation -------------------------------------------------------

bool CSelectBlDlg::OnInitDialog() {
  const double tolerance = PickerTolerance(tolerance_);
  std::vector<double> kept;
  // Each station is compared with those already kept, not with its neighbour. With tolerance 0.5,
  // stations 10, 10.4 and 10.8 list 10 and 10.8: 10.4 is dropped, and 10.8 lies 0.8 from 10.
  for (const double s : stations_) {
    const bool near = std::any_of(kept.begin(), kept.end(),
                                  [&](double k) { return std::fabs(s - k) <= tolerance; });
    if (!near) kept.push_back(s);
  }
  const int decimals = DisplayDecimals();
  listed_.clear();
  for (const double k : kept) {
    listed_.push_back(StrFormat("%.*f", decimals, k));
    ListAdd(SelectBl::List, listed_.back());
  }
  if (!listed_.empty()) ListSetCurSel(SelectBl::List, 0);
  SetItemText(SelectBl::Station, StrFormat("%.*f", decimals, *station_));
  return true;
}

void CSelectBlDlg::OnControl(int id, Notify code) {
  if (id == SelectBl::List && code == Notify::SelChange) {
    const int sel = ListCurSel(SelectBl::List);
    // OnOK reads only the edit field, so a list choice takes effect by being copied there.
    if (sel >= 0 && sel < static_cast<int>(listed_.size())) SetItemText(SelectBl::Station, listed_[sel]);
    return;
  }
  Dialog::OnControl(id, code);
}

void CSelectBlDlg::OnOK() {
  if (!CheckNumberBox(*this, SelectBl::Station)) return;
  const std::string text = GetItemText(SelectBl::Station);
  // An empty field still ends with IDOK, so PickStation must test the flag and not the dialog's
  // result.
  if (text.empty())
    *cancelled_ = 1;
  else
    *station_ = TextToDouble(text);
  listed_.clear();
  EndDialog(IDOK);
}

void CSelectBlDlg::OnCancel() {
  *cancelled_ = 1;
  listed_.clear();
  EndDialog(IDCANCEL);
}

int PickStation(std::span<const double> stations, double tolerance, double* station, Window* owner) {
  int cancelled = 0;
  // The dialog edits this copy, which keeps the caller's value intact on cancel.
  double chosen = *station;
  CSelectBlDlg dlg(owner);
  dlg.SetUp(stations, tolerance, &chosen, &cancelled);
  dlg.DoModal();
  if (cancelled) return -1;
  *station = chosen;
  const double tol = PickerTolerance(tolerance);
  // The search runs over the caller's full list, not the thinned one shown, so the index fits the
  // caller's data.
  for (size_t i = 0; i < stations.size(); ++i)
    if (std::fabs(stations[i] - chosen) < tol) return static_cast<int>(i);
  return static_cast<int>(stations.size());
}

// ---- PickLine ----------------------------------------------------------

std::vector<std::string> PickLineEntries(const Body* body, int single, int wing, int fillet) {
  std::vector<std::string> names;
  if (wing) {
    names.assign(std::begin(kWingLines), std::end(kWingLines));
  } else if (fillet) {
    names.assign(std::begin(kFilletLines), std::end(kFilletLines));
  } else if (body) {
    if (!single) names.push_back("ALL");
    const bool strips = body->kind == BodyKind::Strips;
    for (int i = 0; i < body->lineCount(); ++i) {
      if (single && !LineHasData(body->lines[i])) continue;
      std::string name = strips ? LineName(i) : LineCode(BodyKind::Bottom, i, BottomLineCount);
      // Skipped lines take no entry, so a position in the list is not a line index of the body.
      if (name.empty()) continue;
      // Outside single mode the B and W lines of a strip share one entry.
      if (strips && !single && name[0] != 'K') name.pop_back();
      // Only the previous entry is compared, so lines sharing a name merge only when they are
      // adjacent.
      if (!names.empty() && names.back() == name) continue;
      names.push_back(name);
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (!(i == 0 && names[i] == "ALL")) names[i] = Lower(names[i]);
  return names;
}

bool CPickMlDlg::OnInitDialog() {
  entries_ = PickLineEntries(body_, single_, wing_, fillet_);
  for (const std::string& e : entries_) ListAdd(PickMl::List, e);
  if (!entries_.empty()) ListSetCurSel(PickMl::List, 0);
  if (copyTo_) SetTitle("Copy to");
  return true;
}

void CPickMlDlg::Choose(int index) {
  *chosen_ = index;
  if (index >= 0 && index < static_cast<int>(entries_.size()))
    *name_ = entries_[index];
  else if (!entries_.empty())
    *name_ = entries_.front();
  // The text must be copied to the caller before the entries are cleared.
  entries_.clear();
  EndDialog(IDOK);
}

void CPickMlDlg::OnOK() { Choose(ListCurSel(PickMl::List)); }

void CPickMlDlg::OnControl(int id, Notify code) {
  if (id == PickMl::List && code == Notify::DblClick) {
    Choose(ListCurSel(PickMl::List));
    return;
  }
  Dialog::OnControl(id, code);
}

int PickLine(const Body* body, std::string* name, int single, int wing, int fillet, int copyTo,
             Window* owner) {
  int chosen = -1;
  CPickMlDlg dlg(owner);
  dlg.SetUp(body, name, single, wing, fillet, copyTo, &chosen);
  if (dlg.DoModal() != IDOK) return -1;
  return chosen;
}

}  // namespace vx
