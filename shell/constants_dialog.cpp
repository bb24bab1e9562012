#include "shell/constants_dialog.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "formats/settings.h"
#include "geometry/count_limit.h"
#include "model/tokenizer.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Bunch is stored as the typed value times this factor.
constexpr double kBunchScale = 0.3;

// The widest number shown in fixed form: a larger value (1e308 has 309
// digits) is shown in exponent form.
constexpr std::size_t kFixedShown = 24;

// A stored value as the dialog shows it: the shortest fixed text that reads
// back as the value, with at least `decimals` decimals, so that an
// Increment of 0.1 under Precision 0 shows "0.1" (not "0") and OK on an
// unchanged dialog stores every value as it was. A value too wide for fixed
// form is shown in the shortest exponent form that reads back.
std::string RealField(double value, int decimals) {
  char text[512];
  const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (fixed.ec == std::errc() && static_cast<std::size_t>(fixed.ptr - text) <= kFixedShown) {
    std::string shown(text, fixed.ptr);
    if (!std::isfinite(value)) return shown;
    const std::size_t point = shown.find('.');
    int have = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    if (point == std::string::npos && decimals > 0) shown += '.';
    for (; have < decimals; ++have) shown += '0';
    return shown;
  }
  const auto general = std::to_chars(text, text + sizeof text, value);
  return std::string(text, general.ptr);
}

// True, after "<name> must be greater than 0: <text> was typed" (or "must
// not be below 0" for `zeroAllowed`), when a typed value is out of range;
// an empty box keeps its value.
bool RealRefused(const std::string& t, const char* name, bool zeroAllowed = false) {
  if (t.empty()) return false;
  const double v = TextToDouble(t);
  if ((zeroAllowed ? v >= 0.0 : v > 0.0) && std::isfinite(v)) return false;
  ShowMessage(StrFormat("%s must %s 0: %s was typed", name, zeroAllowed ? "not be below" : "be greater than", t.c_str()));
  return true;
}

// "%.d": an integer, with 0 shown as an empty field.
std::string IntField(int value) { return value == 0 ? std::string() : std::to_string(value); }

// Station count, Field and Precision: the boxes of whole numbers.
bool IsWholeBox(int id) { return id >= ConstantsCtl::StationCount && id <= ConstantsCtl::Precision; }

}  // namespace

void CConstantsDlg::SetUp(Records* records) {
  records_ = records;
  rangeFore_ = records->c(ConstSlot::RangeFore);
  rangeAft_ = records->c(ConstSlot::RangeAft);
}

bool CConstantsDlg::OnInitDialog() {
  Records& r = *records_;
  const int p = r.precision;
  const auto real = [&](int id, double value) { SetItemText(id, RealField(value, p)); };
  real(ConstantsCtl::Increment, r.c(ConstSlot::Increment));
  real(ConstantsCtl::Step, r.c(ConstSlot::Step));
  real(ConstantsCtl::Start, r.c(ConstSlot::Start));
  real(ConstantsCtl::Stop, r.c(ConstSlot::Stop));
  // Bunch as typed: the value that gives the stored Bunch back on OK.
  real(ConstantsCtl::Bunch, BunchTyped(r.c(ConstSlot::Bunch)));
  real(ConstantsCtl::Ccc, r.c(ConstSlot::Ccc));
  real(ConstantsCtl::RowSpacing, r.c(ConstSlot::RowSpacing));
  SetItemText(ConstantsCtl::StationCount, IntField(r.ic(IntSlot::StationCount)));
  SetItemText(ConstantsCtl::Field, IntField(r.fieldWidth));
  SetItemText(ConstantsCtl::Precision, IntField(r.precision));
  SetItemText(ConstantsCtl::Tolerance, RealField(r.c(ConstSlot::Tolerance), 6));
  real(ConstantsCtl::SurfaceOffset, r.c(ConstSlot::SurfaceOffset));
  const int half = p / 2;
  const Point3& g = r.centerOfGravity;
  SetItemText(ConstantsCtl::CenterOfGravity,
              StrFormat("%.*f,%.*f,%.*f", half, g.x, half, g.y, half, g.z));
  return true;
}

