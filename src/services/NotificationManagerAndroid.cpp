#include "services/NotificationManagerAndroid.h"

#include "app/PlayerPrefUtils.h"

namespace Frostrun {

void NotificationManagerAndroid::InitPlayerPrefOptions() { PlayerPrefUtils::SetNotificationDefaultPref(); }

} // namespace Frostrun
