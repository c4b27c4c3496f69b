// The journal-entry window's save, load and tools driven as the user does: a
// sales invoice keyed, saved with Enter, opened again with the toolbar, changed,
// restored and deleted, with the balances checked at each step.
#include "DiscoPiccolo.h"
#include "PrimaNotaTest.h"
#include "Staffetta.h"
#include "controls/FormRegistry.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include <QDate>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

using namespace ravo;
using namespace ravo::test;

namespace {

class Registrazione : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        apri();
    }
    // A sales invoice under causal 01: customer 122 in debit, revenue 100 and VAT 22 in credit.
    void fattura(const QString& numeroDoc, const QString& importo = QStringLiteral("100,00"),
                 const QString& iva = QStringLiteral("22,00")) {
        digitaBox(w->txtDataReg, QStringLiteral("20032026"));
        tab(w->txtDataReg->lineEdit());
        digita(w->txtCodCausale, QStringLiteral("01"));
        tab(w->txtCodCausale);
        ASSERT_TRUE(w->NuovaRegistrazione());
        w->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
        w->txtCompetenzaIva->SetText(QStringLiteral("20/03/2026"));
        w->txtNumeroDoc->setText(numeroDoc);
        w->txtRegistroIva->setText(QStringLiteral("01"));
        const Currency totale = mcr::ConvertiInCurrency(Variant(importo)) + mcr::ConvertiInCurrency(Variant(iva));
        riga(QStringLiteral("0601001"), QString(), vb::AsText(Variant(totale)), QStringLiteral("000012"),
             QStringLiteral("C"));
        riga(QString(), QStringLiteral("2001001"), importo);
        QStringList celle(16);
        celle[0] = QStringLiteral("022");
        celle[1] = QStringLiteral("22");
        celle[2] = importo;
        celle[3] = iva;
        celle[4] = QStringLiteral("0");
        w->vsIVA->InsertRow(celle);
        w->Aggiorna_Totali();
        w->bool_DatiModificati = true;
    }
    void riga(const QString& dare, const QString& avere, const QString& importo, const QString& cliFor = {},
              const QString& tipo = {}) {
        QStringList celle(16);
        celle[0] = dare;
        celle[1] = avere;
        celle[3] = cliFor;
        celle[4] = QStringLiteral("01");
        celle[5] = importo;
        celle[6] = QStringLiteral("Fattura");
        celle[7] = tipo;
        w->vsMovimenti->InsertRow(celle);
    }
    // Enter in data entry: the active field validated, then save-and-new.
    void invio() {
        attiva();
        w->txtNoteReg->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtNoteReg, Qt::Key_Return);
        QApplication::processEvents();
    }
    void strumento(const char* nome) {
        w->Strumento(QString::fromLatin1(nome))->action()->trigger();
        QApplication::processEvents();
    }
    // Every balance that is not zero: accounts, customers and suppliers.
    QStringList saldi() {
        QStringList out;
        const auto leggi = [&](const QString& sql) {
            db::Recordset rs;
            rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList c;
                bool zero = true;
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    const Variant v = rs.Fields(i).Value();
                    if (i >= 1 && mcr::ConvertiInCurrency(v) != Currency()) zero = false;
                    c << (i == 0 ? vb::AsText(v) : vb::AsText(Variant(mcr::ConvertiInCurrency(v))));
                }
                if (!zero) out << c.join(QLatin1Char('/'));
            }
        };
        leggi(QStringLiteral("SELECT [CodiceGruppo] || coalesce([CodiceConto], '') || coalesce([CodiceSottoconto], ''), "
                             "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] "
                             "FROM [Saldi Piano Dei Conti] ORDER BY 1"));
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            leggi(QStringLiteral("SELECT [Codice Cliente], [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] "
                                 "FROM [%1] ORDER BY 1")
                      .arg(QString::fromLatin1(t)));
        return out;
    }
    QStringList linee(const QString& numero) {
        QStringList out;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                               "[ImportoMovimento] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                               "ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] DESC"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 4; ++i) c << vb::AsText(rs.Fields(i).Value()).trimmed();
            c << vb::AsText(Variant(mcr::ConvertiInCurrency(rs.Fields(4).Value())));
            c.removeAll(QString());
            out << c.join(QLatin1Char(' '));
        }
        return out;
    }
    QStringList colonna(FlexGrid* g, int c) const {
        QStringList l;
        for (int r = 1; r < g->Rows(); ++r) l << g->TextMatrix(r, c);
        return l;
    }
};

