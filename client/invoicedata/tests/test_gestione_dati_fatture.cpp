// The invoice-data grid, its editor and the file analyser: the tax of a row, the
// totals, the save of header and rows as one, the table read from a file and the
// find by line and column.
#include "FinestreInvoicedataFixture.h"
#include "AltroProgramma.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "common/tests/FakeVies.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/TextBoxDate.h"
#include "print/PageDocument.h"
#include "print/ReportLayout.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include <QComboBox>
#include <QMap>
#include <QSet>
#include <tuple>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "invoicedata/frmDatiFattureDettagli.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// The account currency's decimals, as the company's opening sets them.
class GestioneDatiFatture : public ImportiInCentesimi<FinestreInvoicedataDb> {
protected:
    // The one message an action of the grid answers with.
    QString UnicoMessaggio(const std::function<void()>& azione) {
        // Emptied first, so the count below covers this action alone and not what opening the
        // window or an earlier step left.
        ui.messages.clear();
        azione();
        // EXPECT and not ASSERT, since the function returns a value. With no message it answers an
        // empty text, so the caller's comparison fails instead of reading past the end of the
        // list.
        EXPECT_EQ(ui.messages.size(), 1u);
        return ui.messages.empty() ? QString() : ui.messages[0].prompt;
    }
    // A new document of series serie whose save fails (guasto runs in the editor just
    // before the save, given the proposed number): the one answer atteso, the grid's
    // rows as they were, nothing stored under the proposed number.
    void NuovoNonSalvato(const char* serie, const std::function<void(const QString&)>& guasto, const QString& atteso) {
        // The grid is opened before the row count is taken, so that count already includes the
        // extracted quarter and any row added by the failed save shows up as a difference.
        auto w = Griglia();
        FlexGrid& g = *w->vsMovimenti;
        const int righe = g.Rows();
        QString proposto;
        // Stands in for the modal editor. The number is read before the fields are filled, and the
        // fault runs after filling and just before Ok, so it falls between the proposal of the
        // number and its save.
        w->mostraEditor = [&](frmDatiFattureDettagli& f) {
            proposto = f.txtNumeroReg->text();
            Compila(f, serie);
            guasto(proposto);
            f.Ok();
        };
        EXPECT_EQ(UnicoMessaggio([&] { w->AggiungiRigo(); }), atteso);
        EXPECT_EQ(g.Rows(), righe);
        // Proves that the editor was really reached: had the callback not run, the number would be
        // empty and the check that nothing is stored would pass for the wrong reason.
        EXPECT_FALSE(proposto.isEmpty());
        EXPECT_TRUE(Documento(proposto).isEmpty()) << proposto.toStdString();
    }
    // The text goes through Latin-1, so the statement must hold no character outside it. CLng
    // gives one integer type whatever type the engine returns for a count.
    qint64 Conta(const char* sql) { return vb::CLng(cn->Scalar(QString::fromLatin1(sql))); }
    // The grid of the first quarter of 2018, extracted.
    std::unique_ptr<frmDatiFattureGestione> Griglia() {
        // Order matters: the window takes its year and period from the two settings while it
        // opens, so data and settings must be in place before Apri. Period 0 is the first entry of
        // the list, the first quarter.
        Trimestre();
        Imposta("Dati fatture anno corrente", "2018");
        Imposta("Dati fatture periodo corrente", "0");
        return Apri<frmDatiFattureGestione>();
    }
    // Finds a grid row by registration number, column 4. The search starts at 1 because row 0
    // holds the captions, and a missing number gives -1, which the tests also use to prove that a
    // row has gone.
    static int RigaDi(const FlexGrid& g, const QString& numero) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 4) == numero) return r;
        return -1;
    }
    // A document's stored header and rows, as text.
    QStringList Documento(const QString& numero) {
        // The header, when there is one, is element 0 and the VAT rows follow in video-row order,
        // so mid(1) is the rows alone. If only the header was deleted, the list starts directly
        // with the rows; if both are gone it is empty. Year 2018 and period 0 are fixed in both
        // queries.
        db::Recordset rs;
        rs.Open("SELECT [DataRegistrazione], [SerieDocumento], [NumeroDocumento], [RagioneSociale], [TipoRegistroIva], "
                "[NumRegistroIva], [NoteRegistrazione], [TipoDocumento] FROM [DatiFattureTestate] WHERE [Anno] = 2018 "
                "AND [Periodo] = 0 AND [NumeroRegistrazione] = ?", cn, db::LockType::ReadOnly, {Variant(numero)});
        QStringList out = Righe(rs);
        db::Recordset righe;
        righe.Open("SELECT [NumRigaAVideo], [CodiceIva], [Imponib], [Imposta] FROM [DatiFattureRighe] WHERE [Anno] = "
                   "2018 AND [Periodo] = 0 AND [NumeroRegistrazione] = ? ORDER BY [NumRigaAVideo]",
                   cn, db::LockType::ReadOnly, {Variant(numero)});
        return out + Righe(righe);
    }
    // The editor filled as a user would for a customer invoice.
    static void Compila(frmDatiFattureDettagli& f, const char* serie) {
        // Both dates lie in the first quarter of 2018, the period Griglia opens. The company name
        // and the causal's text are typed too, while the VAT number is left to be looked up from
        // the customer.
        f.show();
        f.txtDataReg->SetText("15/02/2018");
        f.txtDataDoc->SetText("14/02/2018");
        f.txtSerieDoc->setText(serie);
        f.txtNumeroDoc->setText("7");
        f.txtCliFor->setText("000001");
        f.txtRagSociale->setText("Alfa S.p.A.");
        f.txtCodCausale->setText("QFT");
        f.txtDesCausale->setText("Fattura");
        // One row means captions only: whatever the editor had loaded is dropped before the two
        // rows go in. Their signs differ on purpose: 100,00 - 50,00 = 50,00 and 22,00 - 11,00 =
        // 11,00, so a total that ignored the sign would show 150,00 and 33,00.
        f.vsIVA->setRows(1);
        f.vsIVA->InsertRow({"001", "Q22", "22,00", "100,00", "22,00", "", "I"});
        f.vsIVA->InsertRow({"002", "QN3", "0,00", "-50,00", "-11,00", "", "I"});
    }
};

