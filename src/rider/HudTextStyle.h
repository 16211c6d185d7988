// The HUD's pop-up text looks, as the rider and the run name them. The values
// are those of uiBASE::TextStyle: the interface folder builds on this one, so
// this one cannot name that type itself.
#pragma once

namespace Frostrun {

enum class HudTextStyle { Simple = 0, PopupNormal = 1, PopupBad = 2, PopupGreat = 3, PopupPerfect = 4 };

} // namespace Frostrun
