#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/messages.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "platform/script.h"

using namespace vx;

namespace {

struct Input {
  int kind, keys;
  IPoint pt;
};

class TestFrame : public FrameWindow {
 public:
  void OnMouseMove(int keys, IPoint pt) override { mouse.push_back({kMove, keys, pt}); }
  void OnLButtonDown(int keys, IPoint pt) override { mouse.push_back({kLDown, keys, pt}); }
  void OnLButtonUp(int keys, IPoint pt) override { mouse.push_back({kLUp, keys, pt}); }
  void OnChar(int ch) override { chars.push_back(ch); }
  void OnTimer(int id) override { timers.push_back(id); }
  void OnSize(ISize s) override { sizes.push_back(s); }
  std::vector<Input> mouse;
  std::vector<int> chars, timers;
  std::vector<ISize> sizes;
};

std::vector<uchar> Bytes(const QImage& img) {
  return std::vector<uchar>(img.constBits(), img.constBits() + img.sizeInBytes());
}

// The areas a widget is painted in, in order: their boxes and the regions.
class PaintProbe : public QObject {
 public:
  std::vector<QRect> painted;
  std::vector<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      painted.push_back(static_cast<QPaintEvent*>(e)->rect());
      regions.push_back(static_cast<QPaintEvent*>(e)->region());
    }
    return false;
  }
};

QRgb At(FramePeer& peer, int x, int y) { return qt::BackingStore(peer)->pixel(x, y) & 0xffffff; }

class QtFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed: text would show as boxes";
    Script::Get().Clear();
    qt::ClearQuitting();
    frame.toolTip = [](int id) { return id == 10001 ? std::string("Open a file") : std::string(); };
    frame.SetCommand(10001, [this] { ++opened; });
    frame.SetCommand(10005, [this] { frame.Ui().Destroy(); });
    frame.Create("Frame test", "IDR_TEST");
    frame.Ui().SetToolbar("TEST");
    frame.Ui().SetStatusPanes({920, 960, -1});
    frame.Ui().Show(false);
    qt::ResizeClient(frame.Ui(), {1000, 500});
    ASSERT_EQ(frame.Ui().ClientSize(), (ISize{1000, 500}));
  }
  void TearDown() override {
    qt::ClearQuitting();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QMainWindow* Window() { return static_cast<QMainWindow*>(qt::FrameWidgetOf(frame.Ui())); }
  QWidget* Client() { return Window()->centralWidget(); }

  TestFrame frame;
  int opened = 0;
};

TEST_F(QtFrame, MenuToolbarAndStatusBarFollowTheResourcesAndHandlers) {
  EXPECT_EQ(frame.Ui().Title(), "Frame test");
  QMenuBar* bar = Window()->menuBar();
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  // An id with no handler shows disabled.
  EXPECT_TRUE(frame.Ui().IsMenuItemEnabled(10001));
  EXPECT_FALSE(frame.Ui().IsMenuItemEnabled(10021));
  frame.Ui().EnableMenuItem(10001, false);
  EXPECT_FALSE(frame.Ui().IsMenuItemEnabled(10001));
  frame.Ui().EnableMenuItem(10001, true);
  frame.Ui().CheckMenuItem(10020, true);
  EXPECT_TRUE(frame.Ui().IsMenuItemChecked(10020));

  // A menu item runs its command.
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  file->actions()[0]->trigger();
  EXPECT_EQ(opened, 1);
  // Dropped while a long computation runs.
  g_busy = 1;
  file->actions()[0]->trigger();
  g_busy = 0;
  EXPECT_EQ(opened, 1);

  // Toolbar: three buttons and a separator, the tool tip from the callback;
  // pressing is a look that a click does not toggle.
  auto* toolbar = Client()->findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 1000, 30));
  QList<QAction*> buttons = toolbar->actions();
  ASSERT_EQ(buttons.size(), 4);
  EXPECT_TRUE(buttons[1]->isSeparator());
  EXPECT_EQ(buttons[0]->toolTip(), "Open a file");
  EXPECT_FALSE(buttons[0]->icon().isNull());
  frame.Ui().PressButton(10001, true);
  buttons[0]->trigger();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(buttons[0]->isChecked());
  frame.Ui().PressButton(10001, false);
  EXPECT_FALSE(buttons[0]->isChecked());
  frame.Ui().EnableButton(10001, false);
  EXPECT_FALSE(buttons[0]->isEnabled());

  frame.Ui().SetStatusText(1, "12:34");
  EXPECT_EQ(frame.Ui().StatusText(1), "12:34");
  EXPECT_EQ(frame.Ui().StatusText(7), "");
}

