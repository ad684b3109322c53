// The print settings dialog: the paper sizes that print straight to a queue, each with its queue, to remove
// or to try with a test label at that size.
#pragma once

#include <QDialog>

#include "engine/cef_print_rules.h"
#include "engine/core/print_dialog_texts.h"
#include "engine/qt/printing/print_errands.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace engine {

class PrintRulesDialog : public QDialog {
 public:
  explicit PrintRulesDialog(CefRefPtr<CefPrintRulesSource> source);

 private:
  void List();
  void RemoveChosen();
  void PrintTestLabel();

  const PrintRulesTexts texts_;
  CefRefPtr<CefPrintRulesSource> source_;
  QListWidget* rules_ = nullptr;
  QLabel* said_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* test_ = nullptr;
  PrintErrands errands_{this};  // last: answers stop before the widgets go
};

// The paper of a rule's key ("100x150"), in points, portrait; empty for a key that is none.
QSizeF PaperOfKey(const QString& key);

}  // namespace engine
