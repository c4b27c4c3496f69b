// The annual lists' print and file screen: the subject data proposed from the
// company, the checks in order, the values each output receives for either kind of
// taxpayer, the proposed file name, the draft's print file, and the totals rebuilt
// with the output in one transaction (a cancelled or failing run keeps the old
// ones; a second workstation waits).
#include "FinestreAllegatiFixture.h"
#include "SecondaPostazione.h"
#include "inputs/TextBoxDate.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "runtime/RuntimeError.h"
#include "telematics/BloccoAllegati.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "client/vatcomm/frmAllegatiCliForStampa.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include "controls/FlexGrid.h"
#include "controls/clsAvviso.h"
#include "inputs/ValutaBox.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

const QString kTitoloElenchi = QStringLiteral("Stampa o genera file telematico elenchi clienti/fornitori");

class StampaAllegati : public FinestreAllegatiDb {
protected:
    void SetUp() override {
        FinestreAllegatiDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', [Partita Iva] = "
                    "'01234567897', [Codice Fiscale] = 'RSSMRA70A01H501S'");
        // The file refuses a VAT number without its check digit.
        for (const auto& [archivio, codice, pi] : {std::tuple{"Clienti", "C00001", "01234567897"},
                                                   std::tuple{"Clienti", "C00002", "09876543217"},
                                                   std::tuple{"Clienti", "C00003", "11111111115"},
                                                   std::tuple{"Fornitori", "F00001", "22222222220"},
                                                   std::tuple{"Fornitori", "F00002", "33333333335"}})
            cn->Execute(QStringLiteral("UPDATE [Anagrafica %1] SET [Partita Iva] = ? WHERE [Codice Cliente] = ?")
                            .arg(QLatin1String(archivio)),
                        {Variant(pi), Variant(codice)});
        // ... and so does a company's numeric tax code.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = '01234567897' WHERE [Codice Cliente] = 'C00001'");
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = '22222222220' WHERE [Codice Cliente] = 'F00001'");
        cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1, [Nome] = 'Maria', [Cognome] = 'Rossi', "
                    "[Sesso] = '0', [LuogoDiNascita] = 'Roma', [ProvinciaDiNascita] = 'RM', "
                    "[LocalitaSedeLegale] = 'Milano', [ProvinciaSedeLegale] = 'MI'");
        cn->Execute("UPDATE [Tabella Azienda Ravo] SET [DataDiNascita] = ?", {Variant(QDate(1970, 1, 1))});
        Estrai();
    }
    void Estrai() {
        clsAllagatiCliFor e;
        e.cn = cn;
        frmAllegatiCliForEstraiDati::EstraiInTransazione(e, "2012", false);
    }
    // A window that passes every check, on 2012.
    std::unique_ptr<frmAllegatiCliForStampa> Valida() {
        auto w = Apri<frmAllegatiCliForStampa>();
        w->cmbAnno->setCurrentIndex(w->cmbAnno->findText("2012"));
        return w;
    }
    QString Campo(const Variant& v) { return vb::AsText(v); }
};

