/*
 * Turns the placement message into the messages bound in the template. ReadBoundEvent and
 * RaiseBoundEvent also serve TreadmillObjPositionReset.
 */
#include "track/TreadmillObjectReset.h"

#include "track/TreadMillChunk.h"

namespace Frostrun {

// A missing key gives an empty list, and entries that are not strings are skipped: ["A", 3, "B"]
// yields A and B.
std::vector<std::string> ReadBoundEvent(const Engine::Json& fields, const char* key) {
    std::vector<std::string> messages;
    auto it = fields.find(key);
    if (it == fields.end()) return messages;
    if (it->is_string()) messages.push_back(it->get<std::string>());
    if (it->is_array())
        for (const Engine::Json& name : *it)
            if (name.is_string()) messages.push_back(name.get<std::string>());
    return messages;
}

void RaiseBoundEvent(Engine::GameObject& go, const std::vector<std::string>& messages) {
    for (const std::string& message : messages) go.BroadcastMessage(message);
}

void TreadmillObjectReset::ReadFields(const Engine::Json& fields) { OnReset = ReadBoundEvent(fields, "OnReset"); }

void TreadmillObjectReset::CopyFieldsFrom(const Engine::Component& original) {
    if (auto* other = dynamic_cast<const TreadmillObjectReset*>(&original)) OnReset = other->OnReset;
}

// OnReset is read when the message arrives, so fields filled in after Awake still count.
void TreadmillObjectReset::Awake() {
    ListenMessage(TreadMillChunk::POST_INIT_MESSAGE, [this](const Engine::MessageArg&) {
        RaiseBoundEvent(*gameObject(), OnReset);
    });
}

} // namespace Frostrun
