// The two control prints of the annual lists: what they open with, the rows per
// page and date fields, the service's arguments as the printed file shows them,
// the status texts the service writes through the window, the print file removed,
// and a failing run reported with the year's totals kept.
#include "FinestreAllegatiFixture.h"
#include "RifiutaScrittura.h"
#include "controls/StatusBar.h"
#include "inputs/TextBoxDate.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/StampeControlloAllegati.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// The windows with the status texts recorded as the service writes them.
template <class W> struct Registrata : W {
    QStringList testi;
    void MsgBar(const QString& t, int p) override {
        testi << t;
        W::MsgBar(t, p);
    }
};

class ControlliAllegati : public FinestreAllegatiDb {
protected:
    void SetUp() override {
        FinestreAllegatiDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A second customer with the first one's VAT number, a supplier with a
        // customer's: only the first pair is a duplicate.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                    "('C00005', 'Alfa Bis', '01234567890', '01234567890', 0, 0)");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                    "('F00003', 'Fornitore Tre', '09876543210', '', 0, 0)");
        Giornale({"C", "C00005", "20/08/2012", "20/08/2012", "1", "ZFT", "X22", 300, 66}, 6);
        Giornale({"F", "F00003", "21/08/2012", "21/08/2012", "2", "ZFT", "X22", 400, 88}, 7);
        clsAllagatiCliFor e;
        e.cn = cn;
        frmAllegatiCliForEstraiDati::EstraiInTransazione(e, "2012", false);
    }
    // Runs a print, the text that reached the print-out and the files left in Temp.
    template <class W> QString Stampa(W& w, const char* prefisso) {
        QString testo;
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa&) {
            const QStringList f = QDir(dir->path() + "/Temp").entryList({QString::fromLatin1(prefisso) + "*"});
            if (f.size() == 1) testo = QString::fromUtf8(LeggiFile(dir->path() + "/Temp/" + f[0]));
        }});
        w.Elabora();
        EXPECT_EQ(copione.mostrati(), testo.isEmpty() ? copione.mostrati() : 1u);
        EXPECT_TRUE(QDir(dir->path() + "/Temp").entryList({QString::fromLatin1(prefisso) + "*"}).isEmpty());
        return testo;
    }
};