// The company proposes the subject: a natural person ("1") opens on "Persona
// fisica" with the entity fields disabled but filled; an entity ("0") the reverse.
// The year comes from the management grid's key when it lists it.
TEST_P(StampaAllegati, ProposteDallAzienda) {
    struct Caso {
        int indicatore;
        const char* annoMemorizzato;
        int tipo;
        const char* anno;
    };
    const Caso casi[] = {{1, "2012", 0, "2012"}, {0, "2021", 1, ""}, {0, "x", 1, ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indicatore);
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = %1").arg(c.indicatore));
        Imposta(kChiaveAnnoAllegati, c.annoMemorizzato);
        auto w = Apri<frmAllegatiCliForStampa>();
        EXPECT_EQ(w->windowTitle(), "Stampa o genera file telematico elenchi clienti/fornitori");
        EXPECT_EQ(w->cmbAnno->currentText(), c.anno);
        EXPECT_EQ(w->cmbTipoContribuente->currentIndex(), c.tipo);
        EXPECT_EQ(w->txtCF->text(), "RSSMRA70A01H501S");
        EXPECT_EQ(w->txtPI->text(), "01234567897");
        EXPECT_EQ(w->txtSiglaSocieta->text(), "Ditta Prova S.r.l.");
        EXPECT_EQ(w->txtCognome->text(), "Rossi");
        EXPECT_EQ(w->txtNome->text(), "Maria");
        EXPECT_TRUE(w->optF->isChecked());
        EXPECT_EQ(w->txtDataNascita->Text(), "01/01/1970");
        EXPECT_EQ(w->txtLocalitaNascita->text(), "Roma");
        EXPECT_EQ(w->txtComuneSedeLegale->text(), "Milano");
        EXPECT_EQ(w->txtCognome->isEnabled(), c.tipo == 0);
        EXPECT_EQ(w->optF->isEnabled(), c.tipo == 0);
        EXPECT_EQ(w->txtSiglaSocieta->isEnabled(), c.tipo == 1);
        EXPECT_EQ(w->txtProvSedeLegale->isEnabled(), c.tipo == 1);
        EXPECT_EQ(w->txtRighePagina->text(), RighePaginaPredefinite());
        EXPECT_EQ(w->cmbImpegno->currentText(), "Non specificato");
        EXPECT_EQ(w->cmbDatiCliFor->currentText(), "P.IVA e Cod.Fisc.");
        // The kind chosen by hand swaps the groups.
        Scegli(w->cmbTipoContribuente, 1 - c.tipo);
        EXPECT_EQ(w->txtCognome->isEnabled(), c.tipo == 1);
        EXPECT_EQ(w->txtSiglaSocieta->isEnabled(), c.tipo == 0);
    }
}

