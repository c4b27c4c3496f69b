// The fiscal-book page numbering window: the proposal for a book without a row,
// the stored row read back and written, the ownership question, the closing
// question, "Da numero", the seat refill and the keys of the print windows.
#include "reference_tables/tests/ReferenceTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QComboBox>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class NumerazioneFogli : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli]"));
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'ROSSI SPA', "
                                   "[Partita Iva] = '01234567890', [Codice Fiscale] = 'RSSMRA70A01H501U', "
                                   "[Indirizzo] = 'Via Roma 1', [Cap] = '00100', [Citta] = 'Roma', [Provincia] = 'RM'"));
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = '0', "
                                   "[IndirizzoSedeLegale] = 'Corso Po 9', [CapSedeLegale] = '10100', "
                                   "[LocalitaSedeLegale] = 'Torino', [ProvinciaSedeLegale] = 'TO'"));
    }
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    // The opening protocol of a print window, with the window kept for the test.
    void apri(const ChiaveLibro& k) {
        w = std::make_unique<frmNumerazioneFogli>();
        w->ImpostaChiave(k);
        w->Localizza_Record();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    void riga(const ChiaveLibro& k, const QString& numero, const QString& descrizione) {
        cn->Execute(QStringLiteral("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], "
                                   "[Anno], [Serie], [Numero], [Azienda], [PartitaIVA], [Descrizione], [IndSede], "
                                   "[IndZero], [Indirizzo], [IndStampaAnno]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'VECCHIA SRL', '999', ?, '1', '1', 'Via Vecchia', '1')"),
                    {Variant(CodiceTipoStampa(k.tipoStampa)), Variant(CodiceTipoRegistro(k.tipoRegistro)),
                     Variant(k.numeroRegistro), Variant(k.anno), Variant(k.serie), Variant(qint32(numero.toInt())),
                     Variant(descrizione)});
    }
    // The stored row of the journal book of 2026, its columns joined by "|".
    QString letta(const QString& tipo = QStringLiteral("G"), const QString& registro = QString(),
                  const QString& numero = QString()) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Numerazione Fogli] WHERE [TipoStampa] = ? AND "
                               "COALESCE([TipoRegistro], '') = ? AND COALESCE([NumeroRegistro], '') = ? AND "
                               "[Anno] = '2026' AND [Serie] = '2026'"),
                cn, db::LockType::ReadOnly, {Variant(tipo), Variant(registro), Variant(numero)});
        if (rs.Eof()) return QStringLiteral("<none>");
        QStringList p;
        for (const char* c : {"Numero", "Azienda", "PartitaIVA", "Descrizione", "IndSede", "IndZero", "Indirizzo",
                              "IndStampaAnno"})
            p << vb::AsText(rs.Fields(QString::fromLatin1(c))).trimmed();
        return p.join(u'|');
    }
    long righe() { return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Numerazione Fogli]")).toLong(); }
    QString mostrati() {
        return QStringList{w->txtDaNumero->text(), w->txtAzienda->text(), w->txtPIva->text(),
                           w->txtDescrizione->text(), QString::number(w->cmbIndSede->currentIndex()),
                           w->txtIndirizzo->text()}
            .join(u'|');
    }
    void scegliSede(int indice) {
        AttivaFinestra(w.get());
        w->cmbIndSede->setFocus();
        w->cmbIndSede->setCurrentIndex(indice);
        Q_EMIT w->cmbIndSede->activated(indice);
        QApplication::processEvents();
    }

    std::unique_ptr<frmNumerazioneFogli> w;
    const ChiaveLibro giornale = ChiaveLibroGiornale(QStringLiteral("2026"));
};

