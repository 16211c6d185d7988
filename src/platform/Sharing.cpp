/*
 * Writes a share's picture and text into one folder, then copies the body to the clipboard if
 * asked. The steps do not stop one another: a failure is logged, the rest still runs, and the
 * returned Result says what is in place.
 */
#include "platform/Sharing.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "platform/DataFolder.h"

namespace Frostrun::Platform {

std::string DesktopSharing::ImagePath() {
    return std::string(SHARE_SUB_FOLDER) + "/" + SHARE_FILE_NAME + "." + SHARE_EXT;
}
std::string DesktopSharing::TextPath() {
    return std::string(SHARE_SUB_FOLDER) + "/" + SHARE_FILE_NAME + "." + SHARE_TEXT_EXT;
}

Sharing::Result DesktopSharing::ShareText(std::string_view subject, std::string_view body, std::string_view png) {
    Result result;
    result.folder = mFolder.Root() + "/" + SHARE_SUB_FOLDER;
    mFolder.CreateFolder(SHARE_SUB_FOLDER);
    const std::string imagePath = ImagePath();
    // A stale picture from an earlier share must not pass for this one.
    if (!mFolder.Delete(imagePath)) Engine::Log::Warning("Share: cannot replace " + imagePath + ": " + mFolder.LastError());
    if (!png.empty() && !mFolder.WriteAtomic(imagePath, png))
        Engine::Log::Warning("Share: cannot write " + imagePath + ": " + mFolder.LastError());
    // A text-only share reports no picture even if an old one could not be deleted.
    result.bImage = !png.empty() && mFolder.Exists(imagePath);
    Engine::Log::Info(std::string("File exist : ") + (result.bImage ? "True" : "False"));

    std::string text(subject);
    text += "\n\n";
    text += body;
    text += "\n";
    const std::string textPath = TextPath();
    if (!mFolder.WriteAtomic(textPath, text))
        Engine::Log::Warning("Share: cannot write " + textPath + ": " + mFolder.LastError());
    result.bText = mFolder.Exists(textPath);

    // SDL's clipboard belongs to its video subsystem; without it the copy is skipped silently.
    if (mbClipboard && SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL needs a terminated string, which a string_view does not promise. The subject is left
        // out.
        const std::string clip(body);
        result.bClipboard = SDL_SetClipboardText(clip.c_str()) == 0;
        if (!result.bClipboard) Engine::Log::Warning(std::string("Share: clipboard refused the text (") + SDL_GetError() + ")");
    }
    return result;
}

} // namespace Frostrun::Platform
