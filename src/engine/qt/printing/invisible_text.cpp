#include "engine/qt/printing/invisible_text.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

using Token = QPDFTokenizer::Token;

bool IsZero(QPDFObjectHandle value) { return value.isNumber() && value.getNumericValue() == 0.0; }

// A graphics state that only makes what follows fully transparent, as the engine writes it for hidden
// text: no other setting that would be lost by leaving it out.
bool OnlyHides(QPDFObjectHandle state) {
  if (!state.isDictionary() || !IsZero(state.getKey("/ca"))) return false;
  for (const std::string& key : state.getKeys()) {
    if (key == "/Type" || key == "/ca") continue;
    if (key == "/CA" && IsZero(state.getKey(key))) continue;
    if (key == "/BM" && state.getKey(key).isName() && state.getKey(key).getName() == "/Normal") continue;
    return false;
  }
  return true;
}

std::set<std::string> HidingStates(QPDFObjectHandle resources) {
  std::set<std::string> names;
  if (!resources.isDictionary()) return names;
  QPDFObjectHandle states = resources.getKey("/ExtGState");
  if (!states.isDictionary()) return names;
  for (const std::string& key : states.getKeys())
    if (OnlyHides(states.getKey(key))) names.insert(key);
  return names;
}

// Rewrites one content stream. Operands are held until their operator is seen: a hiding state's "gs"
// becomes "3 Tr", the next state that shows again restores the text mode it hid, and painting under the
// hiding state ends its path unpainted. Where the hiding follows at once on filled outlines (the engine's
// made-up bold), the hidden text is shown instead, in the outlines' colour and inside them: it looks the
// same, and a print service that leaves invisible text out (turning pages into PostScript does) still
// prints those words as text. The engine sets the hidden text's colour to its transparent black; those
// colour settings wait until the hiding ends, so what follows is painted in the colours the engine meant.
class HiddenTextFilter : public QPDFObjectHandle::TokenFilter {
 public:
  explicit HiddenTextFilter(std::set<std::string> hiding) : hiding_(std::move(hiding)) {}

  void handleToken(const Token& token) override {
    if (token.getType() != QPDFTokenizer::tt_word) {
      held_.push_back(token);
      return;
    }
    Operator(token.getValue(), token);
  }

  void handleEOF() override {
    write(waiting_);
    waiting_.clear();
    Flush();
  }

 private:
  struct State {
    bool hidden = false;
    bool shown = false;      // hidden text shown over the outlines drawn just before it
    std::string mode = "0";  // the text rendering mode the content set
  };

  void Flush() {
    for (const Token& t : held_) writeToken(t);
    held_.clear();
  }
  void Drop() { held_.clear(); }
  // Keeps an operator with its operands in |into| instead of writing it now.
  void Hold(std::string* into, const std::string& op) {
    for (const Token& t : held_) *into += t.getRawValue();
    *into += " " + op + " ";
    Drop();
  }
  std::string LastOperand() const {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      if (it->getType() != QPDFTokenizer::tt_space && it->getType() != QPDFTokenizer::tt_comment) return it->getValue();
    return std::string();
  }

  void Operator(const std::string& op, const Token& token) {
    State& now = stack_.back();
    // Colours set between filled outlines and what follows wait to see whether hiding comes next.
    if (after_fill_ && !now.hidden && SetsColour(op)) return Hold(&waiting_, op);
    const bool outlined = after_fill_;
    after_fill_ = op == "f" || op == "f*";
    std::string waiting;
    waiting.swap(waiting_);
    const bool hides = op == "gs" && hiding_.count(LastOperand()) > 0;
    if (hides && !now.hidden && outlined) {
      colours_ = waiting;
    } else {
      write(waiting);
    }
    if (op == "q") {
      stack_.push_back(now);
    } else if (op == "Q") {
      if (stack_.size() > 1) stack_.pop_back();
      if (!stack_.back().shown) colours_.clear();  // the saved colours are back
    } else if (op == "gs") {
      if (hides) {
        Drop();
        if (!now.hidden) {
          now.shown = outlined;
          if (!now.shown) write(" 3 Tr ");
        }
        now.hidden = true;
        return;
      }
      if (now.hidden) {
        Flush();
        writeToken(token);
        if (!now.shown) write(" " + now.mode + " Tr");
        write(colours_);
        colours_.clear();
        now.hidden = now.shown = false;
        return;
      }
    } else if (op == "Tr") {
      now.mode = LastOperand();
      if (now.hidden && !now.shown) return Drop();
    } else if (now.shown && SetsColour(op)) {
      return Hold(&colours_, op);
    } else if (now.hidden && Paints(op)) {
      Drop();
      write(op == "sh" || op == "Do" ? " " : " n ");
      return;
    }
    Flush();
    writeToken(token);
  }

  static bool Paints(const std::string& op) {
    static const std::set<std::string> kPainting = {"f", "F", "f*", "B", "B*", "b", "b*", "S", "s", "sh", "Do"};
    return kPainting.count(op) > 0;
  }

  static bool SetsColour(const std::string& op) {
    static const std::set<std::string> kColour = {"rg", "RG", "g", "G", "k", "K", "cs", "CS", "sc", "SC", "scn", "SCN"};
    return kColour.count(op) > 0;
  }

  std::set<std::string> hiding_;
  bool after_fill_ = false;  // the last operator but colours filled outlines
  std::string waiting_;      // colours set since then
  std::string colours_;      // colour settings held back while hidden text is shown
  std::vector<Token> held_;
  std::vector<State> stack_{State{}};
};

}  // namespace

QByteArray WithoutTransparentText(const QByteArray& pdf) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("print", pdf.constData(), static_cast<size_t>(pdf.size()));
    bool changed = false;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
      QPDFObjectHandle resources = page.getAttribute("/Resources", false);
      std::set<std::string> hiding = HidingStates(resources);
      if (hiding.empty()) continue;
      // No longer named by the page: a reader looking for transparency finds none.
      for (const std::string& name : hiding) resources.getKey("/ExtGState").removeKey(name);
      page.addContentTokenFilter(std::make_shared<HiddenTextFilter>(std::move(hiding)));
      changed = true;
    }
    if (!changed) return pdf;
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    std::unique_ptr<Buffer> written(writer.getBuffer());
    return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize()));
  } catch (const std::exception&) {
    return pdf;
  }
}

}  // namespace engine
