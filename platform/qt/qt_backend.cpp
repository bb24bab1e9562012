// The Qt 6 backend: message boxes, file and print dialogs, the printer, the
// message pump and the cursors; frames and dialogs are in their own files.
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <clocale>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdio>

#include "platform/files.h"
#include "platform/module_state.h"
#include "platform/qt/qt_internal.h"
#include "platform/script.h"

namespace vx {

namespace qt {

namespace {
// Whether the program is ending (its main frame closed), and whether the
// toolkit's main loop is running.
struct LoopState {
  bool quitting = false;
  bool inMainLoop = false;
};
ModuleState<LoopState> g_loop;
}  // namespace

void SetQuitting(bool on) { g_loop->quitting = on; }
bool IsQuitting() { return g_loop->quitting; }
bool Quitting() { return g_loop->quitting; }
void ClearQuitting() { g_loop->quitting = false; }

void NoteMainFrameClosed() {
  g_loop->quitting = true;
  if (g_loop->inMainLoop) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
}

void ResizeClient(FramePeer& peer, ISize client) {
  QWidget* w = FrameWidgetOf(peer);
  if (!w) return;
  // The frame's decorations (menu bar) take what the client does not.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    ISize now = peer.ClientSize();
    if (now == client) return;
    w->resize(w->width() + client.cx - now.cx, w->height() + client.cy - now.cy);
  }
  QCoreApplication::processEvents();
}

namespace {

// "Desc|*.a;*.b|Desc2|*.c||" -> "Desc (*.a *.b)", "Desc2 (*.c)". A
// description that already ends with its patterns in parentheses is kept.
QStringList NameFilters(const std::string& filter) {
  QStringList parts = ToQ(filter).split('|');
  while (!parts.isEmpty() && parts.back().isEmpty()) parts.pop_back();
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
    if (desc.endsWith('(' + patterns + ')')) out << desc;
    else out << desc + " (" + patterns + ")";
  }
  return out;
}

// Patterns of a Qt name filter: the text in its last parentheses.
QStringList PatternsOf(const QString& nameFilter) {
  qsizetype open = nameFilter.lastIndexOf('('), close = nameFilter.lastIndexOf(')');
  if (open < 0 || close < open) return {};
  return nameFilter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
}

// A Yes/No box cannot be escaped or closed: the user must answer.
class MessageBoxWidget : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool mustAnswer = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (mustAnswer && e->key() == Qt::Key_Escape) {
      e->accept();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (mustAnswer) {
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }
};

std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setResolution(1200);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  return printer;
}

class QtBackend : public Backend {
 public:
  const char* Name() const override { return "qt"; }

