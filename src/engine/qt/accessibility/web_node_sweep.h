// What a screen reader's day of page loads leaves behind in the engine, given back.
#pragma once

#include <QTimer>

class QObject;
class QWebEngineView;

namespace engine {

// Qt WebEngine 6.4 gives every node of a page's accessible tree an object of its own, a child of its parent
// node's and, for the document, of the view; when the node goes, its accessible interface goes but the
// object stays. With a screen reader on, every page a view ever showed would stay with it, about a
// thousand objects a page. This deletes the objects no live node stands for, after each load and now and
// then for pages that change without loading; with accessibility off there are none.
class WebNodeSweep {
 public:
  explicit WebNodeSweep(QWebEngineView* view);
  WebNodeSweep(const WebNodeSweep&) = delete;
  WebNodeSweep& operator=(const WebNodeSweep&) = delete;

  // Deletes the node objects below |root| that no live node stands for; returns how many went.
  static int Sweep(QObject* root);

 private:
  QTimer timer_;
};

}  // namespace engine
