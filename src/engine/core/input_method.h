// Which input method the toolkit should load, found as Chromium and GTK programs find it.
#pragma once

#include <QString>
#include <QStringList>

namespace engine {

// The Qt input-method module for a desktop that names its input method only to GTK programs and X
// (GTK_IM_MODULE first, then XMODIFIERS' "@im="), the first of them installed among |installedModules|
// ("ibus", "fcitx", ...); empty when the person set QT_IM_MODULE or no named one is installed.
QString InputMethodModule(bool qtModuleSet, const QString& gtkModule, const QString& xModifiers,
                          const QStringList& installedModules);

}  // namespace engine
