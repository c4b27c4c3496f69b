/*
 * Holds the menu as constant tables and gives captions their keyboard letters. One table lists the
 * bands with their tools, another says which window a tool name opens and of which Kind, and a
 * short list names commands without such a window. The tool name is the link between them, so it
 * has to be spelled alike in each. Letters are worked out for one list of tools at a time: letters
 * already marked are reserved first, then the other captions are matched to keys, and last the
 * marks go into copies of the captions.
 */
#include "frmMainMenu.h"
#include <QHash>
#include <QStringList>
#include <functional>

namespace ravo::frmMainMenu {

// A tool row starts with the name and the caption; its last text, where filled, is the name of a
// Popup band in this same table. These names lead from band to band: mnuContabilita points to
// popContabilità, whose mnuComunicazioniPrecedenti points to popComunicazioniPrecedenti, whose
// mnuSpesometro points to popSpesometro. The accent belongs to the band name and not to
// mnuContabilita, so neither spelling can be adapted to the other on its own.
const std::vector<BandDef>& Bande() {
    // One tool name may stand in several bands: mnuClienti is in popArchivi and in tlbAvvioVeloce,
    // with a different caption in each, and both lead to the same row of Comandi. Rights are asked
    // by band name and tool name together, so renaming either here changes which right applies. A
    // row named "|" is a separator and leaves its other texts null. As a local static the vector
    // is built once, at the first call, even if several threads arrive together.
    static const std::vector<BandDef> bande = {
    {QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar, {
        {QStringLiteral("mnuGestioneAziende"), QStringLiteral("Aziende"), QStringLiteral("Gestione aziende"), QString(), QString()},
        {QStringLiteral("mnuGestioneUtenti"), QStringLiteral("Utenti"), QStringLiteral("Gestione utenti/password"), QString(), QString()},
        {QStringLiteral("mnuGestioneCopie"), QStringLiteral("Copie"), QStringLiteral("Gestione copie"), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuGestioneStampe"), QStringLiteral("Stampe"), QStringLiteral("Gestione stampe su disco"), QString(), QString()},
        {QStringLiteral("mnuGestionePDF"), QStringLiteral("PDF"), QStringLiteral("Gestione file PDF generati"), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuDalvo"), QStringLiteral("Dalvo"), QStringLiteral("Avvio software di comunicazione con il Sistema di Interscambio (SdI)"), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuInviaMessaggio"), QStringLiteral("Gestione email"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popArchivi"), QStringLiteral("File"), BandType::Popup, {
        {QStringLiteral("mnuAzienda"), QStringLiteral("Azienda ..."), QString(), QString(), QStringLiteral("popAzienda")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuClienti"), QStringLiteral("&Clienti"), QString(), QStringLiteral("Apre archivio clienti"), QString()},
        {QStringLiteral("mnuFornitori"), QStringLiteral("&Fornitori"), QString(), QStringLiteral("Apre archivio fornitori"), QString()},
        {QStringLiteral("mnuAnagraficheComuni"), QStringLiteral("Altre anagrafiche"), QString(), QString(), QString()},
        {QStringLiteral("mnuAgenti"), QStringLiteral("Agenti"), QString(), QString(), QString()},
        {QStringLiteral("mnuGruppiCliFor"), QStringLiteral("Gruppi clienti/fornitori"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuSpedizioni"), QStringLiteral("Dati per DDT"), QString(), QString(), QString()},
        {QStringLiteral("mnuDestinazioni"), QStringLiteral("Destinazioni documenti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuBancheClienti"), QStringLiteral("Banche clienti/fornitori"), QString(), QString(), QString()},
        {QStringLiteral("mnuZone"), QStringLiteral("Zone"), QString(), QString(), QString()},
        {QStringLiteral("mnuNazioni"), QStringLiteral("Nazioni"), QString(), QString(), QString()},
        {QStringLiteral("mnuValute"), QStringLiteral("Valute"), QString(), QString(), QString()},
        {QStringLiteral("mnuPagamenti"), QStringLiteral("Pagamenti"), QString(), QString(), QString()},
        {QStringLiteral("mnuLingue"), QStringLiteral("Lingue"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuCodiciIva"), QStringLiteral("Codici IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuAnagraficaListini"), QStringLiteral("Anagrafica listini"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuPA"), QStringLiteral("Pubbliche amministrazioni"), QString(), QString(), QStringLiteral("popPA")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuTrascodifiche"), QStringLiteral("Tabelle trascodifica codici cli/for"), QString(), QString(), QString()},
    }},
    {QStringLiteral("mnuMenu"), QStringLiteral("Barra dei menu"), BandType::MenuBar, {
        {QStringLiteral("mnuArchivi"), QStringLiteral("&Archivi"), QString(), QString(), QStringLiteral("popArchivi")},
        {QStringLiteral("mnuContabilita"), QStringLiteral("Contabilità"), QString(), QString(), QStringLiteral("popContabilità")},
        {QStringLiteral("mnuAmmortamenti"), QStringLiteral("Ammortamenti"), QString(), QString(), QStringLiteral("popAmmortamenti")},
        {QStringLiteral("mnuServizi"), QStringLiteral("Servizi"), QString(), QString(), QStringLiteral("popServizi")},
        {QStringLiteral("mnuFinestre"), QStringLiteral("&Finestre"), QString(), QString(), QStringLiteral("popFinestre")},
        {QStringLiteral("mnuHelp"), QStringLiteral("&?"), QString(), QString(), QStringLiteral("popHelp")},
    }},
    {QStringLiteral("popFinestre"), QStringLiteral("Finestre"), BandType::Popup, {
        {QStringLiteral("mnuDisponiOrizzontalmente"), QStringLiteral("Disponi orizzontalmente"), QString(), QString(), QString()},
        {QStringLiteral("mnuDisponiVerticalmente"), QStringLiteral("Disponi verticalmente"), QString(), QString(), QString()},
        {QStringLiteral("mnuSovrapposte"), QStringLiteral("Sovrapposte"), QString(), QString(), QString()},
        {QStringLiteral("mnuListaFinestre"), QString(), QString(), QString(), QString()},
    }},
    {QStringLiteral("popHelp"), QStringLiteral("Help"), BandType::Popup, {
        {QStringLiteral("mnuSommario"), QStringLiteral("Manuale Ravo 7"), QString(), QString(), QString()},
        {QStringLiteral("mnuPannelloControllo"), QStringLiteral("Pannello di controllo"), QString(), QString(), QString()},
        {QStringLiteral("mnuInformazioni"), QStringLiteral("Informazioni ..."), QString(), QString(), QString()},
    }},
    {QStringLiteral("staBarraStato"), QStringLiteral("Band20"), BandType::StatusBar, {
        {QStringLiteral("lblMessaggi"), QString(), QString(), QString(), QString()},
        {QStringLiteral("lblFiller"), QString(), QString(), QString(), QString()},
        {QStringLiteral("lblData"), QString(), QString(), QString(), QString()},
        {QStringLiteral("lblAzienda"), QString(), QStringLiteral("Azienda corrente"), QString(), QString()},
        {QStringLiteral("lblCaps"), QStringLiteral("BLOC MAIUS"), QString(), QString(), QString()},
        {QStringLiteral("lblNum"), QStringLiteral("BLOC NUM"), QString(), QString(), QString()},
    }},
    {QStringLiteral("tlbAvvioVeloce"), QStringLiteral("Avvio veloce"), BandType::Toolbar, {
        {QStringLiteral("lblAvvioVeloce"), QStringLiteral("Avvio veloce"), QString(), QString(), QString()},
        {QStringLiteral("mnuClienti"), QStringLiteral("Anagrafica Clienti"), QStringLiteral("Anagrafica clienti"), QString(), QString()},
        {QStringLiteral("mnuFornitori"), QStringLiteral("Anagrafica fornitori"), QString(), QString(), QString()},
        {QStringLiteral("mnuGruppiCliFor"), QStringLiteral("Categorie clienti/fornitori"), QStringLiteral("Categoria clienti/fornitori"), QString(), QString()},
        {QStringLiteral("mnuBancheClienti"), QStringLiteral("Banche clienti/fornitori"), QString(), QString(), QString()},
        {QStringLiteral("mnuPagamenti"), QStringLiteral("Pagamenti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuPianoDeiConti"), QStringLiteral("Piano dei conti"), QString(), QString(), QString()},
        {QStringLiteral("mnuPrimaNota"), QStringLiteral("Prima Nota"), QString(), QString(), QString()},
        {QStringLiteral("mnuVisualizzaMastrini"), QStringLiteral("Visualizza mastrini"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popContabilità"), QStringLiteral("Contabilità"), BandType::Popup, {
        {QStringLiteral("mnuPianoDeiConti"), QStringLiteral("Piano dei conti"), QString(), QString(), QString()},
        {QStringLiteral("mnuCausaliContabili"), QStringLiteral("Causali contabili"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuPrimaNota"), QStringLiteral("Prima nota"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaPrimaNota"), QStringLiteral("Stampa prima nota"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuScadenze"), QStringLiteral("Scadenze"), QString(), QString(), QStringLiteral("popScadenze")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuVisualizzaMastrini"), QStringLiteral("Visualizza mastrini"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaMastrini"), QStringLiteral("Stampa mastrini"), QString(), QString(), QString()},
        {QStringLiteral("mnuBilancio"), QStringLiteral("Bilancio contabile"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuRegistriIva"), QStringLiteral("Registri IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuLiquidazioneIva"), QStringLiteral("Liquidazione IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuLibroGiornale"), QStringLiteral("Libro Giornale"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuElaborazioneFatture"), QStringLiteral("Elaborazione fatture"), QString(), QString(), QString()},
        {QStringLiteral("mnuElaborazioneScontrini"), QStringLiteral("Elaborazione scontrini"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuAzzeramentoIva"), QStringLiteral("Azzeramento progressivi IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuCambioEsercizioContabile"), QStringLiteral("Cambio esercizio contabile"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuDatiIVA"), QStringLiteral("Comunicazione dati &IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuDatiFatture"), QStringLiteral("Comunicazione dati &fatture"), QString(), QString(), QStringLiteral("popDatiFatture")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuStorico"), QStringLiteral("Storico contabile ..."), QString(), QString(), QStringLiteral("popStorico")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuComunicazioniPrecedenti"), QStringLiteral("Comunicazioni precedenti ..."), QString(), QString(), QStringLiteral("popComunicazioniPrecedenti")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuUtilitàRavo"), QStringLiteral("Utilità"), QString(), QString(), QStringLiteral("popUtilitàRavo")},
    }},
    {QStringLiteral("popAzienda"), QStringLiteral("Azienda ..."), BandType::Popup, {
        {QStringLiteral("mnuAnagraficaAzienda"), QStringLiteral("Anagrafica azienda"), QString(), QString(), QString()},
        {QStringLiteral("mnuParametriAzienda"), QStringLiteral("Parametri contabili"), QString(), QString(), QString()},
        {QStringLiteral("mnuProgressiviAzienda"), QStringLiteral("Progressivi contabili"), QString(), QString(), QString()},
        {QStringLiteral("mnuProgressiviNumerazione"), QStringLiteral("Progressivi numerazione"), QString(), QString(), QString()},
        {QStringLiteral("mnuBancheAzienda"), QStringLiteral("Banche azienda"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuTabellaRiferimenti"), QStringLiteral("Riferimenti contabili"), QString(), QString(), QString()},
        {QStringLiteral("mnuImportiFissi"), QStringLiteral("Importi fissi"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popScadenze"), QStringLiteral("Scadenze ..."), BandType::Popup, {
        {QStringLiteral("mnuScadenzario"), QStringLiteral("Scadenzario"), QString(), QString(), QString()},
        {QStringLiteral("mnuDistinteBonifici"), QStringLiteral("Distinte bonifici a fornitori"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaScadenze"), QStringLiteral("Stampa scadenze"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuEstrattoContoContabile"), QStringLiteral("Estratto conto da incassi/pagamenti collegati a prima nota"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popUtilitàRavo"), QStringLiteral("Utilità"), BandType::Popup, {
        {QStringLiteral("mnuProgressiviIva"), QStringLiteral("Progressivi registri e liquidazioni IVA"), QString(), QString(), QString()},
        {QStringLiteral("mnuRiprotocollazioneAcquisti"), QStringLiteral("Riprotocollazione acquisti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuRicostruzioneContabile"), QStringLiteral("Ricostruzione contabile"), QString(), QString(), QString()},
        {QStringLiteral("mnuManipolazionePrimaNota"), QStringLiteral("Manipolazione prima nota"), QString(), QString(), QString()},
        {QStringLiteral("mnuManipolazioneDocumenti"), QStringLiteral("Manipolazione stato fatture"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuImportExport"), QStringLiteral("Import/export ravo"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuAzzeramentoContabile"), QStringLiteral("Azzera contabilità"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popServizi"), QStringLiteral("mnuServizi"), BandType::Popup, {
        {QStringLiteral("mnuGestioneStampe"), QStringLiteral("Gestione stampe"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestionePDF"), QStringLiteral("Gestione documenti PDF"), QString(), QString(), QString()},
        {QStringLiteral("mnuInviaMessaggio"), QStringLiteral("Invia messaggio"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuGestioneAziende"), QStringLiteral("Gestione aziende"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneCopie"), QStringLiteral("Gestione copie"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneUtenti"), QStringLiteral("Gestione utenti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuParametriGenerali"), QStringLiteral("Parametri generali"), QString(), QString(), QString()},
        {QStringLiteral("mnuParametriStampa"), QStringLiteral("Parametri di stampa"), QString(), QString(), QString()},
        {QStringLiteral("mnuParametriFECodiciStandard"), QStringLiteral("Parametri per fatture elettroniche - Codici standard"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuManutenzioneArchivi"), QStringLiteral("Manutenzione archivi"), QString(), QString(), QString()},
        {QStringLiteral("mnuSql"), QStringLiteral("Esecuzione istruzioni SQL"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuDownloadAggiornamenti"), QStringLiteral("Download aggiornamenti"), QString(), QString(), QString()},
        {QStringLiteral("mnuDownloadDalvo"), QStringLiteral("Download Dalvo (ultima versione disponibile)"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popStorico"), QStringLiteral("Storico contabile ..."), BandType::Popup, {
        {QStringLiteral("mnuCompattamentoPrimaNota"), QStringLiteral("Scarica prima nota a storico ..."), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuStoricoPrimaNota"), QStringLiteral("Storico di prima nota"), QString(), QString(), QString()},
        {QStringLiteral("mnuVisualizzaStorico"), QStringLiteral("Visualizza mastrini storico di prima nota"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popAllegati"), QStringLiteral("Elenchi clienti/fornitori ..."), BandType::Popup, {
        {QStringLiteral("mnuEstraiDatiAllegati"), QStringLiteral("Estrai dati dalla contabilità"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneAllegati"), QStringLiteral("Gestisci dati elenchi cli/for"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaAllegati"), QStringLiteral("Stampa/genera file telamatico"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuStampaDoppi"), QStringLiteral("Stampa controllo Partite IVA/Codici Fiscali doppi"), QString(), QString(), QString()},
        {QStringLiteral("mnuDocumentiAllegati"), QStringLiteral("Stampa dettaglio documenti su elenchi"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popSpesometro"), QStringLiteral("Band15"), BandType::Popup, {
        {QStringLiteral("mnuEstraiDatiSpesometro"), QStringLiteral("Estrai dati spesometro"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneDatiSpesometro"), QStringLiteral("Gestione dati spesometro - estratti da prima nota"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneDatiSpesometroNoFattura"), QStringLiteral("Gestione dati spesometro - caricamento operazioni senza fattura"), QString(), QString(), QString()},
        {QStringLiteral("mnuSpesometroGeneraFile"), QStringLiteral("Stampa di controllo e generazione file telematico"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuAnalizzaFileSpesometro"), QStringLiteral("&Visualizza dati file telematico spesometro"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popAmmortamenti"), QStringLiteral("Ammortamenti"), BandType::Popup, {
        {QStringLiteral("mnuCategorieCespiti"), QStringLiteral("Categorie cespiti"), QString(), QString(), QString()},
        {QStringLiteral("mnuCausaliCespiti"), QStringLiteral("Causali cespiti"), QString(), QString(), QString()},
        {QStringLiteral("mnuCespiti"), QStringLiteral("Cespiti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuCaricamentoSaldiIniziali"), QStringLiteral("Caricamento saldi iniziali cespiti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuMovimentiCespiti"), QStringLiteral("Movimenti cespiti"), QString(), QString(), QString()},
        {QStringLiteral("mnuRecuperoCespitiMan"), QStringLiteral("Calcolo spese di manutenzione"), QString(), QString(), QString()},
        {QStringLiteral("mnuCalcoloAmmortamenti"), QStringLiteral("Calcola ammortamenti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuStampaMovimentiCespiti"), QStringLiteral("Stampa movimenti cespiti"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaSchedeCespiti"), QStringLiteral("Stampa schede contabili cespiti"), QString(), QString(), QString()},
        {QStringLiteral("mnuStampaPianoAmmortamento"), QStringLiteral("Stampa piano di ammortamento"), QString(), QString(), QString()},
        {QStringLiteral("mnuRegistroBeniAmmortizzabili"), QStringLiteral("Stampa registro beni ammortizzabili"), QString(), QString(), QString()},
        {QStringLiteral("mnuContabilizzaAmmortamenti"), QStringLiteral("Contabilizza ammortamenti"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuUtilitàAmmortamenti"), QStringLiteral("Utilità ammortamenti"), QString(), QString(), QStringLiteral("popUtilitàAmmortamenti")},
    }},
    {QStringLiteral("popUtilitàAmmortamenti"), QStringLiteral("Utilità ammortamenti"), BandType::Popup, {
        {QStringLiteral("mnuAzzeraCespiti"), QStringLiteral("Azzeramento cespiti"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popPA"), QStringLiteral("Pubbliche amministrazioni"), BandType::Popup, {
        {QStringLiteral("mnuPAContratti"), QStringLiteral("Contratti pubblica amministrazione"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popDatiFatture"), QStringLiteral("Trasmissione dati fatture (dal 2017)"), BandType::Popup, {
        {QStringLiteral("mnuEstraiDatiFatture"), QStringLiteral("Estrazione dati fatture"), QString(), QString(), QString()},
        {QStringLiteral("mnuGestioneDatiFatture"), QStringLiteral("Gestione dati fatture (estratti da prima nota)"), QString(), QString(), QString()},
        {QStringLiteral("mnuGeneraFileDatiFatture"), QStringLiteral("Generazione file telematico"), QString(), QString(), QString()},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuAnalizzaFileDatiFatture"), QStringLiteral("&Visualizza dati file telematico 'Dati fatture'"), QString(), QString(), QString()},
    }},
    {QStringLiteral("popComunicazioniPrecedenti"), QStringLiteral("Comunicazioni precedenti"), BandType::Popup, {
        {QStringLiteral("mnuAllegatiCliFor"), QStringLiteral("Elenchi clienti/fornitori ..."), QString(), QString(), QStringLiteral("popAllegati")},
        {QStringLiteral("|"), {}, {}, {}, {}},
        {QStringLiteral("mnuSpesometro"), QStringLiteral("Spesometro 2.0"), QString(), QString(), QStringLiteral("popSpesometro")},
    }},
    };
    // The vector is static and const, so the reference and pointers to its rows stay valid until
    // static objects are destroyed at program exit.
    return bande;
}

namespace {

// The letter a caption marks with "&" ("&&" is a plain "&"), or none.
QChar letteraMarcata(const QString& caption) {
    // The bound i + 1 < size keeps the read of the following character in range, so an "&" at the
    // very end marks nothing. The size is signed, so an empty caption just skips the loop.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        // The first mark decides. The letter is lowered because keys are compared in lower case:
        // "Comunicazione dati &IVA" gives i, and "&?" gives the question mark, which lowering
        // leaves alone.
        if (caption.at(i + 1) != QLatin1Char('&')) return caption.at(i + 1).toLower();
        // Steps over the second half of "&&". Otherwise that "&" would be read as a mark of its
        // own, and "A&&B" would give b instead of nothing.
        ++i;
    }
    // A null QChar means that the caption marks no letter; the caller tests for it with isNull.
    return {};
}

// A word starts at the first character or after anything that is neither letter nor digit, so the
// f in "cli/for" and the 0 in "2.0" count as initials. Accented letters are letters here and do
// not split a word. Index i has to lie between 0 and the length of t, because the character before
// it is read without a range test.
bool inizioParola(const QString& t, qsizetype i) { return i == 0 || !t.at(i - 1).isLetterOrNumber(); }

// The keys a caption may answer to, the initials of its words first.
QString candidate(const QString& caption) {
    // Two lists keep the order of preference, each in the order of the caption. "Piano dei conti"
    // collects p, d, c as initials and i, a, n, o, e, t as the rest, which gives "pdcianoet".
    QString iniziali, altre;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i).toLower();
        // Only ASCII letters, digits and "?" can become keys. The à of "Contabilità" is a letter
        // to Qt, but its code is 224 and so above the limit of 128; blanks, dots and "&" drop out
        // as well.
        const bool tasto = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('?');
        // A letter is taken at its first appearance, and that place decides its list. In "Banche
        // azienda" the a is met inside "Banche" and stays among the rest although a later word
        // begins with it, so the result is "banchezid". The mark can still end up under that later
        // word, because CaptionConAcceleratori searches the caption again when it places it.
        if (!tasto || iniziali.contains(c) || altre.contains(c)) continue;
        (inizioParola(caption, i) ? iniziali : altre) += c;
    }
    // Comes out empty for a caption without usable characters, such as the empty one of
    // mnuListaFinestre, and such an item then takes no part in the matching.
    return iniziali + altre;
}

} // namespace

// Matches items to keys with augmenting paths, so that as many captions as possible get a letter.
// For the rows of popFinestre, "&Disponi orizzontalmente" takes d, "Disponi &verticalmente" finds
// d held and takes v, "&Sovrapposte" takes s, and the empty caption stays empty. The letters given
// out differ from each other and from the marked ones only within the list passed in; another band
// may use them again.
std::vector<QString> CaptionConAcceleratori(const std::vector<ToolDef>& tools) {
    const size_t n = tools.size();
    std::vector<QString> candidati(n);
    // Starts out as null characters, which mean that no mark is to be inserted. Together with
    // titolare it records the matching from both sides: titolare leads from a key to its item,
    // scelta from an item to its key.
    std::vector<QChar> scelta(n);
    // Key -> the item holding it; the letters the captions mark are nobody's to take.
    QHash<QChar, int> titolare;
    // Negative, so it can never be mistaken for the index of an item that holds a key.
    constexpr int kFissa = -1;
    // Runs over all rows before any key is given out, because a marked letter may stand far down
    // the list. In popContabilità the i of "Comunicazione dati &IVA" comes many rows after "Piano
    // dei conti", which could otherwise be given that letter.
    for (size_t i = 0; i < n; ++i) {
        // A caption with a mark of its own gets no candidates, so its text comes back unchanged.
        // If two captions mark the same letter, both keep it, as the second insert only writes
        // kFissa again. Separators are left without candidates too.
        if (const QChar c = letteraMarcata(tools[i].caption); !c.isNull()) titolare.insert(c, kFissa);
        else if (tools[i].name != QLatin1String("|")) candidati[i] = candidate(tools[i].caption);
    }
    // The answer for a key that titolare does not contain, distinct from kFissa and from any
    // index. Reading with titolare[c] instead would insert a 0, and that is the index of the first
    // item.
    constexpr int kLibera = -2;
    // The first free key of the item; when all are taken, an earlier item moves to
    // another of its own keys to make room (so that as many items as the captions
    // allow get a key).
    std::function<bool(int, QString&)> assegna = [&](int i, QString& visti) {
        // The index comes from the loop over the items or from titolare, so it is in range. When
        // the call returns true, item i holds a key. When it returns false, only visti has grown
        // while titolare and scelta are as before, so a failed search costs no other item its key.
        const QString& mie = candidati[size_t(i)];
        // Writes both sides of the match together. When an item moves, its old key still points to
        // it in titolare until the call one level up takes that key with its own prendi; the two
        // sides agree again once the outermost call returns.
        const auto prendi = [&](QChar c) {
            titolare.insert(c, i);
            scelta[size_t(i)] = c;
            return true;
        };
        // Looks for a free key before disturbing another item, in the order set by candidate, so
        // initials win. In mnuMenu, "Ammortamenti" finds its a reserved by "&Archivi" and takes m,
        // which gives "A&mmortamenti".
        for (const QChar c : mie)
            if (!visti.contains(c) && titolare.value(c, kLibera) == kLibera) return prendi(c);
        // Reached only when none of the item's keys is free. With the captions "Ab" and "A", the
        // first takes a. The second knows no other key, so the first is asked to move and takes b,
        // and the second gets a: "A&b" and "&A".
        for (const QChar c : mie) {
            const int t = titolare.value(c, kLibera);
            // Skips keys already tried in this search and letters marked in a caption, which have
            // no item that could move. Whatever passes has a real index in t, since the loop above
            // would have taken a free key; the recursive call relies on this when it indexes
            // candidati.
            if (visti.contains(c) || t == kFissa) continue;
            // Has to be noted before the recursion. The holder of c looks through its own keys, c
            // among them, and without this entry it would ask itself to give up c again and again.
            // Each level adds one new key to visti, so the depth is limited by the number of
            // different keys.
            visti += c;
            // The holder settles on its new key first, and only then is c rewritten to item i. If
            // the holder finds nothing, no match has changed and the next key is tried.
            if (assegna(t, visti)) return prendi(c);
        }
        // No chain of moves frees a key. For the item that started the search this means a caption
        // without a mark; for a holder asked to move, that it keeps the key it has.
        return false;
    };
    // Rows are served from the top, so an upper row has the first pick, but a later one may still
    // push it to another of its keys. An item that has once received a key always keeps one,
    // because a move only exchanges it.
    for (size_t i = 0; i < n; ++i) {
        // Empty again for each item, as it records the keys tried in one search only. Entries left
        // from an earlier row would block keys whose holders could move by now.
        QString visti;
        // Marked captions, separators and captions without usable characters are passed over here.
        // The result of the call is not needed, since an item that stays without a key still has a
        // null character in scelta.
        if (!candidati[i].isEmpty()) assegna(int(i), visti);
    }
    std::vector<QString> out;
    for (size_t i = 0; i < n; ++i) {
        // A copy, so the rows passed in keep their plain captions and a second call with them
        // gives the same result.
        QString caption = tools[i].caption;
        if (const QChar c = scelta[i]; !c.isNull()) {
            // Under the initial of a word when the key is one, else its first place.
            qsizetype dove = -1;
            // Takes the earliest place of the letter, then gives it up for the first place where
            // the letter starts a word, and stops there. For the key a in "Banche azienda", dove
            // goes from 1 to 7 and the result is "Banche &azienda". For m in "Ammortamenti" no
            // word starts with the letter, so dove stays at 1.
            for (qsizetype k = 0; k < caption.size() && (dove < 0 || !inizioParola(caption, dove)); ++k)
                if (caption.at(k).toLower() == c && (dove < 0 || inizioParola(caption, k))) dove = k;
            // By now dove is no longer -1, because the key was drawn from this same caption by
            // candidate, which lowers its characters in the same way. The mark goes in front of
            // the letter it belongs to.
            caption.insert(dove, QLatin1Char('&'));
        }
        // Added for each row, with or without a mark and for separators too, so that entry i of
        // the result belongs to tools[i].
        out.push_back(caption);
    }
    return out;
}

// Several commands can share a window: mnuClienti and mnuFornitori both name frmClientiFornitori,
// and mnuPianoDeiConti and mnuPianoConti both name frmPianoContiAv. A window name therefore does
// not identify a command. Tools that only lead to another band, such as mnuScadenze or mnuStorico,
// have no row here.
const std::vector<ComandoDef>& Comandi() {
    // Rows are found by tool name alone, without the band, so a status bar label such as
    // lblAzienda can have a row just like a menu entry. The order of the rows matters only if a
    // command were entered twice, as the search stops at the first match.
    static const std::vector<ComandoDef> comandi = {
    {QStringLiteral("mnuAnagraficheComuni"), QStringLiteral("frmAnagraficheComuni"), Kind::Child},
    {QStringLiteral("mnuClienti"), QStringLiteral("frmClientiFornitori"), Kind::Child},
    {QStringLiteral("mnuFornitori"), QStringLiteral("frmClientiFornitori"), Kind::Child},
    {QStringLiteral("mnuAgenti"), QStringLiteral("frmAgenti"), Kind::Child},
    {QStringLiteral("mnuGruppiCliFor"), QStringLiteral("frmGruppiCliFor"), Kind::Child},
    {QStringLiteral("mnuDestinazioni"), QStringLiteral("frmSedi"), Kind::Child},
    {QStringLiteral("mnuSpedizioni"), QStringLiteral("frmSpedizioni"), Kind::Child},
    {QStringLiteral("mnuBancheClienti"), QStringLiteral("frmBanche"), Kind::Child},
    {QStringLiteral("mnuLingue"), QStringLiteral("frmLingue"), Kind::Child},
    {QStringLiteral("mnuCodiciIva"), QStringLiteral("frmCodiciIva"), Kind::Child},
    {QStringLiteral("mnuNazioni"), QStringLiteral("frmNazioni"), Kind::Child},
    {QStringLiteral("mnuAnagraficaAzienda"), QStringLiteral("frmAnagraficaAzienda"), Kind::Child},
    {QStringLiteral("mnuParametriAzienda"), QStringLiteral("frmParametriAzienda"), Kind::Child},
    {QStringLiteral("mnuProgressiviAzienda"), QStringLiteral("frmProgressiviAzienda"), Kind::Child},
    {QStringLiteral("mnuProgressiviNumerazione"), QStringLiteral("frmProgressiviNumerazione"), Kind::Child},
    {QStringLiteral("mnuBancheAzienda"), QStringLiteral("frmBancheAzienda"), Kind::Child},
    {QStringLiteral("mnuTabellaRiferimenti"), QStringLiteral("frmTabellaRiferimenti"), Kind::Child},
    {QStringLiteral("mnuImportiFissi"), QStringLiteral("frmImportiFissi"), Kind::Child},
    {QStringLiteral("mnuValute"), QStringLiteral("frmValute"), Kind::Child},
    {QStringLiteral("mnuZone"), QStringLiteral("frmZone"), Kind::Child},
    {QStringLiteral("mnuPagamenti"), QStringLiteral("frmPagamenti"), Kind::Child},
    {QStringLiteral("mnuAnagraficaListini"), QStringLiteral("frmAnagraficaListini"), Kind::Child},
    {QStringLiteral("mnuPAContratti"), QStringLiteral("frmPAContratti"), Kind::Child},
    {QStringLiteral("mnuCausaliContabili"), QStringLiteral("frmCausaliContabiliAv"), Kind::Child},
    {QStringLiteral("mnuPianoDeiConti"), QStringLiteral("frmPianoContiAv"), Kind::Child},
    {QStringLiteral("mnuPianoConti"), QStringLiteral("frmPianoContiAv"), Kind::Child},
    {QStringLiteral("mnuPrimaNota"), QStringLiteral("frmPrimaNota"), Kind::Child},
    {QStringLiteral("mnuStampaPrimaNota"), QStringLiteral("frmStampaPrimaNota"), Kind::Child},
    {QStringLiteral("mnuScadenzario"), QStringLiteral("frmScadenze"), Kind::Child},
    {QStringLiteral("mnuSaldaconto"), QStringLiteral("frmSaldaconto"), Kind::Child},
    {QStringLiteral("mnuDistinteBonifici"), QStringLiteral("frmDistinteBonifici"), Kind::Child},
    {QStringLiteral("mnuStampaScadenze"), QStringLiteral("frmStampaScadenze"), Kind::Child},
    {QStringLiteral("mnuEstrattoContoContabile"), QStringLiteral("frmEstrattoContoContabile"), Kind::Child},
    {QStringLiteral("mnuVisualizzaMastrini"), QStringLiteral("frmVisualizzaMastrini"), Kind::Child},
    {QStringLiteral("mnuStampaMastrini"), QStringLiteral("frmStampaMastrini"), Kind::Child},
    {QStringLiteral("mnuBilancio"), QStringLiteral("frmBilancio"), Kind::Child},
    {QStringLiteral("mnuLibroGiornale"), QStringLiteral("frmLibroGiornale"), Kind::Child},
    {QStringLiteral("mnuRegistriIva"), QStringLiteral("frmRegistriIVA"), Kind::Child},
    {QStringLiteral("mnuGestioneDatiFatture"), QStringLiteral("frmDatiFattureGestione"), Kind::Child},
    {QStringLiteral("mnuGeneraFileDatiFatture"), QStringLiteral("frmDatiFattureGeneraFile"), Kind::Child},
    {QStringLiteral("mnuAnalizzaFileDatiFatture"), QStringLiteral("frmDatiFattureAnalizza"), Kind::Child},
    {QStringLiteral("mnuGestioneDatiSpesometro"), QStringLiteral("frmSpesometroGestione"), Kind::Child},
    {QStringLiteral("mnuGestioneDatiSpesometroNoFattura"), QStringLiteral("frmSpesometroGestioneNoFattura"), Kind::Child},
    {QStringLiteral("mnuSpesometroGeneraFile"), QStringLiteral("frmSpesometroGeneraFile"), Kind::Child},
    {QStringLiteral("mnuAnalizzaFileSpesometro"), QStringLiteral("frmSpesometroAnalizza"), Kind::Child},
    {QStringLiteral("mnuGestioneAllegati"), QStringLiteral("frmGestioneDatiAllegati"), Kind::Child},
    {QStringLiteral("mnuStampaAllegati"), QStringLiteral("frmAllegatiCliForStampa"), Kind::Child},
    {QStringLiteral("mnuProgressiviIva"), QStringLiteral("frmProgressiviIva"), Kind::Child},
    {QStringLiteral("mnuRiprotocollazioneAcquisti"), QStringLiteral("frmRiprotocollazioneAcquisti"), Kind::Child},
    {QStringLiteral("mnuStoricoPrimaNota"), QStringLiteral("frmStoricoPrimaNota"), Kind::Child},
    {QStringLiteral("mnuVisualizzaStorico"), QStringLiteral("frmVisualizzaStorico"), Kind::Child},
    {QStringLiteral("mnuCategorieCespiti"), QStringLiteral("frmCespitiCategorie"), Kind::Child},
    {QStringLiteral("mnuCausaliCespiti"), QStringLiteral("frmCausaliCespiti"), Kind::Child},
    {QStringLiteral("mnuCespiti"), QStringLiteral("frmCespiti"), Kind::Child},
    {QStringLiteral("mnuCaricamentoSaldiIniziali"), QStringLiteral("frmCespitiSaldiIniziali"), Kind::Child},
    {QStringLiteral("mnuMovimentiCespiti"), QStringLiteral("frmCespitiMovimenti"), Kind::Child},
    {QStringLiteral("mnuRecuperoCespitiMan"), QStringLiteral("frmCespitiSpeseMan"), Kind::Child},
    {QStringLiteral("mnuStampaMovimentiCespiti"), QStringLiteral("frmCespitiStampaMovimenti"), Kind::Child},
    {QStringLiteral("mnuStampaSchedeCespiti"), QStringLiteral("frmCespitiStampaSchede"), Kind::Child},
    {QStringLiteral("mnuStampaPianoAmmortamento"), QStringLiteral("frmStampaPianoAmm"), Kind::Child},
    {QStringLiteral("mnuRegistroBeniAmmortizzabili"), QStringLiteral("frmCespitiRegistro"), Kind::Child},
    {QStringLiteral("mnuContabilizzaAmmortamenti"), QStringLiteral("frmCespitiContabilizza"), Kind::Child},
    {QStringLiteral("mnuSql"), QStringLiteral("frmSql"), Kind::Child},
    {QStringLiteral("mnuTrascodifiche"), QStringLiteral("frmTrascodifiche"), Kind::Dialog},
    {QStringLiteral("mnuLiquidazioneIva"), QStringLiteral("frmLiquidazioneIva"), Kind::Dialog},
    {QStringLiteral("mnuDatiIVA"), QStringLiteral("frmDatiIVA"), Kind::Dialog},
    {QStringLiteral("mnuEstraiDatiFatture"), QStringLiteral("frmDatiFattureEstrai"), Kind::Dialog},
    {QStringLiteral("mnuEstraiDatiSpesometro"), QStringLiteral("frmSpesometroEstraiDati"), Kind::Dialog},
    {QStringLiteral("mnuEstraiDatiAllegati"), QStringLiteral("frmAllegatiCliForEstraiDati"), Kind::Dialog},
    {QStringLiteral("mnuStampaDoppi"), QStringLiteral("frmAllegatiCercaDoppi"), Kind::Dialog},
    {QStringLiteral("mnuDocumentiAllegati"), QStringLiteral("frmAllegatiCliForProgressivi"), Kind::Dialog},
    {QStringLiteral("mnuAzzeramentoIva"), QStringLiteral("frmAzzeramentoIva"), Kind::Dialog},
    {QStringLiteral("mnuCambioEsercizioContabile"), QStringLiteral("frmCambioEsercizio"), Kind::Dialog},
    {QStringLiteral("mnuElaborazioneFatture"), QStringLiteral("frmElaborazioneFatture"), Kind::Dialog},
    {QStringLiteral("mnuManipolazionePrimaNota"), QStringLiteral("frmManipolazionePrimaNota"), Kind::Dialog},
    {QStringLiteral("mnuRicostruzioneContabile"), QStringLiteral("frmRicostruzioneContabile"), Kind::Dialog},
    {QStringLiteral("mnuImportExport"), QStringLiteral("frmExportRavo"), Kind::Dialog},
    {QStringLiteral("mnuAzzeramentoContabile"), QStringLiteral("frmAzzeramentoContabile"), Kind::Dialog},
    {QStringLiteral("mnuCompattamentoPrimaNota"), QStringLiteral("frmCompattamentoPrimaNota"), Kind::Dialog},
    {QStringLiteral("mnuManipolazioneDocumenti"), QStringLiteral("frmManipolazioneDocumenti"), Kind::Dialog},
    {QStringLiteral("mnuElaborazioneScontrini"), QStringLiteral("frmElaborazioneScontrini"), Kind::Dialog},
    {QStringLiteral("mnuCalcoloAmmortamenti"), QStringLiteral("frmCespitiCalcoloAmm"), Kind::Dialog},
    {QStringLiteral("mnuAzzeraCespiti"), QStringLiteral("frmCespitiAzzeramento"), Kind::Dialog},
    {QStringLiteral("mnuInviaMessaggio"), QStringLiteral("frmMessaggioEmail"), Kind::Dialog},
    {QStringLiteral("mnuGestioneUtenti"), QStringLiteral("frmUtenti"), Kind::Dialog},
    {QStringLiteral("mnuParametriStampa"), QStringLiteral("frmKelmoParametri"), Kind::Dialog},
    {QStringLiteral("mnuParametriGenerali"), QStringLiteral("frmParametriGenerali"), Kind::Dialog},
    {QStringLiteral("mnuParametriFECodiciStandard"), QStringLiteral("frmParametriFECodiciStandard"), Kind::Dialog},
    {QStringLiteral("mnuInformazioni"), QStringLiteral("frmAbout"), Kind::Dialog},
    {QStringLiteral("mnuGestioneAziende"), QStringLiteral("frmGestioneAziende"), Kind::Dialog},
    {QStringLiteral("lblAzienda"), QStringLiteral("frmGestioneAziende"), Kind::Dialog},
    {QStringLiteral("mnuGestioneCopie"), QStringLiteral("frmCopie"), Kind::Dialog},
    {QStringLiteral("mnuManutenzioneArchivi"), QStringLiteral("frmManutenzioneArchivi"), Kind::Dialog},
    {QStringLiteral("mnuDownloadAggiornamenti"), QStringLiteral("frmDownloadAggiornamenti"), Kind::Dialog},
    };
    return comandi;
}

// Compares the exact name, including case. The pointer leads into the static table, so it stays
// valid after the call and is not the caller's to delete. For example, mnuSql gives the row with
// frmSql and Kind::Child, while mnuDalvo, mnuScadenze and "|" give nullptr.
const ComandoDef* Comando(const QString& nome) {
    // The reference matters: with a copy in c, the address returned would be that of a local
    // variable that ends with the loop.
    for (const ComandoDef& c : Comandi())
        if (c.comando == nome) return &c;
    // Null says only that no window is listed for the name. The commands in AltreAzioni end here
    // as well, so a caller has to test the pointer and look there too before it treats a name as
    // unknown.
    return nullptr;
}

// These commands stand as tools in the bands but have no row in Comandi, so Comando gives nullptr
// for each of them. The two lists do not overlap, and together they tell a command that does
// something from a tool that only opens a band or shows text.
const QStringList& AltreAzioni() {
    // The names have to match those in Bande letter for letter. A misspelt one would still compile
    // and would simply never be found.
    static const QStringList azioni = {
        QStringLiteral("mnuGestioneStampe"), QStringLiteral("mnuGestionePDF"), QStringLiteral("mnuDalvo"),
        QStringLiteral("mnuDownloadDalvo"), QStringLiteral("mnuDisponiOrizzontalmente"),
        QStringLiteral("mnuDisponiVerticalmente"), QStringLiteral("mnuSovrapposte"), QStringLiteral("mnuSommario"),
        QStringLiteral("mnuPannelloControllo")};
    return azioni;
}

} // namespace ravo::frmMainMenu