// The checks in order, each with its message and the field that gets the focus;
// nothing reaches the writer.
TEST_P(StampaAllegati, Controlli) {
    struct Caso {
        const char* nome;
        std::function<void(frmAllegatiCliForStampa&)> prepara;
        const char* messaggio;
        std::function<QWidget*(frmAllegatiCliForStampa&)> campo;
    };
    const Caso casi[] = {
        {"anno", [](auto& w) { w.cmbAnno->setCurrentIndex(-1); }, "L'anno di riferimento è un campo obbligatorio.",
         [](auto& w) { return w.cmbAnno; }},
        {"cf", [](auto& w) { w.txtCF->clear(); }, "Campo obbligatorio.", [](auto& w) { return w.txtCF; }},
        {"pi", [](auto& w) { w.txtPI->setText("  "); }, "Campo obbligatorio.", [](auto& w) { return w.txtPI; }},
        {"cognome", [](auto& w) { w.txtCognome->clear(); }, "Campo obbligatorio.",
         [](auto& w) { return w.txtCognome; }},
        {"nome", [](auto& w) { w.txtNome->clear(); }, "Campo obbligatorio.", [](auto& w) { return w.txtNome; }},
        {"nascita vuota", [](auto& w) { w.txtDataNascita->SetText("__/__/____"); }, "Inserire una data valida.",
         [](auto& w) { return w.txtDataNascita; }},
        {"nascita 31/02", [](auto& w) { w.txtDataNascita->SetText("31/02/2024"); }, "Inserire una data valida.",
         [](auto& w) { return w.txtDataNascita; }},
        {"comune nascita", [](auto& w) { w.txtLocalitaNascita->clear(); }, "Campo obbligatorio.",
         [](auto& w) { return w.txtLocalitaNascita; }},
        {"provincia nascita", [](auto& w) { w.txtProvinciaNascita->clear(); }, "Campo obbligatorio.",
         [](auto& w) { return w.txtProvinciaNascita; }},
        {"ente senza sede", [](auto& w) { Scegli(w.cmbTipoContribuente, 1); w.txtComuneSedeLegale->clear(); },
         "Campo obbligatorio.", [](auto& w) { return w.txtComuneSedeLegale; }},
        {"ente senza provincia", [](auto& w) { Scegli(w.cmbTipoContribuente, 1); w.txtProvSedeLegale->clear(); },
         "Campo obbligatorio.", [](auto& w) { return w.txtProvSedeLegale; }},
        {"intermediario senza impegno", [](auto& w) { w.txtCodFiscIntermediario->setText("BNCLGU60A01F205Z"); },
         "Campo obbligatorio.", [](auto& w) { return w.cmbImpegno; }},
        {"intermediario senza data",
         [](auto& w) {
             w.txtCodFiscIntermediario->setText("BNCLGU60A01F205Z");
             w.cmbImpegno->setCurrentIndex(2);
         },
         "Campo obbligatorio.", [](auto& w) { return w.txtDataImpegno; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto w = Valida();
        bool scritto = false;
        w->ScegliNomeFile = [](const QString&, const QString&) { return QStringLiteral("/tmp/non-scritto.txt"); };
        w->ScriviFile = [&scritto](const QString&, const DatiFileTelematico&) { scritto = true; };
        c.prepara(*w);
        ui.messages.clear();
        w->Elabora(1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].title, "Stampa o genera file telematico elenchi clienti/fornitori");
        QWidget* atteso = c.campo(*w);
        EXPECT_TRUE(QApplication::focusWidget() == atteso || atteso->isAncestorOf(QApplication::focusWidget()));
        EXPECT_FALSE(scritto);
    }
    // Without an intermediary the commitment is not checked; everything passes.
    auto w = Valida();
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
}

// The values the file receives: the taxpayer kind's own, the other kind's empty
// although its fields show text; the commitment and the identifiers as indexes.
TEST_P(StampaAllegati, ValoriPassatiAlFile) {
    struct Caso {
        int tipo;
        bool femmina;
        const char *cognome, *sesso, *nascita, *denominazione, *sede;
    };
    const Caso casi[] = {{0, true, "Rossi", "F", "01/01/1970", "", ""},
                         {0, false, "Rossi", "M", "01/01/1970", "", ""},
                         {1, true, "", "", "", "Ditta Prova S.r.l.", "Milano"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo * 10 + c.femmina);
        auto w = Valida();
        Scegli(w->cmbTipoContribuente, c.tipo);
        (c.femmina ? w->optF : w->optM)->setChecked(true);
        w->txtCodFiscIntermediario->setText("BNCLGU60A01F205Z");
        w->txtIscrizioneAlbo->setText("123");
        w->cmbImpegno->setCurrentIndex(2);
        w->txtDataImpegno->SetText("15/02/2013");
        w->cmbDatiCliFor->setCurrentIndex(1);
        w->txtCodFiscSoggObbligato->setText("VRDGPP50A01F205R");
        QString nome;
        DatiFileTelematico d;
        w->ScegliNomeFile = [](const QString&, const QString&) { return QStringLiteral("scelto.txt"); };
        w->ScriviFile = [&](const QString& n, const DatiFileTelematico& dati) {
            nome = n;
            d = dati;
        };
        ui.messages.clear();
        w->Elabora(1);
        EXPECT_EQ(nome, "scelto.txt");
        const QStringList attesi = {"RSSMRA70A01H501S", "01234567897", c.cognome, c.tipo == 0 ? "Maria" : "",
                                    c.sesso, c.nascita, c.tipo == 0 ? "Roma" : "", c.tipo == 0 ? "RM" : "",
                                    c.denominazione, c.sede, c.tipo == 1 ? "MI" : "", "VRDGPP50A01F205R", "2012",
                                    "0", "0", "BNCLGU60A01F205Z", "123", "2", "15/02/2013", "1"};
        const QStringList passati = {Campo(d.CodiceFiscaleContrib), Campo(d.PartitaIVAContri), Campo(d.Cognome),
                                     Campo(d.Nome), Campo(d.Sesso), Campo(d.DataNascita), Campo(d.ComuneNascita),
                                     Campo(d.ProvinciaNascita), Campo(d.Denominazione), Campo(d.ComuneSedeLegale),
                                     Campo(d.ProvinciaSedeLegale), Campo(d.CodiceFiscaleSogg),
                                     Campo(d.AnnoRiferimento), Campo(d.ProgrInvioTelem), Campo(d.NumTotInviiTelem),
                                     Campo(d.CodFiscIntermediario), Campo(d.NumIscrizioneCaf),
                                     Campo(d.ImpTrasmetViaTelemComun), Campo(d.DataImpegno), Campo(d.DatiCliFor)};
        EXPECT_EQ(passati, attesi);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, "Il file scelto.txt é stato generato correttamente.");
        EXPECT_EQ(ui.messages[0].title, "Generazione del file telematico allegati clienti/fornitori");
    }
}

