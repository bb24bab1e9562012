// Modal dialogs on Qt, built from their templates. The controls notify the
// dialog as the system's dialog code expects: edits on every change by the
// user, check boxes and radios on clicks only, lists and combos on the
// user's selections, trackbars only for thumb tracking and release. Enter
// presses id 1; Esc and the close box call OnCancel. In scripted runs the
// person's steps (platform/user_steps.h) act on the live widgets.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "platform/messages.h"
#include "platform/qt/qt_internal.h"
#include "platform/script.h"
#include "platform/user_steps.h"

namespace vx::qt {

int DluX(int x) { return (x * 6 + 2) / 4; }
int DluY(int y) { return (y * 13 + 4) / 8; }

namespace {

using K = res::ControlKind;

// A static's '&' marks a mnemonic; "&&" is a literal '&'.
QString LabelText(const std::string& text) {
  QString in = ToQ(text), out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

class DialogWidget : public QDialog {
 public:
  using QDialog::QDialog;
  std::function<void()> onCancel;  // Esc and the close box
  std::function<void()> onEnter;
  bool openedBusy = false;  // opened from within a long computation

 protected:
  void reject() override {
    // While a computation started from the dialog runs (Surf/vol), Esc and
    // the close box stop it, as the main window's Esc does, and the dialog
    // stays. A dialog that a computation opened is cancelled as usual.
    if (g_busy && !openedBusy) {
      g_abortRequest = 1;
      return;
    }
    if (onCancel) onCancel();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) {
      onEnter();
      return;
    }
    QDialog::keyPressEvent(e);
  }
};

// A drawing area with its own backing store.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent) : QWidget(parent), surface(std::make_shared<Surface>()) {
    surface->widget = this;
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  std::shared_ptr<Surface> surface;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.drawImage(e->rect(), surface->image, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    if (surface->image.size() != size()) surface->Reset(size());
  }
};

// Spin arrows that write to a buddy edit.
class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      b->setAutoRepeat(true);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      box->addWidget(b);
    }
  }
  QToolButton* up;
  QToolButton* down;
  int lo = 0, hi = 100, pos = 0;
};

// Lists that expand tabs at their stops.
class TabDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::vector<int> stops;  // pixels; empty: every 32 dialog units

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    p->save();
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    p->setFont(opt.font);
    p->drawText(QRectF(opt.rect.adjusted(kMargin, 0, -kMargin, 0)), text, Layout());
    p->restore();
  }

  // As wide as the text laid out at the stops, so that a line longer than
  // the list scrolls rather than being cut.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(static_cast<int>(std::ceil(TextWidth(opt.text, opt.font))) + 2 * kMargin + 1);
    return size;
  }

  // The width of a line laid out at the stops.
  qreal TextWidth(const QString& text, const QFont& font) const {
    QTextLayout layout(text, font);
    layout.setTextOption(Layout());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
      line.setLineWidth(1e6);
      width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
  }

 private:
  static constexpr int kMargin = 2;
  QTextOption Layout() const {
    QTextOption to;
    to.setWrapMode(QTextOption::NoWrap);
    QList<qreal> tabs;
    if (stops.empty()) to.setTabStopDistance(DluX(32));
    else
      for (int s : stops) tabs << s;
    if (!tabs.isEmpty()) to.setTabArray(tabs);
    return to;
  }
};

struct Control {
  res::ControlTemplate t;
  QWidget* w = nullptr;
  std::string text;  // statics, buttons and group boxes: the text as given
  TabDelegate* tabs = nullptr;
};

class QtDialogPeer : public DialogPeer {
 public:
  QtDialogPeer(Dialog& dialog, DialogWidget& w) : dialog_(dialog), w_(w) {}

  void Build(const res::DialogTemplate& t);