  MsgResult MessageBox(const ShownMessage& msg, MsgIcon icon) override {
    if (Script::Get().Active()) return Script::Get().TakeMessage(msg).answer;
    MessageBoxWidget box(OwnerWidget(nullptr));
    box.setWindowTitle(ToQ(msg.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQ(msg.text));
    box.setIcon(icon == MsgIcon::Exclamation ? QMessageBox::Warning
                : icon == MsgIcon::Question  ? QMessageBox::Question
                                             : QMessageBox::NoIcon);
    switch (msg.buttons) {
      case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
      case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
      case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.mustAnswer = true;
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        break;
    }
    const int r = box.exec();
    switch (r) {
      case QMessageBox::Ok: return MsgResult::Ok;
      case QMessageBox::Cancel: return MsgResult::Cancel;
      case QMessageBox::Yes: return MsgResult::Yes;
      case QMessageBox::No: return MsgResult::No;
      default:
        // Closed without an answer (its owner went away): the answer that
        // does nothing.
        return msg.buttons == MsgButtons::Ok ? MsgResult::Ok
               : msg.buttons == MsgButtons::OkCancel ? MsgResult::Cancel
                                                      : MsgResult::No;
    }
  }

  int RunDialog(Dialog& dialog) override { return RunQtDialog(dialog); }

  bool RunFileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) override {
    if (Script::Get().Active()) return ScriptedFileDialog(req, chosen);
    QFileDialog dlg(OwnerWidget(nullptr), ToQ(req.title));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(req.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(req.open ? (req.multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                             : QFileDialog::AnyFile);
    if (!req.defExt.empty()) dlg.setDefaultSuffix(ToQ(req.defExt));
    QStringList filters = NameFilters(req.filter);
    const QString start = ToQ(req.startName);
    QString selected = filters.isEmpty() ? QString() : filters.front();
    if (start.contains('*') || start.contains('?')) {
      // A pattern start name lists its files: take the filter that has the
      // pattern, or put the pattern first.
      auto same = [&](const QString& f) {
        for (const QString& p : PatternsOf(f))
          if (p.compare(start, Qt::CaseInsensitive) == 0) return true;
        return false;
      };
      auto it = std::find_if(filters.begin(), filters.end(), same);
      if (it != filters.end()) {
        selected = *it;
      } else {
        filters.prepend(start + " (" + start + ")");
        selected = filters.front();
      }
    }
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      dlg.selectNameFilter(selected);
    }
    if (!req.startDir.empty()) dlg.setDirectory(ToQ(req.startDir));
    if (!start.isEmpty() && !start.contains('*') && !start.contains('?')) dlg.selectFile(start);
    if (dlg.exec() != QDialog::Accepted) return false;
    chosen.clear();
    for (const QString& f : dlg.selectedFiles()) chosen.push_back(QFile::encodeName(f).toStdString());
    return !chosen.empty();
  }

  std::unique_ptr<DeviceContext> RunPrintDialog() override {
    if (Script::Get().Active()) {
      std::string pdf;
      if (!Script::Get().TakePrint(&pdf)) return nullptr;
      return pdf.empty() ? DefaultPrinter() : CreatePdfPrinter(pdf);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const bool noPrinters = QPrinterInfo::availablePrinters().isEmpty();
    QPrintDialog dlg(printer.get(), OwnerWidget(nullptr));
    // One page, copies by the printer; a PDF file only when there is no printer.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dlg.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, noPrinters);
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    if (!printer->isValid()) {
      std::fprintf(stderr, "vantrose: the printer cannot be opened\n");
      return nullptr;
    }
    return std::make_unique<PrinterDC>(std::move(printer));
  }

  std::unique_ptr<DeviceContext> CreatePdfPrinter(const std::string& path) override {
    // The printer engine reports an unwritable file only when the job
    // starts; find out now, so that the caller gets no context at all.
    QFile probe(ToQ(path));
    if (!probe.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "vantrose: cannot write the PDF file %s: %s\n", path.c_str(),
                   probe.errorString().toLocal8Bit().constData());
      return nullptr;
    }
    probe.close();
    auto printer = PdfPrinter(ToQ(path));
    if (!printer->isValid()) return nullptr;
    return std::make_unique<PrinterDC>(std::move(printer));
  }

  // What was drawn before the pass, and what its events drew, is painted
  // within it.
  int PumpMessages() override {
    PaintPendingDrawing();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    PaintPendingDrawing();
    return Quitting() ? 0 : 1;
  }

  void ShowDrawing() override { ShowPendingDrawing(); }

  std::unique_ptr<FramePeer> CreateFramePeer(FrameWindow& frame) override { return MakeFramePeer(frame); }

  void SetWaitCursor(bool on) override {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  }

  ISize FullScreenSize() const override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1280, 984};
    QRect r = screen->availableGeometry();
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {r.width(), r.height() - title};
  }

  void Beep() override { QApplication::beep(); }
  void SetQuitRequested(bool on) override { SetQuitting(on); }

 private:
  // The default printer, or a PDF file in the private directory when the
  // system has no printer.
  static std::unique_ptr<DeviceContext> DefaultPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty() || !printer->isValid()) {
      const std::string path = fs::UniqueTempFile("print", ".pdf");
      return QtBackendInstance().CreatePdfPrinter(path);
    }
    return std::make_unique<PrinterDC>(std::move(printer));
  }
};

}  // namespace
}  // namespace qt

namespace {
ModuleState<qt::QtBackend> g_qtBackendInstance;
}  // namespace

Backend& QtBackendInstance() {
  return *g_qtBackendInstance;
}

struct QtApplication::Impl {
  explicit Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

QtApplication::QtApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
  // The toolkit takes the user's locale; the data files and every number the
  // system reads or writes use '.' as the decimal point whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  SetBackend(&QtBackendInstance());
}

QtApplication::~QtApplication() {
  SetBackend(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int QtApplication::Exec() {
  if (qt::Quitting()) return 0;
  qt::g_loop->inMainLoop = true;
  int r = QApplication::exec();
  qt::g_loop->inMainLoop = false;
  return r;
}

std::string QtApplication::ExecutableDir() const {
  std::string dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace vx
