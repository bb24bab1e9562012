// Frame windows on Qt: a main window whose client area is the view. The
// toolbar and the status bar are child controls over the view (the view is
// the whole client rectangle, bars included), and the picture lives in a
// backing store that paint only copies.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QStaticText>
#include <QFontMetricsF>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <optional>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/script.h"
#include "platform/qt/qt_internal.h"
#include "platform/resources.h"

namespace vx::qt {

void DrawReadout(QImage& face, const QString& text, const QFont& font, QSize size, qreal ratio, int indent,
                 QColor back, QColor ink) {
  const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
  if (face.size() != pixels || face.format() != QImage::Format_RGB32 || face.devicePixelRatio() != ratio) {
    face = QImage(pixels, QImage::Format_RGB32);
    face.setDevicePixelRatio(ratio);
  }
  face.fill(back.rgb());
  if (text.isEmpty()) return;
  // The line is centred on the face's height.
  const QFontMetricsF metrics(font);
  const qreal top = (size.height() - (metrics.ascent() + metrics.descent())) / 2;
  QStaticText laid(text);
  laid.setTextFormat(Qt::PlainText);
  laid.prepare(QTransform(), font);
  QPainter p(&face);
  p.setFont(font);
  p.setPen(ink);
  const QRect box = QRect(QPoint(), size).adjusted(indent, 0, 0, 0);
  if (laid.size().width() > box.width()) p.setClipRect(box);
  p.drawStaticText(QPointF(box.x(), top), laid);
}

namespace {

constexpr int kToolbarHeight = 30;
constexpr int kStatusHeight = 19;

class QtFramePeer;

// The peer a widget reports to; cleared when the peer goes, so that events
// still queued for a window being deleted reach nobody.
using PeerLink = std::shared_ptr<QtFramePeer*>;

class MainWidget : public QMainWindow {
 public:
  explicit MainWidget(PeerLink link) : link_(std::move(link)) {}

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  PeerLink link_;
};

class StatusBar;

class ClientArea : public QWidget {
 public:
  ClientArea(PeerLink link, std::shared_ptr<Surface> surface) : link_(std::move(link)), surface_(std::move(surface)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_->widget = this;
  }
  // The status bar over the view, which the view paints (see StatusBar).
  void SetCover(StatusBar* cover);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(FrameWindow::kMove, e); }
  void mousePressEvent(QMouseEvent* e) override { Press(e); }
  // A double click is a second press.
  void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Mouse(FrameWindow::kLUp, e);
    else if (e->button() == Qt::RightButton) Mouse(FrameWindow::kRUp, e);
  }
  void keyPressEvent(QKeyEvent* e) override;
  // Tab is a character for the view, not a focus move.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void Press(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Mouse(FrameWindow::kLDown, e);
    else if (e->button() == Qt::RightButton) Mouse(FrameWindow::kRDown, e);
  }
  void Mouse(int kind, QMouseEvent* e);

  PeerLink link_;
  std::shared_ptr<Surface> surface_;
  QPointer<StatusBar> cover_;
};

// A sunken status pane, painted by the view (see StatusBar): the frame as
// four strips in the style's shades, the inside from a picture of the text
// on the window's shade kept until the text changes. A readout set on every
// key is painted without the style's frame drawing or a text layout each
// time; it looks as a sunken label does. The pane keeps its own text: a change is painted
// with the view's drawing in one pass (see Surface), not through an update
// request of its own.
class StatusPane : public QLabel, private QAccessible::ActivationObserver {
 public:
  StatusPane(QWidget* parent, std::shared_ptr<Surface> surface) : QLabel(parent), surface_(std::move(surface)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(2);
    setTextFormat(Qt::PlainText);
    QAccessible::installActivationObserver(this);
    assistive_ = QAccessible::isActive();
  }
  ~StatusPane() override { QAccessible::removeActivationObserver(this); }
  const QString& Shown() const { return shown_; }
  void SetShown(const QString& text) {
    if (text == shown_) return;
    shown_ = text;
    // Assistive tools read a label's text: give them the pane's. With no
    // tool running, the name is given when one starts (telling Qt of every
    // readout costs a lookup of the pane's interface).
    if (assistive_) setAccessibleName(text);
    // Only the inside changes, the frame stays.
    QWidget* view = surface_->widget;
    if (!view || !isVisible()) return;
    surface_->ChildChanged(contentsRect().translated(mapTo(view, QPoint())));
  }

