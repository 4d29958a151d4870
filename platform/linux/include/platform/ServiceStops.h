// Services that run threads of their own, such as the timer service, stop here: after
// WinMain has returned and the shutdown steps ran, before any static object is
// destroyed, so that none of their threads runs into a destroyed object. main() sits
// below the services, so they register with it rather than it calling them.
#pragma once

namespace platform {

// Registers a service's stop, which stopServices() runs once. Returns false, and
// registers nothing, once stopServices() has begun: the service must then not start.
// Safe from any thread, and during static destruction.
bool registerServiceStop(void (*stop)());

// Runs every registered stop, newest first, and refuses registrations from its start
// on. main() calls it after the shutdown steps; a test that plays main() may too.
void stopServices();

}  // namespace platform