// A book without a row: the title by kind of print and register, the company's
// heading by the kind of person, page 1; nothing is written until a save.
TEST_P(NumerazioneFogli, Proposta) {
    struct Caso { int stampa, registro; const char* titolo; };
    const Caso casi[] = {{0, 1, "REGISTRO IVA VENDITE"},
                         {0, 2, "REGISTRO IVA ACQUISTI"},
                         {0, 3, "REGISTRO IVA CORRISPETTIVI IN VENTILAZIONE"},
                         {0, 4, "REGISTRO IVA CORRISPETTIVI IN SCORPORO"},
                         {0, 5, "REGISTRO IVA IN SOSPENSIONE"},
                         {0, 0, ""},
                         {1, 0, "REGISTRO RIEPILOGATIVO LIQUIDAZIONE IVA"},
                         {1, 2, "REGISTRO RIEPILOGATIVO LIQUIDAZIONE IVA"},
                         {2, 0, "LIBRO GIORNALE"}};
    for (const Caso& c : casi) {
        apri({c.stampa, c.registro, QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("2026")});
        EXPECT_EQ(mostrati(), QStringLiteral("1|ROSSI SPA|01234567890|%1|0|Corso Po 9 10100 Torino TO")
                                  .arg(QString::fromUtf8(c.titolo)))
            << c.stampa << " " << c.registro;
        EXPECT_FALSE(w->DatiModificati);
        EXPECT_EQ(w->cmbTipoStampa->currentIndex(), c.stampa);
        EXPECT_EQ(w->cmbTipoRegistroIVA->currentIndex(), c.registro);
        w.reset();
    }
    // A natural person: the tax code and the own address, seat "Residenza".
    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = '1'"));
    apri(giornale);
    EXPECT_EQ(mostrati(), QStringLiteral("1|ROSSI SPA|RSSMRA70A01H501U|LIBRO GIORNALE|1|Via Roma 1 00100 Roma RM"));
    EXPECT_EQ(righe(), 0);
    // The key is read-only, "A numero" empty and read-only; no navigation tools.
    for (QWidget* c : std::initializer_list<QWidget*>{w->cmbTipoStampa, w->cmbTipoRegistroIVA, w->txtRegistroIva,
                                                      w->txtAnno, w->txtSerie, w->txtANumero})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->txtANumero->text(), QString());
    for (const char* nome : {"mnuNuovo", "mnuCancella", "mnuPrecedente", "mnuSuccessivo", "mnuEsci"}) {
        ActiveBarTool* t = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome));
        EXPECT_TRUE(!t || !t->Visible()) << nome;
    }
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"))->Enabled());
    ActiveBarTool* guida = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuGuidaInLinea"));
    EXPECT_TRUE(guida->Visible());
    EXPECT_FALSE(guida->Enabled());
    // Saved as proposed: IndSede as its one-character text, both flags "0"; the window closes.
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letta(), QStringLiteral("1|ROSSI SPA|RSSMRA70A01H501U|LIBRO GIORNALE|1|0|Via Roma 1 00100 Roma RM|0"));
}

