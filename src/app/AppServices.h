// The outside services the application controller works with. The host (main,
// or a test) creates them before the game scene loads and owns them; the
// controller only borrows them. A null member means the service is absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine { class AudioDevice; class Runtime; }

namespace Frostrun {

namespace Platform {
class AdvertService;
class AnalyticsSink;
class DataFolder;
class GameServices;
class HttpClient;
class LocalNotifications;
class NetworkSwitch;
class PreferenceStore;
class Sharing;
class UrlOpener;
class WallClock;
} // namespace Platform

struct AppServices {
    Engine::Runtime* runtime = nullptr;
    Platform::DataFolder* dataFolder = nullptr;
    Platform::PreferenceStore* prefs = nullptr;
    Engine::AudioDevice* audio = nullptr;
    Platform::HttpClient* http = nullptr;                  // null: no server client, the built-in data serves
    Platform::LocalNotifications* notifications = nullptr; // null: nothing is scheduled, as on Android
    Platform::UrlOpener* urlOpener = nullptr;              // null: addresses are not opened
    const Platform::WallClock* clock = nullptr;            // null: the system clock
    Platform::Sharing* sharing = nullptr;                  // null: no share button
    Platform::AdvertService* adverts = nullptr;            // null: no adverts; their buttons are hidden
    Platform::NetworkSwitch* network = nullptr;            // null: the connection cannot be switched off
    Platform::GameServices* gameServices = nullptr;        // null: no game service, its buttons hidden
    Platform::AnalyticsSink* analytics = nullptr;          // null: telemetry is built and dropped
    std::optional<uint32_t> seed; // --seed: deterministic randomness
    std::string serverUrl;        // --server: game-data server base; empty = the built-in default
    std::string probeUrl;         // --probe-url: connectivity probe; empty = the server base
    bool bDeveloper = false;      // --developer: the pause menu offers the tuning screen

    static AppServices& Current();
};

// Makes a set of services current for a scope and puts the previous set back
// when the scope ends, on every return path (or earlier, by Restore).
class AppServicesScope {
public:
    explicit AppServicesScope(AppServices services);
    ~AppServicesScope() { Restore(); }
    AppServicesScope(const AppServicesScope&) = delete;
    AppServicesScope& operator=(const AppServicesScope&) = delete;

    void Restore();

private:
    std::optional<AppServices> mPrevious; // empty once restored
};

} // namespace Frostrun
