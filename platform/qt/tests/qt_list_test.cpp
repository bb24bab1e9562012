// A list of tabbed lines (the performance and takeoff tables) shows every
// column: each line's text, as the list paints it, lies within the width
// the list lets the user scroll to.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/script.h"

using namespace vx;

namespace {

class TableDlg : public Dialog {
 public:
  explicit TableDlg(std::vector<std::string> lines) : Dialog("PERFLIST"), lines_(std::move(lines)) {}
  bool OnInitDialog() override {
    for (const std::string& line : lines_) ListAdd(100, line);
    return true;
  }

 private:
  std::vector<std::string> lines_;
};

// The right end of the text of a line as the list's delegate paints it
// with all the room it wants.
int PaintedRight(QListWidget* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  QImage image(4000, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QStyleOptionViewItem opt;
  opt.initFrom(list);
  opt.widget = list;
  opt.font = list->font();
  opt.rect = QRect(0, 0, image.width(), image.height());
  {
    QPainter p(&image);
    list->itemDelegate()->paint(&p, opt, index);
  }
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) return x + 1;
  return 0;
}

TEST(ListsOnQt, EveryColumnOfTheWidestTablesCanBeScrolledTo) {
  // The propeller cruise table (11 columns) and the takeoff roll (10), as
  // the performance dialogs build them; the title lines come first.
  const std::vector<std::string> cruise = {
      "CRUISE", "", "TAS\tIAS\tDrag\tThpReq\tPropEff\tBhpReq\tPctPwr\tPar/Ind\tSFC\tFF\tSp Range",
      "215.0\t172.4\t412.7\t236.6\t0.859\t275.5\t131.2\t4.172\t0.417\t19.15\t11.23",
      "1215.0\t1172.4\t11412.7\t11236.6\t10.859\t11275.5\t11131.2\t14.172\t10.417\t119.15\t111.23",
      // Values that no longer fit their columns make a line wider than the list.
      "1234567.0\t1234567.0\t1234567.0\t1234567.0\t1234.567\t1234567.0\t1234567.0\t1234.567\t1234.567\t123456.78\t123456.78"};
  const std::vector<std::string> takeoff = {
      "TAKEOFF", "", "Time\tGS\tIAS\tBhpa\tThrust\tDrag\tLift\tResist\tAccel\tDistance", "",
      "12.0\t61.3\t61.3\t210\t532.1\t48.9\t1604.2\t11.8\t6.214\t1184"};
  Script::Get().SetActive(false);
  for (const std::vector<std::string>& lines : {cruise, takeoff}) {
    SCOPED_TRACE(lines.front());
    TableDlg dialog(lines);
    std::vector<std::string> cut;
    int shown = 0, widest = 0, viewport = 0;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      QListWidget* list = box ? box->findChild<QListWidget*>() : nullptr;
      if (list) {
        // The picture is kept in the directory the test runs in.
        box->grab().toImage().save(QDir::currentPath() + "/perflist_" + QString::fromStdString(lines.front()) + ".png");
        const int reach = list->horizontalScrollBar()->maximum() + list->viewport()->width();
        widest = std::max(widest, reach);
        viewport = list->viewport()->width();
        for (int row = 0; row < list->count(); ++row) {
          const int needs = PaintedRight(list, row);
          const int has = std::min(reach, list->visualRect(list->model()->index(row, 0)).width());
          ++shown;
          if (needs > has)
            cut.push_back(list->item(row)->text().toStdString() + ": needs " + std::to_string(needs) +
                          " px, has " + std::to_string(has));
        }
      }
      dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(shown, static_cast<int>(lines.size()));
    // The cruise table's last line is wider than the list: it scrolls.
    if (lines.front() == "CRUISE") {
      EXPECT_GT(widest, viewport);
    }
    std::string all;
    for (const std::string& c : cut) all += "\n  " + c;
    EXPECT_TRUE(cut.empty()) << all;
  }
  Script::Get().SetActive(true);
}

}  // namespace
