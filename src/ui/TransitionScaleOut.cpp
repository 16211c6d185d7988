/*
 * Extends the base transition's field reading with one flag of its own.
 */
#include "ui/TransitionScaleOut.h"

namespace Frostrun {

void TransitionScaleOut::ReadFields(const Engine::Json& fields) {
    TransitionScale::ReadFields(fields);
    active = Engine::JsonReader::GetBool(fields, "active", active);
}

} // namespace Frostrun
