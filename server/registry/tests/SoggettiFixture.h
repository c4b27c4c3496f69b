// Fixture of the agents' and the common registry's tests: the registry database and
// a company key in a temporary folder, for the protected web password.
#pragma once
#include "RegistryFixture.h"
#include "core/SegretiAzienda.h"
#include <QTemporaryDir>

namespace ravo::test {

class SoggettiDb : public RegistryDb {
protected:
    QTemporaryDir cartella;

    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SegretiAzienda::ImpostaFileChiave(cartella.path() + "/D_AZI/TSTCHIAVE.KEY");
    }
    void TearDown() override {
        SegretiAzienda::ImpostaFileChiave(QString());
        RegistryDb::TearDown();
    }
};

} // namespace ravo::test
