// The print dialog: the choices (printer or file, copies, pages, sides, colour) beside a preview of the
// pages as they will print and the paper they are on. It opens at once: the printers come from the print
// service on a thread of their own and fill the list as they arrive; Print to File needs none of them.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

#include "engine/core/print_dialog_texts.h"
#include "engine/qt/printing/print_errands.h"
#include "engine/qt/printing/print_queue.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace engine {

struct PrintProposal {
  QSizeF pagePoints;    // the document's first page
  QString printer;      // preselected; empty for the system's default
  bool toFile = false;  // Print to File preselected instead
  QString filePath;     // what Print to File proposes
  bool offerDirect = false;  // the dialog offers to send this paper to the chosen queue from now on
  QString note;              // why this print asks after all, where it was to go without the dialog
};

// The person's answer.
struct PrintChoices {
  QString printer;  // empty for Print to File
  QString filePath;
  int copies = 1;
  bool collate = true;
  QString sides = QStringLiteral("one-sided");  // IPP's names
  bool colour = true;
  QString pages;  // "1-3,5"; empty for all
  bool fromNowOn = false;  // this paper goes to |printer| without asking from now on
};

class PrintDialog : public QDialog {
 public:
  // The preview shows |pages|, the document's first pages drawn within PreviewBox().
  static constexpr int kPreviewPages = 20;
  static QSize PreviewBox();
  PrintDialog(const std::vector<QImage>& pages, const PrintProposal& proposal);

  // What was chosen; read once the dialog is accepted.
  PrintChoices Choices() const;
  void accept() override;

 private:
  QWidget* MakePreview(const std::vector<QImage>& drawn);
  QWidget* MakeChoices();
  void ListPrinters();
  void ShowLooking();
  void ShowPrinters(const QueueList& list);
  void ShowPaper(const QueuePaper& paper);
  void PrinterChosen();

  const PrintDialogTexts texts_;
  const PrintProposal proposal_;
  QLabel* paper_ = nullptr;
  QLabel* paperNote_ = nullptr;
  QLabel* status_ = nullptr;
  QComboBox* printers_ = nullptr;
  QLineEdit* file_ = nullptr;
  QWidget* fileRow_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QCheckBox* collate_ = nullptr;
  QLineEdit* pages_ = nullptr;
  QComboBox* sides_ = nullptr;
  QComboBox* colour_ = nullptr;
  QCheckBox* fromNowOn_ = nullptr;
  bool printerTouched_ = false;  // the person chose; a late list does not move the choice
  bool listing_ = false;
  int paperAsked_ = 0;  // answers about an earlier printer's paper are dropped
  int paperAnswered_ = 0;
  PrintErrands errands_{this};   // last: answers stop before the widgets go
};

}  // namespace engine
