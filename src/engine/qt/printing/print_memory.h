// What the print dialog proposes from earlier prints in this run.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <map>

#include "engine/core/print_paper.h"
#include "engine/qt/printing/print_dialog.h"

namespace engine {

// Sheets of one paper size go where the last of that size went (labels to the label printer, sheets to the
// office printer); Print to File proposes the folder last printed into, else Documents, and the document's
// title as the name.
class PrintMemory {
 public:
  PrintProposal Propose(const QSizeF& pagePoints, const QString& title) const {
    PrintProposal proposal;
    proposal.pagePoints = pagePoints;
    QString folder = lastFolder_;
    if (folder.isEmpty()) {
      // Documents where there is one; home on a desktop that has none yet.
      folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    }
    proposal.filePath = folder + QLatin1Char('/') + PrintFileName(title);
    if (auto used = printers_.find(PaperKey(pagePoints)); used != printers_.end()) {
      proposal.toFile = used->second.isEmpty();
      proposal.printer = used->second;
    }
    return proposal;
  }
  // |printer| is empty for Print to File, which wrote |file|.
  void Printed(const QSizeF& pagePoints, const QString& printer, const QString& file) {
    printers_[PaperKey(pagePoints)] = printer;
    if (printer.isEmpty()) lastFolder_ = file.left(file.lastIndexOf(QLatin1Char('/')));
  }

 private:
  std::map<QString, QString> printers_;
  QString lastFolder_;
};

}  // namespace engine
