// PLACEHOLDER until the stand-in lands.
#include "stand_ins/korvex/decoder.h"
