// The journal as a user keys it from the menu (Contabilità > Prima nota, Alt+C
// then its letter), in the program started as it starts: a sales invoice with its
// VAT row and its due dates, then a purchase in the same window, then the window
// closed and opened again from the menu for another registration. Every key goes
// to the focus of the moment; what was stored is read back from the company.
#include "PrimaNotaDaTastiera.h"
#include "db/Recordset.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;
namespace pnt = ravo::test::primanota;

namespace {

class PrimaNotaDalMenu : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten], [Codice Pagamento]) VALUES ('000012', 'Rossi Spa', '0601001', '003')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten], [Codice Pagamento]) VALUES ('000005', 'Bianchi Srl', '1401001', '001')"));
    }
    QWidget* apriPrimaNota() {
        return apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    }
    // The document fields a new registration opens, each enabled.
    static void campiDocumentoAbilitati(QWidget* pn) {
        for (const char* n : {"txtDataDoc", "txtNumeroDoc", "txtRegistroIva", "txtCompetenzaIva", "txtCodValuta",
                              "txtNoteReg", "txtDare", "txtAvere", "txtImporto"}) {
            QWidget* c = pn->findChild<QWidget*>(QString::fromLatin1(n));
            ASSERT_NE(c, nullptr) << n;
            EXPECT_TRUE(c->isEnabled()) << n << " disabled in data entry";
        }
    }
    void salva(QWidget* pn, const char* totale, const char* immagine) {
        ASSERT_TRUE(pnt::SalvaConScadenze(m->mdiArea(), pn, QString::fromLatin1(totale), QString::fromLatin1(immagine)))
            << messaggi().toStdString();
    }
    long righe(const char* numero, const char* tipo) {
        return conta(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND "
                                    "[TipoRigaIvaNormale] = ?"),
                     {Variant(QString::fromLatin1(numero)), Variant(QString::fromLatin1(tipo))});
    }
    QString importi(const char* numero) {
        QStringList l;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [Imponibile] FROM [Prima Nota] "
                               "WHERE [NumeroRegistrazione] = ? ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo]"),
                cn, db::LockType::ReadOnly, {Variant(QString::fromLatin1(numero))});
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::AsText(rs.Fields(0).Value()) + QLatin1Char(' ') + vb::AsText(rs.Fields(1).Value()) +
                     QLatin1Char(' ') + vb::Format(rs.Fields(2).Value(), QStringLiteral("0.00")) + QLatin1Char('/') +
                     vb::Format(rs.Fields(3).Value(), QStringLiteral("0.00"));
        return l.join(QStringLiteral(", "));
    }
};

TEST_P(PrimaNotaDalMenu, FatturaAcquistoEDiNuovoDalMenu) {
    avvia();
    QWidget* pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    // One round of Tab in key entry, the causal left empty, comes back to the number
    // (and never passes through the background).
    ASSERT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString();
    Tab();
    Scrivi(QStringLiteral("20032026"));
    Tab();
    {
        QStringList giro;
        EXPECT_TRUE(TabFino(pn, "txtNumeroReg", 60, &giro)) << giro.join(u' ').toStdString();
    }

    // The sales invoice: customer row, revenue row, VAT row, its due dates.
    ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("20032026"), QStringLiteral("01")));
    campiDocumentoAbilitati(pn);
    QDir().mkpath(QStringLiteral("finestre"));
    pn->parentWidget()->grab().save(QStringLiteral("finestre/percorso-primanota-documento.png"));
    ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("20032026"), QStringLiteral("1")));
    ASSERT_TRUE(pnt::RigaContabile(pn, {QStringLiteral("0601001"), {}, QStringLiteral("000012"), QStringLiteral("122")}));
    ASSERT_TRUE(pnt::RigaContabile(pn, {{}, QStringLiteral("2001001"), {}, QStringLiteral("100")}));
    ASSERT_TRUE(pnt::RigaIvaDigitata(pn, {QStringLiteral("022"), QStringLiteral("100")}));
    salva(pn, "122", "percorso-vendita-scadenze");
    if (HasFatalFailure()) return;
    EXPECT_EQ(importi("00001"), QStringLiteral("D 0601001 122,00/0,00, A 2001001 100,00/0,00, A 1501001 22,00/100,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00001' AND "
                                   "[Codice Cliente] = '000012' AND [Importo Scadenza] = 122")),
              1);
    EXPECT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString();

    // A purchase after it, in the same window: supplier row, cost row, VAT row.
    ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("21032026"), QStringLiteral("06")));
    campiDocumentoAbilitati(pn);
    ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("18032026"), QStringLiteral("77")));
    ASSERT_TRUE(pnt::RigaContabile(pn, {{}, QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("244")}));
    ASSERT_TRUE(pnt::RigaContabile(pn, {QStringLiteral("3001001"), {}, {}, QStringLiteral("200")}));
    ASSERT_TRUE(pnt::RigaIvaDigitata(pn, {QStringLiteral("022"), QStringLiteral("200")}));
    salva(pn, "244", "percorso-acquisto-scadenze");
    if (HasFatalFailure()) return;
    EXPECT_EQ(importi("00002"), QStringLiteral("A 1401001 244,00/0,00, D 3001001 200,00/0,00, D 0701002 44,00/200,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00002' AND "
                                   "[Codice Cliente] = '000005'")),
              1);

    // Closed by Ctrl+F4, opened again from the menu: keyed as the first time.
    ASSERT_TRUE(chiudiConTasto(pn));
    pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("22032026"), QStringLiteral("01")));
    campiDocumentoAbilitati(pn);
    ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("22032026"), QStringLiteral("2")));
    ASSERT_TRUE(pnt::RigaContabile(pn, {QStringLiteral("0601001"), {}, QStringLiteral("000012"), QStringLiteral("61")}));
    ASSERT_TRUE(pnt::RigaContabile(pn, {{}, QStringLiteral("2001001"), {}, QStringLiteral("50")}));
    ASSERT_TRUE(pnt::RigaIvaDigitata(pn, {QStringLiteral("022"), QStringLiteral("50")}));
    salva(pn, "61", "percorso-vendita2-scadenze");
    if (HasFatalFailure()) return;
    EXPECT_EQ(importi("00003"), QStringLiteral("D 0601001 61,00/0,00, A 2001001 50,00/0,00, A 1501001 11,00/50,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")), 9);
}

RAVO_BOTH_KINDS(PrimaNotaDalMenu);

} // namespace
