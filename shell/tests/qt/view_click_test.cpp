// A left click on the view of the real main window, sent through Qt's own
// event delivery (offscreen): the click starts the slew, with the Slew button
// pressed and the axis triad drawn, and the next click asks for the angles.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/script.h"
#include "shell/main_wnd.h"
#include "shell/tests/qt/demo_program.h"
#include "shell/view_input.h"

namespace vx {
namespace {

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST(ViewClickOnQt, ALeftClickStartsTheSlewAndTheNextOneAsksForTheAngles) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  test::UseDemoProgramDir("click_program");

  CMainWnd wnd;
  wnd.InitInstance();
  for (int k = 0; k < 20; ++k) PumpMessages();
  QMainWindow* main = test::ShownMainWindow();
  ASSERT_NE(main, nullptr);
  QWidget* view = main->centralWidget();
  ASSERT_NE(view, nullptr);
  QAction* slew = nullptr;
  for (QAction* a : main->findChildren<QToolBar*>().front()->actions())
    if (a->toolTip() == "Slew") slew = a;
  ASSERT_NE(slew, nullptr);
  const QImage before = view->grab().toImage();

  const QPoint at = view->rect().center();
  QTest::mouseMove(view, at);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
  for (int k = 0; k < 5; ++k) PumpMessages();
  EXPECT_TRUE(wnd.viewInput()->Slewing());
  EXPECT_TRUE(slew->isChecked());
  // The triad is on the view.
  EXPECT_GT(Differing(before, view->grab().toImage()), 100);

  // The second click opens "Viewing angles"; Cancel keeps the view.
  std::string title;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      title = d->windowTitle().toStdString();
      d->reject();
    }
  });
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 0));
  for (int k = 0; k < 5; ++k) PumpMessages();
  EXPECT_EQ(title, "Viewing angles");
  EXPECT_FALSE(wnd.viewInput()->Slewing());
  EXPECT_FALSE(slew->isChecked());

  Script::Get().SetActive(true);
}

}  // namespace
}  // namespace vx
