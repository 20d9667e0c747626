// Fault injection for tests of programs built on the dialog kit. Program code
// never includes this header.
#pragma once

namespace dlgkit {

// The next `count` calls of AfxBeginThread fail (return null) without
// starting a thread. 0 ends the fault.
void SetThreadStartFailures(int count);

// Threads started by AfxBeginThread whose CWinThread object still holds them
// (neither joined nor let go yet). Once a program has ended, anything left
// here is a thread object it never deleted: its thread is never joined.
int AttachedThreadCount();
// Threads joined so far by the deletion of their CWinThread object after
// they had ended (one still running is let go instead of joined).
int JoinedThreadCount();

}  // namespace dlgkit
