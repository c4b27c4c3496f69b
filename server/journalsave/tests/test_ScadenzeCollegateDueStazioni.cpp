// The due dates a registration's save moves to its document, while another workstation
// pays, moves or deletes the same due date: whichever ends first, every payment row is
// kept once, on the document its due date is on, the paid amount is the sum of its
// rows, and a due date the other workstation moved or deleted first stays as that one
// left it, the save saying so in Italian.
#include "journalsave/SalvataggioPrimaNota.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "SecondaPostazione.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "duedates/clsScadenze.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace ravo;
using namespace ravo::test;

namespace test_scadenze_collegate_due_stazioni {

QStringList Celle(std::initializer_list<QString> c) {
    QStringList l(c);
    while (l.size() < 16) l << QString();
    return l;
}

// A registration of document `numero`/`serie` dated `data` against customer 000123;
// it pays `pagato` on due date 1, or moves due date 1 from document 3/B of 01/02/2024
// to its own when `sposta`.
RegistrazioneVideo Registrazione(const QString& numero, const QString& serie, const QString& data,
                                 const QString& pagato, bool sposta) {
    RegistrazioneVideo r;
    r.nuova = true;
    r.dataReg = QStringLiteral("01/03/2024");
    r.dataComp = QStringLiteral("__/__/____");
    r.competenzaIva = QStringLiteral("__/__/____");
    r.dataDoc = data;
    r.numeroDoc = numero;
    r.serieDoc = serie;
    r.codCausale = QStringLiteral("01");
    r.desCausale = QStringLiteral("Incasso");
    r.cambio = QStringLiteral("1");
    r.tipoRegistroIva = QStringLiteral("0");
    r.operativitaContabile = QStringLiteral("0");
    const QString importo = pagato.isEmpty() ? QStringLiteral("50,00") : pagato;
    r.movimenti = {Celle({"0106001", "", "Banca", "", "01", importo, "Incasso"}),
                   Celle({"", "0105003", "Rossi", "000123", "01", importo, "Incasso", "C"})};
    if (!pagato.isEmpty())
        r.scadenzePagate = {{1, Currency::fromDecimalText(QString(pagato).remove(u'.').replace(u',', u'.'))}};
    if (sposta) {
        r.scadenzeCollegate = {1};
        r.numeroDocCollegato = 3;
        r.serieDocCollegato = QStringLiteral("B");
        r.dataDocCollegato = QDate(2024, 2, 1);
    }
    return r;
}

bool SalvaSuPostazione(const db::ConnectionPtr& c, RegistrazioneVideo r, const char* postazione, QString* motivo = nullptr) {
    modFWRavo::Decimali_importi = 2;
    SalvataggioPrimaNota s;
    s.cn = c;
    s.clientID = Variant(QString::fromLatin1(postazione));
    s.hWnd = 9;
    s.contoCliFor = [](const QString& conto) { return conto.startsWith(QLatin1String("0105")); };
    bool cancel = false;
    const bool ok = s.Salva(r, cancel);
    if (motivo) *motivo = s.MotivoErrore;
    return ok;
}

// The other workstation: argomenti are its action ("paga", "sposta", "cancella"), then,
// when it goes first, the file it makes once its change is done and still uncommitted;
// it commits a little later, while the first workstation's save waits for it.
RAVO_SECONDA_POSTAZIONE(AltraSullaScadenza) {
    const QString azione = argomenti.value(0);
    const QString pronta = argomenti.value(1);
    cn->BeginTrans();
    bool ok = true;
    if (azione == QLatin1String("paga")) {
        ok = SalvaSuPostazione(cn, Registrazione(QStringLiteral("40"), {}, QStringLiteral("01/03/2024"), QStringLiteral("100,00"), false),
                   "PC2");
    } else if (azione == QLatin1String("sposta")) {
        ok = SalvaSuPostazione(cn, Registrazione(QStringLiteral("7"), QStringLiteral("C"), QStringLiteral("05/03/2024"), {}, true),
                   "PC2");
    } else {
        clsScadenze s;
        s.cn = cn;
        s.CancellaRecord(Variant(1));
        s.CancellaTuttiRecordsPagamento(Variant(1));
    }
    if (!pronta.isEmpty()) {
        QFile f(pronta);
        (void)f.open(QIODevice::WriteOnly);
        f.close();
        QThread::msleep(700);
    }
    cn->CommitTrans();
    return ok ? QStringLiteral("salvata") : QStringLiteral("rifiutata");
}

class ScadenzeCollegateDueStazioni : public PrimaNotaDb {
protected:
    qint16 m_decimali = 2;
    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = modFWRavo::Decimali_importi;
        cn->SetBusyTimeout(30000);
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    // Due date 1 of document 3/B of 01/02/2024, 1000 due, 200 paid by one row.
    void Scadenza() {
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        Azzera();
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Numero Documento], "
                    "[Serie], [Data Documento], [Importo Scadenza], [Importo Pagato], [Data Scadenza]) "
                    "VALUES (1, 'CL', '000123', 3, 'B', ?, 1000, 200, ?)",
                    {Variant(QDate(2024, 2, 1)), Variant(QDate(2024, 3, 31))});
        cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Tipo], "
                    "[Codice Cliente], [Numero Documento], [Serie], [Data Documento]) "
                    "VALUES (1, 1, 200, 'CL', '000123', 3, 'B', ?)",
                    {Variant(QDate(2024, 2, 1))});
    }
    // "document paid rows" of due date 1: its document, its paid amount, its payment
    // rows' count and sum, and the documents its rows name; "nessuna" when it is gone.
    QString Stato() {
        db::Recordset rs;
        rs.Open("SELECT [Numero Documento], [Serie], [Data Documento], [Importo Pagato] FROM [Scadenziario] "
                "WHERE [Numero Progressivo] = 1",
                cn, db::LockType::ReadOnly);
        QString out = QStringLiteral("nessuna");
        if (!rs.Eof())
            out = QStringLiteral("%1/%2 %3 pagato %4")
                      .arg(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()).trimmed(),
                           modComuniRavo::DataOVuoto(rs.Fields(2).Value()), Importo(rs.Fields(3).Value()));
        rs.Close();
        rs.Open("SELECT count(*), coalesce(sum([Importo Pagato]), 0) FROM [Scadenziario Pagamenti] "
                "WHERE [Numero Progressivo] = 1",
                cn, db::LockType::ReadOnly);
        out += QStringLiteral("; %1 righe per %2").arg(vb::AsText(rs.Fields(0).Value()), Importo(rs.Fields(1).Value()));
        rs.Close();
        rs.Open("SELECT DISTINCT [Numero Documento], [Serie], [Data Documento] FROM [Scadenziario Pagamenti] "
                "WHERE [Numero Progressivo] = 1 ORDER BY 1",
                cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            out += QStringLiteral(" %1/%2 %3")
                       .arg(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()).trimmed(),
                            modComuniRavo::DataOVuoto(rs.Fields(2).Value()));
        return out;
    }
    static QString Importo(const Variant& v) { return vb::AsText(Variant(modComuniRavo::ConvertiInCurrency(v))); }
};

