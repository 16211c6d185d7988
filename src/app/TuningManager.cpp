/*
 * Keeps a registry of named floats, each with an optional callback that applies it, and moves
 * their values to and from a JSON file. Owners register names first. An edit or a load then stores
 * the new value and calls back into the owner, while a plain update only stores. Values loaded for
 * names nobody has registered wait in a side list, from which a later registration takes them. A
 * name sits in the registry or in that list, never in both, and saving writes out the two
 * together.
 */
#include "app/TuningManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "platform/DataFolder.h"

namespace Frostrun {

TuningManager::TuningManager(Platform::DataFolder* folder) : mFolder(folder) { CreateTuningManager(); }

// Also drops loaded values still waiting for an owner, so names registered afterwards start from
// their initialValue until a file is loaded again. The folder is kept.
void TuningManager::CreateTuningManager() {
    mTuningList.clear();
    mOrder.clear();
    mUnclaimedSaved.clear();
}

void TuningManager::ClearTuningManager() { CreateTuningManager(); }

// The pointer survives later registrations, since unordered_map never moves its elements, but dies
// when the manager is cleared.
TuningData* TuningManager::Find(std::string_view name) {
    auto it = mTuningList.find(std::string(name));
    return it == mTuningList.end() ? nullptr : &it->second;
}

const TuningData* TuningManager::Find(std::string_view name) const {
    auto it = mTuningList.find(std::string(name));
    return it == mTuningList.end() ? nullptr : &it->second;
}

bool TuningManager::AddTuningVariable(std::string_view tuningName, float initialValue, TuningCallback cb,
                                      TuningKind kind) {
    // A duplicate changes nothing: the first owner's value, callback and kind stay.
    if (Find(tuningName)) return false;
    auto saved = std::find_if(mUnclaimedSaved.begin(), mUnclaimedSaved.end(),
                              [tuningName](const auto& entry) { return entry.first == tuningName; });
    // Actions never take a saved value: loading must not arm them.
    if (saved != mUnclaimedSaved.end()) {
        if (kind == TuningKind::Value) initialValue = saved->second;
        // Erased for actions too. A leftover here would be written after the live entry on saving
        // and replace its value.
        mUnclaimedSaved.erase(saved);
    }
    mTuningList.emplace(std::string(tuningName), TuningData{initialValue, std::move(cb), kind});
    // Must grow in step with mTuningList, because saving looks up each of these names with at(),
    // which throws on a missing one.
    mOrder.emplace_back(tuningName);
    return true;
}

bool TuningManager::UpdateTuningVariable(std::string_view tuningName, float newValue) {
    TuningData* data = Find(tuningName);
    if (!data) return false;
    data->mValue = newValue;
    return true;
}

bool TuningManager::GetTuningVariable(std::string_view tuningName, TuningData& retData) const {
    const TuningData* data = Find(tuningName);
    if (!data) {
        retData = TuningData{};
        return false;
    }
    retData = *data;
    return true;
}

float TuningManager::GetValue(std::string_view tuningName, float fallback) const {
    // Sees registered entries only; a saved value still waiting for its owner yields the fallback.
    const TuningData* data = Find(tuningName);
    return data ? data->mValue : fallback;
}

bool TuningManager::EditTuningVariable(std::string_view tuningName, float newValue) {
    TuningData* data = Find(tuningName);
    if (!data) return false;
    // Stored before the callback runs, so a callback that reads the entry gets the new value.
    data->mValue = newValue;
    // Copy: the callback may re-register or clear the manager.
    TuningCallback cb = data->mCallBackFunc;
    if (cb) cb();
    return true;
}

float TuningManager::ParseEditText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars rejects a leading plus, so " +2.5 " becomes "2.5" here and parses.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one finite number: "1.5x" stops early, "1e99" overflows a float and
    // "inf" parses but is not finite, so each gives 0.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

bool TuningManager::SerializeTuningManager() const {
    if (!mFolder) {
        Engine::Log::Error("Tuning file not saved: no data folder");
        return false;
    }
    Engine::Json doc = Engine::Json::object();
    for (const std::string& name : mOrder) doc[name] = mTuningList.at(name).mValue;
    // Kept for the owner that is not here this time.
    for (const auto& [name, value] : mUnclaimedSaved) doc[name] = value;
    if (!mFolder->WriteAtomic(TUNING_SAVEFILE, Engine::JsonReader::Dump(doc))) {
        Engine::Log::Error(std::string("Tuning file could not be written: ") + TUNING_SAVEFILE);
        return false;
    }
    return true;
}

void TuningManager::LoadTuningFile(std::string_view tuningFilename) {
    if (!mFolder || !mFolder->Exists(tuningFilename)) return;
    std::optional<std::string> text = mFolder->ReadText(tuningFilename, 1u << 20);
    if (!text) {
        Engine::Log::Warning(std::string("Tuning file could not be read, values left as registered: ") +
                             std::string(tuningFilename));
        return;
    }
    if (text->empty()) return;
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::Decode);
    if (!parsed.value || !parsed.value->is_object()) {
        Engine::Log::Warning(std::string("Tuning file is not a JSON object, values left as registered: ") +
                             std::string(tuningFilename) + (parsed.error.empty() ? "" : " (" + parsed.error + ")"));
        return;
    }
    for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it) {
        TuningData* data = Find(it.key());
        const Engine::Json& member = it.value();
        // A member that is not a number counts as 0 and is still applied, not skipped.
        float value = member.is_number() ? member.get<float>() : 0.0f;
        if (!data) {
            // An owner made later claims it when it registers.
            auto known = std::find_if(mUnclaimedSaved.begin(), mUnclaimedSaved.end(),
                                      [&it](const auto& entry) { return entry.first == it.key(); });
            if (known != mUnclaimedSaved.end()) known->second = value;
            else mUnclaimedSaved.emplace_back(it.key(), value);
            continue;
        }
        // Callbacks run during the walk, so one that reads a name further on in the document still
        // sees its old value. The walk is over the parsed document, so a callback may register
        // entries or clear the manager without upsetting it.
        data->mValue = value;
        if (data->mKind == TuningKind::Action) continue;
        TuningCallback cb = data->mCallBackFunc;
        if (cb) cb();
    }
}

} // namespace Frostrun
