#include "body/blwl_command.h"

#include <algorithm>
#include <utility>

#include "body/blwl_query.h"
#include "body/commands.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

std::string SlopeText(bool ok, double v, int precision) {
  if (!ok) return {};
  if (v == VerticalSlope) return "Vertical";
  return StrFormat("%.*f", precision, v);
}

// Counts the nesting of the handlers while one runs.
struct Depth {
  int& depth;
  Depth(int& d, int& max) : depth(d) { max = std::max(max, ++depth); }
  ~Depth() { --depth; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;
};

}  // namespace

bool CBlWlDlg::OnInitDialog() {
  fsGiven_ = blGiven_ = wlGiven_ = false;
  blTyping_ = wlTyping_ = false;
  for (int id : {BlWlCtl::YzFirst, BlWlCtl::XzFirst, BlWlCtl::XyFirst, BlWlCtl::BlSecond, BlWlCtl::WlSecond,
                 BlWlCtl::YzSecond, BlWlCtl::XzSecond, BlWlCtl::XySecond})
    SetItemReadOnly(id, true);
  // The values as they stand on opening: the fillings below already answer
  // queries, and an answer to the WL would otherwise replace the stored BL
  // before it is shown.
  const double fs = *fs_, wl = *wl_, bl = *bl_;
  const int p = records_->precision;
  // A value never given (NoVal) or reset by an object command (NoHit)
  // leaves its box empty.
  const auto show = [&](int id, double v) {
    if (v != NoVal && v != NoHit) SetItemText(id, StrFormat("%.*f", p, v));
  };
  show(BlWlCtl::Fs, fs);
  show(BlWlCtl::Wl, wl);
  show(BlWlCtl::Bl, bl);
  return true;
}

void CBlWlDlg::OnControl(int id, Notify code) {
  if (code == Notify::Change && id == BlWlCtl::Fs) {
    FsChanged();
  } else if (code == Notify::Change && (id == BlWlCtl::Bl || id == BlWlCtl::Wl)) {
    LineChanged(id);
  } else if (code != Notify::Change) {
    Dialog::OnControl(id, code);
  }
}

void CBlWlDlg::FsChanged() {
  Depth d(depth_, maxDepth_);
  const std::string t = GetItemText(BlWlCtl::Fs);
  int code = BlWlNone;
  // A text that is no number (yet: "-" on the way to "-3") answers
  // nothing and leaves the stored station alone.
  if (ParseNumber(t, fs_)) {
    fsGiven_ = true;
    code = blGiven_ ? BlWlGivenBl : wlGiven_ ? BlWlGivenWl : BlWlNone;
  } else {
    fsGiven_ = false;
  }
  Update(code);
}

void CBlWlDlg::LineChanged(int id) {
  Depth d(depth_, maxDepth_);
  const bool isBl = id == BlWlCtl::Bl;
  bool& typing = isBl ? blTyping_ : wlTyping_;
  bool& given = isBl ? blGiven_ : wlGiven_;
  double* value = isBl ? bl_ : wl_;
  const bool wasTyping = typing;
  typing = true;
  const std::string t = GetItemText(id);
  int code = BlWlNone;
  if (ParseNumber(t, value)) {
    given = true;
    if (fsGiven_) code = isBl ? BlWlGivenBl : BlWlGivenWl;
  } else {
    given = false;
  }
  Update(code);
  typing = wasTyping;
}

void CBlWlDlg::Update(int code) {
  ++updates_;
  const double fs = *fs_;
  BlWlResult r;
  const BlWlStatus status = BlWlQuery(*set_, *records_, fs, *bl_, *wl_, code, r);
  // A section that cannot be built leaves every field as it is.
  if (status == BlWlStatus::Failed) return;
  const bool has = status == BlWlStatus::Result;
  const int p = records_->precision;
  const auto num = [&](double v) { return has ? StrFormat("%.*f", p, v) : std::string(); };
  if (!wlTyping_) SetItemText(BlWlCtl::Wl, num(r.aWl));
  SetItemText(BlWlCtl::WlSecond, num(r.bWl));
  if (!blTyping_) SetItemText(BlWlCtl::Bl, num(r.bBl));
  SetItemText(BlWlCtl::BlSecond, num(r.aBl));
  const int first[3] = {BlWlCtl::YzFirst, BlWlCtl::XzFirst, BlWlCtl::XyFirst};
  const int second[3] = {BlWlCtl::YzSecond, BlWlCtl::XzSecond, BlWlCtl::XySecond};
  if (!has) {
    for (int i = 0; i < 3; ++i) SetItemText(first[i], ""), SetItemText(second[i], "");
    return;
  }
  const double a[3] = {r.first.yz, r.first.xz, r.first.xy};
  const double b[3] = {r.second.yz, r.second.xz, r.second.xy};
  for (int i = 0; i < 3; ++i) {
    SetItemText(first[i], SlopeText(r.firstOk, a[i], p));
    SetItemText(second[i], SlopeText(r.secondOk, b[i], p));
  }
  StoreBlWlResult(*records_, fs, r);
}

// Done with a box that holds no number names the box and stays open.
void CBlWlDlg::OnOK() {
  double ignored = 0.0;
  const std::pair<int, const char*> boxes[] = {{BlWlCtl::Fs, "FS"}, {BlWlCtl::Bl, "BL"}, {BlWlCtl::Wl, "WL"}};
  for (const auto& [id, box] : boxes)
    if (!ReadNumberBox(*this, id, box, ignored)) return;
  EndDialog(IDOK);
}

void BlWlCommand(CommandContext& context) {
  if (context.data.BodyCount < 1) {
    ShowMessage("No body data");
    return;
  }
  Records& r = context.records;
  CBlWlDlg dlg(context.owner);
  dlg.SetUp(&r.c(ConstSlot::Fs), &r.c(ConstSlot::QueryBl), &r.c(ConstSlot::QueryWl));
  dlg.Attach(&context.data, &r);
  dlg.DoModal();
}

}  // namespace vx
