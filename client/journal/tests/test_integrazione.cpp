// An intra-EU purchase keyed from the keyboard under the standard causal 27, as the
// standard tables load it, with the standard VAT code 322: the VAT account keyed by hand is refused (the VAT rows post
// it), the integration command says how the entry must square, then (Alt+I) saves the
// purchase and integrates its VAT in the sales register. Both registers hold the
// 220.00, the supplier owes the taxable amount and the month's settlement nets to 0.
#include "DbTest.h"
#include "PrimaNotaTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "setup/clsImportiFissi.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "setup/clsProgAzienda.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsLiquidazioneIva.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include "vat/tests/LiquidazioneFixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

// The command that saves the keyed entry.
enum class ComandoSalvataggio { Nuovo, Chiusura, Precedente };

class IntegrazioneIva : public PrimaNotaTest {
public:
    QTemporaryDir prototipo;
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The causals and the references as the standard tables load them into a
        // company whose references were its own: no reference is set by hand after.
        QFile::copy(ravo::test::PrototipoDiProva(), prototipo.filePath(QStringLiteral("Ravo.mdb")));
        QFile::setPermissions(prototipo.filePath(QStringLiteral("Ravo.mdb")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        {
            clsCaricaTabelleStandard standard;
            standard.ConnettiDatabaseOrigine(Variant(prototipo.filePath(QStringLiteral("Ravo.mdb"))));
            standard.cn = cn;
            ASSERT_TRUE(standard.CaricaCausaliContabiliStandard(nullptr, false));
            esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAnnotVenditeCee] = 'ZZ', "
                                  "[CausAnnotVenditeRevCh] = 'ZZ'"));
            ASSERT_TRUE(standard.CaricaRiferimentiContabiliStandard(nullptr));
        }
        ASSERT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT [OperativitaIntAut] FROM [Causali Contabili] "
                                                     "WHERE [CodiceCausale] = '27'"))),
                  4);
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000050', 'Muller GmbH', '1402001')"));
        apri();
    }
    // The field's text typed, then Tab: its checks run as the user leaves it.
    void campo(QLineEdit* e, const QString& testo) {
        digita(e, testo);
        tab(e);
    }
    void campoBox(client::CampoComposto* b, const QString& testo) {
        digitaBox(b, testo);
        tab(b->lineEdit());
    }
    // Alt+I, the integration command's letter: a mnemonic clicks its button once its
    // press is shown.
    void altI() {
        attiva();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.messages.empty(); }, 3000)) << "no message after Alt+I";
    }
    // A button pressed from the keyboard.
    void premi(QPushButton* b) {
        attiva();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        QApplication::processEvents();
    }
    void rigaContabile(const QString& dare, const QString& avere, const QString& fornitore, const QString& importo) {
        // Both sides typed, an empty one emptied as the user does (a proposal deleted).
        campo(w->txtDare, dare);
        campo(w->txtAvere, avere);
        if (!fornitore.isEmpty()) campo(w->txtCliFor, fornitore);
        campo(w->txtCausale, QStringLiteral("27"));
        campoBox(w->txtImporto, importo);
        premi(w->cmdIns);
    }
    // The intra-EU purchase of 1,000.00 under causal 27 and code 322, keyed whole and
    // squared with the integrated VAT credited to the supplier, not yet saved.
    void acquistoIntraQuadrato(const QString& documento = QStringLiteral("77")) {
        campoBox(w->txtDataReg, QStringLiteral("15112026"));
        campo(w->txtCodCausale, QStringLiteral("27"));
        ASSERT_TRUE(w->NuovaRegistrazione());
        campoBox(w->txtDataDoc, QStringLiteral("10112026"));
        campo(w->txtNumeroDoc, documento);
        if (w->txtProtocollo->text().trimmed().isEmpty() || w->txtProtocollo->text().trimmed() == QLatin1String("0"))
            campo(w->txtProtocollo, QStringLiteral("1"));
        if (w->txtRegistroIva->text().trimmed().isEmpty()) campo(w->txtRegistroIva, QStringLiteral("01"));
        campoBox(w->txtCompetenzaIva, QStringLiteral("15112026"));
        campo(w->txtCodIva, QStringLiteral("322"));
        campoBox(w->txtImponibile, QStringLiteral("1000,00"));
        premi(w->cmdInsIva);
        ASSERT_EQ(w->vsIVA->Rows(), 2) << messaggi().join('|').toStdString();
        rigaContabile(QString(), QStringLiteral("1402001"), QStringLiteral("000050"), QStringLiteral("1000,00"));
        rigaContabile(QStringLiteral("3001004"), QString(), QString(), QStringLiteral("1000,00"));
        rigaContabile(QString(), QStringLiteral("1402001"), QStringLiteral("000050"), QStringLiteral("220,00"));
        ASSERT_EQ(w->vsMovimenti->Rows(), 4) << messaggi().join('|').toStdString();
        ASSERT_FALSE(w->lblQuadratura->isVisible());
    }
    // A purchase of the causal with one VAT row of the code, keyed and integrated: the
    // integration stored under the annotation causal, of that description.
    void SalvataSenzaAltI(ComandoSalvataggio comando, MsgBoxResult risposta);
    void AnnotataCon(const char* acquisto, const char* codiceIva, const char* annotazione, const char* descrizione);
    QStringList linee(const QString& numero) {
        QStringList out;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TipoRigaIvaNormale], [DareAvere], [ContoPrimaNota], [ImportoMovimento], "
                               "[TipoRegistroIva], [CodiceIva], [Imponibile] FROM [Prima Nota] "
                               "WHERE [NumeroRegistrazione] = ? ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 7; ++i) {
                const Variant v = rs.Fields(i).Value();
                c << (i == 3 || i == 6 ? vb::AsText(Variant(mcr::ConvertiInCurrency(v))) : vb::AsText(v).trimmed());
            }
            // Accounting lines carry no kind: "C" here.
            if (c[0].isEmpty()) c[0] = QStringLiteral("C");
            out << c.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(IntegrazioneIva, AcquistoIntraDaTastieraIntegratoNelRegistroVendite) {
    // Header: registration date, causal 27, document, protocol.
    campoBox(w->txtDataReg, QStringLiteral("15112026"));
    campo(w->txtCodCausale, QStringLiteral("27"));
    ASSERT_TRUE(w->NuovaRegistrazione());
    EXPECT_FALSE(w->cmdGenFatIntAut->isHidden()) << "TD18: the integration command is offered";
    EXPECT_FALSE(w->cmdGenFatIntAut->isEnabled()) << "no VAT row yet";
    campoBox(w->txtDataDoc, QStringLiteral("10112026"));
    campo(w->txtNumeroDoc, QStringLiteral("77"));
    if (w->txtProtocollo->text().trimmed().isEmpty() || w->txtProtocollo->text().trimmed() == QLatin1String("0"))
        campo(w->txtProtocollo, QStringLiteral("1"));
    if (w->txtRegistroIva->text().trimmed().isEmpty()) campo(w->txtRegistroIva, QStringLiteral("01"));
    campoBox(w->txtCompetenzaIva, QStringLiteral("15112026"));
    ASSERT_EQ(w->txtCIva->text().left(7), QStringLiteral("0701002"));
    ASSERT_EQ(w->txtDareAvereIva->text(), QStringLiteral("Dare"));

    // The VAT row: 1,000.00 at 22 % under code 322.
    campo(w->txtCodIva, QStringLiteral("322"));
    campoBox(w->txtImponibile, QStringLiteral("1000,00"));
    EXPECT_EQ(w->txtImposta->Text(), QStringLiteral("220,00"));
    premi(w->cmdInsIva);
    ASSERT_EQ(w->vsIVA->Rows(), 2) << messaggi().join('|').toStdString();
    EXPECT_TRUE(w->cmdGenFatIntAut->isEnabled());

    // The VAT account keyed as an accounting row on the VAT side would double the tax.
    ui.messages.clear();
    campo(w->txtDare, QStringLiteral("0701002"));
    campo(w->txtAvere, QString());
    campo(w->txtCausale, QStringLiteral("27"));
    campoBox(w->txtImporto, QStringLiteral("220,00"));
    premi(w->cmdIns);
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Il sottoconto 0701002 è il conto IVA della causale: l'IVA si "
                                                        "indica nelle righe IVA, che lo movimentano in dare."));

    // The supplier for the invoice's 1,000.00 and the cost: the entry does not square,
    // and the command says how the integration posts.
    rigaContabile(QString(), QStringLiteral("1402001"), QStringLiteral("000050"), QStringLiteral("1000,00"));
    rigaContabile(QStringLiteral("3001004"), QString(), QString(), QStringLiteral("1000,00"));
    ASSERT_EQ(w->vsMovimenti->Rows(), 3) << messaggi().join('|').toStdString();
    EXPECT_TRUE(w->lblQuadratura->isVisible());
    ui.messages.clear();
    altI();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Attenzione manca quadratura.\rPer l'integrazione il fornitore va accreditato del totale del "
                             "documento compresa l'IVA da integrare (1.220,00): la registrazione di integrazione nel "
                             "registro IVA vendite lo addebita di questo totale, lo accredita dell'imponibile (1.000,00) "
                             "e registra l'IVA (220,00) a debito."));
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);

    // The integrated VAT credited to the supplier too: both balances square.
    rigaContabile(QString(), QStringLiteral("1402001"), QStringLiteral("000050"), QStringLiteral("220,00"));
    ASSERT_EQ(w->vsMovimenti->Rows(), 4) << messaggi().join('|').toStdString();
    EXPECT_FALSE(w->lblQuadratura->isVisible()) << w->txtTotali[0]->text().toStdString() << " / "
                                                << w->txtTotali[1]->text().toStdString();
    // The window as the user sees it, the command in view.
    {
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmPrimaNota-integrazione.png")));
    }
    // Code 322 is reverse charge: the supplier's due dates take the taxable amount alone.
    const auto documenti = w->DocumentiScadenze();
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].totale, Currency() - Currency::fromDecimalText(QStringLiteral("1000")));
    ui.messages.clear();
    altI();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("Generata la registrazione n. 00002 di integrazione nel registro IVA vendite (documento "
                             "n. 1 del 15/11/2026)."))
        << messaggi().join('|').toStdString();
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty()) << "the window is ready for the next entry";

    // The purchase register: the VAT once, on the purchases VAT account.
    EXPECT_EQ(linee(QStringLiteral("00001")),
              QStringList({"C A 1402001 1000 0  0", "C D 3001004 1000 0  0", "C A 1402001 220 0  0",
                           "I D 0701002 220 2 322 1000"}));
    // The sales register: the integration of the same VAT.
    EXPECT_EQ(linee(QStringLiteral("00002")),
              QStringList({"C D 1402001 1220 0  0", "C A 1402001 1000 0  0", "I A 1501001 220 1 322 1000"}));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [NoteRegistrazione] FROM [Prima Nota] WHERE "
                                                   "[NumeroRegistrazione] = '00002' AND [TipoRigaIvaNormale] = 'I'"))),
              QStringLiteral("Integrazione IVA della reg. n. 00001"));
    // The supplier is owed the taxable amount.
    EXPECT_EQ(mcr::ConvertiInCurrency(cn->Scalar(QStringLiteral(
                  "SELECT coalesce([SaldoAverePeriodo], 0) - coalesce([SaldoDarePeriodo], 0) FROM [Anagrafica Fornitori] "
                  "WHERE [Codice Cliente] = '000050'"))),
              Currency::fromDecimalText(QStringLiteral("1000")));

    // November's trial settlement over the real registers: 220.00 each way, nothing to pay or carry.
    QTemporaryDir cartella;
    clsLiquidazioneIva liq;
    clsProgAzienda prog;
    clsImportiFissi fissi;
    clsProgressiviIva progIva;
    clsRegistriIva registri;
    liq.cn = prog.cn = fissi.cn = progIva.cn = registri.cn = cn;
    RegistriIvaPerLiquidazione adattatore(registri);
    FinestraLiquidazione finestra;
    AziendaLiquidazione azienda;
    ParametriLiquidazioneSimulazione p;
    ParametriDiProva(p, finestra, azienda, progIva, prog, fissi, adattatore, cartella.filePath(QStringLiteral("Liqiva.txt")));
    p.avar_RegimeIva = Variant(QStringLiteral("M"));
    p.avar_Mese = Variant(11);
    p.avar_Anno = Variant(QStringLiteral("2026"));
    modRavoServer::cnGlobale = cn;
    const bool liquidata = liq.LiquidazioneIvaSimulazione(p);
    modRavoServer::cnGlobale.reset();
    ASSERT_TRUE(liquidata) << messaggi().join('|').toStdString();
    cn->RollbackTrans();
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureEmesse, Currency::fromDecimalText(QStringLiteral("220")));
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureRicevute, Currency::fromDecimalText(QStringLiteral("220")));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione, Currency());
    // Each register's line names the supplier.
    registri.cn = cn;
    EXPECT_EQ(registri.GetDescrizioneRigaIva(Variant(QStringLiteral("27")), Variant(QStringLiteral("0")),
                                             Variant(QStringLiteral("00001"))),
              QStringLiteral("Muller GmbH"));
    EXPECT_EQ(registri.GetDescrizioneRigaIva(Variant(QStringLiteral("29")), Variant(QStringLiteral("0")),
                                             Variant(QStringLiteral("00002"))),
              QStringLiteral("Muller GmbH"));
}

