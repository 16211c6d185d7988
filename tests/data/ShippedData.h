// Reads the data sets and templates the game ships under assets/, for the
// ShippedData*Test files that check their structure and cross references.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"

namespace ShippedData {

using Engine::Json;
using Engine::JsonReader;

inline constexpr const char* LANGUAGE_CODES[] = {"en", "fr", "it", "de", "es", "pt"};

inline std::string AssetPath(std::string_view relative) {
    return std::string(FROSTRUN_ASSET_DIR) + "/" + std::string(relative);
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A shipped data set as the loaders see it (escapes kept as written). A file
// that is missing or not JSON fails the calling test and yields null.
inline Json Load(std::string_view dataFile) {
    const std::string path = AssetPath("data/" + std::string(dataFile));
    const std::string text = ReadText(path);
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    auto parsed = JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
    EXPECT_TRUE(parsed.value.has_value()) << dataFile << ": " << parsed.error;
    return parsed.value ? std::move(*parsed.value) : Json();
}

// Keys of localization.json that have a non-empty text in all six languages.
inline const std::set<std::string>& CompleteLocalizationKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> complete;
        const Json doc = Load("localization.json");
        JsonReader::ForEachChild(doc, [&](const Json& element) {
            bool bAll = true;
            for (const char* code : LANGUAGE_CODES) bAll = bAll && !JsonReader::GetString(element, code).empty();
            if (bAll) complete.insert(JsonReader::GetString(element, "key"));
        });
        return complete;
    }();
    return keys;
}

inline bool HasLocalizedText(const std::string& key) { return CompleteLocalizationKeys().count(key) > 0; }

// A template name ("Coin", "_characters/Rarov") names assets/resources/<name>.json.
inline bool TemplateFileExists(const std::string& name) {
    return !name.empty() && std::filesystem::is_regular_file(AssetPath("resources/" + name + ".json"));
}

// Every template file we ship (test and interface templates live elsewhere), as template names.
inline std::vector<std::string> ShippedTemplateNames() {
    std::vector<std::string> names;
    const std::filesystem::path root = AssetPath("resources");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        if (name.rfind("_test/", 0) == 0 || name.rfind("_ui/", 0) == 0) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline bool IsWholeNumber(const Json* value) {
    return value && value->is_number() && std::trunc(value->get<float>()) == value->get<float>();
}

inline std::string StringMember(const Json& object, std::string_view name) {
    const Json* value = JsonReader::Member(object, name);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace ShippedData
