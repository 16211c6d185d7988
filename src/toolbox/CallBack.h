// An argument-less callback that may hold several targets, called in the order added.
#pragma once

#include <functional>
#include <vector>

namespace Tinmoth::Toolbox {

class CallBack {
public:
    using Target = std::function<void()>;

    CallBack() = default;
    CallBack(Target target) { AddListener(std::move(target)); }

    void AddListener(Target target) {
        if (target) mTargets.push_back(std::move(target));
    }
    void RemoveAllListeners() { mTargets.clear(); }
    bool Empty() const { return mTargets.empty(); }
    size_t Count() const { return mTargets.size(); }

    void Invoke() const {
        // Index loop: a target may add listeners while we run.
        for (size_t i = 0; i < mTargets.size(); ++i) mTargets[i]();
    }
    void operator()() const { Invoke(); }

private:
    std::vector<Target> mTargets;
};

} // namespace Tinmoth::Toolbox
