#include "track/SlalomFlag.h"

#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

void SlalomFlag::ReadFields(const Engine::Json& fields) {
    const std::string name = Engine::JsonReader::GetString(fields, "side", "SLALOM_NONE_FLAG");
    if (name == "SLALOM_RIGHT_FLAG") side = SlalomSide::SLALOM_RIGHT_FLAG;
    else if (name == "SLALOM_LEFT_FLAG") side = SlalomSide::SLALOM_LEFT_FLAG;
    else if (name == "SLALOM_NONE_FLAG") side = SlalomSide::SLALOM_NONE_FLAG;
    else Engine::Log::Warning("SlalomFlag unknown side: " + name);
}

} // namespace Frostrun
