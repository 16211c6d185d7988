// The rider's character model: shows one character's model (borrowed from the
// object pool) under the rider's container object and hands its animator to
// the rider. On the rider's scene object; the character screen's carousel
// shares its scaling rule.
//
// Template fields: "ContainerObject" (path of the node the model hangs under,
// looked up from the rider; default "TrickGimbal/CharacterContainer").
#pragma once

#include <string>

#include "content/CharAssetInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "toolbox/Guid.h"

namespace Engine { class Animator; }

namespace Frostrun {

class AssetLoader;
class ObjectPool;

class AvatarCharacterModel : public Engine::Component {
public:
    static constexpr const char* DEFAULT_CONTAINER = "TrickGimbal/CharacterContainer";
    static constexpr const char* FALLBACK_MODEL = "_characters/Rarov";

    // ---- life cycle ----
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- wiring ----
    // Neither owned; AppMain sets them at each data load. Null: nothing can be loaded.
    void SetSources(ObjectPool* pool, const AssetLoader* catalogue);

    // ---- loading ----
    // Replaces the shown model by the character's. An unknown GUID logs
    // "LoadCharacter(): ERROR - No avatar by the enum <guid>" and shows the fallback
    // model with the last record's scale.
    void LoadCharacter(const Guid& choice);
    // Scale (s, s, s) from the record, x negated for a mirrored character.
    static void SetAssetScalingFromAssetInfo(Engine::GameObject& charObj, const CharAssetInfo& assetInfo);

    // ---- queries ----
    Engine::GameObject* ContainerObject() const;
    Engine::GameObject* LoadedCharacter() const; // null while none is shown
    // The shown model's local scale has a negative x.
    bool IsMirrorFlipped() const;
    // Null while no model (or one without an animator) is shown.
    Engine::Animator* AnimatorComponent() const;
    const CharAssetInfo& CharacterInfo() const { return mCharacterInfo; }
    void SetCharacterInfo(const CharAssetInfo& info) { mCharacterInfo = info; }
    const Guid& CurrentLoaded() const { return mCurrentLoaded; }
    void SetCurrentLoaded(const Guid& guid) { mCurrentLoaded = guid; }

private:
    std::string mContainerPath = DEFAULT_CONTAINER;
    Engine::GameObjectId mContainer;         // null id means none found
    Engine::GameObjectId mLoadedCharacterGameObj; // null id means no model shown
    Engine::GameObjectId mAnimObject;        // the object carrying the model's animator; null means none
    ObjectPool* mPool = nullptr;             // null: nothing to borrow from
    const AssetLoader* mCatalogue = nullptr; // null: every GUID is unknown
    CharAssetInfo mCharacterInfo;            // the record last loaded successfully
    Guid mCurrentLoaded;                     // zero at creation; loading does not change it
};

} // namespace Frostrun
