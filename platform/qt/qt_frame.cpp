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
#include <QTextLayout>
#include <QGlyphRun>
#include <QFontMetricsF>
#include <QTimer>
#include <QVarLengthArray>
#include <QToolBar>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <span>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/script.h"
#include "platform/qt/qt_internal.h"
#include "platform/resources.h"

namespace vx::qt {

namespace {

// The glyphs of one font for the Latin-1 characters, each drawn once by Qt
// at every quarter-pixel pen position its raster engine tells apart, and
// the pen steps of the character pairs, asked of the font's shaping once a
// pair (advance and kerning). A status readout is put together from them
// as Qt's own layout would place it, without a layout for every new text.
// Pairs the shaping joins into one glyph (ligatures) are found the same
// way: a text holding one, or a character the cache does not do, is left
// to the text layout.
class GlyphCache {
 public:
  explicit GlyphCache(const QFont& font)
      : font_(font), metrics_(font), ascent_(metrics_.ascent()), descent_(metrics_.descent()) {}

  // The cache of `font`; a few fonts are kept at a time.
  static GlyphCache& For(const QFont& font);
  qreal Ascent() const { return ascent_; }
  qreal Descent() const { return descent_; }

  // The pen steps from each character of `text` to the next (the last
  // one's advance), in 1/64 pixel, into steps_, and their sum; false when
  // the text is not for the cache.
  bool Steps(const QString& text, qint64& width) {
    const qsizetype n = text.size();
    steps_.resize(static_cast<size_t>(n));
    width = 0;
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = text[i].unicode();
      if (!Known(c)) return false;
      int step = advance_[c];
      if (i + 1 < n) {
        const char16_t next = text[i + 1].unicode();
        if (!Known(next)) return false;
        step = PairStep(c, next);
        if (step == kJoined) return false;
      }
      steps_[static_cast<size_t>(i)] = step;
      width += step;
    }
    return true;
  }

  // Blends `text` in `ink` into `face` with the pen starting at x = `left`
  // and the top of the line at `top`, as the layout path draws it at that
  // point; clipped to x >= `left` when the text is wider than the rest of
  // the face. `inked` is set to the end of the columns inked. False, with
  // nothing drawn, when the text is not for the cache.
  bool Draw(QImage& face, const QString& text, int left, qreal top, QRgb back, QRgb ink, int& inked) {
    qint64 width = 0;
    if (!Steps(text, width)) return false;
    const qsizetype n = text.size();
    // The layout's line top and ascent are in 1/64 pixel; the baseline is
    // rounded to a row, as Qt's glyph drawing does.
    const qint64 baseline64 = qRound64(top * 64) + qRound64(ascent_ * 64);
    const int baseline = static_cast<int>((baseline64 + 32) >> 6);
    const int clipLeft = width > qint64(face.width() - left) * 64 ? left : 0;
    qint64 pen = qint64(left) * 64;
    // Columns from `bare` on hold only the face's shade: a glyph whose box
    // starts there is copied in as drawn once over that shade.
    int bare = INT_MIN;
    for (qsizetype i = 0; i < n; ++i) {
      // Qt's quarter of the pen's fraction, taken after adding 1/64: just
      // short of the next pixel is that pixel.
      const qint64 fraction = pen & 63;
      const int sub = fraction ? static_cast<int>((fraction + 1) * kSteps / 64) : 0;
      const int x = static_cast<int>(pen >> 6) + (sub == kSteps ? 1 : 0);
      Glyph& g = GlyphAt(text[i].unicode(), sub % kSteps);
      const int gx = x + g.at.x();
      if (gx >= bare) Paste(face, g, gx, baseline + g.at.y(), clipLeft, back, ink);
      else Blend(face, g, gx, baseline + g.at.y(), clipLeft, ink);
      if (!g.cover.empty()) bare = std::max(bare, gx + g.size.width());
      pen += steps_[static_cast<size_t>(i)];
    }
    inked = std::clamp(bare, 0, face.width());
    return true;
  }

