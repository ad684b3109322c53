#include "engine/core/input_method.h"

namespace engine {

namespace {

// fcitx5 answers to the name fcitx; its Qt module is called that.
QString ModuleFor(QString name) {
  name = name.trimmed().toLower();
  if (name == QLatin1String("fcitx5")) name = QStringLiteral("fcitx");
  return name;
}

}  // namespace

QString InputMethodModule(bool qtModuleSet, const QString& gtkModule, const QString& xModifiers,
                          const QStringList& installedModules) {
  if (qtModuleSet) return QString();
  const qsizetype at = xModifiers.indexOf(QLatin1String("@im="));
  const QString fromX = at < 0 ? QString() : xModifiers.mid(at + 4).section(QLatin1Char('@'), 0, 0);
  for (const QString& named : {ModuleFor(gtkModule), ModuleFor(fromX)})
    if (!named.isEmpty() && installedModules.contains(named)) return named;
  return QString();
}

}  // namespace engine
