// Two workstations integrating the VAT of one purchase: the integration is saved
// through the journal entry's save with the check that none was stored since the
// user asked for it.
#include "journal/tests/JournalFixture.h"
#include "SecondaPostazione.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "journalsave/IntegrazioneIva.h"
#include "journalsave/SalvataggioPrimaNota.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"

using namespace ravo;
using namespace ravo::test;

namespace {

namespace mcs = ravo::modComuniRavo;

// The integration of purchase 00001 saved as the window saves it, with the window's
// check that no integration was stored since the user asked for it.
RAVO_SECONDA_POSTAZIONE(IntegraAcquisto) {
    modFWRavo::Decimali_importi = 2;
    RegistrazioneVideo acquisto;
    acquisto.numeroReg = QStringLiteral("00001");
    acquisto.dataReg = acquisto.competenzaIva = QStringLiteral("15/11/2026");
    acquisto.cambio = QStringLiteral("1");
    acquisto.indicatoreCliFor = QStringLiteral("F");
    acquisto.codiceCliFor = Variant(QStringLiteral("000050"));
    QStringList fornitore(16), iva(16);
    fornitore[1] = QStringLiteral("1402001");
    fornitore[3] = QStringLiteral("000050");
    fornitore[7] = QStringLiteral("F");
    acquisto.movimenti = {fornitore};
    iva[0] = QStringLiteral("322");
    iva[1] = QStringLiteral("22,00");
    iva[2] = QStringLiteral("1.000,00");
    iva[3] = QStringLiteral("220,00");
    CausaleIntegrazione c{QStringLiteral("29"), QStringLiteral("ANNOT.VEND.INTRA UE"), QStringLiteral("1"),
                          QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01"), QString(),
                          QStringLiteral("1"), QStringLiteral("1501001"), QStringLiteral("Avere")};
    RegistrazioneVideo r = RegistrazioneIntegrazione(
        acquisto, {iva}, c, [](const Currency& v) { return mcs::FormattaImporto(Variant(v)); });
    SalvataggioPrimaNota s;
    s.cn = cn;
    s.clientID = Variant(QStringLiteral("PC2"));
    s.hWnd = 9;
    s.contoCliFor = [](const QString& conto) { return conto.startsWith(QLatin1String("1402")); };
    s.controlloInTransazione = [c](const db::ConnectionPtr& c2) {
        const QString rifiuto = IntegrazioneNelFrattempo(c2, QStringLiteral("00001"), 0);
        return rifiuto.isEmpty() ? DocumentoNelFrattempo(c2, c) : rifiuto;
    };
    bool cancel = false;
    return s.Salva(r, cancel) ? QStringLiteral("salvata") : QStringLiteral("rifiutata");
}

// Two workstations integrating the same purchase: the second, asked before the
// first committed, waits for the journal's counters and then finds the first's
// integration, so it stores nothing and says why.
class IntegrazioneDuePostazioni : public JournalDb {};

TEST_P(IntegrazioneDuePostazioni, LaSecondaTrovaLaPrima) {
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    clsPrimaNota pn;
    pn.cn = cn;
    const Variant numero = pn.GetNumeroNuovaRegistrazionePrimaNota();   // holds the counters
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                               "[NumRigaAVideo], [DareAvere], [TipoRegistroIva], [NoteRegistrazione]) "
                               "VALUES (?, 'I', '001', 'A', '1', ?)"),
                {Variant(QStringLiteral("%1").arg(mcs::ConvertiInLong(numero), 5, 10, QLatin1Char('0'))),
                 Variant(NotaIntegrazione(QStringLiteral("00001")))});
    SecondaPostazione b(*this, "IntegraAcquisto", {}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), QStringLiteral("rifiutata"));
    ASSERT_FALSE(b.Messaggi().isEmpty());
    EXPECT_TRUE(b.Messaggi().back().contains(QStringLiteral("è stata generata nel frattempo l'integrazione n. ")))
        << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(ContaIntegrazioni(cn, QStringLiteral("00001")), 1);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 1);
}

// The sales document number the integration was proposed, taken meanwhile by a
// registration of another workstation: the second waits, then stores nothing.
TEST_P(IntegrazioneDuePostazioni, IlDocumentoPresoNelFrattempoERifiutato) {
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    clsPrimaNota pn;
    pn.cn = cn;
    pn.GetNumeroNuovaRegistrazionePrimaNota();   // holds the counters
    ASSERT_TRUE(pn.AggiornaNumeroUltimoDocumento(Variant(QStringLiteral("1")), Variant(QStringLiteral("01")),
                                                 Variant(QString()), Variant(qint32(1)),
                                                 Variant(QDate(2026, 11, 15)), true));
    SecondaPostazione b(*this, "IntegraAcquisto", {}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), QStringLiteral("rifiutata"));
    ASSERT_FALSE(b.Messaggi().isEmpty());
    EXPECT_TRUE(b.Messaggi().back().contains(QStringLiteral("Il documento n. 1 del registro IVA vendite")))
        << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);
}

RAVO_BOTH_KINDS(IntegrazioneDuePostazioni);

} // namespace
