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
// hiding state ends its path unpainted.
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

  void handleEOF() override { Flush(); }

 private:
  struct State {
    bool hidden = false;
    std::string mode = "0";  // the text rendering mode the content set
  };

  void Flush() {
    for (const Token& t : held_) writeToken(t);
    held_.clear();
  }
  void Drop() { held_.clear(); }
  std::string LastOperand() const {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      if (it->getType() != QPDFTokenizer::tt_space && it->getType() != QPDFTokenizer::tt_comment) return it->getValue();
    return std::string();
  }

  void Operator(const std::string& op, const Token& token) {
    State& now = stack_.back();
    if (op == "q") {
      stack_.push_back(now);
    } else if (op == "Q") {
      if (stack_.size() > 1) stack_.pop_back();
    } else if (op == "gs") {
      if (hiding_.count(LastOperand()) > 0) {
        Drop();
        if (!now.hidden) write(" 3 Tr ");
        now.hidden = true;
        return;
      }
      if (now.hidden) {
        Flush();
        writeToken(token);
        write(" " + now.mode + " Tr");
        now.hidden = false;
        return;
      }
    } else if (op == "Tr") {
      now.mode = LastOperand();
      if (now.hidden) return Drop();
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

  std::set<std::string> hiding_;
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
