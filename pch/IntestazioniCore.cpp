// Compiles the services' precompiled header.
#include "IntestazioniCore.h"
