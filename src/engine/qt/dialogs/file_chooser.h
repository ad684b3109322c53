// Where a page's file chooser opens.
#pragma once

#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include "engine/qt/dialogs/page_dialog_host.h"

namespace engine {

// The folder last chosen in this run, else Documents: what the standard open dialog of the desktop the
// client was made for does for an application that names no folder. One per profile, shared by its pages.
class ChooserFolder {
 public:
  QString Start() const;
  // |chosen| holds files, or one folder when the chooser asked for a folder.
  void Chose(const QStringList& chosen, bool folder);

 private:
  QString last_;
};

// A page's file input asks for files: the browser's handler may answer, otherwise the standard chooser
// runs over the browser's window. Returns nothing when cancelled.
QStringList ChooseFiles(const CefRefPtr<PageDialogHost>& host, ChooserFolder& folder,
                        QWebEnginePage::FileSelectionMode mode, const QStringList& oldFiles,
                        const QStringList& acceptedMimeTypes);

}  // namespace engine
