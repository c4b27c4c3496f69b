// The code mappings windows: the key of a counterpart, the grid of its stored
// mappings, the row dialog's checks, the rewrite of the stored set in one
// transaction, and the call from the import with its ownership questions.
#include "PianoContiTest.h"
#include "QtPrinters.h"
#include "controls/FlexGrid.h"
#include "einvoice/frmTrascodifica.h"
#include "einvoice/frmTrascodifiche.h"
#include "fields/tests/RispostaDialogo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "db/Recordset.h"
#include "InterfacciaConTransazione.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Trascodifiche : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        utente.cn = cn;
        const char* const conti[][3] = {{"07", "Costi", "1"},
                                        {"0701", "Acquisti", "1"},
                                        {"0701001", "Merci", "1"},
                                        {"0701002", "Servizi", "1"}};
        cn->Execute("DELETE FROM [Piano Dei Conti]");
        InserisciPianoConti(cn, conti);
        cn->Execute("DELETE FROM [Trascodifiche]");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES "
                    "('000012', 'Fornitore Dodici'), ('000013', 'Fornitore Tredici')");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000012', 'Cliente Dodici')");
        mappa("F", "000012", "AB1", "0701001");
        mappa("F", "000012", "XY", "");
        mappa("F", "000013", "ZZ", "0701002");
        mappa("C", "000012", "AB1", "0701002");
    }
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    void mappa(const char* tipo, const char* codice, const char* esterno, const char* interno) {
        cn->Execute("INSERT INTO [Trascodifiche] ([IndClienteFornitore], [CodClienteFornitore], [TipoArchivio], "
                    "[CodiceEsterno], [CodiceInterno]) VALUES (?, ?, 0, ?, ?)",
                    {Variant(tipo), Variant(codice), Variant(esterno), Variant(interno)});
    }
    // The stored mappings of a key, "external=internal" ordered by external code.
    QStringList registrate(const char* tipo, const char* codice) {
        db::Recordset rs;
        rs.Open("SELECT [CodiceEsterno], coalesce([CodiceInterno], '') AS [Interno] FROM [Trascodifiche] WHERE "
                "[IndClienteFornitore] = ? AND [CodClienteFornitore] = ? ORDER BY [CodiceEsterno]",
                cn, db::LockType::ReadOnly, {Variant(tipo), Variant(codice)});
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << vb::AsText(rs.Fields("CodiceEsterno").Value()) + "=" + vb::AsText(rs.Fields("Interno").Value());
        return out;
    }
    QStringList righe() {
        QStringList out;
        for (int r = 1; r < w->vsElenco->Rows(); ++r)
            out << QStringList{w->vsElenco->TextMatrix(r, 0), w->vsElenco->TextMatrix(r, 1), w->vsElenco->TextMatrix(r, 2)}
                       .join("|");
        return out;
    }
    void apri() {
        w = std::make_unique<frmTrascodifiche>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
    }
    // Kind, code, then Tab to the insert button: the stored set comes in.
    void chiave(int tipo, const QString& codice) {
        AttivaFinestra(w.get());
        w->cmbTipo->setFocus();
        w->cmbTipo->setCurrentIndex(tipo);
        DigitaTesto(w->txtCliFor, codice);
        QTest::keyClick(w->txtCliFor, Qt::Key_Tab);
        QTest::keyClick(w->cmbTipoArchivio, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    bool visibile(const char* nome) { return w->acbControlli->Tool("tlbStandard", nome)->Visible(); }
    bool abilitato(const char* nome) { return w->acbControlli->Tool("tlbStandard", nome)->Enabled(); }
    // The row dialog, run by the given steps, opened by a click on the button.
    void dialogo(QPushButton* pulsante, std::function<void(frmTrascodifica*)> passi) {
        rispondiDialogo<frmTrascodifica>(std::move(passi));
        QTest::mouseClick(pulsante, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString ultimoMessaggio() const { return utente.messages.empty() ? QString() : utente.messages.back().prompt; }

    InterfacciaConTransazione utente;
    std::unique_ptr<frmTrascodifiche> w;
};

// Opening, key entry, the stored set, insert / change / delete in the grid, and
// "Salva" replacing the stored set with the grid.
TEST_P(Trascodifiche, UsoNormale) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tabelle trascodifica codici clienti/fornitori"));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Indicare il tipo di controparte"));
    EXPECT_TRUE(w->cmbTipo->isEnabled());
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    EXPECT_FALSE(w->cmdVar->isEnabled());
    EXPECT_FALSE(w->cmdCanc->isEnabled());
    EXPECT_FALSE(abilitato("mnuPulisci"));
    EXPECT_FALSE(visibile("mnuRitorno"));
    EXPECT_EQ(w->vsElenco->Rows(), 1);
    EXPECT_EQ(w->vsElenco->TextMatrix(0, 0), QStringLiteral("Cod.Controp."));

    chiave(1, "12");
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Fornitore Dodici"));
    EXPECT_FALSE(w->cmbTipo->isEnabled());
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(w->cmdVar->isEnabled());
    EXPECT_TRUE(abilitato("mnuPulisci"));
    EXPECT_EQ(righe(), (QStringList{"AB1|0701001|Merci", "XY||"}));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral("Premere per aggiungere una riga nella tabella"));

    // A code of the grid in another case is refused; a new one is stored upper-cased.
    dialogo(w->cmdIns, [&](frmTrascodifica* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Trascodifica sottoconto"));
        EXPECT_EQ(d->lblCliFor->text(), QStringLiteral("Fornitore"));
        EXPECT_EQ(d->txtCliFor->text(), QStringLiteral("000012"));
        DigitaTesto(d->txtCodiceEsterno, "ab1");
        DigitaTesto(d->txtCodiceInterno, "0701002");
        strumentoDialogo(d, "mnuOk");
        EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Il codice esterno indicato e' già presente nella tabella."));
        EXPECT_TRUE(d->isVisible());
        DigitaTesto(d->txtCodiceEsterno, "cd|9");
        DigitaTesto(d->txtCodiceInterno, "0701002");
        strumentoDialogo(d, "mnuOk");
    });
    EXPECT_EQ(righe(), (QStringList{"AB1|0701001|Merci", "XY||", "CD|9|0701002|Servizi"}));
    EXPECT_EQ(w->vsElenco->TextMatrix(3, 0), QStringLiteral("CD|9"));
    EXPECT_EQ(w->vsElenco->Row(), 3);

    // A change keeps the external code and the row's place.
    w->vsElenco->setRow(2);
    dialogo(w->cmdVar, [&](frmTrascodifica* d) {
        EXPECT_FALSE(d->txtCodiceEsterno->isEnabled());
        EXPECT_EQ(d->txtCodiceEsterno->text(), QStringLiteral("XY"));
        DigitaTesto(d->txtCodiceInterno, "0701001");
        strumentoDialogo(d, "mnuOk");
    });
    EXPECT_EQ(righe(), (QStringList{"AB1|0701001|Merci", "XY|0701001|Merci", "CD|9|0701002|Servizi"}));
    EXPECT_EQ(w->vsElenco->Row(), 2);

    // A delete changes only the grid until the save.
    w->vsElenco->Select(1, 0, 1, 2);
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    EXPECT_EQ(righe(), (QStringList{"XY|0701001|Merci", "CD|9|0701002|Servizi"}));
    EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "XY="}));

    strumento("mnuNuovo");
    EXPECT_EQ(registrate("F", "000012"), (QStringList{"CD|9=0701002", "XY=0701001"}));
    // Other keys untouched; the window back to an empty key.
    EXPECT_EQ(registrate("C", "000012"), (QStringList{"AB1=0701002"}));
    EXPECT_EQ(registrate("F", "000013"), (QStringList{"ZZ=0701002"}));
    EXPECT_EQ(w->vsElenco->Rows(), 1);
    EXPECT_EQ(w->txtCliFor->text(), QString());
    EXPECT_EQ(w->cmbTipo->currentIndex(), 0);
    EXPECT_TRUE(w->cmbTipo->isEnabled());
    EXPECT_FALSE(abilitato("mnuPulisci"));
}

