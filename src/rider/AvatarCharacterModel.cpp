/*
 * Keeps one borrowed model at a time under a container node. Awake turns the configured path into
 * an object id, SetSources supplies the pool and the catalogue, and LoadCharacter then swaps the
 * model. Objects are held as ids and resolved through the scene at each use, so callers must
 * expect null.
 */
#include "rider/AvatarCharacterModel.h"

#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Frostrun {

void AvatarCharacterModel::ReadFields(const Engine::Json& fields) {
    mContainerPath = Engine::JsonReader::GetString(fields, "ContainerObject", DEFAULT_CONTAINER);
}

void AvatarCharacterModel::Awake() {
    if (Engine::GameObject* container = gameObject()->FindChild(mContainerPath)) mContainer = container->Id();
    else Engine::Log::Warning("AvatarCharacterModel: no container " + mContainerPath);
}

void AvatarCharacterModel::SetSources(ObjectPool* pool, const AssetLoader* catalogue) {
    mPool = pool;
    mCatalogue = catalogue;
}

Engine::GameObject* AvatarCharacterModel::ContainerObject() const {
    return gameObject()->GetScene().Resolve(mContainer);
}

Engine::GameObject* AvatarCharacterModel::LoadedCharacter() const {
    return gameObject()->GetScene().Resolve(mLoadedCharacterGameObj);
}

void AvatarCharacterModel::LoadCharacter(const Guid& choice) {
    // Compares with the GUID last given to SetCurrentLoaded, not with the model on show: repeating
    // a choice without that call recycles the model and borrows again.
    if (choice == mCurrentLoaded) return;
    mAnimObject = {};
    if (Engine::GameObject* shown = LoadedCharacter()) {
        if (mPool) mPool->Recycle(shown);
        else shown->SetActive(false);
    }
    // Cleared before the early returns below, so a failed load leaves no id pointing at a model
    // already handed back.
    mLoadedCharacterGameObj = {};

    std::string modelName = FALLBACK_MODEL;
    const CharAssetInfo* record = nullptr;
    if (mCatalogue && mCatalogue->GetAvatarByGuid(choice, record) && record) {
        mCharacterInfo = *record;
        modelName = record->mPrefabName;
    } else {
        Engine::Log::Error("LoadCharacter(): ERROR - No avatar by the enum " + choice.ToString());
    }

    if (!mPool) return;
    Engine::GameObject* model = mPool->GetGameObject(modelName, nullptr);
    if (!model) return;
    mLoadedCharacterGameObj = model->Id();
    if (Engine::GameObject* container = ContainerObject()) model->SetParent(container, false);
    model->GetTransform().SetLocalPosition(Engine::Vec3());
    // The animator may sit on a child, so its own object's id is kept; AnimatorComponent can then
    // ask that object directly.
    if (Engine::Animator* animator = model->GetComponentInChildren<Engine::Animator>(true))
        mAnimObject = animator->gameObject()->Id();
    SetAssetScalingFromAssetInfo(*model, mCharacterInfo);
}

void AvatarCharacterModel::SetAssetScalingFromAssetInfo(Engine::GameObject& charObj, const CharAssetInfo& assetInfo) {
    const float s = assetInfo.mScale;
    // A scale of 1.2 gives (1.2, 1.2, 1.2), or (-1.2, 1.2, 1.2) when flipped; IsMirrorFlipped
    // reads the mirroring back from that sign.
    charObj.GetTransform().SetLocalScale(Engine::Vec3(assetInfo.bIsFlippedCharacter ? -s : s, s, s));
}

bool AvatarCharacterModel::IsMirrorFlipped() const {
    const Engine::GameObject* model = LoadedCharacter();
    return model && model->GetTransform().LocalScale().x < 0.0f;
}

Engine::Animator* AvatarCharacterModel::AnimatorComponent() const {
    Engine::GameObject* o = gameObject()->GetScene().Resolve(mAnimObject);
    return o ? o->GetComponent<Engine::Animator>() : nullptr;
}

} // namespace Frostrun
