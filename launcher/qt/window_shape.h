#pragma once
// The window's shape: every pixel of the frame image whose colour differs from the key colour,
// the colour of pixel (0, 0). The rest takes no clicks and lets the desktop show through.
#include <QImage>
#include <QRegion>

QRegion ShapeRegion(const QImage& image);
