/*
 * Builds JavaScript source as text; running it is left to the caller. Both scripts share one
 * wrapper that finds the focused element through nested frames, and differ only in the body put in
 * at %1.
 */
#include "engine/qt/input/focused_element.h"

namespace engine {

namespace {

// Walks from the top document into the focused frames; |body| sees |doc| and |el|.
QString InFocusedFrame(const char* body) {
  // For a frame of another origin contentDocument gives null, so the script returns null and the
  // body never runs.
  return QStringLiteral(
             "(function () {"
             "  var doc = document, el = doc.activeElement;"
             "  while (el && (el.tagName === 'IFRAME' || el.tagName === 'FRAME')) {"
             "    var inner = null;"
             "    try { inner = el.contentDocument; } catch (e) {}"
             "    if (!inner) return null;"
             "    doc = inner; el = doc.activeElement;"
             "  }"
             "  %1"
             "})()")
      .arg(QString::fromLatin1(body));
}

}  // namespace

QString FocusAcceptsTextScript() {
  // Input types are ruled out by name, so one not listed, such as email or password, counts as
  // text.
  return InFocusedFrame(
      "if (!el) return false;"
      "if (el.isContentEditable) return true;"
      "if (el.tagName === 'TEXTAREA') return !el.readOnly && !el.disabled;"
      "if (el.tagName !== 'INPUT') return false;"
      "var notText = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset',"
      "               'submit', 'date', 'datetime-local', 'month', 'time', 'week'];"
      "return notText.indexOf(el.type) < 0 && !el.readOnly && !el.disabled;");
}

QString DeleteInFocusedFrameScript() { return InFocusedFrame("doc.execCommand('delete'); return true;"); }

}  // namespace engine
