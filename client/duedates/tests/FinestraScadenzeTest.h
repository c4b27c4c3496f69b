/*
 * Prepares the database and the window from which the due-date window tests start. SetUp refills
 * the tables with a small known archive and fixes the account currency symbol, but creates no
 * window. A test calls apri() to open one with a document key filled in, acts on it, and then
 * reads the grid, the messages, the toolbar or the stored rows through the helpers. Helpers that
 * read the window need apri() first. TearDown destroys the window before it puts back the symbol
 * and closes the base fixture.
 */
#pragma once
// Fixture of the due-date window tests: customers 000012 (bank 03069/01600) and
// 000013, two payment terms, and document 7 of 10/01/2025 of customer 000012 with
// three stored due dates (101 RB 400, 102 RB 300 unified with a payment and a
// journal link, 103 "R" 300 cancelled by unification and suspended).
#include "AzioniUtente.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "client/duedates/frmScadenze.h"
#include "client/duedates/tests/ScadenzeTest.h"
#include "inputs/TextBoxDate.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace ravo::test {

using ravo::client::frmScadenze;

class FinestraScadenze : public ScadenzeTest {
protected:
    // Null until apri() is called.
    std::unique_ptr<frmScadenze> w;
    // Holds the shared currency symbol found at the start, so that TearDown can put it back for
    // later tests.
    QString m_simbolo;

    void SetUp() override {
        ScadenzeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that method, so it has to be
        // tested here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_simbolo = mrc::Simbolo_valuta_conto;
        mrc::Simbolo_valuta_conto = QStringLiteral("EUR");
        // Each table is emptied before it is filled, so rows left by another test cannot change
        // the results.
        esegui("DELETE FROM [Anagrafica Clienti]");
        // The second customer has different payment terms and no bank data, so changing party
        // shows whether old values are replaced or cleared.
        esegui("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Indirizzo], [Cap], [Località], "
               "[Provincia], [Codice Pagamento], [Codice Banca], [Codice Agenzia], [Numero C/C]) VALUES "
               "('000012', 'Rossi Spa', 'Via Roma 1', '20100', 'Milano', 'MI', '001', '03069', '01600', '12345'), "
               "('000013', 'Verdi Srl', 'Via Po 2', '10100', 'Torino', 'TO', '002', NULL, NULL, NULL)");
        esegui("DELETE FROM [Pagamenti]");
        esegui("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES "
               "('001', 'Rimessa diretta'), ('002', 'Ricevuta bancaria 30 gg')");
        esegui("DELETE FROM [Banche Clienti]");
        // The row with an empty branch code names the bank itself; the other names its branch.
        esegui("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione]) VALUES "
               "('03069', '', 'Banca Uno'), ('03069', '01600', 'Filiale di Milano')");
        esegui("DELETE FROM [Destinazioni]");
        // One D row and two S rows for the same customer make it visible whether a list keeps to
        // one record type.
        esegui("INSERT INTO [Destinazioni] ([Tipo clifor], [Codice anagrafico], [Tipo record], [Codice destinazione], "
               "[Descrizione destinazione]) VALUES ('C', '000013', 'D', '000001', 'Magazzino'), "
               "('C', '000013', 'S', '000007', 'Sede amministrativa'), ('C', '000013', 'S', '000009', 'Altra sede')");
        esegui("DELETE FROM [Scadenziario]");
        esegui("DELETE FROM [Scadenziario Pagamenti]");
        esegui("DELETE FROM [Prima Nota]");
        // The three amounts add up to the document total of 1000 that scadenza() writes in each
        // row.
        scadenza(101, "2025-02-28", "400", "RB", 0, 0);
        scadenza(102, "2025-03-31", "300", "RB", 1, 0);
        scadenza(103, "2025-04-30", "300", "R", 2, 0);
        esegui("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Tipo]) "
               "VALUES (102, 1, 100, 'CL')");
        esegui("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
               "[ContoPrimaNota], [ImportoMovimento], [KeyScadenze]) VALUES ('00007', 'N', '1', 'D', '0105003', 300, 102)");
    }
    void TearDown() override {
        // The window goes first, while the connection and the shared settings it may use are still
        // in place.
        w.reset();
        mrc::Simbolo_valuta_conto = m_simbolo;
        ScadenzeTest::TearDown();
    }
    // Inserts one due date of the fixed document. The amount is passed as text and converted by
    // C(). Number 103 is the only one stored as suspended.
    void scadenza(int n, const char* data, const char* importo, const char* tipo, int unificata, int gruppo) {
        esegui("INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], [Codice Cliente], "
               "[Numero Documento], [Serie], [Data Documento], [Data Scadenza], [Tipo di Effetto], [Importo Documento], "
               "[Importo Scadenza], [Importo Pagato], [Codice Banca], [Codice Agenzia], [Descrizione], [Conto Corrente], "
               "[Flag Unificata], [Cambio], [numeroRegistrazione], [NumeroDiProtocollo], [Sospeso]) VALUES "
               "(?, ?, 'CL', '000012', 7, '', ?, ?, ?, 1000, ?, 0, '03069', '01600', 'Fattura 7', '12345', ?, NULL, "
               "'00007', NULL, ?)",
               {Variant(n), Variant(gruppo), Variant(D("2025-01-10")), Variant(D(data)), Variant(tipo), Variant(C(importo)),
                Variant(qint16(unificata)), Variant(n == 103)});
    }
    void apri(const char* codice = "000012", const char* numero = "7") {
        w = std::make_unique<frmScadenze>();
        w->show();
        // The window is shown and activated before the fields are filled, because Qt gives focus
        // events only to widgets of the active window.
        AttivaFinestra(w.get());
        w->cmbTipo->setCurrentIndex(0);
        // Only the key is written here; the document is not loaded by this helper. The test
        // chooses how to open it.
        w->txtCliFor->setText(QString::fromLatin1(codice));
        w->txtDataDoc->SetText("10/01/2025");
        w->txtNumeroDoc->setText(QString::fromLatin1(numero));
    }
    QStringList colonna(int c) const {
        QStringList out;
        // Starts at 1 to leave out the heading row.
        for (int r = 1; r < w->vsScadenze->Rows(); ++r) out << w->vsScadenze->TextMatrix(r, c);
        return out;
    }
    QStringList messaggi() const {
        QStringList t;
        for (const auto& m : ui.messages) t << m.prompt;
        return t;
    }
    bool abilitato(const char* nome) {
        // The tool is used without a null test, so the name must exist in the standard bar.
        return w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome))->Enabled();
    }
    // The stored due dates as "number group amount".
    QStringList memorizzate() {
        // Each line also ends with the unification flag and the rate. Ordering by the first
        // column, the number, lets tests compare the list as it stands.
        db::Recordset rs;
        rs.Open("SELECT [Numero Progressivo], [Progressivo Documento], [Importo Scadenza], [Flag Unificata], [Cambio] "
                "FROM [Scadenziario] ORDER BY 1",
                cn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()),
                            vb::AsText(rs.Fields(2).Value()), vb::AsText(rs.Fields(3).Value()),
                            vb::AsText(rs.Fields(4).Value()));
        return out;
    }
    // The query must give a single numeric value, such as a COUNT.
    long conta(const QString& sql) { return vb::CLng(cn->Scalar(sql)); }
};

} // namespace ravo::test
