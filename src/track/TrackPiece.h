// Taking an object off the track piece it sits on. The treadmill's pieces keep
// a list of what they carry, so a used object must leave through its piece.
#pragma once

namespace Engine { class GameObject; }

namespace Frostrun {

class TreadMillChunk;

// The piece go sits directly on; null when its parent is no track piece.
TreadMillChunk* TrackPieceOf(const Engine::GameObject* go);

// True when go's parent is a track piece.
inline bool IsOnTrackPiece(const Engine::GameObject* go) { return TrackPieceOf(go) != nullptr; }

// Takes go off the piece it sits directly on, back to the pool (the piece says
// why when it does not hold go); false, and nothing done, when go is on no piece.
bool TakeOffTrackPiece(Engine::GameObject* go);

} // namespace Frostrun