// The proposed name and folder; a cancelled choice leaves the year's totals as
// they were. The real writer then makes the file from the rebuilt totals.
TEST_P(StampaAllegati, NomeProposto_AnnullaEFile) {
    Coppia(2012, 1, "C", "C00009", "Vecchio", "", "", "CL004001", 5);
    const QStringList vecchie = Coppie(2012);
    auto w = Valida();
    QString cartella, proposto;
    w->ScegliNomeFile = [&](const QString& d, const QString& p) {
        cartella = d;
        proposto = p;
        return QString();
    };
    w->Elabora(1);
    EXPECT_EQ(cartella, dir->path() + "/Stampe");
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    EXPECT_EQ(proposto, "ECF12001.txt");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Coppie(2012), vecchie);

    const QString nome = dir->filePath("ECF12001.txt");
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    w->Elabora(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Il file " + nome + " é stato generato correttamente.");
    const QStringList nuove = Coppie(2012);
    EXPECT_NE(nuove, vecchie);
    EXPECT_FALSE(nuove.join('\n').contains("C00009"));
    EXPECT_TRUE(nuove.join('\n').contains("|C|C00001|")) << nuove.join('\n').toStdString();
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header record of the supply, with the taxpayer's tax code.
    const QByteArray file = f.readAll();
    EXPECT_TRUE(file.startsWith("0ECF")) << file.left(40).toStdString();
    EXPECT_TRUE(file.left(200).contains("RSSMRA70A01H501S"));
}

