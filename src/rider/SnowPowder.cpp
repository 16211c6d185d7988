/*
 * Throws small boxes from the rider and moves them by hand, without creating objects after Awake.
 * Awake builds the fixed set, inactive, from the count and colour that ReadFields left, so fields
 * read later don't change those two. Update first moves, shrinks and retires the live bits, then
 * turns elapsed time into calls to Emit, which takes the slots in a ring.
 */
#include "rider/SnowPowder.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/time/Time.h"

namespace Frostrun {

namespace {
constexpr float GRAVITY = 9.0f; // metres per second squared; the bits are light and fall a little slower
}

SnowPowder::SnowPowder() { SetTicks(Engine::Tick::Update); }

void SnowPowder::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // At least one bit keeps the modulo in Emit away from zero. The lifetime's floor below does
    // the same for the division in Update.
    mMaxParticles = std::max(1, JsonReader::GetInt(fields, "MaxParticles", mMaxParticles));
    mRate = std::max(0.0f, JsonReader::GetFloat(fields, "Rate", mRate));
    mLifetime = std::max(0.05f, JsonReader::GetFloat(fields, "Lifetime", mLifetime));
    mSpeed = JsonReader::GetFloat(fields, "Speed", mSpeed);
    mStartSize = JsonReader::GetFloat(fields, "StartSize", mStartSize);
    mColor = Engine::RenderFields::ReadColor(fields, "color", mColor);
}

void SnowPowder::Awake() {
    Engine::Scene& scene = gameObject()->GetScene();
    // At the scene's root, so the bits fly free of the rider's steering.
    Engine::GameObject* holder = scene.CreateGameObject(gameObject()->Name() + "Powder");
    Engine::MeshKey key;
    key.kind = Engine::MeshKind::Box;
    // A unit cube makes the local scale equal to the edge in metres.
    key.size = Engine::Vec3(1, 1, 1);
    mBits.resize(static_cast<std::size_t>(mMaxParticles));
    for (Bit& bit : mBits) {
        Engine::GameObject* o = scene.CreateGameObject("PowderBit", holder);
        auto* renderer = o->AddComponent<Engine::MeshRenderer>();
        renderer->SetMesh(key);
        renderer->SetColor(mColor);
        o->SetActive(false);
        bit.object = o->Id();
    }
}

// A xorshift step; from a non-zero seed the state never reaches zero, where it would stick. The
// low 24 bits fit a float exactly, so the result stays below 1.
float SnowPowder::NextRandom() {
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return static_cast<float>(mRandom & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

void SnowPowder::Emit() {
    // The ring takes the slot thrown longest ago, even if its bit is still flying. By default 40
    // bits a second for 0.6 s means about 24 in flight, which fits in 32; a rate of 100 would need
    // 60 and cut flights short.
    Bit& bit = mBits[static_cast<std::size_t>(mNext)];
    mNext = (mNext + 1) % static_cast<int>(mBits.size());
    Engine::GameObject* o = gameObject()->GetScene().Resolve(bit.object);
    if (!o) return;
    // From -1 up to 1. It sets both the sideways speed and the starting offset, so a bit moves
    // away from the side it starts on.
    const float side = (NextRandom() - 0.5f) * 2.0f;
    // Thrown up and back (the course runs towards -z), fanned out to the sides.
    bit.velocity = Engine::Vec3(side * 0.6f, 0.8f + NextRandom() * 0.6f, -0.6f - NextRandom() * 0.5f) * mSpeed;
    bit.age = 0.0f;
    bit.size = mStartSize;
    bit.bLive = true;
    o->GetTransform().SetPosition(transform().Position() + Engine::Vec3(side * 0.3f, 0.05f, -0.4f));
    o->GetTransform().SetLocalScale(Engine::Vec3::One() * (BIT_METRES * bit.size));
    o->SetActive(true);
}

void SnowPowder::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (dt <= 0.0f) return;
    Engine::Scene& scene = gameObject()->GetScene();
    for (Bit& bit : mBits) {
        if (!bit.bLive) continue;
        Engine::GameObject* o = scene.Resolve(bit.object);
        bit.age += dt;
        // A bit whose object no longer resolves is retired too, which frees its slot from further
        // work.
        if (!o || bit.age >= mLifetime) {
            bit.bLive = false;
            if (o) o->SetActive(false);
            continue;
        }
        bit.velocity.y -= GRAVITY * dt;
        Engine::Transform& t = o->GetTransform();
        t.SetPosition(t.Position() + bit.velocity * dt);
        // Age is below the lifetime here, so the factor stays above 0. At 0.3 s of 0.6 s a bit of
        // size 1 has a 0.04 m edge.
        t.SetLocalScale(Engine::Vec3::One() * (BIT_METRES * bit.size * (1.0f - bit.age / mLifetime)));
    }
    if (!mbPlaying || mBits.empty()) {
        // Dropping the credit keeps a later Play from starting with a leftover. The bits in flight
        // were already moved above.
        mEmitCredit = 0.0f;
        return;
    }
    // The fraction carries over, so the rate holds at any frame time: 40 a second over 0.06 s is
    // 2.4, which throws two bits and keeps 0.4.
    mEmitCredit += mRate * dt;
    while (mEmitCredit >= 1.0f) {
        mEmitCredit -= 1.0f;
        Emit();
    }
}

int SnowPowder::LiveParticles() const {
    return static_cast<int>(std::count_if(mBits.begin(), mBits.end(), [](const Bit& b) { return b.bLive; }));
}

} // namespace Frostrun
