// The invoice-data grid, its editor and the file analyser: the tax of a row, the
// totals, the save of header and rows as one, the table read from a file and the
// find by line and column.
#include "FileDatiFattureFixture.h"
#include "controls/FlexGrid.h"
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "invoicedata/frmDatiFattureDettagli.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

class GestioneDatiFatture : public FinestreInvoicedataDb {
protected:
    // The account currency's decimals, as the company's opening sets them.
    void SetUp() override {
        FinestreInvoicedataDb::SetUp();
        m_decimali = modRavoClient::Decimali_importi;
        modRavoClient::Decimali_importi = 2;
    }
    void TearDown() override {
        modRavoClient::Decimali_importi = m_decimali;
        FinestreInvoicedataDb::TearDown();
    }
    int m_decimali = 0;
    qint64 Conta(const char* sql) { return vb::CLng(cn->Scalar(QString::fromLatin1(sql))); }
};

TEST_P(GestioneDatiFatture, ImpostaArrotondataUnaVolta) {
    const struct {
        const char *imponibile, *aliquota, *imposta;
    } casi[] = {{"12.34", "22", "2.71"}, {"1000", "22", "220"}, {"-12.34", "22", "-2.71"},
                {"0.05", "10", "0.01"}, {"-0.05", "10", "-0.01"}, {"100", "4", "4"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.imponibile);
        EXPECT_EQ(frmDatiFattureDettagli::Imposta(Currency::fromDecimalText(c.imponibile),
                                                  Currency::fromDecimalText(c.aliquota)),
                  Currency::fromDecimalText(c.imposta));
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

QByteArray Controparte(const char* blocco, const char* nome, const QStringList& corpi) {
    QByteArray s = QByteArray("<") + blocco + "><IdentificativiFiscali><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
                   nome + "</IdCodice></IdFiscaleIVA></IdentificativiFiscali><AltriDatiIdentificativi><Denominazione>" +
                   nome + "</Denominazione><Sede><Comune>Roma</Comune></Sede></AltriDatiIdentificativi>";
    const QByteArray corpo = QByteArray(blocco).endsWith("DTE") && QByteArray(blocco).startsWith("Cessionario")
                                 ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR";
    for (const QString& c : corpi) s += "<" + corpo + ">" + c.toUtf8() + "</" + corpo + ">";
    return s + "</" + blocco + ">";
}

QString Fattura(const char* numero, const QStringList& riepiloghi) {
    QString s = QString("<DatiGenerali><TipoDocumento>TD01</TipoDocumento><Data>2018-01-15</Data><Numero>%1</Numero>"
                        "</DatiGenerali>").arg(numero);
    for (const QString& r : riepiloghi) s += r;
    return s;
}

QString Riepilogo(const char* imponibile, const char* imposta, const char* esigibilita) {
    return QString("<DatiRiepilogo><ImponibileImporto>%1</ImponibileImporto><DatiIVA><Imposta>%2</Imposta>"
                   "<Aliquota>22.00</Aliquota></DatiIVA><Natura>N2</Natura>%3</DatiRiepilogo>")
        .arg(imponibile, imposta,
             esigibilita ? QString("<EsigibilitaIVA>%1</EsigibilitaIVA>").arg(esigibilita) : QString());
}

TEST_P(GestioneDatiFatture, AnalizzaleggeLeFatture) {
    const QByteArray dte = "<DTE><CedentePrestatoreDTE><IdentificativiFiscali/></CedentePrestatoreDTE>" +
                           Controparte("CessionarioCommittenteDTE", "A",
                                       {Fattura("1", {Riepilogo("1234.50", "271.59", "I")}),
                                        Fattura("2", {Riepilogo("100", "22", "I"), Riepilogo("50", "11", "S")}),
                                        Fattura("3", {})}) +
                           Controparte("CessionarioCommittenteDTE", "B", {Fattura("4", {Riepilogo("10", "2.2", nullptr)})}) +
                           "</DTE>";
    const QByteArray dtr = "<DTR>" + Controparte("CedentePrestatoreDTR", "C", {Fattura("9", {Riepilogo("5", "1.1", "I")})}) +
                           "</DTR>";
    const auto file = [](const QByteArray& radice, const QByteArray& corpo) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + radice +
               " xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\" versione=\"DAT20\">" + corpo +
               "</" + radice.split(' ').first() + ">\r\n";
    };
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
    auto w = Apri<frmDatiFattureAnalizza>();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString percorso = dir->filePath("analisi.xml");
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenuto);
        f.close();
        frmDatiFattureAnalizza::ScegliFile = [&](QWidget*) { return percorso; };
        w->SelezionaFile();
        EXPECT_EQ(w->lblNomeFile->text(), percorso);
        FlexGrid& g = *w->vsRighe;
        QStringList righe;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList celle;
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
        w->tabStandard->setCurrentIndex(0);
        QTextCursor zero = w->txtDati->textCursor();
        zero.setPosition(0);
        w->txtDati->setTextCursor(zero);
        ui.messages.clear();
        w->mostraTrova = [&](frmDatiFattureAnalizzaTrova& d) {
            d.txtRiga->setText(c.riga);
            d.txtColonna->setText(c.colonna);
            d.cmdOk_Click();
        };
        w->TrovaRigaColonna();
        EXPECT_EQ(w->tabStandard->currentIndex(), 1);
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
    DatiFatturaTestata t;
    t.tipo = Variant(qint16(0));
    t.anno = Variant(qint16(2018));
    t.periodo = Variant(qint16(0));
    t.DataRegistrazione = Variant(QString("15/02/2018"));
    t.DataDocumento = Variant(QString("15/02/2018"));
    t.NumeroDocumento = Variant(qint32(7));
    t.TipoRigaIvaNormale = Variant(QString("I"));
    t.indicatoreCliFor = Variant(QString("C"));
    t.codiceCliFor = Variant(QString("000001"));
    t.TipoDocumento = Variant(0.0f);
    const std::vector<frmDatiFattureDettagli::RigaIva> righe = {
        {"001", "Q22", Currency::fromDecimalText("100"), Currency::fromDecimalText("22")},
        {"002", "Q22", Currency::fromDecimalText("-50"), Currency::fromDecimalText("-11")}};
    clsDatiFatture s;
    s.cn = cn;
    const qint64 testate = Conta("SELECT count(*) FROM [DatiFattureTestate]");
    const qint64 righeIniziali = Conta("SELECT count(*) FROM [DatiFattureRighe]");
    const QString esistente = s.GetMaxNumeroRegistrazione(t.anno, t.periodo);
    const QString nuovo = QString("%1").arg(esistente.toInt() + 1, 5, 10, QChar('0'));

    // A number the period holds is refused, nothing written.
    t.numeroRegistrazione = Variant(esistente);
    qint32 id = 0;
    bool presente = false;
    cn->BeginTrans();
    EXPECT_FALSE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->RollbackTrans();
    EXPECT_TRUE(presente);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate);

    // An error after the writes leaves header and rows as before.
    t.numeroRegistrazione = Variant(nuovo);
    cn->BeginTrans();
    EXPECT_TRUE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->RollbackTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), righeIniziali);

    cn->BeginTrans();
    ASSERT_TRUE(frmDatiFattureGestione::ScriviDocumento(s, -1, t, righe, id, presente, Variant("NODO1"), 0));
    cn->CommitTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate]"), testate + 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), righeIniziali + 2);
    const Variant somma = cn->Scalar("SELECT sum([Imponib]) FROM [DatiFattureRighe] WHERE [Anno] = 2018 AND "
                                     "[Periodo] = 0 AND [NumeroRegistrazione] = ?", {Variant(nuovo)});
    EXPECT_EQ(vb::CDbl(somma), 50.0);

    // A change keeps the register and the notes the journal gave.
    cn->Execute("UPDATE [DatiFattureTestate] SET [TipoRegistroIva] = 2, [NumRegistroIva] = '03', "
                "[NoteRegistrazione] = 'nota' WHERE [ID] = ?", {Variant(id)});
    t.RagioneSociale = Variant(QString("Cambiata"));
    qint32 id2 = 0;
    cn->BeginTrans();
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

RAVO_BOTH_KINDS(GestioneDatiFatture);

} // namespace