// Saved with Enter, found again with the previous tool, deleted: every balance as
// before the save, the window back to key entry each time.
TEST_P(Registrazione, SalvaRicaricaCancella) {
    fattura(QStringLiteral("1"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00001")),
              (QStringList{"001 D 0601001 122", "002 A 2001001 100", "I 001 A 1501001 22"}))
        << messaggi().join('\n').toStdString();
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(w->txtNumeroReg->isEnabled());
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(w->avar_UltimaDataRegistrazione, QStringLiteral("20/03/2026"));
    EXPECT_EQ(w->avar_UltimaCausale, QStringLiteral("01"));
    const QStringList prima = saldi();
    ASSERT_FALSE(prima.isEmpty());

    fattura(QStringLiteral("2"), QStringLiteral("50,00"), QStringLiteral("11,00"));
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00002")).size(), 3) << messaggi().join('\n').toStdString();
    EXPECT_NE(saldi(), prima);

    // The previous tool on an empty number opens the lowest, the next the highest.
    strumento("mnuSuccessivo");
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));
    EXPECT_TRUE(w->ModoDati());
    EXPECT_FALSE(w->NuovaRegistrazione());
    EXPECT_FALSE(w->bool_DatiModificati);
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("20/03/2026"));
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtCIva->text().left(7), QStringLiteral("1501001"));
    EXPECT_EQ(w->txtDareAvereIva->text(), QStringLiteral("Avere"));
    EXPECT_EQ(colonna(w->vsMovimenti, 0), (QStringList{"0601001", ""}));
    EXPECT_EQ(colonna(w->vsMovimenti, 1), (QStringList{"", "2001001"}));
    EXPECT_EQ(colonna(w->vsMovimenti, 3), (QStringList{"000012", ""}));
    EXPECT_EQ(colonna(w->vsIVA, 0), QStringList{"022"});
    EXPECT_TRUE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuImportFattureXML")));
    EXPECT_TRUE(w->txtDataReg->KeyboardOpenCalendar());
    strumento("mnuPrecedente");
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    ui.messages.clear();
    strumento("mnuPrecedente");
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001")) << "the first entry has none before";
    EXPECT_TRUE(ui.messages.empty());
    strumento("mnuSuccessivo");
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));

    ui.answer(vbYes);
    strumento("mnuCancella");
    ASSERT_EQ(messaggi(), QStringList{QStringLiteral("Sei sicuro di procedere all'eliminazione della registrazione contabile?")});
    EXPECT_TRUE(linee(QStringLiteral("00002")).isEmpty());
    EXPECT_EQ(saldi(), prima);
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// A year already closed by the year change (its opening date 01/01/2027): a
// registration of its days, keyed and saved with Enter, is saved and then told,
// after the commit, that the closing and opening entries are to be made again; one
// of the open year is saved with no word; one moved out of the closed year is told
// by its stored date.
TEST_P(Registrazione, SalvataInEsercizioChiusoAvvisa) {
    causale(QStringLiteral("GR"), {{QStringLiteral("OperativitaContabile"), Variant(QStringLiteral("0"))}});
    esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?"),
           {Variant(QDateTime(QDate(2027, 1, 1), QTime()))});
    const auto campo = [&](QLineEdit* e, const QString& testo) {
        digita(e, testo);
        tab(e);
    };
    const auto campoBox = [&](client::CampoComposto* b, const QString& testo) {
        digitaBox(b, testo);
        tab(b->lineEdit());
    };
    const auto rigaDaTastiera = [&](const QString& dare, const QString& avere) {
        campo(w->txtDare, dare);
        campo(w->txtAvere, avere);
        campo(w->txtCausale, QStringLiteral("GR"));
        campoBox(w->txtImporto, QStringLiteral("305,00"));
        attiva();
        w->cmdIns->setFocus();
        QTest::keyClick(w->cmdIns, Qt::Key_Space);
        QApplication::processEvents();
    };
    const auto registra = [&](const QString& data) {
        campoBox(w->txtDataReg, data);
        campo(w->txtCodCausale, QStringLiteral("GR"));
        ASSERT_TRUE(w->NuovaRegistrazione());
        rigaDaTastiera(QStringLiteral("0802001"), QString());
        rigaDaTastiera(QString(), QStringLiteral("0802002"));
        ASSERT_EQ(w->vsMovimenti->Rows(), 3) << messaggi().join('\n').toStdString();
        ui.messages.clear();
        invio();
    };
    const QString avviso = QStringLiteral(
        "La registrazione ha competenza 30/11/2026, in un esercizio già chiuso con il cambio esercizio (il nuovo "
        "esercizio è aperto dal 01/01/2027): le scritture di chiusura e di apertura dell'esercizio vanno rifatte. "
        "Per rifarle: da Contabilità, \"Prima nota\", cancellare le registrazioni di chiusura e di apertura di "
        "bilancio; poi da Contabilità, \"Cambio esercizio contabile\", ripetere il cambio esercizio con la chiusura "
        "al 31/12/2026 e l'apertura al 01/01/2027.");

    registra(QStringLiteral("30112026"));
    ASSERT_EQ(linee(QStringLiteral("00001")), (QStringList{"001 D 0802001 305", "002 A 0802002 305"}))
        << messaggi().join('\n').toStdString();
    ASSERT_EQ(messaggi(), QStringList{avviso});
    EXPECT_EQ(ui.messages[0].style, vbExclamation);
    EXPECT_EQ(ui.messages[0].transactionLevel, 0);
    EXPECT_FALSE(w->ModoDati());

    registra(QStringLiteral("02012027"));
    ASSERT_EQ(linee(QStringLiteral("00002")).size(), 2) << messaggi().join('\n').toStdString();
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();

    // The first one moved into the open year: the closed year's balances changed all the same.
    digita(w->txtNumeroReg, QStringLiteral("1"));
    tab(w->txtNumeroReg);
    ASSERT_TRUE(w->ModoDati());
    campoBox(w->txtDataReg, QStringLiteral("10012027"));
    w->txtDataComp->SetText(QStringLiteral("10/01/2027"));
    w->bool_DatiModificati = true;
    ui.messages.clear();
    invio();
    EXPECT_EQ(vb::DateValue(cn->Scalar(QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota] WHERE "
                                                      "[NumeroRegistrazione] = '00001'")))
                  .date(),
              QDate(2027, 1, 10));
    EXPECT_EQ(messaggi(), QStringList{avviso});

    // The boundary days: the opening day itself is of the open year, the day before
    // it of the closed one.
    registra(QStringLiteral("01012027"));
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
    registra(QStringLiteral("31122026"));
    EXPECT_EQ(messaggi(), QStringList{QString(avviso).replace(QStringLiteral("30/11/2026"), QStringLiteral("31/12/2026"))});
}

