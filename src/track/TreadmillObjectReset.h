// On track objects: raises OnReset each time the treadmill places the object
// (the "PostInit" message), so a reused copy starts its show again. OnReset is
// bound in the template: "OnReset": ["MessageName", ...], each broadcast to the
// object and its children.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Frostrun {

class TreadmillObjectReset : public Engine::Component {
public:
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;
    void Awake() override;

    std::vector<std::string> OnReset; // messages raised on every placement
};

// Reads a designer-bound event: a message name or a list of them.
std::vector<std::string> ReadBoundEvent(const Engine::Json& fields, const char* key);
// Broadcasts each message of a bound event to the object and its children.
void RaiseBoundEvent(Engine::GameObject& go, const std::vector<std::string>& messages);

} // namespace Frostrun
