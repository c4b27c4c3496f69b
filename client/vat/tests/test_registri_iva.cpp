// The VAT register print window: the proposal of the next register, the field
// rules, the final print (no transaction while the destination is chosen, what a
// cancelled destination leaves, nothing to print), the hand-over to the settlement
// at the end of the cycle. The register services are the real ones; the printer is
// a recorder.
#include "FineDiscoPieno.h"
#include "FinestraStampaTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/modFWRavo.h"
#include "core/ProgramFolder.h"
#include "core/modRavoServer.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "print/PageDocument.h"
#include "runtime/ScritturaFile.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "client/vat/frmLiquidazioneIva.h"
#include "client/vat/frmNumerazioneFogli.h"
#include "client/vat/frmRegistriIVA.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class RegistriIva : public FinestraStampaTest<frmRegistriIVA> {
public:
    void SetUp() override {
        FinestraStampaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = modRavoClient::Decimali_importi;
        modRavoClient::Decimali_importi = 2;
        for (const char* t : {"Prima Nota", "Progressivi Registri Iva", "Progressivi Numerazione Ravo",
                              "Numerazione Fogli", "Codici Iva", "Causali Contabili"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] IN (?, ?)",
                    {Variant(frmRegistriIVA::kTipoUltimoRegistro), Variant(frmRegistriIVA::kNumeroUltimoRegistro)});
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('22', 22, 'Iva 22%')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "('FV', '0', 'Fattura vendita')");
        cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = 'C00001'");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('C00001', 'Rossi Spa')");
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = NULL, [CreditoIVAInizioAnno] = 1250.5");
        Conteggi("1", "0", "0", "0", "0");
        Periodicita("0");
    }
    void TearDown() override {
        w.reset();
        modRavoClient::Decimali_importi = m_decimali;
        FinestraStampaTest::TearDown();
    }
    // Registers kept of each kind: sales, purchases, separation, apportionment, suspension.
    void Conteggi(const char* v, const char* a, const char* s, const char* ve, const char* so) {
        cn->Execute("UPDATE [Parametri Ravo] SET [NumRegIVAVendite] = ?, [NumRegIvaAcquisti] = ?, "
                    "[NumRegIVACorrispScorp] = ?, [NumRegIVACorrispVentil] = ?, [NumRegIVASospensione] = ?, "
                    "[NumPagineAutoRegIVA] = '0'",
                    {Variant(v), Variant(a), Variant(s), Variant(ve), Variant(so)});
    }
    void Periodicita(const char* p) {
        cn->Execute("UPDATE [Parametri Ravo] SET [PeriodicitaLiquidazione] = ?", {Variant(p)});
    }
    void UltimoStampato(const char* tipo, const char* numero) {
        cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, ?), (?, ?)",
                    {Variant(frmRegistriIVA::kTipoUltimoRegistro), Variant(tipo),
                     Variant(frmRegistriIVA::kNumeroUltimoRegistro), Variant(numero)});
    }
    // The date of a register's last final print, as the progressives hold it.
    void DataUltimaStampa(const char* tipo, const char* numero, const QDate& d) {
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA], [DataUltimaStampaBollato]) "
                    "VALUES ('P2', 'R', ?, ?, '00', 0, 0, ?)",
                    {Variant(tipo), Variant(numero), Variant(d)});
    }
    QString LettaDataUltimaStampa(const char* tipo, const char* numero) {
        const Variant v = cn->Scalar("SELECT [DataUltimaStampaBollato] FROM [Progressivi Registri Iva] WHERE "
                                     "[IndicatoreFisso] = 'P2' AND [IndTipoRecord] = 'R' AND [TipoRegistroIva] = ? "
                                     "AND [NumRegistroIva] = ? AND [CodiceIva] = '00'",
                                     {Variant(tipo), Variant(numero)});
        return v.isNull() ? QString() : v.toDate().date().toString(Qt::ISODate);
    }
    QString Impostazione(const QString& nome) {
        const Variant v = cn->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                                     {Variant(nome)});
        return v.isNull() ? QStringLiteral("<none>") : v.toString();
    }
    // A sales invoice of register 01: its heading line and one VAT line of code 22.
    void Fattura(const char* numero, const QDate& data, double imponibile) {
        const double imposta = imponibile * 0.22, totale = imponibile + imposta;
        const auto riga = [&](const char* tipoRiga, const char* nRiga, const char* da, const char* ind, const char* cod,
                              const char* iva, double impon, double importo) {
            cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                        "[DareAvere], [TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], "
                        "[ImportoMovimento], [TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], "
                        "[NumeroDocumento], [SerieDocumento], [IndClienteFornitore], [CodClienteFornitore], "
                        "[Stringa10indicatori]) VALUES (?, ?, ?, ?, '1', '01', 'FV', ?, ?, ?, ?, ?, ?, ?, 1, 'A', ?, ?, "
                        "'          ')",
                        {Variant(numero), Variant(tipoRiga), Variant(nRiga), Variant(da), Variant(iva), Variant(impon),
                         Variant(importo), Variant(totale), Variant(data), Variant(data), Variant(data), Variant(ind),
                         Variant(cod)});
        };
        riga("", "001", "D", "C", "C00001", "", 0, totale);
        riga("I", "001", "A", "", "", "22", imponibile, imposta);
    }
    // The VAT lines marked printed on the register.
    long Marcate() {
        return vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' AND "
                                   "substr([Stringa10indicatori], 1, 1) = 'R'"));
    }
    void apri() {
        w.reset();
        ui.messages.clear();
        w = std::make_unique<frmRegistriIVA>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
        // The focus off the register number, whose check proposes the month again.
        w->txtAnno->setFocus();
        QApplication::processEvents();
    }
    void bollato() {
        w->optTipoStampa[1]->click();
        QApplication::processEvents();
    }
    int OpzioneScelta() const {
        for (int i = 0; i < 5; ++i)
            if (w->optTipoRegistro[size_t(i)]->isChecked()) return i;
        return -1;
    }

    // The question of a final print of sales register 1 for May, settled final.
    static QString DomandaMaggioLiquidato() {
        return QStringLiteral(
            "Il periodo 05/2024 è già stato liquidato su bollato (ultima liquidazione al 31/05/2024): le righe del "
            "Registro IVA vendite n. 1 non ancora stampate su bollato saranno comprese nella prossima liquidazione "
            "IVA.\r\rContinuo con la stampa su bollato?");
    }

    // The final print of register 1 of a kind (sales by default) for May, settled final,
    // answered No: one question, outside any transaction, Sì/No with No the default.
    void BollatoDiMaggioRispostoNo(int opzione = 0, const QString& domanda = DomandaMaggioLiquidato()) {
        apri();
        w->optTipoRegistro[size_t(opzione)]->click();
        bollato();
        w->txtNumeroRegistro->setText("01");
        w->txtMese->setText("05");
        w->txtAnno->setText("2024");
        ui.messages.clear();
        ui.answer(vbNo);
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), 1u) << messaggi().join('|').toStdString();
        EXPECT_EQ(ui.message(0).prompt, domanda);
        EXPECT_EQ(ui.message(0).style & 0x70, int(vbQuestion));
        EXPECT_EQ(ui.message(0).style & 0xF, int(vbYesNo));
        EXPECT_EQ(ui.message(0).style & 0x300, int(vbDefaultButton2)) << "No is the default";
        EXPECT_EQ(ui.message(0).transactionLevel, 0);
    }

    qint16 m_decimali = 2;
};