// The change and delete buttons without a data row; an empty grid is not saved;
// "Pulisci" asks and clears without writing.
TEST_P(Trascodifiche, RigheAssentiEPulisci) {
    apri();
    chiave(0, "12");
    EXPECT_EQ(righe(), (QStringList{"AB1|0701002|Servizi"}));
    // A delete with nothing selected takes the last data row; with the heading alone, nothing.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    EXPECT_EQ(w->vsElenco->Rows(), 1);
    const int beep = utente.beeps;
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    EXPECT_EQ(utente.beeps, beep + 1);
    EXPECT_TRUE(utente.messages.empty());

    strumento("mnuNuovo");
    EXPECT_EQ(ultimoMessaggio(),
              QStringLiteral("Non è stata inserita nessuna riga, impossibile proseguire con la memorizzazione."));
    EXPECT_EQ(registrate("C", "000012"), (QStringList{"AB1=0701002"}));
    EXPECT_FALSE(w->cmbTipo->isEnabled());

    utente.answer(vbNo);
    strumento("mnuPulisci");
    EXPECT_FALSE(w->cmbTipo->isEnabled());
    utente.answer(vbYes);
    strumento("mnuPulisci");
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Vuoi pulire la videata senza salvare?"));
    EXPECT_TRUE(w->cmbTipo->isEnabled());
    EXPECT_EQ(w->txtCliFor->text(), QString());
    EXPECT_EQ(registrate("C", "000012"), (QStringList{"AB1=0701002"}));
}

