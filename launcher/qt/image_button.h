#pragma once
// A push button that is its bitmap: the image centred on the button, a little lighter under
// the mouse and shifted down while pressed. Without a bitmap it is a plain push button face.
#include <QAbstractButton>
#include <QPixmap>

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(const QPixmap& image, QWidget* parent = nullptr);
    const QPixmap& Image() const { return image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image;
};