// Each kind of purchase is annotated in the sales register by the causal of its kind,
// as the standard references name them: an intra-EU purchase (27, code 322) by 29
// "ANNOT.VEND.INTRA UE", a domestic reverse charge (31, code 222) by 32
// "ANNOT.VEND.REV.CH.", so the ledger and the supplier's card tell them apart.
void IntegrazioneIva::AnnotataCon(const char* acquisto, const char* codiceIva, const char* annotazione,
                                  const char* descrizione) {
    const QString causale = QLatin1String(acquisto);
    campoBox(w->txtDataReg, QStringLiteral("15112026"));
    campo(w->txtCodCausale, causale);
    ASSERT_TRUE(w->NuovaRegistrazione());
    campoBox(w->txtDataDoc, QStringLiteral("10112026"));
    campo(w->txtNumeroDoc, QStringLiteral("77"));
    if (w->txtProtocollo->text().trimmed().isEmpty() || w->txtProtocollo->text().trimmed() == QLatin1String("0"))
        campo(w->txtProtocollo, QStringLiteral("1"));
    if (w->txtRegistroIva->text().trimmed().isEmpty()) campo(w->txtRegistroIva, QStringLiteral("01"));
    campoBox(w->txtCompetenzaIva, QStringLiteral("15112026"));
    campo(w->txtCodIva, QLatin1String(codiceIva));
    campoBox(w->txtImponibile, QStringLiteral("1000,00"));
    premi(w->cmdInsIva);
    ASSERT_EQ(w->vsIVA->Rows(), 2) << messaggi().join('|').toStdString();
    const auto riga = [&](const QString& dare, const QString& avere, const QString& fornitore, const QString& importo) {
        campo(w->txtDare, dare);
        campo(w->txtAvere, avere);
        if (!fornitore.isEmpty()) campo(w->txtCliFor, fornitore);
        campo(w->txtCausale, causale);
        campoBox(w->txtImporto, importo);
        premi(w->cmdIns);
    };
    riga(QString(), QStringLiteral("1402001"), QStringLiteral("000050"), QStringLiteral("1220,00"));
    riga(QStringLiteral("3001004"), QString(), QString(), QStringLiteral("1000,00"));
    ASSERT_FALSE(w->lblQuadratura->isVisible()) << messaggi().join('|').toStdString();
    ui.messages.clear();
    altI();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().prompt,
              QStringLiteral("Generata la registrazione n. 00002 di integrazione nel registro IVA vendite (documento "
                             "n. 1 del 15/11/2026)."))
        << messaggi().join('|').toStdString();
    const auto causaleDi = [&](const char* numero) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT DISTINCT [CodiceCausale] FROM [Prima Nota] WHERE "
                                                    "[NumeroRegistrazione] = ? AND [TipoRigaIvaNormale] = 'I'"),
                                     {Variant(QLatin1String(numero))}));
    };
    EXPECT_EQ(causaleDi("00001"), causale);
    EXPECT_EQ(causaleDi("00002"), QLatin1String(annotazione));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE "
                                                   "[CodiceCausale] = ?"),
                                    {Variant(QLatin1String(annotazione))})),
              QLatin1String(descrizione));
}