  // --- DialogPeer ---
  void SetTitle(const std::string& title) override { w_.setWindowTitle(ToQ(title)); }
  std::string Title() const override { return FromQ(w_.windowTitle()); }
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  void SetCheck(int id, int state) override;
  int Check(int id) const override;
  void Enable(int id, bool on) override { C(id).w->setEnabled(on); }
  bool IsEnabled(int id) const override { return C(id).w->isEnabled(); }
  void Show(int id, bool on) override { C(id).w->setVisible(on); }
  void SetReadOnly(int id, bool on) override;
  bool IsReadOnly(int id) const override;
  void ListReset(int id) override;
  int ListAdd(int id, const std::string& text) override;
  int ListCount(int id) const override;
  std::string ListText(int id, int index) const override;
  int ListCurSel(int id) const override;
  void ListSetCurSel(int id, int index) override;
  void ListSetSel(int id, int index, bool on) override;
  std::vector<int> ListSelItems(int id) const override;
  void ListSetTabStops(int id, const std::vector<int>& stops) override;
  void SetRange(int id, int lo, int hi) override;
  std::pair<int, int> Range(int id) const override;
  void SetTicFreq(int id, int freq) override;
  void SetPos(int id, int pos) override;
  int Pos(int id) const override;
  std::unique_ptr<DeviceContext> PictureDC(int id) override;

  // --- running ---
  void Send(int id, Notify code) {
    Guard([&] {
      if (!dialog_.HasEnded()) dialog_.OnControl(id, code);
    });
  }
  // Runs the dialog's code; an exception is kept and ends the dialog, to
  // be rethrown once exec() has returned (never through Qt's event loop).
  template <class F>
  void Guard(F&& f) {
    if (error) return;
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
    Sync();
  }
  void Sync() {
    if ((error || dialog_.HasEnded()) && w_.isVisible()) w_.done(dialog_.Result());
  }
  void Fail(const std::string& why) {
    Script::Get().NoteFailure(why);
    if (!error) error = std::make_exception_ptr(ScriptError(why));
    Sync();
  }
  // A person's input through the shared steps.
  void Person(DialogAction::Kind kind, int id, int value = 0) {
    DialogAction a;
    a.kind = kind;
    a.id = id;
    a.value = value;
    Guard([&] { ApplyUserStep(dialog_, *this, a); });
  }

  std::exception_ptr error;

 private:
  Control& C(int id);
  const Control& C(int id) const { return const_cast<QtDialogPeer*>(this)->C(id); }
  QWidget* Create(const res::ControlTemplate& c);

  Dialog& dialog_;
  DialogWidget& w_;
  std::string name_;
  std::map<int, Control> controls_;
  std::vector<std::pair<int, QRadioButton*>> radios_;  // (group, button)
};

Control& QtDialogPeer::C(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw std::logic_error("Dialog " + name_ + " has no control " + std::to_string(id));
  return it->second;
}

QWidget* QtDialogPeer::Create(const res::ControlTemplate& c) {
  const int id = c.id;
  switch (c.kind) {
    case K::Static: {
      auto* l = new QLabel(LabelText(c.text), &w_);
      l->setTextFormat(Qt::PlainText);
      return l;
    }
    case K::Edit: {
      auto* e = new QLineEdit(ToQ(c.text), &w_);
      e->setReadOnly(c.readOnly);
      // Code sets texts with signals blocked (the core then notifies by
      // itself), so this is the user's change.
      QObject::connect(e, &QLineEdit::textChanged, &w_, [this, id] { Send(id, Notify::Change); });
      return e;
    }
    case K::Button: {
      auto* b = new QPushButton(ToQ(c.text), &w_);
      b->setAutoDefault(false);
      b->setDefault(c.isDefault);
      QObject::connect(b, &QPushButton::clicked, &w_, [this, id] { Send(id, Notify::Click); });
      return b;
    }
    case K::Check: {
      auto* b = new QCheckBox(ToQ(c.text), &w_);
      QObject::connect(b, &QCheckBox::clicked, &w_, [this, id] { Send(id, Notify::Click); });
      return b;
    }
    case K::Radio: {
      // Groups follow the template's numbers, not the parent widget, so a
      // group may span group boxes; exclusivity is kept by hand so that code
      // can set any state (none checked included), as on the platform.
      auto* b = new QRadioButton(ToQ(c.text), &w_);
      b->setAutoExclusive(false);
      radios_.emplace_back(c.group, b);
      QObject::connect(b, &QRadioButton::clicked, &w_, [this, id] { Person(DialogAction::Kind::Radio, id); });
      return b;
    }
    case K::Group:
      return new QGroupBox(ToQ(c.text), &w_);
    case K::List: {
      auto* l = new QListWidget(&w_);
      l->setSelectionMode(c.noSelect      ? QAbstractItemView::NoSelection
                          : c.multiSelect ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::SingleSelection);
      if (c.varFont) l->setFont(SystemFont());
      if (c.tabStops) {
        // Tabbed lines (tables) are laid out at the stops and as wide as
        // that makes them; a table wider than the list scrolls sideways.
        l->setItemDelegate(new TabDelegate(l));
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      } else {
        l->setUniformItemSizes(true);
      }
      QObject::connect(l, &QListWidget::itemSelectionChanged, &w_, [this, id] { Send(id, Notify::SelChange); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, &w_, [this, id] { Send(id, Notify::DblClick); });
      return l;
    }
    case K::Combo: {
      auto* cb = new QComboBox(&w_);
      cb->setEditable(c.editable);
      cb->setInsertPolicy(QComboBox::NoInsert);
      // activated: a choice by the user only, with the text already the
      // new entry.
      QObject::connect(cb, &QComboBox::activated, &w_, [this, id] { Send(id, Notify::SelChange); });
      if (c.editable)
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, &w_, [this, id] { Send(id, Notify::Change); });
      return cb;
    }
    case K::Trackbar: {
      auto* s = new QSlider(c.vertical ? Qt::Vertical : Qt::Horizontal, &w_);
      s->setRange(0, 100);
      if (c.vertical) {
        // Position 0 at the top.
        s->setInvertedAppearance(true);
        s->setInvertedControls(true);
      }
      // Only the thumb counts: dragging and its release. Page clicks and
      // keys move the slider silently.
      QObject::connect(s, &QSlider::sliderMoved, &w_, [this, id] { Send(id, Notify::ThumbTrack); });
      QObject::connect(s, &QSlider::sliderReleased, &w_, [this, id] { Send(id, Notify::ThumbPosition); });
      return s;
    }
    case K::UpDown: {
      auto* u = new UpDownWidget(&w_);
      QObject::connect(u->up, &QToolButton::clicked, &w_, [this, id] { Person(DialogAction::Kind::Step, id, 1); });
      QObject::connect(u->down, &QToolButton::clicked, &w_, [this, id] { Person(DialogAction::Kind::Step, id, -1); });
      return u;
    }
    case K::Picture:
      return new PictureWidget(&w_);
  }
  return new QWidget(&w_);
}

