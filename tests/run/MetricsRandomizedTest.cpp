// Damaged copies of a valid save (cut short, bytes flipped, bytes inserted):
// loading never crashes, and either loads or sets the file aside.
#include <gtest/gtest.h>

#include <random>

#include "FuzzBudget.h"
#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/TempFolder.h"
#include "run/GameMetrics.h"
#include "run/MetricsFixtures.h"

using Frostrun::GameMetrics;
using C = Frostrun::GameMetrics::MetricContainer;

TEST(MetricsRandomized, DamagedSavesLoadOrAreSetAside) {
    Engine::LogCapture capture;
    FrostrunTest::TempFolder temp;
    Frostrun::Platform::DiskDataFolder folder(temp.Path());
    Frostrun::SerializeMetricData record = FrostrunTest::FixtureRecord(4);
    // Forty more scores give the damage more bytes to land in; i = 39 makes world 9, level 4,
    // score 3900.
    for (int i = 0; i < 40; ++i) record.mHighScore->emplace_back(3 + i / 6, 1 + i % 6, 100 * i);
    const std::string valid = Frostrun::MetricsSaveFile::Encode(record);

    // The seed is fixed, so the same sequence of damage comes back on every run.
    std::mt19937 random(20240611u);
    FrostrunTest::FuzzBudget budget(400);
    int loaded = 0, setAside = 0;
    while (budget.Next()) {
        std::string bytes = valid;
        switch (random() % 3) {
        case 0:
            // The new length is 0 to size - 1: a cut loses at least one byte and may leave an
            // empty file, which is checked apart below.
            bytes.resize(random() % bytes.size());
            break;
        case 1:
            // One to four single-bit flips; two may hit the same bit and cancel out.
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
            break;
        default:
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), static_cast<char>(random()));
            break;
        }
        temp.WriteRaw("metrics.bin", bytes);
        GameMetrics store(&folder, nullptr);
        store.SetUnlockSources(FrostrunTest::FixtureCatalogue());
        store.LoadUserMetrics();
        if (bytes.empty()) {
            ASSERT_TRUE(temp.Has("metrics.bin")); // an empty file is only reported
            continue;
        }
        // Where the file ended up tells the two outcomes apart. Damage may still leave a record
        // that decodes, so neither outcome is demanded of a given round.
        if (temp.Has("metrics.bin")) {
            ++loaded;
            int slots = store.GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS);
            ASSERT_GE(slots, 1);
            ASSERT_LE(slots, 3);
        } else {
            ++setAside;
            // The folder is shared by all rounds, so equal bytes also show that an earlier .bad
            // file was replaced.
            ASSERT_EQ(temp.ReadRaw("metrics.bin.bad"), bytes);
            ASSERT_EQ(store.GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 0);
        }
        // Whatever happened, saving works and the result loads.
        ASSERT_TRUE(store.SaveUserMetrics());
        ASSERT_TRUE(Frostrun::MetricsSaveFile::Decode(temp.ReadRaw("metrics.bin")).record);
    }
    EXPECT_GT(setAside, 0);
    EXPECT_GT(loaded + setAside, 0);
}
