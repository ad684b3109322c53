// The floor: a bare Qt WebEngine view, maximised, on the given URL.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// Console messages are dropped, as a page with no handler would have them.
class QuietPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (app.arguments().size() < 2) return 2;
  QWebEngineProfile profile;
  QWebEngineView view;
  auto* page = new QuietPage(&profile, &view);
  view.setPage(page);
  view.setUrl(QUrl(app.arguments().at(1)));
  view.showMaximized();
  return app.exec();
}
