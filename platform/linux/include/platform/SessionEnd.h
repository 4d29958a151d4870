// How the end of a desktop session reaches the program. SIGTERM (a logout, a kill),
// SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal closed) would end the
// process at once, with nothing of it torn down. Watched, each of them instead writes a
// byte to a pipe, whose other end the GUI layer reads on its window's thread to close
// the program as the user would; that write is all the handler does, which is safe in
// a signal handler on whatever thread the signal comes. A signal that the program was
// started with ignored (nohup) stays ignored. Each watched signal is taken once: the
// same signal again, while the close is under way or when the program no longer
// answers, ends the process as it would have.
#pragma once

namespace platform {

// Window's thread: starts watching the three signals, or watches again those that have
// come since; returns the end of the pipe to read (non-blocking, closed on exec), or -1
// where no pipe could be made, and then leaves the signals as they are. The signals
// ignored at the first call count as ignored at the start: nothing before it changes
// them.
int watchSessionEnd();

// Window's thread: reads what waits at that end; true when one of the signals came
// since the last call.
bool takeSessionEnd();

}  // namespace platform
