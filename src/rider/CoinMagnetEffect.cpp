/*
 * While the timer runs, FixedStep swaps nearby coins for pooled copies parented to the run object,
 * notes them in mCoinList and moves them towards the player. Once the time is up no more are
 * taken, but the pull goes on until the list is empty. Copies leave the list through
 * RemoveFromCoinList, when they can no longer arrive, or when their pull times out. The "DoAction"
 * message collects a coin and may lead back into mCoinList, so it is sent only when no loop is
 * walking that list.
 */
#include "rider/CoinMagnetEffect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "rider/StatusEffectHooks.h"
#include "track/InteractableObject.h"
#include "track/TrackObject.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

namespace {

// Finds "coin" anywhere in the name, in upper or lower case, so "GoldCoin" matches. The cast to
// unsigned char is needed because tolower is undefined for negative values.
bool NameHasCoin(const std::string& name) {
    constexpr std::string_view COIN = "coin";
    if (name.size() < COIN.size()) return false;
    for (std::size_t i = 0; i + COIN.size() <= name.size(); ++i) {
        std::size_t k = 0;
        while (k < COIN.size() && std::tolower(static_cast<unsigned char>(name[i + k])) == COIN[k]) ++k;
        if (k == COIN.size()) return true;
    }
    return false;
}

// The template a pooled copy came from: its name cut at the copy suffix.
std::string_view TemplateNameOf(const std::string& name) {
    // "Coin(Clone)" gives "Coin"; with no bracket, find returns npos and the whole name is kept.
    // The view points into the caller's string, which must outlive it.
    const std::size_t cut = name.find('(');
    return std::string_view(name).substr(0, cut);
}

void SetLayerDeep(Engine::GameObject& go, std::string_view layer) {
    go.SetLayer(layer);
    for (Engine::GameObject* child : go.Children()) SetLayerDeep(*child, layer);
}

InteractableObject* InteractableBelow(Engine::GameObject& go) { return go.GetComponentInChildren<InteractableObject>(true); }

} // namespace

CoinMagnetEffect::CoinMagnetEffect(float seconds) : StatusEffect(seconds) {
    mType = StatusEffectType::COINMAGNET;
    // Naming the layers may copy a long name into the layer table: done here, not mid-pull.
    mMask = Engine::PhysicsLayers::Mask({"Pickups", "HazardsAndPickups"});
    mCoinList.reserve(PULLED_RESERVE);
    mOverlaps.reserve(PULLED_RESERVE);
    mPayNow.reserve(16);
}

void CoinMagnetEffect::Rearm(float seconds) {
    // A negative or NaN time fails the comparison and becomes 0. The coins and the field are only
    // forgotten here, not given back to the pool, so EndEffect or Clear has to come first.
    mDuration = mRemaining = seconds > 0.0f ? seconds : 0.0f;
    mCoinList.clear();
    mOverlaps.clear();
    mPayNow.clear();
    mMagnetObj = {};
    mPulse = 0.0f;
}

bool CoinMagnetEffect::IsDone() const { return TimerRunOut() && mCoinList.empty(); }

bool CoinMagnetEffect::IsTaken(int instanceId) const {
    return std::any_of(mCoinList.begin(), mCoinList.end(), [instanceId](const PulledCoin& c) { return c.instanceId == instanceId; });
}

void CoinMagnetEffect::RemoveFromCoinList(int instanceId) {
    std::erase_if(mCoinList, [instanceId](const PulledCoin& c) { return c.instanceId == instanceId; });
}

void CoinMagnetEffect::FixedStep(StatusEffectHooks& hooks, float dt) {
    if (IsDone()) return;
    StatusEffect::FixedStep(hooks, dt);
    if (!TimerRunOut()) TakeNearbyCoins(hooks);
    PullCoins(hooks, dt);
}

