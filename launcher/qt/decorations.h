#pragma once
// What both layouts build alike: a row of image buttons from the plan, the three strips and
// the logo.
#include "launcher/layout_plan.h"

#include <span>

class LauncherWindow;

void AddButtonsStripsAndLogo(LauncherWindow& window, std::span<const ButtonPlan> buttons);
