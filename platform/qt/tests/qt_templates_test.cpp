// Every dialog template of the program built on Qt: the text of each
// control shows whole in the dialogs' font, none cut at the control's edge;
// every control lies inside the dialog's own size and none covers another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_internal.h"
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

// Opens every dialog template of every resource file on Qt and calls
// look(box, template, file name) while it is shown; returns the dialog count.
template <class Look>
int ForEachTemplateDialog(Look&& look) {
  Script::Get().SetActive(false);
  int dialogs = 0;
  for (const res::EmbeddedFile& file : res::EmbeddedFiles()) {
    res::Resources resources;
    std::string error;
    EXPECT_TRUE(res::ParseResources(file.text, file.name, resources, error)) << error;
    for (const res::DialogTemplate& t : resources.dialogs) {
      Dialog dialog(t.name);
      QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) look(box, t, std::string(file.name));
        dialog.EndDialog(IDCANCEL);
      });
      dialog.DoModal();
      ++dialogs;
    }
  }
  Script::Get().SetActive(true);
  return dialogs;
}

TEST(DialogTemplatesOnQt, EveryControlShowsItsTextWhole) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  std::vector<std::string> cut;
  int texts = 0;
  const int dialogs = ForEachTemplateDialog([&](QWidget* box, const res::DialogTemplate& t, const std::string& name) {
    for (QWidget* w : box->findChildren<QWidget*>()) {
      if (!w->property("controlId").isValid()) continue;
      const Room r = Measure(w);
      if (r.text.isEmpty()) continue;
      ++texts;
      if (r.needs.width() > r.has.width() || r.needs.height() > r.has.height())
        cut.push_back(t.name + " (" + name + "): control " + std::to_string(w->property("controlId").toInt()) +
                      " \"" + r.text.toStdString() + "\" needs " + std::to_string(r.needs.width()) + " x " +
                      std::to_string(r.needs.height()) + " px, has " + std::to_string(r.has.width()) + " x " +
                      std::to_string(r.has.height()));
    }
  });
  EXPECT_GT(dialogs, 40);
  EXPECT_GT(texts, 300);
  std::string all;
  for (const std::string& c : cut) all += "\n  " + c;
  EXPECT_TRUE(cut.empty()) << cut.size() << " controls cut short:" << all;
}

std::string Describe(QWidget* w) {
  std::string text;
  if (auto* l = qobject_cast<QLabel*>(w)) text = l->text().toStdString();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text().toStdString();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title().toStdString();
  const QRect r = w->geometry();
  return std::to_string(w->property("controlId").toInt()) + (text.empty() ? "" : " \"" + text + "\"") + " at (" +
         std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
         std::to_string(r.height()) + ")";
}

// Where the controls of a built dialog lie: each inside the room the
// template gives the dialog (a backend that grows the window to take in a
// stray control hides the fault), and no two on the same pixels, except a
// group box and the controls (group boxes too) wholly inside its frame.
void CheckPlaces(QWidget* box, const res::DialogTemplate& t, std::vector<std::string>& faults) {
  std::vector<QWidget*> controls;
  for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->property("controlId").isValid()) controls.push_back(w);
  const QRect room(0, 0, t.w > 0 ? qt::DluX(t.w) : box->width(), t.h > 0 ? qt::DluY(t.h) : box->height());
  const std::string where = t.name + ": control ";
  for (QWidget* w : controls)
    if (!room.contains(w->geometry()))
      faults.push_back(where + Describe(w) + " lies outside the dialog (" + std::to_string(room.width()) + " x " +
                       std::to_string(room.height()) + ")");
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget *a = controls[i], *b = controls[j];
      if (!a->geometry().intersects(b->geometry())) continue;
      const auto frames = [](QWidget* group, QWidget* inside) {
        return qobject_cast<QGroupBox*>(group) && group->geometry().contains(inside->geometry());
      };
      if (frames(a, b) || frames(b, a)) continue;
      faults.push_back(where + Describe(a) + " overlaps " + Describe(b));
    }
}

TEST(DialogTemplatesOnQt, EveryControlLiesInsideItsDialogAndCoversNoOther) {
  std::vector<std::string> faults;
  const int dialogs = ForEachTemplateDialog(
      [&](QWidget* box, const res::DialogTemplate& t, const std::string&) { CheckPlaces(box, t, faults); });
  EXPECT_GT(dialogs, 40);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults of place:" << all;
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
      shot.save(QDir::currentPath() + "/perform.png");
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

// A number typed or shown in an edit shows whole: the Length of a body of
// revolution in Edit > Profile at 4 decimals, up to hundreds of units.
TEST(DialogTemplatesOnQt, ProfileLengthShowsItsValueWhole) {
  ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont('A')) << "no font installed";
  Script::Get().SetActive(false);
  Dialog dialog("MODAF");
  int has = 0, needs = 0;
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget())
      for (QLineEdit* e : box->findChildren<QLineEdit*>())
        if (e->property("controlId").toInt() == 126) {
          e->setText("100.0000");
          QStyleOptionFrame opt;
          opt.initFrom(e);
          opt.rect = e->rect();
          opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
          const QRect inside = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
          const QMargins m = e->textMargins();
          // The edit keeps a margin of 2 pixels each side of its text.
          has = inside.width() - m.left() - m.right() - 2 * 2;
          needs = QFontMetrics(e->font()).horizontalAdvance(e->text());
        }
    dialog.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  Script::Get().SetActive(true);
  ASSERT_GT(needs, 0);
  EXPECT_GE(has, needs);
}

}  // namespace
