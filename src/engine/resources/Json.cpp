/*
 * Turns JSON text into values and reads typed members out of them. Parse refuses blank text,
 * passes designer text through KeepEscapes, and returns either a value or an error message. The
 * typed getters go through Member, so they accept a value of any kind and fall back instead of
 * failing.
 */
#include "engine/resources/Json.h"

#include <cmath>

namespace Engine {

std::string JsonReader::KeepEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    bool bInString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!bInString) {
            if (c == '"') bInString = true;
            out.push_back(c);
            continue;
        }
        if (c == '\\') {
            // An escaped quote passes through unchanged, so it neither ends the string nor shows a
            // backslash in the result. Any other backslash is doubled: a\nb becomes a\\nb, which
            // the parser decodes to the four characters a, \, n, b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                out += "\\\"";
                ++i;
            } else {
                out += "\\\\"; // the parser decodes this back to the one backslash written
            }
            continue;
        }
        if (c == '"') bInString = false;
        out.push_back(c);
    }
    return out;
}

JsonParseResult JsonReader::Parse(std::string_view text, JsonEscapes escapes) {
    JsonParseResult result;
    bool bBlank = true;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') { bBlank = false; break; }
    if (bBlank) {
        result.error = "empty document";
        return result;
    }
    // Declared outside the branch because input views it until parsing is over.
    std::string prepared;
    std::string_view input = text;
    if (escapes == JsonEscapes::AsWritten) {
        prepared = KeepEscapes(text);
        input = prepared;
    }
    Json value = Json::parse(input.begin(), input.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        // Parse again with exceptions only to learn where it failed; rare path.
        try {
            Json ignored = Json::parse(input.begin(), input.end());
            (void)ignored;
            result.error = "invalid JSON";
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        return result;
    }
    result.value = std::move(value);
    return result;
}

// The pointer leads into object, so it is valid only while object lives and is not changed.
const Json* JsonReader::Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string JsonReader::GetString(const Json& object, std::string_view name, std::string_view fallback) {
    const Json* m = Member(object, name);
    if (m && m->is_string()) return m->get<std::string>();
    return std::string(fallback);
}

float JsonReader::GetFloat(const Json& object, std::string_view name, float fallback) {
    const Json* m = Member(object, name);
    if (m && m->is_number()) return m->get<float>();
    return fallback;
}

int JsonReader::GetInt(const Json& object, std::string_view name, int fallback) {
    const Json* m = Member(object, name);
    if (!m || !m->is_number()) return fallback;
    if (m->is_number_integer()) {
        auto v = m->get<std::int64_t>();
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN) return INT32_MIN;
        return static_cast<int>(v);
    }
    float f = m->get<float>();
    // NaN would pass both range tests below and make the cast undefined.
    if (!std::isfinite(f)) return fallback;
    // As a float this limit rounds to 2147483648, so >= is needed; the next lower float,
    // 2147483520, fits an int.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(std::trunc(f));
}

bool JsonReader::GetBool(const Json& object, std::string_view name, bool fallback) {
    const Json* m = Member(object, name);
    if (m && m->is_boolean()) return m->get<bool>();
    return fallback;
}

std::string JsonReader::Dump(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace Engine
