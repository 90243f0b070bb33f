#pragma once
// The game's two sound effects, synthesised: a pistol shot for every hit and the reload of a
// heavy pistol (magazine out, magazine in, slide).
#include <cstdint>
#include <vector>

std::vector<int16_t> ShotSound();
std::vector<int16_t> ReloadSound();
