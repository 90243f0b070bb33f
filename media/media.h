#pragma once
// Everything the game uses of its media layer; no SDL type appears here.
#include "media/clock.h"
#include "media/dialog.h"
#include "media/draw.h"
#include "media/input.h"
#include "media/random.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/sprites.h"
#include "media/threads.h"
