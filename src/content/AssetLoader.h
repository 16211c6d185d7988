// The asset catalogue: every template that level files and the game place by
// name, and every playable character, read from the character manifest and the
// level-asset manifest. AppMain owns one per data load; the track, the rider,
// the unlocks and the character screen ask it. Reading an entry also has the
// object pool make that template's copies.
//
// Every table is keyed by GameUtils::FNV32Hash of the template name, so two
// names with equal hashes count as one template (the first one read wins).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "content/AssetInfo.h"
#include "content/AvatarCharacter.h"
#include "content/CharAssetInfo.h"
#include "engine/resources/Json.h"
#include "toolbox/Guid.h"

namespace Engine { class GameObject; }

namespace Frostrun {

class ObjectPool;

class AssetLoader {
public:
    // Null pool: entries are read but no copies are made.
    explicit AssetLoader(ObjectPool* pool = nullptr) : mPool(pool) {}
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // The pool that makes each entry's pre-loaded copies; set before LoadFromJSON.
    void SetObjectPool(ObjectPool* pool) { mPool = pool; }
    // The texts display names come from (GetName); null until the owner has them.
    void SetLocalization(const Tinmoth::Toolbox::LocalizationDatabase* db) { mLocalization = db; }

    // ---- loading ----
    // One manifest: an array of entry objects, walked in order. May be called
    // again to add a further manifest. Null (or a document that is no array or
    // object) logs "AssetLoader recieved invalid JSON object" and changes nothing.
    void LoadFromJSON(const Engine::Json* json) { AddDataFromJSON(json); }
    void AddDataFromJSON(const Engine::Json* json);

    // ---- look-ups (records stay where they are until the catalogue is replaced) ----
    // Plain templates only; a miss sets out to null.
    bool GetAssetByName(std::string_view name, const AssetInfo*& out) const;
    // First character in manifest order with that value; a miss sets out to DefaultAvatar().
    bool GetAvatarByEnum(AvatarCharacter charEnum, const CharAssetInfo*& out) const;
    bool GetAvatarByGuid(const Guid& charGuid, const CharAssetInfo*& out) const;
    // The index-th character in manifest order; outside 0..count-1 sets out to null.
    bool GetAvatarByKeyIndex(int index, const CharAssetInfo*& out) const;

    // The template a part of a placed copy belongs to: the object's parent (the
    // copy's root) named "<template>(...)". No parent or no plain entry: false, 0 / "".
    bool GetScoreValue(const Engine::GameObject* go, int& scoreValue) const;
    bool GetJumpOverScoreAndText(const Engine::GameObject* go, int& jumpOverScore, std::string& jumpOverText) const;
    bool GetName(const Engine::GameObject* go, std::string& name) const; // the display name (GetLocName)

    // ---- tables ----
    const std::unordered_map<std::uint32_t, AssetInfo>& AssetList() const { return mAssetList; }
    // Characters in manifest order (the key of each is the hash of its mPrefabName).
    const std::deque<CharAssetInfo>& AvatarList() const { return mAvatarList; }
    // The all-defaults record a missed avatar look-up hands out.
    static const CharAssetInfo& DefaultAvatar();

private:
    void ReadEntry(const Engine::Json& entry);
    static void ReadCommonKeys(const Engine::Json& entry, AssetInfo& info);
    static void ReadCharacterKeys(const Engine::Json& entry, CharAssetInfo& info);
    // The plain entry of the template go's parent was made from; null when none.
    const AssetInfo* EntryOfParent(const Engine::GameObject* go) const;

    ObjectPool* mPool;                                    // null means no copies are made
    const Tinmoth::Toolbox::LocalizationDatabase* mLocalization = nullptr; // null: names read "::" + key
    std::unordered_map<std::uint32_t, AssetInfo> mAssetList; // name key -> plain template
    std::deque<CharAssetInfo> mAvatarList;                // characters in manifest order (deque: records never move)
    std::unordered_map<std::uint32_t, std::size_t> mAvatarIndex; // name key -> place in mAvatarList
};

} // namespace Frostrun