// Opening: the year of the management grid's key (none when it is not listed),
// "Clienti", the empty date mask, the print setting's rows per page. Entering the
// date fills today; the rows per page take digits only.
TEST_P(ControlliAllegati, Apertura) {
    struct Caso {
        const char* memorizzato;
        const char* anno;
    };
    for (const Caso& c : {Caso{"2012", "2012"}, Caso{"2021", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(c.memorizzato);
        Imposta(kChiaveAnnoAllegati, c.memorizzato);
        auto p = Apri<frmAllegatiCliForProgressivi>();
        auto d = Apri<frmAllegatiCercaDoppi>();
        EXPECT_EQ(p->windowTitle(), "Dettaglio documenti elenchi cli/for");
        EXPECT_EQ(d->windowTitle(), "Controllo Partite IVA/Codici Fiscali doppi");
        for (FinestraControlloAllegati* w : {static_cast<FinestraControlloAllegati*>(p.get()),
                                             static_cast<FinestraControlloAllegati*>(d.get())}) {
            EXPECT_EQ(w->cmbAnno->count(), 15);
            EXPECT_EQ(w->cmbAnno->currentText(), c.anno);
            EXPECT_EQ(w->txtDataStampa->Text(), "__/__/____");
            EXPECT_EQ(w->txtRighePagina->text(), RighePaginaPredefinite());
        }
        EXPECT_EQ(p->cmbControparte->currentText(), "Clienti");
        EXPECT_EQ(p->Indicatore(), "C");
    }
    auto p = Apri<frmAllegatiCliForProgressivi>();
    p->txtDataStampa->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(p->txtDataStampa->Text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(p->stbStato->Panel("pnlMessaggi")->Text(), "Inserire la data di stampa");
    p->txtRighePagina->clear();
    p->txtRighePagina->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(p->txtRighePagina, "a7b2");
    EXPECT_EQ(p->txtRighePagina->text(), "72");
}

// The progressives of either side: the year and the date printed, only that
// side's subjects, the service's last status "Pronto"; fewer than 12 rows per page
// refused before any file.
TEST_P(ControlliAllegati, Progressivi) {
    struct Caso {
        int controparte;
        const char* presente;
        const char* assente;
    };
    for (const Caso& c : {Caso{0, "C00005", "F00003"}, Caso{1, "F00003", "C00005"}}) {
        SCOPED_TRACE(c.controparte);
        Registrata<frmAllegatiCliForProgressivi> w;
        w.show();
        QApplication::processEvents();
        w.cmbAnno->setCurrentIndex(w.cmbAnno->findText("2012"));
        w.cmbControparte->setCurrentIndex(c.controparte);
        w.txtDataStampa->SetText("28/02/2013");
        w.txtRighePagina->setText("60");
        w.testi.clear();
        const QString testo = Stampa(w, "ProgressiviAllegati");
        EXPECT_TRUE(testo.contains(c.presente)) << testo.toStdString();
        EXPECT_FALSE(testo.contains(c.assente));
        EXPECT_TRUE(testo.contains("28/02/13")) << testo.left(400).toStdString();
        EXPECT_TRUE(testo.contains("2012"));
        EXPECT_TRUE(testo.contains("STAMPA ELABORATA PRESSO"));
        ASSERT_GE(w.testi.size(), 2);
        EXPECT_EQ(w.testi.front(), "Calcolo progressivi allegati ... ");
        EXPECT_EQ(w.testi.back(), "Pronto");
        EXPECT_TRUE(ui.messages.empty());
        w.testi.clear();
        w.txtRighePagina->setText("11");
        w.Elabora();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, "Il numero di righe per pagina deve essere almeno 12.");
        EXPECT_FALSE(w.testi.contains("Calcolo progressivi allegati ... "));
        ui.messages.clear();
    }
}

// The duplicates: the totals rebuilt from the rows first (a subject added since is
// seen), the VAT number two customers share listed with both, a customer's shared
// with a supplier not; the progress texts of the service.
TEST_P(ControlliAllegati, Doppi) {
    Registrata<frmAllegatiCercaDoppi> w;
    w.show();
    QApplication::processEvents();
    w.cmbAnno->setCurrentIndex(w.cmbAnno->findText("2012"));
    w.txtRighePagina->setText("60");
    w.testi.clear();
    const QString testo = Stampa(w, "RaggruppamentiAllegati");
    EXPECT_TRUE(testo.contains("C00001")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("C00005"));
    EXPECT_FALSE(testo.contains("F00003"));
    EXPECT_FALSE(testo.contains("C00002"));
    EXPECT_TRUE(testo.contains("STAMPA ELABORATA PRESSO"));
    EXPECT_EQ(w.testi.value(0), "Calcolo totali allegati ");
    EXPECT_TRUE(w.testi.contains("Controllo Partita IVA 01234567890")) << w.testi.join('|').toStdString();
    EXPECT_EQ(w.testi.back(), "Pronto");
    EXPECT_TRUE(Coppie(2012).join('\n').contains("|C|C00005|"));
    EXPECT_TRUE(ui.messages.empty());
}

// A run that fails while the totals are rebuilt: the error is reported, nothing is
// printed, and the year keeps its old totals.
TEST_P(ControlliAllegati, ErroreNeiTotali) {
    Coppia(2012, 1, "C", "C00009", "Vecchio", "", "", "CL004001", 5);
    const QStringList vecchie = Coppie(2012);
    RifiutaInserimento(cn, isPostgres(), "Allegati CliFor Totali", "CodiceCliFor", "C00005");
    auto w = Apri<frmAllegatiCercaDoppi>();
    w->cmbAnno->setCurrentIndex(w->cmbAnno->findText("2012"));
    w->txtRighePagina->setText("60");
    CopioneDestinazione copione({});
    w->Elabora();
    EXPECT_EQ(copione.mostrati(), 0u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(ui.messages[0].title, "Controllo Partite IVA/Codici Fiscali doppi");
    EXPECT_EQ(Coppie(2012), vecchie);
    EXPECT_TRUE(QDir(dir->path() + "/Temp").entryList({"RaggruppamentiAllegati*"}).isEmpty());
}

RAVO_BOTH_KINDS(ControlliAllegati);

} // namespace