// The month shown is replaced by what the user types, however the field is
// entered (a click, Tab, Ctrl+A after a second click): "10" over "01" reads October.
TEST_P(RegistriIva, MeseDigitatoSostituisceIlMostrato) {
    apri();
    for (const char* via : {"clic", "Tab", "due clic Ctrl+A"}) {
        SCOPED_TRACE(via);
        const QString v = QString::fromLatin1(via);
        w->txtMese->setText(QStringLiteral("01"));
        w->txtAnno->setFocus();
        QApplication::processEvents();
        const QPoint sinistra(3, w->txtMese->height() / 2);
        if (v == QLatin1String("Tab")) w->txtMese->setFocus(Qt::TabFocusReason);
        else QTest::mouseClick(w->txtMese, Qt::LeftButton, Qt::NoModifier, sinistra);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w->txtMese);
        if (v.startsWith(QLatin1String("due clic"))) {
            QTest::mouseClick(w->txtMese, Qt::LeftButton, Qt::NoModifier, sinistra);
            QTest::keyClick(w->txtMese, Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(w->txtMese, QStringLiteral("10"));
        QTest::keyClick(w->txtMese, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(w->txtMese->text(), "10");
        EXPECT_EQ(w->txtDesMese->text(), "Ottobre");
    }
}

// The register proposed at opening from the one printed last and the counts.
TEST_P(RegistriIva, RegistroProposto) {
    struct Caso {
        const char *tipo, *numero;           // last printed (nullptr: none yet)
        const char* conteggi[5];
        int opzione;
        const char* registro;
    };
    const Caso casi[] = {
        {nullptr, nullptr, {"1", "1", "0", "0", "0"}, 0, "01"},        // first use: sales 01
        {"1", "01", {"2", "0", "1", "0", "0"}, 0, "02"},               // the next number of the kind
        {"1", "02", {"2", "0", "1", "0", "0"}, 2, "01"},               // no purchases register: separation 01
        {"3", "01", {"1", "1", "1", "0", "0"}, 0, "01"},               // no later kind: back to sales 01
        {"4", "01", {"1", "0", "0", "1", "2"}, 4, "01"},               // apportionment then suspension
        {"2", "01", {"0", "0", "0", "0", "0"}, 0, ""},                 // no register at all: the choice stays
        {"9", "01", {"2", "1", "0", "0", "0"}, 0, "02"},               // an unknown kind: the number follows
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo ? c.tipo : "-") + "/" + (c.numero ? c.numero : "-"));
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] IN (?, ?)",
                    {Variant(frmRegistriIVA::kTipoUltimoRegistro), Variant(frmRegistriIVA::kNumeroUltimoRegistro)});
        if (c.tipo) UltimoStampato(c.tipo, c.numero);
        Conteggi(c.conteggi[0], c.conteggi[1], c.conteggi[2], c.conteggi[3], c.conteggi[4]);
        apri();
        EXPECT_EQ(OpzioneScelta(), c.opzione);
        EXPECT_EQ(w->txtNumeroRegistro->text(), c.registro);
        // Never printed: January of the current year, no settlement at opening.
        EXPECT_EQ(w->txtMese->text(), "01");
        EXPECT_EQ(w->txtDesMese->text(), "Gennaio");
        EXPECT_EQ(w->txtAnno->text(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(w->txtDataUltimaStampa->Text(), "__/__/____");
        EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('|').toStdString();
    }
    foto(w.get(), QStringLiteral("frmRegistriIVA"));
}

