#include "app/GameComponents.h"

#include "app/AppMain.h"
#include "audio/SoundBank.h"
#include "audio/sfxMusicController.h"
#include "content/RaycastAdjustPosition.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"
#include "progression/GiftManager.h"
#include "progression/SimpleGameTimer.h"
#include "rider/InputMapper.h"

namespace Frostrun {

void RegisterGameComponents() {
    static bool bRegistered = false; // tests and tools call this more than once
    if (bRegistered) return;
    bRegistered = true;
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Engine::Animator>("Animator");
    ComponentRegistry::Register<Engine::AudioSource>("AudioSource");
    ComponentRegistry::Register<AppMain>("AppMain");
    ComponentRegistry::Register<GiftManager>("GiftManager");
    ComponentRegistry::Register<InputMapper>("InputMapper");
    ComponentRegistry::Register<RaycastAdjustPosition>("RaycastAdjustPosition");
    ComponentRegistry::Register<SimpleGameTimer>("SimpleGameTimer");
    ComponentRegistry::Register<SoundBank>("SoundBank");
    ComponentRegistry::Register<sfxMusicController>("sfxMusicController");
}

} // namespace Frostrun
