/*
 * Loads the game's data sets and hands them to the managers that AppMain holds, first from the
 * cache or the built-in files and later again if the server has newer ones. InitServerManifest
 * starts the chain: StartUp loads what is there, then CheckServerData fetches the manifest, brings
 * the cache up to date and repeats the load at the main menu. Each load runs through LoadGameData,
 * whose steps depend on their order because later managers keep pointers to earlier ones. The two
 * flags and the load counter tell other code how far the chain has come.
 */
#include "app/GameDataLoader.h"

#include <string>
#include <utility>

#include "app/AppMain.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/GiftManager.h"
#include "run/GameMetrics.h"
#include "server/Manifest.h"
#include "server/Server.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "track/InfiniteTreadmill.h"
#include "ui/ScreenServices.h"
#include "ui/uiMainMenu.h"

namespace Frostrun {

namespace {
// The scene's main menu, hidden or not; null before the game scene is loaded.
uiMainMenu* SceneMainMenu() {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) return nullptr;
    // The first menu found in root order wins. Destroyed roots are passed over because they can
    // still be listed here.
    for (Engine::GameObject* root : scene->Roots())
        if (uiMainMenu* menu = root->IsDestroyed() ? nullptr : root->GetComponentInChildren<uiMainMenu>(true)) return menu;
    return nullptr;
}
} // namespace

// The return value is a constant, not the probe's answer, which arrives in the callback some time
// later. The callback tests mServerMan again since it runs after this function has returned.
bool GameDataLoader::IsOnline() {
    if (mApp.mServerMan) mApp.StartRoutine(mApp.mServerMan->HasInternet([this](bool bOnline) {
        if (mApp.mServerMan) mApp.mServerMan->SetIsOnline(bOnline);
    }));
    return false;
}

void GameDataLoader::InitServerManifest() {
    if (!mApp.mServerMan) {
        // No data folder: nothing can be cached, the built-in data serves.
        InitGameDataFromManifest();
        return;
    }
    mApp.StartRoutine(StartUp());
}

Engine::Routine GameDataLoader::StartUp() {
    // Next frame, once the controller has found the rider and the treadmill the load wires.
    co_await Engine::NextFrame();
    // What the cache holds (its manifest says which versions) serves until the check is done.
    LoadGameData();
    co_await CheckServerData(false);
}

// Also the condition CheckServerData polls once a frame before it replaces data in use.
bool GameDataLoader::IsQuietMoment() const { return mApp.GetCurrentUIState() == AppState::MainMenu; }

Engine::Routine GameDataLoader::CheckServerData(bool bSaveGiftFirst) {
    // Stays set through the download and the wait for the main menu, so a resume in that time
    // starts no second check.
    mbCheckPending = true;
    // Remains empty if the text callback never runs, and then the data in use stays. The callback
    // writes to this local by reference, which holds because the routine is suspended here until
    // the request is over.
    std::optional<std::string> manifest;
    co_await mApp.mServerMan->GetServerFile(VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL,
                                            VelmoraServer::Server::MANIFEST_FILE,
                                            [&manifest](const std::string& text, bool) { manifest = text; }, nullptr);
    if (manifest) {
        mApp.mServerMan->UpdateServerManifest(*manifest);
        VelmoraServer::Manifest diff;
        VelmoraServer::Manifest remove;
        mApp.mServerMan->DiffDiskAndServerManifest(diff, remove);
        // A removal alone is enough for a reload. The download loop then has nothing to fetch, and
        // a data set whose cached copy is gone comes from the built-in files.
        if (!diff.IsEmpty() || !remove.IsEmpty()) {
            mApp.mServerMan->DeleteCachedFiles(remove);
            // No callback here: the reload must wait for the quiet moment below, whereas
            // InitGameDataFromManifest reloads as soon as the downloads end.
            co_await LoadServerFiles(std::move(diff), nullptr);
            mbNewDataWaiting = true;
            while (!IsQuietMoment()) co_await Engine::NextFrame();
            Engine::Log::Info("New game data from the server, applied at the main menu");
            mbNewDataWaiting = false;
            // The running gift countdown is stored so the reload picks it up again.
            if (bSaveGiftFirst) mApp.SaveGiftState();
            LoadGameData();
        }
    }
    mbCheckPending = false;
}

