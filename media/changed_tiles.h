#pragma once
// Which parts of the back buffer changed since the last flip, kept as a grid of tiles
// (32 x 8 pixels), so that a flip looks at and hands on only those parts. Every writer of
// the back buffer marks what it wrote, through the back-buffer record.
#include "media/back_buffer_record.h"

#include <cstdint>
#include <vector>

// A grid for a back buffer of this size, every tile changed; (0, 0) for none.
void ChangedTilesResize(int32_t width, int32_t height);
// Pixels inside the rectangle (right and bottom exclusive, clipped here) changed.
void ChangedTilesMark(int64_t left, int64_t top, int64_t right, int64_t bottom);
void ChangedTilesMarkAll();
// The changed tiles as rectangles, cut to the back buffer: a run of changed tiles in a row of
// tiles, joined with the runs of the same columns right below it. The grid is clear afterwards.
std::vector<PixelRect> ChangedTilesTake();
