// What the print dialog says, in the desktop's language: Chinese for a Chinese locale, English otherwise.
#pragma once

#include <QLocale>
#include <QString>

namespace engine {

struct PrintDialogTexts {
  QString title;
  QString printer;
  QString toFile;  // the printer list's own entry for a PDF file
  QString file;
  QString browse;
  QString copies;
  QString collate;
  QString pages;
  QString allPages;  // shown in the empty page field
  QString twoSided;
  QString oneSided;
  QString longEdge;
  QString shortEdge;
  QString colour;
  QString inColour;
  QString blackAndWhite;
  QString print;
  QString cancel;
  QString looking;     // while the print service is asked for its printers
  QString noPrinters;  // it has none, or there is none
  QString silent;      // it did not answer in time
};
PrintDialogTexts PrintDialogText(const QLocale& locale);

// Said under the preview when the chosen printer cannot take the document's paper: what it is printed on
// instead (|used|, empty where the printer did not say) and whether it is shrunk to fit there.
QString OtherPaperText(const QString& own, const QString& used, bool shrunk, const QLocale& locale);

// The dialog's offer to send every later print of |paper| to |queue| without asking.
QString DirectOfferText(const QString& paper, const QString& queue, const QLocale& locale);
// Said in the dialog when a print of |paper| that goes to |queue| without asking could not: the queue is
// gone (|gone|), or it refused with |reason|.
QString DirectFailedText(const QString& paper, const QString& queue, bool gone, const QString& reason,
                         const QLocale& locale);
// Said over the window when the merchant chose that |paper| go to |queue| without asking, and the rules file
// could not take it: the next print of that paper asks again.
QString RuleNotKeptText(const QString& paper, const QString& queue, const QLocale& locale);

// The name of a print from a frame of another site that has no name (a sandboxed frame's, a data: frame's).
QString UnnamedSiteTitle(const QLocale& locale);

// What the print settings dialog says.
struct PrintRulesTexts {
  QString title;       // 打印设置
  QString intro;       // what the list is
  QString none;        // no rule yet
  QString remove;
  QString testLabel;
  QString close;
  QString testSent;    // %1: the queue
  QString testFailed;  // %1: the queue, %2: why
  QString notRemoved;  // the rules file could not take the removal: the rule stays
};
PrintRulesTexts PrintRulesText(const QLocale& locale);

}  // namespace engine
