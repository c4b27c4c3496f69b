// The preview windows behind the print object: the drawn-document preview of
// EndDoc and each object's report preview of ShowReport, both for destination 1,
// and their unloading as the print objects are released. The program installs
// them once at start; tests install them around the tests that show a preview.
#pragma once

namespace ravo::client::print {

void InstallaAnteprime();
void RimuoviAnteprime();

} // namespace ravo::client::print