// A file the writer refuses: the error is shown, never the success message; the
// old file and the year's old totals stay.
TEST_P(StampaAllegati, FileRifiutato) {
    Coppia(2012, 1, "C", "C00009", "Vecchio", "", "", "CL004001", 5);
    const QStringList vecchie = Coppie(2012);
    const QString nome = dir->filePath("ECF12001.txt");
    {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    auto w = Valida();
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    QStringList visteDalloScrittore;
    w->ScriviFile = [&](const QString&, const DatiFileTelematico&) {
        visteDalloScrittore = Coppie(2012);
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Percorso non trovato"));
    };
    w->Elabora(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    // A file that cannot be written is a cause the user can act on, said as it stands.
    EXPECT_EQ(ui.messages[0].prompt, "Percorso non trovato");
    EXPECT_FALSE(visteDalloScrittore.join('\n').contains("C00009"));  // rebuilt before the writer ran
    EXPECT_EQ(Coppie(2012), vecchie);
    EXPECT_EQ(LeggiFile(nome), "vecchio");
}

// Every refusal of the lists' writer is the window's own message, titled by the
// window: the intermediary's code, the taxpayer's, a counterpart's number with a
// TAB or an EU one; never "Errore non gestito", and no file.
TEST_P(StampaAllegati, RifiutiDelloScrittoreComeMessaggioDellaFinestra) {
    const QString nome = dir->filePath("ECF12001.txt");
    struct Caso {
        const char* nome;
        std::function<void(frmAllegatiCliForStampa&)> prepara;
        const char* parole;
    };
    const Caso casi[] = {
        {"intermediario di 10 cifre",
         [](auto& w) {
             w.txtCodFiscIntermediario->setText("0123456789");
             w.cmbImpegno->setCurrentIndex(2);
             w.txtDataImpegno->SetText("15/02/2013");
         },
         "Il campo Codice fiscale dell'intermediario vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 "
         "caratteri."},
        {"contribuente con il carattere di controllo errato", [](auto& w) { w.txtCF->setText("RSSMRA70A01H501X"); },
         "Il campo Codice fiscale del contribuente vale 'RSSMRA70A01H501X' ma il carattere di controllo (l'ultimo) del "
         "codice fiscale è errato."},
        {"partita IVA di un cliente con un TAB",
         [this](auto&) {
             cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                         {Variant(QStringLiteral("01234567897\t"))});
         },
         "ma contiene il carattere TAB (U+0009), che non è una cifra"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto w = Valida();
        c.prepara(*w);
        w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
        ui.messages.clear();
        w->Elabora(1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, kTitoloElenchi);
        EXPECT_FALSE(ui.messages[0].prompt.startsWith("Errore non gestito")) << ui.messages[0].prompt.toStdString();
        EXPECT_TRUE(ui.messages[0].prompt.contains(QString::fromUtf8(c.parole))) << ui.messages[0].prompt.toStdString();
        EXPECT_FALSE(QFile::exists(nome));
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897' WHERE [Codice Cliente] = 'C00001'");
    }
}

// Two customers on one VAT number: the file is written, each of them a record, and
// the box that reports it tells which subjects share the number.
TEST_P(StampaAllegati, PartitaIvaDiDueClientiNelMessaggio) {
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897' WHERE [Codice Cliente] = 'C00002'");
    const QString nome = dir->filePath("ECF12001.txt");
    auto w = Valida();
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    w->Elabora(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString atteso = "Il file " + nome + " é stato generato correttamente.\nPartite IVA di più soggetti:\nIl cliente "
                           "C00002 ";
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(atteso)) << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(ui.messages[0].prompt.contains(" ha la partita IVA 01234567897 anche del cliente C00001 "))
        << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(ui.messages[0].prompt.endsWith(": nel file sono due righi CL distinti."))
        << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(QFile::exists(nome));
}

// The company's own numbers as stored reach the writer through the window: a TAB
// or a line break after them is named, as after a counterpart's, never trimmed
// into a file reported as written.
TEST_P(StampaAllegati, NumeriDellAziendaComeMemorizzati) {
    const QString nome = dir->filePath("ECF12001.txt");
    const struct Caso {
        const char* colonna;
        const char* valore;
        const char* parole;
    } casi[] = {
        {"Partita Iva", "01234567897\t", "Il campo Partita IVA del contribuente vale '01234567897[U+0009]' ma contiene il "
                                         "carattere TAB (U+0009), che non è una cifra"},
        {"Partita Iva", "01234567897\n", "Il campo Partita IVA del contribuente vale '01234567897[U+000A]' ma contiene il "
                                         "carattere LF (U+000A), che non è una cifra"},
        {"Codice Fiscale", "RSSMRA70A01H501S\t", "Il campo Codice fiscale del contribuente vale "
                                                "'RSSMRA70A01H501S[U+0009]' ma contiene il carattere TAB (U+0009)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [%1] = ?").arg(QLatin1String(c.colonna)),
                    {Variant(QString::fromUtf8(c.valore))});
        auto w = Valida();
        w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
        ui.messages.clear();
        w->Elabora(1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, kTitoloElenchi);
        EXPECT_TRUE(ui.messages[0].prompt.contains(QString::fromUtf8(c.parole))) << ui.messages[0].prompt.toStdString();
        EXPECT_FALSE(QFile::exists(nome));
        cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897', [Codice Fiscale] = 'RSSMRA70A01H501S'");
    }
}

// The draft: fewer than 12 rows per page refused before any file; otherwise a file
// of its own in Temp with the natural person's lines goes to the print-out and is
// removed afterwards.
TEST_P(StampaAllegati, Brogliaccio) {
    auto w = Valida();
    ASSERT_NO_FATAL_FAILURE(
        RighePaginaRifiutate(w->txtRighePagina, {"", "0", "11", "abc"}, [&] { w->Elabora(0); }, "AllegatiCliFor"));
    w->txtRighePagina->setText("60");
    Scegli(w->cmbTipoContribuente, 0);
    QStringList durante;
    QString testo;
    {
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa&) {
            durante = QDir(dir->path() + "/Temp").entryList({"AllegatiCliFor*"});
            if (!durante.isEmpty()) testo = QString::fromUtf8(LeggiFile(dir->path() + "/Temp/" + durante[0]));
        }});
        ui.messages.clear();
        w->Elabora(0);
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(durante.size(), 1);
    EXPECT_TRUE(durante[0].startsWith("AllegatiCliFor-"));
    EXPECT_TRUE(testo.contains("ROSSI") || testo.contains("Rossi")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("ELABORATO PRESSO")) << testo.toStdString();
    EXPECT_TRUE(QDir(dir->path() + "/Temp").entryList({"AllegatiCliFor*"}).isEmpty());
    EXPECT_TRUE(Coppie(2012).join('\n').contains("|C|C00001|"));
}

// Two workstations rebuilding the same year's totals at once: the second waits for
// the first one's transaction, and the year holds one set of totals.
RAVO_SECONDA_POSTAZIONE(RicostruisceTotaliAllegati) {
    clsAllagatiCliFor a;
    a.cn = cn;
    cn->SetBusyTimeout(20000);
    RicostruisciTotaliAllegati(a, Variant(argomenti.value(0)), 2, nullptr);
    return QString::number(cn->Scalar("SELECT COUNT(*) FROM [Allegati CliFor Totali] WHERE [Anno] = 2012").toLong());
}