 private:
  static constexpr int kSteps = 4;  // pen positions a pixel
  static constexpr int kUnknown = INT_MIN, kJoined = INT_MIN + 1;
  struct Glyph {
    // Coverage of each channel (0 to 255, packed as RGB) a row after the
    // other, of a box of `size` whose top left is `at` from the pen on
    // the baseline; `gray` when the three channels are alike.
    std::vector<QRgb> cover;
    // The box as blended over `over` in `in`, once asked for.
    std::vector<QRgb> painted;
    QRgb over = 0, in = 0;
    QSize size;
    QPoint at;
    bool gray = true, ready = false;
  };

  // True for a character the cache does: printable Latin-1 with a glyph of
  // the font's own (another would come from a fallback font).
  bool Known(char16_t c) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad || c > 0xff) return false;
    if (advance_[c] == kUnknown)
      advance_[c] = metrics_.inFont(QChar(c)) ? static_cast<int>(qRound64(metrics_.horizontalAdvance(QChar(c)) * 64))
                                              : kJoined;
    return advance_[c] != kJoined;
  }

  // How far the shaping moves the pen from `a` to a following `b`, in 1/64
  // pixel, or kJoined when it makes one glyph of the two.
  int PairStep(char16_t a, char16_t b) {
    if (pairs_.empty()) pairs_.assign(256 * 256, kUnknown);
    int& step = pairs_[size_t(a) * 256 + b];
    if (step != kUnknown) return step;
    const QChar pair[2] = {QChar(a), QChar(b)};
    QTextLayout layout(QString(pair, 2), font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].positions().size() != 2) return step = kJoined;
    const QList<QPointF> at = runs[0].positions();
    return step = static_cast<int>(qRound64((at[1].x() - at[0].x()) * 64));
  }

  Glyph& GlyphAt(char16_t c, int sub) {
    Glyph& g = glyphs_[size_t(c) * kSteps + static_cast<size_t>(sub)];
    if (g.ready) return g;
    g.ready = true;
    const QRect box = metrics_.boundingRect(QChar(c)).toAlignedRect().adjusted(-3, -3, 4, 4);
    QImage img(box.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setFont(font_);
      p.setPen(Qt::black);
      p.drawText(QPointF(-box.x() + qreal(sub) / kSteps, -box.y()), QString(QChar(c)));
    }
    // Kept to the pixels it inks.
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((row[x] & 0xffffff) != 0xffffff) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
    if (r < 0) return g;
    g.size = QSize(r - l + 1, b - t + 1);
    g.at = QPoint(l + box.x(), t + box.y());
    g.cover.reserve(static_cast<size_t>(g.size.width() * g.size.height()));
    for (int y = t; y <= b; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = l; x <= r; ++x) {
        const QRgb c = ~row[x] & 0xffffff;
        g.gray = g.gray && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        g.cover.push_back(c);
      }
    }
    return g;
  }

  // A face pixel `d` with ink of coverage `c` over it: each channel moves
  // towards the ink's by the coverage of that channel, rounded to the
  // nearest level.
  static QRgb Over(QRgb d, QRgb c, bool gray, QRgb ink) {
    if (c == 0xffffff) return ink | 0xff000000u;
    if (gray) {
      // Two channels at once: x * a + y * (255 - a), divided by 255 and
      // rounded, in the spare bits between them.
      const uint a = c & 0xff, b = 255 - a;
      uint t = (ink & 0xff00ff) * a + (d & 0xff00ff) * b;
      t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
      uint u = ((ink >> 8) & 0xff00ff) * a + ((d >> 8) & 0xff00ff) * b;
      u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
      return u | t | 0xff000000u;
    }
    auto level = [](uint x, uint a, uint y) { return (x * a + y * (255 - a) + 127) / 255; };
    return qRgb(level(qRed(ink), qRed(c), qRed(d)), level(qGreen(ink), qGreen(c), qGreen(d)),
                level(qBlue(ink), qBlue(c), qBlue(d)));
  }

  // The part of the glyph's box at (x0, y0) inside the face, from x =
  // `clipLeft` on; empty when none is.
  static QRect Within(const QImage& face, const Glyph& g, int x0, int y0, int clipLeft) {
    if (g.cover.empty()) return {};
    return QRect(QPoint(x0, y0), g.size) & QRect(QPoint(clipLeft, 0), QPoint(face.width() - 1, face.height() - 1));
  }

  // Blends the glyph into the face at (x0, y0).
  static void Blend(QImage& face, const Glyph& g, int x0, int y0, int clipLeft, QRgb ink) {
    const QRect r = Within(face, g, x0, y0, clipLeft);
    if (r.isEmpty()) return;
    const qsizetype stride = face.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* dstRow = reinterpret_cast<QRgb*>(face.bits()) + r.top() * stride;
    const QRgb* srcRow = g.cover.data() + (r.top() - y0) * g.size.width() - x0;
    for (int y = r.top(); y <= r.bottom(); ++y, dstRow += stride, srcRow += g.size.width())
      for (int x = r.left(); x <= r.right(); ++x)
        if (srcRow[x]) dstRow[x] = Over(dstRow[x], srcRow[x], g.gray, ink);
  }

  // Copies the glyph as blended over `back` into the face at (x0, y0),
  // where the face holds only `back`: what Blend() would make there.
  static void Paste(QImage& face, Glyph& g, int x0, int y0, int clipLeft, QRgb back, QRgb ink) {
    const QRect r = Within(face, g, x0, y0, clipLeft);
    if (r.isEmpty()) return;
    if (g.painted.empty() || g.over != back || g.in != ink) {
      g.painted.resize(g.cover.size());
      for (size_t i = 0; i < g.cover.size(); ++i) g.painted[i] = g.cover[i] ? Over(back, g.cover[i], g.gray, ink) : back;
      g.over = back, g.in = ink;
    }
    const qsizetype stride = face.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* dstRow = reinterpret_cast<QRgb*>(face.bits()) + r.top() * stride + r.left();
    const QRgb* srcRow = g.painted.data() + (r.top() - y0) * g.size.width() + (r.left() - x0);
    const size_t bytes = static_cast<size_t>(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y, dstRow += stride, srcRow += g.size.width())
      std::memcpy(dstRow, srcRow, bytes);
  }

  QFont font_;
  QFontMetricsF metrics_;
  qreal ascent_, descent_;
  std::array<int, 256> advance_ = [] {
    std::array<int, 256> a;
    a.fill(kUnknown);
    return a;
  }();
  std::vector<int> pairs_;
  std::array<Glyph, 256 * kSteps> glyphs_;
  std::vector<int> steps_;
};