// A second invoice with the same document, customer, causal and register asks
// before saving, and No saves nothing: the VAT line carries the customer's code as
// the six digits the check looks for.
TEST_P(Registrazione, DocumentoGiaRegistratoChiede) {
    fattura(QStringLiteral("1"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00001")).size(), 3) << messaggi().join('\n').toStdString();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [CodiceCliFor] FROM [Prima Nota] WHERE "
                                                   "[NumeroRegistrazione] = '00001' AND [TipoRigaIvaNormale] = 'I'"))),
              QStringLiteral("000012"));
    const QString domanda = QStringLiteral("Attenzione esiste già in prima nota una registrazione con i medesimi dati "
                                           "con numero '00001'.");
    ui.messages.clear();
    fattura(QStringLiteral("1"));
    ui.answer(vbNo);
    invio();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(domanda)) << messaggi().join('\n').toStdString();
    EXPECT_TRUE(linee(QStringLiteral("00002")).isEmpty());
    EXPECT_TRUE(w->ModoDati()) << "the entry stays on screen";
    ui.messages.clear();
    // Yes: then the number out of sequence is kept, as the user does for a duplicate.
    QString proposta;
    rispondiFuoriSequenza(&proposta, QStringLiteral("1"), true);
    ui.answer(vbYes);
    invio();
    EXPECT_EQ(proposta, QStringLiteral("2"));
    EXPECT_EQ(linee(QStringLiteral("00002")).size(), 3) << messaggi().join('\n').toStdString();
    // The next document number asks nothing.
    ui.messages.clear();
    fattura(QStringLiteral("2"));
    invio();
    EXPECT_EQ(linee(QStringLiteral("00003")).size(), 3);
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
}

// The row description takes what the journal line keeps: typing stops at that
// width, the hint says so, and the saved row comes back as it was shown.
TEST_P(Registrazione, DescrizioneDiRigaComeMemorizzata) {
    fattura(QStringLiteral("1"));
    attiva();
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Indicare la descrizione supplementare di riga (di 20 caratteri)"));
    w->txtDescrizione->clear();
    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Ns. fattura n. 1 del 01/12/2026"));
    const QString digitata = w->txtDescrizione->text();
    EXPECT_EQ(digitata, QStringLiteral("Ns. fattura n. 1 del"));
    w->vsMovimenti->setTextMatrix(2, 6, digitata);
    invio();
    ASSERT_EQ(linee(QStringLiteral("00001")).size(), 3) << messaggi().join('\n').toStdString();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [DescrizioneSupplem] FROM [Prima Nota] WHERE "
                                                   "[NumeroRegistrazione] = '00001' AND [NumRigaAVideo] = '002' "
                                                   "AND [TipoRigaIvaNormale] = ''"))),
              digitata);
    strumento("mnuSuccessivo");
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    EXPECT_EQ(w->vsMovimenti->TextMatrix(2, 6), digitata);
}

// Opening by number and date as the user types it; a changed entry saved again
// keeps its number, its lines replaced and the balances those of the new lines.
TEST_P(Registrazione, ApertaDaNumeroEVariata) {
    fattura(QStringLiteral("1"));
    invio();
    const QStringList unaFattura = saldi();
    fattura(QStringLiteral("2"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00002")).size(), 3);

    digita(w->txtNumeroReg, QStringLiteral("2"));
    tab(w->txtNumeroReg);
    QApplication::processEvents();
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));
    ASSERT_TRUE(w->ModoDati());
    ASSERT_EQ(w->vsMovimenti->Rows(), 3);
    EXPECT_EQ(mfc::BackColor(w->txtDesSottoconti), mfc::ColoreSolaLettura);

    // Amounts halved: rows changed in place.
    w->vsMovimenti->setTextMatrix(1, 5, QStringLiteral("61,00"));
    w->vsMovimenti->setTextMatrix(2, 5, QStringLiteral("50,00"));
    w->vsIVA->setTextMatrix(1, 2, QStringLiteral("50,00"));
    w->vsIVA->setTextMatrix(1, 3, QStringLiteral("11,00"));
    w->bool_DatiModificati = true;
    ui.messages.clear();
    strumento("mnuNuovo");
    EXPECT_TRUE(ui.messages.empty()) << "its own entry: nothing asked";
    EXPECT_EQ(linee(QStringLiteral("00002")), (QStringList{"001 D 0601001 61", "002 A 2001001 50", "I 001 A 1501001 11"}))
        << messaggi().join('\n').toStdString();
    EXPECT_TRUE(linee(QStringLiteral("00003")).isEmpty());
    EXPECT_FALSE(w->ModoDati());

    // Restore throws a change away; the entry back as stored, nothing asked but the question.
    digita(w->txtNumeroReg, QStringLiteral("2"));
    tab(w->txtNumeroReg);
    w->vsMovimenti->setTextMatrix(1, 5, QStringLiteral("999,00"));
    w->bool_DatiModificati = true;
    ui.messages.clear();
    ui.answer(vbYes);
    strumento("mnuRipristina");
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("I dati sono stati modificati.\rVuoi ripristinare?")});
    EXPECT_EQ(w->vsMovimenti->TextMatrix(1, 5), QStringLiteral("61,00"));
    EXPECT_FALSE(w->bool_DatiModificati);

    // Deleted: the balances of the first invoice alone.
    ui.messages.clear();
    ui.answer(vbYes);
    strumento("mnuCancella");
    EXPECT_EQ(saldi(), unaFattura);
}

