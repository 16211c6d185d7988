// Runs every tween of the game from a fixed pool of records: starts them, ticks them once a
// frame on scaled or real time, and ends them by handle, by target or all at once. The
// application owns one; the frame loop calls Update; UI and game code start tweens on it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSettings.h"

namespace Engine {

class Scene;

class TweenRunner {
public:
    static constexpr int DEFAULT_CAPACITY = 1024;

    // Object targets are looked up in scene on every tick. The pool holds capacity tweens at
    // once; when every record is busy a start is refused (logged) and returns a null handle.
    explicit TweenRunner(Scene& scene, int capacity = DEFAULT_CAPACITY);
    ~TweenRunner(); // stops being Current()
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // ---- The game's runner: the application sets it; screens and behaviours start their
    // tweens on it. Null when there is none.
    static TweenRunner* Current();
    static void SetCurrent(TweenRunner* runner);

    // ---- Once per frame: seconds of game time (scaled) and of real time. Tweens step in the
    // order they started; those started during the tick (in callbacks) step first on the next one.
    void Update(float deltaScaled, float deltaUnscaled);

    // ---- Starting. "To" tweens read the start value when their delay has passed. Pointer
    // targets must outlive the tween, or be killed by key (their address) first.
    TweenHandle FloatTo(float& value, float to, TweenSettings settings = {});
    TweenHandle FloatFromTo(float& value, float from, float to, TweenSettings settings = {});
    // Hands each value to setter: for properties behind calls (an image's alpha, a volume).
    TweenHandle Value(float from, float to, std::function<void(float)> setter, TweenSettings settings = {});
    // The same for three values at once: the ends live in the tween, so a setter that only
    // names its target (two words) fits std::function's own buffer and starts allocate nothing.
    TweenHandle Vector(const Vec3& from, const Vec3& to, std::function<void(const Vec3&)> setter,
                       TweenSettings settings = {});
    TweenHandle ColorTo(Color& color, const Color& to, TweenSettings settings = {});
    TweenHandle AlphaTo(Color& color, float to, TweenSettings settings = {});
    // Object tweens end untouched when the object is gone; Space::Self is the local value.
    TweenHandle MoveTo(GameObjectId object, const Vec3& to, Space space = Space::Self, TweenSettings settings = {});
    TweenHandle RotateTo(GameObjectId object, const Quat& to, Space space = Space::Self, TweenSettings settings = {});
    TweenHandle ScaleTo(GameObjectId object, const Vec3& to, TweenSettings settings = {});

    // ---- Ending. A killed tween fires no more callbacks, unless bComplete jumps it to its end
    // first (with onUpdate and onComplete). Safe inside tween callbacks.
    void Kill(TweenHandle handle, bool bComplete = false);
    // Tweens on the object or guarded by it; returns how many ended.
    int KillTarget(GameObjectId object, bool bComplete = false);
    // Tweens whose key (or pointer target, when no key was given) is key.
    int KillTarget(const void* key, bool bComplete = false);
    void KillAll();

    // ---- State
    bool IsActive(TweenHandle handle) const;
    int ActiveCount() const;
    int Capacity() const { return static_cast<int>(mPool.size()); }

private:
    // Takes a free record and starts it; null handle (logged) when the pool is full.
    TweenHandle Start(TweenTarget target, TweenSettings settings, const std::array<float, 4>& to,
                      const std::array<float, 4>* from, Tween** outTween);
    Tween* Resolve(TweenHandle handle);
    const Tween* Resolve(TweenHandle handle) const;
    // Marks a live tween ended (after jumping it to its end when asked).
    void End(TweenHandle handle, bool bComplete);
    template <class Match>
    int KillWhere(Match match, bool bComplete);
    // Leaves an Update or kill; the outermost one compacts.
    void Leave();
    // Frees killed records and drops their entries from the active list (order kept).
    void Compact();

    Scene& mScene;
    std::vector<Tween> mPool;                    // fixed size: records never move, so callbacks may start tweens
    std::vector<std::uint32_t> mGenerations;     // per record; bumped when its tween ends, never 0
    std::vector<std::uint32_t> mFreeRecords;     // indices, taken from the back
    std::vector<TweenHandle> mActive;            // in start order; killed ones stay until Compact
    int mLiveCount = 0;
    int mBusyDepth = 0;                          // Updates and kills under way: records are freed when it drops to 0
    bool mbPoolFullLogged = false;
};

} // namespace Engine