// The month after the last final print; the settlement figures; the periodicity.
TEST_P(RegistriIva, MeseDopoLUltimaStampa) {
    Conteggi("2", "1", "0", "0", "0");
    Periodicita("1");
    DataUltimaStampa("1", "01", QDate(2023, 12, 15));
    DataUltimaStampa("2", "01", QDate(2024, 4, 30));
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?", {Variant(QDate(2023, 12, 31))});
    apri();
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "15/12/2023");
    EXPECT_EQ(w->txtMese->text(), "01");
    EXPECT_EQ(w->txtDesMese->text(), "Gennaio");
    EXPECT_EQ(w->txtAnno->text(), "2024");
    EXPECT_EQ(w->txtUltimaLiquidazione->Text(), "31/12/2023");
    EXPECT_EQ(w->txtCreditoIva->Text(), "1.250,50");
    EXPECT_EQ(w->lblPeriodicitàLiquidazione->text(), "1 = Trimestrale");
    // Another kind: its own register's date.
    w->optTipoRegistro[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "30/04/2024");
    EXPECT_EQ(w->txtMese->text(), "05");
    EXPECT_EQ(w->txtDesMese->text(), "Maggio");
    // Register 02 never printed: January, the year kept.
    esci(w->txtNumeroRegistro, "2");
    w->optTipoRegistro[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroRegistro->text(), "02");
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "__/__/____");
    EXPECT_EQ(w->txtMese->text(), "01");
    EXPECT_EQ(w->txtAnno->text(), "2024");
}

