/*
 * Binds the names that templates and scenes use for components to the C++ types behind them. A
 * single function does it in one pass behind a static flag: the generated sounds first, then one
 * registry call for each type. Control runs straight down the list, and the lasting results are
 * the registry's entries, the registered sounds and the flag. The pass has to be over before a
 * scene that names one of these types is loaded. A new component needs its header among the
 * includes and one more call, with the name its templates will use.
 */
#include "app/GameComponents.h"

#include "app/AppMain.h"
#include "app/Gallery.h"
#include "app/LoadScene.h"
#include "app/RunScreens.h"
#include "app/ShowroomPose.h"
#include "audio/GameSounds.h"
#include "audio/SoundBank.h"
#include "audio/sfxMusicController.h"
#include "content/RaycastAdjustPosition.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGridLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "progression/GiftManager.h"
#include "progression/SimpleGameTimer.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "rider/CameraFollow.h"
#include "rider/CameraFollowTarget.h"
#include "rider/CameraLookAndFollowPresets.h"
#include "rider/CameraLookAtTarget.h"
#include "rider/CameraShake.h"
#include "rider/CameraZoomOnJump.h"
#include "rider/InputMapper.h"
#include "rider/SnowPowder.h"
#include "rider/TrailLine.h"
#include "run/EndGate.h"
#include "run/SlalomGates.h"
#include "run/SlalomTracker.h"
#include "run/GameWorld.h"
#include "run/Waypoint.h"
#include "ui/uiBackKey.h"
#include "track/BreakableEffectReplace.h"
#include "track/BreakableExplode.h"
#include "track/ColliderGameplayData.h"
#include "track/DeathCollision.h"
#include "track/HazardRandomizer.h"
#include "track/InfiniteTreadmill.h"
#include "track/InteractableBreakableObject.h"
#include "track/InteractableObject.h"
#include "track/InteractablePickupCoin.h"
#include "track/InteractablePickupExtraLife.h"
#include "track/InteractablePickupFruit.h"
#include "track/InteractablePickupMagnet.h"
#include "track/InteractablePickupShield.h"
#include "track/InteractablePointPickupObj.h"
#include "track/MovingHazard.h"
#include "track/Ramp.h"
#include "track/SkiSlant.h"
#include "track/SlalomFlag.h"
#include "track/TreadMillChunk.h"
#include "track/TreadmillObjPositionReset.h"
#include "track/TreadmillObjectReset.h"
#include "ui/TransitionIn.h"
#include "ui/TransitionOut.h"
#include "ui/TransitionScale.h"
#include "ui/TransitionScaleOut.h"
#include "ui/textFieldSetColor.h"
#include "ui/uiBehaviourAutoScroll.h"
#include "ui/uiIconButtonDialog.h"
#include "ui/uiIconLabelButton.h"
#include "ui/uiLoading.h"
#include "ui/uiModalDialog.h"
#include "ui/uiModlessMessage.h"
#include "ui/uiPanelList.h"
#include "ui/uiTextMessageDialog.h"
#include "ui/uiWidgetBackground.h"
#include "ui/uiWidgetAnalogPad.h"
#include "ui/FTUEpopup.h"
#include "ui/TutorialPopupCollider.h"
#include "ui/uiDebug.h"
#include "ui/uiFTUE.h"
#include "ui/uiFinalChanceDialog.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiHUD.h"
#include "ui/uiSpinnerBoostIcons.h"
#include "ui/uiStatusEffectBar.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiOverlayDeath.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiPopups.h"
#include "ui/uiTutorialDialog.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiMainMenu.h"
#include "ui/uiScreenGameOptions.h"
#include "ui/uiLanguageOptions.h"
#include "ui/uiCredits.h"
#include "ui/uiControlOptions.h"
#include "ui/uiRateGame.h"
#include "ui/uiCrossPromo.h"
#include "ui/uiWidgetCountdown.h"
#include "ui/uiWidgetNPCDialog.h"
#include "ui/uiWidgetScorePopup.h"
#include "ui/uiWidgetTextEffect.h"
#include "ui/scrollingListOfSquares.h"
#include "ui/uiLevelSelect.h"
#include "ui/uiWidgetMapWaypoint.h"
#include "ui/uiWidgetWaypointStar.h"
#include "ui/uiCharacterSelect.h"
#include "ui/widgetInteractableArea.h"
#include "ui/ui3dSpinnerBlocks.h"
#include "ui/uiBoostSpinner.h"
#include "ui/uiGiftBox.h"
#include "ui/uiGiftButton.h"
#include "services/VideoAd.h"
#include "ui/uiSimulatedAdvert.h"
#include "ui/uiVideoAd.h"
#include "ui/uiGameCenterBoard.h"

