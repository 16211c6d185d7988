/*
 * Works in two steps over the declared entries: Read copies their paths from the template, then
 * Resolve looks each path up and passes the object found to the entry's fill callback.
 */
#include "ui/ScreenReferences.h"

#include "ui/SceneReference.h"

namespace Frostrun {

void ScreenReferences::Read(const Engine::Json& fields) {
    for (Entry& e : mEntries) {
        if (!e.bArray) {
            e.path = Engine::JsonReader::GetString(fields, e.field, e.path);
            continue;
        }
        const Engine::Json* list = Engine::JsonReader::Member(fields, e.field);
        if (!list || !list->is_array()) continue;
        // A list replaces the earlier paths, so [] leaves none.
        e.paths.clear();
        for (const Engine::Json& item : *list)
            if (item.is_string()) e.paths.push_back(item.get<std::string>());
    }
}

void ScreenReferences::Resolve(const Engine::Component& from) {
    // Array callbacks append, so a second pass would add duplicates.
    if (mbResolved) return;
    mbResolved = true;
    for (Entry& e : mEntries) {
        if (!e.bArray) {
            if (Engine::GameObject* o = SceneReference::FindObject(from, e.path)) e.fill(o);
            continue;
        }
        for (const std::string& path : e.paths)
            if (Engine::GameObject* o = SceneReference::FindObject(from, path)) e.fill(o);
    }
}

} // namespace Frostrun
