// The main window on the Qt backend, offscreen, started on the demo set: its
// menu bar, toolbar and status bar are there and the view is painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <filesystem>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/script.h"
#include "shell/main_wnd.h"
#include "shell/tests/qt/demo_program.h"

namespace vx {
namespace {

TEST(MainWindowOnQt, StartsOnTheDemoSetWithItsBarsAndAPaintedView) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  test::UseDemoProgramDir("shot_program");

  CMainWnd wnd;
  wnd.InitInstance();
  for (int k = 0; k < 20; ++k) PumpMessages();
  EXPECT_EQ(wnd.data().BodyCount, 2);
  EXPECT_EQ(wnd.data().wing.breakCount(), 4);

  QMainWindow* main = test::ShownMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->menuBar(), nullptr);
  ASSERT_GE(main->menuBar()->actions().size(), 6);
  EXPECT_EQ(main->menuBar()->actions().front()->text(), "&File");
  const auto toolbars = main->findChildren<QToolBar*>();
  ASSERT_EQ(toolbars.size(), 1);
  EXPECT_TRUE(toolbars.front()->isVisible());
  EXPECT_EQ(toolbars.front()->actions().size(), 37);  // 32 buttons and 5 separators
  // The status bar: three sunken panes along the bottom of the client area.
  QWidget* status = nullptr;
  for (QWidget* w : main->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size() == 3) status = w;
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());

  const std::string path = (std::filesystem::current_path() / "main_window.png").string();
  ASSERT_TRUE(wnd.Ui().SaveScreenshot(path));
  QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  QWidget* view = main->centralWidget();
  ASSERT_NE(view, nullptr);
  const QPoint centre = view->mapTo(main, view->rect().center());
  EXPECT_EQ(shot.pixelColor(centre), QColor(Qt::white));
  // The bars are drawn too: the picture is not one colour.
  const QPoint bar = status->mapTo(main, QPoint(status->width() / 2, 1));
  EXPECT_NE(shot.pixelColor(bar), QColor(Qt::white));

  Script::Get().SetActive(true);
}

}  // namespace
}  // namespace vx
