// Counters of things the rider does in a row: the base counts, the log-hop
// counter scores each bounce off the log-hop ladder. The rider owns a
// LogCounter and empties it on every ground contact and at each run start.
#pragma once

#include <functional>

namespace Frostrun {

class PointScale;

class TrickCounter {
public:
    virtual ~TrickCounter() = default;
    virtual void Add(int n) { mValue += n; }
    void Reset() { mValue = 0; }
    int Value() const { return mValue; }

protected:
    int mValue = 0;
};

class LogCounter : public TrickCounter {
public:
    // points: the log-hop ladder's value for this bounce (0 past an empty ladder); n: bounces added.
    using Scored = std::function<void(int points, int n)>;

    // Neither is owned; a null ladder scores 0 points, an empty sink hears nothing.
    void SetLadder(const PointScale* ladders) { mLadders = ladders; }
    void SetScored(Scored sink) { mScored = std::move(sink); }

    // Counts n bounces and scores the ladder value of the new count.
    void Add(int n) override;
    int LastPoints() const { return mLastPoints; }

private:
    const PointScale* mLadders = nullptr; // null: no ladder loaded
    Scored mScored;                       // empty: nobody listens
    int mLastPoints = 0;                  // what the last bounce scored
};

} // namespace Frostrun