TEST_P(ScadenzeCollegateDueStazioni, PagataSpostataOCancellataDaUnAltraPostazione) {
    struct Caso {
        const char* azione;
        bool altraPrima;          // the other workstation's change is held while the save runs
        const char* stato;        // due date 1 after both
        const char* avviso;       // what the save (first) or the other workstation (then) says
    };
    const char* spostata = "La scadenza n. 1 non è stata spostata: era del documento 3/B del 01/02/2024, ma un'altra "
                           "postazione l'ha collegata nel frattempo al documento ";
    const Caso casi[] = {
        // The save holds the due date; the other's payment waits and is written on the new document.
        {"paga", false, "15/A 28/02/2024 pagato 300; 2 righe per 300 15/A 28/02/2024", nullptr},
        // The other's payment first, on the old document: the save moves it with the due date.
        {"paga", true, "15/A 28/02/2024 pagato 300; 2 righe per 300 15/A 28/02/2024", nullptr},
        // Both move it from 3/B: the first to end moves it, the other is told and moves nothing.
        {"sposta", false, "15/A 28/02/2024 pagato 200; 1 righe per 200 15/A 28/02/2024", "15/A del 28/02/2024."},
        {"sposta", true, "7/C 05/03/2024 pagato 200; 1 righe per 200 7/C 05/03/2024", "7/C del 05/03/2024."},
        {"cancella", false, "nessuna; 0 righe per 0", nullptr},
        {"cancella", true, "nessuna; 0 righe per 0", nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.azione) + (c.altraPrima ? ", the other first" : ", the save first"));
        Scadenza();
        ui.messages.clear();
        const RegistrazioneVideo r =
            Registrazione(QStringLiteral("15"), QStringLiteral("A"), QStringLiteral("28/02/2024"), {}, true);
        QString motivo;
        QStringList altra;
        if (c.altraPrima) {
            QTemporaryDir cartella;
            ASSERT_TRUE(cartella.isValid());
            const QString pronta = QDir(cartella.path()).filePath(QStringLiteral("pronta"));
            SecondaPostazione b(*this, "AltraSullaScadenza", {QString::fromLatin1(c.azione), pronta}, &ui);
            for (int i = 0; i < 4000 && !QFile::exists(pronta) && !b.Finita(0); ++i) QThread::msleep(5);
            ASSERT_TRUE(QFile::exists(pronta)) << b.Esito().toStdString();
            ASSERT_FALSE(b.Finita(0)) << "the other workstation did not hold its change";
            ASSERT_TRUE(SalvaSuPostazione(cn, r, "PC1", &motivo)) << motivo.toStdString();
            EXPECT_EQ(b.Esito(), QStringLiteral("salvata"));
            altra = b.Messaggi();
        } else {
            cn->BeginTrans();
            ASSERT_TRUE(SalvaSuPostazione(cn, r, "PC1", &motivo)) << motivo.toStdString();
            SecondaPostazione b(*this, "AltraSullaScadenza", {QString::fromLatin1(c.azione)}, &ui);
            EXPECT_FALSE(b.Finita(400)) << "the other workstation waits for the save";
            cn->CommitTrans();
            EXPECT_EQ(b.Esito(), QStringLiteral("salvata"));
            altra = b.Messaggi();
        }
        EXPECT_EQ(Stato().toStdString(), c.stato);
        // The registration of the save is stored whatever the other did.
        const bool cancella = QLatin1String(c.azione) == QLatin1String("cancella");
        EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), cancella ? 1 : 2);
        // What both workstations were told (on the server kind the other's messages reach
        // the test's interface too): once, by the one that met the due date moved or
        // deleted, which the text names (only the save moves it to 15/A, only the other to 7/C).
        QStringList detti = altra, dellAltra = altra;
        for (const auto& m : ui.messages)
            if (!dellAltra.removeOne(m.prompt)) detti << m.prompt;
        QStringList attesi;
        if (cancella && c.altraPrima)
            attesi << QStringLiteral("La scadenza n. 1 del documento 3/B del 01/02/2024 non è stata spostata: "
                                     "un'altra postazione l'ha cancellata nel frattempo.");
        else if (c.avviso)
            attesi << QString::fromUtf8(spostata) + QString::fromUtf8(c.avviso);
        EXPECT_EQ(detti, attesi);
    }
}

RAVO_BOTH_KINDS(ScadenzeCollegateDueStazioni);

} // namespace test_scadenze_collegate_due_stazioni
