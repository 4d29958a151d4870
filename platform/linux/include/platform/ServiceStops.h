// Where services that run threads of their own, such as the timer service, stop: after
// WinMain has returned and the shutdown steps ran, before any static object is
// destroyed. main() sits below the services, so they register with it.
#pragma once

namespace platform {

// Registers a stop that stopServices() runs once. Returns false, registering nothing,
// once stopServices() has begun: the service must then not start. Safe from any thread,
// and during static destruction.
bool registerServiceStop(void (*stop)());

// Runs every registered stop, newest first, and refuses registrations from its start on.
// main() calls it after the shutdown steps; a test that plays main() may too.
void stopServices();

}  // namespace platform