// Moving away from a changed entry: Cancel stays, No drops the change, Yes saves.
TEST_P(Registrazione, DomandaMantenereModifiche) {
    fattura(QStringLiteral("1"));
    invio();
    fattura(QStringLiteral("2"));
    invio();
    strumento("mnuPrecedente");
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    const QString domanda = QStringLiteral("Vuoi mantenere le modifiche?");

    w->txtNoteReg->setText(QStringLiteral("annullato"));
    ASSERT_TRUE(w->bool_DatiModificati);
    ui.messages.clear();
    ui.answer(vbCancel);
    strumento("mnuSuccessivo");
    EXPECT_EQ(messaggi(), QStringList{domanda});
    EXPECT_EQ(ui.message(0).title, QStringLiteral("Prima nota - Dati modificati"));
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    EXPECT_EQ(w->txtNoteReg->text(), QStringLiteral("annullato"));

    ui.answer(vbNo);
    strumento("mnuSuccessivo");
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));
    strumento("mnuPrecedente");
    EXPECT_TRUE(w->txtNoteReg->text().isEmpty()) << "No keeps nothing";

    w->txtNoteReg->setText(QStringLiteral("tenuto"));
    ui.answer(vbYes);
    strumento("mnuSuccessivo");
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00002"));
    strumento("mnuPrecedente");
    EXPECT_EQ(w->txtNoteReg->text(), QStringLiteral("tenuto"));
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3);
}

// Closing with Yes saves; a save that fails keeps the window open with its entry.
TEST_P(Registrazione, ChiusuraConSalvataggio) {
    if (kind() == db::Kind::PostgreSQL) {
        esegui(QStringLiteral("CREATE FUNCTION rifiuta_conto() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.contoprimanota = '2001001' THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; "
                              "END $$ LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION "
                              "rifiuta_conto()"));
    } else {
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] WHEN NEW.[ContoPrimaNota] = "
                              "'2001001' BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    fattura(QStringLiteral("1"));
    const QStringList prima = saldi();
    ui.messages.clear();
    ui.answer(vbYes);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    // The engine's text on the line after the message.
    EXPECT_EQ(messaggi(), (QStringList{QStringLiteral("Vuoi mantenere le modifiche?"),
                                       QStringLiteral("Errore durante la scrittura del record.\rguasto")}));
    EXPECT_EQ(w->vsMovimenti->Rows(), 3);
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
    EXPECT_EQ(saldi(), prima);
    EXPECT_EQ(cn->TransactionLevel(), 0);

    esegui(QStringLiteral("DROP TRIGGER guasto") + (kind() == db::Kind::PostgreSQL ? QStringLiteral(" ON [Prima Nota]") : QString()));
    ui.messages.clear();
    ui.answer(vbYes);
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3);
}