// A stored row is shown as stored; edits are written back trimmed, the two
// flags forced to "0", and a new window reads them back.
TEST_P(NumerazioneFogli, RigaRegistrata) {
    riga(giornale, QStringLiteral("57"), QStringLiteral("GIORNALE 2026"));
    apri(giornale);
    EXPECT_EQ(mostrati(), QStringLiteral("57|VECCHIA SRL|999|GIORNALE 2026|1|Via Vecchia"));
    EXPECT_FALSE(w->DatiModificati);
    DigitaTesto(w->txtDaNumero, QStringLiteral("120"));
    DigitaTesto(w->txtAzienda, QStringLiteral("  NUOVA SRL  "));
    QTest::keyClick(w->txtAzienda, Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(w->isVisible()) << "Enter saves and closes";
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(letta(), QStringLiteral("120|NUOVA SRL|999|GIORNALE 2026|1|0|Via Vecchia|0"));
    w.reset();
    apri(giornale);
    EXPECT_EQ(mostrati(), QStringLiteral("120|NUOVA SRL|999|GIORNALE 2026|1|Via Vecchia"));
}

// A row changed by another window meanwhile: No keeps the window open with the
// values typed and the row as it was; Yes writes it.
TEST_P(NumerazioneFogli, DomandaDiProprieta) {
    riga(giornale, QStringLiteral("5"), QStringLiteral("LIBRO"));
    apri(giornale);
    DigitaTesto(w->txtDescrizione, QStringLiteral("LIBRO GIORNALE BOLLATO"));
    openAgain()->Execute(QStringLiteral("UPDATE [Numerazione Fogli] SET [clientName] = 'ALTRO', [hWnd] = 777"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("LIBRO GIORNALE BOLLATO"));
    EXPECT_EQ(letta(), QStringLiteral("5|VECCHIA SRL|999|LIBRO|1|1|Via Vecchia|1"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letta(), QStringLiteral("5|VECCHIA SRL|999|LIBRO GIORNALE BOLLATO|1|0|Via Vecchia|0"));
}

// "Da numero": empty and 0 refuse the save and take the focus; letters cannot be typed.
TEST_P(NumerazioneFogli, DaNumeroObbligatorio) {
    apri(giornale);
    for (const char* testo : {"", "0", "ab"}) {
        DigitaTesto(w->txtDaNumero, QString::fromLatin1(testo));
        EXPECT_TRUE(w->txtDaNumero->text().isEmpty() || w->txtDaNumero->text() == QLatin1String("0")) << testo;
        w->txtDescrizione->setFocus();
        ui.messages.clear();
        strumento(QStringLiteral("mnuSalva"));
        ASSERT_EQ(ui.messages.size(), 1u) << testo;
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Campo obbligatorio"));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Numerazione pagine"));
        EXPECT_EQ(QApplication::focusWidget(), w->txtDaNumero) << testo;
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(righe(), 0);
}

// Closing: unchanged closes; changed asks, Yes saves (a refused check keeps it
// open), No closes unsaved, Cancel stays; a change of "Da numero" alone asks too.
TEST_P(NumerazioneFogli, Chiusura) {
    struct Caso {
        const char* nome;
        bool cambiaDescrizione, cambiaNumero, svuotaNumero;
        std::vector<MsgBoxResult> risposte;
        bool chiusa;
        const char* riga;
    };
    const QString originale = QStringLiteral("5|VECCHIA SRL|999|LIBRO|1|1|Via Vecchia|1");
    const Caso casi[] = {
        {"invariata", false, false, false, {}, true, nullptr},
        {"si", true, false, false, {vbYes}, true, "5|VECCHIA SRL|999|NUOVO|1|0|Via Vecchia|0"},
        {"si rifiutato", true, false, true, {vbYes}, false, nullptr},
        {"no", true, false, false, {vbNo}, true, nullptr},
        {"annulla", true, false, false, {vbCancel}, false, nullptr},
        {"solo numero", false, true, false, {vbYes}, true, "77|VECCHIA SRL|999|LIBRO|1|0|Via Vecchia|0"},
    };
    for (const Caso& c : casi) {
        cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli]"));
        riga(giornale, QStringLiteral("5"), QStringLiteral("LIBRO"));
        apri(giornale);
        if (c.cambiaDescrizione) DigitaTesto(w->txtDescrizione, QStringLiteral("NUOVO"));
        if (c.cambiaNumero) DigitaTesto(w->txtDaNumero, QStringLiteral("77"));
        if (c.svuotaNumero) DigitaTesto(w->txtDaNumero, QString());
        ui.messages.clear();
        for (MsgBoxResult r : c.risposte) ui.answer(r);
        EXPECT_EQ(w->close(), c.chiusa) << c.nome;
        const size_t attesi = c.risposte.size() + (c.svuotaNumero ? 1 : 0);
        ASSERT_EQ(ui.messages.size(), attesi) << c.nome;
        if (!c.risposte.empty()) {
            EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Vuoi mantenere le modifiche?")) << c.nome;
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Numerazione pagine - Dati modificati")) << c.nome;
        }
        if (c.svuotaNumero) {
            EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Campo obbligatorio"));
        }
        EXPECT_EQ(letta(), c.riga ? QString::fromLatin1(c.riga) : originale) << c.nome;
        // Leave without questions for the next case.
        w->DatiModificati = false;
        w.reset();
    }
    // Esc closes the unchanged window.
    apri(giornale);
    QTest::keyClick(w->txtDescrizione, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// The seat list refills the VAT number or tax code and the address; empty parts
// keep their blanks and are saved trimmed; no company record leaves the fields.
TEST_P(NumerazioneFogli, RicaricaSede) {
    apri(giornale);
    scegliSede(1);
    EXPECT_EQ(mostrati(), QStringLiteral("1|ROSSI SPA|RSSMRA70A01H501U|LIBRO GIORNALE|1|Via Roma 1 00100 Roma RM"));
    EXPECT_TRUE(w->DatiModificati);
    scegliSede(0);
    EXPECT_EQ(mostrati(), QStringLiteral("1|ROSSI SPA|01234567890|LIBRO GIORNALE|0|Corso Po 9 10100 Torino TO"));

    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda Ravo] SET [IndirizzoSedeLegale] = NULL, "
                               "[CapSedeLegale] = '', [LocalitaSedeLegale] = NULL, [ProvinciaSedeLegale] = ' '"));
    scegliSede(0);
    EXPECT_EQ(w->txtIndirizzo->text(), QStringLiteral("   "));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(letta(), QStringLiteral("1|ROSSI SPA|01234567890|LIBRO GIORNALE|0|0||0"));

    apri(giornale);
    cn->Execute(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    scegliSede(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Mancano i dati nell'archivio Anagrafica Azienda."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Numerazione pagine"));
    EXPECT_EQ(w->txtPIva->text(), QStringLiteral("01234567890"));
    EXPECT_EQ(w->txtIndirizzo->text(), QString());
}

// The keys of the print windows, and the opening protocol locating the row of one.
TEST_P(NumerazioneFogli, ChiaviDegliApritori) {
    const QString a = QStringLiteral("2026");
    EXPECT_EQ(ChiaveLibroGiornale(a), (ChiaveLibro{2, 0, QString(), a, a}));
    struct Caso { const char* tipo; const char* numero; ChiaveLibro attesa; };
    const Caso casi[] = {{"0", "00", {1, 0, QStringLiteral("01"), a, a}},
                         {"1", "02", {0, 1, QStringLiteral("02"), a, a}},
                         {"2", "", {0, 2, QStringLiteral("01"), a, a}},
                         {"3", "03", {0, 4, QStringLiteral("03"), a, a}},
                         {"4", "04", {0, 3, QStringLiteral("04"), a, a}}};
    for (const Caso& c : casi)
        EXPECT_EQ(ChiaveLiquidazioneIva(QString::fromLatin1(c.tipo), QString::fromLatin1(c.numero), a), c.attesa)
            << c.tipo;
    EXPECT_EQ(ChiaveRegistroIva(5, QStringLiteral("01"), a), (ChiaveLibro{0, 5, QStringLiteral("01"), a, a}));

    // The settlement on the purchases register 02: its stored row is shown.
    const ChiaveLibro acquisti = ChiaveLiquidazioneIva(QStringLiteral("2"), QStringLiteral("02"), a);
    riga(acquisti, QStringLiteral("33"), QStringLiteral("ACQUISTI 02"));
    riga(giornale, QStringLiteral("44"), QStringLiteral("GIORNALE"));
    QString visto;
    rispondiModale<frmNumerazioneFogli>([&](frmNumerazioneFogli* f) {
        visto = f->txtDaNumero->text() + u'|' + f->txtDescrizione->text() + u'|' + f->txtRegistroIva->text();
        f->close();
    });
    ApriNumerazioneFogli(acquisti);
    EXPECT_EQ(visto, QStringLiteral("33|ACQUISTI 02|02"));
    // A VAT register without a row: the proposal.
    rispondiModale<frmNumerazioneFogli>([&](frmNumerazioneFogli* f) {
        visto = f->txtDaNumero->text() + u'|' + f->txtDescrizione->text();
        f->close();
    });
    ApriNumerazioneFogli(ChiaveRegistroIva(3, QStringLiteral("01"), a));
    EXPECT_EQ(visto, QStringLiteral("1|REGISTRO IVA CORRISPETTIVI IN VENTILAZIONE"));
}

RAVO_BOTH_KINDS(NumerazioneFogli);

} // namespace
