// Every window of this build, registered by class name for the dispatcher and
// for the windows that open one another.
#include "agents/frmAgenti.h"
#include "client/assets/frmCespiti.h"
#include "client/assets/frmCespitiCategoria.h"
#include "assetprocessing/frmCespitiMovimenti.h"
#include "assetprocessing/frmCespitiContabilizza.h"
#include "assetprocessing/frmCespitiSpeseMan.h"
#include "assetprocessing/frmCespitiRegistro.h"
#include "assetprocessing/frmCespitiStampaMovimenti.h"
#include "assetprocessing/frmCespitiStampaSchede.h"
#include "assetprocessing/frmStampaPianoAmm.h"
#include "client/assets/frmCespitiCategorie.h"
#include "client/assets/frmCausaleCespiti.h"
#include "client/assets/frmCausaliCespiti.h"
#include "client/assets/frmCespitiCalcoloAmm.h"
#include "client/assets/frmCespitiAzzeramento.h"
#include "client/assets/frmCespitiSaldiIniziali.h"
#include "agents/frmAnagraficheComuni.h"
#include "common/frmParametriGenerali.h"
#include "companysetup/frmAnagraficaAzienda.h"
#include "companysetup/frmBancheAzienda.h"
#include "companysetup/frmParametriAzienda.h"
#include "companysetup/frmProgressiviAzienda.h"
#include "companysetup/frmProgressiviNumerazione.h"
#include "companysetup/frmTabellaRiferimenti.h"
#include "customers/frmClientiFornitori.h"
#include "customers/frmGruppiCliFor.h"
#include "customers/frmSedi.h"
#include "einvoice/frmParametriFECodiciStandard.h"
#include "einvoice/frmTrascodifiche.h"
#include "einvoiceimport/frmImportFattureXML.h"
#include "einvoiceimport/frmPAContratti.h"
#include "Finestre.h"
#include "accounts/frmCausaliContabiliAv.h"
#include "accounts/frmPianoContiAv.h"
#include "accounts/frmPianoContiCerca.h"
#include "accounts/frmCausaleContabile.h"
#include "accounts/frmPianoContiConto.h"
#include "controls/FormRegistry.h"
#include "frmAbout.h"
#include "frmUtenti.h"
#include "client/journal/frmPrimaNota.h"
#include "listings/frmStampaAnagCliFor.h"
#include "listings/frmStampaCausaliContabili.h"
#include "listings/frmStampaClientiFornitori.h"
#include "listings/frmStampaMastrini.h"
#include "listings/frmStampaPianoConti.h"
#include "listings/frmStampaPrimaNota.h"
#include "listings/frmStampaScadenze.h"
#include "client/maintenance/frmCompattamentoPrimaNota.h"
#include "client/maintenance/frmElaborazioneFatture.h"
#include "client/administration/frmCaricaTabelleStandard.h"
#include "client/administration/frmExportRavo.h"
#include "client/administration/frmGestioneAziende.h"
#include "main/modRavoClientAzienda.h"
#include "payments/frmDistinteBonifici.h"
#include "client/duedates/frmManipolazioneDocScadenze.h"
#include "client/duedates/frmPagamentiRegistrazione.h"
#include "mail/modInternalMailer.h"
#include "client/duedates/frmPagamento.h"
#include "client/duedates/frmSaldaconto.h"
#include "client/duedates/frmScadenze.h"
#include "client/duedates/frmScadenzePagamenti.h"
#include "payments/frmElaborazioneScontrini.h"
#include "payments/frmEstrattoContoContabile.h"
#include "common/modRavoClient.h"
#include "client/maintenance/frmManipolazioneDocumenti.h"
#include "client/maintenance/frmManipolazionePrimaNota.h"
#include "client/maintenance/frmRicostruzioneContabile.h"
#include "client/maintenance/frmStoricoPrimaNota.h"
#include "client/maintenance/frmVisualizzaMastrini.h"
#include "client/maintenance/frmVisualizzaStorico.h"
#include "client/administration/frmAzzeramentoContabile.h"
#include "client/administration/frmAzzeramentoIva.h"
#include "client/administration/frmBilancio.h"
#include "client/administration/frmCambioEsercizio.h"
#include "client/administration/frmCopie.h"
#include "client/administration/frmDownloadAggiornamenti.h"
#include "client/administration/frmManutenzioneArchivi.h"
#include "client/administration/frmSql.h"
#include "print/frmKelmoParametri.h"
#include "print/frmMessaggioEmail.h"
#include "reference_tables/frmAnagraficaListini.h"
#include "reference_tables/frmBanche.h"
#include "reference_tables/frmCodiciIva.h"
#include "reference_tables/frmImportiFissi.h"
#include "client/vat/frmLiquidazioneIva.h"
#include "client/vat/frmProgressiviIva.h"
#include "client/vat/frmRiprotocollazioneAcquisti.h"
#include "invoicedata/frmDatiFattureEstrai.h"
#include "invoicedata/frmDatiFattureGeneraFile.h"
#include "client/vatcomm/frmSpesometroEstraiDati.h"
#include "client/vatcomm/frmSpesometroGeneraFile.h"
#include "client/vatcomm/frmSpesometroAnalizza.h"
#include "client/vatcomm/frmSpesometroDettagli.h"
#include "client/vatcomm/frmSpesometroGestione.h"
#include "client/vatcomm/frmSpesometroGestioneNoFattura.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "client/vatcomm/frmAllegatiCliForStampa.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include "client/vatcomm/StampeControlloAllegati.h"
#include "invoicedata/frmDatiIVA.h"
#include "invoicedata/frmDatiIVADettagli.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "client/vat/frmLibroGiornale.h"
#include "client/vat/frmRegistriIVA.h"
#include "reference_tables/frmLingue.h"
#include "reference_tables/frmNazioni.h"
#include "reference_tables/frmPagamenti.h"
#include "reference_tables/frmSpedizioni.h"
#include "reference_tables/frmValute.h"
#include "reference_tables/frmZone.h"

