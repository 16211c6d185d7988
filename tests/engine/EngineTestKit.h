// Shared pieces for the engine tests: a journal that components write their
// life-cycle calls to, a recording component, and a runtime at a fixed delta.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace EngineTest {

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

// Writes "<label>.<Call>" for every life-cycle call it receives.
class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string label,
             Engine::Tick ticks = Engine::Tick::Update | Engine::Tick::LateUpdate | Engine::Tick::FixedUpdate)
        : mJournal(journal), mLabel(std::move(label)) {
        SetTicks(ticks);
    }
    void Awake() override { mJournal.Add(mLabel + ".Awake"); }
    void OnEnable() override { mJournal.Add(mLabel + ".OnEnable"); }
    void Start() override { mJournal.Add(mLabel + ".Start"); }
    void FixedUpdate() override { mJournal.Add(mLabel + ".FixedUpdate"); }
    void Update() override { mJournal.Add(mLabel + ".Update"); }
    void LateUpdate() override { mJournal.Add(mLabel + ".LateUpdate"); }
    void OnDisable() override { mJournal.Add(mLabel + ".OnDisable"); }
    void OnDestroy() override { mJournal.Add(mLabel + ".OnDestroy"); }
    void OnApplicationPause(bool bPaused) override { mJournal.Add(mLabel + (bPaused ? ".Pause" : ".Unpause")); }
    void OnApplicationQuit() override { mJournal.Add(mLabel + ".Quit"); }

private:
    Journal& mJournal;
    std::string mLabel;
};

// A runtime stepping exactly one physics step per frame (0.02 s frames).
inline std::unique_ptr<Engine::Runtime> MakeFixedRuntime(double frameDelta = 0.02) {
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->Clock().SetFixedFrameDelta(frameDelta);
    return runtime;
}

} // namespace EngineTest
