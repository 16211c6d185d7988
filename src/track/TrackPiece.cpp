/*
 * Looks only at an object's direct parent for its piece and leaves the removal to that piece.
 */
#include "track/TrackPiece.h"

#include "engine/core/GameObject.h"
#include "track/TreadMillChunk.h"

namespace Frostrun {

TreadMillChunk* TrackPieceOf(const Engine::GameObject* go) {
    if (!go || !go->Parent()) return nullptr;
    return go->Parent()->GetComponent<TreadMillChunk>();
}

bool TakeOffTrackPiece(Engine::GameObject* go) {
    TreadMillChunk* piece = TrackPieceOf(go);
    if (!piece) return false;
    piece->RemoveGameObject(go);
    // True means a piece was asked, not that it held go.
    return true;
}

} // namespace Frostrun
