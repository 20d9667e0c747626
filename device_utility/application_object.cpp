// The program's one application object. The GUI backend's entry point runs
// it (InitInstance, which shows the main window until it closes).
#include "utility_app.h"

CTQR7300_UtilityApp theApp;
