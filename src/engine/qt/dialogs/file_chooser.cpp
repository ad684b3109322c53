// The file chooser of a page's file input: the handler may answer it, otherwise the standard one runs.
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/cef_dialog_handler.h"
#include "engine/core/dialog_texts.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/file_chooser.h"

namespace engine {

namespace {

class FileChoice : public CefFileDialogCallback {
 public:
  explicit FileChoice(std::unique_ptr<OnceReply<QStringList>> reply) : reply_(std::move(reply)) {}
  void Continue(const std::vector<CefString>& filePaths) override {
    QStringList paths;
    for (const CefString& path : filePaths) paths << ToQString(path);
    reply_->Give(paths);
  }
  void Cancel() override { reply_->Give({}); }

 private:
  std::unique_ptr<OnceReply<QStringList>> reply_;
  IMPLEMENT_REFCOUNTING(FileChoice);
};

}  // namespace

QString ChooserFolder::Start() const {
  return last_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : last_;
}

void ChooserFolder::Chose(const QStringList& chosen, bool folder) {
  if (!chosen.isEmpty()) last_ = folder ? chosen.first() : QFileInfo(chosen.first()).absolutePath();
}

QStringList ChooseFiles(const CefRefPtr<PageDialogHost>& host, ChooserFolder& folder,
                        QWebEnginePage::FileSelectionMode mode, const QStringList& oldFiles,
                        const QStringList& acceptedMimeTypes) {
  DialogScope scope(host);
  if (CefRefPtr<CefDialogHandler> handler = host->FileDialogHandler()) {
    std::vector<CefString> accept;
    for (const QString& type : acceptedMimeTypes) accept.push_back(FromQString(type));
    const cef_file_dialog_mode_t cefMode = mode == QWebEnginePage::FileSelectOpenMultiple ? FILE_DIALOG_OPEN_MULTIPLE
                                                                           : FILE_DIALOG_OPEN;
    AwaitedReply<QStringList> awaited;
    CefRefPtr<FileChoice> choice(new FileChoice(awaited.Reply("the file chooser", {})));
    const bool handled =
        handler->OnFileDialog(host->ClientBrowser(), cefMode, CefString(), CefString(), accept, choice.get());
    choice = nullptr;  // a choice the handler did not keep settles now, as cancelled
    if (handled) return awaited.Wait();
  }
  QFileDialog dialog(nullptr, QString(), folder.Start());
  if (mode == QWebEnginePage::FileSelectUploadFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog.setFileMode(mode == QWebEnginePage::FileSelectOpenMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(acceptedMimeTypes, QLocale()));
  }
  if (!oldFiles.isEmpty()) dialog.selectFile(oldFiles.first());
  if (ExecOver(dialog, scope.Over()) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  folder.Chose(chosen, mode == QWebEnginePage::FileSelectUploadFolder);
  return chosen;
}

}  // namespace engine
