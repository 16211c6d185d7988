#include "track/TrackPiece.h"

#include <string_view>

#include "content/ObjectPool.h"
#include "engine/core/GameObject.h"

namespace Frostrun {

namespace {
constexpr std::string_view TRACK_PIECE_TEMPLATE = "StageChunk";
ObjectPool* gTrackPiecePool = nullptr; // not owned
} // namespace

void SetTrackPiecePool(ObjectPool* pool) { gTrackPiecePool = pool; }
ObjectPool* TrackPiecePool() { return gTrackPiecePool; }

bool IsOnTrackPiece(const Engine::GameObject* go) {
    if (!go || !go->Parent()) return false;
    const std::string_view name = go->Parent()->Name();
    // Copies are named "<template>(Clone)".
    return name.substr(0, name.find('(')) == TRACK_PIECE_TEMPLATE;
}

bool TakeOffTrackPiece(Engine::GameObject* go) {
    if (!IsOnTrackPiece(go) || !gTrackPiecePool) return false;
    gTrackPiecePool->Recycle(go);
    return true;
}

} // namespace Frostrun
