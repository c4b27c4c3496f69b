// The record windows whose service checks the ownership stamp save through the one
// routine: another workstation changes the row after the window loaded it, the
// save asks with no transaction open, Yes writes the window's data, No keeps the
// other's row and the window's edits on screen.
#include "ReferenceTest.h"
#include "SecondaPostazione.h"
#include "reference_tables/frmAnagraficaListini.h"
#include "reference_tables/frmCodiciIva.h"
#include "reference_tables/frmLingue.h"
#include "reference_tables/frmNazioni.h"
#include "reference_tables/frmPagamenti.h"
#include "reference_tables/frmSpedizioni.h"
#include "reference_tables/frmValute.h"
#include <functional>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Another workstation writes the description of the row and stamps it as its own.
RAVO_SECONDA_POSTAZIONE(VariaDescrizione) {
    // Lets the UPDATE wait for a lock held on the database instead of failing at once.
    cn->SetBusyTimeout(30000);
    // The order is fixed by the caller: table, description column, key column, key value. The list
    // passed to SecondaPostazione in the test must keep it.
    const QStringList& a = argomenti;
    // Table and column names cannot be bound as parameters, so they go into the text; only the key
    // value is bound. The stamp changes in the same statement as the description, which gives the
    // window's save something to notice.
    cn->Execute(QStringLiteral("UPDATE [%1] SET [%2] = 'Altrui', [clientName] = 'ALTRA', [hWnd] = 9 WHERE [%3] = ?")
                    .arg(a[0], a[1], a[2]),
                {Variant(a[3])});
    // The test compares this word with Esito(); another result stops it before the save.
    return QStringLiteral("fatto");
}

// One entry holds what the test needs to know of a window, so covering another window means adding
// an entry, not another test.
struct Finestra {
    const char* nome;
    // Returns the base type, so the test drives each window through FormAnagrafica alone.
    std::function<std::unique_ptr<FormAnagrafica>()> crea;
    const char* tabella;
    const char* colonnaCodice;
    const char* colonnaDescrizione;
    // Typed into the window and also used in the WHERE clauses, so it must be written as the row
    // stores it, such as "005" and not "5".
    const char* codice;
    const char* riga;  // the INSERT of the row, its description "Prima"
};

// A constructor cannot be kept in a std::function; this gives each window type a function of one
// common signature.
template <class W> std::unique_ptr<FormAnagrafica> Crea() { return std::make_unique<W>(); }

// The test empties the table before inserting its row, so the code column alone finds that row,
// even in Spedizioni, where the record type is part of the key.
const Finestra kFinestre[] = {
    {"frmNazioni", Crea<frmNazioni>, "Nazioni", "Codice Nazione", "Descrizione Nazione", "IT",
     "INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) "
     "VALUES ('IT', 'Prima', 'IT', 2)"},
    {"frmLingue", Crea<frmLingue>, "Lingue", "Codice", "Descrizione", "2",
     "INSERT INTO [Lingue] ([Codice], [Descrizione]) VALUES ('2', 'Prima')"},
    {"frmValute", Crea<frmValute>, "Valute", "Codice Valuta", "Descrizione valuta", "01",
     "INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
     "[Numero decimali valuta], [Flag valuta EMU]) VALUES ('01', 'Prima', 'USD', 1.5, 2, 0)"},
    {"frmPagamenti", Crea<frmPagamenti>, "Pagamenti", "Codice Pagamento", "Descrizione Pagamento", "005",
     "INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], [Numero Rate], "
     "[Flag Inizio Scadenza], [Flag prima rata], [Flag calcolo provvigioni], [Flag maturazione provvigioni]) "
     "VALUES ('005', 'Prima', 'RD', 1, 'DF', 'CI', 'DF', 'AU')"},
    {"frmAnagraficaListini", Crea<frmAnagraficaListini>, "Anagrafica listini", "Numero Listino",
     "Descrizione Listino", "01",
     "INSERT INTO [Anagrafica listini] ([Numero Listino], [Descrizione Listino], [Flag Prezzo Iva Inclusa]) "
     "VALUES ('01', 'Prima', 0)"},
    {"frmCodiciIva", Crea<frmCodiciIva>, "Codici Iva", "Codice IVA", "Descrizione Iva", "022",
     "INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], [Percentuale indetraibilità]) "
     "VALUES ('022', 'Prima', 22, 0)"},
    // Two-part key: the first kind of the list, then the code.
    {"frmSpedizioni", Crea<frmSpedizioni>, "Spedizioni", "Codice", "Descrizione", "02",
     "INSERT INTO [Spedizioni] ([Tipo record], [Codice], [Descrizione], [Mezzo di trasporto]) "
     "VALUES ('A', '02', 'Prima', 0)"},
};

