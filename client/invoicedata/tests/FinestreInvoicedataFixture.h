// The invoice-data company of the file writers' tests, made ready for the
// module's windows.
#pragma once
#include "FinestreDb.h"
#include "server/telematics/tests/FileDatiFattureFixture.h"

namespace ravo::test {

// The windows of the module, as the vatcomm windows' fixtures: scripted answers,
// the test connection as the program's, a home of their own (its dir hides the
// file fixture's, which only the file requests use).
class FinestreInvoicedataDb : public FinestreDb<FileDatiFattureDb> {};

} // namespace ravo::test
