/*
 * Paints an ImageButton with a bitmap centred, shifted and darkened while pressed, lightened under
 * the mouse; without a bitmap the style's push button face is drawn.
 */
#include "launcher/qt/image_button.h"

#include <QPainter>
#include <QStyleOptionButton>

ImageButton::ImageButton(const QPixmap& image, QWidget* parent) : QAbstractButton(parent), image(image)
{
    // WA_Hover makes entering and leaving repaint the button, so the underMouse tint appears and
    // goes.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize ImageButton::sizeHint() const
{
    return image.isNull() ? QSize(115, 28) : image.size();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image.isNull()) {
        QStyleOptionButton option;
        option.initFrom(this);
        if (isDown()) option.state |= QStyle::State_Sunken;
        else option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    const int shift = isDown() ? 1 : 0;
    QRect place(QPoint(0, 0), image.size());
    // Centring keeps any bitmap size in the middle: a 100 x 20 image on a 115 x 28 button starts
    // at (8, 4).
    place.moveCenter(rect().center());
    painter.drawPixmap(place.translated(shift, shift), image);
    if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 60));
    else if (underMouse()) painter.fillRect(rect(), QColor(255, 255, 255, 28));
}