// A customer invoice of customer 000001 in 2018, of that period and number.
DatiFatturaTestata Testata(qint16 periodo, const QString& numero, const QString& ragioneSociale = QString()) {
    // Document date, number and kind stay unset here; a test that needs them fills them in
    // afterwards. Together, kind of communication, year, period and registration number form the
    // key, so the same number may exist in two periods.
    DatiFatturaTestata t;
    t.tipo = Variant(qint16(0));
    t.anno = Variant(qint16(2018));
    t.periodo = Variant(periodo);
    t.numeroRegistrazione = Variant(numero);
    t.DataRegistrazione = Variant(QString("15/02/2018"));
    t.TipoRigaIvaNormale = Variant(QString("I"));
    t.indicatoreCliFor = Variant(QString("C"));
    t.codiceCliFor = Variant(QString("000001"));
    t.RagioneSociale = Variant(ragioneSociale);
    return t;
}

// The save of one document by another workstation: its outcome.
RAVO_SECONDA_POSTAZIONE(SalvaDocumentoDatiFatture) {
    // Arguments by position: registration number, company name, taxable amount as decimal text.
    // The tax is left at zero. The returned word is what the first workstation's test compares
    // with.
    clsDatiFatture s;
    s.cn = cn;
    const DatiFatturaTestata t = Testata(0, argomenti.value(0), argomenti.value(1));
    const std::vector<frmDatiFattureDettagli::RigaIva> righe = {
        {"001", "Q22", Currency::fromDecimalText(argomenti.value(2)), Currency()}};
    qint32 id = 0;
    bool presente = false;
    // The transaction belongs to the caller: ScriviDocumento writes inside it and leaves commit or
    // rollback to whoever opened it.
    cn->BeginTrans();
    try {
        // An id of -1 asks for a new document; an existing id would change that one.
        const bool ok = frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO2"), 0);
        if (ok) cn->CommitTrans();
        else cn->RollbackTrans();
        // A false result has two causes, told apart by the flag: the number was found in the
        // period already, or the write was refused for another reason.
        return ok ? QStringLiteral("salvato") : presente ? QStringLiteral("presente") : QStringLiteral("rifiutato");
    } catch (const std::exception& e) {
        // The failure may come from the commit or rollback itself, when no transaction is open any
        // more; a second rollback is then skipped.
        if (cn->TransactionLevel() > 0) cn->RollbackTrans();
        // The second way to "presente": the number was still free when checked, but the other
        // workstation's commit came first and the insert hit the key. It must give the same word
        // as the check made beforehand.
        return frmDatiFattureGestione::NumeroPresoNelFrattempo(e) ? QStringLiteral("presente")
                                                                  : QStringLiteral("errore: ") + e.what();
    }
}

TEST(AnalizzaDatiFatture, PosizioneRigaColonna) {
    const QString prima = QString(38, QLatin1Char('a'));
    const QString testo = prima + "\r\n" + "bcdefgh\r\n" + "ijk\r\n";
    const struct {
        qint64 riga, colonna, atteso;
    } casi[] = {{2, 3, 42}, {1, 1, 0}, {3, 2, 38 + 2 + 7 + 2 + 1}, {1, 0, -1}, {0, 1, testo.size() + 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(QString("%1,%2").arg(c.riga).arg(c.colonna).toStdString());
        EXPECT_EQ(frmDatiFattureAnalizza::PosizioneRigaColonna(testo, c.riga, c.colonna), c.atteso);
    }
}

// One counterpart with its invoices as an XML block. The name serves as both tax id and
// denomination, which makes it easy to recognise in the grid. The block name is repeated in the
// closing tag, so it must carry no attributes.
QByteArray Controparte(const char* blocco, const char* nome, const QStringList& corpi) {
    QByteArray s = QByteArray("<") + blocco + "><IdentificativiFiscali><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
                   nome + "</IdCodice></IdFiscaleIVA></IdentificativiFiscali><AltriDatiIdentificativi><Denominazione>" +
                   nome + "</Denominazione><Sede><Comune>Roma</Comune></Sede></AltriDatiIdentificativi>";
    // Among the blocks used here, only CessionarioCommittenteDTE takes the DTE body;
    // CedentePrestatoreDTR gets the DTR one.
    const QByteArray corpo = QByteArray(blocco).endsWith("DTE") && QByteArray(blocco).startsWith("Cessionario")
                                 ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR";
    for (const QString& c : corpi) s += "<" + corpo + ">" + c.toUtf8() + "</" + corpo + ">";
    return s + "</" + blocco + ">";
}

// An empty list leaves a body with general data and no summary at all, the case in which the grid
// must show 0,00 for both amounts.
QString Fattura(const char* numero, const QStringList& riepiloghi) {
    QString s = QString("<DatiGenerali><TipoDocumento>TD01</TipoDocumento><Data>2018-01-15</Data><Numero>%1</Numero>"
                        "</DatiGenerali>").arg(numero);
    for (const QString& r : riepiloghi) s += r;
    return s;
}

// A null esigibilita leaves the element out altogether, rather than writing it empty. The three
// values are put in by a single call to arg, so a percent sign within one of them is not taken for
// a placeholder.
QString Riepilogo(const char* imponibile, const char* imposta, const char* esigibilita) {
    return QString("<DatiRiepilogo><ImponibileImporto>%1</ImponibileImporto><DatiIVA><Imposta>%2</Imposta>"
                   "<Aliquota>22.00</Aliquota></DatiIVA><Natura>N2</Natura>%3</DatiRiepilogo>")
        .arg(imponibile, imposta,
             esigibilita ? QString("<EsigibilitaIVA>%1</EsigibilitaIVA>").arg(esigibilita) : QString());
}

// Writes small files, loads them through the window and compares grid and text tab with what the
// file held. The expected rows fix three rules: positions run on across counterparts, restart at 1
// for DTR, and several summaries of one invoice become one row.
TEST_P(GestioneDatiFatture, AnalizzaleggeLeFatture) {
    // Invoice 2 has two summaries: 100 + 50 = 150,00 and 22 + 11 = 33,00, and the row shows the
    // collectability of the last one, S. Invoice 4 belongs to a second counterpart and still gets
    // position 4.
    const QByteArray dte = "<DTE><CedentePrestatoreDTE><IdentificativiFiscali/></CedentePrestatoreDTE>" +
                           Controparte("CessionarioCommittenteDTE", "A",
                                       {Fattura("1", {Riepilogo("1234.50", "271.59", "I")}),
                                        Fattura("2", {Riepilogo("100", "22", "I"), Riepilogo("50", "11", "S")}),
                                        Fattura("3", {})}) +
                           Controparte("CessionarioCommittenteDTE", "B", {Fattura("4", {Riepilogo("10", "2.2", nullptr)})}) +
                           "</DTE>";
    const QByteArray dtr = "<DTR>" + Controparte("CedentePrestatoreDTR", "C", {Fattura("9", {Riepilogo("5", "1.1", "I")})}) +
                           "</DTR>";
    // The root may bring attributes after a space, as in the case with another prefix; the closing
    // tag takes just the first word, the element's name.
    const auto file = [](const QByteArray& radice, const QByteArray& corpo) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + radice +
               " xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\" versione=\"DAT20\">" + corpo +
               "</" + radice.split(' ').first() + ">\r\n";
    };
    // Where the same dte content sits under a root without the ns3 prefix, or with another one, no
    // rows are expected: the analyser goes by the literal prefix.
    const struct {
        const char* nome;
        QByteArray contenuto;
        QStringList righe;  // Tipo|Posizione|IdCodice|Numero|Imponibile|Imposta|Esigibilita
    } casi[] = {
        {"dte e dtr", file("ns3:DatiFattura", dte + dtr),
         {"DTE|1|A|1|1.234,50|271,59|I", "DTE|2|A|2|150,00|33,00|S", "DTE|3|A|3|0,00|0,00|", "DTE|4|B|4|10,00|2,20|",
          "DTR|1|C|9|5,00|1,10|I"}},
        {"ann", file("ns3:DatiFattura", "<ANN><IdFile>1</IdFile><Posizione>1</Posizione></ANN>"), {}},
        {"senza ns3", file("DatiFattura", dte), {}},
        {"altro prefisso", file("p:DatiFattura xmlns:p=\"urn:x\"", dte), {}},
        {"non xml", "questo non è xml\r\n", {}},
        {"doctype", "<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ENTITY e \"x\">]>\r\n" + file("ns3:DatiFattura", dte), {}},
    };
    // One window serves all the cases, so the empty results that follow the first case also prove
    // that a new load clears the rows of the previous file.
    auto w = Apri<frmDatiFattureAnalizza>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString percorso = dir->filePath("analisi.xml");
        QFile f(percorso);
        // The same path is rewritten for each case, hence Truncate. The file is closed before the
        // window reads it, so that buffered bytes are on disk.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenuto);
        f.close();
        // The chooser is a static member shared by all windows of the class, and this lambda
        // refers to a local of the loop. It must be put back to null after the loop, or a later
        // selection would call it with a dead reference.
        frmDatiFattureAnalizza::ScegliFile = [&](QWidget*) { return percorso; };
        w->SelezionaFile();
        EXPECT_EQ(w->lblNomeFile->text(), percorso);
        FlexGrid& g = *w->vsRighe;
        QStringList righe;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celle;
            // These columns are compared as stored. The two amounts below are read through the
            // model's display role, to check the text the user sees, such as 1.234,50. The model
            // has no caption row, so grid row r is model row r - 1.
            for (int col : {0, 1, 3, 15}) celle << g.TextMatrix(r, col);
            for (int col : {16, 17}) celle << g.model()->index(r - 1, col).data(Qt::DisplayRole).toString();
            celle << g.TextMatrix(r, 18);
            righe << celle.join('|');
        }
        EXPECT_EQ(righe, c.righe);
        // The text tab shows the file as written, whatever its content.
        EXPECT_EQ(w->txtDati->toPlainText().replace('\n', "\r\n"), QString::fromUtf8(c.contenuto));
    }
    frmDatiFattureAnalizza::ScegliFile = nullptr;
}

