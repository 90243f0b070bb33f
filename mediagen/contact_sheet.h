#pragma once
// One review picture of the whole media set: every image at its own size under its file name
// (see-through pixels as a checkerboard), and the waveform of each sound.
#include "mediagen/bitmap.h"

Bitmap ContactSheet();
