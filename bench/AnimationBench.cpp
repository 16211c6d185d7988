/*
 * Times whole runtime frames in which 100 objects play keyframed clips on five children each.
 * RigFields builds the two-state animation set-up as JSON text, which the benchmark parses once
 * and gives to every animator. The timed loop then flips a bool parameter on a tenth of them from
 * time to time and steps the runtime. Building the scene and running a first frame happen before
 * the timing starts.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Json.h"

namespace {

// Five parts, each bobbing and turning in a loop ("Run") or swinging once ("Wave").
std::string RigFields() {
    // Both strings grow in step, two tracks per part. The comma inside each pair is part of the
    // text and the one between parts is added from the second part on, so neither list ends in a
    // comma that would break the JSON.
    std::string runTracks;
    std::string waveTracks;
    for (int i = 0; i < 5; ++i) {
        const std::string path = "Part" + std::to_string(i);
        if (i > 0) {
            runTracks += ",";
            waveTracks += ",";
        }
        runTracks += R"({"path": ")" + path + R"(", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0], "ease": "InOutSine"}, {"time": 0.5, "value": [0, 0.3, 0], "ease": "InOutSine"}, {"time": 1, "value": [0, 0, 0]}]},)" +
                     R"({"path": ")" + path + R"(", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]})";
        waveTracks += R"({"path": ")" + path + R"(", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, -30], "ease": "OutBack"}, {"time": 0.8, "value": [0, 0, 30]}]},)" +
                      R"({"path": ")" + path + R"(", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.8, "value": [1.2, 1.2, 1.2]}]})";
    }
    // The two states lead to each other on opposite values of the same parameter, so flipping one
    // bool moves an animator across and flipping it again brings it back.
    return R"({"parameters": [{"name": "wave", "type": "bool"}],
               "states": [
                 {"name": "Run", "clip": {"loop": true, "tracks": [)" + runTracks + R"(]},
                  "transitions": [{"to": "Wave", "duration": 0.2, "conditions": [{"parameter": "wave"}]}]},
                 {"name": "Wave", "clip": {"loop": true, "tracks": [)" + waveTracks + R"(]},
                  "transitions": [{"to": "Run", "duration": 0.2, "conditions": [{"parameter": "wave", "value": false}]}]}
               ]})";
}

} // namespace

// One frame of 100 animated models, five animated children each; every tenth model is
// in the middle of a cross-fade, as a busy course with pickups and flags would have.
static void BM_AnimatorFrame100x5(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Engine::Scene& scene = runtime.GetScene();
    const auto fields = Engine::JsonReader::Parse(RigFields());
    // SkipWithError only marks the benchmark as failed and does not leave the function, so the
    // return is needed before the missing value is used.
    if (!fields.value) {
        state.SkipWithError("bench fields are not JSON");
        return;
    }
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject* root = scene.CreateGameObject("Model");
        // The object stays inactive while it is put together, so it first becomes active with its
        // five children and the animator's fields in place.
        root->SetActive(false);
        for (int k = 0; k < 5; ++k) scene.CreateGameObject("Part" + std::to_string(k), root);
        auto* animator = root->AddComponent<Engine::Animator>();
        animator->ReadFields(*fields.value);
        root->SetActive(true);
        // Start values run from 0 to 0.99, for example 0.25 for model 25, so the models are not
        // all at the same point of the clip.
        animator->Play("Run", static_cast<float>(i) / 100.0f);
        animators.push_back(animator);
    }
    runtime.RunFrame();
    int frame = 0;
    for (auto _ : state) {
        // Every tenth model flips its flag every 30 frames, so fades keep running.
        if (++frame % 30 == 0)
            for (std::size_t i = 0; i < animators.size(); i += 10)
                animators[i]->SetBool("wave", !animators[i]->GetBool("wave"));
        runtime.RunFrame();
    }
    // This is the count of the last frame alone, not an average over the run.
    state.counters["allocations/frame"] = static_cast<double>(runtime.LastFrameAllocations());
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorFrame100x5);
