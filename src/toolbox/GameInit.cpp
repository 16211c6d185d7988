/*
 * Copies the key/value children of a parsed document into the value list behind GetGameInitValue,
 * logging a faulty child and going on to the next.
 */
#include "toolbox/GameInit.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

void GameInit::LoadGameInit(const Engine::Json* gameInitJSON) {
    if (!gameInitJSON) {
        Engine::Log::Error("LoadGameInit recieved invalid JSON object");
        return;
    }
    int index = 0;
    Engine::JsonReader::ForEachChild(*gameInitJSON, [this, &index](const Engine::Json& child) {
        // Counted before the checks, so the number in the warning is the child's zero-based place
        // in the document, skipped children included.
        const int position = index++;
        const Engine::Json* key = Engine::JsonReader::Member(child, "key");
        if (!key || !key->is_string()) {
            Engine::Log::Warning("Game-init entry skipped, no string \"key\": entry " + std::to_string(position));
            return;
        }
        const Engine::Json* value = Engine::JsonReader::Member(child, "value");
        if (!value) {
            Engine::Log::Warning("Game-init entry skipped, no \"value\": " + key->get<std::string>());
            return;
        }
        // An exception ends here, so it costs one entry and not the rest of the load.
        try {
            mGameInit.SetGameValue(std::string_view(key->get_ref<const std::string&>()), *value);
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
        }
    });
}

} // namespace Frostrun
