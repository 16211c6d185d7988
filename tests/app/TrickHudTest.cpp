// A landed combination reaches the player through the run's HUD: the run
// controller's speech bubble shows the cheer and the score line in the game
// scene's bubble, for its duration.
#include <gtest/gtest.h>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "app/RunScreens.h"
#include "engine/ui/UiText.h"
#include "run/GameWorld.h"
#include "ui/uiWidgetNPCDialog.h"

namespace {

class TrickCheerInGame : public FrostrunTest::GameScene {};

TEST_F(TrickCheerInGame, TheSpeechBubbleShowsTheCheerAndScoreThenGoes) {
    Boot();
    for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
    ASSERT_GT(app->DataLoadCount(), 0);
    ASSERT_TRUE(Frostrun::StartRun(*app, 1, 2).bOk);
    Frostrun::RunScreens* screens = app->Screens();
    ASSERT_NE(screens, nullptr);
    Frostrun::uiWidgetNPCDialog* bubble = screens->SpeechBubble();
    ASSERT_NE(bubble, nullptr);
    Step(1);

    app->gameWorld()->ShowSpeechBubble("Nice Combo!", "Score 300");
    Step(1);
    ASSERT_TRUE(bubble->IsShowing());
    ASSERT_NE(bubble->textName, nullptr);
    ASSERT_NE(bubble->textScore, nullptr);
    EXPECT_EQ(bubble->textName->Text(), "Nice Combo!");
    EXPECT_EQ(bubble->textScore->Text(), "Score 300");
    Step(static_cast<int>(bubble->Duration * 60.0f) + 30);
    EXPECT_FALSE(bubble->IsShowing()) << "it goes after its duration";
}

} // namespace