void QtDialogPeer::Build(const res::DialogTemplate& t) {
  name_ = t.name;
  w_.setWindowTitle(ToQ(t.title));
  w_.setFont(DialogFont());
  QPalette pal = w_.palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  pal.setColor(QPalette::Button, QColor(192, 192, 192));
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  w_.setPalette(pal);
  w_.setAutoFillBackground(true);

  const int margin = DluX(7);
  int flowY = 0;  // below the placed controls: where unplaced ones go
  for (const auto& c : t.controls)
    if (c.w > 0 && c.h > 0) flowY = std::max(flowY, DluY(c.y + c.h));
  flowY += flowY > 0 ? DluY(4) : margin;
  std::vector<QWidget*> unplacedButtons;
  std::vector<QWidget*> groups;

  for (const auto& c : t.controls) {
    QWidget* w = Create(c);
    // The template's id, for tests that name the control they look at.
    w->setProperty("controlId", c.id);
    if (c.kind == K::Group) groups.push_back(w);
    QSize hint = w->sizeHint();
    if (c.w > 0 && c.h > 0) {
      // Both edges converted, so that controls that meet in the template
      // meet on the screen and do not overlap by a rounded pixel.
      int h = DluY(c.y + c.h) - DluY(c.y);
      // A combo's template height is its dropped-down height.
      if (c.kind == K::Combo) h = hint.height();
      w->setGeometry(DluX(c.x), DluY(c.y), DluX(c.x + c.w) - DluX(c.x), h);
    } else if (c.x != 0 || c.y != 0) {
      w->setGeometry(QRect(QPoint(DluX(c.x), DluY(c.y)), hint));
    } else if (c.kind == K::Button) {
      unplacedButtons.push_back(w);
    } else {
      QSize s = hint;
      if (c.kind == K::Edit || c.kind == K::Combo) s.setWidth(std::max(s.width(), DluX(120)));
      if (c.kind == K::List || c.kind == K::Picture) s = s.expandedTo(QSize(DluX(160), DluY(80)));
      w->setGeometry(QRect(QPoint(margin, flowY), s));
      flowY += s.height() + DluY(4);
    }
    if (c.id == -1) continue;
    auto it = controls_.find(c.id);
    // A group box sharing an id with another control: the id addresses the control.
    if (it != controls_.end() && c.kind == K::Group) continue;
    Control& ctl = controls_[c.id];
    ctl.t = c;
    ctl.w = w;
    ctl.text = c.text;
  }
  // Unplaced push buttons: one row at the bottom right.
  if (!unplacedButtons.empty()) {
    int width = 0, height = 0;
    for (QWidget* b : unplacedButtons) width = std::max(width, b->sizeHint().width()), height = std::max(height, b->sizeHint().height());
    width = std::max(width, DluX(50));
    int x = margin;
    for (QWidget* b : unplacedButtons) {
      b->setGeometry(x, flowY, width, height);
      x += width + DluX(4);
    }
    flowY += height + DluY(4);
  }
  // Group boxes are frames behind the controls they enclose.
  for (QWidget* g : groups) g->lower();

  QRect content;
  for (QObject* o : w_.children())
    if (auto* cw = qobject_cast<QWidget*>(o)) content |= cw->geometry();
  QSize size(t.w > 0 ? DluX(t.w) : 0, t.h > 0 ? DluY(t.h) : 0);
  size = size.expandedTo(QSize(content.right() + 1 + margin, content.bottom() + 1 + margin));
  w_.setFixedSize(size);
}

