// Writes tests/data/metrics/metrics_v{2,3,4}.bin from our own encoder when
// FROSTRUN_WRITE_METRICS_FIXTURES=1 is set; otherwise checks that the committed
// bytes are still what the encoder writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "run/MetricsFixtures.h"

using Frostrun::MetricsSaveFile;

TEST(MetricsFixtures, CommittedBytesMatchTheEncoder) {
    bool bWrite = std::getenv("FROSTRUN_WRITE_METRICS_FIXTURES") != nullptr;
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        std::string bytes = MetricsSaveFile::Encode(FrostrunTest::FixtureRecord(version));
        if (bWrite) std::ofstream(FrostrunTest::FixturePath(version), std::ios::binary | std::ios::trunc) << bytes;
        std::ifstream in(FrostrunTest::FixturePath(version), std::ios::binary);
        ASSERT_TRUE(in) << "missing fixture; run once with FROSTRUN_WRITE_METRICS_FIXTURES=1";
        std::string committed((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(committed, bytes);
    }
}
