/*
 * Holds the one process-wide pointer to the current store, without owning it.
 */
#include "engine/render/TextureStore.h"

namespace Engine {

namespace {
TextureStore* sCurrent = nullptr;
}

TextureStore* TextureStore::Current() { return sCurrent; }
void TextureStore::SetCurrent(TextureStore* store) { sCurrent = store; }

} // namespace Engine