// A save that fails for a cause the user can act on names it in the message, before
// the engine's text, and keeps the entry on screen: the server's backend ending in the
// middle of the save (the next statement opens the connection again), a full disk.
TEST_P(Registrazione, GuastoNominatoNelMessaggio) {
    db::CausaErrore attesa;
    if (kind() == db::Kind::PostgreSQL) {
        esegui(QStringLiteral("CREATE FUNCTION termina_sessione() RETURNS trigger AS $$ BEGIN "
                              "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NEW; "
                              "END $$ LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER termina BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION "
                              "termina_sessione()"));
        attesa = db::CausaErrore::ConnessionePersa;
    } else {
        // The file may not grow and its pages are full.
        esegui(QStringLiteral("PRAGMA max_page_count = %1").arg(cn->Scalar(QStringLiteral("PRAGMA page_count")).toLong()));
        int primo = 90000;
        for (const int blocco : {1000, 100, 10, 1}) {
            for (bool pieno = false; !pieno && primo < 99000;) {
                try {
                    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                                               "[NumRigaAVideo], [DareAvere], [DescrizioneSupplem]) WITH RECURSIVE n(i) AS "
                                               "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                               "SELECT ? + i, '', '001', 'D', ? FROM n"),
                                {Variant(blocco), Variant(primo), Variant(QString(30, u'x'))});
                    primo += blocco;
                } catch (const db::DbError&) {
                    pieno = true;
                }
            }
        }
        attesa = db::CausaErrore::DiscoPieno;
    }
    fattura(QStringLiteral("1"));
    const QStringList prima = saldi();
    ui.messages.clear();
    ui.answer(vbYes);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Errore durante la scrittura del record.\r") +
                                                 db::FraseCausa(attesa) + QStringLiteral(" (")))
        << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(ui.messages[1].transactionLevel, 0);
    EXPECT_EQ(w->vsMovimenti->Rows(), 3);
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
    EXPECT_EQ(saldi(), prima);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The save of invoice 2 gets no answer to its COMMIT (the relay holds it, or holds
// the server's answer, and takes no new connection while the wait is cancelled): the
// outcome is unknown. The user cleans the window, keys another invoice and presses
// Enter: the earlier outcome is said first (stored, or never stored), and the invoice
// on screen is written on its own; the window clears only once it is. Enter pressed
// again on the same invoice once stored: said saved, never registered twice, and no
// numbering question (the counter it moved would call its number out of sequence).
TEST_P(Registrazione, SalvataggioIncertoPoiAltraFattura) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    const db::ConnectionPtr diretta = cn;
    const auto contaDocumento = [&](const QString& numeroDoc) {
        return vb::CLng(diretta->Scalar(QStringLiteral("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] "
                                                       "WHERE [NumeroDocumento] = %1")
                                            .arg(numeroDoc)));
    };
    fattura(QStringLiteral("1"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00001")).size(), 3);
    using A = Staffetta::Azione;
    struct Caso {
        bool stessa, salvata;
    };
    for (const Caso caso : {Caso{false, true}, Caso{false, false}, Caso{true, true}}) {
        const bool salvata = caso.salvata;
        SCOPED_TRACE(testing::Message() << "stessa " << caso.stessa << ", salvata " << salvata);
        db::ServerParams p = serverParams();
        Staffetta staffetta(p.host, p.port, 120000);
        ASSERT_TRUE(staffetta.ok());
        p.host = QStringLiteral("127.0.0.1");
        p.port = staffetta.porta();
        w.reset();
        cn = db::Connection::OpenServer(p);
        mrc::objDB->cn = cn;
        // The fixture's own connection back however the case ends.
        struct Alla {
            std::function<void()> fine;
            ~Alla() { fine(); }
        } torna{[&] {
            w.reset();
            if (cn && cn != diretta) cn->Close();
            cn = diretta;
            mrc::objDB->cn = diretta;
        }};
        ASSERT_NO_FATAL_FAILURE(apri());
        const long processo = cn->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong();
        const QString ultimo =
            vb::AsText(diretta->Scalar(QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]")));
        const QString numero = vb::Format(Variant(vb::CLng(Variant(ultimo)) + 1), QStringLiteral("00000"));
        const QString documento = QString::number(vb::CLng(Variant(ultimo)) + 1);
        fattura(documento);

        staffetta.Al("COMMIT", salvata ? A::TrattieniRisposta : A::Trattieni);
        std::thread muta([&] {
            QElapsedTimer t;
            t.start();
            while (!staffetta.Visto() && t.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            staffetta.Muta();
        });
        struct Unisci {
            std::thread& t;
            ~Unisci() {
                if (t.joinable()) t.join();
            }
        } unisci{muta};
        ui.messages.clear();
        ui.annullaAttesa = true;
        invio();
        ui.annullaAttesa = false;
        muta.join();
        ASSERT_TRUE(staffetta.Visto());
        ASSERT_EQ(messaggi().size(), 1) << messaggi().join('|').toStdString();
        EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Errore durante la scrittura del record.\rIl server del "
                                                            "database non ha confermato se la registrazione n. %1")
                                                 .arg(numero)))
            << messaggi()[0].toStdString();
        EXPECT_TRUE(w->ModoDati()) << "the invoice stays on screen";

        // Settled on the server: the COMMIT ran, or its backend ended before it came.
        QElapsedTimer t;
        t.start();
        if (salvata) {
            while (contaDocumento(documento) == 0 && t.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            diretta->Scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(processo));
            while (t.elapsed() < 5000 &&
                   vb::CLng(diretta->Scalar(
                       QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(processo))) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(contaDocumento(documento), salvata ? 1 : 0);
        staffetta.Rilascia();

        if (caso.stessa) {
            // A numbering question, were one asked, answered as a user in a hurry does:
            // the number proposed taken.
            int domande = 0;
            QTimer guardia;
            guardia.setInterval(5);
            QObject::connect(&guardia, &QTimer::timeout, [&] {
                if (auto* d = qobject_cast<client::frmFuoriSequenza*>(QApplication::activeModalWidget())) {
                    ++domande;
                    d->cmdOk_Click();
                }
            });
            guardia.start();
            ui.messages.clear();
            invio();
            guardia.stop();
            EXPECT_EQ(domande, 0);
            EXPECT_EQ(messaggi().size(), 1) << messaggi().join('|').toStdString();
            EXPECT_TRUE(
                messaggi().value(0).startsWith(QStringLiteral("La registrazione n. %1 risulta salvata").arg(numero)))
                << messaggi().join('|').toStdString();
            EXPECT_EQ(contaDocumento(documento), 1);
            EXPECT_EQ(
                vb::AsText(diretta->Scalar(QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]"))),
                numero);
            EXPECT_FALSE(w->ModoDati()) << "the window clears: the invoice is stored";
            continue;
        }
        // Pulisci, another invoice keyed (its number the next one the register expects).
        ui.messages.clear();
        ui.answer(vbYes);
        strumento("mnuPulisci");
        const QString altro = salvata ? QString::number(documento.toInt() + 1) : documento;
        fattura(altro, QStringLiteral("200,00"), QStringLiteral("44,00"));
        ui.messages.clear();
        invio();
        QStringList esiti;
        for (const QString& m : messaggi())
            if (m.startsWith(QStringLiteral("La registrazione n."))) esiti << m;
        ASSERT_EQ(esiti.size(), 1) << messaggi().join('|').toStdString();
        EXPECT_TRUE(esiti[0].startsWith(
            QStringLiteral("La registrazione n. %1 %2")
                .arg(numero, salvata ? QStringLiteral("risulta salvata") : QStringLiteral("non risulta salvata"))))
            << esiti[0].toStdString();
        EXPECT_FALSE(messaggi().join('|').contains(QStringLiteral("Errore durante la scrittura")))
            << messaggi().join('|').toStdString();
        // The invoice on screen is stored, under the next number when the earlier one was.
        const QString nuova =
            salvata ? vb::Format(Variant(vb::CLng(Variant(numero)) + 1), QStringLiteral("00000")) : numero;
        const QStringList scritte = linee(nuova);
        ASSERT_EQ(scritte.size(), 3) << scritte.join('|').toStdString();
        EXPECT_EQ(scritte[0], QStringLiteral("001 D 0601001 244")) << scritte.join('|').toStdString();
        EXPECT_EQ(contaDocumento(altro), 1);
        if (salvata) {
            EXPECT_EQ(contaDocumento(documento), 1);
        }
        EXPECT_FALSE(w->ModoDati()) << "the window clears once the invoice is stored";
    }
}

// The company's file on a disk that fills up: the save whose commit meets it says so
// once, in Italian, stores nothing and keeps the keyed registration; once room is
// made, the next Enter saves it and the company reads as before.
TEST_P(Registrazione, DiscoPienoAlCommitPoiSpazio) {
    if (isPostgres()) GTEST_SKIP() << "a full disk under the company's file is the file kind's";
    DiscoPiccolo disco(16 << 20);
    if (!disco.Montato()) GTEST_SKIP() << "this machine does not let a test mount a small file system";
    w.reset();
    cn->Close();
    const QString file = disco.Percorso(QStringLiteral("Ravo.mdb"));
    ASSERT_TRUE(QFile::copy(databaseName(), file));
    cn = db::Connection::OpenFile(file);
    mrc::objDB->cn = cn;
    apri();
    fattura(QStringLiteral("1"));
    const QStringList prima = saldi();
    ASSERT_GT(disco.Riempi(), 0);
    ui.messages.clear();
    invio();
    ASSERT_EQ(messaggi().size(), 1u) << messaggi().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Errore durante la scrittura del record.\r") +
                                         db::FraseCausa(db::CausaErrore::DiscoPieno) + QStringLiteral(" (")))
        << messaggi()[0].toStdString();
    EXPECT_FALSE(messaggi()[0].contains(QLatin1String("rolled back by the engine"))) << messaggi()[0].toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
    EXPECT_EQ(saldi(), prima);
    EXPECT_EQ(w->vsMovimenti->Rows(), 3) << "the keyed registration stays on screen";
    disco.FaiSpazio();
    ui.messages.clear();
    invio();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3) << linee(QStringLiteral("00001")).join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(saldi(), prima);
}

// Loaded entries: the printed panels and the VAT frame, the transfer flags in
// the list that grows, and the register type of the lines kept when the causal changed.
TEST_P(Registrazione, StatoCaricato) {
    fattura(QStringLiteral("1"));
    invio();
    struct Caso { const char* indicatori; bool iva, giornale; };
    for (const Caso& c : {Caso{"R         ", true, false}, Caso{" G        ", false, true}, Caso{"RG        ", true, true},
                          Caso{"  0       ", false, false}}) {
        esegui(QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = ? WHERE [NumRigaAVideo] = '002'"),
               {Variant(QString::fromLatin1(c.indicatori))});
        w->txtNumeroReg->clear();
        strumento("mnuPrecedente");
        ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
        EXPECT_EQ(w->stbStato->Panel(2)->Text(), c.iva ? QStringLiteral("Iva") : QString()) << c.indicatori;
        EXPECT_EQ(w->stbStato->Panel(3)->Text(), c.giornale ? QStringLiteral("Giorn.") : QString()) << c.indicatori;
        EXPECT_EQ(w->vsIVA->isEnabled(), !c.iva) << c.indicatori;
        EXPECT_EQ(w->txtCodIva->isEnabled(), !c.iva) << c.indicatori;
        // A printed entry is not deleted.
        ui.messages.clear();
        if (!c.iva && !c.giornale) ui.answer(vbNo);
        strumento("mnuCancella");
        EXPECT_EQ(messaggi(), QStringList{c.iva || c.giornale
                                              ? QStringLiteral("Registrazione già stampata su bollato.\rImpossibile cancellare.")
                                              : QStringLiteral("Sei sicuro di procedere all'eliminazione della "
                                                               "registrazione contabile?")});
        EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3);
        ASSERT_FALSE(w->bool_DatiModificati);
        strumento("mnuPulisci");
    }

    // A transferred entry asks about the first program only; No keeps it.
    esegui(QStringLiteral("UPDATE [Prima Nota] SET [TrasfRavo] = '1', [TrasfDortel] = '1'"));
    strumento("mnuPrecedente");
    ui.messages.clear();
    ui.answer(vbNo);
    strumento("mnuCancella");
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral(
                              "Registrazione già trasferita con il programma trasferimenti Ravo. Vuoi continuare")});
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3);

    // The causal now keeps another register: the stored type stays, with the warning.
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [TipoRegistroIva] = '0' WHERE [CodiceCausale] = '01'"));
    w->bool_DatiModificati = false;
    strumento("mnuPulisci");
    ui.messages.clear();
    strumento("mnuPrecedente");
    EXPECT_TRUE(messaggi().contains(
        QStringLiteral("La causale della registrazione è variata: mantenuto il tipo registro IVA memorizzato.")))
        << messaggi().join('\n').toStdString();
    EXPECT_EQ(w->str_TipoRegistroIva, QStringLiteral("1"));
}

