#include "app/LevelFlythrough.h"

#include "app/AppMain.h"
#include "app/LevelStart.h"
#include "track/InfiniteTreadmill.h"

namespace Frostrun {

void LevelFlythrough::Update() {
    AppMain* app = AppMain::global;
    if (mbFailed || !app) return;
    InfiniteTreadmill* treadmill = app->Treadmill();
    if (!mbStarted) {
        if (app->DataLoadCount() == 0) return; // the data chain is still running
        auto level = FindLevelOfFile(*app, mLevelFile);
        mbStarted = StartLevel(*app, level ? level->first : 0, level ? level->second : 0, mLevelFile).bOk;
        mbFailed = !mbStarted;
        // The course flies by on its own: the rider steps out.
        if (mbStarted) app->SetScriptedRide(true);
        return;
    }
    if (treadmill) treadmill->CurrentSpeed = treadmill->MaxSpeed;
}

} // namespace Frostrun
