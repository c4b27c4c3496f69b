// The test's full disk ended however the test ends (a failed assertion returns early).
#pragma once
#include "runtime/ScritturaFile.h"

namespace ravo::test {

struct FineDiscoPieno {
    ~FineDiscoPieno() { ScritturaFile::ProvaDiscoPieno(-1); }
};

} // namespace ravo::test
