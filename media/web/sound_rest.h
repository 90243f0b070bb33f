#pragma once
// The page's sound device rests while nothing plays: SDL feeds the browser's audio through a
// script on the page's one thread, which otherwise mixes silence some 43 times a second.

// Called once a frame: suspends the page's audio after a second with no sound playing, and
// resumes it as soon as one plays.
void RestSoundWhenSilent();