void QtDialogPeer::SetText(int id, const std::string& text) {
  Control& c = C(id);
  c.text = text;
  QSignalBlocker block(c.w);
  switch (c.t.kind) {
    case K::Static: static_cast<QLabel*>(c.w)->setText(LabelText(text)); break;
    case K::Edit: static_cast<QLineEdit*>(c.w)->setText(ToQ(text)); break;
    case K::Button:
    case K::Check:
    case K::Radio: static_cast<QAbstractButton*>(c.w)->setText(ToQ(text)); break;
    case K::Group: static_cast<QGroupBox*>(c.w)->setTitle(ToQ(text)); break;
    case K::Combo: {
      auto* cb = static_cast<QComboBox*>(c.w);
      QSignalBlocker blockEdit(cb->lineEdit());
      if (cb->isEditable()) cb->setEditText(ToQ(text));
      else cb->setCurrentIndex(cb->findText(ToQ(text), Qt::MatchFixedString));
      break;
    }
    default: break;
  }
}

std::string QtDialogPeer::Text(int id) const {
  const Control& c = C(id);
  switch (c.t.kind) {
    case K::Edit: return FromQ(static_cast<QLineEdit*>(c.w)->text());
    case K::Combo: return FromQ(static_cast<QComboBox*>(c.w)->currentText());
    case K::List: {
      int sel = ListCurSel(id);
      return sel >= 0 ? ListText(id, sel) : std::string();
    }
    case K::Trackbar:
    case K::UpDown:
    case K::Picture: return {};
    default: return c.text;
  }
}

void QtDialogPeer::SetCheck(int id, int state) {
  Control& c = C(id);
  auto* b = qobject_cast<QAbstractButton*>(c.w);
  if (!b || c.t.kind == K::Button) return;
  QSignalBlocker block(b);
  if (auto* cb = qobject_cast<QCheckBox*>(b)) {
    if (state == 2) cb->setTristate(true);
    cb->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
  } else {
    b->setChecked(state != 0);
  }
}

int QtDialogPeer::Check(int id) const {
  const Control& c = C(id);
  if (auto* cb = qobject_cast<QCheckBox*>(c.w)) return cb->checkState() == Qt::PartiallyChecked ? 2 : cb->isChecked() ? 1 : 0;
  if (auto* rb = qobject_cast<QRadioButton*>(c.w)) return rb->isChecked() ? 1 : 0;
  return 0;
}

void QtDialogPeer::SetReadOnly(int id, bool on) {
  Control& c = C(id);
  if (auto* e = qobject_cast<QLineEdit*>(c.w)) e->setReadOnly(on);
  else if (auto* cb = qobject_cast<QComboBox*>(c.w); cb && cb->lineEdit()) cb->lineEdit()->setReadOnly(on);
}

bool QtDialogPeer::IsReadOnly(int id) const {
  const Control& c = C(id);
  if (auto* e = qobject_cast<QLineEdit*>(c.w)) return e->isReadOnly();
  if (auto* cb = qobject_cast<QComboBox*>(c.w); cb && cb->lineEdit()) return cb->lineEdit()->isReadOnly();
  return false;
}