// A stored entry saved again: the VAT row as loaded keeps the transfer its save
// wrote although the code's share changed since; a changed row takes today's; the
// stored rate goes back as it is while its box is left alone.
TEST_P(Registrazione, GirocontoECambioComeCaricati) {
    esegui(QStringLiteral("UPDATE [Codici Iva] SET [Percentuale indetraibilità] = 50 WHERE [Codice IVA] = '022'"));
    fattura(QStringLiteral("1"));
    w->vsIVA->setTextMatrix(1, 4, QStringLiteral("50"));
    w->vsIVA->setTextMatrix(1, 6, QStringLiteral("3001001"));
    invio();
    const auto giroconto = [&] {
        QStringList l = linee(QStringLiteral("00001"));
        return l.filter(QRegularExpression(QStringLiteral("^003 ")));
    };
    ASSERT_EQ(giroconto(), (QStringList{"003 D 1501001 11", "003 A 3001001 11"})) << messaggi().join('\n').toStdString();
    esegui(QStringLiteral("UPDATE [Codici Iva] SET [Percentuale indetraibilità] = 100 WHERE [Codice IVA] = '022'"));
    esegui(QStringLiteral("UPDATE [Prima Nota] SET [Cambio] = 1.234567"));

    strumento("mnuPrecedente");
    ASSERT_EQ(w->vsIVA->TextMatrix(1, 4), QStringLiteral("100,00")) << "today's share shown";
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,23457"));
    w->txtNoteReg->setText(QStringLiteral("rivista"));
    strumento("mnuNuovo");
    EXPECT_EQ(giroconto(), (QStringList{"003 D 1501001 11", "003 A 3001001 11"}));
    EXPECT_DOUBLE_EQ(cn->Scalar(QStringLiteral("SELECT MIN([Cambio]) FROM [Prima Nota]")).toDouble(), 1.234567);
    EXPECT_DOUBLE_EQ(cn->Scalar(QStringLiteral("SELECT MAX([Cambio]) FROM [Prima Nota]")).toDouble(), 1.234567);

    // The row changed (as the VAT row commands leave it) and the rate typed again.
    strumento("mnuPrecedente");
    w->vsIVA->setTextMatrix(1, 3, QStringLiteral("20,00"));
    w->txtCambio->SetText(QStringLiteral("1,5"));
    w->bool_DatiModificati = true;
    strumento("mnuNuovo");
    EXPECT_EQ(giroconto(), (QStringList{"003 D 1501001 13,33", "003 A 3001001 13,33"}));
    EXPECT_DOUBLE_EQ(cn->Scalar(QStringLiteral("SELECT MAX([Cambio]) FROM [Prima Nota]")).toDouble(), 1.5);

    // A hidden transfer line printed on the journal book refuses the deletion too.
    esegui(QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = ' G        ' WHERE [NumRigaAVideo] = '003'"));
    strumento("mnuPrecedente");
    ASSERT_EQ(w->int_NumIndicatoriGiroconto, 2);
    EXPECT_EQ(w->arr_IndicatoriGiroconto[1], QStringLiteral(" G        "));
    EXPECT_TRUE(w->stbStato->Panel(3)->Text().isEmpty()) << "the panels tell the shown rows only";
    ui.messages.clear();
    strumento("mnuCancella");
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Registrazione già stampata su bollato.\rImpossibile cancellare.")});
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 5);
}