class VariazioneAltrui : public AziendaTest {
public:
    // The window is destroyed before the base fixture is taken down, so it never outlives what
    // that fixture set up.
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    // Asks the database, not the window, so it tells what was really stored.
    QString descrizione(const Finestra& f) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?")
                                         .arg(f.colonnaDescrizione, f.tabella, f.colonnaCodice),
                                     {Variant(f.codice)}));
    }
    // A member rather than a local, so TearDown() still destroys the window when an ASSERT leaves
    // the test early.
    std::unique_ptr<FormAnagrafica> w;
};

// Seven windows with two answers each make 14 passes through the body.
TEST_P(VariazioneAltrui, DomandaFuoriTransazioneSiSovrascriveNoLasciaLAltrui) {
    for (const Finestra& f : kFinestre) {
        for (const MsgBoxResult risposta : {vbNo, vbYes}) {
            SCOPED_TRACE(std::string(f.nome) + (risposta == vbYes ? ", Yes" : ", No"));
            // Each pass starts from a fresh row, because the one before left another description
            // and stamp in it.
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(f.tabella));
            cn->Execute(QString::fromUtf8(f.riga));
            w = f.crea();
            w->resize(760, 320);
            w->show();
            w->activateWindow();   // no window manager on a bare X server does it
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            AttivaFinestra(w.get());
            auto* chiave = qobject_cast<QLineEdit*>(w->linkCampoCodice());
            auto* testo = qobject_cast<QLineEdit*>(w->linkCampoDescrizione());
            // Both casts give null if the field is not a line edit; stopping here avoids using a
            // null pointer below.
            ASSERT_TRUE(chiave && testo);
            DigitaTesto(chiave, QString::fromUtf8(f.codice));
            QTest::keyClick(chiave, Qt::Key_Tab);
            QApplication::processEvents();
            // Proves that the row was loaded before the other workstation touches it; without that
            // there would be no conflict to test.
            ASSERT_EQ(testo->text(), QStringLiteral("Prima"));
            // The cursor goes to the end first, so the typing appends: "Prima" becomes "Prima
            // mia".
            QTest::keyClick(testo, Qt::Key_End);
            QTest::keyClicks(testo, QStringLiteral(" mia"));
            {
                // The change must be complete before the save, hence the check on Esito() inside
                // this block.
                SecondaPostazione altra(*this, "VariaDescrizione",
                                        {QString::fromUtf8(f.tabella), QString::fromUtf8(f.colonnaDescrizione),
                                         QString::fromUtf8(f.colonnaCodice), QString::fromUtf8(f.codice)},
                                        &ui);
                ASSERT_EQ(altra.Esito(), "fatto");
            }
            // Earlier messages are dropped so that the count below concerns the save alone. The
            // answer is set before the click because the question comes up during it.
            ui.messages.clear();
            ui.answer(risposta);
            CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuNuovo"));
            QApplication::processEvents();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
            // The level recorded with the message must be 0: a transaction open during the
            // question would hold its locks for as long as the user thinks.
            EXPECT_EQ(ui.messages[0].transactionLevel, 0);
            EXPECT_TRUE(ui.questionsInTransaction.isEmpty());
            // Holds for both answers: neither writing nor giving up may leave a transaction open.
            EXPECT_EQ(cn->TransactionLevel(), 0);
            if (risposta == vbYes) {
                EXPECT_EQ(descrizione(f), QStringLiteral("Prima mia"));
                EXPECT_EQ(w->property("Tag").toString(), QString()) << "saved: back to the key";
            } else {
                EXPECT_EQ(descrizione(f), QStringLiteral("Altrui"));
                EXPECT_EQ(testo->text(), QStringLiteral("Prima mia")) << "the edits stay on screen";
                EXPECT_TRUE(w->DatiModificati);
                // After No the edits are still pending; the flag is cleared so that the window is
                // dropped with nothing left to save.
                w->DatiModificati = false;
            }
            w.reset();
        }
    }
}

RAVO_BOTH_KINDS(VariazioneAltrui);

} // namespace
