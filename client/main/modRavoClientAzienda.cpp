#include "db/sqlite/ControlloArchivio.h"
#include "modRavoClientAzienda.h"
#include "controls/clsAvviso.h"
#include "controls/FormRegistry.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/AperturaAzienda.h"
#include "core/SegretiAzienda.h"
#include "core/clsDB.h"
#include "core/modRavoServer.h"
#include "fields/clsF4Ravo.h"
#include "frmAccesso.h"
#include "frmMain.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace ravo::client::modRavoClient {

namespace mcr = client::modComuniRavo;

namespace {
std::function<void()> g_termina;
bool g_terminato = false;

// Steps shared by both kinds once the connection is open: login, run-time
// parameters, rights. False when the login ended the program.
bool accediEImposta() {
    {
        frmAccesso login(frmMain::instance());
        login.exec();
        if (login.result() != QDialog::Accepted) {
            TerminaProgramma();
            return false;
        }
    }
    ImpostaConnessione(*objParametriAzienda, *objDB);
    SegretiAzienda::ImpostaFileChiave(SegretiAzienda::PercorsoChiave(CodiceAziendaAttiva));
    objParametriAzienda->GetParametriGlobali(Valuta_di_conto, Simbolo_valuta_conto, Descrizione_valuta_conto,
                                             Decimali_importi, CodiceValuta_LIRE, CodiceValuta_EURO,
                                             Cambio_fisso_LIRE_EURO, Decimali_Cambi, Decimali_quantita,
                                             Decimali_prezzi_valuta_conto);
    // Never on the defaults of parameters that could not be read: the error was said.
    if (objParametriAzienda->ErroreParametriGlobali) {
        TerminaProgramma();
        return false;
    }
    if (frmMain* m = frmMain::instance()) m->Set_Layout_Autorizzazioni_Utente();
    return true;
}

// The copies a user can put back in place of a damaged company file, and how.
QString CopieDaRipristinare(const QString& fileDatabase) {
    QStringList copie;
    const QString bak = mcr::TogliEstensione(Variant(fileDatabase)) + QStringLiteral(".BAK");
    if (QFileInfo(bak).isFile()) copie << QStringLiteral("la copia di sicurezza della manutenzione ") + bak;
    const QString interna = PathApplicazione() + QStringLiteral("/COPIE_IN/") + CodiceAziendaAttiva.trimmed().toUpper() +
                            QStringLiteral("COPCG.MDB");
    if (!CodiceAziendaAttiva.trimmed().isEmpty() && QFileInfo(interna).isFile())
        copie << QStringLiteral("la copia interna di \"Gestione copie\" ") + interna;
    if (copie.isEmpty())
        return QStringLiteral("Accanto all'archivio non c'è una copia di sicurezza (.BAK) né una copia interna di "
                              "\"Gestione copie\": solo una copia esterna può sostituirlo.");
    return QStringLiteral("Copie da cui ripristinare: ") + copie.join(QStringLiteral("; ")) +
           QStringLiteral(". Per ripristinarne una, con il programma chiuso su ogni postazione: spostare altrove "
                          "l'archivio danneggiato e copiare la copia al suo posto con il nome ") +
           QFileInfo(fileDatabase).fileName() + QLatin1Char('.');
}

// A company refused as damaged: the refusal names the copies and offers the recovery of
// that very file in the maintenance window. True when the maintenance ran (the
// opening is then made again).
bool OffriRecupero(QWidget* finestra, const QString& fileDatabase, const QString& danno, const QString& titolo) {
    ui().SetHourglass(false);
    Beep();
    if (MsgBox(danno + QStringLiteral("\r\r") + CopieDaRipristinare(fileDatabase) +
                   QStringLiteral("\r\rAprire ora \"Manutenzione archivi\" per eseguire \"Recupera e compatta "
                                  "archivi\" su questo archivio?"),
               vbYesNo + vbExclamation, titolo) != vbYes)
        return false;
    (void)finestra;
    std::unique_ptr<QWidget> w(FormRegistry::Create(QStringLiteral("frmManutenzioneArchivi")));
    auto* dialogo = qobject_cast<QDialog*>(w.get());
    if (!dialogo) return false;
    dialogo->setProperty("ArchivioRifiutato", fileDatabase);
    dialogo->exec();
    return true;
}
} // namespace