namespace ravo {

using FormRegistry::Register;

// Fills the table that turns a window's class name into a new window object. Each Register line
// pairs a string with a lambda that builds that class, so a caller holding only the name can open
// the window without including its header. Two groups go in through functions of their own, the
// message window and the mailer. The company window also gets its opening functions here, before
// its name is registered. Nothing is built in this function itself: the constructors stand inside
// the lambdas. It has to run before the first window is asked for by name.
void RegistraFinestre() {
    // Client core.
    Register(QStringLiteral("frmUtenti"), [] { return new frmUtenti; });
    // The first entries, frmUtenti, frmAbout and frmParametriGenerali, are named without a
    // qualifier because they are visible from namespace ravo itself. The later ones live in
    // ravo::client and need the client:: prefix, or name lookup from this function fails to
    // compile.
    Register(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    // Common routines.
    Register(QStringLiteral("frmParametriGenerali"), [] { return new frmParametriGenerali; });
    // Print management: the text-print parameters; the new-message window, also the
    // print object's e-mail destination.
    Register(QStringLiteral("frmKelmoParametri"), [] { return new client::frmKelmoParametri; });
    // One call covers both roles named above, the window and the e-mail destination of the print
    // object. A plain Register line in its place would give the name alone and lose the
    // destination.
    client::RegistraMessaggioEmail();
    // The mailer: its account settings windows (opened by name by the print
    // destination) and the program's MailSender.
    client::modInternalMailer::RegistraMailer();
    // Reference tables.
    Register(QStringLiteral("frmNazioni"), [] { return new client::frmNazioni; });
    // The lambda captures nothing, so it stays valid after this function has returned. One that
    // captured a local variable by reference would be left with a dangling reference when the
    // window is opened later.
    Register(QStringLiteral("frmLingue"), [] { return new client::frmLingue; });
    // One ending apart from frmPagamento, registered further down among the due dates: this class
    // comes from the reference tables, the other is the payment dialog. Both strings are valid
    // names, so a wrong ending opens the wrong window instead of failing.
    Register(QStringLiteral("frmPagamenti"), [] { return new client::frmPagamenti; });
    // The lambda hands over a bare pointer and keeps no copy of it. Whoever calls it decides how
    // long the window lives and must see to its deletion.
    Register(QStringLiteral("frmValute"), [] { return new client::frmValute; });
    // No instance is remembered in this list: calling the lambda twice gives two separate windows.
    // A rule that a window may be open only once has to be kept by the code that asks for it.
    Register(QStringLiteral("frmAnagraficaListini"), [] { return new client::frmAnagraficaListini; });
    Register(QStringLiteral("frmCodiciIva"), [] { return new client::frmCodiciIva; });
    // The class is built without arguments, so a window listed here needs a constructor that can
    // be called with none. A parent, a record key or other opening data must reach it after
    // construction.
    Register(QStringLiteral("frmBanche"), [] { return new client::frmBanche; });
    Register(QStringLiteral("frmZone"), [] { return new client::frmZone; });
    Register(QStringLiteral("frmImportiFissi"), [] { return new client::frmImportiFissi; });
    Register(QStringLiteral("frmSpedizioni"), [] { return new client::frmSpedizioni; });
    // Company set-up.
    Register(QStringLiteral("frmAnagraficaAzienda"), [] { return new client::frmAnagraficaAzienda; });
    // The new expression needs the complete class, so the header of each window must stay among
    // the includes above; a forward declaration is not enough to compile the line.
    Register(QStringLiteral("frmParametriAzienda"), [] { return new client::frmParametriAzienda; });
    // The compiler does not compare the string with the class. With "frmTabellaRiferimenti"
    // misspelt the line would still build, and the mistake would show only when some window asks
    // for the right name. When a class is renamed, change the string here and the places that ask
    // for it together.
    Register(QStringLiteral("frmTabellaRiferimenti"), [] { return new client::frmTabellaRiferimenti; });
    Register(QStringLiteral("frmProgressiviAzienda"), [] { return new client::frmProgressiviAzienda; });
    Register(QStringLiteral("frmProgressiviNumerazione"), [] { return new client::frmProgressiviNumerazione; });
    Register(QStringLiteral("frmBancheAzienda"), [] { return new client::frmBancheAzienda; });
    // E-invoice import: the code mappings of a counterpart.
    Register(QStringLiteral("frmTrascodifiche"), [] { return new client::frmTrascodifiche; });
    Register(QStringLiteral("frmParametriFECodiciStandard"), [] { return new client::frmParametriFECodiciStandard; });
    // The two entries before this one have their headers in the einvoice folder; this one and
    // frmPAContratti come from einvoiceimport.
    Register(QStringLiteral("frmImportFattureXML"), [] { return new client::frmImportFattureXML; });
    Register(QStringLiteral("frmPAContratti"), [] { return new client::frmPAContratti; });
    // Customers and suppliers.
    Register(QStringLiteral("frmClientiFornitori"), [] { return new client::frmClientiFornitori; });
    Register(QStringLiteral("frmGruppiCliFor"), [] { return new client::frmGruppiCliFor; });
    Register(QStringLiteral("frmSedi"), [] { return new client::frmSedi; });
    // Agents and common registry.
    Register(QStringLiteral("frmAgenti"), [] { return new client::frmAgenti; });
    Register(QStringLiteral("frmAnagraficheComuni"), [] { return new client::frmAnagraficheComuni; });
    // Chart of accounts and posting causals.
    Register(QStringLiteral("frmPianoContiAv"), [] { return new client::frmPianoContiAv; });
    Register(QStringLiteral("frmPianoContiConto"), [] { return new client::frmPianoContiConto; });
    Register(QStringLiteral("frmCausaleContabile"), [] { return new client::frmCausaleContabile; });
    // From here to frmCespitiSaldiIniziali the entries are the fixed-asset windows, whose headers
    // are in client/assets and assetprocessing. The account windows resume after them with
    // frmPianoContiCerca.
    Register(QStringLiteral("frmCespitiCategoria"), [] { return new client::frmCespitiCategoria; });
    // Singular and plural are two different classes here, as with frmCausaleCespiti and
    // frmCausaliCespiti below. They differ by a single letter, so copy the string from the class
    // name when editing one of the pair: a swap compiles and opens the other window.
    Register(QStringLiteral("frmCespitiCategorie"), [] { return new client::frmCespitiCategorie; });
    Register(QStringLiteral("frmCausaleCespiti"), [] { return new client::frmCausaleCespiti; });
    Register(QStringLiteral("frmCausaliCespiti"), [] { return new client::frmCausaliCespiti; });
    Register(QStringLiteral("frmCespitiCalcoloAmm"), [] { return new client::frmCespitiCalcoloAmm; });
    Register(QStringLiteral("frmCespitiAzzeramento"), [] { return new client::frmCespitiAzzeramento; });
    Register(QStringLiteral("frmCespitiMovimenti"), [] { return new client::frmCespitiMovimenti; });
    Register(QStringLiteral("frmCespitiContabilizza"), [] { return new client::frmCespitiContabilizza; });
    Register(QStringLiteral("frmCespitiSpeseMan"), [] { return new client::frmCespitiSpeseMan; });
    Register(QStringLiteral("frmCespitiRegistro"), [] { return new client::frmCespitiRegistro; });
    Register(QStringLiteral("frmCespitiStampaMovimenti"), [] { return new client::frmCespitiStampaMovimenti; });
    Register(QStringLiteral("frmCespitiStampaSchede"), [] { return new client::frmCespitiStampaSchede; });
    Register(QStringLiteral("frmStampaPianoAmm"), [] { return new client::frmStampaPianoAmm; });
    Register(QStringLiteral("frmCespiti"), [] { return new client::frmCespiti; });
    Register(QStringLiteral("frmCespitiSaldiIniziali"), [] { return new client::frmCespitiSaldiIniziali; });
    Register(QStringLiteral("frmPianoContiCerca"), [] { return new client::frmPianoContiCerca; });
    // Not the plural of frmCausaleContabile alone: this name also carries the suffix Av, as
    // frmPianoContiAv does, and a caller must include it.
    Register(QStringLiteral("frmCausaliContabiliAv"), [] { return new client::frmCausaliContabiliAv; });
    // Journal entry: a new window at each command.
    Register(QStringLiteral("frmPrimaNota"), [] { return new client::frmPrimaNota; });
    // Listing prints.
    Register(QStringLiteral("frmStampaCausaliContabili"), [] { return new client::frmStampaCausaliContabili; });
    Register(QStringLiteral("frmStampaAnagCliFor"), [] { return new client::frmStampaAnagCliFor; });
    Register(QStringLiteral("frmStampaPrimaNota"), [] { return new client::frmStampaPrimaNota; });
    Register(QStringLiteral("frmStampaMastrini"), [] { return new client::frmStampaMastrini; });
    Register(QStringLiteral("frmStampaScadenze"), [] { return new client::frmStampaScadenze; });
    // A separate window from frmStampaAnagCliFor above, although both names speak of customers and
    // suppliers, one in full and one shortened. The two strings are not interchangeable.
    Register(QStringLiteral("frmStampaClientiFornitori"), [] { return new client::frmStampaClientiFornitori; });
    Register(QStringLiteral("frmStampaPianoConti"), [] { return new client::frmStampaPianoConti; });
    // Journal maintenance.
    Register(QStringLiteral("frmCompattamentoPrimaNota"), [] { return new client::frmCompattamentoPrimaNota; });
    Register(QStringLiteral("frmElaborazioneFatture"), [] { return new client::frmElaborazioneFatture; });
    Register(QStringLiteral("frmRicostruzioneContabile"), [] { return new client::frmRicostruzioneContabile; });
    Register(QStringLiteral("frmManipolazionePrimaNota"), [] { return new client::frmManipolazionePrimaNota; });
    // Shares its beginning with frmManipolazioneDocScadenze, registered with the payment windows.
    // This one belongs to the maintenance folder, the other to the due dates.
    Register(QStringLiteral("frmManipolazioneDocumenti"), [] { return new client::frmManipolazioneDocumenti; });
    // Ledger inquiry: a new window at each command (the journal window keeps one of its own).
    Register(QStringLiteral("frmVisualizzaMastrini"), [] { return new client::frmVisualizzaMastrini; });
    // Journal history: its ledger and its record editor, a new window at each command.
    Register(QStringLiteral("frmVisualizzaStorico"), [] { return new client::frmVisualizzaStorico; });
    Register(QStringLiteral("frmStoricoPrimaNota"), [] { return new client::frmStoricoPrimaNota; });
    // Payments and statements of account.
    Register(QStringLiteral("frmEstrattoContoContabile"), [] { return new client::frmEstrattoContoContabile; });
    Register(QStringLiteral("frmDistinteBonifici"), [] { return new client::frmDistinteBonifici; });
    Register(QStringLiteral("frmElaborazioneScontrini"), [] { return new client::frmElaborazioneScontrini; });
    // The due dates of a document.
    Register(QStringLiteral("frmScadenze"), [] { return new client::frmScadenze; });
    Register(QStringLiteral("frmSaldaconto"), [] { return new client::frmSaldaconto; });
    // The payment rows of a due date and of a registration, and their payment dialog.
    Register(QStringLiteral("frmScadenzePagamenti"), [] { return new client::frmScadenzePagamenti; });
    Register(QStringLiteral("frmPagamentiRegistrazione"), [] { return new client::frmPagamentiRegistrazione; });
    Register(QStringLiteral("frmManipolazioneDocScadenze"), [] { return new client::frmManipolazioneDocScadenze; });
    Register(QStringLiteral("frmPagamento"), [] { return new client::frmPagamento; });
    // Year-end and company administration.
    Register(QStringLiteral("frmCambioEsercizio"), [] { return new client::frmCambioEsercizio; });
    Register(QStringLiteral("frmCaricaTabelleStandard"), [] { return new client::frmCaricaTabelleStandard; });
    Register(QStringLiteral("frmExportRavo"), [] { return new client::frmExportRavo; });
    {
        namespace mrc = client::modRavoClient;
        // The window class holds these functions in a static member, so it can open a company
        // without calling modRavoClient itself. The braces assign by position: the lambdas must
        // follow the order in which the members are declared, and several take no parameters, so
        // the compiler may not notice a swap. The whole set is replaced at once, and a new member
        // needs its lambda here too. The alias mrc exists only inside this block.
        client::frmGestioneAziende::aperture = {
            [] { return mrc::LeggiAziendaAttiva(); },
            [](QWidget* owner) {
                // The arguments are evaluated when the window calls the lambda, not when it is
                // stored here. If the archive or the user is set after start-up, the opening uses
                // the values current at that moment. This form passes the owner window on, with
                // the archive and the node; the SQL Server form below takes no owner and passes
                // server and database names instead. Both use the same user and password
                // variables.
                return mrc::ApriAziendaJet(owner, mrc::ArchivioAzienda, mrc::NodoID, mrc::UserDatabase, mrc::PasswordDatabase);
            },
            [] { return mrc::ApriAziendaSqlServer(mrc::NomeServer, mrc::NomeDatabase, mrc::UserDatabase, mrc::PasswordDatabase); },
            [] { mrc::TerminaProgramma(); },
            [] { return mrc::ProgrammaTerminato(); },
        };
    }
    // Comes after the assignment above so that a window created through this name finds its
    // opening functions already in place. Keep that order if the lines are moved.
    Register(QStringLiteral("frmGestioneAziende"), [] { return new client::frmGestioneAziende; });
    Register(QStringLiteral("frmCopie"), [] { return new client::frmCopie; });
    Register(QStringLiteral("frmBilancio"), [] { return new client::frmBilancio; });
    Register(QStringLiteral("frmAzzeramentoContabile"), [] { return new client::frmAzzeramentoContabile; });
    Register(QStringLiteral("frmAzzeramentoIva"), [] { return new client::frmAzzeramentoIva; });
    Register(QStringLiteral("frmManutenzioneArchivi"), [] { return new client::frmManutenzioneArchivi; });
    Register(QStringLiteral("frmSql"), [] { return new client::frmSql; });
    Register(QStringLiteral("frmDownloadAggiornamenti"), [] { return new client::frmDownloadAggiornamenti; });
    // Screens of the other subsystems are added here as they are built.
    // VAT screens.
    Register(QStringLiteral("frmLiquidazioneIva"), [] { return new client::frmLiquidazioneIva; });
    Register(QStringLiteral("frmProgressiviIva"), [] { return new client::frmProgressiviIva; });
    Register(QStringLiteral("frmRiprotocollazioneAcquisti"), [] { return new client::frmRiprotocollazioneAcquisti; });
    Register(QStringLiteral("frmDatiFattureEstrai"), [] { return new client::frmDatiFattureEstrai; });
    Register(QStringLiteral("frmDatiFattureGeneraFile"), [] { return new client::frmDatiFattureGeneraFile; });
    // The capitals follow the class: IVA here, in frmDatiIVADettagli and in frmRegistriIVA, but
    // Iva in frmCodiciIva, frmLiquidazioneIva and frmProgressiviIva. C++ names are case-sensitive,
    // so the two spellings cannot be made uniform in this list alone.
    Register(QStringLiteral("frmDatiIVA"), [] { return new client::frmDatiIVA; });
    // VAT communication screens.
    Register(QStringLiteral("frmSpesometroEstraiDati"), [] { return new client::frmSpesometroEstraiDati; });
    Register(QStringLiteral("frmSpesometroGeneraFile"), [] { return new client::frmSpesometroGeneraFile; });
    Register(QStringLiteral("frmSpesometroGestione"), [] { return new client::frmSpesometroGestione; });
    Register(QStringLiteral("frmSpesometroDettagli"), [] { return new client::frmSpesometroDettagli; });
    Register(QStringLiteral("frmSpesometroGestioneNoFattura"), [] { return new client::frmSpesometroGestioneNoFattura; });
    // No include above bears this class's name; it is declared through another of the headers. The
    // same holds for frmAllegatiCliForProgressivi, frmAllegatiCercaDoppi,
    // frmDettaglioAllegatiCliFor, frmDatiFattureDettagli and frmDatiFattureAnalizzaTrova. Before
    // dropping an include that seems to serve one window, check that none of these depends on it.
    Register(QStringLiteral("frmSpesometroDettagliNoFattura"), [] { return new client::frmSpesometroDettagliNoFattura; });
    Register(QStringLiteral("frmSpesometroAnalizza"), [] { return new client::frmSpesometroAnalizza; });
    Register(QStringLiteral("frmAllegatiCliForEstraiDati"), [] { return new client::frmAllegatiCliForEstraiDati; });
    Register(QStringLiteral("frmAllegatiCliForStampa"), [] { return new client::frmAllegatiCliForStampa; });
    Register(QStringLiteral("frmAllegatiCliForProgressivi"), [] { return new client::frmAllegatiCliForProgressivi; });
    Register(QStringLiteral("frmAllegatiCercaDoppi"), [] { return new client::frmAllegatiCercaDoppi; });
    Register(QStringLiteral("frmGestioneDatiAllegati"), [] { return new client::frmGestioneDatiAllegati; });
    Register(QStringLiteral("frmDettaglioAllegatiCliFor"), [] { return new client::frmDettaglioAllegatiCliFor; });
    // The invoice-data windows continue from here to frmDatiFattureAnalizzaTrova; the first of
    // them, such as frmDatiFattureEstrai and frmDatiIVA, are registered with the VAT screens
    // above.
    Register(QStringLiteral("frmDatiIVADettagli"), [] { return new client::frmDatiIVADettagli; });
    Register(QStringLiteral("frmDatiFattureGestione"), [] { return new client::frmDatiFattureGestione; });
    Register(QStringLiteral("frmDatiFattureDettagli"), [] { return new client::frmDatiFattureDettagli; });
    Register(QStringLiteral("frmDatiFattureAnalizza"), [] { return new client::frmDatiFattureAnalizza; });
    Register(QStringLiteral("frmDatiFattureAnalizzaTrova"), [] { return new client::frmDatiFattureAnalizzaTrova; });
    // The last two entries return to the client/vat folder, like frmLiquidazioneIva. No line of
    // this list uses a result of another except around frmGestioneAziende, so the grouping serves
    // the reader only.
    Register(QStringLiteral("frmRegistriIVA"), [] { return new client::frmRegistriIVA; });
    Register(QStringLiteral("frmLibroGiornale"), [] { return new client::frmLibroGiornale; });
}

} // namespace ravo
