#pragma once
// The window's shape: every pixel of the frame image whose colour differs from the key colour,
// the colour of pixel (0, 0). The rest takes no clicks and lets the desktop show through.
#include <QImage>
#include <QRegion>

QRegion ShapeRegion(const QImage& image);
// The image with alpha: pixels of the key colour fully transparent, the rest opaque, so that
// the desktop shows through the cut-outs also where the platform has no window shapes.
QImage TransparentOutsideShape(const QImage& image);
