// What the print dialog says of a document's paper and how it names a printed file.
#pragma once

#include <QLocale>
#include <QSizeF>
#include <QString>

namespace engine {

// The paper a page of |points| (1/72 inch) is printed on, as the person reads it: a standard name where it is
// one ("A4", "A4 landscape"), else its millimetres ("100 × 150 mm"). Chinese for a Chinese locale.
QString PaperText(const QSizeF& points, const QLocale& locale);

// One key for papers of the same size either way round, to the millimetre: sheets of one size go to one printer.
QString PaperKey(const QSizeF& points);

// The file "Print to File" proposes for a document titled |title|: the title made into a file name (no
// folder separators or control characters, at most 200 bytes), "print" when nothing is left, with ".pdf".
QString PrintFileName(const QString& title);

}  // namespace engine