// The open company's own database chosen for the analysis: read through the engine,
// so the process keeps its lock and another program still sees what the company writes.
TEST_P(GestioneDatiFatture, AnalizzaIlDatabaseDellAziendaApertaTieneIlLock) {
    // This database is a file of its own, apart from the fixture's connection, so the test has the
    // same meaning whichever engine the fixture runs on.
    const QString f = dir->filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr azienda = db::Connection::CreateFile(f);
    auto w = Apri<frmDatiFattureAnalizza>();
    frmDatiFattureAnalizza::ScegliFile = [&](QWidget*) { return f; };
    // On POSIX systems closing any descriptor of a file drops all the record locks the process
    // holds on it. A plain open, read and close of the company's file would therefore release the
    // engine's lock while its connection is still working. An empty answer means the other program
    // saw the writes as it should.
    EXPECT_EQ(ScrittureVisteDaAltri(azienda, f, [&] { w->SelezionaFile(); }), "");
    frmDatiFattureAnalizza::ScegliFile = nullptr;
    // The heading every SQLite 3 file begins with: the content did reach the text tab, so the lock
    // was not kept simply by reading nothing.
    EXPECT_TRUE(w->txtDati->toPlainText().startsWith(QStringLiteral("SQLite format 3")));
    // Checked before Close, since closing the connection gives the lock up by itself.
    EXPECT_TRUE(LockDelProcesso(f));
    azienda->Close();
}

TEST_P(GestioneDatiFatture, TrovaSelezionaDallaRigaEColonna) {
    auto w = Apri<frmDatiFattureAnalizza>();
    w->txtDati->setPlainText(QString(38, 'a') + "\nbcdefghijk\n");
    const struct {
        const char *riga, *colonna;
        bool accettato;
        int inizio, fine;
    } casi[] = {{"2", "3", true, 39 + 2, 39 + 7}, {"abc", "1", false, -1, -1}, {"1", "", false, -1, -1},
                {"0", "1", true, 50, 50}, {"9", "1", true, 50, 50}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        // Tab and cursor go back to the start for each case; otherwise the state left by the
        // previous one could satisfy the checks below.
        w->tabStandard->setCurrentIndex(0);
        QTextCursor zero = w->txtDati->textCursor();
        zero.setPosition(0);
        w->txtDati->setTextCursor(zero);
        ui.messages.clear();
        // Takes the place of the modal dialog: fills the two fields and presses Ok, so the
        // window's own validation of the typed text is exercised.
        w->mostraTrova = [&](frmDatiFattureAnalizzaTrova& d) {
            d.txtRiga->setText(c.riga);
            d.txtColonna->setText(c.colonna);
            d.cmdOk_Click();
        };
        w->TrovaRigaColonna();
        // The text tab comes forward even when the values are refused.
        EXPECT_EQ(w->tabStandard->currentIndex(), 1);
        // Letters and an empty field are refused with the message, and the cursor stays where it
        // was. Zero and a line past the end are numbers, so they are accepted and lead to the end
        // of the text.
        if (!c.accettato) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, "Immettere un valore numerico valido");
            EXPECT_EQ(w->txtDati->textCursor().position(), 0);
            continue;
        }
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(w->txtDati->textCursor().selectionStart(), c.inizio);
        EXPECT_EQ(w->txtDati->textCursor().selectionEnd(), c.fine);
    }
}