void CConstantsDlg::OnOK() {
  // Text that is no number is refused before any value is taken.
  for (int id = ConstantsCtl::Increment; id <= ConstantsCtl::SurfaceOffset; ++id)
    if (!IsWholeBox(id) && !CheckNumberBox(*this, id)) return;
  // The whole numbers are refused outside their ranges too: Station count
  // is the points a surface, two at least.
  // The dialog shows a Precision of 0 as an empty box ("%.d"), so an empty
  // one is 0; the other two have no 0 to show, and an empty one is refused.
  const bool noDecimals = TrimNumberText(GetItemText(ConstantsCtl::Precision)).empty();
  if (!CheckWholeBox(*this, ConstantsCtl::StationCount, MinStationCount, MaxStationCount) ||
      !CheckWholeBox(*this, ConstantsCtl::Field, MinFieldWidth, MaxFieldWidth) ||
      (!noDecimals && !CheckWholeBox(*this, ConstantsCtl::Precision, 0, MaxPrecision)))
    return;
  const auto text = [&](int id) { return GetItemText(id); };
  // C of G takes up to three numbers; each is checked as a box of its own.
  std::vector<double> cg;
  std::string bad;
  if (!ParseNumberList(text(ConstantsCtl::CenterOfGravity), cg, &bad)) {
    static const char* const kAxis[] = {"FS", "BL", "WL"};
    const std::size_t i = cg.size();
    ShowMessage(StrFormat("C of G%s%s: \"%s\" is not a number", i < 3 ? " " : "", i < 3 ? kAxis[i] : "",
                          bad.c_str()));
    return;
  }
  // A station step of 0 or below never reaches the end of a range, a
  // negative Bunch makes the panel nodes NaN, and a Tolerance of 0 or less
  // stalls the oblique cuts: refused with the dialog kept open for
  // correction, before any value is taken.
  if (RealRefused(text(ConstantsCtl::Increment), "Increment") || RealRefused(text(ConstantsCtl::Step), "Step") ||
      RealRefused(text(ConstantsCtl::Bunch), "Bunch", true) ||
      RealRefused(text(ConstantsCtl::Tolerance), "Tolerance"))
    return;
  Records& r = *records_;
  // A station step of 0 or below never reaches the end of a range.
  const auto positive = [&](int id, int slot, const char* name) {
    const std::string t = text(id);
    if (t.empty()) return;
    const double v = TextToDouble(t);
    if (v > 0.0 && std::isfinite(v))
      r.c(slot) = v;
    else
      ShowMessage(StrFormat("%s must be greater than 0. It stays %.*f.", name, r.precision,
                            r.c(slot)));
  };
  const auto real = [&](int id, int slot) {
    const std::string t = text(id);
    if (!t.empty()) r.c(slot) = TextToDouble(t);
  };

  positive(ConstantsCtl::Increment, ConstSlot::Increment, "Increment");
  positive(ConstantsCtl::Step, ConstSlot::Step, "Step");
  std::string t = text(ConstantsCtl::Start);
  r.c(ConstSlot::Start) = t.empty() ? rangeFore_ : TextToDouble(t);
  t = text(ConstantsCtl::Stop);
  r.c(ConstSlot::Stop) = t.empty() ? rangeAft_ : TextToDouble(t);
  // A negative Bunch makes the panel nodes NaN.
  t = text(ConstantsCtl::Bunch);
  if (!t.empty()) {
    const double v = TextToDouble(t);
    if (v >= 0.0 && std::isfinite(v))
      r.c(ConstSlot::Bunch) = v * kBunchScale;
    else
      ShowMessage(StrFormat("Bunch must not be below 0. It stays %.*f.", r.precision,
                            r.c(ConstSlot::Bunch) / kBunchScale));
  }
  real(ConstantsCtl::Ccc, ConstSlot::Ccc);
  real(ConstantsCtl::RowSpacing, ConstSlot::RowSpacing);

  ReadWholeText(text(ConstantsCtl::Field), r.fieldWidth);
  ReadWholeText(text(ConstantsCtl::StationCount), r.ic(IntSlot::StationCount));
  if (noDecimals)
    r.precision = 0;
  else
    ReadWholeText(text(ConstantsCtl::Precision), r.precision);
  // A Tolerance of 0 or less stalls the oblique cuts.
  t = text(ConstantsCtl::Tolerance);
  if (!t.empty()) {
    const double v = TextToDouble(t);
    if (v > 0.0 && std::isfinite(v))
      r.c(ConstSlot::Tolerance) = v;
    else
      ShowMessage(StrFormat("Tolerance must be greater than 0. It stays %.6f.",
                            r.c(ConstSlot::Tolerance)));
  }
  real(ConstantsCtl::SurfaceOffset, ConstSlot::SurfaceOffset);

  if (!cg.empty()) {
    cg.resize(3, 0.0);  // components not typed become 0
    r.centerOfGravity = {cg[0], cg[1], cg[2]};
  }
  EndDialog(IDOK);
}

void ConstantsCommand(Records& records, Window* owner) {
  CConstantsDlg dlg(owner);
  dlg.SetUp(&records);
  dlg.DoModal();
  StoreFormatCopies(records);
  SetDisplayDecimals(records.precision);
}

}  // namespace vx
