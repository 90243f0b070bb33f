#pragma once
// Image 1, the 600 x 600 frame of both layouts: black, a blue outline of a square with a
// rectangular notch in its left and right side, filled dark green inside. The black stays
// outside the window's shape.
#include <QColor>
#include <QImage>

inline constexpr int frameSide = 600;
inline const QColor frameBlue(0, 0, 255);
inline const QColor frameGreen(1, 19, 3); // also the background of the panel and the labels

QImage DrawFrameImage();

// One-pixel line including both end points; pixels outside the image are skipped.
void DrawLine(QImage& image, QPoint from, QPoint to, QColor colour);
// Fills the 4-connected area around `start` up to pixels of `border` colour.
void FloodFillToBorder(QImage& image, QPoint start, QColor border, QColor fill);