void CoinMagnetEffect::TakeNearbyCoins(StatusEffectHooks& hooks) {
    Engine::GameObject* player = hooks.PlayerObject();
    Engine::GameObject* run = hooks.RunObject();
    TrackRunHooks* course = hooks.Course();
    Engine::PhysicsWorld* physics = player ? player->GetScene().Physics() : nullptr;
    if (!player || !run || !course || !physics) return;
    mOverlaps.clear();
    physics->OverlapSphere(player->GetTransform().Position(), EFFECT_RADIUS, mOverlaps, mMask, true);
    for (Engine::Collider* collider : mOverlaps) {
        // The object above the collider is what counts as the coin: its name is tested and it is
        // the one replaced. A collider on a root object has no parent and is skipped.
        Engine::GameObject* c = collider ? collider->gameObject()->Parent() : nullptr;
        if (!c || !c->ActiveInHierarchy() || !NameHasCoin(c->Name()) || IsTaken(c->InstanceID())) continue;
        InteractableObject* pickup = InteractableBelow(*c);
        // Already touched: the rider is collecting it, it must not be paid again.
        if (pickup && pickup->IsUsed()) continue;
        // Read before the coin is handed to the course, so the copy starts where the coin stood
        // whatever the course does with it.
        const Engine::Vec3 p = c->GetTransform().Position();
        // The fresh copy first: when the pool has none, the coin stays on the course.
        Engine::GameObject* copy = course->GetPooledObject(TemplateNameOf(c->Name()), run);
        if (!copy) continue;
        course->HandlePickupObject(c, pickup ? pickup->RemoveMethod() : PickupRemoveMethod::REMOVE_FROM_STAGE);
        // Off the course it reports to the run directly, and goes back to the pool when collected.
        HandRunHooks(*copy, course);
        if (InteractableObject* fresh = InteractableBelow(*copy)) fresh->SetPickupType(PickupRemoveMethod::RECYCLE_OBJECT);
        copy->SetParent(run, false);
        // The world position is set after the parent, so the run object's own transform cannot
        // shift the coin.
        copy->GetTransform().SetPosition(p);
        // mMask does not name this layer, so later searches pass over the copies already being
        // pulled.
        SetLayerDeep(*copy, PULLED_LAYER);
        mCoinList.push_back({copy->Id(), copy->InstanceID(), 0.0f});
    }
}

void CoinMagnetEffect::PullCoins(StatusEffectHooks& hooks, float dt) {
    Engine::GameObject* player = hooks.PlayerObject();
    Engine::GameObject* run = hooks.RunObject();
    if (!player || !run) return;
    Engine::Scene& scene = player->GetScene();
    const Engine::Vec3 target = player->GetTransform().Position();
    mPayNow.clear();
    for (PulledCoin& pulled : mCoinList) {
        Engine::GameObject* coin = scene.Resolve(pulled.id);
        // Gone, switched off or moved elsewhere: it will never arrive, so it is let go.
        if (!coin || !coin->ActiveInHierarchy() || coin->Parent() != run || coin->InstanceID() != pulled.instanceId) {
            // Marked with 0 and erased after the loop, since erasing here would invalidate the
            // loop's iterators.
            pulled.instanceId = 0;
            continue;
        }
        pulled.seconds += dt;
        // The limit leaves room for a normal pull: from 26 m a coin needs 35 steps of 0.75 m to
        // reach a rider standing still, which is 0.7 s at 0.02 s a step.
        if (pulled.seconds > MAX_PULL_SECONDS) {
            mPayNow.push_back(pulled.instanceId);
            continue;
        }
        Engine::Transform& t = coin->GetTransform();
        const Engine::Vec3 p = t.Position();
        const Engine::Vec3 to = target - p;
        const float distance = to.Length();
        // Avoids dividing by a zero distance. The coin stays put to be touched, and its time still
        // counts towards the limit.
        if (distance <= 1e-4f) continue;
        // Capped at the distance left so the coin cannot overshoot: from 0.5 m away it moves 0.5 m
        // and lands on the rider.
        const float step = std::min(PULL_STEP, distance);
        t.SetPosition(p + to * (step / distance));
    }
    std::erase_if(mCoinList, [](const PulledCoin& c) { return c.instanceId == 0; });
    // A coin stuck on its way (the rider out of reach) is paid now rather than held for ever.
    for (int instanceId : mPayNow) {
        // Searched for afresh each time, because collecting one coin can change the list.
        auto it = std::find_if(mCoinList.begin(), mCoinList.end(), [instanceId](const PulledCoin& c) { return c.instanceId == instanceId; });
        if (it == mCoinList.end()) continue;
        Engine::GameObject* coin = scene.Resolve(it->id);
        // Erased before the message goes out: the coin's own report then finds nothing to remove,
        // and the iterator is not used after the list may have changed.
        mCoinList.erase(it);
        if (coin) coin->BroadcastMessage("DoAction");
    }
}

