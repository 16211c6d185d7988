// Component types by name, so templates can name them ("Coin") and clones can be
// made. Register each type once, usually with ENGINE_REGISTER_COMPONENT(Type) in
// its .cpp file (that file's object must be linked in for the registration to run).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <class T>
    static bool Register(std::string_view typeName) {
        return RegisterFactory(typeName, typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    // A second registration under the same name is refused and logged.
    static bool RegisterFactory(std::string_view typeName, const std::type_info& type, Factory factory);

    // Null for an unknown name (the caller logs what it was building).
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
    // The registered name of a C++ type; empty when unregistered. The text lives for the program.
    static std::string_view NameOf(const std::type_info& type);
};

} // namespace Engine

#define ENGINE_REGISTRY_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTRY_CONCAT(a, b) ENGINE_REGISTRY_CONCAT_INNER(a, b)
// Use at namespace scope in the component's .cpp, inside the component's namespace: the name is the written type.
#define ENGINE_REGISTER_COMPONENT(T)                                                                                 \
    [[maybe_unused]] static const bool ENGINE_REGISTRY_CONCAT(sEngineComponentRegistered, __LINE__) =                \
        ::Engine::ComponentRegistry::Register<T>(#T)
#define ENGINE_REGISTER_COMPONENT_AS(T, NAME)                                                                        \
    [[maybe_unused]] static const bool ENGINE_REGISTRY_CONCAT(sEngineComponentRegistered, __LINE__) =                \
        ::Engine::ComponentRegistry::Register<T>(NAME)
