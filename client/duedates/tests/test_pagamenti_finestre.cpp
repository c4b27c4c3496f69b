// The payment dialog and the two windows of payment rows: the dialog's kinds,
// checks and write-back (cell by cell, in place, selected), the due date's totals
// in the document currency, the registration's total by rate, its deletion stored
// at once with the realignment, its save in one transaction with the ownership
// question asked once, a failure rolling all back, and the closing question.
#include "AzioniUtente.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "RifiutaScrittura.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "db/Recordset.h"
#include "client/duedates/frmPagamentiRegistrazione.h"
#include "client/duedates/frmPagamento.h"
#include "client/duedates/frmScadenzePagamenti.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "main/tests/ImmaginiFinestre.h"
#include "client/duedates/tests/ScadenzeTest.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Pagamenti : public ScadenzeTest {
protected:
    std::function<void(frmPagamento&)> m_mostra;

    void SetUp() override {
        ScadenzeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_mostra = FinestraPagamenti::MostraPagamento;
        esegui("DELETE FROM [Anagrafica Clienti]");
        esegui("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000012', 'Rossi Spa')");
        esegui("DELETE FROM [Anagrafica Fornitori]");
        esegui("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES ('000012', 'Bianchi Srl')");
        esegui("DELETE FROM [Valute]");
        esegui("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
               "[Numero decimali valuta]) VALUES ('USD', 'Dollaro USA', '$', 1.1, 2), ('JPY', 'Yen', 'Y', 150, 0)");
        esegui("DELETE FROM [Scadenziario]");
        esegui("DELETE FROM [Scadenziario Pagamenti]");
        scadenza(10, "250", "150");
        scadenza(11, "80", "40");
        scadenza(12, "30", "30");
        pagamento(10, 1, "100", "00005", "CL", "", 1, "Acconto|uno");
        pagamento(10, 2, "50", "00006", "CL", "", 1, "Saldo");
        pagamento(11, 1, "40", "00005", "CL", "USD", 2, "In dollari");
        pagamento(12, 1, "30", "00005", "FO", "", 1, "Fornitore");
    }
    void TearDown() override {
        FinestraPagamenti::MostraPagamento = m_mostra;
        ScadenzeTest::TearDown();
    }
    void scadenza(int n, const char* importo, const char* pagato) {
        esegui("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Numero Documento], "
               "[Data Documento], [Importo Scadenza], [Importo Pagato]) VALUES (?, 'CL', '000012', 7, ?, ?, ?)",
               {Variant(n), Variant(D("2025-01-10")), Variant(C(importo)), Variant(C(pagato))});
    }
    void pagamento(int n, int riga, const char* importo, const char* registrazione, const char* tipo,
                   const char* valuta, double cambio, const char* descrizione) {
        esegui("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Data pagamento], "
               "[Descrizione Pagamento], [NumeroRegistrazione], [DataRegistrazione], [Tipo], [Codice Cliente], "
               "[Numero Documento], [Serie], [Data Documento], [Codice valuta], [Cambio], [Importo Documento]) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '000012', 7, 'A', ?, ?, ?, 500)",
               {Variant(n), Variant(qint16(riga)), Variant(C(importo)), Variant(D("2025-02-10")),
                Variant(QString::fromUtf8(descrizione)), Variant(registrazione), Variant(D("2025-02-10")), Variant(tipo),
                Variant(D("2025-01-10")), Variant(valuta), Variant(cambio)});
    }
    QString pagato(int n) {
        return vb::AsText(cn->Scalar("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?",
                                     {Variant(n)}));
    }
    // Every stored payment as "due date/row amount description".
    QStringList memorizzati() {
        db::Recordset rs;
        rs.Open("SELECT [Numero Progressivo], [Riga], [Importo Pagato], [Descrizione Pagamento] FROM "
                "[Scadenziario Pagamenti] ORDER BY 1, 2",
                cn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1/%2 %3 %4")
                       .arg(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()),
                            vb::AsText(rs.Fields(2).Value()), vb::AsText(rs.Fields(3).Value()));
        return out;
    }
    QStringList messaggi() const {
        QStringList t;
        for (const auto& m : ui.messages) t << m.prompt;
        return t;
    }
    static QStringList colonna(const FlexGrid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, c);
        return out;
    }
    static QStringList riga(const FlexGrid* g, int r) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
        return out;
    }
    static void immagine(QWidget* w, const QString& nome) {
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(w->grab().toImage().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")));
        for (const auto& d : DifettiFinestra(w))
            ADD_FAILURE() << nome.toStdString() << " " << d.controllo.toStdString() << ": " << d.difetto.toStdString();
    }
    std::unique_ptr<frmScadenzePagamenti> scadenzaAperta(int n, const char* importo) {
        auto w = std::make_unique<frmScadenzePagamenti>();
        w->txtProgressivoScadenza->setText(QString::number(n));
        w->txtTotali[0]->SetText(QString::fromLatin1(importo));
        w->Localizza_Record();
        w->Aggiorna_Totali();
        w->show();
        AttivaFinestra(w.get());
        return w;
    }
    std::unique_ptr<frmPagamentiRegistrazione> registrazioneAperta(const char* numero) {
        auto w = std::make_unique<frmPagamentiRegistrazione>();
        w->txtNumeroReg->setText(QString::fromLatin1(numero));
        w->txtDataReg->SetText(QStringLiteral("10/02/2025"));
        w->Localizza_Record();
        w->show();
        AttivaFinestra(w.get());
        return w;
    }
};