  // The face for the text shown, drawn again when the text or the look
  // changed; `inside` is set to where it goes in the pane.
  const QImage& Face(QRect& inside) {
    const Look look = Current();
    if (!Fits(look) || faceText_ != shown_) Compose(look);
    inside = look.inside;
    return face_;
  }
  // Paints the pane, frame and inside, with a painter whose origin is the
  // pane's top left.
  void PaintWith(QPainter& p) {
    QRect inside;
    const QImage& face = Face(inside);
    const QRect r = rect();
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    p.fillRect(x, y, w - 1, 1, dark);
    p.fillRect(x, y, 1, h - 1, dark);
    p.fillRect(x, y + h - 1, w, 1, light);
    p.fillRect(x + w - 1, y, 1, h - 1, light);
    p.drawImage(inside.topLeft(), face);
  }

 private:
  void accessibilityActiveChanged(bool active) override {
    assistive_ = active;
    if (active) setAccessibleName(shown_);
  }
  // The pane's inside, pixel ratio and shades, asked of the widget once a
  // text or a paint.
  struct Look {
    QRect inside;
    qreal ratio;
    QColor back, ink;
  };
  Look Current() const {
    const QPalette& pal = palette();
    return {contentsRect(), devicePixelRatio(), pal.color(QPalette::Window), pal.color(QPalette::WindowText)};
  }
  // Whether the face was made for the pane's size, font and shades.
  bool Fits(const Look& look) const {
    return !face_.isNull() && faceFont_ == font() && face_.devicePixelRatio() == look.ratio &&
           face_.deviceIndependentSize() == QSizeF(look.inside.size()) && faceBack_ == look.back.rgb() &&
           faceInk_ == look.ink.rgb();
  }
  // Draws the face for the text shown.
  void Compose(const Look& look) {
    faceText_ = shown_;
    faceFont_ = font();
    faceBack_ = look.back.rgb();
    faceInk_ = look.ink.rgb();
    DrawReadout(face_, faceText_, faceFont_, look.inside.size(), look.ratio, indent(), look.back, look.ink);
  }

  std::shared_ptr<Surface> surface_;
  QString shown_, faceText_;
  QFont faceFont_;
  QRgb faceBack_ = 0, faceInk_ = 0;
  QImage face_;
  bool assistive_ = false;  // whether an assistive tool is running
};

// Status bar panes at fixed right edges: text set just before a grab is
// never cut by a pending layout. The view paints the bar and its panes in
// its own paint (Qt's updates of the bar are off): a readout changed with
// the drawing is painted by one widget, the panes' areas taken with the
// drawing's, rather than by the bar and the pane after it.
class StatusBar : public QWidget {
 public:
  StatusBar(QWidget* parent, std::shared_ptr<Surface> surface) : QWidget(parent), surface_(std::move(surface)) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setUpdatesEnabled(false);
  }
  void SetEdges(const std::vector<int>& edges) {
    edges_ = edges;
    while (panes_.size() > edges.size()) {
      delete panes_.back();
      panes_.pop_back();
    }
    while (panes_.size() < edges.size()) {
      auto* l = new StatusPane(this, surface_);
      l->show();
      panes_.push_back(l);
    }
    for (StatusPane* l : panes_) l->SetShown(QString());
    Layout();
  }
  void Layout() {
    int left = 0;
    for (size_t i = 0; i < panes_.size(); ++i) {
      int right = edges_[i] < 0 ? width() : std::min(edges_[i], width());
      // A fixed size: new text then asks the bar for no layout.
      panes_[i]->setFixedSize(std::max(0, right - left - 2), std::max(0, height() - 1));
      panes_[i]->move(left, 1);
      left = right;
    }
  }
  StatusPane* Pane(int i) const {
    return i >= 0 && i < static_cast<int>(panes_.size()) ? panes_[static_cast<size_t>(i)] : nullptr;
  }

  // Paints the `area` of the bar (in the coordinates of the painter's
  // origin, the bar's top left at `at`): the background the panes stand
  // on, as a filled widget has it, and the panes over it.
  void PaintWith(QPainter& p, QPoint at, const QRegion& area) {
    const QRegion region = area.translated(-at);
    p.save();
    p.translate(at);
    p.setClipRegion(region);
    QRegion bare = region;
    for (StatusPane* pane : panes_)
      if (pane->isVisible()) bare -= pane->geometry();
    for (const QRect& r : bare) p.fillRect(r, palette().brush(QPalette::Window));
    for (StatusPane* pane : panes_) {
      if (!pane->isVisible() || !region.intersects(pane->geometry())) continue;
      p.save();
      p.translate(pane->pos());
      pane->PaintWith(p);
      p.restore();
    }
    p.restore();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Layout(); }

 private:
  std::shared_ptr<Surface> surface_;
  std::vector<int> edges_;
  std::vector<StatusPane*> panes_;
};

