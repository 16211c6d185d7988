// AppMain's named tuning values: what the debug screen and the saved tuning
// file can change on the controller and its managers.
#include "app/AppMain.h"

#include "app/TuningManager.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/GiftManager.h"
#include "progression/LevelInfo.h"
#include "progression/UnlockList.h"
#include "progression/WorldInfo.h"
#include "rider/Avatar.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/HighScoreManager.h"
#include "server/Server.h"
#include "services/NotificationManager.h"
#include "toolbox/PlayerPrefUtils.h"
#include "track/InfiniteTreadmill.h"
#include "ui/ScreenServices.h"
#include "services/GameCenter.h"

namespace Frostrun {

// ---------------------------------------------------------------------------
// Tuning
// ---------------------------------------------------------------------------

bool AppMain::AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange) {
    // False also means that the manager does not exist yet. The && stops there, so onChange is
    // neither moved nor registered before SetupTuningVariables has run.
    return mTuningManager && mTuningManager->AddTuningVariable(name, initialValue, std::move(onChange));
}

// Safe to call before SetupTuningVariables: with no manager the caller's fallback comes back.
float AppMain::TuningValue(std::string_view name, float fallback) const {
    return mTuningManager ? mTuningManager->GetValue(name, fallback) : fallback;
}

// Registers each value with a starting number, mostly read from the live state so that the entry
// begins in step with the game, and a callback that writes a change back. Every value is a float,
// so switches are stored as 1 or 0. The callbacks receive no argument and look their value up by
// name, so the name inside a callback must match the registered one exactly.
void AppMain::SetupTuningVariables() {
    // Has to come first: AddTuningValue refuses everything until the manager exists. Running this
    // method again would replace the manager and drop whatever had been registered with the old
    // one.
    mTuningManager = std::make_unique<TuningManager>(Data());
    TuningManager& t = *mTuningManager;
    // Both helpers capture this, not the local reference t, because copies of them live on in
    // callbacks that run after this method has returned.
    auto value = [this](const char* name) { return mTuningManager->GetValue(name); };
    // Only exactly 1 counts as on; 0.5 or 2 reads as off.
    auto on = [this](const char* name) { return mTuningManager->GetValue(name) == 1.0f; };
    using K = TuningKind;

    // Screen widgets (the HUD's analog pad) register through the screen services.
    ScreenServices& screens = ScreenServices::Current();
    // These two closures outlive this call and hold a plain pointer to the controller, so they
    // must not be called once it is gone. They test the manager on each call, as AddTuningValue
    // and TuningValue do.
    screens.addTuningVariable = [this](std::string_view name, float initial, std::function<void()> onChanged) {
        return mTuningManager && mTuningManager->AddTuningVariable(name, initial, std::move(onChanged));
    };
    screens.tuningValue = [this](std::string_view name, float fallback) {
        return mTuningManager ? mTuningManager->GetValue(name, fallback) : fallback;
    };
    // The run controller's, then the rider's (before the saved file is applied below).
    if (GameWorld* world = gameWorld()) {
        // The callback asks gameWorld() again and does not capture world, since by the time a
        // value changes the run controller may be absent or a different one.
        t.AddTuningVariable("God Mode Enable", world->GodMode() ? 1.0f : 0.0f, [this, value] {
            if (GameWorld* w = gameWorld()) w->OnGodModeEnable(value("God Mode Enable"));
        });
        t.AddTuningVariable("Touch Control Scheme", 1.0f, [this, value] {
            if (GameWorld* w = gameWorld()) w->onControlSchemeSwitch(value("Touch Control Scheme"));
        });
        t.AddTuningVariable("Avatar Gimbal Debug", world->EnableTestVisuals ? 1.0f : 0.0f, [this, value] {
            if (GameWorld* w = gameWorld()) w->onTestVisualsChanged(value("Avatar Gimbal Debug"));
        });
        // Kept for saved tuning files; the camera button flips the view.
        t.AddTuningVariable("Flip Cameras", 0.0f, [] {});
        if (Avatar* rider = world->avatar()) rider->RegisterTuning();
    }

    if (Frostrun::InfiniteTreadmill* treadmill = Treadmill()) {
        // Looks the treadmill up again when the value changes, for the same reason as the run
        // controller above.
        t.AddTuningVariable("MaxTreadmillSpeed", treadmill->MaxSpeed, [this, value] {
            if (Frostrun::InfiniteTreadmill* tm = Treadmill()) tm->OnSpeedUpdated(value("MaxTreadmillSpeed"));
        });
    }

    // Shared by both swipe values: whichever one changes, both fields are read again, so they
    // always match the manager.
    auto rereadSwipe = [this, value] {
        swipeMinDistance = value("Swipe Min Distance");
        swipeAllowedVariance = value("Swipe Variance");
    };
    t.AddTuningVariable("Swipe Min Distance", swipeMinDistance, rereadSwipe);
    t.AddTuningVariable("Swipe Variance", swipeAllowedVariance, rereadSwipe);
    t.AddTuningVariable("Display Jump Graph", ShowJumpGraph ? 1.0f : 0.0f,
                        [this, on] { ShowJumpGraph = on("Display Jump Graph"); });
    t.AddTuningVariable("Display Player Grid Pos", ShowPlayerPosition ? 1.0f : 0.0f,
                        [this, on] { ShowPlayerPosition = on("Display Player Grid Pos"); });
    // Entries of kind Action do something once instead of holding a setting. The kind marks what
    // loading a saved tuning file must not set off, here the deletion of the player's data.
    t.AddTuningVariable("Delete User Data", 0.0f, [this] { DeleteUserData(); }, K::Action);
    t.AddTuningVariable("Send Local Note Test", 0.0f, [this] {
        if (mNotificationManager) mNotificationManager->onTestLocalNotification();
    }, K::Action);
    t.AddTuningVariable("Print Local Notifications", 0.0f, [this] {
        if (mNotificationManager) mNotificationManager->PrintAllLocalNotifications();
    }, K::Action);
    // Gives each level of every world its own target score as high score, whatever number was
    // entered. Needs both the map and the metrics, and does nothing if either is absent.
    t.AddTuningVariable("Unlock All Levels", 0.0f, [this] {
        if (!mGameMap || !mMetrics) return;
        for (const WorldInfo& world : mGameMap->Worlds())
            for (const LevelInfo& level : world.Levels())
                mMetrics->HighScores().SetHighScore(world.ID(), level.ID(), level.TargetScore());
    }, K::Action);
    t.AddTuningVariable("Score All Levels", 0.0f, TuningCallback{});
    t.AddTuningVariable("Delete All After Level", mbDeleteObjectsAfterLevel ? 1.0f : 0.0f,
                        [this, on] { mbDeleteObjectsAfterLevel = on("Delete All After Level"); });
    // The callbacks below use mServerMan without testing it again, so it has to stay in place for
    // as long as these entries can change.
    if (mServerMan) {
        // A saved file holds these too; re-running the data load (or emptying the
        // cache) for a value that did not change would start a second chain at launch.
        t.AddTuningVariable("Use Server Data", mServerMan->UseServerData() ? 1.0f : 0.0f, [this, on] {
            bool bOn = on("Use Server Data");
            if (bOn == mServerMan->UseServerData()) return;
            // The new setting goes in before the manifest is started again, so that the reload
            // works under it.
            mServerMan->SetUseServerData(bOn);
            InitServerManifest();
        });
        t.AddTuningVariable("Dev Server", mServerMan->DevMode() ? 1.0f : 0.0f, [this, on] {
            bool bOn = on("Dev Server");
            if (bOn == mServerMan->DevMode()) return;
            mServerMan->SetDevMode(bOn); // empties the download cache
            InitServerManifest();
        });
    }
    Platform::PreferenceStore* prefs = Prefs();
    // Without a preference store the tutorial counts as not played.
    float played = prefs ? static_cast<float>(prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0)) : 0.0f;
    t.AddTuningVariable("Set Played Tutorial", played, [this, value] {
        // The cast drops the fraction, so 0.9 is stored as 0 and 1.7 as 1.
        if (Platform::PreferenceStore* p = Prefs())
            p->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, static_cast<int>(value("Set Played Tutorial")));
        // Runs even when there is no preference store to write to.
        StartGiftTimer();
    }, K::Action); // a saved file would otherwise undo the player's finished tutorial at every launch
    t.AddTuningVariable("Toggle Save Gift Time", mbToggleGiftTime ? 1.0f : 0.0f, [this, on] {
        // The flag is kept even without a gift manager. With one, switching on saves the gift time
        // and switching off loads it.
        mbToggleGiftTime = on("Toggle Save Gift Time");
        if (!mGiftManager) return;
        if (mbToggleGiftTime) mGiftManager->SaveGiftTime();
        else mGiftManager->LoadGiftTime();
    });
    t.AddTuningVariable("Reset Achievements", mbResetAchievements ? 1.0f : 0.0f,
                        [this, on] {
                            // Only switching on resets; going back to 0 just clears the flag.
                            mbResetAchievements = on("Reset Achievements");
                            if (mbResetAchievements && mGameCenter) mGameCenter->ResetAchievements();
                        },
                        K::Action); // loading a file saved with it on would wipe earned achievements
    t.AddTuningVariable("Free Boost Spins", mbDebugFreeSpin ? 1.0f : 0.0f,
                        [this, on] { mbDebugFreeSpin = on("Free Boost Spins"); });
    t.AddTuningVariable("Tune Swipe Vel", mSwipeMaxVelocity,
                        [this, value] { mSwipeMaxVelocity = value("Tune Swipe Vel"); });
    // As with the server entries, these callbacks rely on mMetrics staying in place after
    // registration.
    if (mMetrics) {
        t.AddTuningVariable("Reset Char Unlock", 0.0f, [this, value] {
            // Tests for 1 so that setting the entry back to 0 does not reset the unlocks a second
            // time.
            if (value("Reset Char Unlock") == 1.0f) mMetrics->UnlockedCharacters().ResetUnlocks();
        }, K::Action);
        t.AddTuningVariable("Override Unlock", mMetrics->UnlockedCharacters().OverrideLock() ? 1.0f : 0.0f,
                            [this, on] { mMetrics->UnlockedCharacters().SetOverrideLock(on("Override Unlock")); });
        t.AddTuningVariable("Reset Spinner Block", 0.0f, [this, value] {
            if (value("Reset Spinner Block") != 1.0f) return;
            mMetrics->ResetSpinnerBlocks();
            // Saved at once, so the cleared blocks do not depend on a later save.
            mMetrics->SaveUserMetrics();
        }, K::Action);
    }

    // Stays last: by now the entries above have their callbacks, so a value from the file can
    // replace a starting number and reach the game.
    t.LoadTuningFile(TuningManager::TUNING_SAVEFILE);
}
} // namespace Frostrun
