// What every test program's main sets up before its cases run, declared apart from
// the fixtures' headers: main needs neither gtest's fixtures nor the connection's class.
#pragma once

namespace ravo::test {

// No question while the company connection has a transaction open, on in every
// test program: the company connection is the program's (cnGlobale) and the test's
// cn, or on a second workstation's thread or process the workstation's own.
// Installs the probe; with failTests a question inside a transaction fails the test.
void ControllaDomandeInTransazione(bool failTests);

// In the test program's main: runs the body this process was started for and gives
// the exit code; -1 when the process is not a second workstation.
int EseguiPostazioneRichiesta(int argc, char** argv);

} // namespace ravo::test