void ClientArea::SetCover(StatusBar* cover) { cover_ = cover; }

// The picture, and over it the status bar where it is shown.
void ClientArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  for (const QRect& r : e->region()) p.drawImage(r, surface_->image, r);
  const QRect bar = cover_ && cover_->isVisible() ? cover_->geometry() : QRect();
  if (e->region().intersects(bar)) cover_->PaintWith(p, bar.topLeft(), e->region() & bar);
}

int KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  int k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// A toolbar image from the resource strip: palette index 0 is the
// background and stays transparent, so the button face shows through. The
// icon also carries the image enlarged pixel for pixel for screens of 2 and
// 3 device pixels per pixel, so that the symbols stay sharp there.
QIcon ToolbarIcon(const res::ToolbarTemplate& t, int image) {
  QImage img(t.imageW, t.imageH, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < t.imageH && y < static_cast<int>(t.pixels.size()); ++y) {
    const std::string& row = t.pixels[static_cast<size_t>(y)];
    for (int x = 0; x < t.imageW; ++x) {
      size_t col = static_cast<size_t>(image * t.imageW + x);
      if (col >= row.size()) break;
      if (auto own = t.colors.find(row[col]); own != t.colors.end()) {
        img.setPixel(x, y, 0xff000000u | own->second);
        continue;
      }
      auto it = t.palette.find(row[col]);
      if (it == t.palette.end() || it->second == 0) continue;
      Rgb c = LineColor(it->second);
      img.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
  }
  QIcon icon(QPixmap::fromImage(img));
  for (int scale : {2, 3}) {
    QPixmap big = QPixmap::fromImage(img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    big.setDevicePixelRatio(scale);
    icon.addPixmap(big);
  }
  return icon;
}

// The frames open now, and the main one: the first opened while none was.
struct OpenFrames {
  int count = 0;
  void* main = nullptr;
};
ModuleState<OpenFrames> g_frames;

class QtFramePeer : public FramePeer {
 public:
  explicit QtFramePeer(FrameWindow& frame)
      : frame_(frame), link_(std::make_shared<QtFramePeer*>(this)), surface_(std::make_shared<Surface>()) {
    win_ = new MainWidget(link_);
    // An owned frame is a window of its owner's: above it, closed with it,
    // and not blocked by the owner's dialogs.
    if (QWidget* owner = WidgetOf(frame.OwnerFrame())) win_->setParent(owner, Qt::Window);
    win_->setAttribute(Qt::WA_DeleteOnClose, false);
    client_ = new ClientArea(link_, surface_);
    win_->setCentralWidget(client_);
    surface_->Reset(QSize(1, 1));
    toolbar_ = new QToolBar(client_);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setAutoFillBackground(true);
    toolbar_->hide();
    status_ = new StatusBar(client_, surface_);
    client_->SetCover(status_);
    refresh_ = new QTimer(win_);
    refresh_->setInterval(250);
    QObject::connect(refresh_, &QTimer::timeout, win_, [link = link_] {
      if (*link) (*link)->RefreshCommands();
    });
    refresh_->start();
    if (g_frames->count++ == 0 || !g_frames->main) g_frames->main = this;
  }

  ~QtFramePeer() override {
    *link_ = nullptr;
    MarkClosed();
    if (win_) {
      for (auto& [id, t] : timers_) t->stop();
      win_->hide();
      win_->deleteLater();
    }
  }

  // --- FramePeer ---
  void SetTitle(const std::string& title) override { win_->setWindowTitle(ToQ(title)); }
  std::string Title() const override { return FromQ(win_->windowTitle()); }

  void SetMenu(const std::string& menuName) override {
    const res::MenuTemplate* m = res::Embedded().FindMenu(menuName);
    if (!m) throw std::runtime_error("No menu resource " + menuName);
    menuName_ = menuName;
    QMenuBar* bar = win_->menuBar();
    bar->clear();
    menuActions_.clear();
    for (const res::MenuItem& item : m->items) AddMenuItem(bar, nullptr, item);
    RefreshCommands();
  }
  void CheckMenuItem(int id, bool on) override {
    for (QAction* a : Actions(id)) {
      a->setCheckable(true);
      a->setChecked(on);
    }
  }
  std::string MenuName() const override { return menuName_; }
  bool IsMenuItemChecked(int id) const override {
    auto it = menuActions_.find(id);
    return it != menuActions_.end() && !it->second.empty() && it->second.front()->isChecked();
  }
  void EnableMenuItem(int id, bool on) override {
    menuDisabled_[id] = !on;
    RefreshCommands();
  }
  // An item with no handler shows disabled.
  bool IsMenuItemEnabled(int id) const override {
    auto it = menuDisabled_.find(id);
    return !(it != menuDisabled_.end() && it->second) && frame_.HasCommand(id);
  }

  void SetToolbar(const std::string& toolbarName) override {
    const res::ToolbarTemplate* t = res::Embedded().FindToolbar(toolbarName);
    if (!t) throw std::runtime_error("No toolbar resource " + toolbarName);
    toolbar_->clear();
    toolActions_.clear();
    int image = 0;
    for (int id : t->slots) {
      if (id == 0) {
        toolbar_->addSeparator();
        continue;
      }
      QAction* a = toolbar_->addAction(ToolbarIcon(*t, image++), QString());
      // Checkable for the pressed look only: the state is ours, not a toggle.
      a->setCheckable(true);
      QObject::connect(a, &QAction::triggered, win_, [link = link_, id] {
        if (*link) (*link)->ToolbarClicked(id);
      });
      toolActions_[id] = a;
    }
    RefreshToolTips();
    RefreshCommands();
    toolbar_->show();
    LayoutBars();
  }
  void PressButton(int id, bool pressed) override {
    auto it = toolActions_.find(id);
    if (it == toolActions_.end()) return;  // no slot: nothing to press
    pressed_[id] = pressed;
    it->second->setChecked(pressed);
  }
  bool IsButtonPressed(int id) const override {
    auto it = pressed_.find(id);
    return it != pressed_.end() && it->second;
  }
  void EnableButton(int id, bool on) override {
    buttonDisabled_[id] = !on;
    RefreshCommands();
  }
  bool IsButtonEnabled(int id) const override {
    auto it = buttonDisabled_.find(id);
    return !(it != buttonDisabled_.end() && it->second);
  }
  void ShowBars(bool toolbar, bool statusBar) override {
    toolbarWanted_ = toolbar;
    statusWanted_ = statusBar;
    toolbar_->setVisible(toolbar && !toolActions_.empty());
    status_->setVisible(statusBar);
    BarChanged(status_->geometry());
  }
  void SetStatusPanes(const std::vector<int>& rightEdges) override {
    status_->SetEdges(rightEdges);
    status_->setVisible(statusWanted_);
    LayoutBars();
  }
  // Unchanged text is left alone: the readouts are set on every mouse move.
  void SetStatusText(int pane, const std::string& text) override {
    if (StatusPane* l = status_->Pane(pane)) l->SetShown(ToQ(text));
  }
  std::string StatusText(int pane) const override {
    StatusPane* l = status_->Pane(pane);
    return l ? FromQ(l->Shown()) : std::string();
  }
  void SetTimer(int id, int milliseconds) override {
    if (VirtualClock()) {
      SetVirtualTimer(&frame_, id, milliseconds);
      return;
    }
    auto& t = timers_[id];
    if (!t) {
      t = new QTimer(win_);
      QObject::connect(t, &QTimer::timeout, win_, [link = link_, id] {
        if (*link) (*link)->frame_.InputTimer(id);
      });
    }
    t->start(std::max(0, milliseconds));
  }
  void KillTimer(int id) override {
    KillVirtualTimer(&frame_, id);
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
  }
  ISize ClientSize() const override { return {surface_->image.width(), surface_->image.height()}; }
  std::unique_ptr<DeviceContext> GetDC() override {
    auto dc = std::make_unique<ImageDC>(surface_);
    // Scripted runs record the drawing as the headless backend does.
    if (Script::Get().Active()) dc->SetRecord(record_);
    return dc;
  }
  void ClearView() override {
    surface_->image.fill(Qt::white);
    record_->clear();
    client_->update();
  }
  std::shared_ptr<DrawRecord> Drawing() const override { return record_; }
  void Show(bool maximised) override {
    RefreshToolTips();
    if (maximised) {
      // Without a window manager a maximised window keeps its size: place
      // it over the available area first.
      if (QScreen* screen = win_->screen()) win_->setGeometry(screen->availableGeometry());
      win_->showMaximized();
    } else {
      win_->show();
    }
    client_->setFocus();
    RefreshCommands();
  }
  void Activate() override {
    win_->raise();
    win_->activateWindow();
    client_->setFocus();
  }
  void Destroy() override {
    if (!open_) return;
    for (auto& [id, t] : timers_) t->stop();
    MarkClosed();
    if (!inCloseEvent_) {
      destroying_ = true;
      win_->close();
      destroying_ = false;
    }
  }
  bool IsOpen() const override { return open_; }
  void ClipCursor(const IRect* r) override {
    if (r) clip_ = QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)).normalized();
    else clip_.reset();
  }
  bool SaveScreenshot(const std::string& path) override {
    QPixmap shot = win_->grab();
    return !shot.isNull() && shot.save(ToQ(path), "PNG");
  }

  // --- from the widgets ---
  void OnCloseBox(QCloseEvent* e) {
    if (destroying_ || !open_) {
      e->accept();
      return;
    }
    if (g_busy) {
      // A long computation is running: it is asked to stop and the quit is
      // kept; the window closes once the computation has returned.
      frame_.InputClose();
      e->ignore();
      RetryCloseWhenIdle();
      return;
    }
    inCloseEvent_ = true;
    frame_.InputClose();
    inCloseEvent_ = false;
    if (open_) e->ignore();
    else e->accept();
  }

  void OnResized(QSize size) {
    if (size.isEmpty()) return;
    surface_->Reset(size);
    LayoutBars();
    frame_.InputSize({size.width(), size.height()});
  }

  void OnMouse(int kind, QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    if (kind == FrameWindow::kMove && clip_ && !QApplication::activeModalWidget() && !clip_->contains(p)) {
      QPoint q(std::clamp(p.x(), clip_->left(), clip_->right()), std::clamp(p.y(), clip_->top(), clip_->bottom()));
      QCursor::setPos(client_->mapToGlobal(q));
      p = q;
    }
    const int keys = KeyState(e->buttons(), e->modifiers());
    frame_.InputMouse(kind, keys, {p.x(), p.y()});
  }

  void OnKey(QKeyEvent* e) {
    std::vector<int> chars;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      chars.push_back(13);
    } else if (e->key() == Qt::Key_Escape) {
      chars.push_back(27);
    } else {
      for (QChar c : e->text())
        if (c.unicode() > 0 && c.unicode() < 256) chars.push_back(c.unicode());
    }
    for (int ch : chars) frame_.InputChar(ch);
  }

  void ToolbarClicked(int id) {
    if (auto it = toolActions_.find(id); it != toolActions_.end()) it->second->setChecked(IsButtonPressed(id));
    frame_.UserCommand(id);
  }

  void RefreshCommands() {
    for (auto& [id, actions] : menuActions_)
      for (QAction* a : actions) a->setEnabled(IsMenuItemEnabled(id));
    for (auto& [id, a] : toolActions_) a->setEnabled(IsButtonEnabled(id) && frame_.HasCommand(id));
  }

  QMainWindow* Window() const { return win_; }
  const QImage& Store() const { return surface_->image; }

 private:
  void AddMenuItem(QMenuBar* bar, QMenu* menu, const res::MenuItem& item) {
    switch (item.kind) {
      case res::MenuItem::Kind::Separator:
        if (menu) menu->addSeparator();
        else bar->addSeparator();
        break;
      case res::MenuItem::Kind::Popup: {
        QMenu* sub = menu ? menu->addMenu(ToQ(item.text)) : bar->addMenu(ToQ(item.text));
        QObject::connect(sub, &QMenu::aboutToShow, win_, [link = link_] {
          if (*link) (*link)->RefreshCommands();
        });
        for (const res::MenuItem& child : item.children) AddMenuItem(bar, sub, child);
        break;
      }
      case res::MenuItem::Kind::Item: {
        QAction* a = menu ? menu->addAction(ToQ(item.text)) : bar->addAction(ToQ(item.text));
        const int id = item.id;
        QObject::connect(a, &QAction::triggered, win_, [link = link_, id] {
          if (*link) (*link)->frame_.UserCommand(id);
        });
        menuActions_[id].push_back(a);
        break;
      }
    }
  }

  std::vector<QAction*> Actions(int id) const {
    auto it = menuActions_.find(id);
    return it == menuActions_.end() ? std::vector<QAction*>() : it->second;
  }

  void RefreshToolTips() {
    for (auto& [id, a] : toolActions_) a->setToolTip(frame_.toolTip ? ToQ(frame_.toolTip(id)) : QString());
  }

  void LayoutBars() {
    const QRect bar = status_->geometry();
    const int w = client_->width(), h = client_->height();
    toolbar_->setGeometry(0, 0, w, kToolbarHeight);
    status_->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
    toolbar_->raise();
    status_->raise();
    BarChanged(bar);
  }
  // The view paints the status bar: where it was and where it is now are
  // painted again.
  void BarChanged(const QRect& before) {
    client_->update(before);
    client_->update(status_->geometry());
  }

  void MarkClosed() {
    if (!open_) return;
    open_ = false;
    --g_frames->count;
    if (g_frames->main == this) {
      g_frames->main = nullptr;
      NoteMainFrameClosed();
    }
  }

  void RetryCloseWhenIdle() {
    QTimer::singleShot(50, win_, [link = link_] {
      QtFramePeer* self = *link;
      if (!self || !self->open_) return;
      if (g_busy) {
        self->RetryCloseWhenIdle();
        return;
      }
      self->frame_.RunPendingClose();
    });
  }

  FrameWindow& frame_;
  PeerLink link_;
  std::shared_ptr<DrawRecord> record_ = std::make_shared<DrawRecord>();
  std::shared_ptr<Surface> surface_;
  QPointer<MainWidget> win_;
  ClientArea* client_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  StatusBar* status_ = nullptr;
  QTimer* refresh_ = nullptr;
  std::string menuName_;
  std::map<int, std::vector<QAction*>> menuActions_;
  std::map<int, QAction*> toolActions_;
  std::map<int, bool> menuDisabled_, buttonDisabled_, pressed_;
  std::map<int, QTimer*> timers_;
  std::optional<QRect> clip_;
  bool open_ = true, destroying_ = false, inCloseEvent_ = false;
  bool toolbarWanted_ = true, statusWanted_ = true;
};