// The same purchase saved without Alt+I, by each command that stores it: Ctrl+N,
// closing the window and a move to the previous entry, the last two after their
// "Vuoi mantenere le modifiche?" Sì. Each asks, outside any transaction, whether to
// generate the integration; Sì generates it as Alt+I does, No saves the purchase
// alone, as the user chose.
void IntegrazioneIva::SalvataSenzaAltI(ComandoSalvataggio comando, MsgBoxResult risposta) {
    const auto conta = [&](const char* registro) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [TipoRegistroIva] = ? AND "
                                                  "[TipoRigaIvaNormale] = 'I'"),
                                   {Variant(QString::fromLatin1(registro))}));
    };
    acquistoIntraQuadrato();
    if (HasFatalFailure()) return;
    ui.messages.clear();
    std::size_t indice = 0;
    if (comando == ComandoSalvataggio::Nuovo) {
        ui.answer(risposta);
        attiva();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages.empty(); }, 3000)) << "no question at the save";
    } else {
        ui.answer(vbYes);
        ui.answer(risposta);
        if (comando == ComandoSalvataggio::Chiusura) {
            EXPECT_TRUE(w->close()) << messaggi().join('|').toStdString();
        } else {
            w->Strumento(QStringLiteral("mnuPrecedente"))->action()->trigger();
            QApplication::processEvents();
        }
        EXPECT_EQ(ui.message(0).prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
        indice = 1;
    }
    EXPECT_EQ(ui.message(indice).prompt,
              QStringLiteral("La causale e i righi IVA richiedono l'integrazione dell'IVA nel registro IVA vendite, "
                             "che non è stata generata.\rGenerare ora l'integrazione (Alt+I)?"));
    EXPECT_EQ(ui.message(indice).style & 0x70, int(vbQuestion));
    EXPECT_EQ(ui.message(indice).transactionLevel, 0);
    EXPECT_EQ(conta("2"), 1) << "the purchase saved " << messaggi().join('|').toStdString();
    EXPECT_EQ(conta("1"), risposta == vbYes ? 1 : 0) << messaggi().join('|').toStdString();
    if (risposta == vbYes) {
        EXPECT_EQ(ui.lastMessage().prompt.left(26), QStringLiteral("Generata la registrazione "));
    }
    if (comando == ComandoSalvataggio::Nuovo) {
        EXPECT_TRUE(w->txtNumeroReg->text().isEmpty()) << "the window is ready for the next entry";
    } else if (comando == ComandoSalvataggio::Precedente) {
        // The move went on from the saved purchase: nothing left to save on screen.
        EXPECT_FALSE(w->bool_DatiModificati);
    }
}

