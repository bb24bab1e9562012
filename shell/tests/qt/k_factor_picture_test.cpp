// Misc > K Factor on the Qt backend, offscreen: "Calc K" with the start
// values draws the conic frame inside the picture control, whatever size
// the control has on this window system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <string>

#include "body/k_factor_command.h"
#include "platform/messages.h"
#include "platform/script.h"
#include "shell/main_wnd.h"
#include "shell/tests/qt/demo_program.h"

namespace vx {
namespace {

QWidget* Control(QWidget* dialog, int id) {
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (w->property("controlId").toInt() == id) return w;
  return nullptr;
}

// A pixel of the frame's purple within `reach` pixels of (x, y).
bool PurpleNear(const QImage& image, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p(x + dx, y + dy);
      if (image.rect().contains(p) && image.pixelColor(p) == QColor(128, 0, 128)) return true;
    }
  return false;
}

// The start frame: ends (0, 0) and (20, 10), corner (18, -1). The picture
// maps X -1..21 and Y -1.55..10.55 (the box enlarged by 5 % each side) onto
// the logical square 0..1000, 0.022 and 0.0121 units per logical unit, Y
// upward: end 1 at (46, 871), the corner at (864, 954), end 2 at (955, 45).
// The square covers the control, so each lies at that fraction of its width
// and height.
TEST(KFactorOnQt, TheFrameLiesInsideThePictureControl) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  test::UseDemoProgramDir("conic_program");
  CMainWnd wnd;
  wnd.InitInstance();
  for (int k = 0; k < 20; ++k) PumpMessages();

  const std::array<QPoint, 3> logical{QPoint(46, 871), QPoint(864, 954), QPoint(955, 45)};
  QImage picture;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    opened = true;
    auto* calc = qobject_cast<QPushButton*>(Control(d, ConicCtl::CalcK));
    QWidget* area = Control(d, ConicCtl::Picture);
    if (calc != nullptr && area != nullptr) {
      calc->click();
      picture = area->grab().toImage();
    }
    d->reject();
  });
  wnd.SendCommand(10096);
  ASSERT_TRUE(opened);
  ASSERT_FALSE(picture.isNull());
  for (const QPoint& l : logical) {
    const int x = l.x() * picture.width() / 1000, y = l.y() * picture.height() / 1000;
    EXPECT_TRUE(PurpleNear(picture, x, y, 3)) << "logical " << l.x() << ", " << l.y() << " on "
                                               << picture.width() << " x " << picture.height();
  }

  Script::Get().SetActive(true);
}

}  // namespace
}  // namespace vx
