/*
 * Derives from the frame image both a window region and an alpha image. Both are keyed on the
 * colour of pixel (0, 0), so a click area and the pixels that are drawn agree.
 */
#include "launcher/qt/window_shape.h"

#include "launcher/qt/frame_image.h"
#include "launcher/frame_pixels.h"

QRegion ShapeRegion(const QImage& image)
{
    if (image.isNull()) return QRegion();
    // After conversion each scan line can be read as QRgb words, and masking off the top byte
    // leaves only the 24-bit colour that ShapeRects compares.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Pixels pixels(rgb.width(), rgb.height(), 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) pixels.At(x, y) = line[x] & 0xFFFFFFu;
    }
    QRegion region;
    for (const Place& rect : ShapeRects(pixels)) region += ToQRect(rect);
    return region;
}

QImage TransparentOutsideShape(const QImage& image)
{
    if (image.isNull()) return QImage();
    QImage shown = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The key is read before the loop rewrites pixels, so pixel (0, 0) itself becomes transparent.
    const QRgb key = shown.pixel(0, 0) & 0xFFFFFFu;
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        // A transparent pixel is 0 and an opaque one keeps its colour with alpha 0xFF, so both are
        // valid premultiplied values.
        for (int x = 0; x < shown.width(); ++x)
            line[x] = (line[x] & 0xFFFFFFu) == key ? 0u : (line[x] | 0xFF000000u);
    }
    return shown;
}