bool ApriAziendaJet(QWidget* finestra, const QString& fileDatabase, const Variant& nodoID, const QString& utenteDB,
                    const QString& passwordDB) {
    (void)nodoID;
    (void)utenteDB;
    const QString titolo = finestra ? finestra->windowTitle() : QStringLiteral("Ravo 7");
    // An empty file is no archive either (unless its journal still holds the pages):
    // the file engine would take it for a new database and write its own header
    // into the company's file.
    // A file or folder that cannot be read is said as such, not as a missing file.
    if (const QString nonLeggibile = db::ProblemaLettura(fileDatabase); !nonLeggibile.isEmpty()) {
        Beep();
        MsgBox(nonLeggibile, vbExclamation, titolo);
        return false;
    }
    const QFileInfo info(fileDatabase);
    const bool vuoto = info.isFile() && info.size() == 0 &&
                       QFileInfo(fileDatabase + QStringLiteral("-wal")).size() == 0;
    if (!mcr::EsisteFileDir(Variant(fileDatabase)) || vuoto) {
        Beep();
        MsgBox(QStringLiteral("File di archivio ") + fileDatabase + QStringLiteral(" non disponibile."), vbExclamation,
               titolo);
        return false;
    }
    // Before the alignment or the connection write to it, in one pass: a log that is not
    // the file's refused, one that cannot be told put to the user (the company with it
    // and without it), a file that cannot be written or is damaged refused.
    if (QString danno; !ControllaArchivioAzienda(fileDatabase, passwordDB, titolo, &danno)) {
        if (danno.isEmpty() || !OffriRecupero(finestra, fileDatabase, danno, titolo)) return false;
        // After the maintenance: the opening from the start, a refusal said as it is.
        if (!ControllaArchivioAzienda(fileDatabase, passwordDB, titolo)) return false;
    }
    auto msgBar = [](const QString& t, int f) {
        if (frmMain* m = frmMain::instance()) m->MsgBar(t, f);
    };
    if (objMurvex->VerificaVersioneArchivi(msgBar, PathApplicazione() + QStringLiteral("/Ravo.mdb"), fileDatabase,
                                           passwordDB) == -2) {
        TerminaProgramma();
        return false;
    }
    {
        // Not while another workstation aligns or makes the file: the file opened is
        // the one in place, and the connection holds it from its first read on.
        const murvex::BloccoAzienda blocco(fileDatabase);
        if (!blocco.Preso()) {
            Beep();
            MsgBox(QStringLiteral("Archivio ") + fileDatabase +
                       QStringLiteral(" in lavorazione su un'altra postazione (riallineamento o creazione), riprovare "
                                      "più tardi."),
                   vbExclamation, titolo);
            return false;
        }
        if (!objDB->ConnettiDatabaseJet(Variant(fileDatabase), Variant(passwordDB))) return false;
    }
    return accediEImposta();
}

bool ApriAziendaSqlServer(const QString& nomeServer, const QString& nomeDatabase, const QString& utenteDB,
                          const QString& passwordDB) {
    try {
        if (!objDB->ConnettiDatabaseSqlServer(Variant(nomeDatabase), Variant(nomeServer), Variant(utenteDB),
                                              Variant(passwordDB)))
            return false;
        return accediEImposta();
    } catch (const std::exception&) {
        // No message of its own; but no company stays open without a login.
        ui().SetHourglass(false);
        ChiudiDatabase();
        UtenteCollegato.clear();
        return false;
    }
}

qint16 LeggiAziendaAttiva() {
    return mcr::ParametriAziendaAttiva(CodiceAziendaAttiva, PathArchiviComuni, ArchivioAzienda, PathArchiviAzienda,
                                       NodoID, TipoDatabase, UserDatabase, PasswordDatabase, NomeServer,
                                       NomeDatabase);
}

void CreaOggettiGlobali() {
    objDB = std::make_shared<clsDB>();
    objMurvex = std::make_shared<clsMurvex>();
    // The alignment report, and the files the services offer to show, open in the
    // desktop's viewer, else in the program's own (texts), else their place is said.
    clsMurvex::ApriReport = [](const QString& file) { mcr::MostraDocumento(nullptr, file); };
    modRavoServer::RegistraApriDocumento([](const QString& file) { mcr::MostraDocumento(nullptr, file); });
    objF4 = std::make_shared<clsF4Ravo>();
    objParametriAzienda = std::make_shared<clsParametriAzienda>();
    objAvviso = std::make_shared<clsAvviso>();
}

void RilasciaOggettiGlobali() {
    objDB.reset();
    objMurvex.reset();
    objF4.reset();
    objParametriAzienda.reset();
    objAvviso.reset();
}

void ChiudiDatabase() {
    if (objDB) objDB->DisconnettiDatabase();
    SegretiAzienda::ImpostaFileChiave(QString());
}

void TerminaProgramma() {
    g_terminato = true;
    if (g_termina) {
        g_termina();
        return;
    }
    ChiudiDatabase();
    std::exit(0);
}

void setTerminaProgramma(std::function<void()> handler) { g_termina = std::move(handler); }
bool ProgrammaTerminato() { return g_terminato; }
void AzzeraProgrammaTerminato() { g_terminato = false; }

} // namespace ravo::client::modRavoClient
