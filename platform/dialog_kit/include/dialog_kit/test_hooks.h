// Fault injection for tests of programs built on the dialog kit. Program code
// never includes this header.
#ifndef DIALOG_KIT_TEST_HOOKS_H
#define DIALOG_KIT_TEST_HOOKS_H

namespace dlgkit {

// The next `count` calls of AfxBeginThread fail (return null) without
// starting a thread. 0 ends the fault.
void SetThreadStartFailures(int count);

} // namespace dlgkit

#endif
