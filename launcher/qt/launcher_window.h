#pragma once
// Window 0: the frameless, shaped 600 x 600 launcher window that both layouts are built on.
// Its controls are known by their ids; a click on a button is passed on by id.
#include "launcher/layout_plan.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QWidget>

class QLabel;
class ImageButton;

class LauncherWindow : public QWidget {
    Q_OBJECT
public:
    // The frame: image 1 as background, the shape cut from it, centred on the screen, hidden
    // until the layout calls show(). Both layouts are built in this one window, so switching
    // never makes the desktop place it anew.
    LauncherWindow();

    // Removes every control of the layout shown, to build the next one in their place.
    void ClearControls();

    // A button showing the bitmap; a bitmap that can't be loaded leaves it without image.
    ImageButton* AddImageButton(int id, const char* bitmapName, QRect place);
    // A picture that takes no clicks; again nothing is shown when the bitmap is missing.
    QLabel* AddPicture(const char* bitmapName, QRect place);
    // Makes `control` a child known by `id`.
    void AddControl(int id, QWidget* control, QRect place);
    QWidget* Control(int id) const;
    template <class T> T* ControlAs(int id) const { return qobject_cast<T*>(Control(id)); }

    const QImage& FrameImage() const { return frameImage; }
    // What the window paints: image 1 with the key colour's pixels fully transparent.
    const QImage& ShownImage() const { return shownImage; }
    // Close requests of the system are ignored; this is the only way to close the window.
    void CloseForGood();

signals:
    void ControlClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClipToShape(QWidget* child) const;

    QImage frameImage;
    QImage shownImage;
    QMap<int, QWidget*> controls;
    bool closing = false;
};

// The bitmap under files/, or a null pixmap when it can't be loaded.
QPixmap LoadBitmap(const char* bitmapName);