TEST_F(QtFrame, XorRectangleDrawnTwiceRestoresEveryByte) {
  auto dc = frame.Ui().GetDC();
  // A picture under the marks.
  dc->SelectPen({LineColor(3), PenStyle::Solid, 1});
  for (int x = 0; x < 1000; x += 7) {
    dc->MoveTo(x, 0);
    dc->LineTo(999 - x, 499);
  }
  const std::vector<uchar> before = Bytes(*qt::BackingStore(frame.Ui()));

  auto marks = [&] {
    dc->SetRop2(Rop2::XorPen);
    dc->SelectBrush({BrushStyle::Hollow, {}});
    dc->SelectPen({LineColor(10), PenStyle::Solid, 1});
    dc->Rectangle(100, 100, 200, 150);  // zoom box
    dc->Rectangle(300, 100, 301, 150);  // one pixel wide
    dc->Polyline({{400, 100}, {500, 100}, {500, 200}, {400, 100}});
    dc->SelectPen({LineColor(10), PenStyle::Dot, 1});  // hairlines
    dc->MoveTo(0, 300);
    dc->LineTo(999, 300);
    dc->MoveTo(600, 0);
    dc->LineTo(600, 499);
    dc->Arc(700, 300, 800, 400, 800, 350, 700, 350);
    dc->SetRop2(Rop2::CopyPen);
  };
  marks();
  // Drawn once over white: red, corners included; inside and the excluded
  // right and bottom edges untouched.
  const QRgb red = 0xff0000;
  EXPECT_EQ(At(frame.Ui(), 100, 100), red);
  EXPECT_EQ(At(frame.Ui(), 199, 100), red);
  EXPECT_EQ(At(frame.Ui(), 199, 149), red);
  EXPECT_EQ(At(frame.Ui(), 100, 149), red);
  EXPECT_EQ(At(frame.Ui(), 101, 140), 0xffffffu);
  EXPECT_EQ(At(frame.Ui(), 200, 150), 0xffffffu);
  EXPECT_EQ(At(frame.Ui(), 300, 149), red);
  EXPECT_EQ(At(frame.Ui(), 400, 100), red);  // polyline joint touched once
  EXPECT_EQ(At(frame.Ui(), 500, 100), red);
  marks();
  EXPECT_TRUE(Bytes(*qt::BackingStore(frame.Ui())) == before);
}

