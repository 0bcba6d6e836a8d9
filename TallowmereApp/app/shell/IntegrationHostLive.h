// The running application's links for the requests from outside it (the
// intents and the Services entries): IntegrationHost wired to the
// application controller of the moment. Main thread.
#pragma once

#include "integration/IntegrationHost.h"

namespace IntegrationHostLive {

// Read at each call, so a request after the controller is gone finds none.
IntegrationHost live();

} // namespace IntegrationHostLive
