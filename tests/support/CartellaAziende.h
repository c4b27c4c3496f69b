// A program folder of the company tests: $RAVO_HOME a temporary folder holding a
// copy of the prototype "Ravo.mdb" (PrototipoDiProva), "ARCHIVI" and "D_AZI"; company files
// made from the prototype, their parameter files, and a look into a file.
#pragma once
#include "DbTest.h"
#include "core/modComuniRavo.h"
#include "db/Connection.h"
#include "db/sqlite/FilePassword.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravo::test {

class CartellaAziende : public ::testing::Test {
protected:
    QTemporaryDir home;
    ScriptedUserInterface ui;
    QString archivi;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        qputenv("RAVO_KEY_FILE", (home.path() + QStringLiteral("/key")).toUtf8());
        ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), home.filePath(QStringLiteral("Ravo.mdb"))));
        QFile::setPermissions(home.filePath(QStringLiteral("Ravo.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        archivi = home.filePath(QStringLiteral("ARCHIVI"));
        QDir().mkpath(archivi);
        QDir().mkpath(home.filePath(QStringLiteral("D_AZI")));
    }
    // A company file: a copy of the prototype, its name in the company record.
    QString database(const QString& codice, const QString& ragione, const QString& password = QString()) {
        const QString f = archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
        EXPECT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), f));
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const db::ConnectionPtr c = db::Connection::OpenFile(f);
        c->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?"), {Variant(ragione)});
        c->Close();
        if (!password.isEmpty()) db::SetFilePassword(f, QString(), password);
        return f;
    }
    void parametri(const QString& codice, const QString& cartella, const QString& tipo, const QString& password = QString(),
                   const QString& database = QString()) {
        modComuniRavo::SalvaParametriAzienda(Variant(codice), Variant(QString()), Variant(cartella),
                                             Variant(QStringLiteral("NODO")), Variant(tipo), Variant(QStringLiteral("Admin")),
                                             Variant(password), Variant(QString()), Variant(database));
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }
    // The test's prototype with an empty chart and causals, so the standard-table
    // offer shows whether a creation aligned the new file.
    void prototipoSenzaTabelle() {
        const db::ConnectionPtr c = db::Connection::OpenFile(home.filePath(QStringLiteral("Ravo.mdb")));
        c->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        c->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
        c->Close();
    }
    static bool haTabella(const QString& file, const QString& password, const QString& tabella) {
        const db::ConnectionPtr c = db::Connection::OpenFile(file, password);
        const bool c1 = vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                           {Variant(tabella)})) == 1;
        c->Close();
        return c1;
    }
    static const QString kOfferta;
};

inline const QString CartellaAziende::kOfferta =
    QStringLiteral("Attenzione le tabelle contabili risultano vuote, si desidera caricare le tabelle contabili standard?");

} // namespace ravo::test