// The counterpart code: digits padded, zero or empty refused at the grid, an
// unknown code kept in the field.
TEST_P(Trascodifiche, CodiceControparte) {
    apri();
    struct Caso {
        const char* digitato;
        const char* codice;
        const char* ragione;
        const char* messaggio;   // at the move to the grid ("" none)
        bool dati;                // data entry reached
    } casi[] = {{"12", "000012", "Fornitore Dodici", "", true},
                {"0", "", "", "Campo obbligatorio", false},
                {"", "", "", "Campo obbligatorio", false},
                {"999", "000999", "", "Codice inesistente.", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        utente.messages.clear();
        if (!w->cmbTipo->isEnabled()) {
            utente.answer(vbYes);
            strumento("mnuPulisci");
        }
        chiave(1, QString::fromUtf8(c.digitato));
        EXPECT_EQ(w->txtCliFor->text(), QString::fromUtf8(c.codice));
        EXPECT_EQ(w->txtRagioneSociale->text(), QString::fromUtf8(c.ragione));
        EXPECT_EQ(ultimoMessaggio(), QString::fromUtf8(c.messaggio));
        EXPECT_EQ(!w->cmbTipo->isEnabled(), c.dati);
        if (!c.dati) { EXPECT_EQ(QApplication::focusWidget(), w->txtCliFor); }
    }
}

// A write refused on the second row of "Salva": the stored set stays, the grid
// stays on screen, and the message comes after the rollback.
TEST_P(Trascodifiche, ScritturaFallitaNonCancellaNulla) {
    apri();
    chiave(1, "12");
    dialogo(w->cmdIns, [&](frmTrascodifica* d) {
        DigitaTesto(d->txtCodiceEsterno, "RIF");
        DigitaTesto(d->txtCodiceInterno, "0701002");
        strumentoDialogo(d, "mnuOk");
    });
    RifiutaInserimento(cn, isPostgres(), "Trascodifiche", "CodiceEsterno", "XY");
    const QStringList griglia = righe();
    strumento("mnuNuovo");
    ASSERT_FALSE(utente.messages.empty());
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(utente.livelli.back(), 0);
    EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "XY="}));
    EXPECT_EQ(righe(), griglia);
    EXPECT_FALSE(w->cmbTipo->isEnabled());
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
}