void QtDialogPeer::ListReset(int id) {
  Control& c = C(id);
  QSignalBlocker block(c.w);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) l->clear();
  else if (auto* cb = qobject_cast<QComboBox*>(c.w)) {
    QSignalBlocker blockEdit(cb->lineEdit());
    cb->clear();
  }
}

int QtDialogPeer::ListAdd(int id, const std::string& text) {
  Control& c = C(id);
  QSignalBlocker block(c.w);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) {
    l->addItem(ToQ(text));
    return l->count() - 1;
  }
  if (auto* cb = qobject_cast<QComboBox*>(c.w)) {
    QSignalBlocker blockEdit(cb->lineEdit());
    const QString keep = cb->isEditable() ? cb->currentText() : QString();
    cb->addItem(ToQ(text));
    // Adding to an empty editable combo must not change its text.
    if (cb->isEditable() && cb->count() == 1) {
      cb->setCurrentIndex(-1);
      cb->setEditText(keep);
    }
    return cb->count() - 1;
  }
  return -1;
}

int QtDialogPeer::ListCount(int id) const {
  const Control& c = C(id);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) return l->count();
  if (auto* cb = qobject_cast<QComboBox*>(c.w)) return cb->count();
  return 0;
}

std::string QtDialogPeer::ListText(int id, int index) const {
  const Control& c = C(id);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) {
    if (QListWidgetItem* item = l->item(index)) return FromQ(item->text());
  } else if (auto* cb = qobject_cast<QComboBox*>(c.w)) {
    if (index >= 0 && index < cb->count()) return FromQ(cb->itemText(index));
  }
  return {};
}

int QtDialogPeer::ListCurSel(int id) const {
  const Control& c = C(id);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) {
    if (c.t.noSelect) return -1;
    if (c.t.multiSelect) return l->currentRow();  // the caret
    const auto sel = l->selectedItems();
    return sel.isEmpty() ? -1 : l->row(sel.front());
  }
  if (auto* cb = qobject_cast<QComboBox*>(c.w)) return cb->currentIndex();
  return -1;
}

void QtDialogPeer::ListSetCurSel(int id, int index) {
  Control& c = C(id);
  QSignalBlocker block(c.w);
  if (auto* l = qobject_cast<QListWidget*>(c.w)) {
    if (index < 0 || index >= l->count()) {
      if (!c.t.multiSelect) l->clearSelection();
      l->setCurrentRow(-1);
    } else if (c.t.multiSelect || c.t.noSelect) {
      l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    } else {
      l->setCurrentRow(index);
    }
    if (index >= 0 && index < l->count()) l->scrollToItem(l->item(index));
  } else if (auto* cb = qobject_cast<QComboBox*>(c.w)) {
    QSignalBlocker blockEdit(cb->lineEdit());
    cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
  }
}

void QtDialogPeer::ListSetSel(int id, int index, bool on) {
  Control& c = C(id);
  auto* l = qobject_cast<QListWidget*>(c.w);
  if (!l || c.t.noSelect) return;
  QSignalBlocker block(l);
  if (!c.t.multiSelect) {
    ListSetCurSel(id, on ? index : -1);
    return;
  }
  if (index == -1) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(on);
  } else if (QListWidgetItem* item = l->item(index)) {
    item->setSelected(on);
  }
}

std::vector<int> QtDialogPeer::ListSelItems(int id) const {
  const Control& c = C(id);
  std::vector<int> out;
  auto* l = qobject_cast<QListWidget*>(c.w);
  if (!l) {
    if (int sel = ListCurSel(id); sel >= 0) out.push_back(sel);
    return out;
  }
  for (QListWidgetItem* item : l->selectedItems()) out.push_back(l->row(item));
  std::sort(out.begin(), out.end());
  return out;
}

void QtDialogPeer::ListSetTabStops(int id, const std::vector<int>& stops) {
  Control& c = C(id);
  auto* l = qobject_cast<QListWidget*>(c.w);
  if (!l) return;
  if (!c.tabs) c.tabs = dynamic_cast<TabDelegate*>(l->itemDelegate());
  if (!c.tabs) {
    c.tabs = new TabDelegate(l);
    l->setItemDelegate(c.tabs);
    l->setUniformItemSizes(false);
  }
  c.tabs->stops.clear();
  for (int s : stops) c.tabs->stops.push_back(DluX(s));
  // The lines' widths change with the stops.
  l->doItemsLayout();
  l->viewport()->update();
}

