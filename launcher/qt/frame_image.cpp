/*
 * Turns the pixels from DrawFramePixels into an RGB32 QImage, row by row.
 */
#include "launcher/qt/frame_image.h"

#include "launcher/frame_pixels.h"

QImage DrawFrameImage()
{
    const Pixels pixels = DrawFramePixels();
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The alpha byte is forced to opaque; the pixel value gives the colour bits.
        for (int x = 0; x < pixels.width; ++x) line[x] = 0xFF000000u | pixels.At(x, y);
    }
    return image;
}
