#include "engine/core/print_paper.h"

#include <QPageSize>
#include <cmath>

#include "engine/core/suggested_name.h"

namespace engine {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kMaxNameBytes = 200;

int Millimetres(double points) { return static_cast<int>(std::lround(points / kPointsPerMm)); }

}  // namespace

QString PaperText(const QSizeF& points, const QLocale& locale) {
  const bool chinese = locale.language() == QLocale::Chinese;
  const bool landscape = points.width() > points.height();
  const QPageSize standard(landscape ? points.transposed() : points, QPageSize::Point, QString(),
                           QPageSize::FuzzyOrientationMatch);
  if (standard.id() != QPageSize::Custom) {
    const QString name = QPageSize::name(standard.id());
    if (!landscape) return name;
    return chinese ? name + QStringLiteral(" 横向") : name + QStringLiteral(" landscape");
  }
  // Written in millimetres' own sign in either language, as label makers and their printers write a size.
  return QStringLiteral("%1 × %2 mm").arg(Millimetres(points.width())).arg(Millimetres(points.height()));
}

QString PaperKey(const QSizeF& points) {
  const int a = Millimetres(points.width()), b = Millimetres(points.height());
  return QStringLiteral("%1x%2").arg(std::min(a, b)).arg(std::max(a, b));
}

QString PrintFileName(const QString& title) {
  QString name;
  for (const QChar c : title.simplified()) {
    if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\') continue;
    name += c;
  }
  // Not hidden, not a folder's name.
  while (name.startsWith(u'.')) name.remove(0, 1);
  name = name.trimmed();
  name = FitBytes(name, kMaxNameBytes);
  if (name.isEmpty()) name = QStringLiteral("print");
  return name + QStringLiteral(".pdf");
}

}  // namespace engine
