/*
 * Reads the asset manifest into two stores, one for plain assets and one for playable characters,
 * and answers look-ups on them. AddDataFromJSON hands each child entry to ReadEntry, which fills a
 * record, stores it and then passes it to the pool if there is one. Records are keyed by a 32-bit
 * hash of the template name, so an object in the scene is traced back to its record by hashing its
 * parent's name without the copy suffix. Duplicates are checked within each store separately.
 */
#include "content/AssetLoader.h"

#include "content/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "toolbox/GameUtils.h"

namespace Frostrun {

using Engine::Json;
using Engine::JsonReader;

namespace {
// Null covers both a missing key and a value of another type, so callers need a single test.
const Json* NumberMember(const Json& entry, std::string_view key) {
    const Json* m = JsonReader::Member(entry, key);
    return m && m->is_number() ? m : nullptr;
}

const Json* StringMember(const Json& entry, std::string_view key) {
    const Json* m = JsonReader::Member(entry, key);
    return m && m->is_string() ? m : nullptr;
}

// Keeps "not given" apart from a given 0, which a plain default value could not do.
std::optional<float> OptionalFloat(const Json& entry, std::string_view key) {
    if (!NumberMember(entry, key)) return std::nullopt;
    return JsonReader::GetFloat(entry, key);
}

// The key of the template a copy was made from: its name up to the first "(".
// Hashed in place so the look-ups on contacts build no string.
std::uint32_t TemplateKeyOf(std::string_view copyName) {
    // "Coin(Clone)" is hashed as "Coin". Without a "(" find returns npos and substr keeps the
    // whole name. The hash function must stay the one ReadEntry uses for its keys.
    return GameUtils::FNV32Hash(copyName.substr(0, copyName.find('(')));
}
} // namespace

// One shared record with default values for failed character look-ups. It is built on first use
// and lives until the program ends, so pointers to it stay valid.
const CharAssetInfo& AssetLoader::DefaultAvatar() {
    static const CharAssetInfo DEFAULT_AVATAR;
    return DEFAULT_AVATAR;
}

void AssetLoader::AddDataFromJSON(const Json* json) {
    if (!json || !(json->is_array() || json->is_object())) {
        Engine::Log::Error("AssetLoader recieved invalid JSON object");
        return;
    }
    JsonReader::ForEachChild(*json, [this](const Json& entry) { ReadEntry(entry); });
}

void AssetLoader::ReadEntry(const Json& entry) {
    const Json* nameMember = StringMember(entry, "assetname");
    if (!nameMember) {
        // Without a name there is nothing to key or copy; the rest of the manifest still loads.
        Engine::Log::Error("AssetLoader skipped an entry without assetname: " + JsonReader::Dump(entry));
        return;
    }
    const std::string& name = nameMember->get_ref<const std::string&>();
    // From here on the hash stands for the name: the duplicate checks below compare hashes, not
    // strings.
    const std::uint32_t key = GameUtils::FNV32Hash(name);

    int count = 0;
    if (JsonReader::Member(entry, "initialnum"))
        count = JsonReader::GetInt(entry, "initialnum"); // present but not a number: 0, as the game always did
    else
        Engine::Log::Warning("JSON Data missing initialNum value for prefeb " + name);

    if (JsonReader::GetBool(entry, "isavatar", false)) {
        // The first entry of a name wins. Leaving here also keeps the pool from being asked for a
        // second list under that name.
        if (mAvatarIndex.count(key)) {
            Engine::Log::Warning("Character Asset: " + name + " is a duplicate character asset.");
            return;
        }
        CharAssetInfo info;
        info.mPreloadNum = count;
        info.mPrefabName = name;
        info.mScore = 0;
        ReadCommonKeys(entry, info);
        // The state for an entry without a recognised locktype; it has to be set before
        // ReadCharacterKeys, which overwrites it only with a parsed value.
        info.mLockType = AssetLockType::NONE;
        ReadCharacterKeys(entry, info);
        // The size before the append is the index the new record will get: with 2 characters
        // stored it is 2. After the append it would be 3, one too far.
        mAvatarIndex.emplace(key, mAvatarList.size());
        const CharAssetInfo& stored = mAvatarList.emplace_back(std::move(info));
        // The pool gets the stored record, because info has been moved from and ends with this
        // call.
        if (mPool) mPool->CreatePoolList(name, stored, count);
        return;
    }

    if (mAssetList.count(key)) {
        Engine::Log::Warning("Asset: " + name + " is a duplicate asset.");
        return;
    }
    AssetInfo info;
    info.mPreloadNum = count;
    info.mPrefabName = name;
    info.mScore = 0;
    ReadCommonKeys(entry, info);
    // The key was checked above, so the insertion takes place and first points at the new record.
    const AssetInfo& stored = mAssetList.emplace(key, std::move(info)).first->second;
    if (mPool) mPool->CreatePoolList(name, stored, count);
}

void AssetLoader::ReadCommonKeys(const Json& entry, AssetInfo& info) {
    info.mScore = JsonReader::GetInt(entry, "pointvalue", 0);
    info.mJumpOverScore = JsonReader::GetInt(entry, "jumpoverpoints", 0);
    info.mJumpOverText = JsonReader::GetString(entry, "jumpovertext");
    info.mLocString = JsonReader::GetString(entry, "locstring");
    info.mSortOrder = JsonReader::GetInt(entry, "sortorder", 0);
    // Stays empty when the key is missing or not a number, so a given 0 remains distinct from no
    // depth.
    if (NumberMember(entry, "zdepth")) info.mZDepth = JsonReader::GetInt(entry, "zdepth");
}

// Expects mPrefabName to be filled already, for the warnings. A name or id that fails to parse
// leaves its field as it was, so one bad value does not cost the whole character.
void AssetLoader::ReadCharacterKeys(const Json& entry, CharAssetInfo& info) {
    const std::string& name = info.mPrefabName;
    if (const Json* m = StringMember(entry, "avatarenum")) {
        const std::string& text = m->get_ref<const std::string&>();
        if (std::optional<AvatarCharacter> value = ParseAvatarCharacter(text))
            info.mCharEnum = *value;
        else
            Engine::Log::Warning("AssetLoader unknown avatarenum " + text + " for " + name);
    }
    if (const Json* m = StringMember(entry, "avatarguid")) {
        const std::string& text = m->get_ref<const std::string&>();
        if (std::optional<Guid> guid = Guid::Parse(text))
            info.mCharGuid = *guid;
        else
            Engine::Log::Warning("AssetLoader invalid avatarguid " + text + " for " + name);
    }
    info.bIsFlippedCharacter = JsonReader::GetBool(entry, "flipped", false);
    info.mUnlockCostCoins = JsonReader::GetInt(entry, "unlockcost", 0);
    info.mScale = JsonReader::GetFloat(entry, "scale", 1.0f);
    // Gaps close up: with only the first and third key given, the third item lands at index 1.
    for (const char* boostKey : {"boostitemname", "boostitemname2", "boostitemname3"})
        if (const Json* m = StringMember(entry, boostKey)) info.mBoostItems.push_back(m->get<std::string>());
    if (const Json* m = StringMember(entry, "voicetype")) {
        const std::string& text = m->get_ref<const std::string&>();
        if (std::optional<VoiceType> value = ParseVoiceType(text))
            info.mVoiceType = *value;
        else
            Engine::Log::Warning("AssetLoader unknown voicetype " + text + " for " + name);
    }
    if (const Json* m = StringMember(entry, "locktype")) {
        const std::string& text = m->get_ref<const std::string&>();
        if (std::optional<AssetLockType> value = ParseAssetLockType(text))
            info.mLockType = *value;
        else
            Engine::Log::Warning("AssetLoader unknown locktype " + text + " for " + name);
    }
    info.mJumpHeight = OptionalFloat(entry, "jumpheight");
    info.mJumpDuration = OptionalFloat(entry, "jumpduration");
    info.mSpeed = OptionalFloat(entry, "speed");
}

// ---- look-ups ----

bool AssetLoader::GetAssetByName(std::string_view name, const AssetInfo*& out) const {
    // A miss sets out to null, unlike the character look-ups by enum and guid, which supply a
    // default record.
    auto it = mAssetList.find(GameUtils::FNV32Hash(name));
    out = it == mAssetList.end() ? nullptr : &it->second;
    return out != nullptr;
}

// Scans in load order, so the first of several characters with the same enum value wins. On a miss
// out still points at a usable record, and only the return value tells the two cases apart.
bool AssetLoader::GetAvatarByEnum(AvatarCharacter charEnum, const CharAssetInfo*& out) const {
    for (const CharAssetInfo& info : mAvatarList) {
        if (info.mCharEnum == charEnum) {
            out = &info;
            return true;
        }
    }
    out = &DefaultAvatar();
    return false;
}

bool AssetLoader::GetAvatarByGuid(const Guid& charGuid, const CharAssetInfo*& out) const {
    for (const CharAssetInfo& info : mAvatarList) {
        if (info.mCharGuid == charGuid) {
            out = &info;
            return true;
        }
    }
    out = &DefaultAvatar();
    return false;
}

bool AssetLoader::GetAvatarByKeyIndex(int index, const CharAssetInfo*& out) const {
    // Valid indexes run from 0 to size minus 1 in load order. Outside them out is null, so callers
    // must check before using it.
    if (index < 0 || static_cast<std::size_t>(index) >= mAvatarList.size()) {
        out = nullptr;
        return false;
    }
    out = &mAvatarList[static_cast<std::size_t>(index)];
    return true;
}

// Looks at the parent's name, so go has to be a direct child of the pooled copy. A null go, an
// object without a parent and a parent of unknown name all give null. Characters are not found
// here, since only mAssetList is searched.
const AssetInfo* AssetLoader::EntryOfParent(const Engine::GameObject* go) const {
    const Engine::GameObject* parent = go ? go->Parent() : nullptr;
    if (!parent) return nullptr;
    auto it = mAssetList.find(TemplateKeyOf(parent->Name()));
    return it == mAssetList.end() ? nullptr : &it->second;
}

bool AssetLoader::GetScoreValue(const Engine::GameObject* go, int& scoreValue) const {
    const AssetInfo* info = EntryOfParent(go);
    // Written on a miss too, so a caller that reuses its variable does not keep the score of an
    // earlier contact.
    scoreValue = info ? info->mScore : 0;
    return info != nullptr;
}

bool AssetLoader::GetJumpOverScoreAndText(const Engine::GameObject* go, int& jumpOverScore,
                                          std::string& jumpOverText) const {
    const AssetInfo* info = EntryOfParent(go);
    jumpOverScore = info ? info->mJumpOverScore : 0;
    if (info)
        jumpOverText = info->mJumpOverText;
    else
        jumpOverText.clear();
    return info != nullptr;
}

bool AssetLoader::GetName(const Engine::GameObject* go, std::string& name) const {
    const AssetInfo* info = EntryOfParent(go);
    // The text is looked up on each call, so it follows the database's current language.
    if (info)
        name = info->GetLocName(mLocalization);
    else
        name.clear();
    return info != nullptr;
}

} // namespace Frostrun
