// A course scrolling at a steady speed allocates nothing once the pool's copies have
// all been used: the real binary, headless, with --stats over the run's second half.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Json.h"
#include "integration/HeadlessGame.h"

namespace {

using FrostrunTest::HeadlessRun;
using FrostrunTest::Quote;
using FrostrunTest::RunResult;

struct SteadyCourse {
    const char* name;
    const char* level;  // "WORLD LEVEL"
    const char* speed;  // course units per second
    int frames;         // the first half warms up: every pooled copy is laid at least once
    float minTravelled; // course units by the end of the warm-up, so a course that never moved cannot pass
};

class SteadyCourseRun : public HeadlessRun, public ::testing::WithParamInterface<SteadyCourse> {};

TEST_P(SteadyCourseRun, AllocatesNothingPerFrame) {
    const SteadyCourse& c = GetParam();
    SCOPED_TRACE(c.name);
    // The dump allocates, so it goes in the warm-up half, which --stats leaves out.
    const int warmUp = c.frames * 2 / 5;
    const std::string script = std::string("frames 10\nlevel ") + c.level + "\nspeed " + c.speed + "\nframes " +
                               std::to_string(warmUp) + "\ndump course course.json\nframes " +
                               std::to_string(c.frames - warmUp) + "\n";
    // A fixed step: how far the course gets (and so which templates are first laid
    // in the measured half) must not depend on how busy the machine is. Frames of
    // 0.05 s keep the run short; the course moves the same distance per second.
    RunResult r = Run(script, "--fixed-dt 0.05 --stats " + Quote(folder / "stats.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find(std::string("level ") + c.level + " started"), std::string::npos) << r.output;

    auto course = Engine::JsonReader::Parse(folder.ReadRaw("data/course.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(course.value) << folder.ReadRaw("data/course.json");
    EXPECT_GE(Engine::JsonReader::GetFloat(*course.value, "travelled", -1), c.minTravelled);

    auto stats = Engine::JsonReader::Parse(folder.ReadRaw("stats.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(stats.value) << folder.ReadRaw("stats.json");
    EXPECT_GE(Engine::JsonReader::GetInt(*stats.value, "steady_frames"), c.frames / 2);
    EXPECT_EQ(Engine::JsonReader::GetFloat(*stats.value, "allocations_per_frame", -1), 0.0f)
        << folder.ReadRaw("stats.json");
}

// Aurora's Yeti Hollow and Frostpine's endless level, whose planes are chosen by distance.
const SteadyCourse STEADY_COURSES[] = {
    {"YetiHollow", "3 4", "24", 2700, 1000.0f},
    {"FrostpineEndless", "1 8", "26", 9400, 2000.0f},
};

INSTANTIATE_TEST_SUITE_P(Levels, SteadyCourseRun, ::testing::ValuesIn(STEADY_COURSES),
                         [](const ::testing::TestParamInfo<SteadyCourse>& info) { return info.param.name; });

} // namespace