// The row dialog's four checks, in their order.
TEST_P(Trascodifiche, ControlliDialogo) {
    apri();
    chiave(1, "12");
    struct Caso {
        const char* esterno;
        const char* interno;
        const char* messaggio;   // "" accepted
        const char* campo;
    } casi[] = {
        {"", "0701001", "Il codice esterno e' un campo obbligatorio.", "txtCodiceEsterno"},
        {"xy", "0701001", "Il codice esterno indicato e' già presente nella tabella.", "txtCodiceEsterno"},
        {"ZZ", "", "Il codice interno e' un campo obbligatorio.", "txtCodiceInterno"},
        {"NEW", "", "Il codice interno e' un campo obbligatorio.", "txtCodiceInterno"},
        {"NEW", "0701001", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.esterno);
        utente.messages.clear();
        dialogo(w->cmdIns, [&](frmTrascodifica* d) {
            DigitaTesto(d->txtCodiceEsterno, QString::fromUtf8(c.esterno));
            DigitaTesto(d->txtCodiceInterno, QString::fromUtf8(c.interno));
            strumentoDialogo(d, "mnuOk");
            EXPECT_EQ(ultimoMessaggio(), QString::fromUtf8(c.messaggio));
            if (*c.campo) {
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.campo));
                strumentoDialogo(d, "mnuChiudi");
                EXPECT_FALSE(d->premutoOk);
            }
        });
    }
    EXPECT_EQ(righe().last(), QStringLiteral("NEW|0701001|Merci"));

    // Another supplier's key: a code stored for it but absent from the grid (call mode).
    w.reset();
    w = std::make_unique<frmTrascodifiche>();
    rispondiDialogo<frmTrascodifiche>([&](frmTrascodifiche* f) {
        dialogo(f->cmdIns, [&](frmTrascodifica* d) {
            DigitaTesto(d->txtCodiceEsterno, "ab1");
            DigitaTesto(d->txtCodiceInterno, "0701001");
            strumentoDialogo(d, "mnuOk");
            EXPECT_EQ(ultimoMessaggio(),
                      QStringLiteral("Il codice esterno indicato risulta già salvato nella tabella di trascodifica"));
            // An internal code too short (its own title) or unknown (the program's).
            const struct {
                const char* interno;
                bool titoloSottoconto;
            } interni[] = {{"07010", true}, {"0799999", false}};
            for (const auto& i : interni) {
                utente.messages.clear();
                DigitaTesto(d->txtCodiceInterno, QString::fromUtf8(i.interno));
                QTest::keyClick(d->txtCodiceInterno, Qt::Key_Tab);
                ASSERT_EQ(utente.messages.size(), 1u) << i.interno;
                EXPECT_EQ(utente.lastMessage().prompt, QStringLiteral("Codice inesistente."));
                EXPECT_EQ(utente.lastMessage().title == QLatin1String("Inserire un sottoconto"), i.titoloSottoconto);
                EXPECT_EQ(d->txtDesCodiceInterno->text(), QString());
                EXPECT_EQ(QApplication::focusWidget(), d->txtCodiceInterno);
            }
            d->done(QDialog::Rejected);
        });
        f->close();
    });
    w->RichiamaPerImport("000012", "Fornitore Dodici", {"NUOVO"});
}