void CoinMagnetEffect::ShowField(StatusEffectHooks& hooks, bool bShow) {
    Engine::GameObject* player = hooks.PlayerObject();
    TrackRunHooks* course = hooks.Course();
    Engine::GameObject* field = player ? player->GetScene().Resolve(mMagnetObj) : nullptr;
    if (bShow) {
        // A field that still resolves is reused, so showing it twice does not take a second one
        // from the pool.
        if (!field && course && player) {
            field = course->GetPooledObject(FIELD_TEMPLATE, player);
            if (field) mMagnetObj = field->Id();
        }
        if (field) {
            field->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            field->SetActive(true);
        }
        return;
    }
    if (field && course) course->RecycleObject(field);
    mMagnetObj = {};
}

void CoinMagnetEffect::BeginEffect(StatusEffectHooks& hooks) { ShowField(hooks, true); }

void CoinMagnetEffect::EndEffect(StatusEffectHooks& hooks) {
    ShowField(hooks, false);
    // Coins still on their way are collected at once. The list is emptied
    // first: a collected coin reports back into it.
    std::vector<PulledCoin> coins;
    coins.swap(mCoinList);
    if (Engine::GameObject* player = hooks.PlayerObject())
        for (const PulledCoin& pulled : coins)
            if (Engine::GameObject* coin = player->GetScene().Resolve(pulled.id); coin && coin->InstanceID() == pulled.instanceId)
                coin->BroadcastMessage("DoAction");
    coins.clear();
    mCoinList.swap(coins); // the list keeps its room for the next magnet
}

// Unlike EndEffect, this gives the coins in flight back to the pool without collecting them.
void CoinMagnetEffect::Clear(StatusEffectHooks& hooks) {
    ShowField(hooks, false);
    std::vector<PulledCoin> coins;
    coins.swap(mCoinList);
    TrackRunHooks* course = hooks.Course();
    Engine::GameObject* player = hooks.PlayerObject();
    if (!course || !player) return;
    for (const PulledCoin& pulled : coins)
        if (Engine::GameObject* coin = player->GetScene().Resolve(pulled.id); coin && coin->InstanceID() == pulled.instanceId)
            course->RecycleObject(coin);
    coins.clear();
    mCoinList.swap(coins);
}

// Coins in flight and the field are not touched here; the animation clock starts over.
void CoinMagnetEffect::Reset() {
    StatusEffect::Reset();
    mPulse = 0.0f;
}

void CoinMagnetEffect::AnimateVisuals(StatusEffectHooks& hooks, float dt) {
    Engine::GameObject* player = hooks.PlayerObject();
    Engine::GameObject* field = player ? player->GetScene().Resolve(mMagnetObj) : nullptr;
    if (!field) return;
    mPulse += dt;
    // The rings ripple outwards and the field turns, so the pull reads at a glance.
    const float wave = std::fmod(mPulse, 0.8f) / 0.8f;
    if (Engine::GameObject* inner = field->FindChild("RingInner")) {
        const float s = 1.2f + 0.8f * wave;
        inner->GetTransform().SetLocalScale({s, s, 0.02f});
    }
    if (Engine::GameObject* outer = field->FindChild("RingOuter")) {
        // Half a cycle ahead of the inner ring. At mPulse 1.0 the wave is 0.25, so the inner scale
        // is 1.4 and the outer one 2.0 + 0.8 * 0.75 = 2.6.
        const float s = 2.0f + 0.8f * std::fmod(wave + 0.5f, 1.0f);
        outer->GetTransform().SetLocalScale({s, s, 0.02f});
    }
    // A full turn takes 4 seconds; the remainder keeps the angle below 360 however long the effect
    // lasts.
    field->GetTransform().SetLocalEulerAngles({0.0f, std::fmod(mPulse * 90.0f, 360.0f), 0.0f});
    // In the last 1.5 seconds the field is hidden for the first 0.1 of each 0.25 seconds. At zero
    // time left it stays visible while the last coins arrive, and an infinite effect does not
    // blink.
    const bool bBlinkOff = !IsTimeInfinite() && mRemaining < BLINK_BEFORE && mRemaining > 0.0f && std::fmod(mPulse, 0.25f) < 0.1f;
    field->SetActive(!bBlinkOff);
}

} // namespace Frostrun
