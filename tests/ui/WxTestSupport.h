// Helpers shared by the GUI suites.
#pragma once

#include <functional>

// Runs the wx event loop (timers and idle included) until `done` or the timeout.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 2000);
