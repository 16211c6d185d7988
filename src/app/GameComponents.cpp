#include "app/GameComponents.h"

#include "app/AppMain.h"
#include "audio/SoundBank.h"
#include "audio/sfxMusicController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "rider/InputMapper.h"

namespace Frostrun {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Engine::AudioSource>("AudioSource");
    ComponentRegistry::Register<Engine::MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Engine::Camera>("Camera");
    ComponentRegistry::Register<Engine::DirectionalLight>("DirectionalLight");
    ComponentRegistry::Register<AppMain>("AppMain");
    ComponentRegistry::Register<InputMapper>("InputMapper");
    ComponentRegistry::Register<SoundBank>("SoundBank");
    ComponentRegistry::Register<sfxMusicController>("sfxMusicController");
}

} // namespace Frostrun
