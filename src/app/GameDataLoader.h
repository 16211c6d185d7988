// The game-data load chain of the application controller: the connectivity
// probe, the server manifest, the downloads it asks for, and the data load that
// hands the nine data sets to their managers. AppMain owns it and the managers it
// fills; its routines run on AppMain's component, so they stop with it.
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

private:
    AppMain& mApp;         // owns us
    int mDataLoadCount = 0; // finished data loads since start-up
};

} // namespace Frostrun
