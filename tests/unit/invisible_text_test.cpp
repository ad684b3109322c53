// The engine's hidden copy of made-up bold text, rewritten so that print services keep pages as text.
#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QByteArray>
#include <memory>
#include <string>

#include "engine/qt/printing/invisible_text.h"

namespace {

// A one-page document with |states| as its graphics states and |content| as its page; qpdf mends the
// cross-reference table this leaves out.
QByteArray Document(const std::string& states, const std::string& content) {
  const std::string pdf =
      "%PDF-1.4\n"
      "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
      " /Resources << /ExtGState << " + states + " >> /Font << /F1 5 0 R >> >> >> endobj\n"
      "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content + "\nendstream endobj\n"
      "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n";
  return QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size()));
}

std::string PageContent(const QByteArray& pdf) {
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("test", pdf.constData(), static_cast<size_t>(pdf.size()));
  Pl_Buffer buffer("content");
  QPDFPageDocumentHelper(document).getAllPages().at(0).pipeContents(&buffer);
  std::unique_ptr<Buffer> data(buffer.getBuffer());
  std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  // One space between tokens, however they were laid out.
  std::string flat;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!space) flat += c;
    else if (!flat.empty() && flat.back() != ' ') flat += ' ';
  }
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  return flat;
}

const char kStates[] = "/G3 << /BM /Normal /ca 1 >> /G4 << /BM /Normal /ca 0 >>";

TEST(InvisibleText, TheEnginesHiddenBoldBecomesInvisibleTextWithoutTransparency) {
  struct Case {
    const char* name;
    std::string states, content, expected;
  } cases[] = {
      // The engine's made-up bold: filled outlines, at once the hidden text, then the visible state again.
      // The text is shown inside the outlines, in their colour, so that it stays text wherever it goes.
      {"engine's bold", kStates, "/G3 gs 0 0 m 5 5 l f /G4 gs BT /F1 12 Tf (A) Tj ET /G3 gs BT (B) Tj ET",
       "/G3 gs 0 0 m 5 5 l f BT /F1 12 Tf (A) Tj ET /G3 gs BT (B) Tj ET"},
      // Coloured bold: the engine sets its transparent black before hiding and the colour again after; the
      // text keeps the outlines' colour and what follows gets the colours the engine set.
      {"coloured bold", kStates,
       "1 0 0 RG 1 0 0 rg 0 0 m 5 5 l f 0 0 0 RG 0 0 0 rg /G4 gs BT (A) Tj ET 1 0 0 rg /G3 gs BT (B) Tj ET",
       "1 0 0 RG 1 0 0 rg 0 0 m 5 5 l f BT (A) Tj ET /G3 gs 0 0 0 RG 0 0 0 rg 1 0 0 rg BT (B) Tj ET"},
      // Colours after filled outlines that are not followed by hiding stay where they were.
      {"fill then colour", kStates, "0 0 m 5 5 l f 0 1 0 rg BT (A) Tj ET", "0 0 m 5 5 l f 0 1 0 rg BT (A) Tj ET"},
      // Stroked outlines (text drawn hollow) are not bold: their hidden text stays invisible.
      {"stroked outlines", kStates, "0 0 m 5 5 l S /G4 gs BT (A) Tj ET /G3 gs",
       "0 0 m 5 5 l S 3 Tr BT (A) Tj ET /G3 gs 0 Tr"},
      // Restoring the saved state ends the hiding with it; painting under it paints nothing.
      {"saved state", kStates, "q /G4 gs 0 0 10 10 re f BT (A) Tj ET Q BT (B) Tj ET",
       "q 3 Tr 0 0 10 10 re n BT (A) Tj ET Q BT (B) Tj ET"},
      // A text mode the content set is the one it gets back.
      {"own text mode", kStates, "2 Tr /G4 gs 0 Tr BT (A) Tj ET /G3 gs BT (B) Tj ET",
       "2 Tr 3 Tr BT (A) Tj ET /G3 gs 0 Tr BT (B) Tj ET"},
      // Half-transparent drawing and a state that sets more than transparency are the page's own: kept.
      {"half transparent", "/G5 << /ca 0.5 >>", "/G5 gs BT (A) Tj ET", "/G5 gs BT (A) Tj ET"},
      {"more than hiding", "/G6 << /ca 0 /LW 4 >>", "/G6 gs BT (A) Tj ET", "/G6 gs BT (A) Tj ET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageContent(engine::WithoutTransparentText(Document(c.states, c.content))), c.expected);
  }
}

TEST(InvisibleText, WhatCannotBeReadGoesOutAsItCame) {
  for (const QByteArray& pdf : {QByteArray(), QByteArray("not a pdf at all"), QByteArray("%PDF-1.4\n1 0 obj <<")}) {
    EXPECT_EQ(engine::WithoutTransparentText(pdf), pdf);
  }
  // Nothing hidden: the very same bytes.
  const QByteArray plain = Document("/G3 << /ca 1 >>", "/G3 gs BT (A) Tj ET");
  EXPECT_EQ(engine::WithoutTransparentText(plain), plain);
}

}  // namespace
