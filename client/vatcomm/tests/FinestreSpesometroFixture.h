// The VAT-communication company of the service tests opened by the windows.
#pragma once
#include "FinestreDb.h"
#include "server/vatcomm/tests/SpesometroFixture.h"

namespace ravo::test {

class FinestreSpesometroDb : public FinestreDb<SpesometroDb> {};

} // namespace ravo::test