TEST_P(IntegrazioneIva, AcquistoIntraSenzaAltIGeneraAlSalvataggio) { SalvataSenzaAltI(ComandoSalvataggio::Nuovo, vbYes); }
TEST_P(IntegrazioneIva, AcquistoIntraSenzaAltISalvatoSoloSeRifiutata) { SalvataSenzaAltI(ComandoSalvataggio::Nuovo, vbNo); }
TEST_P(IntegrazioneIva, AcquistoIntraChiusoGeneraAlSalvataggio) { SalvataSenzaAltI(ComandoSalvataggio::Chiusura, vbYes); }
TEST_P(IntegrazioneIva, AcquistoIntraChiusoSalvatoSoloSeRifiutata) { SalvataSenzaAltI(ComandoSalvataggio::Chiusura, vbNo); }
TEST_P(IntegrazioneIva, AcquistoIntraLasciatoGeneraAlSalvataggio) { SalvataSenzaAltI(ComandoSalvataggio::Precedente, vbYes); }
TEST_P(IntegrazioneIva, AcquistoIntraLasciatoSalvatoSoloSeRifiutata) { SalvataSenzaAltI(ComandoSalvataggio::Precedente, vbNo); }

TEST_P(IntegrazioneIva, ReverseChargeInternoAnnotatoConLaSuaCausale) {
    AnnotataCon("31", "222", "32", "ANNOT.VEND.REV.CH.");
}

TEST_P(IntegrazioneIva, AcquistoIntraAnnotatoConLaSuaCausale) {
    AnnotataCon("27", "322", "29", "ANNOT.VEND.INTRA UE");
}

RAVO_BOTH_KINDS(IntegrazioneIva);

} // namespace
