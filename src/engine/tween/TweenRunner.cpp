/*
 * Hands pool records to new tweens, steps the live ones and frees the ended ones in a separate
 * pass. The starting methods go through Start and then set the target on the record it took.
 * Ending a tween marks its record and bumps the generation, so its handles stop resolving at once,
 * but the record and its list entry stay until the outermost Update or kill leaves and Compact
 * runs. That split lets callbacks start and kill tweens while a loop walks mActive by index.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
// The slot order must match what Tween reads back: quaternions start with w, and unused slots are
// zero.
std::array<float, 4> Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
std::array<float, 4> Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
std::array<float, 4> Pack(const Quat& q) { return {q.w, q.x, q.y, q.z}; }
std::array<float, 4> Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
TweenRunner* sCurrent = nullptr; // not owned
} // namespace

TweenRunner* TweenRunner::Current() { return sCurrent; }
void TweenRunner::SetCurrent(TweenRunner* runner) { sCurrent = runner; }

TweenRunner::~TweenRunner() {
    // Destroying a runner that is not the current one leaves the current one in place.
    if (sCurrent == this) sCurrent = nullptr;
}

TweenRunner::TweenRunner(Scene& scene, int capacity) : mScene(scene) {
    // A capacity of zero or less still gives one record.
    const auto size = static_cast<std::size_t>(std::max(1, capacity));
    mPool.resize(size);
    for (Tween& tween : mPool) tween.Release();
    mGenerations.assign(size, 1u);
    mFreeRecords.reserve(size);
    // Filled from high to low, so record 0 sits at the back and is taken first.
    for (std::size_t i = size; i-- > 0;) mFreeRecords.push_back(static_cast<std::uint32_t>(i));
    // A record has at most one entry here before Compact frees it, so the list never outgrows this
    // reserve.
    mActive.reserve(size);
}

void TweenRunner::Update(float deltaScaled, float deltaUnscaled) {
    // While the depth is above zero no nested kill can compact mActive, so the indexes below stay
    // valid.
    ++mBusyDepth;
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenHandle handle = mActive[i];
        Tween* tween = Resolve(handle);
        // Ended earlier in this tick by another tween's callback; its entry waits for Compact.
        if (!tween) continue;
        const Tween::Status status =
            tween->Advance(tween->UsesUnscaledTime() ? deltaUnscaled : deltaScaled, mScene);
        // The record may have been killed inside a callback: end it only once.
        if (status != Tween::Status::Running && Resolve(handle)) End(handle, false);
    }
    Leave();
}

TweenHandle TweenRunner::FloatTo(float& value, float to, TweenSettings settings) {
    // Done before settings is moved into Start; a key the caller gave is kept.
    if (!settings.key) settings.key = &value;
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::Float, std::move(settings), Pack(to), nullptr, &tween);
    // With the pool full, tween stays null and the returned handle is null.
    if (tween) tween->SetFloatTarget(&value);
    return handle;
}

TweenHandle TweenRunner::FloatFromTo(float& value, float from, float to, TweenSettings settings) {
    if (!settings.key) settings.key = &value;
    // A local is enough, because Begin copies the values out before Start returns.
    const std::array<float, 4> start = Pack(from);
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::Float, std::move(settings), Pack(to), &start, &tween);
    if (tween) tween->SetFloatTarget(&value);
    return handle;
}

// No key is filled in here, so KillTarget by key finds this tween only when settings carries one.
TweenHandle TweenRunner::Value(float from, float to, std::function<void(float)> setter, TweenSettings settings) {
    const std::array<float, 4> start = Pack(from);
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::Setter, std::move(settings), Pack(to), &start, &tween);
    if (tween) tween->SetSetter(std::move(setter));
    return handle;
}

TweenHandle TweenRunner::Vector(const Vec3& from, const Vec3& to, std::function<void(const Vec3&)> setter,
                                TweenSettings settings) {
    const std::array<float, 4> start = Pack(from);
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::VectorSetter, std::move(settings), Pack(to), &start, &tween);
    if (tween) tween->SetVectorSetter(std::move(setter));
    return handle;
}

TweenHandle TweenRunner::ColorTo(Color& color, const Color& to, TweenSettings settings) {
    if (!settings.key) settings.key = &color;
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::Color, std::move(settings), Pack(to), nullptr, &tween);
    if (tween) tween->SetColorTarget(&color);
    return handle;
}

TweenHandle TweenRunner::AlphaTo(Color& color, float to, TweenSettings settings) {
    if (!settings.key) settings.key = &color;
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::Alpha, std::move(settings), Pack(to), nullptr, &tween);
    if (tween) tween->SetColorTarget(&color);
    return handle;
}

TweenHandle TweenRunner::MoveTo(GameObjectId object, const Vec3& to, Space space, TweenSettings settings) {
    const TweenTarget target = space == Space::World ? TweenTarget::Position : TweenTarget::LocalPosition;
    Tween* tween = nullptr;
    const TweenHandle handle = Start(target, std::move(settings), Pack(to), nullptr, &tween);
    // The id is not checked here; one that no longer resolves makes the next tick drop the tween.
    if (tween) tween->SetObjectTarget(object);
    return handle;
}

TweenHandle TweenRunner::RotateTo(GameObjectId object, const Quat& to, Space space, TweenSettings settings) {
    const TweenTarget target = space == Space::World ? TweenTarget::Rotation : TweenTarget::LocalRotation;
    Tween* tween = nullptr;
    // The slerp reads the dot product as a cosine, which holds only for unit quaternions.
    const TweenHandle handle = Start(target, std::move(settings), Pack(to.Normalized()), nullptr, &tween);
    if (tween) tween->SetObjectTarget(object);
    return handle;
}

TweenHandle TweenRunner::ScaleTo(GameObjectId object, const Vec3& to, TweenSettings settings) {
    Tween* tween = nullptr;
    const TweenHandle handle = Start(TweenTarget::LocalScale, std::move(settings), Pack(to), nullptr, &tween);
    if (tween) tween->SetObjectTarget(object);
    return handle;
}

// Ends the live tweens that match accepts. One that a completion callback kills first no longer
// resolves when its turn comes, so it is not counted here.
template <class Match>
int TweenRunner::KillWhere(Match match, bool bComplete) {
    ++mBusyDepth;
    int ended = 0;
    // By index over the entries present now: callbacks fired by bComplete may append.
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenHandle handle = mActive[i];
        const Tween* tween = Resolve(handle);
        if (tween && match(*tween)) {
            End(handle, bComplete);
            ++ended;
        }
    }
    Leave();
    return ended;
}

void TweenRunner::Kill(TweenHandle handle, bool bComplete) {
    if (!Resolve(handle)) return;
    // Held across End so that a kill made from its callbacks cannot free this record while
    // Complete is still running on it.
    ++mBusyDepth;
    End(handle, bComplete);
    Leave();
}

int TweenRunner::KillTarget(GameObjectId object, bool bComplete) {
    // Tweens without an object or guard hold null ids, so searching for null would end unrelated
    // ones.
    if (object.IsNull()) return 0;
    return KillWhere([object](const Tween& t) { return t.Object() == object || t.Guard() == object; }, bComplete);
}

int TweenRunner::KillTarget(const void* key, bool bComplete) {
    // Likewise, tweens started without a key hold a null one.
    if (!key) return 0;
    return KillWhere([key](const Tween& t) { return t.Key() == key; }, bComplete);
}

void TweenRunner::KillAll() {
    KillWhere([](const Tween&) { return true; }, false);
}

bool TweenRunner::IsActive(TweenHandle handle) const { return Resolve(handle) != nullptr; }

// Drops as soon as a tween ends, so during a tick it can be lower than the number of entries in
// mActive.
int TweenRunner::ActiveCount() const { return mLiveCount; }

TweenHandle TweenRunner::Start(TweenTarget target, TweenSettings settings, const std::array<float, 4>& to,
                               const std::array<float, 4>* from, Tween** outTween) {
    *outTween = nullptr;
    // Records killed during the current tick are not free yet, so a start can be refused while
    // ActiveCount is below Capacity.
    if (mFreeRecords.empty()) {
        if (!mbPoolFullLogged) {
            Log::Warning("TweenRunner: every tween record is in use, tween dropped");
            // One warning per full spell; Compact clears the flag once it frees a record.
            mbPoolFullLogged = true;
        }
        return {};
    }
    const std::uint32_t index = mFreeRecords.back();
    mFreeRecords.pop_back();
    Tween& tween = mPool[index];
    tween.Begin(target, std::move(settings), to, from);
    // Record 4 at generation 7 becomes {5, 7}; the added 1 keeps record 0 distinct from the null
    // handle.
    const TweenHandle handle{index + 1, mGenerations[index]};
    mActive.push_back(handle);
    ++mLiveCount;
    *outTween = &tween;
    return handle;
}

Tween* TweenRunner::Resolve(TweenHandle handle) {
    return const_cast<Tween*>(static_cast<const TweenRunner*>(this)->Resolve(handle));
}

const Tween* TweenRunner::Resolve(TweenHandle handle) const {
    if (handle.IsNull() || handle.index1 > mPool.size()) return nullptr;
    const std::uint32_t index = handle.index1 - 1;
    const Tween& tween = mPool[index];
    // The killed flag rules out free records, and the generation rules out a later tween in the
    // same record.
    if (tween.IsKilled() || mGenerations[index] != handle.generation) return nullptr;
    return &tween;
}

// The handle must resolve on entry: nothing here checks it before indexing.
void TweenRunner::End(TweenHandle handle, bool bComplete) {
    const std::uint32_t index = handle.index1 - 1;
    if (bComplete) {
        mPool[index].Complete(mScene);
        // Going on would bump the generation and lower mLiveCount a second time for one tween.
        if (!Resolve(handle)) return;  // its own callback ended it already
    }
    mPool[index].MarkKilled();
    // Wrapping past the largest value skips 0, the generation of a default handle.
    if (++mGenerations[index] == 0) mGenerations[index] = 1;
    --mLiveCount;
}

void TweenRunner::Leave() {
    if (--mBusyDepth == 0) Compact();
}

// Runs only at depth zero, when no loop is walking the list and no tween callback is on the stack,
// so Release may destroy the callbacks.
void TweenRunner::Compact() {
    // Each killed record has exactly one entry here: records are reused only after this runs.
    const auto dead = std::remove_if(mActive.begin(), mActive.end(), [this](const TweenHandle& handle) {
        // The predicate also frees records, which works because remove_if calls it once per entry
        // and keeps the survivors in order.
        if (Resolve(handle)) return false;
        mPool[handle.index1 - 1].Release();
        mFreeRecords.push_back(handle.index1 - 1);
        return true;
    });
    // At least one record came free, so the next time the pool fills up is logged again.
    if (dead != mActive.end()) mbPoolFullLogged = false;
    mActive.erase(dead, mActive.end());
}

} // namespace Engine
