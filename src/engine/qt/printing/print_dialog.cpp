/*
 * Shows a document's first pages beside the choices for printing it, and fills in what the print
 * service knows while the dialog is already usable. The constructor builds the widgets first and
 * then asks for the queues; ShowPrinters merges the answer into the list and calls PrinterChosen,
 * which sets what fits the chosen entry and asks whether that queue has the page's paper. Both
 * questions run through errands_, and listing_, paperAsked_ and paperAnswered_ keep track of what
 * is still out. Choices reads the widgets back as one value.
 */
#include "engine/qt/printing/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/core/print_paper.h"
#include "engine/qt/dialogs/dialog_over.h"

namespace engine {

namespace {

constexpr int kPreviewWidth = 340;
constexpr int kPreviewHeight = 460;
constexpr int kMostCopies = 999;

// Checks the form only: "1-3, 5" passes, "3-" and "1,,2" don't. An empty field is valid and stands
// for all pages.
bool ValidPages(const QString& pages) {
  static const QRegularExpression kPages(QStringLiteral(R"(^\s*(\d+\s*(-\s*\d+\s*)?)(,\s*\d+\s*(-\s*\d+\s*)?)*$)"));
  return pages.trimmed().isEmpty() || kPages.match(pages).hasMatch();
}

}  // namespace

// 300 by 440, less than the scroll area's minimum so that a whole page fits inside it. LookAt
// would draw a page of 200 by 300 points into this box as 293 by 440.
QSize PrintDialog::PreviewBox() { return QSize(kPreviewWidth - 40, kPreviewHeight - 20); }

PrintDialog::PrintDialog(const std::vector<QImage>& pages, const PrintProposal& proposal)
    : texts_(PrintDialogText(QLocale())), proposal_(proposal) {
  setObjectName(QStringLiteral("print-dialog"));
  setWindowTitle(texts_.title);
  auto* left = new QVBoxLayout;
  paper_ = new QLabel(PaperText(proposal.pagePoints, QLocale()), this);
  paper_->setObjectName(QStringLiteral("paper"));
  paper_->setAlignment(Qt::AlignCenter);
  paperNote_ = new QLabel(this);
  paperNote_->setObjectName(QStringLiteral("paper-note"));
  paperNote_->setWordWrap(true);
  paperNote_->setAlignment(Qt::AlignCenter);
  paperNote_->hide();
  left->addWidget(paper_);
  left->addWidget(paperNote_);
  left->addWidget(MakePreview(pages), 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(MakeChoices(), 1, Qt::AlignTop);
  // The keys start among the choices, on the printer.
  printers_->setFocus();
  // Last, since the answer is written into widgets that MakeChoices has made.
  ListPrinters();
}

QWidget* PrintDialog::MakePreview(const std::vector<QImage>& drawn) {
  // The first pages as they will print, drawn before the dialog: enough to see the label before the stock
  // is used.
  auto* pages = new QWidget;
  auto* pageList = new QVBoxLayout(pages);
  for (const QImage& image : drawn) {
    auto* page = new QLabel;
    page->setPixmap(QPixmap::fromImage(image));
    page->setFrameShape(QFrame::Box);
    pageList->addWidget(page, 0, Qt::AlignHCenter);
  }
  auto* preview = new QScrollArea(this);
  preview->setObjectName(QStringLiteral("preview"));
  // Set only once the labels are in: the scroll area sizes the widget by its layout at this
  // moment, and owns it from here on.
  preview->setWidget(pages);
  preview->setAlignment(Qt::AlignHCenter);
  preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
  return preview;
}

QWidget* PrintDialog::MakeChoices() {
  auto* choices = new QWidget(this);
  auto* form = new QFormLayout;
  printers_ = new QComboBox(choices);
  printers_->setObjectName(QStringLiteral("printers"));
  // Empty data marks Print to File; PrinterChosen, Choices and accept all tell a file from a queue
  // by it.
  printers_->addItem(texts_.toFile, QString());
  // A printer this size went to before is there at once: Enter prints to it before the list has come.
  if (!proposal_.toFile && !proposal_.printer.isEmpty()) {
    printers_->insertItem(0, proposal_.printer, proposal_.printer);
    // Inserting above the current entry leaves Print to File selected, now at 1, so the proposed
    // printer has to be selected explicitly.
    printers_->setCurrentIndex(0);
  }
  form->addRow(texts_.printer, printers_);

  fileRow_ = new QWidget(choices);
  auto* fileLayout = new QHBoxLayout(fileRow_);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  file_ = new QLineEdit(proposal_.filePath, fileRow_);
  file_->setObjectName(QStringLiteral("filename"));
  file_->setMinimumWidth(280);
  auto* browse = new QPushButton(texts_.browse, fileRow_);
  // An auto-default button would take Enter for itself while it has the focus, in place of Print.
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this] {
    // As the program's other file dialogs: modal over this one, which may not go while it is open.
    QFileDialog chooser(nullptr, texts_.file);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    chooser.selectFile(file_->text());
    if (ExecOver(chooser, this) == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
      file_->setText(chooser.selectedFiles().first());
  });
  fileLayout->addWidget(file_, 1);
  fileLayout->addWidget(browse);
  form->addRow(texts_.file, fileRow_);

  auto* copiesRow = new QHBoxLayout;
  copies_ = new QSpinBox(choices);
  copies_->setObjectName(QStringLiteral("copies"));
  copies_->setRange(1, kMostCopies);
  collate_ = new QCheckBox(texts_.collate, choices);
  collate_->setChecked(true);
  copiesRow->addWidget(copies_);
  copiesRow->addWidget(collate_);
  copiesRow->addStretch(1);
  form->addRow(texts_.copies, copiesRow);

  pages_ = new QLineEdit(choices);
  pages_->setObjectName(QStringLiteral("pages"));
  pages_->setPlaceholderText(texts_.allPages);
  form->addRow(texts_.pages, pages_);

  sides_ = new QComboBox(choices);
  sides_->addItem(texts_.oneSided, QStringLiteral("one-sided"));
  sides_->addItem(texts_.longEdge, QStringLiteral("two-sided-long-edge"));
  sides_->addItem(texts_.shortEdge, QStringLiteral("two-sided-short-edge"));
  form->addRow(texts_.twoSided, sides_);
  // The order matters: Choices takes entry 0 as colour.
  colour_ = new QComboBox(choices);
  colour_->addItem(texts_.inColour);
  colour_->addItem(texts_.blackAndWhite);
  form->addRow(texts_.colour, colour_);

  // Offered for a real queue only: a file's name is chosen each time.
  fromNowOn_ = new QCheckBox(choices);
  fromNowOn_->setObjectName(QStringLiteral("from-now-on"));
  fromNowOn_->hide();
  auto* note = new QLabel(proposal_.note, choices);
  note->setObjectName(QStringLiteral("direct-note"));
  note->setTextFormat(Qt::PlainText);  // it names a queue from the rules file, which is text, never markup
  note->setWordWrap(true);
  note->setVisible(!proposal_.note.isEmpty());

  status_ = new QLabel(texts_.looking, choices);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(choices);
  QPushButton* print = buttons->addButton(texts_.print, QDialogButtonBox::AcceptRole);
  buttons->addButton(texts_.cancel, QDialogButtonBox::RejectRole);
  // Enter, wherever it was left alone, prints.
  print->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* column = new QVBoxLayout(choices);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(note);
  column->addLayout(form);
  column->addWidget(fromNowOn_);
  column->addWidget(status_);
  column->addStretch(1);
  column->addWidget(buttons);
  // activated comes only from the person's own choosing, while currentIndexChanged also follows
  // changes made by code. ShowPrinters may therefore move the selection to the default queue as
  // long as printerTouched_ is false.
  connect(printers_, qOverload<int>(&QComboBox::activated), this, [this] { printerTouched_ = true; });
  connect(printers_, qOverload<int>(&QComboBox::currentIndexChanged), this, &PrintDialog::PrinterChosen);
  // The first entry was selected before the signal was connected, so its state is set by hand,
  // once all the widgets it touches exist.
  PrinterChosen();
  return choices;
}

void PrintDialog::ListPrinters() {
  listing_ = true;
  ShowLooking();
  errands_.Run<QueueList>(&ListQueues, [this](QueueList list) { ShowPrinters(list); });
}

void PrintDialog::ShowLooking() {
  // Read by whoever answers the dialog for the person: the dialog still waits on the print service.
  setProperty("looking", listing_ || paperAnswered_ != paperAsked_);
}

void PrintDialog::ShowPrinters(const QueueList& list) {
  listing_ = false;
  ShowLooking();
  status_->setText(list.state == ServiceState::kSilent ? texts_.silent
                   : list.names.isEmpty()              ? texts_.noPrinters
                                                       : QString());
  status_->setVisible(!status_->text().isEmpty());
  // Kept before the list is rebuilt, as removing the current entry moves the selection elsewhere.
  const QString current = printers_->currentData().toString();
  // Each removal and insertion could otherwise run PrinterChosen and ask the service about a queue
  // nobody chose; it is called once at the end instead.
  const QSignalBlocker quiet(printers_);
  // The printers in the service's order, Print to File last; one proposed but no longer there stays.
  int at = 0;
  for (const QString& name : list.names) {
    // An entry already there is taken out and put in its new place, so none appears twice. With
    // "Old" proposed and A and B listed, the result is A, B, Old, Print to File.
    if (const int shown = printers_->findData(name); shown >= 0) printers_->removeItem(shown);
    printers_->insertItem(at++, name, name);
  }
  QString wanted = current;
  // The service's default is used only where nothing was proposed and the person has not chosen
  // yet.
  if (!printerTouched_ && proposal_.printer.isEmpty() && !proposal_.toFile && !list.defaultName.isEmpty())
    wanted = list.defaultName;
  // findData gives -1 for a name not in the list; the first entry is taken then.
  printers_->setCurrentIndex(std::max(0, printers_->findData(wanted)));
  PrinterChosen();
}

void PrintDialog::PrinterChosen() {
  const QString printer = printers_->currentData().toString();
  const bool toFile = printer.isEmpty();
  fileRow_->setEnabled(toFile);
  sides_->setEnabled(!toFile);
  colour_->setEnabled(!toFile);
  fromNowOn_->setVisible(proposal_.offerDirect && !toFile && !proposal_.pagePoints.isEmpty());
  if (!toFile) fromNowOn_->setText(DirectOfferText(PaperText(proposal_.pagePoints, QLocale()), printer, QLocale()));
  // Unticked as well as hidden, so that going back to a queue doesn't bring an old tick with it.
  if (toFile) fromNowOn_->setChecked(false);
  paperNote_->hide();
  // Numbers the question so that a late answer can be told apart: after choosing A (1) and then B
  // (2), the answer to 1 is dropped and only B's paper is shown.
  const int asked = ++paperAsked_;
  if (toFile || proposal_.pagePoints.isEmpty()) {
    // Nothing is asked here, so the number counts as answered at once; otherwise the dialog would
    // seem to be looking for good.
    paperAnswered_ = asked;
    return ShowLooking();
  }
  ShowLooking();
  const QSizeF points = proposal_.pagePoints;
  errands_.Run<QueuePaper>([printer, points] { return PaperIn(printer, points); },
                           [this, asked](QueuePaper paper) {
                             if (asked != paperAsked_) return;
                             paperAnswered_ = asked;
                             ShowLooking();
                             ShowPaper(paper);
                           });
}

void PrintDialog::ShowPaper(const QueuePaper& paper) {
  if (paper.state == ServiceState::kSilent) {
    status_->setText(texts_.silent);
    status_->show();
  }
  // A named medium means that the queue has this size, and no note is needed.
  if (paper.state != ServiceState::kAnswered || !paper.media.isEmpty()) return;
  const QSizeF own = proposal_.pagePoints;
  const QSizeF used = paper.usedPoints;
  // One point of tolerance absorbs rounding: 283.5 by 425.2 on 283 by 425 is not shrunk, 595 by
  // 842 on the same sheet is. A smaller page never counts as shrunk, nor does one whose used paper
  // is unknown.
  const bool shrunk = !used.isEmpty() && (own.width() > used.width() + 1 || own.height() > used.height() + 1);
  paperNote_->setText(OtherPaperText(PaperText(own, QLocale()), used.isEmpty() ? QString() : PaperText(used, QLocale()),
                                     shrunk, QLocale()));
  paperNote_->show();
}

PrintChoices PrintDialog::Choices() const {
  PrintChoices choices;
  choices.printer = printers_->currentData().toString();
  choices.filePath = file_->text();
  choices.copies = copies_->value();
  choices.collate = collate_->isChecked();
  choices.sides = sides_->currentData().toString();
  choices.colour = colour_->currentIndex() == 0;
  // simplified turns tabs and runs of blanks into single spaces, which are then removed: "1 - 3,
  // 5" becomes "1-3,5".
  choices.pages = pages_->text().simplified().remove(QLatin1Char(' '));
  // isHidden tells only whether the box itself was hidden; isVisible would also be false once the
  // dialog has closed, and lose the tick.
  choices.fromNowOn = !fromNowOn_->isHidden() && fromNowOn_->isChecked() && !choices.printer.isEmpty();
  return choices;
}

// Print and Enter both come through here. A page range of the wrong form, or a file print without
// a name, keeps the dialog open and puts the focus on the field to be corrected.
void PrintDialog::accept() {
  if (!ValidPages(pages_->text())) return pages_->setFocus();
  if (printers_->currentData().toString().isEmpty() && file_->text().trimmed().isEmpty()) return file_->setFocus();
  QDialog::accept();
}

}  // namespace engine
