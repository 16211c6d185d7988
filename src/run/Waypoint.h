// A checkpoint placed in a plane: when the rider enters its trigger, the run
// saves the piece's course position on the treadmill (the run continues from
// there after a crash) and commits the live metrics (WAYPOINT into MAIN).
// A finite level saves each checkpoint once; an endless one every time.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

class Waypoint : public Engine::Component {
public:
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    std::string PopupTextLocKey; // localization key of the message shown; empty: none
    std::string SFXCheckpoint;   // clip played ("synth:checkpoint" or a file); empty: none
    int SavedCount() const { return mSaved; } // checkpoints this copy has saved

private:
    void PlaySound();
    int mSaved = 0;
};

} // namespace Frostrun
