/*
 * Maps component names to factories and C++ types back to names, in one table shared by the whole
 * program. Registration fills both maps; Create and IsRegistered then look up by name, NameOf by
 * type. Entries are only ever added, so names handed out remain valid.
 */
#include "engine/resources/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
using FactoryFn = ComponentRegistry::Factory;

struct Registry {
    std::map<std::string, std::pair<FactoryFn, std::type_index>, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType; // node-based: names stay put
};

Registry& Table() {
    static Registry registry; // first use may be another file's static registration
    return registry;
}
} // namespace

bool ComponentRegistry::RegisterFactory(std::string_view typeName, const std::type_info& type, Factory factory) {
    Registry& r = Table();
    // Checked before either map is touched, so a refused name leaves the first factory in place.
    if (r.byName.find(typeName) != r.byName.end()) {
        Log::Error("Component type registered twice: " + std::string(typeName));
        return false;
    }
    r.byName.emplace(std::string(typeName), std::make_pair(factory, std::type_index(type)));
    // emplace keeps an existing entry, so a type registered under two names reports the first from
    // NameOf, while Create accepts both.
    r.byType.emplace(std::type_index(type), std::string(typeName));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    Registry& r = Table();
    auto it = r.byName.find(typeName);
    if (it == r.byName.end()) return nullptr;
    std::unique_ptr<Component> c = it->second.first();
    c->mTypeName = it->first; // map keys never move
    return c;
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    Registry& r = Table();
    return r.byName.find(typeName) != r.byName.end();
}

std::string_view ComponentRegistry::NameOf(const std::type_info& type) {
    Registry& r = Table();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? std::string_view{} : std::string_view(it->second);
}

} // namespace Engine