TEST_P(StampaAllegati, DuePostazioniSuiTotali) {
    cn->SetBusyTimeout(20000);
    RicostruisciTotaliAllegati(a, Variant("2012"), 1, nullptr);
    const QStringList una = Coppie(2012);
    ASSERT_FALSE(una.isEmpty());
    cn->BeginTrans();
    BloccaAnnoAllegati(cn, 2012);
    a.AzzeraDatiAllegatiTotaliAnno(2012);
    bool cancel = false;
    a.MakeAllegatiCliFor(2012, Variant("NODO1"), 1, cancel);
    SecondaPostazione b(*this, "RicostruisceTotaliAllegati", {"2012"});
    EXPECT_FALSE(b.Finita(400)) << "the second workstation did not wait";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), QString::number(una.size()));
    EXPECT_EQ(Coppie(2012), una);
}

} // namespace

namespace {

// Enter prints the draft (its rows-per-page check answers) and leaves the window
// open; Esc closes it.
TEST_P(StampaAllegati, InvioEdEsc) {
    auto w = Valida();
    bool scritto = false;
    w->ScriviFile = [&scritto](const QString&, const DatiFileTelematico&) { scritto = true; };
    ASSERT_NO_FATAL_FAILURE(InvioConPocheRighe(w.get(), w->txtRighePagina, w->txtCF));
    EXPECT_FALSE(scritto);
    QTest::keyClick(w->txtRighePagina, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

// A year from the journal to the file: extracted, one row corrected in the grid,
// the draft printed with the corrected amount, the file written from the totals.
TEST_P(StampaAllegati, DallEstrazioneAlFile) {
    cn->Execute("DELETE FROM [Allegati CliFor]");
    {
        auto e = Apri<frmAllegatiCliForEstraiDati>();
        e->cmbAnno->setCurrentIndex(e->cmbAnno->findText("2012"));
        e->mostraAvviso = [](clsAvviso&, const QString&) {};
        e->Elabora();
    }
    ASSERT_EQ(Ultimo(), "Estratti n. 5 record relativi agli elenchi clienti/fornitori.");
    {
        Imposta(kChiaveAnnoAllegati, "2012");
        auto g = Apri<frmGestioneDatiAllegati>();
        FlexGrid& griglia = *g->vsMovimenti;
        int r = 1;
        while (r < griglia.Rows() && griglia.TextMatrix(r, 6) != QLatin1String("C00002")) ++r;
        ASSERT_LT(r, griglia.Rows());
        griglia.setRow(r);
        g->mostraDettaglio = [](frmDettaglioAllegatiCliFor& f) {
            f.txtImporto[0]->SetText("4.321,00");
            f.Ok();
        };
        g->ModificaRigo();
        g->ChiudiFinestra();
    }
    auto w = Valida();
    EXPECT_EQ(w->cmbAnno->currentText(), "2012");
    w->txtRighePagina->setText("60");
    QString testo;
    {
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa&) {
            const QStringList f = QDir(dir->path() + "/Temp").entryList({"AllegatiCliFor*"});
            if (f.size() == 1) testo = QString::fromUtf8(LeggiFile(dir->path() + "/Temp/" + f[0]));
        }});
        w->Elabora(0);
    }
    // The corrected row in the customer's non-taxable total (whole euros in the draft).
    EXPECT_TRUE(testo.contains(QRegularExpression("operazioni non imponibili +: +4\\.321\\r?\\n"))) << testo.left(3000).toStdString();
    const QString nome = dir->filePath("ECF12001.txt");
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    ui.messages.clear();
    w->Elabora(1);
    EXPECT_EQ(Ultimo(), "Il file " + nome + " é stato generato correttamente.");
    EXPECT_TRUE(Coppie(2012).join('\n').contains("|C|C00002|")) << Coppie(2012).join('\n').toStdString();
    EXPECT_TRUE(LeggiFile(nome).contains("4321"));
}

} // namespace

namespace {
RAVO_BOTH_KINDS(StampaAllegati);
} // namespace
