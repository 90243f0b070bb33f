#include "launcher/qt/desktop_identity.h"

#include "common/desktop_identity.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

QIcon KromIcon()
{
    const QImage builtIn(reinterpret_cast<const uchar*>(windowIconPixels), windowIconSide, windowIconSide,
                         windowIconSide * 4, QImage::Format_ARGB32);
    return QIcon::fromTheme(QStringLiteral("krom"), QIcon(QPixmap::fromImage(builtIn.copy())));
}

DesktopIdentity::DesktopIdentity(QGuiApplication& application)
    : resourceName(qgetenv("RESOURCE_NAME")), hadResourceName(qEnvironmentVariableIsSet("RESOURCE_NAME"))
{
    // Wayland: the app id. X11: the class is the application name, the instance comes from
    // RESOURCE_NAME (else the program's file name), read when the first window is made.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryId));
    QCoreApplication::setApplicationName(QString::fromLatin1(desktopEntryId));
    qputenv("RESOURCE_NAME", desktopEntryId);
    application.setWindowIcon(KromIcon());
}

DesktopIdentity::~DesktopIdentity()
{
    // The game started from the launcher gets the environment as it was.
    if (hadResourceName) qputenv("RESOURCE_NAME", resourceName);
    else qunsetenv("RESOURCE_NAME");
}
