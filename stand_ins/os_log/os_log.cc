// Stand-in for the host's log library. The host sets the level; the module
// logs only while it is 0 or more. 0 until the host says otherwise.
#include "host_link/host_api.h"

int g_iLogLevel = 0;