TEST_P(GestioneDatiFatture, SalvataggioTestataERigheInsieme) {
    Trimestre();
    // The number is left empty for now; the steps below set first one already taken, then a free
    // one.
    DatiFatturaTestata t = Testata(0, QString());
    t.DataDocumento = Variant(QString("15/02/2018"));
    t.NumeroDocumento = Variant(qint32(7));
    t.TipoDocumento = Variant(0.0f);
    const std::vector<frmDatiFattureDettagli::RigaIva> righe = {
        {"001", "Q22", Currency::fromDecimalText("100"), Currency::fromDecimalText("22")},
        {"002", "Q22", Currency::fromDecimalText("-50"), Currency::fromDecimalText("-11")}};
    clsDatiFatture s;
    s.cn = cn;
    const qint64 testate = Conta("SELECT count(*) FROM [DatiFattureTestate]");
    const qint64 righeIniziali = Conta("SELECT count(*) FROM [DatiFattureRighe]");
    const QString esistente = s.GetMaxNumeroRegistrazione(t.anno, t.periodo);
    // Next number, padded to five digits as the stored ones are: "00009" gives 9 + 1 and then
    // "00010". Numbers are texts in the key, so "10" would be a different one.
    const QString nuovo = QString("%1").arg(esistente.toInt() + 1, 5, 10, QChar('0'));

    // A number the period holds is refused, nothing written.
    t.numeroRegistrazione = Variant(esistente);
    qint32 id = 0;
    bool presente = false;
    // The caller opens and ends the transaction around each call. A refusal is reported by the
    // false result together with the flag, not by an exception.
    cn->BeginTrans();
    EXPECT_FALSE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->RollbackTrans();
    EXPECT_TRUE(presente);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate);

    // An error after the writes leaves header and rows as before.
    t.numeroRegistrazione = Variant(nuovo);
    // The write succeeds and is then rolled back. This holds only as long as ScriviDocumento does
    // not commit on its own: a commit inside it would leave the header or rows behind.
    cn->BeginTrans();
    EXPECT_TRUE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->RollbackTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), righeIniziali);

    cn->BeginTrans();
    // ASSERT here, because the id it returns is needed by the change tested below.
    ASSERT_TRUE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->CommitTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate + 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), righeIniziali + 2);
    const Variant somma = cn->Scalar("SELECT sum([Imponib]) FROM [DatiFattureRighe] WHERE [Anno] = 2018 AND "
                                     "[Periodo] = 0 AND [NumeroRegistrazione] = ?", {Variant(nuovo)});
    // 100 - 50: both rows are stored, each with its own sign.
    EXPECT_EQ(vb::CDbl(somma), 50.0);

    // A change keeps the register and the notes the journal gave.
    cn->Execute("UPDATE [DatiFattureTestate] SET [TipoRegistroIva] = 2, [NumRegistroIva] = '03', "
                "[NoteRegistrazione] = 'nota' WHERE [ID] = ?", {Variant(id)});
    t.RagioneSociale = Variant(QString("Cambiata"));
    qint32 id2 = 0;
    cn->BeginTrans();
    // With an id the same call changes that document. Its rows are replaced, not added to: one row
    // in place of two brings the count from two above the start to one. The returned id goes to a
    // separate variable so that the original stays usable in the query.
    ASSERT_TRUE(frmDatiFattureGestione::ScriviDocumento(s, id, t, {righe[0]}, id2, presente, Variant("NODO1"), 0));
    cn->CommitTrans();
    db::Recordset rs;
    rs.Open("SELECT [TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione], [RagioneSociale] FROM "
            "[DatiFattureTestate] WHERE [ID] = ?", cn, db::LockType::ReadOnly, {Variant(id)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::CLng(rs.Fields(0).Value()), 2);
    EXPECT_EQ(vb::AsText(rs.Fields(1).Value()), "03");
    EXPECT_EQ(vb::AsText(rs.Fields(2).Value()), "nota");
    EXPECT_EQ(vb::AsText(rs.Fields(3).Value()), "Cambiata");
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), righeIniziali + 1);
}

TEST_P(GestioneDatiFatture, AperturaEColori) {
    {
        // No settings are stored yet, so these are the window's own defaults, and with nothing
        // extracted the grid has its caption row alone.
        auto w = Apri<frmDatiFattureGestione>();
        EXPECT_EQ(w->windowTitle(), "Gestione dati fatture (estratti da prima nota)");
        EXPECT_EQ(w->mnuTipo->comboBox()->currentText(), "Trasmiss. dati fatture");
        EXPECT_EQ(w->GetAnnoFromToolbar(), "2017");
        EXPECT_EQ(w->GetPeriodoFromToolbar(), "0");
        EXPECT_EQ(w->mnuPeriodo->comboBox()->currentText(), QString::fromUtf8("1° Trimestre"));
        EXPECT_EQ(w->vsMovimenti->Rows(), 1);
        // Changed on the toolbar and then closed: closing is what writes the settings read back
        // below. Entry 8 is March.
        w->SetPeriodoToolbar(Variant(8));
        w->SetAnnoToolbar(Variant(QString("2018")));
        w->close();
    }
    // The period is remembered under the key the extraction window writes.
    clsRiferimentiStandard r;
    r.cn = cn;
    EXPECT_EQ(vb::AsText(r.GetRiferimentoStandard(Variant("Dati fatture periodo corrente"), Variant(""))), "8");
    EXPECT_EQ(vb::AsText(r.GetRiferimentoStandard(Variant("Dati fatture anno corrente"), Variant(""))), "2018");

    // Griglia overwrites those settings with 2018 and period 0, so the values just remembered do
    // not reach this second window.
    auto w = Griglia();
    EXPECT_EQ(w->GetAnnoFromToolbar(), "2018");
    EXPECT_EQ(w->GetPeriodoFromToolbar(), "0");
    FlexGrid& g = *w->vsMovimenti;
    const qint64 testate = vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiFattureTestate] WHERE [Anno] = 2018 AND "
                                               "[Periodo] = 0"));
    // Guards the comparison that follows: with an empty extraction, no headers against a bare
    // caption row would agree and prove nothing.
    ASSERT_GT(testate, 3);
    EXPECT_EQ(g.Rows(), testate + 1);
    // Column positions are fixed numbers throughout these tests, so a column inserted before 15 or
    // 29 breaks them; these two captions reveal that first.
    EXPECT_EQ(g.TextMatrix(0, 15), "PartitaIVA");
    EXPECT_EQ(g.TextMatrix(0, 29), "DesTipoDoc");
    // VAT number and tax code of each counterpart: missing or wrong.
    const QColor giallo = FlexGrid::ColoreVB(FinestraComunicazione::kMancante),
                 rosso = FlexGrid::ColoreVB(FinestraComunicazione::kErrato);
    int viste = 0;
    for (int riga = 1; riga < g.Rows(); ++riga) {
        const QString piva = g.TextMatrix(riga, 15), cf = g.TextMatrix(riga, 16);
        SCOPED_TRACE(piva.toStdString());
        // 01234567890 is wrong by its check digit. Odd places give 0+2+4+6+8 = 20; the even ones
        // doubled, less 9 when above 9, give 2+6+1+5+9 = 23; the sum 43 asks for a final 7, not 0.
        // That is why 01234567897 serves as the valid number elsewhere.
        if (piva.isEmpty()) { EXPECT_EQ(g.CellBackColor(riga, 15), giallo); }
        else if (piva == "FR12345678901" || piva == "01234567890") { EXPECT_EQ(g.CellBackColor(riga, 15), rosso); }
        else continue;
        ++viste;
        if (cf.isEmpty()) { EXPECT_EQ(g.CellBackColor(riga, 16), giallo); }
    }
    // Without this floor the loop could skip all the rows and still pass.
    EXPECT_GE(viste, 3);
}

