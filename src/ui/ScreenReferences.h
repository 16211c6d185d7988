// The scene references of a screen: template fields holding relative paths
// ("Panel/ButtonOK"), read with the fields and resolved once at Awake into the
// screen's members (a component on that object, the object itself, or arrays
// of either). Screens declare them in their constructors.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Json.h"

namespace Frostrun {

class ScreenReferences {
public:
    // slot is filled with the T on the object at the field's path; kept when the field is absent.
    template <class T>
    void Declare(const char* field, T*& slot) {
        mEntries.push_back({field, {}, {}, [&slot](Engine::GameObject* o) {
                                if (T* t = o->GetComponent<T>()) slot = t;
                            }});
    }
    void DeclareObject(const char* field, Engine::GameObject*& slot) {
        mEntries.push_back({field, {}, {}, [&slot](Engine::GameObject* o) { slot = o; }});
    }
    // An array field of paths; one entry per path that resolves.
    template <class T>
    void DeclareArray(const char* field, std::vector<T*>& slot) {
        mEntries.push_back({field, {}, {}, [&slot](Engine::GameObject* o) {
                                if (T* t = o->GetComponent<T>()) slot.push_back(t);
                            }, true});
    }
    void DeclareObjectArray(const char* field, std::vector<Engine::GameObject*>& slot) {
        mEntries.push_back({field, {}, {}, [&slot](Engine::GameObject* o) { slot.push_back(o); }, true});
    }

    void Read(const Engine::Json& fields);
    // Once; later calls do nothing. Missing objects are warned about by the engine.
    void Resolve(const Engine::Component& from);

private:
    struct Entry {
        const char* field;
        std::string path;                 // single references
        std::vector<std::string> paths;   // arrays
        std::function<void(Engine::GameObject*)> fill;
        bool bArray = false;
    };
    std::vector<Entry> mEntries;
    bool mbResolved = false;
};

} // namespace Frostrun
