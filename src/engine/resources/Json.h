// The one JSON value type and reader every loader uses: members keep file
// order, numbers are 32-bit floats, and data files hand string escapes over as
// written (a backslash-n stays two characters; the text formatting turns it
// into a line break later).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

enum class JsonEscapes {
    Decode,  // standard JSON: files we write ourselves (preferences, tuning)
    AsWritten // designer data files: escapes stay as written, except \" which is a quote
};

struct JsonParseResult {
    std::optional<Json> value; // empty when the text is not JSON
    std::string error;         // why, when value is empty
};

class JsonReader {
public:
    // Never throws. Empty or blank text is an error ("empty document").
    static JsonParseResult Parse(std::string_view text, JsonEscapes escapes = JsonEscapes::AsWritten);

    // Rewrites backslashes inside string literals so that the standard parser
    // hands the escapes over undecoded. Exposed for tests.
    static std::string KeepEscapes(std::string_view text);

    // Typed member reads with defaults; a missing member or a wrong kind gives the default.
    static const Json* Member(const Json& object, std::string_view name);
    static std::string GetString(const Json& object, std::string_view name, std::string_view fallback = {});
    static float GetFloat(const Json& object, std::string_view name, float fallback = 0.0f);
    static int GetInt(const Json& object, std::string_view name, int fallback = 0); // truncated toward zero
    static bool GetBool(const Json& object, std::string_view name, bool fallback = false);

    // The children of a data document: the elements of an array, or an object's
    // member values in file order (names ignored). Anything else has none.
    template <typename F>
    static void ForEachChild(const Json& document, F&& visit) {
        if (document.is_array() || document.is_object())
            for (const Json& child : document) visit(child);
    }

    // Compact text; never throws (invalid UTF-8 is replaced).
    static std::string Dump(const Json& value, int indent = -1);
};

} // namespace Engine
