/*
 * Hands the notification preference to PlayerPrefUtils, which keeps or defaults it.
 */
#include "services/NotificationManagerAndroid.h"

#include "toolbox/PlayerPrefUtils.h"

namespace Frostrun {

void NotificationManagerAndroid::InitPlayerPrefOptions() { PlayerPrefUtils::KeepNotificationPrefOrDefault(); }

} // namespace Frostrun
