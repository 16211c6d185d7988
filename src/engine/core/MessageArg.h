// The one argument a named message carries (GameObject::SendMessage): nothing,
// a bool, int, float, text, a scene object or an opaque pointer.
#pragma once

#include <string>
#include <variant>

namespace Engine {

class GameObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class MessageArg {
public:
    using Value = std::variant<std::monostate, bool, int, float, std::string, GameObject*, void*>;

    MessageArg() = default;
    MessageArg(bool b) : mValue(b) {}
    MessageArg(int i) : mValue(i) {}
    MessageArg(float f) : mValue(f) {}
    MessageArg(double d) : mValue(static_cast<float>(d)) {}
    MessageArg(const char* text) : mValue(std::string(text)) {}
    MessageArg(std::string text) : mValue(std::move(text)) {}
    MessageArg(GameObject* object) : mValue(object) {}
    MessageArg(void* pointer) : mValue(pointer) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(mValue); }
    template <class T>
    bool Is() const { return std::holds_alternative<T>(mValue); }

    // Typed reads with a fallback for a different kind; numbers convert between int and float.
    bool AsBool(bool fallback = false) const {
        const bool* b = std::get_if<bool>(&mValue);
        return b ? *b : fallback;
    }
    int AsInt(int fallback = 0) const {
        if (const int* i = std::get_if<int>(&mValue)) return *i;
        if (const float* f = std::get_if<float>(&mValue)) return static_cast<int>(*f);
        return fallback;
    }
    float AsFloat(float fallback = 0.0f) const {
        if (const float* f = std::get_if<float>(&mValue)) return *f;
        if (const int* i = std::get_if<int>(&mValue)) return static_cast<float>(*i);
        return fallback;
    }
    // Empty text for a different kind.
    const std::string& AsString() const {
        static const std::string EMPTY;
        const std::string* s = std::get_if<std::string>(&mValue);
        return s ? *s : EMPTY;
    }
    GameObject* AsObject() const {
        GameObject* const* o = std::get_if<GameObject*>(&mValue);
        return o ? *o : nullptr;
    }
    void* AsPointer() const {
        void* const* p = std::get_if<void*>(&mValue);
        return p ? *p : nullptr;
    }
    const Value& GetValue() const { return mValue; }

private:
    Value mValue;
};

} // namespace Engine