// Called by the import: the caller's rows, "Salva e prosegui" writing every row
// (an empty internal code too), the ownership question answered No for a row that
// an earlier window stored, and the close box writing nothing.
TEST_P(Trascodifiche, ModalitaRichiamata) {
    // "XY" was stored by an earlier import window.
    cn->Execute("UPDATE [Trascodifiche] SET [clientName] = 'ALTRO', [hWnd] = 777 WHERE [CodiceEsterno] = 'XY'");
    w = std::make_unique<frmTrascodifiche>();
    rispondiDialogo<frmTrascodifiche>([&](frmTrascodifiche* f) {
        EXPECT_EQ(f->windowTitle(),
                  QStringLiteral("Tabella di trascodifica dei sottoconti del fornitore nei sottoconti interni"));
        EXPECT_TRUE(f->acbControlli->Tool("tlbStandard", "mnuRitorno")->Visible());
        for (const char* n : {"mnuNuovo", "mnuPulisci", "mnuChiudi"})
            EXPECT_FALSE(f->acbControlli->Tool("tlbStandard", n)->Visible()) << n;
        EXPECT_FALSE(f->cmbTipo->isEnabled());
        EXPECT_EQ(f->cmbTipo->currentText(), QStringLiteral("Fornitore"));
        EXPECT_EQ(f->txtRagioneSociale->text(), QStringLiteral("Fornitore Dodici"));
        EXPECT_EQ(righe(), (QStringList{"C1||", "XY||", "C3||"}));
        const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
        QDir().mkpath(cartella);
        EXPECT_TRUE(f->grab().save(cartella + QStringLiteral("/frmTrascodifiche-richiamata.png")));
        f->vsElenco->setRow(1);
        dialogo(f->cmdVar, [&](frmTrascodifica* d) {
            EXPECT_TRUE(d->grab().save(cartella + QStringLiteral("/frmTrascodifica.png")));
            DigitaTesto(d->txtCodiceInterno, "0701002");
            strumentoDialogo(d, "mnuOk");
        });
        // A removal deletes the stored mapping at once.
        mappa("F", "000012", "C3", "0701001");
        f->vsElenco->Select(3, 0, 3, 2);
        QTest::mouseClick(f->cmdCanc, Qt::LeftButton);
        EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "XY="}));
        // No to the question: nothing written, the window stays with its rows.
        utente.answer(vbNo);
        CliccaStrumento(f, f->acbControlli, "mnuRitorno");
        QApplication::processEvents();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(righe(), (QStringList{"C1|0701002|Servizi", "XY||"}));
        EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "XY="}));
        EXPECT_EQ(cn->Scalar("SELECT [clientName] FROM [Trascodifiche] WHERE [CodiceEsterno] = 'XY'").toString(),
                  QStringLiteral("ALTRO"));
        f->close();
    });
    w->RichiamaPerImport("000012", "Fornitore Dodici", {"C1", "XY", "C3"});
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(utente.messages.size(), 1u);
    EXPECT_EQ(utente.livelli.front(), 0);
    EXPECT_TRUE(utente.messages.front().prompt.contains(QStringLiteral("variato da un altro utente")));
    EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "XY="}));
    cn->Execute("INSERT INTO [Trascodifiche] ([IndClienteFornitore], [CodClienteFornitore], [TipoArchivio], "
                "[CodiceEsterno], [CodiceInterno]) VALUES ('F', '000012', 0, 'C1', '0701002')");

    // Yes to the question: the row without internal code is written too, asked
    // once, with no transaction open.
    w = std::make_unique<frmTrascodifiche>();
    utente.messages.clear();
    utente.livelli.clear();
    rispondiDialogo<frmTrascodifiche>([&](frmTrascodifiche* f) {
        utente.answer(vbYes);
        CliccaStrumento(f, f->acbControlli, "mnuRitorno");
        QApplication::processEvents();
    });
    w->RichiamaPerImport("000012", "Fornitore Dodici", {"XY", "D4"});
    ASSERT_EQ(utente.messages.size(), 1u);
    EXPECT_EQ(utente.livelli.front(), 0);
    EXPECT_EQ(registrate("F", "000012"), (QStringList{"AB1=0701001", "C1=0701002", "D4=", "XY="}));
    EXPECT_NE(cn->Scalar("SELECT [clientName] FROM [Trascodifiche] WHERE [CodiceEsterno] = 'XY'").toString(),
              QStringLiteral("ALTRO"));

    // The close box writes nothing; no code, no window.
    w = std::make_unique<frmTrascodifiche>();
    rispondiDialogo<frmTrascodifiche>([&](frmTrascodifiche* f) { f->close(); });
    w->RichiamaPerImport("000012", "Fornitore Dodici", {"E5"});
    EXPECT_EQ(registrate("F", "000012").size(), 4);
    w = std::make_unique<frmTrascodifiche>();
    w->RichiamaPerImport("000012", "Fornitore Dodici", {});
    EXPECT_FALSE(w->isVisible());
}

RAVO_BOTH_KINDS(Trascodifiche);

} // namespace
