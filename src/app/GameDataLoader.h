// The game-data load chain of the application controller: the connectivity
// probe, the server manifest, the downloads it asks for, and the data load that
// hands the nine data sets to their managers. AppMain owns it and the managers it
// fills; its routines run on AppMain's component, so they stop with it.
//
// Start-up never waits on the network: the cached or built-in data loads at once,
// then the manifest is asked for in the background. A newer data set is downloaded
// into the cache and applied only at a moment that interrupts nothing: while the
// screens are at the main menu (never in a run, a selection or a purchase). The
// check on resume works the same way.
#pragma once

#include <functional>
#include <optional>

#include "engine/resources/Json.h"
#include "engine/routines/Routine.h"

namespace VelmoraServer { class Manifest; }

namespace Frostrun {

class AppMain;

class GameDataLoader {
public:
    explicit GameDataLoader(AppMain& owner) : mApp(owner) {}
    GameDataLoader(const GameDataLoader&) = delete;
    GameDataLoader& operator=(const GameDataLoader&) = delete;

    // --- the chain --------------------------------------------------------------
    // Starts the internet probe; its answer reaches the server client later.
    bool IsOnline();
    void InitServerManifest();
    void InitGameDataFromManifest();
    Engine::Routine LoadServerFiles(VelmoraServer::Manifest diffManifest, std::function<void()> serverLoadDoneCallback);
    void UpdateGameDataOnAppResume();

    // --- the data load ----------------------------------------------------------
    void LoadGameData();
    void GameMapInitFinish();
    // The text of a data set: the downloaded copy when it parses, else the built-in one.
    std::optional<Engine::Json> LoadDataSet(const char* name);

    int DataLoadCount() const { return mDataLoadCount; }
    // A manifest check is under way, or its newer data waits for the main menu.
    bool IsServerCheckPending() const { return mbCheckPending; }
    // Newer data is in the cache and waits for a moment that interrupts nothing.
    bool IsNewDataWaiting() const { return mbNewDataWaiting; }
    // True where newer data may replace what is in use: at the main menu.
    bool IsQuietMoment() const;

private:
    // The cached or built-in data at once, then the check.
    Engine::Routine StartUp();
    // The manifest from the server, the changed files into the cache, then the
    // reload at the next quiet moment.
    // bSaveGiftFirst: store the gift countdown before the reload (a resume's check).
    Engine::Routine CheckServerData(bool bSaveGiftFirst);

    AppMain& mApp;         // owns us
    int mDataLoadCount = 0; // finished data loads since start-up
    bool mbCheckPending = false;
    bool mbNewDataWaiting = false;
};

} // namespace Frostrun