void GameDataLoader::InitGameDataFromManifest() {
    if (!mApp.mServerMan) {
        LoadGameData();
        return;
    }
    VelmoraServer::Manifest diff;
    VelmoraServer::Manifest remove;
    mApp.mServerMan->DiffDiskAndServerManifest(diff, remove);
    mApp.mServerMan->DeleteCachedFiles(remove);
    // The manifest is moved into a by-value parameter, which lives in the routine's own frame. A
    // reference to the local would dangle once this function returns.
    mApp.StartRoutine(LoadServerFiles(std::move(diff), [this] { LoadGameData(); }));
}

Engine::Routine GameDataLoader::LoadServerFiles(VelmoraServer::Manifest diffManifest,
                                                std::function<void()> serverLoadDoneCallback) {
    // One file at a time, and no result is looked at: the callback runs after the last request
    // even if some brought nothing.
    for (const auto& [fileName, entry] : diffManifest.Table()) {
        std::string path = entry.mPath;
        for (char& c : path)
            if (c == '\\') c = '/';
        // Keeps the part before the last slash and puts one slash back: "a\b\c.json" becomes
        // "a/b/". A path without a slash gives "/".
        size_t slash = path.rfind('/');
        std::string folder = (slash == std::string::npos ? std::string() : path.substr(0, slash)) + "/";
        co_await mApp.mServerMan->GetServerFile(folder, fileName, nullptr, nullptr);
    }
    if (serverLoadDoneCallback) serverLoadDoneCallback();
}

std::optional<Engine::Json> GameDataLoader::LoadDataSet(const char* name) {
    std::string fileName = std::string(name) + ".json";
    if (mApp.mServerMan) {
        // An empty string means no cached copy. That case, like a copy that does not parse, goes
        // on to the built-in file.
        std::string cached = mApp.mServerMan->LoadJSONFileFromDisk(VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL, fileName);
        if (!cached.empty()) {
            Engine::JsonParseResult parsed = Engine::JsonReader::Parse(cached, Engine::JsonEscapes::AsWritten);
            if (parsed.value) {
                Engine::Log::Info("Game data " + std::string(name) + " from the download cache");
                return std::move(parsed.value);
            }
            Engine::Log::Warning("Downloaded data set does not parse, using the built-in one: gamedata/" + fileName +
                                 " (" + parsed.error + ")");
        }
    }
    std::optional<std::string> text = Engine::Resources::LoadText("data/" + fileName);
    if (!text) return std::nullopt;
    Engine::Log::Info("Game data " + std::string(name) + " built in");
    // A built-in text that does not parse gives an empty result, just as an absent file does, and
    // LoadGameData then passes null to the manager.
    return Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
}