// The glyph caches. They go with the application object, as their fonts
// and images are Qt's, or when the module's state is reset.
struct GlyphCaches : QObject {
  std::map<QString, std::unique_ptr<GlyphCache>> byFont;
  GlyphCache* last = nullptr;  // the one asked for last
};
struct GlyphCachesLink {
  QPointer<GlyphCaches> caches;
  GlyphCachesLink() = default;
  GlyphCachesLink(const GlyphCachesLink&) = delete;
  GlyphCachesLink& operator=(const GlyphCachesLink&) = delete;
  ~GlyphCachesLink() { delete caches.data(); }
};
ModuleState<GlyphCachesLink> g_glyphCaches;

GlyphCache& GlyphCache::For(const QFont& font) {
  QPointer<GlyphCaches>& caches = g_glyphCaches->caches;
  if (!caches) caches = new GlyphCaches;
  if (caches->parent() != QCoreApplication::instance()) caches->setParent(QCoreApplication::instance());
  if (caches->last && caches->last->font_ == font) return *caches->last;
  if (caches->byFont.size() >= 8) caches->byFont.clear();
  std::unique_ptr<GlyphCache>& slot = caches->byFont[font.key()];
  if (!slot || slot->font_ != font) slot = std::make_unique<GlyphCache>(font);
  caches->last = slot.get();
  return *slot;
}

}  // namespace

bool ReadoutByGlyphs(const QString& text, const QFont& font) {
  qint64 width = 0;
  return GlyphCache::For(font).Steps(text, width);
}