// Month, credit field and register number as the user leaves them.
TEST_P(RegistriIva, RegoleDeiCampi) {
    Conteggi("2", "1", "0", "0", "0");
    apri();
    const std::pair<const char*, std::pair<const char*, const char*>> mesi[] = {
        {"7", {"07", "Luglio"}}, {"12", {"12", "Dicembre"}}, {"0", {"", ""}}, {"13", {"", ""}}, {"", {"", ""}}};
    for (const auto& [testo, atteso] : mesi) {
        esci(w->txtMese, QString::fromLatin1(testo));
        EXPECT_EQ(w->txtMese->text(), atteso.first) << testo;
        EXPECT_EQ(w->txtDesMese->text(), atteso.second) << testo;
        EXPECT_NE(QApplication::focusWidget(), w->txtMese) << testo;
    }
    // The credit is editable for purchases in January only, its value kept.
    struct Credito {
        int opzione;
        const char* mese;
        bool editabile;
    };
    const Credito crediti[] = {{1, "1", true}, {1, "2", false}, {0, "1", false}, {1, "01", true}};
    for (const Credito& c : crediti) {
        w->optTipoRegistro[size_t(c.opzione)]->click();
        esci(w->txtMese, QString::fromLatin1(c.mese));
        EXPECT_EQ(w->txtCreditoIva->isEnabled(), c.editabile) << c.opzione << c.mese;
        EXPECT_EQ(w->txtCreditoIva->Text(), "1.250,50");
    }
    // Register numbers: two digits; above the count refused with the focus kept; 0 cleared.
    w->optTipoRegistro[0]->click();
    esci(w->txtNumeroRegistro, "2");
    EXPECT_EQ(w->txtNumeroRegistro->text(), "02");
    EXPECT_TRUE(messaggi().isEmpty());
    esci(w->txtNumeroRegistro, "3");
    EXPECT_EQ(messaggi(), QStringList{"Numero registro maggiore di quelli presenti."});
    EXPECT_EQ(ui.message(0).title, "Registri IVA");
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumeroRegistro);
    ui.messages.clear();
    esci(w->txtNumeroRegistro, "0");
    EXPECT_EQ(w->txtNumeroRegistro->text(), "");
    EXPECT_TRUE(messaggi().isEmpty());
    // The print mode shows the order box; the numbering button follows its box.
    EXPECT_FALSE(w->lbxOrdineStampa->isVisible());
    bollato();
    EXPECT_TRUE(w->lbxOrdineStampa->isVisible());
    foto(w.get(), QStringLiteral("frmRegistriIVA-bollato"));
    EXPECT_FALSE(w->cmdNumerazioneFogli->isEnabled());
    w->chkNumerazioneFogli->click();
    EXPECT_TRUE(w->cmdNumerazioneFogli->isEnabled());
}

// What printing refuses before anything runs: each mandatory field, short pages.
TEST_P(RegistriIva, RifiutiPrimaDellaStampa) {
    Fattura("00001", QDate(2024, 5, 3), 100);
    struct Caso {
        const char *numero, *mese, *anno, *righe, *messaggio, *titolo;
    };
    const Caso casi[] = {
        {"", "05", "2024", "60", "Campo obbligatorio.\nNum. Reg. IVA", "Stampa registri IVA"},
        {"01", "", "2024", "60", "Campo obbligatorio.\nMese", "Stampa registri IVA"},
        {"01", "05", "", "60", "Campo obbligatorio.\nAnno", "Stampa registri IVA"},
        {"01", "05", "2024", "11", "Il numero di righe per pagina deve essere almeno 12.", "Stampa registri IVA"},
        {"01", "05", "2024", "", "Il numero di righe per pagina deve essere almeno 12.", "Stampa registri IVA"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.numero) + "/" + c.mese + "/" + c.anno + "/" + c.righe);
        apri();
        bollato();
        w->txtNumeroRegistro->setText(c.numero);
        w->txtMese->setText(c.mese);
        w->txtAnno->setText(c.anno);
        w->txtRighePagina->setText(c.righe);
        // Straight to the run: leaving the register field would propose the month again.
        CopioneDestinazione copione({stampante()});
        w->Elabora();
        QApplication::processEvents();
        EXPECT_EQ(copione.mostrati(), 0u);
        ASSERT_EQ(messaggi(), QStringList{c.messaggio});
        EXPECT_EQ(ui.messages[0].title, c.titolo);
        EXPECT_EQ(Marcate(), 0);
        EXPECT_EQ(Impostazione(frmRegistriIVA::kTipoUltimoRegistro), "<none>");
    }
}

