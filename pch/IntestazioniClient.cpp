// Compiles the windows' precompiled header.
#include "IntestazioniClient.h"
