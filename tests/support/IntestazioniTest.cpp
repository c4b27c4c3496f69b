// Compiles the test programs' precompiled header.
#include "IntestazioniTest.h"
