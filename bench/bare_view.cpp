// The floor: a bare Qt WebEngine view, maximised, on the given URL.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// Console messages are dropped, as a page with no handler would have them. Windows the page opens get a
// plain view of their own, so the bare view can walk the same long day as the client.
class QuietPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

  QWebEnginePage* createWindow(WebWindowType) override {
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new QuietPage(profile(), view);
    view->setPage(page);
    connect(page, &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
    view->resize(600, 400);
    view->show();
    return page;
  }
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
