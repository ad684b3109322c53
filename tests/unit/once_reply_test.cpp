// A handler's answer is applied once; one never given settles with its default, and says so in the
// engine's trace, so a dropped callback is never silent.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/qt/callbacks/once_reply.h"

namespace {

using engine::OnceReply;

QStringList* traces = nullptr;

void Keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (traces && QLatin1String(context.category) == QLatin1String("merchpane.engine.replies")) *traces << message;
}

// What the replies' trace said while |run| ran, the trace switched on as a person debugging would.
QStringList TracesOf(const std::function<void()>& run) {
  QStringList kept;
  traces = &kept;
  QLoggingCategory::setFilterRules(QStringLiteral("merchpane.engine.replies.debug=true"));
  const QtMessageHandler before = qInstallMessageHandler(Keep);
  run();
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  traces = nullptr;
  return kept;
}

TEST(OnceReply, TheFirstAnswerIsAppliedOnceAndSaysNothing) {
  QStringList applied;
  const QStringList said = TracesOf([&] {
    OnceReply<QString> reply("the save dialog", QStringLiteral("no"), [&](QString value) { applied << value; });
    reply.Give(QStringLiteral("yes"));
    reply.Give(QStringLiteral("again"));
  });
  EXPECT_EQ(applied, QStringList{"yes"});
  EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

TEST(OnceReply, ADroppedReplySettlesWithItsDefaultAndIsTraced) {
  QStringList applied;
  const QStringList said = TracesOf([&] {
    auto reply = std::make_unique<OnceReply<QString>>("the save dialog", QStringLiteral("no"),
                                                     [&](QString value) { applied << value; });
    reply.reset();
  });
  EXPECT_EQ(applied, QStringList{"no"});
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.front().contains("the save dialog")) << said.front().toStdString();
}

}  // namespace
