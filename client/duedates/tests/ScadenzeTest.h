#pragma once
// Fixture of the due-date and payment window tests: a company database with
// amounts at two decimals, the previous setting put back at the end.
#include "common/modRavoClient.h"
#include "core/modFWRavo.h"
#include "ValoriProva.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QDate>

namespace ravo::test {

class ScadenzeTest : public AziendaTest {
protected:
    void SetUp() override {
        m_decimali = mrc::Decimali_importi;
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
    }
    void TearDown() override {
        mrc::Decimali_importi = m_decimali;
        modFWRavo::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    void esegui(const QString& sql, const std::vector<Variant>& p = {}) { cn->Execute(sql, p); }

private:
    qint16 m_decimali = 0;
};

} // namespace ravo::test