TEST_P(GestioneDatiFatture, VerificaViesUnaVoltaPerNumero) {
    // Customer 000001 (three documents) is valid for the service, supplier 000001 not.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '00743110157' WHERE [Codice Cliente] = '000001'");
    // Both changes come before the grid is opened, as the rows take the VAT number from the
    // customer and supplier records when loaded.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '01234567897' WHERE [Codice Cliente] = '000001'");
    auto w = Griglia();
    FlexGrid& g = *w->vsMovimenti;
    FakeVies fake;
    // The service double finds this number not valid. The one given to the customer has no entry
    // of its own and is accepted.
    fake.perNumero.insert("01234567897", FakeVies::Modo::NonValido);
    impostaVies(fake.url(), 10);
    w->cmdVerificaVIES->click();
    // Three results: green for a number the service confirmed, white for one that passes the local
    // check but was not confirmed, red for one the local check already rejects.
    const QColor verde = FlexGrid::ColoreVB(frmDatiFattureGestione::kVerificato),
                 bianco = FlexGrid::ColoreVB(FinestraComunicazione::kValido),
                 rosso = FlexGrid::ColoreVB(FinestraComunicazione::kErrato);
    int verdi = 0, bianchi = 0;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString piva = g.TextMatrix(r, 15);
        SCOPED_TRACE(piva.toStdString());
        if (piva == "00743110157") {
            EXPECT_EQ(g.CellBackColor(r, 15), verde);
            ++verdi;
        } else if (piva == "01234567897") {
            EXPECT_EQ(g.CellBackColor(r, 15), bianco);
            ++bianchi;
        } else if (!piva.isEmpty()) {
            EXPECT_EQ(g.CellBackColor(r, 15), rosso);
        }
    }
    EXPECT_GE(verdi, 3);
    EXPECT_GE(bianchi, 1);
    // At least four rows carry the two well-formed numbers, yet two requests are made: the answer
    // for a number is reused on its other rows, and the numbers painted red are not sent.
    EXPECT_EQ(fake.richieste, 2);
    EXPECT_TRUE(ui.messages.empty());

    // A service that does not answer stops the run with the message; the colours stay.
    const int porta = [] {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return int(s.serverPort());
    }();
    impostaVies(QStringLiteral("http://127.0.0.1:%1/x").arg(porta), 5);
    w->EvidenziaPartiteIVAVerificateUE();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito.")) << ui.messages[0].prompt.toStdString();
    // The failed run must not wipe the green of the earlier one, and button and grid must be
    // usable again although the run ended early.
    EXPECT_EQ(g.CellBackColor(RigaDi(g, "00001"), 15), verde);
    EXPECT_TRUE(w->cmdVerificaVIES->isEnabled());
    EXPECT_TRUE(g.isEnabled());
    // "Aggiorna" paints by the local check again.
    w->Aggiorna();
    // The customer's number passes the local check, so it turns from green to white: what the
    // service confirmed does not outlast a reload.
    EXPECT_EQ(g.CellBackColor(RigaDi(g, "00001"), 15), bianco);
}