// The due date's window: rows in order with their running numbers, the cells as
// stored (a description holding "|" kept whole), the totals, the picture.
TEST_P(Pagamenti, ScadenzaCaricataETotali) {
    auto w = scadenzaAperta(10, "250,00");
    EXPECT_EQ(w->windowTitle(), "Elenco incassi/pagamenti effetto collegati alla prima nota");
    ASSERT_EQ(w->vsPagamenti->Rows(), 3);
    EXPECT_EQ(w->vsPagamenti->Cols(), 16);
    EXPECT_EQ(w->vsPagamenti->TextMatrix(0, 1), "P.Scad.");
    EXPECT_NEAR(w->vsPagamenti->ColWidth(8), 900, 15);
    EXPECT_EQ(riga(w->vsPagamenti, 1),
              (QStringList{"1", "10", "1", "100,00", "10/02/2025", "Acconto|uno", "CL", "000012", "7", "A",
                           "10/01/2025", "", "1,000", "500,00", "00005", "10/02/2025"}));
    EXPECT_EQ(colonna(w->vsPagamenti, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(w->txtTotali[1]->Text(), "150,00");
    EXPECT_EQ(w->txtTotali[2]->Text(), "100,00");
    EXPECT_TRUE(ui.messages.empty());
    immagine(w.get(), "frmScadenzePagamenti");
}

// Paid and residue stay in the document currency whatever the rate: 100,00 paid
// on 250,00 leaves 150,00 at rate 1 and at rate 2.
TEST_P(Pagamenti, TotaliNellaValutaDelDocumento) {
    esegui("DELETE FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 10 AND [Riga] = 2");
    for (const double cambio : {1.0, 2.0}) {
        esegui("UPDATE [Scadenziario Pagamenti] SET [Cambio] = ? WHERE [Numero Progressivo] = 10", {Variant(cambio)});
        auto w = scadenzaAperta(10, "250,00");
        EXPECT_EQ(w->txtTotali[1]->Text(), "100,00") << cambio;
        EXPECT_EQ(w->txtTotali[2]->Text(), "150,00") << cambio;
    }
}

// The dialog from the due date's window: amount and date locked, a new
// description written back into the grid only, at the same index, selected.
TEST_P(Pagamenti, DialogoDallaScadenza) {
    auto w = scadenzaAperta(10, "250,00");
    bool bloccati = false;
    FinestraPagamenti::MostraPagamento = [&](frmPagamento& f) {
        bloccati = !f.txtImportoPagatoValuta->isEnabled() && !f.txtDataPagamento->isEnabled();
        EXPECT_EQ(f.txtRagioneSociale->text(), "Rossi Spa");
        EXPECT_EQ(f.cmbTipo->currentText(), "Cliente");
        f.txtDescrizionePagamento->setText("Nuova|descrizione");
        f.Ok();
    };
    w->vsPagamenti->setRow(2);
    w->ApriRiga();
    EXPECT_TRUE(bloccati);
    ASSERT_EQ(w->vsPagamenti->Rows(), 3);
    EXPECT_EQ(w->vsPagamenti->TextMatrix(2, 5), "Nuova|descrizione");
    EXPECT_EQ(w->vsPagamenti->TextMatrix(2, 3), "50,00");
    EXPECT_EQ(w->vsPagamenti->Row(), 2);
    EXPECT_EQ(w->vsPagamenti->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(w->vsPagamenti->TextMatrix(1, 5), "Acconto|uno");
    // Nothing stored: loaded again, the stored text.
    w->Localizza_Record();
    EXPECT_EQ(w->vsPagamenti->TextMatrix(2, 5), "Saldo");
    // The headings or no row: nothing opens.
    int aperture = 0;
    FinestraPagamenti::MostraPagamento = [&](frmPagamento&) { ++aperture; };
    w->vsPagamenti->setRow(0);
    w->ApriRiga();
    EXPECT_EQ(aperture, 0);
}

// The dialog's kinds (opened as the list shows them, written back as codes), its
// checks and the decimals of the document currency on the amounts it writes.
TEST_P(Pagamenti, DialogoTipiControlliEDecimali) {
    auto w = scadenzaAperta(10, "250,00");
    FlexGrid* g = w->vsPagamenti;
    const struct {
        const char* cella;
        const char* lista;
        const char* codice;
        const char* nome;
    } tipi[] = {{"CL", "Cliente", "CL", "Rossi Spa"}, {"fo", "Fornitore", "FO", "Bianchi Srl"},
                {"AL", "Altro", "AL", ""},             {"", "Cliente", "CL", "Rossi Spa"},
                {"XX", "Cliente", "CL", "Rossi Spa"}};
    for (const auto& t : tipi) {
        g->setTextMatrix(1, 6, QString::fromLatin1(t.cella));
        frmPagamento f;
        f.Form_Padre = w.get();
        f.CaricaDaGriglia(g, 1, *w->objClientiFornitori, *w->objValute);
        EXPECT_EQ(f.cmbTipo->currentText(), QString::fromLatin1(t.lista)) << t.cella;
        EXPECT_EQ(f.Celle().at(6), QString::fromLatin1(t.codice)) << t.cella;
        EXPECT_EQ(f.txtRagioneSociale->text(), QString::fromUtf8(t.nome)) << t.cella;
    }
    EXPECT_TRUE(ui.messages.empty());

    // A currency without decimals: the amount written is rounded to none (the
    // grid's column format then shows it).
    g->setTextMatrix(1, 11, "JPY");
    {
        frmPagamento f;
        f.Form_Padre = w.get();
        f.CaricaDaGriglia(g, 1, *w->objClientiFornitori, *w->objValute);
        EXPECT_EQ(f.txtDesValuta->text(), "Yen");
        f.txtImportoPagatoValuta->SetText("1.234,56");
        f.SalvaDati();
        EXPECT_EQ(g->TextMatrix(1, 3), "1.235,00");
        EXPECT_EQ(g->TextMatrix(1, 0), "1");
    }
    // Empty amount, then an empty date: refused with the focus there; "0,00" passes.
    const struct {
        const char* importo;
        const char* data;
        bool accettato;
        const char* campo;
    } casi[] = {{"", "10/02/2025", false, "Importo pagato in val."}, {"0,00", "__/__/____", false, "Data pagamento"},
                {"0,00", "31/02/2025", false, "Data pagamento"}, {"0,00", "10/02/2025", true, ""}};
    for (const auto& c : casi) {
        ui.messages.clear();
        frmPagamento f;
        f.Form_Padre = w.get();
        f.CaricaDaGriglia(g, 2, *w->objClientiFornitori, *w->objValute);
        f.txtImportoPagatoValuta->SetText(QString::fromLatin1(c.importo));
        f.txtDataPagamento->SetText(QString::fromLatin1(c.data));
        EXPECT_EQ(f.Verifica_campi_obbligatori(), c.accettato) << c.importo << " " << c.data;
        EXPECT_EQ(messaggi(), c.accettato ? QStringList{} : QStringList{"Campo obbligatorio.\n" + QString::fromUtf8(c.campo)})
            << c.data;
    }
}

// Annulla and Esc leave the grid as it was.
TEST_P(Pagamenti, DialogoAnnullato) {
    auto w = scadenzaAperta(10, "250,00");
    const QStringList prima = riga(w->vsPagamenti, 1);
    for (const bool esc : {false, true}) {
        FinestraPagamenti::MostraPagamento = [&](frmPagamento& f) {
            f.show();
            AttivaFinestra(&f);
            f.txtDescrizionePagamento->setText("cambiata");
            if (esc) QTest::keyClick(f.txtDescrizionePagamento, Qt::Key_Escape);
            else CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuChiudi"));
            EXPECT_FALSE(f.isVisible());
        };
        w->vsPagamenti->setRow(1);
        w->ApriRiga();
        EXPECT_EQ(riga(w->vsPagamenti, 1), prima);
    }
    immagine(w.get(), "frmScadenzePagamenti-dopo");
}

// The registration's rows, its total in the account currency (40,00 at rate 2
// counts 20,00; a rate of 0 counts 1), the picture of both windows.
TEST_P(Pagamenti, RegistrazioneCaricataETotale) {
    auto w = registrazioneAperta("00005");
    EXPECT_EQ(w->windowTitle(), "Pagamenti associati alla registrazione contabile");
    EXPECT_EQ(colonna(w->vsPagamenti, 1), (QStringList{"10", "11", "12"}));
    EXPECT_NEAR(w->vsPagamenti->ColWidth(8), 650, 15);
    EXPECT_EQ(w->txtTotali0->Text(), "150,00");
    EXPECT_FALSE(w->Modificato);
    immagine(w.get(), "frmPagamentiRegistrazione");
    w->vsPagamenti->setTextMatrix(2, 12, "0");
    w->Aggiorna_Totali();
    EXPECT_EQ(w->txtTotali0->Text(), "170,00");
    // The dialog's own picture, opened on the first row.
    FinestraPagamenti::MostraPagamento = [&](frmPagamento& f) {
        f.show();
        AttivaFinestra(&f);
        immagine(&f, "frmPagamento");
        f.done(QDialog::Rejected);
    };
    w->vsPagamenti->setRow(1);
    w->ApriRiga();
    EXPECT_TRUE(w->Modificato);
    ui.answer(vbNo);
    w->close();
    EXPECT_EQ(messaggi(), QStringList{"I dati sono stati modificati, salvare le modifiche?"});
    EXPECT_FALSE(w->isVisible());
}

// A registration without payments: the headings, "0,00", nothing to open or delete.
TEST_P(Pagamenti, RegistrazioneVuota) {
    auto w = registrazioneAperta("00099");
    EXPECT_EQ(w->vsPagamenti->Rows(), 1);
    EXPECT_EQ(w->txtTotali0->Text(), "0,00");
    int aperture = 0;
    FinestraPagamenti::MostraPagamento = [&](frmPagamento&) { ++aperture; };
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    EXPECT_EQ(aperture, 0);
    ui.answer(vbYes);
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    EXPECT_EQ(messaggi(), (QStringList{"Sei sicuro di voler procedere all'eliminazione della riga selezionata?",
                                       "Selezionare la riga da cancellare."}));
    EXPECT_EQ(memorizzati().size(), 4);
    EXPECT_FALSE(w->Modificato);
}

// A deletion is stored at once with the due date's paid amount; the running
// numbers of the others stay; only Yes deletes.
TEST_P(Pagamenti, CancellazioneImmediata) {
    auto w = registrazioneAperta("00005");
    w->vsPagamenti->setIsSelected(2, true);
    for (const MsgBoxResult risposta : {vbNo, vbCancel}) {
        ui.answer(risposta);
        w->cmdCanc_Click();
    }
    EXPECT_EQ(w->vsPagamenti->Rows(), 4);
    ui.answer(vbYes);
    w->cmdCanc_Click();
    EXPECT_EQ(colonna(w->vsPagamenti, 0), (QStringList{"1", "3"}));
    EXPECT_EQ(colonna(w->vsPagamenti, 1), (QStringList{"10", "12"}));
    EXPECT_EQ(w->txtTotali0->Text(), "130,00");
    EXPECT_EQ(pagato(11), "0");
    EXPECT_FALSE(w->Modificato);
    // Closed without saving: the deletion stays.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(memorizzati(), (QStringList{"10/1 100 Acconto|uno", "10/2 50 Saldo", "12/1 30 Fornitore"}));
}

// The save: every row and the due dates' paid amounts; Enter saves and closes.
TEST_P(Pagamenti, SalvataggioConInvio) {
    auto w = registrazioneAperta("00005");
    FinestraPagamenti::MostraPagamento = [&](frmPagamento& f) {
        f.txtImportoPagatoValuta->SetText("120,00");
        f.txtDescrizionePagamento->setText("Acconto corretto");
        f.Ok();
    };
    w->vsPagamenti->setRow(1);
    w->ApriRiga();
    EXPECT_TRUE(w->Modificato);
    EXPECT_EQ(w->txtTotali0->Text(), "170,00");
    QTest::keyClick(w->vsPagamenti, Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(memorizzati(),
              (QStringList{"10/1 120 Acconto corretto", "10/2 50 Saldo", "11/1 40 In dollari", "12/1 30 Fornitore"}));
    EXPECT_EQ(pagato(10), "170");
}

// Another holder stamped a row since the load: one question; No writes nothing.
// A write refused on the second row rolls the first back and keeps the window.
TEST_P(Pagamenti, AltroTitolareEFallimento) {
    auto w = registrazioneAperta("00005");
    for (int r = 1; r < w->vsPagamenti->Rows(); ++r) w->vsPagamenti->setTextMatrix(r, 5, QStringLiteral("X%1").arg(r));
    w->Modificato = true;
    esegui("UPDATE [Scadenziario Pagamenti] SET [clientName] = 'ALTRO', [hWnd] = 1");
    const QStringList prima = memorizzati();
    ui.answer(vbNo);
    bool Cancel = false;
    EXPECT_FALSE(w->Salva_Record(Cancel));
    EXPECT_TRUE(Cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(memorizzati(), prima);
    EXPECT_TRUE(w->Modificato);

    ui.messages.clear();
    RifiutaScrittura(cn, isPostgres(), "Scadenziario Pagamenti", "Descrizione Pagamento", "X2", "UPDATE");
    ui.answer(vbYes);
    EXPECT_FALSE(w->Salva_Record(Cancel));
    EXPECT_FALSE(Cancel);
    EXPECT_EQ(messaggi().size(), 2);
    EXPECT_EQ(messaggi().value(1), "Errore durante la scrittura del record.");
    EXPECT_EQ(memorizzati(), prima);
    EXPECT_EQ(pagato(10), "150");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(w->Modificato);
    EXPECT_EQ(w->vsPagamenti->TextMatrix(1, 5), "X1");
    // Closing: Yes saves, the failure keeps the window open; No closes.
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbYes);
    w->close();
    EXPECT_TRUE(w->isVisible());
    ui.answer(vbNo);
    w->close();
    EXPECT_FALSE(w->isVisible());
}

RAVO_BOTH_KINDS(Pagamenti);

} // namespace
