// The print dialog: the system's choices (printer, copies, pages) beside a preview of the pages as they will
// print and the paper they are on.
#pragma once

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>


namespace engine {

struct PrintProposal {
  QSizeF pagePoints;    // the document's first page
  QString printer;      // preselected; empty for the system's default
  bool toFile = false;  // Print to File preselected instead
  QString filePath;     // what Print to File proposes
};

class PrintDialog : public QDialog {
 public:
  // Sets |printer| up as proposed; the person's answer is in it once the dialog is accepted.
  PrintDialog(QPrinter& printer, const QByteArray& pdf, const PrintProposal& proposal);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Enter, wherever it was left alone, prints.
  bool PrintOnEnter(const QKeyEvent& key);

  QPrintDialog* choices_;  // a child: the system's own dialog, shown inside this one
};

}  // namespace engine
