// The limit of every modal window of a test: one nobody answers is closed within
// a minute (RAVO_TEST_LIMITE_MODALE_S seconds) and fails the case that left it open.
#pragma once

namespace ravo::test {

// Started once by the test programs' main, before the first case.
void AvviaLimiteFinestreModali();

} // namespace ravo::test
