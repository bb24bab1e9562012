// The GUI tests run the real widgets without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "platform/backend.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
  // Test discovery runs the binary outside CTest's environment too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vx::SetBackend(&vx::QtBackendInstance());
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  vx::SetBackend(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
