// The development runs' dry run of opening: while on, opening a file, a
// folder or an application only logs what would start, marked as a dry run,
// and launches nothing. One switch for the opener and the developer tools'
// hand-overs alike; off at start. Any thread.
#pragma once

namespace OpeningDryRun {

bool isOn();
void set(bool on);

} // namespace OpeningDryRun