TEST_P(GestioneDatiFatture, AggiuntaModificaEliminazione) {
    auto w = Griglia();
    FlexGrid& g = *w->vsMovimenti;
    const int righe = g.Rows();
    QString proposto;
    w->mostraEditor = [&](frmDatiFattureDettagli& f) {
        proposto = f.txtNumeroReg->text();
        // isVisibleTo, because the editor has not been shown at this point and isVisible would be
        // false for any of its children.
        EXPECT_TRUE(f.lblNuovaReg->isVisibleTo(&f));
        Compila(f, "A");
        f.Ok();
    };
    w->AggiungiRigo();
    ASSERT_EQ(g.Rows(), righe + 1);
    // The new document is appended as the last row, with no reload that might sort it elsewhere.
    const int r = g.Rows() - 1;
    const QString id = vb::AsText(cn->Scalar("SELECT [ID] FROM [DatiFattureTestate] WHERE [Anno] = 2018 AND "
                                             "[Periodo] = 0 AND [NumeroRegistrazione] = ?", {Variant(proposto)}));
    EXPECT_EQ(g.TextMatrix(r, 0), id);
    EXPECT_EQ(g.TextMatrix(r, 4), proposto);
    // Totals of the two rows typed by Compila: 100 - 50 and 22 - 11.
    EXPECT_EQ(g.TextMatrix(r, 23), "50,00");
    EXPECT_EQ(g.TextMatrix(r, 24), "11,00");
    // Not typed in the editor: the added row gets the VAT number from the record of customer
    // 000001.
    EXPECT_EQ(g.TextMatrix(r, 15), "01234567890");
    const QStringList aggiunto = Documento(proposto);
    ASSERT_EQ(aggiunto.size(), 3);
    EXPECT_EQ(aggiunto[1], "001|Q22|100|22");
    EXPECT_EQ(aggiunto[2], "002|QN3|-50|-11");

    // A change of an extracted document keeps its register and notes.
    const int e = RigaDi(g, "00005");
    ASSERT_GT(e, 0);
    // A change made behind the grid's back, hence the Aggiorna that follows. Without it the loaded
    // row would differ from the stored one and ModificaRigo would ask whether to go on.
    cn->Execute("UPDATE [DatiFattureTestate] SET [NoteRegistrazione] = 'dal giornale' WHERE [NumeroRegistrazione] = "
                "'00005' AND [Anno] = 2018 AND [Periodo] = 0");
    w->Aggiorna();
    const QStringList prima = Documento("00005");
    // The position is looked up again, as a reload may place the row elsewhere.
    g.setRow(RigaDi(g, "00005"));
    w->mostraEditor = [&](frmDatiFattureDettagli& f) {
        EXPECT_FALSE(f.lblNuovaReg->isVisibleTo(&f));
        // Captions plus the two VAT rows of 00005.
        EXPECT_EQ(f.vsIVA->Rows(), 3);
        f.show();
        f.txtSerieDoc->setText("Z");
        f.Ok();
    };
    ui.messages.clear();
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty()) << "a row as loaded is changed without the question";
    const QStringList dopo = Documento("00005");
    ASSERT_EQ(dopo.size(), prima.size());
    // Parts of the header text follow the order of the query in Documento: 1 is the series; 4, 5
    // and 6 are register kind, register number and notes.
    const QStringList h0 = prima[0].split('|'), h1 = dopo[0].split('|');
    EXPECT_EQ(h1[1], "Z");
    for (int c : {4, 5, 6}) EXPECT_EQ(h1[c], h0[c]) << c;
    EXPECT_EQ(h1[6], "dal giornale");
    EXPECT_EQ(dopo.mid(1), prima.mid(1));

    // Delete: header and rows; a header gone meanwhile keeps its rows and grid row.
    g.setRow(RigaDi(g, proposto));
    // The answer is queued before the action, because the question is asked and answered inside
    // the call.
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_EQ(RigaDi(g, proposto), -1);
    EXPECT_TRUE(Documento(proposto).isEmpty());
    // Removes the header alone, as another user might, leaving the window with a row whose
    // document is half gone.
    cn->Execute("DELETE FROM [DatiFattureTestate] WHERE [NumeroRegistrazione] = '00005' AND [Anno] = 2018 AND "
                "[Periodo] = 0");
    g.setRow(RigaDi(g, "00005"));
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_GT(RigaDi(g, "00005"), 0);
    // With the header missing, Documento returns the rows by themselves. They must all be there:
    // the deletion stops when it finds no header, before it touches the rows.
    EXPECT_EQ(Documento("00005"), prima.mid(1));
}

TEST_P(GestioneDatiFatture, SalvataggioRifiutatoLasciaTutto) {
    auto w = Griglia();
    FlexGrid& g = *w->vsMovimenti;
    const QStringList prima = Documento("00005");
    // The header's change fails: its rows stay as they were.
    RifiutaScrittura(cn, isPostgres(), "DatiFattureTestate", "SerieDocumento", "ERR", "UPDATE");
    g.setRow(RigaDi(g, "00005"));
    w->mostraEditor = [&](frmDatiFattureDettagli& f) {
        f.show();
        f.txtSerieDoc->setText("ERR");
        // The rows are replaced as well as the header. If the save did not undo everything
        // together, row 009 would be found in place of the original ones.
        f.vsIVA->setRows(1);
        f.vsIVA->InsertRow({"009", "Q22", "22,00", "1,00", "0,22", "", "I"});
        f.Ok();
    };
    EXPECT_EQ(UnicoMessaggio([&] { w->ModificaRigo(); }),
              "Errore in fase di salvataggio dei dati.");
    EXPECT_EQ(Documento("00005"), prima);
    // The grid is not updated in advance: column 7 must not show the series that was refused.
    EXPECT_NE(g.TextMatrix(RigaDi(g, "00005"), 7), "ERR");

}

TEST_P(GestioneDatiFatture, NuovoDocumentoRifiutato) {
    // A new document whose header is refused leaves no rows.
    RifiutaInserimento(cn, isPostgres(), "DatiFattureTestate", "SerieDocumento", "ERR");
    NuovoNonSalvato("ERR", [](const QString&) {}, "Errore in fase di salvataggio dei dati.");
}

TEST_P(GestioneDatiFatture, NumeroPresoDopoLaProposta) {
    // Another workstation stores the proposed number just before this save.
    NuovoNonSalvato(
        "A",
        [this](const QString& proposto) {
            // The number is known only once the editor has proposed it, so the key has to be
            // occupied from within the callback. The four columns listed last are the whole key.
            OccupaChiave(cn, isPostgres(), "DatiFattureTestate", {{"NumeroRegistrazione", proposto}},
                         {"Tipo", "Anno", "Periodo", "NumeroRegistrazione"});
        },
        QString::fromUtf8("Il numero di registrazione indicato è già presente nel periodo, impossibile proseguire."));
}

TEST_P(GestioneDatiFatture, NumeroPresoDaUnAltraPostazione) {
    Trimestre();
    clsDatiFatture s;
    s.cn = cn;
    const QString numero = "00090";
    // The company name tells the two writers apart afterwards: "Prima" here, "Seconda" in the
    // other.
    const DatiFatturaTestata t = Testata(0, numero, "Prima");
    qint32 id = 0;
    bool presente = false;
    // The first workstation writes the proposed number and has not committed yet.
    cn->BeginTrans();
    ASSERT_TRUE(frmDatiFattureGestione::ScriviDocumento(
        s, -1, t, {{"001", "Q22", Currency::fromDecimalText("10"), Currency()}}, id, presente, Variant("NODO1"), 0));
    // The arguments are number, company name and taxable amount. With 99 against the 10 written
    // here, rows left by the loser would be noticed.
    SecondaPostazione b(*this, "SalvaDocumentoDatiFatture", {numero, "Seconda", "99"});
    // It must still be waiting on this open transaction. Had it finished, it would have decided
    // without knowing of a number that is about to be committed.
    EXPECT_FALSE(b.Finita(500)) << "waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "presente");
    // Only the first one's header and rows.
    EXPECT_EQ(Documento(numero).mid(1), QStringList({"001|Q22|10|0"}));
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [RagioneSociale] FROM [DatiFattureTestate] WHERE [NumeroRegistrazione] = ? "
                                    "AND [Anno] = 2018 AND [Periodo] = 0", {Variant(numero)})),
              "Prima");
}

