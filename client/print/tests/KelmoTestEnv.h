// Test environment of the print object: a program folder of its own per test,
// the scripted user interface, and recorders in place of the desktop's opener and
// of the printer.
#pragma once
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "print/PageDocument.h"
#include "print/clsKelmo.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test {

// Base is ::testing::Test, or DbTest for the report path over both database kinds.
template <class Base>
class KelmoTestSu : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        qputenv("RAVO_HOME", QFile::encodeName(m_home->path()));
        ui = std::make_unique<ScriptedUserInterface>();
        client::modComuniRavo::RegistraApriUrl([this](const QString& url) {
            aperti << url;
            return apreConSuccesso;
        });
        client::clsKelmo::RegistraStampa([this](const client::print::PageDocument& d) { stampe << d.PageCount(); });
    }
    void TearDown() override
    {
        client::modComuniRavo::RegistraApriUrl({});
        client::clsKelmo::RegistraStampa({});
        client::clsKelmo::RegistraInvioMessaggio({});
        for (int d : {1, 6, 7, 8})
            client::clsKelmo::RegistraGestoreDestinazione(d, {});
        client::clsKelmo::RegistraDialogoParametri({});
        ui.reset();
        m_home.reset();
        Base::TearDown();
    }
    QString home() const { return m_home->path(); }
    QString kelmoIni() const { return home() + QStringLiteral("/Kelmo.ini"); }
    void scrivi(const QString& path, const QByteArray& dati) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    void scriviIni(const QByteArray& righe) const { scrivi(kelmoIni(), righe); }
    QByteArray leggi(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedUserInterface> ui;
    QStringList aperti;
    bool apreConSuccesso = true;
    QList<int> stampe;
};

using KelmoTest = KelmoTestSu<::testing::Test>;

} // namespace ravo::test
