#pragma once
// Image 1, the frame of both layouts (see frame_pixels.h), and the plan's places and colours,
// as Qt types.
#include "launcher/layout_plan.h"

#include <QColor>
#include <QImage>
#include <QRect>

inline const QColor frameBlue = QColor::fromRgb(frameBlueRgb);
inline const QColor frameGreen = QColor::fromRgb(frameGreenRgb);

QImage DrawFrameImage();

inline constexpr QRect ToQRect(Place place)
{
    return QRect(place.x, place.y, place.width, place.height);
}