// The destination dialog answered "printer".
void AllaStampante(frmKelmoDestinazioneStampa& f) {
    // The option and the toolbar are looked up by object name, so renaming either in the dialog
    // breaks this step. Option 0 is the printer, and triggering mnuOk confirms as a click would.
    f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(0)"))->click();
    f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
        ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
        ->action()
        ->trigger();
}

TEST_P(GestioneDatiFatture, StampeDelPeriodo) {
    auto w = Griglia();
    // The detail rows of each side, as the print reads them.
    const auto dettaglio = [&](const char* lato) {
        // Each record becomes a list in the order of the names below. The checks use the
        // positions: 2 registration, 3 kind, 4 number, 5 series, 6 protocol, 7 VAT code, 8 and 9
        // the amounts, 10 nature, 11 collectability, 12 side, 13 text of the kind.
        db::Recordset rs;
        rs.Open(frmDatiFattureGestione::QueryStampaDatiFatture(lato, "2018", "0"), cn);
        std::vector<QStringList> righe;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (const char* c : {"TipoOperazione", "DesPeriodo", "NumeroRegistrazione", "TipoDoc", "NumeroDocumento",
                                  "SerieDocumento", "NumeroDiProtocollo", "CodiceIva", "Imponib", "Imposta",
                                  "DesNatura", "EsigibilitaIVA", "IndicatoreCliFor", "DesTipoDoc"})
                r << Cella(rs.Fields(QString::fromLatin1(c)).Value());
            righe.push_back(r);
        }
        return righe;
    };
    // Read before the February document is added further down, so these rows are the first quarter
    // alone and can serve as the base for both summaries.
    const auto clienti = dettaglio("C"), fornitori = dettaglio("F");
    ASSERT_GE(clienti.size(), 4u);
    ASSERT_GE(fornitori.size(), 2u);
    // Compared as numbers, since as texts "10" would come before "9". A missing value counts as -1
    // and so is expected ahead of zero.
    const auto numero = [](const QString& t) { return t == "NULL" ? -1.0 : t.toDouble(); };
    for (size_t i = 0; i < clienti.size(); ++i) {
        const QStringList& r = clienti[i];
        EXPECT_EQ(r[0], "Fatture emesse");
        EXPECT_EQ(r[1], "Gennaio-Febbraio-Marzo");
        EXPECT_EQ(r[12], "C");
        if (i == 0) continue;
        const QStringList& p = clienti[i - 1];
        // By kind, number and series.
        const auto chiave = [&](const QStringList& x) { return std::make_tuple(numero(x[3]), numero(x[4]), x[5]); };
        EXPECT_LE(chiave(p), chiave(r)) << p.join('|').toStdString() << " / " << r.join('|').toStdString();
    }
    for (size_t i = 0; i < fornitori.size(); ++i) {
        const QStringList& r = fornitori[i];
        EXPECT_EQ(r[0], "Fatture ricevute");
        EXPECT_EQ(r[12], "F");
        if (i == 0) continue;
        const QStringList& p = fornitori[i - 1];
        // Supplier invoices follow the protocol number within each kind, where customer invoices
        // follow document number and series.
        EXPECT_LE(std::make_pair(numero(p[3]), numero(p[6])), std::make_pair(numero(r[3]), numero(r[6])));
    }
    // The registrations of each side: those of the headers.
    for (const char* lato : {"C", "F"}) {
        db::Recordset rs;
        // The inner join leaves out headers without VAT rows, which have no detail line to print.
        rs.Open("SELECT DISTINCT t.[NumeroRegistrazione] FROM [DatiFattureTestate] t INNER JOIN [DatiFattureRighe] r "
                "ON r.[Anno] = t.[Anno] AND r.[Periodo] = t.[Periodo] AND r.[NumeroRegistrazione] = "
                "t.[NumeroRegistrazione] WHERE t.[Anno] = 2018 AND t.[Periodo] = 0 AND t.[IndicatoreCliFor] = ?",
                cn, db::LockType::ReadOnly, {Variant(QString(lato))});
        QSet<QString> attese, viste;
        for (; !rs.Eof(); rs.MoveNext()) attese << vb::AsText(rs.Fields(0).Value());
        for (const auto& r : QString(lato) == "C" ? clienti : fornitori) viste << r[2];
        EXPECT_EQ(viste, attese) << lato;
    }
    // A nature sub-code prints its nature; split payment "S"; the kind's text.
    bool sottocodice = false, scissione = false;
    // The two flags make sure that the extracted data really contains a nature sub-code and a
    // split payment; otherwise the conditions in the loop would pass without having tested
    // anything.
    for (const auto* l : {&clienti, &fornitori})
        for (const QStringList& r : *l) {
            if (r[7] == "QIC") {
                EXPECT_EQ(r[10], "N3 - non imponibili");
                sottocodice = true;
            }
            if (r[7] == "Q10") {
                EXPECT_EQ(r[11], "S");
                scissione = true;
            }
            if (r[7] == "Q22") { EXPECT_EQ(r[11], "I"); }
            if (r[3] == "0") { EXPECT_EQ(r[13], "TD01 - Fattura"); }
        }
    EXPECT_TRUE(sottocodice);
    EXPECT_TRUE(scissione);

    // The summaries add up the detail rows by side and VAT code; the annual one adds
    // the other periods too.
    clsDatiFatture s;
    s.cn = cn;
    // Same year but period 7, so the annual summary counts it and the quarterly one does not.
    // Number 00001 is free there because the period is part of the key.
    const DatiFatturaTestata t = Testata(7, "00001");
    qint32 id = 0;
    bool presente = false;
    cn->BeginTrans();
    ASSERT_TRUE(frmDatiFattureGestione::ScriviDocumento(
        s, -1, t, {{"001", "Q22", Currency::fromDecimalText("0.50"), Currency::fromDecimalText("0.11")}}, id, presente,
        Variant("NODO1"), 0));
    cn->CommitTrans();
    QMap<QString, std::pair<Currency, Currency>> attese;
    for (const auto* l : {&clienti, &fornitori})
        for (const QStringList& r : *l) {
            // Key of side and VAT code, such as "Vendite|Q22". Sums use Currency from decimal
            // text, so they match the query exactly, with no rounding of binary fractions.
            auto& v = attese[(r[12] == "F" ? QString("Acquisti") : QString("Vendite")) + "|" + r[7]];
            v.first += Currency::fromDecimalText(r[8]);
            v.second += Currency::fromDecimalText(r[9]);
        }
    const auto riepilogo = [&](bool annuale) {
        db::Recordset rs;
        rs.Open(frmDatiFattureGestione::QueryRiepilogoCodiciIva("2018", "0", annuale), cn);
        QMap<QString, std::pair<Currency, Currency>> v;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!annuale) { EXPECT_EQ(vb::AsText(rs.Fields("DesPeriodo").Value()), "Gennaio-Febbraio-Marzo"); }
            // Added up, not assigned: should the query give several records for one side and code,
            // their sum is still what gets compared.
            auto& x = v[vb::AsText(rs.Fields("TipoOperazione").Value()) + "|" + vb::AsText(rs.Fields("CodiceIva").Value())];
            x.first += Currency::fromDecimalText(Cella(rs.Fields("SommaDiImponib").Value()));
            x.second += Currency::fromDecimalText(Cella(rs.Fields("SommaDiImposta").Value()));
        }
        return v;
    };
    // Comparing whole maps also catches a code that is missing from the summary or one too many in
    // it.
    EXPECT_EQ(riepilogo(false), attese);
    // The February row of 0,50 and 0,11 is the one difference between the two summaries; all the
    // other codes must stay equal.
    attese["Vendite|Q22"].first += Currency::fromDecimalText("0.50");
    attese["Vendite|Q22"].second += Currency::fromDecimalText("0.11");
    EXPECT_EQ(riepilogo(true), attese);

    // The prints on the page model, from the layouts the program start puts in the
    // program folder: title, rows and totals in the amount format; a cancelled
    // destination prints nothing.
    print::AggiornaLayout(QStringLiteral(RAVO_LAYOUT_INSTALLATI), QString());
    for (const char* l : {"Stampa controllo dati fatture.xml", "Riepilogo codici IVA dati fatture.xml",
                          "Riepilogo codici IVA dati fatture anno.xml"})
        EXPECT_TRUE(QFileInfo::exists(modRavoClient::PathApplicazione() + "/" + l)) << l;
    std::vector<std::vector<QString>> pagine;
    // Receives the finished document in place of a printer and keeps the texts of its pages. It
    // holds a reference to a local list, so it has to be unregistered at the end of the test.
    clsKelmo::RegistraStampa([&](const print::PageDocument& d) {
        for (qint32 p = 0; p < d.PageCount(); ++p) pagine.push_back(SoloTesti(d, p));
    });
    // Looks for a whole text, not a part of one, so a caption cut short on the page does not count
    // as found.
    const auto ha = [&](const QString& testo) {
        for (const auto& p : pagine)
            for (const QString& t : p)
                if (t == testo) return true;
        return false;
    };
    {
        // The scripted answers last as long as this block, so each print has its own script and
        // cannot use up answers meant for the next.
        CopioneDestinazione copione({AllaStampante});
        w->StampaDatiFatture("C");
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    // ASSERT, because the failure texts below read pagine[0]. Its own message carries the last
    // prompt, which tells why nothing was printed.
    ASSERT_FALSE(pagine.empty()) << (ui.messages.empty() ? std::string() : ui.messages.back().prompt.toStdString());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ha("STAMPA DATI FATTURE"));
    EXPECT_TRUE(ha("Fatture emesse"));
    // Whole texts, nothing cut at the right margin.
    for (const char* t : {"1.000,00", "220,00", "Descrizione IVA", "Imponibile 22%", "N3 - non imponibili",
                          "Totale tipo documento", "Totale generale", "Natura / Esig."})
        EXPECT_TRUE(ha(QString::fromUtf8(t))) << t << ": "
                                              << QStringList(pagine[0].begin(), pagine[0].end()).join(" # ").toStdString();
    EXPECT_FALSE(ha("Fatture ricevute"));
    // Emptied between prints, or texts from the previous one would satisfy the next checks.
    pagine.clear();
    {
        CopioneDestinazione copione({AllaStampante});
        w->StampaRiepilogoCodiciIvaPeriodo();
    }
    EXPECT_TRUE(ha("RIEPILOGO CODICI IVA MOVIMENTATI PER IL PERIODO"));
    EXPECT_TRUE(ha("Vendite"));
    EXPECT_TRUE(ha("Acquisti"));
    EXPECT_TRUE(ha("Totale"));
    EXPECT_TRUE(ha("Imponibile 22%"));
    pagine.clear();
    {
        CopioneDestinazione copione({AllaStampante});
        w->StampaRiepilogoCodiciIvaAnno();
    }
    EXPECT_TRUE(ha("RIEPILOGO CODICI IVA MOVIMENTATI PER TUTTI I PERIODI DELL'ANNO"));
    pagine.clear();
    {
        // Closed without confirming, which stands for a cancelled destination.
        CopioneDestinazione copione({[](frmKelmoDestinazioneStampa& f) { f.close(); }});
        w->StampaDatiFatture("F");
    }
    EXPECT_TRUE(pagine.empty());
    clsKelmo::RegistraStampa({});
}

