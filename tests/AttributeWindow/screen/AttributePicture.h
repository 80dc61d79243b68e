#pragma once

// What the attribute panel's screen tests share: a platform when no display
// is given, and the panel's window kept as a picture under the build folder.

#include "../AttributeViewRig.h"

#include <QDir>
#include <QImage>
#include <QString>

namespace AttributePicture {

// Before the application is made: without a display the window still draws.
[[maybe_unused]] static const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// Empty when the picture is saved; otherwise what failed.
inline QString save(AttributeViewRig& rig, const QString& name)
{
    const QImage picture = rig.view.grabWindow();
    if (picture.isNull())
        return QStringLiteral("the window gave no picture");
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    const QString file = folder + QLatin1Char('/') + name;
    return picture.save(file) ? QString() : QStringLiteral("cannot write ") + file;
}

} // namespace AttributePicture