TEST_F(QtFrame, DrawingIsPaintedByTheEventLoopOrBeforeAPause) {
  PumpMessages();
  PaintProbe probe;
  Client()->installEventFilter(&probe);
  {
    auto dc = frame.Ui().GetDC();
    dc->SelectPen({LineColor(3), PenStyle::Solid, 1});
    dc->MoveTo(100, 100);
    dc->LineTo(200, 120);
    dc->Flush();
    dc->MoveTo(300, 300);
    dc->LineTo(310, 330);
    dc->Flush();
    // Left unflushed: released with the context.
    dc->MoveTo(400, 50);
    dc->LineTo(450, 50);
    EXPECT_TRUE(probe.painted.empty());
  }
  PumpMessages();
  // One paint for all three, each line's box and not the picture between.
  ASSERT_EQ(probe.painted.size(), 1u);
  for (const QRect& line : {QRect(QPoint(100, 100), QPoint(199, 119)), QRect(QPoint(300, 300), QPoint(309, 329)),
                            QRect(QPoint(400, 50), QPoint(449, 50))})
    EXPECT_TRUE((QRegion(line) - probe.regions[0]).isEmpty()) << line.x() << "," << line.y();
  for (QPoint between : {QPoint(250, 200), QPoint(420, 80), QPoint(150, 300)})
    EXPECT_FALSE(probe.regions[0].contains(between)) << between.x() << "," << between.y();

  // A pause shows what was drawn, flushed or not, and dispatches nothing else.
  probe.painted.clear();
  QCoreApplication::postEvent(Client(), new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
  auto dc = frame.Ui().GetDC();
  dc->SelectPen({LineColor(3), PenStyle::Solid, 1});
  dc->MoveTo(500, 400);
  dc->LineTo(600, 400);
  dc->Flush();
  Delay(0);
  ASSERT_EQ(probe.painted.size(), 1u);
  EXPECT_TRUE(probe.painted[0].contains(QRect(QPoint(500, 400), QPoint(599, 400))));
  dc->MoveTo(700, 450);
  dc->LineTo(700, 480);
  Delay(0);
  ASSERT_EQ(probe.painted.size(), 2u);
  EXPECT_TRUE(probe.painted[1].contains(QRect(QPoint(700, 450), QPoint(700, 479))));
  EXPECT_TRUE(frame.chars.empty());
  // The message pump shows what the open context drew.
  dc->MoveTo(20, 450);
  dc->LineTo(80, 450);
  PumpMessages();
  EXPECT_EQ(frame.chars, std::vector<int>{'x'});
  ASSERT_EQ(probe.painted.size(), 3u);
  EXPECT_TRUE(probe.painted[2].contains(QRect(QPoint(20, 450), QPoint(79, 450))));
  Client()->removeEventFilter(&probe);
}

// A line from the centre to every point of a square around it, solid and
// dashed, against the pixels of the symmetric integer line algorithm (the
// end pixel left out) and the dash pattern of 18 on, 6 off run along it.
TEST_F(QtFrame, LinesTakeTheBresenhamPixelsInEveryDirection) {
  constexpr int kCx = 500, kCy = 250, kReach = 24;
  auto reference = [](QPoint a, QPoint b) {
    std::vector<QPoint> pts;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    for (int err = dx + dy; x != b.x() || y != b.y();) {
      pts.push_back({x, y});
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
    return pts;
  };
  auto dc = frame.Ui().GetDC();
  dc->SetRop2(Rop2::XorPen);
  const QImage& store = *qt::BackingStore(frame.Ui());
  for (PenStyle style : {PenStyle::Solid, PenStyle::Dash})
    for (int ex = kCx - kReach; ex <= kCx + kReach; ++ex)
      for (int ey = kCy - kReach; ey <= kCy + kReach; ++ey) {
        dc->SelectPen({{255, 255, 255}, style, 1});
        dc->MoveTo(kCx, kCy);
        dc->LineTo(ex, ey);
        std::vector<QPoint> want = reference({kCx, kCy}, {ex, ey});
        if (style == PenStyle::Dash)
          for (size_t i = want.size(); i-- > 0;)
            if (i % 24 >= 18) want.erase(want.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<QPoint> got;
        for (int y = kCy - kReach; y <= kCy + kReach; ++y)
          for (int x = kCx - kReach; x <= kCx + kReach; ++x)
            if ((store.pixel(x, y) & 0xffffff) == 0) got.push_back({x, y});
        std::sort(want.begin(), want.end(), [](QPoint p, QPoint q) { return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x()); });
        ASSERT_EQ(got, want) << "to " << ex << "," << ey << (style == PenStyle::Dash ? " dashed" : "");
        dc->MoveTo(kCx, kCy);
        dc->LineTo(ex, ey);
      }
}

// An excluded rectangle keeps its pixels under the mapping of the moment:
// moved with the viewport, gone after a reset, back when excluded again.
TEST_F(QtFrame, ExcludedRectanglesFollowTheMappingAndTheResets) {
  auto dc = frame.Ui().GetDC();
  dc->SelectPen({{0, 0, 0}, PenStyle::Solid, 1});
  auto line = [&](int y) {
    dc->MoveTo(0, y);
    dc->LineTo(40, y);
  };
  auto row = [&](int y, int left, int gapLeft, int gapRight) {
    std::string shown;
    for (int x = left; x < left + 40; ++x) shown += At(frame.Ui(), x, y) == 0 ? '#' : '.';
    std::string want(40, '#');
    if (gapRight > gapLeft) want.replace(static_cast<size_t>(gapLeft - left), static_cast<size_t>(gapRight - gapLeft), static_cast<size_t>(gapRight - gapLeft), '.');
    return shown == want ? std::string() : shown;
  };
  const IRect band{10, 0, 20, 100};
  dc->ExcludeClipRect(band);
  line(10);
  EXPECT_EQ(row(10, 0, 10, 20), "");
  dc->SetViewportOrg(100, 0);
  line(20);
  EXPECT_EQ(row(20, 100, 110, 120), "");
  dc->ResetClip();
  line(30);
  EXPECT_EQ(row(30, 100, 0, 0), "");
  dc->ExcludeClipRect(band);
  line(40);
  EXPECT_EQ(row(40, 100, 110, 120), "");
}

// The window as the event loop left it, in its backing store, against the
// window painted whole: live XOR marks moved over a picture, with the
// readouts changing at every step, some steps flushed and some not.
TEST_F(QtFrame, WhatTheLoopPaintsStepByStepIsTheWholePicture) {
  QWidget* window = Window();
  auto onScreen = [&] {
    QPaintDevice* device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image
               ? static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32)
               : QImage();
  };
  auto whole = [&] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  {
    auto dc = frame.Ui().GetDC();
    dc->SelectPen({LineColor(2), PenStyle::Solid, 1});
    for (int y = 40; y < 470; y += 9) {
      dc->MoveTo(0, y);
      dc->LineTo(1000, y + 25);
    }
  }
  PumpMessages();
  auto dc = frame.Ui().GetDC();
  dc->SetRop2(Rop2::XorPen);
  auto mark = [&](int step) {
    dc->SelectPen({LineColor(4), step % 3 ? PenStyle::Solid : PenStyle::Dash, 1});
    dc->MoveTo(50 + 7 * step, 60);
    dc->LineTo(400, 300 + 5 * step);
    dc->Rectangle(600 + step, 100, 700 + step, 160 + step);
    // Under the status bar too.
    dc->MoveTo(800 + step, 470);
    dc->LineTo(840 + step, 500);
  };
  for (int step = 0; step < 12; ++step) {
    if (step > 0) mark(step - 1);
    mark(step);
    frame.Ui().SetStatusText(1, "Ang " + std::to_string(step * 1.25));
    frame.Ui().SetStatusText(2, step % 4 ? "Ext " + std::to_string(step) : "");
    if (step % 2) dc->Flush();
    PumpMessages();
    const QImage shown = onScreen();
    ASSERT_FALSE(shown.isNull());
    ASSERT_TRUE(shown == whole()) << "step " << step;
  }
}

// The status bar as the view paints it, in the window's store and in a
// grab alike: the bar's shade around the panes, each pane's sunken frame
// in the shades of its palette, its text as the readout face shows it; and
// the picture where the bar was once it is hidden.
TEST_F(QtFrame, StatusBarIsPaintedWithTheView) {
  PumpMessages();
  frame.Ui().SetStatusText(1, "Ang 12.5");
  PumpMessages();
  QWidget* window = Window();
  const QPoint client = Client()->mapTo(window, QPoint());
  QList<QLabel*> panes = Client()->findChildren<QLabel*>();
  ASSERT_EQ(panes.size(), 3);
  std::sort(panes.begin(), panes.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  QLabel* pane = panes[1];
  const QRect box(pane->mapTo(window, QPoint()), pane->size());
  const QRect inside = pane->contentsRect().translated(box.topLeft());
  const QColor back = pane->palette().color(QPalette::Window), ink = pane->palette().color(QPalette::WindowText);
  QImage face;
  qt::DrawReadout(face, "Ang 12.5", pane->font(), inside.size(), 1, pane->indent(), back, ink);
  auto check = [&](const QImage& shown, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(box.topLeft()) & 0xffffff, pane->palette().color(QPalette::Dark).rgb() & 0xffffff);
    EXPECT_EQ(shown.pixel(box.bottomRight()) & 0xffffff, pane->palette().color(QPalette::Light).rgb() & 0xffffff);
    // Between two panes and along the bar's top row: the bar's shade.
    EXPECT_EQ(shown.pixel(box.left() - 1, box.center().y()) & 0xffffff, 0xc0c0c0u);
    EXPECT_EQ(shown.pixel(box.center().x(), box.top() - 1) & 0xffffff, 0xc0c0c0u);
    EXPECT_TRUE(shown.copy(inside) == face);
  };
  QPaintDevice* device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
  ASSERT_TRUE(device && device->devType() == QInternal::Image);
  check(static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32), "store");
  check(window->grab().toImage().convertToFormat(QImage::Format_RGB32), "grab");

  frame.Ui().ShowBars(true, false);
  PumpMessages();
  const QImage store = static_cast<QImage*>(window->backingStore()->paintDevice())->convertToFormat(QImage::Format_RGB32);
  const QImage& picture = *qt::BackingStore(frame.Ui());
  for (QPoint p : {box.topLeft(), inside.center(), box.bottomRight()})
    EXPECT_EQ(store.pixel(p) & 0xffffff, picture.pixel(p - client) & 0xffffff) << p.x() << "," << p.y();
}

