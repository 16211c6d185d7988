// The outside services the application controller works with. The host (main,
// or a test) creates them before the game scene loads and owns them; the
// controller only borrows them. A null member means the service is absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine { class AudioDevice; class Runtime; }

namespace Frostrun {

namespace Platform { class DataFolder; class PreferenceStore; class DeviceInfo; }

struct AppServices {
    Engine::Runtime* runtime = nullptr;
    Platform::DataFolder* dataFolder = nullptr;
    Platform::PreferenceStore* prefs = nullptr;
    Engine::AudioDevice* audio = nullptr;
    std::optional<uint32_t> seed; // --seed: deterministic randomness
    std::string serverUrl;        // --server: game-data server base; empty = the built-in default
    std::string probeUrl;         // --probe-url: connectivity probe; empty = the server base
    double netTimeoutSeconds = 0; // --net-timeout: whole-request limit; 0 = the HTTP client's default

    static AppServices& Current();
};

} // namespace Frostrun