// A final print: while the destination dialog is up no transaction is open and
// another workstation saves a journal line; the printout, the register's stores
// and the settings after it; the cycle ends (one register), the settlement opens.
TEST_P(RegistriIva, BollatoSenzaTransazioneDuranteLaScelta) {
    Fattura("00001", QDate(2024, 5, 3), 100);
    cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
                "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [NumeroUltimoDocBollato]) "
                "VALUES ('1', '', '01', '000', 'A', 1, 0)");
    apri();
    bollato();
    w->txtMese->setText("05");
    w->txtAnno->setText("2024");
    int livello = -1;
    bool salvata = false;
    QString meseLiquidazione, annoLiquidazione;
    bool simulazioneAttiva = true, bollatoScelto = false, padre = false;
    rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) {
        meseLiquidazione = f->txtMese->text();
        annoLiquidazione = f->txtAnno->text();
        simulazioneAttiva = f->optTipoStampa[0]->isEnabled();
        bollatoScelto = f->optTipoStampa[2]->isChecked();
        padre = f->Form_Padre == w.get();
        f->close();
    });
    const size_t mostrati = stampa([&](frmKelmoDestinazioneStampa& f) {
        livello = cn->TransactionLevel();
        // Another workstation: a journal line of the register and the numbering it updates.
        db::ConnectionPtr altra = openAgain();
        altra->BeginTrans();
        altra->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                       "[DareAvere], [TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [DataCompetenza]) "
                       "VALUES ('00009', '', '001', 'D', '1', '01', 'FV', ?)",
                       {Variant(QDate(2024, 6, 1))});
        altra->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 2 WHERE [TipoRegistro] = '1' "
                       "AND [NumeroRegistro] = '01' AND [SerieDocumento] = 'A'");
        altra->CommitTrans();
        salvata = true;
        stampante()(f);
    });
    EXPECT_EQ(mostrati, 1u);
    EXPECT_EQ(livello, 0);
    EXPECT_TRUE(salvata);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(ha(QStringLiteral("Rossi Spa")));
    EXPECT_EQ(Marcate(), 1);
    EXPECT_EQ(LettaDataUltimaStampa("1", "01"), "2024-05-31");
    EXPECT_EQ(Impostazione(frmRegistriIVA::kTipoUltimoRegistro), "1");
    EXPECT_EQ(Impostazione(frmRegistriIVA::kNumeroUltimoRegistro), "01");
    // The other workstation's number stays beside the number printed.
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [NumeroUltimoDoc] || '/' || [NumeroUltimoDocBollato] FROM "
                                    "[Progressivi Numerazione Ravo] WHERE [SerieDocumento] = 'A'")),
              "2/1");
    // The settlement of the month printed, final.
    EXPECT_EQ(meseLiquidazione, "05");
    EXPECT_EQ(annoLiquidazione, "2024");
    EXPECT_FALSE(simulazioneAttiva);
    EXPECT_TRUE(bollatoScelto);
    EXPECT_TRUE(padre);
    // The next month proposed.
    EXPECT_EQ(w->txtMese->text(), "06");
    EXPECT_EQ(w->txtNumeroRegistro->text(), "01");
    EXPECT_TRUE(w->isVisible());
}

// A final print of a month already settled final: the user is told, before the
// print and outside any transaction, that its lines count in the next settlement.
// No prints nothing; Sì prints and marks as before.
TEST_P(RegistriIva, BollatoDiUnPeriodoGiaLiquidatoDettoPrima) {
    Fattura("00001", QDate(2024, 5, 3), 100);
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?", {Variant(QDate(2024, 5, 31))});
    const QString domanda = DomandaMaggioLiquidato();
    BollatoDiMaggioRispostoNo();
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(LettaDataUltimaStampa("1", "01"), QString());

    ui.messages.clear();
    ui.answer(vbYes);
    rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) { f->close(); });
    const size_t mostrati = stampa([&](frmKelmoDestinazioneStampa& f) { stampante()(f); });
    EXPECT_EQ(mostrati, 1u);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.message(0).prompt, domanda);
    EXPECT_EQ(Marcate(), 1);
    EXPECT_EQ(LettaDataUltimaStampa("1", "01"), "2024-05-31");

    // A month after the last settlement asks nothing.
    Fattura("00002", QDate(2024, 6, 3), 100);
    w->txtMese->setText("06");
    ui.messages.clear();
    rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) { f->close(); });
    EXPECT_EQ(stampa([&](frmKelmoDestinazioneStampa& f) { stampante()(f); }), 1u);
    for (size_t i = 0; i < ui.messages.size(); ++i) EXPECT_NE(ui.message(i).prompt, domanda);
    EXPECT_EQ(Marcate(), 2);
}

