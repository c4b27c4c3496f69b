#include "clsCambioEsercizio.h"
