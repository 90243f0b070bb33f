/*
 * Builds what both layouts share: one image button per plan entry, then every shared decoration
 * picture, each at its plan place as a QRect.
 */
#include "launcher/qt/decorations.h"

#include "launcher/qt/frame_image.h"
#include "launcher/qt/launcher_window.h"

void AddButtonsStripsAndLogo(LauncherWindow& window, std::span<const ButtonPlan> buttons)
{
    for (const ButtonPlan& button : buttons) window.AddImageButton(button.id, button.bitmap, ToQRect(button.place));
    for (const PicturePlan& picture : decorations) window.AddPicture(picture.bitmap, ToQRect(picture.place));
}
