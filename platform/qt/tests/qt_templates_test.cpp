// Every dialog template of the program built on Qt: the text of each
// control shows whole in the dialogs' font, none cut at the control's edge.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/script.h"

using namespace vx;

namespace {

// A button's text as drawn: '&' marks a mnemonic, "&&" is one '&'.
QString Shown(QString text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The room a control gives its text and the room the text needs, in pixels;
// (0, 0) for a control without text.
struct Room {
  QString text;
  QSize has, needs;
};

Room Measure(QWidget* w) {
  const QFontMetrics fm(w->font());
  QStyle* style = w->style();
  Room r;
  if (auto* l = qobject_cast<QLabel*>(w)) {
    r.text = l->text();
    const QRect inside = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    r.has = inside.size();
    r.needs = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextExpandTabs, r.text).size();
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    r.text = Shown(b->text());
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.rect = b->rect();
    const QStyle::SubElement contents = qobject_cast<QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                         : QStyle::SE_PushButtonContents;
    r.has = style->subElementRect(contents, &opt, b).size();
    r.needs = QSize(fm.horizontalAdvance(r.text), fm.height());
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    r.text = g->title();
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.rect = g->rect();
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    // The title runs from its start to the box's right edge.
    r.has = QSize(g->width() - label.left(), g->height());
    r.needs = QSize(fm.horizontalAdvance(r.text), fm.height());
  }
  if (r.text.isEmpty()) r.needs = r.has = QSize();
  return r;
}

TEST(DialogTemplatesOnQt, EveryControlShowsItsTextWhole) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  Script::Get().SetActive(false);
  std::vector<std::string> cut;
  int dialogs = 0, texts = 0;
  for (const res::EmbeddedFile& file : res::EmbeddedFiles()) {
    res::Resources resources;
    std::string error;
    ASSERT_TRUE(res::ParseResources(file.text, file.name, resources, error)) << error;
    for (const res::DialogTemplate& t : resources.dialogs) {
      Dialog dialog(t.name);
      QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box)
          for (QWidget* w : box->findChildren<QWidget*>()) {
            if (!w->property("controlId").isValid()) continue;
            const Room r = Measure(w);
            if (r.text.isEmpty()) continue;
            ++texts;
            if (r.needs.width() > r.has.width() || r.needs.height() > r.has.height())
              cut.push_back(t.name + " (" + file.name + "): control " + std::to_string(w->property("controlId").toInt()) +
                            " \"" + r.text.toStdString() + "\" needs " + std::to_string(r.needs.width()) + " x " +
                            std::to_string(r.needs.height()) + " px, has " + std::to_string(r.has.width()) + " x " +
                            std::to_string(r.has.height()));
          }
        dialog.EndDialog(IDCANCEL);
      });
      dialog.DoModal();
      ++dialogs;
    }
  }
  Script::Get().SetActive(true);
  EXPECT_GT(dialogs, 40);
  EXPECT_GT(texts, 300);
  std::string all;
  for (const std::string& c : cut) all += "\n  " + c;
  EXPECT_TRUE(cut.empty()) << cut.size() << " controls cut short:" << all;
}

// The performance dialog with its 15 vertical trackbars, drawn offscreen:
// the picture is kept beside the test program and must not be blank.
TEST(DialogTemplatesOnQt, PerformanceDialogShowsItsTrackbars) {
  Script::Get().SetActive(false);
  Dialog dialog("PERFORM");
  int vertical = 0;
  QSet<QRgb> colours;
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      for (QSlider* s : box->findChildren<QSlider*>())
        if (s->orientation() == Qt::Vertical) ++vertical;
      const QImage shot = box->grab().toImage();
      shot.save(QString(VX_BUILD_DIR) + "/perform.png");
      for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    }
    dialog.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  Script::Get().SetActive(true);
  EXPECT_EQ(vertical, 15);
  EXPECT_GT(colours.size(), 3);
}

}  // namespace
