#pragma once
// The launcher as the desktop sees it: the desktop entry's id as Wayland app id and as both
// parts of the X11 window class, and KROM's icon on its windows.
#include <QIcon>

class QGuiApplication;

// KROM's icon from the icon theme (the installed package's sizes), else the one built in.
QIcon KromIcon();

// For as long as it lives, windows made by the application carry the identity. Made right after
// the application and kept until its first window exists (the X11 class is fixed then).
class DesktopIdentity {
public:
    explicit DesktopIdentity(QGuiApplication& application);
    ~DesktopIdentity();
    DesktopIdentity(const DesktopIdentity&) = delete;
    DesktopIdentity& operator=(const DesktopIdentity&) = delete;

private:
    QByteArray resourceName;  // the environment's RESOURCE_NAME before, given back at the end
    bool hadResourceName;
};
