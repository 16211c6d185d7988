/*
 * Checks the best score kept per world and level: when a score counts as a new best, what a lookup
 * gives for a level without one, and how plain appends differ from checked sets. The rows of the
 * first test run against one manager, so each builds on the rows above it and their order matters.
 */
#include <gtest/gtest.h>

#include "run/HighScoreManager.h"

using Frostrun::HighScoreManager;
using Frostrun::LevelHighScore;

TEST(HighScores, NewBestRules) {
    struct Step { const char* name; int world, level, score; bool bNewBest; int best; };
    const Step steps[] = {
        {"first score 0 is a new best", 1, 1, 0, true, 0},
        {"equal is not a new best", 1, 1, 0, false, 0},
        {"higher is", 1, 1, 300, true, 300},
        {"the same run reported again is not", 1, 1, 300, false, 300},
        {"lower is not", 1, 1, 299, false, 300},
        {"another level is its own entry", 1, 2, 50, true, 50},
        {"world matters too", 2, 1, 10, true, 10},
    };
    HighScoreManager scores;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(scores.SetHighScore(s.world, s.level, s.score), s.bNewBest);
        EXPECT_EQ(scores.GetHighScore(s.world, s.level), s.best);
    }
    std::vector<LevelHighScore> expected{{1, 1, 300}, {1, 2, 50}, {2, 1, 10}};
    EXPECT_EQ(scores.HighScoreList(), expected); // first-score order, one entry per level
}

TEST(HighScores, LookupsOfLevelsWithoutScores) {
    HighScoreManager scores;
    EXPECT_EQ(scores.GetHighScore(4, 4), 0);
    EXPECT_FALSE(scores.HighScoreExists(4, 4));
    // Starts with values that no lookup here could produce, so a failed lookup that wrote to the
    // entry would show.
    LevelHighScore entry(9, 9, 9);
    EXPECT_FALSE(scores.GetHighScore(4, 4, entry));
    EXPECT_EQ(entry, LevelHighScore(9, 9, 9));
    scores.SetHighScore(4, 4, 12);
    EXPECT_TRUE(scores.GetHighScore(4, 4, entry));
    EXPECT_EQ(entry, LevelHighScore(4, 4, 12));
}

TEST(HighScores, AddAppendsWithoutCheckingAndLookupFindsTheFirst) {
    HighScoreManager scores;
    scores.AddHighScore(1, 1, 100);
    scores.AddHighScore(1, 1, 900);
    EXPECT_EQ(scores.HighScoreList().size(), 2u);
    EXPECT_EQ(scores.GetHighScore(1, 1), 100);
    EXPECT_TRUE(scores.SetHighScore(1, 1, 200)); // beats the first entry, which it updates
    EXPECT_EQ(scores.HighScoreList()[0].Score, 200);
    EXPECT_EQ(scores.HighScoreList()[1].Score, 900);
    // The copy is taken before Clear and keeps both entries, so the two managers share no list.
    HighScoreManager copy(scores);
    scores.Clear();
    EXPECT_TRUE(scores.HighScoreList().empty());
    EXPECT_EQ(copy.HighScoreList().size(), 2u);
}
