/*
 * Holds preferences in a map and mirrors them to one JSON file. The constructor that takes a
 * folder loads the file once; from then on getters and setters touch memory alone, and a change
 * that alters something marks the store dirty. Save turns the whole map into a document and clears
 * the mark only after the write succeeded, so a failed save can be repeated. Loading never sets
 * the mark, so starting the game does not by itself rewrite the file.
 */
#include "platform/JsonPreferenceStore.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "platform/DataFolder.h"

namespace Frostrun::Platform {

// Only the pointer is kept, so the folder has to outlive the store.
JsonPreferenceStore::JsonPreferenceStore(DataFolder& folder) : mFolder(&folder) { Load(); }

JsonPreferenceStore::JsonPreferenceStore() = default;

void JsonPreferenceStore::Load() {
    DataFolder::ReadResult file = mFolder->Read(FILE_NAME, MAX_FILE_BYTES);
    switch (file.status) {
    case DataFolder::ReadStatus::Ok: break;
    case DataFolder::ReadStatus::Missing:
        // Nothing is renamed or created here: the file first appears when a changed value is
        // saved.
        Engine::Log::Warning("Preferences file not found, starting with defaults: " + mFolder->Root() + "/" + FILE_NAME);
        return;
    // The size in this text is MAX_FILE_BYTES written out by hand; change both together.
    case DataFolder::ReadStatus::TooLarge: SetAside("file is larger than 4 MiB"); return;
    case DataFolder::ReadStatus::Unreadable:
    case DataFolder::ReadStatus::InvalidPath: SetAside("file cannot be read"); return;
    }

    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(file.text, Engine::JsonEscapes::Decode);
    if (!parsed.value) {
        SetAside(parsed.error);
        return;
    }
    if (!parsed.value->is_object()) {
        SetAside("not a JSON object");
        return;
    }
    // Entries skipped below stay in the file until the next real save, which writes only what is
    // in mValues and so drops them.
    for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it) {
        const Engine::Json& member = it.value();
        // Unsigned numbers are compared as 64-bit unsigned: read as signed, 18446744073709551615
        // would turn into -1 and pass. 2147483647 fits, 2147483648 is skipped.
        if (member.is_number_integer()) {
            // Integers beyond the int range were never written by us.
            bool bFits = member.is_number_unsigned()
                             ? member.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                             : member.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                   member.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!bFits) {
                Engine::Log::Warning("Preferences entry skipped, integer out of range: " + it.key());
                continue;
            }
            mValues.insert_or_assign(it.key(), Value(static_cast<int>(member.get<std::int64_t>())));
        } else if (member.is_number_float()) {
            // The way a number is written decides its kind: 1.0 lands here as a float, while 1 was
            // taken above as an int and GetFloat will answer its fallback.
            mValues.insert_or_assign(it.key(), Value(member.get<float>()));
        } else if (member.is_string()) {
            mValues.insert_or_assign(it.key(), Value(member.get<std::string>()));
        } else {
            Engine::Log::Warning("Preferences entry skipped, unsupported kind: " + it.key());
        }
    }
}

// Leaves mValues and mbDirty alone. Load returns right after calling it, before any entry was
// inserted, so the store starts empty and clean.
void JsonPreferenceStore::SetAside(std::string_view reason) {
    Engine::Log::Warning("Preferences file is unreadable, starting with defaults: " + std::string(reason));
    // The damaged file is kept for a look later instead of being overwritten by the next save.
    if (!mFolder->Rename(FILE_NAME, BAD_FILE_NAME))
        Engine::Log::Warning("Preferences file could not be set aside: " + mFolder->LastError());
}

// The map's transparent comparator lets the key be looked up without building a std::string. A
// value of another kind is not converted: get_if gives null and the fallback is returned.
int JsonPreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float JsonPreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string JsonPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = mValues.find(key);
    if (it != mValues.end())
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(fallback);
}

bool JsonPreferenceStore::HasKey(std::string_view key) const { return mValues.find(key) != mValues.end(); }

// The setters all end here, so this is where an unchanged value is kept from causing a write.
// Variants are equal only when both kind and value match: setting float 1.0 over int 1 counts as a
// change.
void JsonPreferenceStore::Store(std::string_view key, Value value) {
    auto it = mValues.find(key);
    if (it != mValues.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        mValues.emplace(std::string(key), std::move(value));
    }
    mbDirty = true;
}

void JsonPreferenceStore::SetInt(std::string_view key, int value) { Store(key, Value(value)); }

void JsonPreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: such a value would come back as null and be lost.
    if (!std::isfinite(value)) {
        // The key keeps the value it had before.
        Engine::Log::Warning("Preferences value is not a finite number, ignored: " + std::string(key));
        return;
    }
    Store(key, Value(value));
}

void JsonPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, Value(std::string(value)));
}

void JsonPreferenceStore::DeleteKey(std::string_view key) {
    auto it = mValues.find(key);
    if (it == mValues.end()) return;
    mValues.erase(it);
    mbDirty = true;
}

void JsonPreferenceStore::DeleteAll() {
    if (mValues.empty()) return;
    mValues.clear();
    mbDirty = true;
}

bool JsonPreferenceStore::Save() {
    if (!mbDirty) return true;
    // Without a folder the mark is still cleared, or Flush would call Save again each frame.
    // WriteCount stays as it is.
    if (!mFolder) {
        mbDirty = false;
        return true;
    }
    Engine::Json document = Engine::Json::object();
    for (const auto& [key, value] : mValues) {
        // Floats are dumped with a fraction ("1.0"), so each kind comes back as written.
        std::visit([&document, &key](const auto& v) { document[key] = v; }, value);
    }
    if (!mFolder->WriteAtomic(FILE_NAME, Engine::JsonReader::Dump(document, 1) + "\n")) {
        // The store stays dirty after a failure and Flush retries each frame, so only the first
        // failure of a streak is logged.
        if (!mbSaveFailing) Engine::Log::Error("Preferences could not be saved: " + mFolder->LastError());
        mbSaveFailing = true;
        return false;
    }
    if (mbSaveFailing) Engine::Log::Info("Preferences saved again after failed attempts");
    mbSaveFailing = false;
    mbDirty = false;
    ++mWriteCount;
    return true;
}

} // namespace Frostrun::Platform
