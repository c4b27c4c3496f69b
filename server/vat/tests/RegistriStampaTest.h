// What the register print tests share: golden texts, line-by-line comparison and a
// status bar that keeps nothing.
#pragma once
#include "DbTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace ravo::test {

// A golden text included as a raw string: its first and last (empty) lines dropped.
inline QStringList Golden(const char* testo) {
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeFirst();
    r.removeLast();
    return r;
}

inline void Confronta(const QStringList& righe, const QStringList& attese) {
    ASSERT_EQ(righe.size(), attese.size()) << righe.join('\n').toStdString();
    for (int i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "line " << i + 1;
}

// The lines of a print file (CR LF ends), the trailing empty one dropped.
inline QStringList RigheFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

// The rows of a query, each as its values joined by "|" (Null as "null", dates in formatoData).
inline QStringList RigheQuery(const db::ConnectionPtr& cn, const QString& sql,
                              const QString& formatoData = QStringLiteral("dd/MM/yyyy")) {
    QStringList out;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant& v = rs.Fields(i).Value();
            r << (v.isNull() ? QStringLiteral("null") : v.isDate() ? v.toDate().toString(formatoData) : vb::AsText(v));
        }
        out << r.join('|');
    }
    return out;
}

// The firm the register headings print: registered office in Milan, business premises in Turin.
inline void InserisciAzienda(const db::ConnectionPtr& cn) {
    cn->Execute("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Cap], [Citta], [Provincia], "
                "[Partita Iva], [Codice Fiscale], [Indirizzo esercizio], [CAP esercizio], [Citta esercizio], "
                "[Provincia esercizio]) VALUES ('Ditta Prova S.p.A.', 'Via Roma 1', '20100', 'Milano', 'MI', "
                "'12345678901', 'RSSMRA80A01F205X', 'Via Po 2', '10100', 'Torino', 'TO')");
}

class BarraMuta : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

// The register print fixture: the classes a print takes, all on the test
// connection, a home of its own for the print file and the work files, amounts in
// two decimals, and the named tables emptied before the test writes its rows.
class RegistroStampaTest : public DbTest {
protected:
    explicit RegistroStampaTest(std::initializer_list<const char*> tabelle) : tabelle(tabelle) {}

    QTemporaryDir home;
    clsRegistriIva reg;
    clsAnagraficaAzienda azienda;
    clsProgressiviIva progressivi;
    clsPrimaNota primaNota;
    clsProgrNumerazione numerazione;
    clsNumerazioneFogli fogli;
    ScriptedUserInterface ui;
    QString file;
    qint16 decimali = 0;

    // One VAT line of a registration.
    struct Iva {
        const char* codice;
        double imponibile, imposta;
    };

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        file = home.path() + "/Regiva.txt";
        modRavoServer::cnGlobale = cn;
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        reg.cn = azienda.cn = progressivi.cn = primaNota.cn = numerazione.cn = fogli.cn = cn;
        for (const char* t : tabelle) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }

    // What the prints of these tests share: register 01 of 2024 for the heading's
    // firm into file, 110 lines a page unnumbered, the prefix "_", the company's
    // choices all "0"; a test changes what it looks at.
    ParametriRegistroIva Parametri(modRavoServer::BarraStato& barra, const char* prova, const char* mese = "5") {
        return {.formAttiva = barra,
                .objAnagraficaAzienda = azienda,
                .objProgressiviIVA = progressivi,
                .objPrimaNota = primaNota,
                .objProgrNumerazione = numerazione,
                .objNumerazioneFogli = fogli,
                .AzRagSoc = QStringLiteral("STUDIO ROSSI").leftJustified(40),
                .AzParIva = QStringLiteral("01234567890"),
                .nomeFile = file,
                .avar_NumeroRegistro = Variant("01"),
                .avar_Mese = Variant(mese),
                .avar_Anno = Variant("2024"),
                .avar_ProvaBollato = Variant(prova),
                .avar_PrefissoTabelleTmp = QStringLiteral("_"),
                .avar_RighePagina = Variant(110),
                .avar_NumerazionePagine = false,
                .IndOrdinamRegistriIVA = Variant("0"),
                .str_IndIVAAutotrasportatori = Variant("0"),
                .avar_RegimeContabile = 0,
                .str_RegIVASemSoloContiEco = Variant("0"),
                .clientID = Variant("test"),
                .hWnd = 7};
    }

    QStringList Righe() const { return RigheFile(file); }
    QStringList Query(const QString& sql) const { return RigheQuery(cn, sql); }

private:
    std::vector<const char*> tabelle;
};

} // namespace ravo::test
