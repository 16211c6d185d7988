#include "app/AppServices.h"

namespace Frostrun {

AppServices& AppServices::Current() {
    static AppServices services;
    return services;
}

} // namespace Frostrun
