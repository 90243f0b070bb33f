#include "launcher/window_shape.h"

QRegion ShapeRegion(const QImage& image)
{
    if (image.isNull()) return QRegion();
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = pixels.pixel(0, 0) | 0xFF000000;
    const int width = pixels.width();
    // Union, row by row, of the runs of pixels that aren't the key colour. Rows with the same
    // runs as the row above only make the band below those runs taller.
    QList<QRect> rects;
    QList<QRect> band;
    int bandTop = 0;
    auto endBand = [&](int bottom) {
        for (QRect r : band) rects.append(QRect(r.left(), bandTop, r.width(), bottom - bandTop));
    };
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        QList<QRect> runs;
        for (int x = 0; x < width;) {
            while (x < width && (line[x] | 0xFF000000) == key) ++x;
            const int runStart = x;
            while (x < width && (line[x] | 0xFF000000) != key) ++x;
            if (x > runStart) runs.append(QRect(runStart, 0, x - runStart, 1));
        }
        if (runs != band) {
            endBand(y);
            band = runs;
            bandTop = y;
        }
    }
    endBand(pixels.height());
    QRegion region;
    for (const QRect& r : rects) region += r;
    return region;
}
