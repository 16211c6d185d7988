/*
 * Reads which side a flag stands for and puts its animation back when the pool resets it. The
 * component sits on the collider object while the animator is looked up on the parent, so the two
 * must stay parent and child.
 */
#include "track/SlalomFlag.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Frostrun {

void SlalomFlag::ReadFields(const Engine::Json& fields) {
    // A missing field reads as no side; an unknown name warns and leaves side unchanged.
    const std::string name = Engine::JsonReader::GetString(fields, "side", "SLALOM_NONE_FLAG");
    if (name == "SLALOM_RIGHT_FLAG") side = SlalomSide::SLALOM_RIGHT_FLAG;
    else if (name == "SLALOM_LEFT_FLAG") side = SlalomSide::SLALOM_LEFT_FLAG;
    else if (name == "SLALOM_NONE_FLAG") side = SlalomSide::SLALOM_NONE_FLAG;
    else Engine::Log::Warning("SlalomFlag unknown side: " + name);
}

void SlalomFlag::Awake() {
    ListenMessage("Reset", [this](const Engine::MessageArg&) {
        // A knocked-down or passed flag comes back from the pool upright.
        Engine::GameObject* parent = gameObject()->Parent();
        Engine::Animator* animator = parent ? parent->GetComponent<Engine::Animator>() : nullptr;
        if (animator && animator->HasState("Idle")) animator->Play("Idle");
    });
}

} // namespace Frostrun