namespace Frostrun {

// Does its work on the first call and returns at once on later ones. Nothing here takes a
// registration back, so the names stay bound from then on, whichever scene is loaded or left.
void RegisterGameComponents() {
    static bool bRegistered = false; // tests and tools call this more than once
    // The flag is a plain bool, tested here and set in a separate step, so the first call belongs
    // on one thread, before others may call in.
    if (bRegistered) return;
    // Set before the work and not after it, so a call made from inside one of the registrations
    // would return at once instead of starting the list again.
    bRegistered = true;
    // Sits behind the same flag as the types, so the clips are registered once too. They come
    // before the component names, and both are in place when the function returns.
    GameSounds::Register(); // the "synth:" clips templates and scenes name
    using Engine::ComponentRegistry;
    // The string is what the data files write, and it is separate from the C++ name: renaming the
    // class changes nothing in the data, while changing the string leaves templates with the old
    // name unmatched. The namespace is not part of it, so Engine::Animator is plain "Animator".
    // Engine and game types therefore share one set of names, and a game class must not reuse an
    // engine name.
    ComponentRegistry::Register<Engine::Animator>("Animator");
    ComponentRegistry::Register<Engine::AudioSource>("AudioSource");
    ComponentRegistry::Register<Engine::MeshRenderer>("MeshRenderer");
    // Each collider shape has its own entry, and there is no entry for a collider in general. Data
    // has to name the exact shape: box, sphere, capsule or mesh.
    ComponentRegistry::Register<Engine::BoxCollider>("BoxCollider");
    ComponentRegistry::Register<Engine::SphereCollider>("SphereCollider");
    ComponentRegistry::Register<Engine::CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<Engine::MeshCollider>("MeshCollider");
    ComponentRegistry::Register<Engine::RigidBody>("RigidBody");
    // track objects
    ComponentRegistry::Register<InteractableObject>("InteractableObject");
    ComponentRegistry::Register<InteractablePickupCoin>("InteractablePickupCoin");
    ComponentRegistry::Register<InteractablePickupExtraLife>("InteractablePickupExtraLife");
    ComponentRegistry::Register<InteractablePickupFruit>("InteractablePickupFruit");
    // The word order differs from the neighbours: PointPickup here, PickupCoin or PickupFruit
    // there. Data must follow the spelling of the string, not the pattern of the others.
    ComponentRegistry::Register<InteractablePointPickupObj>("InteractablePointPickupObj");
    ComponentRegistry::Register<InteractablePickupMagnet>("InteractablePickupMagnet");
    ComponentRegistry::Register<InteractablePickupShield>("InteractablePickupShield");
    ComponentRegistry::Register<InteractableBreakableObject>("InteractableBreakableObject");
    ComponentRegistry::Register<BreakableEffectReplace>("BreakableEffectReplace");
    ComponentRegistry::Register<BreakableExplode>("BreakableExplode");
    ComponentRegistry::Register<DeathCollision>("DeathCollision");
    ComponentRegistry::Register<ColliderGameplayData>("ColliderGameplayData");
    ComponentRegistry::Register<MovingHazard>("MovingHazard");
    // No include carries this type's name; its declaration arrives through one of the headers
    // above. The same goes for uiLevelCompleteStar, uiWidgetLanguageOption and
    // widget3d_CubeAnimObj further down, so removing an include that seems to serve one type can
    // break another.
    ComponentRegistry::Register<MovingHazardBumper>("MovingHazardBumper");
    ComponentRegistry::Register<HazardRandomizer>("HazardRandomizer");
    ComponentRegistry::Register<SkiSlant>("SkiSlant");
    ComponentRegistry::Register<Ramp>("Ramp");
    ComponentRegistry::Register<SlalomFlag>("SlalomFlag");
    // The track objects end above. From here come engine types for view and user interface, then
    // game types of several kinds. The grouping is only for the reader: each call takes just a
    // type and a name, so an entry can move within the list without changing its meaning.
    ComponentRegistry::Register<Engine::Camera>("Camera");
    ComponentRegistry::Register<Engine::DirectionalLight>("DirectionalLight");
    ComponentRegistry::Register<Engine::SkyGradient>("SkyGradient");
    ComponentRegistry::Register<Engine::Canvas>("Canvas");
    ComponentRegistry::Register<Engine::RectTransform>("RectTransform");
    ComponentRegistry::Register<Engine::UiImage>("UiImage");
    ComponentRegistry::Register<Engine::UiRawImage>("UiRawImage");
    ComponentRegistry::Register<Engine::UiText>("UiText");
    ComponentRegistry::Register<Engine::UiButton>("UiButton");
    ComponentRegistry::Register<Engine::UiToggle>("UiToggle");
    ComponentRegistry::Register<Engine::UiToggleGroup>("UiToggleGroup");
    ComponentRegistry::Register<Engine::UiSlider>("UiSlider");
    ComponentRegistry::Register<Engine::UiInputField>("UiInputField");
    ComponentRegistry::Register<Engine::UiScrollRect>("UiScrollRect");
    ComponentRegistry::Register<Engine::UiRectMask>("UiRectMask");
    ComponentRegistry::Register<Engine::UiGridLayout>("UiGridLayout");
    // The application controller is itself a component on a scene object. That is why the data
    // loader can start its routines on it and reach the scene through its gameObject().
    // LevelFlythrough is a component as well, but this list gives it no name.
    ComponentRegistry::Register<AppMain>("AppMain");
    ComponentRegistry::Register<LoadScene>("LoadScene");
    ComponentRegistry::Register<Gallery>("Gallery");
    // The data load passes this manager the text database right after the texts are read, and does
    // so again on each reload. It skips the step while the controller holds no gift manager.
    ComponentRegistry::Register<GiftManager>("GiftManager");
    ComponentRegistry::Register<InputMapper>("InputMapper");
    ComponentRegistry::Register<RaycastAdjustPosition>("RaycastAdjustPosition");
    // Level starts depend on this one: without a treadmill on the controller, the checks in
    // LevelStart.cpp refuse to start a level. The data load is more lenient and merely skips
    // setting the default speed.
    ComponentRegistry::Register<InfiniteTreadmill>("InfiniteTreadmill");
    // Spelled with a capital M in the middle, unlike InfiniteTreadmill and the two reset
    // components around it. The string repeats that spelling, so data has to write
    // "TreadMillChunk" as well.
    ComponentRegistry::Register<TreadMillChunk>("TreadMillChunk");
    ComponentRegistry::Register<TreadmillObjectReset>("TreadmillObjectReset");
    ComponentRegistry::Register<TreadmillObjPositionReset>("TreadmillObjPositionReset");
    ComponentRegistry::Register<Waypoint>("Waypoint");
    // Whether the scene has one decides how a level starts: StartRun makes a full run when the
    // controller has a GameWorld and falls back to StartLevel, which has no run, when it has none.
    ComponentRegistry::Register<GameWorld>("GameWorld");
    ComponentRegistry::Register<uiBackKey>("uiBackKey");
    ComponentRegistry::Register<EndGate>("EndGate");
    ComponentRegistry::Register<SimpleGameTimer>("SimpleGameTimer");
    ComponentRegistry::Register<SoundBank>("SoundBank");
    ComponentRegistry::Register<sfxMusicController>("sfxMusicController");
    ComponentRegistry::Register<uiModalDialog>("uiModalDialog");
    ComponentRegistry::Register<uiIconButtonDialog>("uiIconButtonDialog");
    ComponentRegistry::Register<uiTextMessageDialog>("uiTextMessageDialog");
    ComponentRegistry::Register<uiModlessMessage>("uiModlessMessage");
    ComponentRegistry::Register<uiIconLabelButton>("uiIconLabelButton");
    ComponentRegistry::Register<uiPanelList>("uiPanelList");
    ComponentRegistry::Register<TransitionIn>("TransitionIn");
    ComponentRegistry::Register<TransitionOut>("TransitionOut");
    ComponentRegistry::Register<TransitionScale>("TransitionScale");
    ComponentRegistry::Register<TransitionScaleOut>("TransitionScaleOut");
    ComponentRegistry::Register<uiBehaviourAutoScroll>("uiBehaviourAutoScroll");
    ComponentRegistry::Register<uiWidgetBackground>("uiWidgetBackground");
    ComponentRegistry::Register<uiLoading>("uiLoading");
    // Names that begin with a small letter, like this one, sfxMusicController and the ui group,
    // are written that way in the class and in the string alike. Keep the two the same when adding
    // one.
    ComponentRegistry::Register<textFieldSetColor>("textFieldSetColor");
    // the rider
    ComponentRegistry::Register<Avatar>("Avatar");
    ComponentRegistry::Register<AvatarCharacterModel>("AvatarCharacterModel");
    ComponentRegistry::Register<TrailLine>("TrailLine");
    ComponentRegistry::Register<SnowPowder>("SnowPowder");
    ComponentRegistry::Register<CameraLookAndFollowPresets>("CameraLookAndFollowPresets");
    ComponentRegistry::Register<CameraFollowTarget>("CameraFollowTarget");
    ComponentRegistry::Register<CameraLookAtTarget>("CameraLookAtTarget");
    ComponentRegistry::Register<CameraZoomOnJump>("CameraZoomOnJump");
    // Four entries begin with CameraFollow or CameraLook besides this one and differ only in their
    // endings. They are separate types, so a shortened name in a template would ask for another
    // component or for none.
    ComponentRegistry::Register<CameraFollow>("CameraFollow");
    ComponentRegistry::Register<CameraShake>("CameraShake");
    ComponentRegistry::Register<uiWidgetAnalogPad>("uiWidgetAnalogPad");
    ComponentRegistry::Register<ShowroomPose>("ShowroomPose");
    // the run's screens
    ComponentRegistry::Register<RunScreens>("RunScreens");
    ComponentRegistry::Register<uiHUD>("uiHUD");
    ComponentRegistry::Register<uiStatusEffectBar>("uiStatusEffectBar");
    ComponentRegistry::Register<uiSpinnerBoostIcons>("uiSpinnerBoostIcons");
    ComponentRegistry::Register<uiPopups>("uiPopups");
    ComponentRegistry::Register<uiWidgetScorePopup>("uiWidgetScorePopup");
    ComponentRegistry::Register<uiWidgetTextEffect>("uiWidgetTextEffect");
    ComponentRegistry::Register<uiOverlayDeath>("uiOverlayDeath");
    ComponentRegistry::Register<uiWidgetNPCDialog>("uiWidgetNPCDialog");
    ComponentRegistry::Register<uiFTUE>("uiFTUE");
    ComponentRegistry::Register<FTUEpopup>("FTUEpopup");
    ComponentRegistry::Register<TutorialPopupCollider>("TutorialPopupCollider");
    ComponentRegistry::Register<uiTutorialDialog>("uiTutorialDialog");
    ComponentRegistry::Register<uiWidgetAnimatedFX>("uiWidgetAnimatedFX");
    ComponentRegistry::Register<uiWidgetCountdown>("uiWidgetCountdown");
    ComponentRegistry::Register<uiLevelCompleteScreen>("uiLevelCompleteScreen");
    ComponentRegistry::Register<uiLevelCompleteStar>("uiLevelCompleteStar");
    ComponentRegistry::Register<uiFinalChanceDialog>("uiFinalChanceDialog");
    ComponentRegistry::Register<uiGameOverExtraTry>("uiGameOverExtraTry");
    ComponentRegistry::Register<uiPauseMenu>("uiPauseMenu");
    ComponentRegistry::Register<uiDebug>("uiDebug");
    // The data loader looks this component up by type in the current scene, hidden objects
    // included, to hand it a changed update message.
    ComponentRegistry::Register<uiMainMenu>("uiMainMenu");
    ComponentRegistry::Register<uiScreenGameOptions>("uiScreenGameOptions");
    ComponentRegistry::Register<uiLanguageOptions>("uiLanguageOptions");
    ComponentRegistry::Register<uiWidgetLanguageOption>("uiWidgetLanguageOption");
    ComponentRegistry::Register<uiCredits>("uiCredits");
    ComponentRegistry::Register<uiControlOptions>("uiControlOptions");
    ComponentRegistry::Register<uiRateGame>("uiRateGame");
    ComponentRegistry::Register<uiCrossPromo>("uiCrossPromo");
    // level select
    ComponentRegistry::Register<uiLevelSelect>("uiLevelSelect");
    ComponentRegistry::Register<uiWidgetMapWaypoint>("uiWidgetMapWaypoint");
    ComponentRegistry::Register<uiWidgetWaypointStar>("uiWidgetWaypointStar");
    ComponentRegistry::Register<scrollingListOfSquares>("scrollingListOfSquares");
    ComponentRegistry::Register<uiCharacterSelect>("uiCharacterSelect");
    ComponentRegistry::Register<widgetInteractableArea>("widgetInteractableArea");
    ComponentRegistry::Register<uiBoostSpinner>("uiBoostSpinner");
    ComponentRegistry::Register<ui3dSpinnerBlocks>("ui3dSpinnerBlocks");
    ComponentRegistry::Register<widget3d_CubeAnimObj>("widget3d_CubeAnimObj");
    ComponentRegistry::Register<uiGiftBox>("uiGiftBox");
    ComponentRegistry::Register<uiGiftButton>("uiGiftButton");
    ComponentRegistry::Register<SlalomTracker>("SlalomTracker");
    // The start gate, the end gate and the tracker above are three types with three entries.
    // Registering the tracker does not bring the gates along, so each needs its own line.
    ComponentRegistry::Register<SlalomStartGate>("SlalomStartGate");
    ComponentRegistry::Register<SlalomEndGate>("SlalomEndGate");
    // adverts
    ComponentRegistry::Register<VideoAd>("VideoAd");
    ComponentRegistry::Register<uiVideoAd>("uiVideoAd");
    ComponentRegistry::Register<uiSimulatedAdvert>("uiSimulatedAdvert");
    // game service
    ComponentRegistry::Register<uiGameCenterBoard>("uiGameCenterBoard");
}

} // namespace Frostrun