void GameDataLoader::LoadGameData() {
    auto load = [this](const char* name) { return LoadDataSet(name); };
    // The pointer leads into the optional it is given, so it is good only inside the braces of
    // each step below. A manager must not keep it.
    auto ptr = [](const std::optional<Engine::Json>& json) { return json ? &*json : nullptr; };

    // 1. Texts.
    { auto json = load(AppMain::LocalizationData); mApp.LoadLocalizationDB(ptr(json)); }
    if (mApp.mGiftManager) mApp.mGiftManager->SetLocalization(mApp.mLocStringDB.get());
    // 2. Game-init values, fresh each load (the metrics store keeps pointing at the same object).
    *mApp.mGameInit = Frostrun::GameInit();
    { auto json = load(AppMain::GameInitJSON); mApp.mGameInit->LoadGameInit(ptr(json)); }
    // 3. The treadmill's default speed (the rider's defaults arrive with the rider).
    if (InfiniteTreadmill* treadmill = mApp.Treadmill()) treadmill->SetDefaultSpeed(mApp.mGameInit.get());
    // 4. The map.
    mApp.mGameMap = std::make_unique<Frostrun::GameMap>();
    { auto json = load(AppMain::WorldsAndLevels); mApp.mGameMap->LoadWorlds(ptr(json)); }
    GameMapInitFinish();
    // 5. A new catalogue and a new pool; the old pool's objects go first.
    mApp.WireTreadmill(false);
    // The pool was built with a raw pointer to the asset loader, so it has to go before the loader
    // is replaced two lines down.
    if (mApp.mObjectPool) mApp.mObjectPool->DestroyAll();
    mApp.mObjectPool.reset();
    mApp.mAssetLoader = std::make_unique<Frostrun::AssetLoader>();
    mApp.mObjectPool = std::make_unique<Frostrun::ObjectPool>(mApp.gameObject()->GetScene(), mApp.mAssetLoader.get());
    mApp.mAssetLoader->SetObjectPool(mApp.mObjectPool.get());
    mApp.mAssetLoader->SetLocalization(mApp.mLocStringDB.get());
    // The screens reach the pool through this shared pointer, which has to be renewed on each load
    // because the old pool is gone.
    ScreenServices::Current().pool = mApp.mObjectPool.get();
    // 6. Characters (the catalogue fills the pool).
    { auto json = load(AppMain::characterManifest); mApp.mAssetLoader->LoadFromJSON(ptr(json)); }
    // 7. The save file (bought characters are checked against the catalogue).
    mApp.mMetrics->LoadUserMetrics();
    // 8. The level assets.
    { auto json = load(AppMain::LevelData); mApp.mAssetLoader->LoadFromJSON(ptr(json)); }
    mApp.WireLevelBuilder();
    // 9.
    mApp.InitAfterObjectPoolLoad();
    // 10. Tricks and point ladders.
    { auto json = load(AppMain::TrickListJSON); mApp.mMetrics->LoadTrickDatabase(ptr(json)); }
    { auto json = load(AppMain::PointLadderJSON); mApp.mMetrics->LoadPointScale(ptr(json)); }
    // 11.
    mApp.StartGiftTimer();
    // 12. Pickup and boost tables.
    { auto json = load(AppMain::PickupTable); mApp.mMetrics->LoadPickupTable(ptr(json)); }
    { auto json = load(AppMain::BoostTable); mApp.mMetrics->LoadBoostTable(ptr(json)); }
    mApp.WireTreadmill(true);
    // 13. A changed update message goes to the main menu.
    if (mApp.mServerMan) {
        const std::string folder = VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL;
        const std::string file = std::string(VelmoraServer::Server::UPDATE_MESSAGE_FILE) + VelmoraServer::Server::JSON_EXT;
        if (mApp.mServerMan->ShouldUpdateFile(folder, file)) {
            std::string text = mApp.mServerMan->LoadJSONFileFromDisk(folder, file);
            if (!text.empty()) {
                Engine::JsonParseResult message = Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
                if (message.value && message.value->is_array() && !message.value->empty()) {
                    Engine::Log::Info("Update message: " +
                                      Engine::JsonReader::GetString((*message.value)[0], "title"));
                    if (uiMainMenu* menu = SceneMainMenu()) menu->DisplayUpdateMessage(&*message.value);
                }
            }
        }
    }
    // Counted last, after all steps. LevelStart and LevelFlythrough take zero to mean that no
    // level can start yet.
    ++mDataLoadCount;
    Engine::Log::Info("Game data loaded");
}

void GameDataLoader::GameMapInitFinish() {
    Platform::PreferenceStore* prefs = mApp.Prefs();
    if (!prefs || !mApp.mGameMap) return;
    // Nothing stored reads as 0 and 0. If the map does not know the stored pair, both halves are
    // reset: 3 and 7 become 1 and 1, even if world 3 exists without a level 7.
    int world = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, 0);
    int level = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, 0);
    if (!mApp.mGameMap->IsWorldAndLevelValid(world, level)) {
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, 1);
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, 1);
    }
}

void GameDataLoader::UpdateGameDataOnAppResume() {
    // A check still under way (a slow server at start-up) covers this one.
    if (!mApp.mServerMan || mbCheckPending) return;
    // The manifest is read back from disk first, so the check compares the server's with what the
    // cache now records.
    mApp.mServerMan->LoadManifestFromDisk();
    mApp.StartRoutine(CheckServerData(true));
}

} // namespace Frostrun
