#include <QAccessible>
#include <QAccessibleObject>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineView>

#include "engine/qt/accessibility/web_node_sweep.h"
#include "live_support.h"

using namespace live;

namespace {

// What this process, the browser process, holds of the machine's memory.
qint64 OwnPssKib() {
  QFile file(QStringLiteral("/proc/self/smaps_rollup"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const auto match = QRegularExpression(QStringLiteral("^Pss:\\s+(\\d+) kB"), QRegularExpression::MultilineOption)
                         .match(QString::fromLatin1(file.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// An accessible node as the engine registers one: an interface standing for a bare object.
class LiveNode : public QAccessibleObject {
 public:
  explicit LiveNode(QObject* object) : QAccessibleObject(object) {}
  QAccessibleInterface* parent() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text) const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override { return {}; }
};

QObject* Live(QObject* parent) {
  auto* object = new QObject(parent);
  QAccessible::registerAccessibleInterface(new LiveNode(object));
  return object;
}

}  // namespace

// A merchant's day of order pages: every load leaves the browser process where it was, and asking whether a
// screen reader is on started nothing on the desktop's bus.
TEST(LongSessionLive, ADayOfLoadsKeepsItsMemory) {
  // One bound for the whole test, from its start, inside CTest's limit of 180 s for it: the loads take a
  // small part of it.
  QDeadlineTimer day(165000);
  OpenMainWindow();
  EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")))
      << "the start-up question started the accessibility bus";
  Load(MainImpl(), "/demo/loads.html?stop=300");
  ASSERT_TRUE(WaitFor([] { return WasRequested("/ping?load=40"); }, static_cast<int>(day.remainingTime())));
  const qint64 early = OwnPssKib();
  ASSERT_TRUE(WaitFor([] { return WasRequested("/ping?load=300"); }, static_cast<int>(day.remainingTime())))
      << Requests().last().toStdString();
  const qint64 late = OwnPssKib();
  ASSERT_GT(early, 0);
  EXPECT_LE(late, early * 3 / 2) << "PSS " << early << " KiB at load 40, " << late << " KiB at load 300";
}

// The sweep deletes what no live node stands for and nothing else: not a live node, not a gone one that still
// holds a live one, not an object of another kind.
TEST(LongSessionLive, TheNodeSweepKeepsEveryLiveNode) {
  QWebEngineView view;
  auto* goneDocument = new QObject(&view);
  new QObject(new QObject(goneDocument));
  QObject* document = Live(&view);
  QObject* row = Live(document);
  new QObject(row);  // a cell the page removed
  auto* goneSection = new QObject(document);
  QObject* moved = Live(goneSection);
  auto* timer = new QTimer(&view);
  QPointer<QObject> watch[] = {goneDocument, document, row, goneSection, moved, timer};

  EXPECT_EQ(engine::WebNodeSweep::Sweep(&view), 4);
  const bool kept[] = {false, true, true, true, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(!watch[i].isNull(), kept[i]) << "object " << i;
  EXPECT_EQ(row->children().size(), 0);
  EXPECT_EQ(engine::WebNodeSweep::Sweep(&view), 0);
}