// Assistive tools read a pane's readout: the one shown when a tool starts,
// and every one after while it runs.
TEST_F(QtFrame, StatusPanesGiveTheirTextToAssistiveTools) {
  QList<QLabel*> panes = Client()->findChildren<QLabel*>();
  ASSERT_EQ(panes.size(), 3);
  std::sort(panes.begin(), panes.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  frame.Ui().SetStatusText(1, "Ang 1.25");
  QAccessible::setActive(true);
  EXPECT_EQ(panes[1]->accessibleName(), "Ang 1.25");
  frame.Ui().SetStatusText(1, "Ang 2.5");
  frame.Ui().SetStatusText(2, "Ext 3");
  EXPECT_EQ(panes[1]->accessibleName(), "Ang 2.5");
  EXPECT_EQ(panes[2]->accessibleName(), "Ext 3");
  QAccessible::setActive(false);
}

TEST_F(QtFrame, IsotropicMappingThroughTheBackingStore) {
  auto dc = frame.Ui().GetDC();
  dc->SetMapMode(MapMode::Isotropic);
  dc->SetWindowExt(2000, -2000);
  dc->SetViewportExt(1000, 500);
  dc->SetViewportOrg(0, 499);
  dc->SetPixel(0, 0, {255, 0, 0});
  dc->SetPixel(2000, 1000, {0, 0, 255});
  EXPECT_EQ(At(frame.Ui(), 0, 499), 0xff0000u);
  EXPECT_EQ(At(frame.Ui(), 500, 249), 0x0000ffu);

  // Text on an opaque white cell: blanks erase it.
  dc->SetMapMode(MapMode::Text);
  dc->SetViewportOrg(0, 0);
  const std::vector<uchar> blank = Bytes(*qt::BackingStore(frame.Ui()));
  dc->TextOut(200, 200, "AB");
  EXPECT_FALSE(Bytes(*qt::BackingStore(frame.Ui())) == blank);
  dc->TextOut(200, 200, "    ");
  EXPECT_TRUE(Bytes(*qt::BackingStore(frame.Ui())) == blank);
}

TEST_F(QtFrame, InputReachesTheFrameAndScreenshotIsAPng) {
  QWidget* client = Client();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 60), client->mapToGlobal(QPointF(40, 60)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(client, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(41, 61), client->mapToGlobal(QPointF(41, 61)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(client, &release);
  ASSERT_EQ(frame.mouse.size(), 2u);
  EXPECT_EQ(frame.mouse[0].kind, FrameWindow::kLDown);
  EXPECT_EQ(frame.mouse[0].keys, MK_LBUTTON | MK_SHIFT);  // the state after the press
  EXPECT_EQ(frame.mouse[0].pt, (IPoint{40, 60}));
  EXPECT_EQ(frame.mouse[1].keys, 0);

  for (auto [key, text] : {std::pair{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_Escape, "\x1b"}}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(client, &e);
  }
  EXPECT_EQ(frame.chars, (std::vector<int>{'x', 13, 27}));

  frame.Ui().SetTimer(1, 5);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (frame.timers.empty() && std::chrono::steady_clock::now() < end) PumpMessages();
  frame.Ui().KillTimer(1);
  EXPECT_EQ(frame.timers.front(), 1);

  const std::string path = QDir::currentPath().toStdString() + "/qt_frame_screenshot.png";
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(frame.Ui().SaveScreenshot(path));
  QFile png(QString::fromStdString(path));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(png.read(4), QByteArray("\x89PNG"));
}

TEST_F(QtFrame, CloseBoxWhileBusyAbortsAndKeepsTheQuit) {
  g_busy = 1;
  g_abortRequest = 0;
  Window()->close();
  EXPECT_TRUE(frame.Ui().IsOpen());
  EXPECT_EQ(g_abortRequest, 1);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(PumpMessages(), 0);
  g_busy = 0;
  g_abortRequest = 0;
  // Once the computation has returned, the close goes through.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (frame.Ui().IsOpen() && std::chrono::steady_clock::now() < end) PumpMessages();
  EXPECT_FALSE(frame.Ui().IsOpen());
}

}  // namespace

namespace {

// While a dialog of the main window is open, a frame that the main window
// owns stays outside the dialog's modality: the dialog blocks only its own
// owner chain, and the owned frame's own dialogs and message boxes go to it.
class OwnerProbe : public Dialog {
 public:
  OwnerProbe(Window* owner, FrameWindow& owned) : Dialog("QTTEST", owner), owned_(owned) {}
  void OnControl(int id, Notify code) override {
    if (id == 2 && code == Notify::Click) {
      QWidget* modal = QApplication::activeModalWidget();
      modality = modal ? modal->windowModality() : Qt::NonModal;
      ownedGoesToItself = qt::OwnerWidget(&owned_) == qt::FrameWidgetOf(owned_.Ui());
      return;
    }
    Dialog::OnControl(id, code);
  }
  Qt::WindowModality modality = Qt::NonModal;
  bool ownedGoesToItself = false;

 private:
  FrameWindow& owned_;
};

TEST_F(QtFrame, ADialogIsModalToItsOwnerOnlyAndAFrameCanHaveAnOwner) {
  TestFrame owned;
  owned.Create("Editing", "", &frame);
  QWidget* ownedWidget = qt::FrameWidgetOf(owned.Ui());
  EXPECT_TRUE(ownedWidget->isWindow());
  EXPECT_EQ(ownedWidget->parentWidget(), Window());

  Script::Get().SetActive(true);
  Script::Get().Dialog("QTTEST").Click(2).Ok();
  OwnerProbe probe(&frame, owned);
  EXPECT_EQ(probe.DoModal(), IDOK);
  EXPECT_EQ(probe.modality, Qt::WindowModal);
  EXPECT_TRUE(probe.ownedGoesToItself);
  EXPECT_TRUE(Script::Get().Empty());
  Script::Get().Clear();
}

}  // namespace