TEST_P(GestioneDatiFatture, CambiatoAltroveDopoIlCaricamento) {
    auto w = Griglia();
    FlexGrid& g = *w->vsMovimenti;
    // Done after the grid has loaded, so the row in memory keeps the old company name while the
    // table has the new one.
    cn->Execute("UPDATE [DatiFattureTestate] SET [RagioneSociale] = 'Altrove' WHERE [NumeroRegistrazione] = '00005' "
                "AND [Anno] = 2018 AND [Periodo] = 0");
    // Read after that change: what a refused save must leave untouched is the other user's
    // version.
    const QStringList prima = Documento("00005");
    w->mostraEditor = [&](frmDatiFattureDettagli& f) {
        f.show();
        f.txtSerieDoc->setText("Q");
        f.Ok();
    };
    // No to the question: nothing written.
    g.setRow(RigaDi(g, "00005"));
    ui.messages.clear();
    ui.answer(vbNo);
    w->ModificaRigo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(Documento("00005"), prima);
    // Yes: written.
    ui.messages.clear();
    // The question comes up again, as answering No did not reload the row and it still differs
    // from the stored one.
    ui.answer(vbYes);
    w->ModificaRigo();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Documento("00005")[0].split('|')[1], "Q");
}

// Runs the parameterised cases on both kinds of database, so statements and expected texts above
// must hold for each. The line and column case is a plain TEST and needs no database.
RAVO_BOTH_KINDS(GestioneDatiFatture);

} // namespace