// A collection of a deferred-VAT sale (type 6) or a payment of a deferred-VAT purchase
// (type 8) in a month already settled final, the sales or purchases register itself
// without lines: its final print asks first, with No the default; No marks nothing
// and moves nothing, Sì marks the line and adds its 22 of VAT to the period's
// progressives the next settlement reads, never saying "Nessun dato da stampare.".
TEST_P(RegistriIva, IncassoOPagamentoDiUnMeseGiaLiquidatoDettoPrima) {
    const struct Caso {
        const char* nome;
        int opzione;               // the register kind's option
        const char* tipo;          // of the deferred line
        const char* causale;
        const char* tipoCausale;
        const char* registro;      // as the question names it
        const char* acquisti;      // purchase registers kept: the register printed ends the cycle
    } casi[] = {
        {"incasso", 0, "6", "IN", "4", "Registro IVA vendite n. 1", "0"},
        {"pagamento", 1, "8", "PA", ":", "Registro IVA acquisti n. 1", "1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Conteggi("1", c.acquisti, "0", "0", "0");
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Progressivi Registri Iva]");
        cn->Execute("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = ?", {Variant(c.causale)});
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "(?, ?, 'Incasso o pagamento fattura IVA differita')",
                    {Variant(c.causale), Variant(c.tipoCausale)});
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[DataCompetenza], [DataCompetenzaIVA], [NumeroDocumento], [Stringa10indicatori]) "
                    "VALUES ('00001', 'I', '001', 'A', ?, '01', ?, '22', 100, 22, ?, ?, 1, '          ')",
                    {Variant(c.tipo), Variant(c.causale), Variant(QDate(2024, 5, 10)), Variant(QDate(2024, 5, 10))});
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?", {Variant(QDate(2024, 5, 31))});
        const QString domanda = DomandaMaggioLiquidato().replace("Registro IVA vendite n. 1", QString::fromUtf8(c.registro));
        const auto ivaDelPeriodo = [&] {
            return cn->Scalar("SELECT coalesce(sum([IVA]), 0) FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = "
                              "'PI' AND [IndTipoRecord] = 'D' AND [TipoRegistroIva] = ?",
                              {Variant(c.tipo)})
                .toDouble();
        };
        BollatoDiMaggioRispostoNo(c.opzione, domanda);
        EXPECT_EQ(Marcate(), 0);
        EXPECT_EQ(ivaDelPeriodo(), 0);

        ui.messages.clear();
        ui.answer(vbYes);
        bool liquidazione = false;
        rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) {
            liquidazione = true;
            f->close();
        });
        EXPECT_EQ(stampa(stampante()), 0u) << "nothing to print: no destination asked";
        QApplication::processEvents();
        EXPECT_TRUE(liquidazione) << "the cycle ends with the settlement";
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.message(0).prompt, domanda);
        EXPECT_FALSE(messaggi().contains("Nessun dato da stampare.")) << messaggi().join('|').toStdString();
        EXPECT_EQ(Marcate(), 1);
        EXPECT_EQ(ivaDelPeriodo(), 22);
        EXPECT_EQ(LettaDataUltimaStampa(c.tipo, "01"), "2024-05-31");
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// A register the final settlement does not read (suspended VAT, purchases above the
// number settled) is printed final in a month already settled without the question:
// its lines never count in a settlement.
TEST_P(RegistriIva, RegistriNonLiquidatiSenzaDomanda) {
    struct Caso {
        int opzione;
        const char* tipo;
        const char* numero;
    };
    cn->Execute("UPDATE [Parametri Ravo] SET [NumRegIVAAcquistiLiq] = '1'");
    for (const Caso& c : {Caso{4, "5", "01"}, Caso{1, "2", "02"}}) {
        SCOPED_TRACE(c.tipo);
        cn->Execute("DELETE FROM [Prima Nota]");
        Conteggi("1", "2", "0", "0", "1");
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?", {Variant(QDate(2024, 5, 31))});
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], [NumeroDocumento], "
                    "[SerieDocumento], [NumeroDiProtocollo], [Stringa10indicatori]) "
                    "VALUES ('00001', 'I', '001', 'D', ?, ?, 'FV', '22', 100, 22, 122, ?, ?, ?, 1, 'A', 1, '          ')",
                    {Variant(c.tipo), Variant(c.numero), Variant(QDate(2024, 5, 10)), Variant(QDate(2024, 5, 10)),
                     Variant(QDate(2024, 5, 10))});
        apri();
        w->optTipoRegistro[size_t(c.opzione)]->click();
        bollato();
        w->txtNumeroRegistro->setText(c.numero);
        w->txtMese->setText("05");
        w->txtAnno->setText("2024");
        ui.messages.clear();
        ui.answer(vbNo);
        // The suspended-VAT register ends the cycle: the settlement window follows.
        bool liquidazione = false;
        if (c.opzione == 4)
            rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) {
                liquidazione = true;
                f->close();
            });
        EXPECT_EQ(stampa(stampante()), 1u) << messaggi().join('|').toStdString();
        QApplication::processEvents();
        EXPECT_EQ(liquidazione, c.opzione == 4);
        QApplication::processEvents();
        for (const QString& m : messaggi()) EXPECT_FALSE(m.contains("già stato liquidato")) << m.toStdString();
        EXPECT_EQ(Marcate(), 1);
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// The final print on a full disk, the PDF's (nothing or a cut file) or Temp's (the
// register's work files): no line marked, no last-print date, the old PDF kept, the
// cause told after the rollback.
TEST_P(RegistriIva, BollatoSuDiscoPienoNonMarcaNulla) {
    Fattura("00001", QDate(2024, 5, 3), 100);
    QDir(home.path()).mkdir("uscita");
    const QString pdf = home.path() + "/uscita/Registro.pdf";
    const QString primaData = LettaDataUltimaStampa("1", "01");
    struct Caso {
        qint64 liberi;
        bool temp;
    };
    for (const Caso c : {Caso{0, false}, Caso{3000, false}, Caso{0, true}}) {
        SCOPED_TRACE(std::to_string(c.liberi) + (c.temp ? " Temp" : ""));
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("PDF vecchio");
        }
        apri();
        bollato();
        w->txtMese->setText("05");
        w->txtAnno->setText("2024");
        // The settlement window must not come; if it does it is closed and told.
        bool liquidazione = false;
        QTimer guardia;
        guardia.setInterval(5);
        QObject::connect(&guardia, &QTimer::timeout, [&] {
            if (auto* f = qobject_cast<frmLiquidazioneIva*>(QApplication::activeModalWidget())) {
                liquidazione = true;
                f->close();
            }
        });
        guardia.start();
        frmKelmoDestinazioneStampa::RegistraSceltaFile(
            [&](QWidget*, const QString&, const QStringList&, const QString&) { return pdf; });
        FineDiscoPieno ripristina;
        ui.messages.clear();
        EXPECT_EQ(stampa([&](frmKelmoDestinazioneStampa& f) {
                      ScritturaFile::ProvaDiscoPieno(c.liberi, c.temp ? TempFolder() : home.path() + "/uscita");
                      ScegliUscita(f, 3);
                  }),
                  1u);
        ScritturaFile::ProvaDiscoPieno(-1);
        frmKelmoDestinazioneStampa::RegistraSceltaFile({});
        EXPECT_EQ(Marcate(), 0);
        EXPECT_EQ(LettaDataUltimaStampa("1", "01"), primaData);
        EXPECT_FALSE(liquidazione) << "the settlement follows a final print only";
        EXPECT_EQ(cn->TransactionLevel(), 0);
        bool detto = false;
        for (const auto& m : ui.messages) {
            // A full disk is no unhandled error: the register's work file names its
            // cause alone (the PDF's keeps the print's own line for its error 10).
            if (m.prompt.contains("disco pieno")) {
                detto = true;
                if (c.temp) {
                    EXPECT_TRUE(m.prompt.startsWith("Impossibile scrivere il file ")) << m.prompt.toStdString();
                }
            }
            EXPECT_FALSE(m.prompt.contains("Errore non gestito")) << m.prompt.toStdString();
            EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
        }
        EXPECT_TRUE(detto) << messaggi().join(" | ").toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("PDF vecchio"));
    }
}

