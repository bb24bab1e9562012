/*
 * Checks the Qt backend's PDF printer context, so that backend must be current before the tests
 * run. One test compares the page size and a mapped length with real measures, then prints and
 * reads the file back. The other expects null for unusable paths.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <string>

#include "platform/backend.h"
#include "platform/qt/qt_internal.h"

using namespace vx;

namespace {

TEST(QtPrinter, HiMetricPdfPageIsTrueToScale) {
  const std::string path = QDir::currentPath().toStdString() + "/qt_himetric.pdf";
  auto dc = CurrentBackend().CreatePdfPrinter(path);
  ASSERT_NE(dc, nullptr);
  auto& printer = static_cast<qt::PrinterDC&>(*dc).Printer();
  EXPECT_EQ(dc->LogPixelsX(), 1200);
  EXPECT_EQ(printer.resolution(), 1200);
  // The printable page is the whole A4 sheet (595 x 842 points).
  EXPECT_NEAR(dc->DeviceSize().cx, 595 / 72.0 * 1200, 1);
  EXPECT_NEAR(dc->DeviceSize().cy, 842 / 72.0 * 1200, 1);

  dc->SetMapMode(MapMode::HiMetric);
  // HiMetric y grows upward, so the origin sits on the bottom row to bring positive y onto the
  // page.
  dc->SetViewportOrg(0, dc->DeviceSize().cy - 1);
  IPoint a = dc->LPtoDP({1000, 1000}), b = dc->LPtoDP({11000, 1000});
  EXPECT_EQ(a.y, b.y);
  // 10000 units of 0.01 mm are 100 mm, about 4724 dots at 1200 per inch; 0.1 mm allows under 5
  // dots.
  EXPECT_NEAR((b.x - a.x) * 25.4 / printer.resolution(), 100.0, 0.1);

  ASSERT_TRUE(dc->StartDoc("Screen"));
  dc->MoveTo(1000, 1000);
  dc->LineTo(11000, 1000);
  dc->TextOut(1000, 3000, "100 mm");
  ASSERT_TRUE(dc->EndDoc());
  QFile pdf(QString::fromStdString(path));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595")) << "not an A4 page";
}

TEST(QtPrinter, UnwritablePdfGivesNoContext) {
  EXPECT_EQ(CurrentBackend().CreatePdfPrinter("/nonexistent-dir/x/out.pdf"), nullptr);
  EXPECT_EQ(CurrentBackend().CreatePdfPrinter(""), nullptr);
}

}  // namespace
