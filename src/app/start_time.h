#pragma once
// How long the process took to its first frame, for the log and the start-up benchmarks.
namespace mech::app {

// Milliseconds since the program's static initialisation, just after the dynamic loader's work.
double MillisecondsSinceStart();
// Logs "First frame drawn after N ms (what)" the first time it is called in a process.
void NoteFirstFrame(const char* what);

}  // namespace mech::app