void QtDialogPeer::SetRange(int id, int lo, int hi) {
  Control& c = C(id);
  if (auto* s = qobject_cast<QSlider*>(c.w)) {
    QSignalBlocker block(s);
    s->setRange(std::min(lo, hi), std::max(lo, hi));
  } else if (auto* u = dynamic_cast<UpDownWidget*>(c.w)) {
    u->lo = lo;
    u->hi = hi;
    u->pos = std::clamp(u->pos, std::min(lo, hi), std::max(lo, hi));
  }
}

std::pair<int, int> QtDialogPeer::Range(int id) const {
  const Control& c = C(id);
  if (auto* s = qobject_cast<QSlider*>(c.w)) return {s->minimum(), s->maximum()};
  if (auto* u = dynamic_cast<UpDownWidget*>(c.w)) return {u->lo, u->hi};
  return {0, 0};
}

void QtDialogPeer::SetTicFreq(int id, int freq) {
  if (auto* s = qobject_cast<QSlider*>(C(id).w)) {
    s->setTickInterval(freq);
    s->setTickPosition(QSlider::TicksBelow);
  }
}

void QtDialogPeer::SetPos(int id, int pos) {
  Control& c = C(id);
  if (auto* s = qobject_cast<QSlider*>(c.w)) {
    QSignalBlocker block(s);
    s->setValue(pos);
  } else if (auto* u = dynamic_cast<UpDownWidget*>(c.w)) {
    u->pos = std::clamp(pos, std::min(u->lo, u->hi), std::max(u->lo, u->hi));
  }
}

int QtDialogPeer::Pos(int id) const {
  const Control& c = C(id);
  // While the thumb is dragged the position leads the value.
  if (auto* s = qobject_cast<QSlider*>(c.w)) return s->sliderPosition();
  if (auto* u = dynamic_cast<UpDownWidget*>(c.w)) return u->pos;
  return 0;
}

std::unique_ptr<DeviceContext> QtDialogPeer::PictureDC(int id) {
  auto* p = dynamic_cast<PictureWidget*>(C(id).w);
  if (!p) return nullptr;
  if (p->surface->image.size() != p->size()) p->surface->Reset(p->size());
  return std::make_unique<ImageDC>(p->surface);
}

}  // namespace

int RunQtDialog(Dialog& dialog) {
  const res::DialogTemplate& t = dialog.Template();
  QPointer<DialogWidget> w = new DialogWidget(OwnerWidget(dialog.Owner()));
  w->openedBusy = g_busy != 0;
  // Modal to its owner's window chain only: a frame that the owner owns
  // (the line editor opened from a dialog) stays usable.
  w->setWindowModality(Qt::WindowModal);
  QtDialogPeer peer(dialog, *w);
  struct Cleanup {
    Dialog& d;
    QPointer<DialogWidget>& w;
    ~Cleanup() {
      d.AttachPeer(nullptr);
      delete w.data();
    }
  } cleanup{dialog, w};
  peer.Build(t);
  w->onCancel = [&] { peer.Guard([&] { dialog.OnCancel(); }); };
  // Enter presses id 1 whatever its label; a focused push button takes it
  // for itself.
  w->onEnter = [&] {
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == w) {
      b->click();
      return;
    }
    if (t.Find(IDOK) && !peer.IsEnabled(IDOK)) return;
    peer.Send(IDOK, Notify::Click);
  };
  dialog.AttachPeer(&peer);
  dialog.OnInitDialog();
  if (dialog.HasEnded()) return dialog.Result();

  std::optional<DialogAnswer> answer;
  if (Script::Get().Active()) {
    answer = Script::Get().TakeDialog(t.name);
    QTimer::singleShot(0, w, [&] { peer.Guard([&] { RunDialogAnswer(dialog, peer, *answer); }); });
    // A dialog that neither closes nor fails fails here instead of hanging.
    QTimer::singleShot(5000, w, [&] { peer.Fail("Dialog " + t.name + " did not close within 5 s of its script"); });
  }
  // EndDialog called from outside the dialog's own callbacks closes it too.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, w, [&] { peer.Sync(); });
  poll.start(50);
  w->exec();
  poll.stop();
  if (peer.error) std::rethrow_exception(peer.error);
  // Closed from outside (its owner went away): a cancel.
  if (!dialog.HasEnded()) dialog.EndDialog(IDCANCEL);
  return dialog.Result();
}

}  // namespace vx::qt
