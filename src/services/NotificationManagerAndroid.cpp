#include "services/NotificationManagerAndroid.h"

#include "toolbox/PlayerPrefUtils.h"

namespace Frostrun {

void NotificationManagerAndroid::InitPlayerPrefOptions() { PlayerPrefUtils::SetNotificationDefaultPref(); }

} // namespace Frostrun