// VAT records on both sides (never written by this window): loaded with a
// warning naming the rows, and the save refused with nothing written.
TEST_P(Registrazione, IvaSulLatoOpposto) {
    fattura(QStringLiteral("1"));
    invio();
    esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                          "[DareAvere], [ContoPrimaNota], [CodiceIva], [ImportoMovimento], [ImportoInValuta], "
                          "[codiceCausale], [DataRegistrazione]) VALUES ('00001', 'I', '002', 'D', '1501001', '022', 1, "
                          "1, '01', ?)"),
           {Variant(QDate(2026, 3, 20))});
    const QStringList prima = linee(QStringLiteral("00001"));
    ui.messages.clear();
    strumento("mnuPrecedente");
    ASSERT_EQ(w->vsIVA->Rows(), 3);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Le righe IVA 2 sono registrate sul lato opposto a quello dell'IVA "
                                                     "della registrazione: la registrazione non potrà essere memorizzata.")});
    w->txtNoteReg->setText(QStringLiteral("x"));
    ui.messages.clear();
    // The extra VAT record unbalances the entry: the save-time question comes first.
    ui.answer(vbYes);
    strumento("mnuNuovo");
    ASSERT_EQ(ui.messages.size(), 2u) << "the question and the refusal, no write error";
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("manca quadratura")));
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Le righe IVA 2 ")));
    EXPECT_TRUE(w->ModoDati()) << "the entry stays on screen";
    EXPECT_EQ(linee(QStringLiteral("00001")), prima);
}

// The import window, when the build has one: the entry it wrote opened on the
// date's focus; a cancelled import changes nothing.
TEST_P(Registrazione, ImportaFatturaXML) {
    EXPECT_FALSE(abilitato(QStringLiteral("mnuStampa"))) << "no print dialog in this build";
    fattura(QStringLiteral("1"));
    invio();
    static bool importata = false;
    FormRegistry::Register(QStringLiteral("frmImportFattureXML"), [] {
        auto* d = new QDialog;
        d->setProperty("risultatoImport", importata);
        d->setProperty("numeroRegistrazioneImport", QStringLiteral("1"));
        QTimer::singleShot(0, d, [d] { d->accept(); });
        return d;
    });
    struct Via {
        ~Via() { FormRegistry::Unregister(QStringLiteral("frmImportFattureXML")); }
    } via;
    w->eventi()->RunGotFocus(w->txtNumeroReg);   // key entry again, with the import window known
    ASSERT_TRUE(abilitato(QStringLiteral("mnuImportFattureXML")));
    importata = false;
    strumento("mnuImportFattureXML");
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
    EXPECT_FALSE(w->ModoDati());
    importata = true;
    strumento("mnuImportFattureXML");
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    EXPECT_TRUE(w->ModoDati());
    EXPECT_EQ(w->vsMovimenti->Rows(), 3);
}