// A cancelled destination stores nothing; a trial prints and stores nothing.
TEST_P(RegistriIva, AnnullataEProva) {
    Fattura("00001", QDate(2024, 5, 3), 100);
    apri();
    bollato();
    w->txtMese->setText("05");
    w->txtAnno->setText("2024");
    EXPECT_EQ(stampa([](frmKelmoDestinazioneStampa&) {}), 1u);
    EXPECT_TRUE(pagine.empty());
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(LettaDataUltimaStampa("1", "01"), "");
    EXPECT_EQ(Impostazione(frmRegistriIVA::kTipoUltimoRegistro), "<none>");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(w->txtMese->text(), "05");

    w->optTipoStampa[0]->click();
    EXPECT_EQ(stampa(stampante()), 1u);
    EXPECT_TRUE(ha(QStringLiteral("Rossi Spa")));
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(LettaDataUltimaStampa("1", "01"), "");
    EXPECT_EQ(Impostazione(frmRegistriIVA::kTipoUltimoRegistro), "<none>");
    EXPECT_EQ(w->txtMese->text(), "05");
}

// Nothing to print: a final run still stores per kind, with no dialog; the
// settlement follows only at the end of the cycle, quarterly only after a
// quarter's last month; a trial stores nothing and opens nothing.
TEST_P(RegistriIva, NienteDaStampareECiclo) {
    struct Caso {
        int opzione;
        const char* tipo;
        const char* periodicita;
        const char* mese;
        bool bollato, liquidazione;
    };
    const Caso casi[] = {
        {0, "1", "0", "05", true, false},   // sales 01 of 1, then purchases 01: no end of cycle
        {1, "2", "0", "05", true, false},   // purchases, then separation 01
        {2, "3", "0", "05", true, false},   // separation, then apportionment 01
        {3, "4", "0", "05", true, false},   // apportionment, then suspension 01
        {4, "5", "0", "05", true, true},    // suspension, last: monthly settlement
        {4, "5", "1", "03", true, true},    // quarterly, after March
        {4, "5", "1", "04", true, false},   // quarterly, after April: none
        {4, "5", "1", "12", true, true},    // quarterly, after December
        {4, "5", "0", "05", false, false},  // a trial
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.periodicita + "/" + c.mese + (c.bollato ? "B" : "P"));
        cn->Execute("DELETE FROM [Progressivi Registri Iva]");
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] IN (?, ?)",
                    {Variant(frmRegistriIVA::kTipoUltimoRegistro), Variant(frmRegistriIVA::kNumeroUltimoRegistro)});
        Conteggi("1", "1", "1", "1", "1");
        Periodicita(c.periodicita);
        // The registers before this one were printed for the same month.
        const QDate fine = QDate(2024, QString::fromLatin1(c.mese).toInt(), 1).addMonths(1).addDays(-1);
        if (c.opzione != 0) DataUltimaStampa("1", "01", fine);
        apri();
        w->optTipoRegistro[size_t(c.opzione)]->click();
        if (c.bollato) bollato();
        w->txtNumeroRegistro->setText("01");
        w->txtMese->setText(c.mese);
        w->txtAnno->setText("2024");
        bool liquidazione = false;
        if (c.liquidazione)
            rispondiModale<frmLiquidazioneIva>([&](frmLiquidazioneIva* f) {
                liquidazione = true;
                f->close();
            });
        ui.messages.clear();
        EXPECT_EQ(stampa(stampante()), 0u);
        QApplication::processEvents();
        EXPECT_EQ(liquidazione, c.liquidazione);
        EXPECT_EQ(LettaDataUltimaStampa(c.tipo, "01"), c.bollato ? fine.toString(Qt::ISODate) : QString());
        EXPECT_EQ(Impostazione(frmRegistriIVA::kTipoUltimoRegistro), c.bollato ? c.tipo : "<none>");
        EXPECT_EQ(Impostazione(frmRegistriIVA::kNumeroUltimoRegistro), c.bollato ? "01" : "<none>");
        // The warning of the empty month shows once, from the trial run.
        EXPECT_EQ(messaggi().count("Nessun dato da stampare."), 1) << messaggi().join('|').toStdString();
        EXPECT_EQ(cn->TransactionLevel(), 0);
        if (c.bollato && !c.liquidazione) {
            const int prossimo = c.opzione < 4 ? c.opzione + 1 : 0;
            EXPECT_EQ(OpzioneScelta(), prossimo);
        }
    }
}

