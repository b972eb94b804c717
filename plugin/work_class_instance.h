// The module's one coordinator, constructed at module load and defined
// beside the exports that drive it (plugin/exports.cc). Only the exports
// and tests that look into the coordinator name it.
#ifndef TAVRINK_PLUGIN_WORK_CLASS_INSTANCE_H_
#define TAVRINK_PLUGIN_WORK_CLASS_INSTANCE_H_

#include "coordinator/work_class.h"

extern CWORKCLASS g_WorkClass;

#endif  // TAVRINK_PLUGIN_WORK_CLASS_INSTANCE_H_
