// Taking an object off the track piece it sits on. The treadmill's pieces keep
// a list of what they carry, so a used object must leave through its piece.
#pragma once

namespace Engine { class GameObject; }

namespace Frostrun {

class ObjectPool;

// Takes go off the piece it sits directly on and returns it to the pool; false
// (and nothing done) when go's parent is no track piece.
bool TakeOffTrackPiece(Engine::GameObject* go);

// True when go's parent is a track piece (a copy of "StageChunk").
bool IsOnTrackPiece(const Engine::GameObject* go);

// The pool TakeOffTrackPiece returns objects to; null means none (nothing is taken off).
void SetTrackPiecePool(ObjectPool* pool);
ObjectPool* TrackPiecePool();

} // namespace Frostrun
