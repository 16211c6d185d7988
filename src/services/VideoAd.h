// The component of the pooled "AdVideo" object: holds the game's advert
// wrapper, made on the application's advert service when the object is made.
// The advert screen takes one from the pool and asks it for adverts.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "services/AdVideoBase.h"

namespace Frostrun {

class VideoAd : public Engine::Component {
public:
    void Awake() override;

    AdVideoBase& Ad() const { return *mVideoAd; }

private:
    std::unique_ptr<AdVideoBase> mVideoAd; // made in Awake, never null after it
};

} // namespace Frostrun