int DrawReadout(QImage& face, const QString& text, const QFont& font, QSize size, qreal ratio, int indent,
                QColor back, QColor ink, bool glyphs, int stale) {
  const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
  if (face.size() != pixels || face.format() != QImage::Format_RGB32 || face.devicePixelRatio() != ratio) {
    face = QImage(pixels, QImage::Format_RGB32);
    face.setDevicePixelRatio(ratio);
    stale = pixels.width();
  }
  stale = std::clamp(stale, 0, pixels.width());
  if (stale == pixels.width()) face.fill(back.rgb());
  else if (stale > 0)
    for (int y = 0; y < pixels.height(); ++y) std::fill_n(reinterpret_cast<QRgb*>(face.scanLine(y)), stale, back.rgb());
  if (text.isEmpty()) return 0;
  // The font's metrics are kept with its glyphs.
  GlyphCache& cache = GlyphCache::For(font);
  // The line is centred on the face's height.
  const qreal top = (size.height() - (cache.Ascent() + cache.Descent())) / 2;
  int inked = 0;
  if (glyphs && ratio == 1 && cache.Draw(face, text, indent, top, back.rgb() | 0xff000000u, ink.rgb(), inked))
    return inked;
  QStaticText laid(text);
  laid.setTextFormat(Qt::PlainText);
  laid.prepare(QTransform(), font);
  QPainter p(&face);
  p.setFont(font);
  p.setPen(ink);
  const QRect box = QRect(QPoint(), size).adjusted(indent, 0, 0, 0);
  if (laid.size().width() > box.width()) p.setClipRect(box);
  p.drawStaticText(QPointF(box.x(), top), laid);
  return pixels.width();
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

// When a widget's paint goes to the window's backing store (`device`, the
// widget's redirection, and its `offset`) as a 32-bit image of one device
// pixel a pixel, an opaque picture at `at` (widget coordinates) is copied
// into it row by row, which is what drawing it there comes to, without a
// painter set up for every paint. False when the paint goes elsewhere (a
// grab, a scaled screen): the caller then draws it.
bool CopyToStore(QPaintDevice* device, QPoint offset, qreal ratio, const QImage& picture, QPoint at,
                 std::span<const QRect> areas) {
  if (!device || device->devType() != QInternal::Image || ratio != 1) return false;
  auto* store = static_cast<QImage*>(device);
  if (store->devicePixelRatio() != 1 || !store->isDetached() ||
      (store->format() != QImage::Format_RGB32 && store->format() != QImage::Format_ARGB32_Premultiplied))
    return false;
  // The store's pixel (x, y) shows the widget's pixel (x, y) + offset.
  const QRect within = QRect(at, picture.size()) & store->rect().translated(offset);
  uchar* const bits = store->bits();
  const qsizetype stride = store->bytesPerLine();
  for (const QRect& area : areas) {
    const QRect r = area & within;
    if (r.isEmpty()) continue;
    const size_t bytes = static_cast<size_t>(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(bits + (y - offset.y()) * stride + (r.left() - offset.x()) * qsizetype(sizeof(QRgb)),
                  picture.constScanLine(y - at.y()) + (r.left() - at.x()) * qsizetype(sizeof(QRgb)), bytes);
  }
  return true;
}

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
// time, and into the window's backing store without a painter; it looks as
// a sunken label does. The pane keeps its own text: a change is painted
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
    // Only the inside changes, the frame stays; and of the inside, only the
    // columns the old text or the new one inks.
    QWidget* view = surface_->widget;
    if (!view || !isVisible()) return;
    const Look look = Current();
    QRect changed = look.inside;
    if (Fits(look)) {
      const int before = inked_;
      Compose(look, true);
      const int span = std::max(before, inked_);
      if (span == 0) return;
      changed.setWidth(std::min(changed.width(), static_cast<int>(std::ceil(span / face_.devicePixelRatio()))));
    }
    surface_->ChildChanged(changed.translated(mapTo(view, QPoint())));
  }

  // The face for the text shown, drawn again when the text or the look
  // changed; `inside` is set to where it goes in the pane.
  const QImage& Face(QRect& inside) {
    const Look look = Current();
    if (const bool fits = Fits(look); !fits || faceText_ != shown_) Compose(look, fits);
    inside = look.inside;
    return face_;
  }
  // Copies into the window's backing store the `areas` (in the pane's
  // coordinates, each within the inside) of the face, the pane's top left
  // at `at` in the painting widget; false when the paint does not go to a
  // store it can copy into (see CopyToStore).
  bool CopyInto(QPaintDevice* device, QPoint offset, qreal ratio, QPoint at, std::span<const QRect> areas) {
    QRect inside;
    const QImage& face = Face(inside);
    return ratio == devicePixelRatio() && CopyToStore(device, offset, ratio, face, inside.topLeft() + at, areas);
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
  // Draws the face for the text shown; when it `fits`, only the columns
  // the old text inked are made bare first.
  void Compose(const Look& look, bool fits) {
    faceText_ = shown_;
    faceFont_ = font();
    faceBack_ = look.back.rgb();
    faceInk_ = look.ink.rgb();
    inked_ = DrawReadout(face_, faceText_, faceFont_, look.inside.size(), look.ratio, indent(), look.back, look.ink,
                         true, fits ? inked_ : INT_MAX);
  }

  std::shared_ptr<Surface> surface_;
  QString shown_, faceText_;
  QFont faceFont_;
  QRgb faceBack_ = 0, faceInk_ = 0;
  QImage face_;
  int inked_ = 0;  // the end of the face's columns the text may have inked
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

  // Copies into the window's backing store the `areas` of the bar (in the
  // coordinates of the view painting, whose pixel at `at` is the bar's top
  // left), when each lies within the inside of a pane: a readout's change.
  // False, with nothing copied, otherwise (see CopyToStore).
  bool CopyInto(QPaintDevice* device, QPoint offset, qreal ratio, QPoint at, std::span<const QRect> areas) {
    QVarLengthArray<StatusPane*, 16> owners;
    for (const QRect& area : areas) {
      StatusPane* owner = nullptr;
      for (StatusPane* pane : panes_)
        if (pane->isVisible() && pane->contentsRect().translated(pane->pos() + at).contains(area)) owner = pane;
      if (!owner) return false;
      owners.append(owner);
    }
    for (qsizetype i = 0; i < owners.size(); ++i) {
      const QPoint paneAt = at + owners[i]->pos();
      if (!owners[i]->CopyInto(device, offset, ratio, paneAt, {areas.data() + i, 1})) return false;
    }
    return true;
  }
  // Paints the `areas` of the bar (in the coordinates of the painter's
  // origin, the bar's top left at `at`): the background the panes stand
  // on, as a filled widget has it, and the panes over it.
  void PaintWith(QPainter& p, QPoint at, std::span<const QRect> areas) {
    QRegion region;
    for (const QRect& area : areas) region += area.translated(-at);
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
  const QRect bar = cover_ && cover_->isVisible() ? cover_->geometry() : QRect();
  const bool covered = e->rect().intersects(bar);
  // Each rectangle less the bar: the parts above, below, left and right
  // of it; and the parts on the bar.
  QVarLengthArray<QRect, 16> areas, onBar;
  for (const QRect& r : e->region()) {
    const QRect c = covered ? r & bar : QRect();
    if (c.isEmpty()) {
      areas.append(r);
      continue;
    }
    onBar.append(c);
    if (r.top() < c.top()) areas.append(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), c.top() - 1)));
    if (c.bottom() < r.bottom()) areas.append(QRect(QPoint(r.left(), c.bottom() + 1), QPoint(r.right(), r.bottom())));
    if (r.left() < c.left()) areas.append(QRect(QPoint(r.left(), c.top()), QPoint(c.left() - 1, c.bottom())));
    if (c.right() < r.right()) areas.append(QRect(QPoint(c.right() + 1, c.top()), QPoint(r.right(), c.bottom())));
  }
  QPoint offset;
  QPaintDevice* device = redirected(&offset);
  const qreal ratio = devicePixelRatio();
  const bool picture = CopyToStore(device, offset, ratio, surface_->image, QPoint(), {areas.begin(), areas.end()});
  const bool panes =
      onBar.isEmpty() ||
      (picture && cover_->CopyInto(device, offset, ratio, bar.topLeft(), {onBar.begin(), onBar.end()}));
  if (picture && panes) return;
  QPainter p(this);
  if (!picture)
    for (const QRect& r : areas) p.drawImage(r, surface_->image, r);
  if (!panes) cover_->PaintWith(p, bar.topLeft(), {onBar.begin(), onBar.end()});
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