// The page-numbering button: the register number and the year first, then the key
// of the register's book.
TEST_P(RegistriIva, NumerazioneDelRegistro) {
    Conteggi("1", "1", "2", "1", "1");
    cn->Execute("UPDATE [Parametri Ravo] SET [NumPagineAutoRegIVA] = '1'");
    apri();
    EXPECT_TRUE(w->chkNumerazioneFogli->isChecked());
    EXPECT_TRUE(w->cmdNumerazioneFogli->isEnabled());
    const std::pair<int, int> posizioni[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}};
    for (const auto& [opzione, posizione] : posizioni) {
        w->optTipoRegistro[size_t(opzione)]->click();
        w->txtNumeroRegistro->setText("01");
        w->txtAnno->setText("2024");
        ChiaveLibro vista;
        rispondiModale<frmNumerazioneFogli>([&](frmNumerazioneFogli* f) {
            vista = {f->cmbTipoStampa->currentIndex(), f->cmbTipoRegistroIVA->currentIndex(), f->txtRegistroIva->text(),
                     f->txtAnno->text(), f->txtSerie->text()};
            f->close();
        });
        w->cmdNumerazioneFogli_Click();
        EXPECT_EQ(vista, (ChiaveLibro{0, posizione, "01", "2024", "2024"})) << opzione;
    }
    ui.messages.clear();
    w->txtNumeroRegistro->clear();
    w->cmdNumerazioneFogli_Click();
    w->txtNumeroRegistro->setText("01");
    w->txtAnno->clear();
    w->cmdNumerazioneFogli_Click();
    EXPECT_EQ(messaggi(), (QStringList{"Indicare il numero di Registro IVA", "Indicare l'anno di stampa."}));
    EXPECT_EQ(ui.message(1).title, "Campo obbligatorio");
}

} // namespace

RAVO_BOTH_KINDS(RegistriIva);
