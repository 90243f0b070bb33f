#include "launcher/qt/launcher_window.h"

#include "common/cp1252.h"
#include "launcher/qt/frame_image.h"
#include "launcher/qt/image_button.h"
#include "launcher/qt/window_shape.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

QPixmap LoadBitmap(const char* bitmapName)
{
    return QPixmap(QString::fromStdString(MapPath(bitmapName)), "BMP");
}

LauncherWindow::LauncherWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      frameImage(DrawFrameImage()),
      shownImage(TransparentOutsideShape(frameImage))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The mask shapes the window where the platform has window shapes (X11) and limits where
    // clicks land everywhere; where it has none (Wayland), the desktop shows through the cut-outs
    // only because their pixels are transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(launcherTitle);
    setFixedSize(frameSide, frameSide);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setMask(ShapeRegion(frameImage));
}

ImageButton* LauncherWindow::AddImageButton(int id, const char* bitmapName, QRect place)
{
    auto* button = new ImageButton(LoadBitmap(bitmapName));
    button->setProperty("bitmapName", bitmapName);
    AddControl(id, button, place);
    connect(button, &QAbstractButton::clicked, this, [this, id] { emit ControlClicked(id); });
    return button;
}

QLabel* LauncherWindow::AddPicture(const char* bitmapName, QRect place)
{
    auto* picture = new QLabel(this);
    picture->setPixmap(LoadBitmap(bitmapName));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setProperty("bitmapName", bitmapName);
    picture->setGeometry(place);
    ClipToShape(picture);
    return picture;
}

void LauncherWindow::AddControl(int id, QWidget* control, QRect place)
{
    control->setParent(this);
    control->setObjectName(QStringLiteral("control%1").arg(id));
    control->setGeometry(place);
    ClipToShape(control);
    controls.insert(id, control);
}

QWidget* LauncherWindow::Control(int id) const
{
    return controls.value(id, nullptr);
}

void LauncherWindow::ClipToShape(QWidget* child) const
{
    // A child reaching over the cut-outs (the strips and the logo do) would paint there where
    // only the transparent background, not the window's mask, keeps the desktop showing.
    const QRegion shape = mask();
    if (shape.isEmpty() || shape.intersected(child->geometry()) == QRegion(child->geometry())) return;
    child->setMask(shape.translated(-child->pos()).intersected(child->rect()));
}

void LauncherWindow::ClearControls()
{
    // The clicked button may still be on the stack: the controls go once the click is handled.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;  // a box or the progress window over the launcher
        child->hide();
        child->deleteLater();
    }
    controls.clear();
}

void LauncherWindow::CloseForGood()
{
    closing = true;
    close();
}

void LauncherWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawTiledPixmap(rect(), QPixmap::fromImage(shownImage));
}

void LauncherWindow::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the window manager's close leave the window open; only the close button ends.
    if (closing) event->accept();
    else event->ignore();
}