void MainWidget::closeEvent(QCloseEvent* e) {
  if (*link_) (*link_)->OnCloseBox(e);
  else e->accept();
}

void ClientArea::resizeEvent(QResizeEvent*) {
  if (*link_) (*link_)->OnResized(size());
  else surface_->Reset(size());
}

void ClientArea::Mouse(int kind, QMouseEvent* e) {
  if (*link_) (*link_)->OnMouse(kind, e);
}

void ClientArea::keyPressEvent(QKeyEvent* e) {
  if (*link_) (*link_)->OnKey(e);
}

}  // namespace

std::unique_ptr<FramePeer> MakeFramePeer(FrameWindow& frame) { return std::make_unique<QtFramePeer>(frame); }

QWidget* FrameWidgetOf(FramePeer& peer) {
  auto* p = dynamic_cast<QtFramePeer*>(&peer);
  return p ? p->Window() : nullptr;
}

const QImage* BackingStore(FramePeer& peer) {
  auto* p = dynamic_cast<QtFramePeer*>(&peer);
  return p ? &p->Store() : nullptr;
}

QWidget* WidgetOf(Window* window) {
  auto* frame = dynamic_cast<FrameWindow*>(window);
  if (!frame || !frame->IsCreated() || !frame->Ui().IsOpen()) return nullptr;
  return FrameWidgetOf(frame->Ui());
}

namespace {
// True when `w` is `owner` or one of its windows, at any depth.
bool OwnedBy(QWidget* w, QWidget* owner) {
  for (; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}
}  // namespace

// A dialog opened while another dialog of the same window is up stacks on
// that dialog; one that belongs to another frame (the line editor while a
// dialog of the main window is open) goes to its own frame.
QWidget* OwnerWidget(Window* preferred) {
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* own = WidgetOf(preferred);
  if (!own) own = WidgetOf(ViewWindow());
  if (modal && (!own || OwnedBy(modal, own))) return modal;
  return own ? own : modal;
}

}  // namespace vx::qt