// Another window opened the entry after this one: the ownership question, No
// keeps the entry on screen and the stored lines as they were; Yes saves.
// Save-and-new on an unchanged entry writes nothing; restoring an entry deleted
// meanwhile clears the window.
TEST_P(Registrazione, AltraFinestraENuovoSenzaModifiche) {
    fattura(QStringLiteral("1"));
    invio();
    strumento("mnuPrecedente");
    ASSERT_EQ(w->txtNumeroReg->text(), QStringLiteral("00001"));
    const QStringList prima = linee(QStringLiteral("00001"));

    ui.messages.clear();
    strumento("mnuNuovo");
    EXPECT_EQ(ui.messages.size(), 0u) << "nothing changed, nothing saved or asked";
    EXPECT_FALSE(w->ModoDati());
    ui.messages.clear();

    strumento("mnuPrecedente");
    {
        client::frmPrimaNota altra;
        altra.show();
        QApplication::processEvents();
        altra.txtNumeroReg->setText(QStringLiteral("00001"));
        altra.Successivo();   // after "00001" there is none: beeps only
        altra.txtNumeroReg->clear();
        altra.Precedente();
        ASSERT_EQ(altra.txtNumeroReg->text(), QStringLiteral("00001"));
        altra.bool_DatiModificati = false;
        altra.close();
    }
    attiva();
    w->txtNoteReg->setText(QStringLiteral("mia"));
    ui.messages.clear();
    ui.answer(vbNo);
    strumento("mnuNuovo");
    ASSERT_EQ(ui.messages.size(), 1u) << messaggi().join('\n').toStdString();
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_TRUE(w->ModoDati());
    EXPECT_EQ(linee(QStringLiteral("00001")), prima);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [noteRegistrazione] = 'mia'")).toLong(), 0);
    ui.messages.clear();
    ui.answer(vbYes);
    strumento("mnuNuovo");
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [noteRegistrazione] = 'mia'")).toLong(), 3);
    EXPECT_FALSE(w->ModoDati());

    // Deleted elsewhere while shown here: saving asks before writing it again.
    strumento("mnuPrecedente");
    esegui(QStringLiteral("DELETE FROM [Prima Nota]"));
    w->txtNoteReg->setText(QStringLiteral("di nuovo"));
    // Counted as new by the numbering check: the number it expects, or its dialog opens.
    w->txtNumeroDoc->setText(QStringLiteral("2"));
    ui.messages.clear();
    ui.answer(vbNo);
    strumento("mnuNuovo");
    ASSERT_EQ(ui.messages.size(), 1u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il record è stato variato da un altro utente/istanza.\r"
                                                    "Si desidera proseguire sovrascrivendo le variazioni?"));
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
    EXPECT_TRUE(w->ModoDati());

    ui.answer(vbYes);
    strumento("mnuRipristina");
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
}

// Deleting an entry that paid due dates: its payments go and every due date it
// paid, or named by a row's hidden key, gets back the sum of the payments left.
TEST_P(Registrazione, CancellaConPagamenti) {
    fattura(QStringLiteral("1"));
    w->vsMovimenti->setTextMatrix(1, 15, QStringLiteral("9"));
    invio();
    ASSERT_EQ(linee(QStringLiteral("00001")).size(), 3) << messaggi().join('\n').toStdString();
    for (int n : {7, 9})
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Importo Scadenza], [Importo Pagato]) "
                              "VALUES (?, 500, 99)"),
               {Variant(n)});
    esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                          "[NumeroRegistrazione]) VALUES (7, 1, 100, '00001'), (7, 2, 40, '00077')"));
    strumento("mnuPrecedente");
    ASSERT_EQ(w->vsMovimenti->TextMatrix(1, 15), QStringLiteral("9"));
    ui.answer(vbYes);
    strumento("mnuCancella");
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty()) << messaggi().join('\n').toStdString();
    const auto pagato = [&](int n) {
        return mcr::ConvertiInCurrency(cn->Scalar(QStringLiteral("SELECT [Importo Pagato] FROM [Scadenziario] WHERE "
                                                                 "[Numero Progressivo] = ?"),
                                                  {Variant(n)}));
    };
    EXPECT_EQ(pagato(7), Currency::fromDecimalText(QStringLiteral("40")));
    EXPECT_EQ(pagato(9), Currency());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Scadenziario Pagamenti]")).toLong(), 1);
}

// A load that fails reports the error and leaves nothing half loaded to be saved.
TEST_P(Registrazione, CaricamentoFallito) {
    fattura(QStringLiteral("1"));
    invio();
    if (kind() == db::Kind::PostgreSQL) {
        esegui(QStringLiteral("CREATE FUNCTION rifiuta_timbro() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'guasto'; "
                              "END $$ LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION "
                              "rifiuta_timbro()"));
    } else {
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON [Prima Nota] BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    ui.messages.clear();
    strumento("mnuPrecedente");
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(linee(QStringLiteral("00001")).size(), 3);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// Clearing asks only for a changed entry; Restore of an entry never stored clears.
TEST_P(Registrazione, PulisciERipristinaNuova) {
    fattura(QStringLiteral("1"));
    ui.messages.clear();
    ui.answer(vbNo);
    strumento("mnuPulisci");
    EXPECT_EQ(messaggi(),
              QStringList{QStringLiteral("I dati sono stati modificati.\rVuoi pulire la videata senza salvare?")});
    EXPECT_EQ(w->vsMovimenti->Rows(), 3) << "No keeps every field";
    ui.answer(vbYes);
    strumento("mnuRipristina");
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
    ui.messages.clear();
    strumento("mnuPulisci");
    EXPECT_TRUE(ui.messages.empty());
}

// An unbalanced entry saved with Enter: the question's default is No, so the
// answer the Enter key gives stores nothing.
TEST_P(Registrazione, SenzaQuadraturaInvioNonSalva) {
    fattura(QStringLiteral("1"));
    w->vsMovimenti->setTextMatrix(2, 5, QStringLiteral("90,00"));
    w->Aggiorna_Totali();
    ASSERT_FALSE(w->lblQuadratura->isHidden());
    invio();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Attenzione manca quadratura. Vuoi proseguire con il salvataggio dei dati?"));
    EXPECT_EQ(ui.messages[0].answer, vbNo);
    EXPECT_TRUE(w->ModoDati());
    EXPECT_TRUE(linee(QStringLiteral("00001")).isEmpty());
}

RAVO_BOTH_KINDS(Registrazione);

} // namespace
