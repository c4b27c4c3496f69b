// Connection of the company database, library-wide state, transactions and the
// one-time conversion of an old company database.
#include "core/clsDB.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDate>
#include "runtime/ScritturaFile.h"
#include <QFile>

namespace ravo {

using namespace ravo::modComuniRavo;
using modRavoServer::cnGlobale;

namespace {

const QString kTitoloConnessione = QStringLiteral("Ravo7Server");

// Built here and thrown by the callers, so that a method used before a connection exists reports a
// database error and does not dereference a null cn.
db::DbError nonConnesso() {
    return db::DbError(3704, QStringLiteral("Operazione non consentita: nessun database aperto"));
}

// The error number as the callers read it: a 32-bit code (E_FAIL is negative).
long numeroVisibile(long n) {
    // Only values between 0x80000000 and 0xFFFFFFFF are folded to their signed form: 2147500037
    // (0x80004005) becomes -2147467259. Small positive numbers and those already negative pass
    // unchanged.
    if (n > 0x7FFFFFFFL && n <= 0xFFFFFFFFL) return long(qint32(quint32(n)));
    return n;
}

// A server name may carry its port: "host:port" or "host,port".
void separaServer(const QString& server, QString& host, int& port) {
    // The whole trimmed name is the host unless a valid port is found below. Without one, port is
    // not touched, so the caller's default stands.
    host = server.trimmed();
    // The comma is tried before the colon, and the first separator followed by a valid port ends
    // the search: "srv,1450" gives host "srv" and port 1450.
    for (QChar sep : {QLatin1Char(','), QLatin1Char(':')}) {
        const qsizetype i = host.lastIndexOf(sep);
        // A separator in first place would leave an empty host, so it is not taken as one.
        if (i > 0) {
            bool ok = false;
            const int p = host.mid(i + 1).trimmed().toInt(&ok);
            // Text after the separator that is not a number from 1 to 65535 is no port: "srv:abc"
            // stays whole as the host name.
            if (ok && p > 0 && p < 65536) {
                port = p;
                host = host.left(i).trimmed();
                return;
            }
        }
    }
}

// The refusals of a file company that the data layer names in Italian, with the file.
bool RifiutoDellArchivio(long numero) {
    using namespace db::dberr;
    // connectFailed shows the data layer's own sentence for these numbers. A new refusal that
    // already explains itself must be added here, or it is announced as an unhandled error.
    // FileLocked and WrongPassword are not listed because connectFailed has fixed texts for them.
    return numero == ForeignLog || numero == LogIncerto || numero == FileTenuto || numero == Damaged ||
           numero == ReadOnly;
}

// Quotes a table or column name for SQL, since names cannot be passed as statement parameters. A
// closing bracket inside the name is doubled so that it does not end the quoting: "a]b" becomes
// "[a]]b]".
QString bracket(const QString& name) {
    QString n = name;
    n.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Runs one statement inside its own savepoint when a transaction is open, so that a
// failure leaves the caller's transaction usable on both engines; outside one the
// statement stands by itself.
void eseguiIsolato(const db::ConnectionPtr& cn, const QString& sql) {
    // The lambda captures by reference, which is enough because the statement runs before this
    // call returns. CopiaCampoInTabella and RistrutturaPrimaNota learn of a failure by the
    // exception that comes out of here.
    modRavoServer::EseguiProtetto(cn, [&] { cn->Execute(sql); });
}

} // namespace

void clsDB::setNomeDatabase(const Variant& v) { m_nomeDatabase = vb::AsText(v); }

// Common end of both connection methods: it restores the pointer they turned into an hourglass,
// tells the user the cause and gives back false, so that a catch block can return its result
// directly. The flag server selects the wording, since the same number may call for another
// sentence on a file database. It expects abbandona() to have run already, so that no half-open
// connection is held while the message box waits.
bool clsDB::connectFailed(const RuntimeError& e, bool server, const QString& segreto) {
    MousePointerDefault();
    Beep();
    QString descr = e.Description();
    // The layer never puts a password in its text; make sure of it all the same.
    if (!segreto.isEmpty()) descr.replace(segreto, QStringLiteral("********"));
    // The folded number is only for the text; the comparisons below use the raw e.Number(), as the
    // data layer's constants are defined.
    const long numero = numeroVisibile(e.Number());
    QString msg;
    if (!server && e.Number() == db::dberr::FileLocked)
        msg = QStringLiteral("Archivi bloccati in modo esclusivo da un'altro utente o istanza.");
    else if (!server && e.Number() == db::dberr::WrongPassword)
        msg = QStringLiteral("Password del database non valida.");
    else if (!server && RifiutoDellArchivio(e.Number()))
        // The data layer's refusal says in Italian what stops the opening and what to do:
        // no unexpected error.
        msg = descr;
    else if (server && e.Number() == db::dberr::ServerUnreachable)
        msg = QStringLiteral("Codice errore: ") + QString::number(numero) + QLatin1Char(' ') + descr;
    else
        msg = QStringLiteral("Errore non gestito durante il tentativo di connessione al database ") + m_nomeDatabase +
              QChar(13) + QString::number(numero) + QLatin1Char(' ') + descr;
    MsgBox(msg, vbExclamation + vbOKOnly, kTitoloConnessione);
    return false;
}

// A failed attempt leaves no half-open connection in cn; the library-wide connection
// is released only when it is the attempt's own (a failed open never replaces the
// connection that other objects may still be using).
void clsDB::abbandona() {
    // With cn null there is nothing of this attempt to undo. That is the case when the open itself
    // failed, because the connection methods reset cn before opening.
    if (cn) {
        // Compared while cn still holds the connection; after the reset below, the two could no
        // longer be matched and the library-wide pointer would keep a closed connection.
        if (cnGlobale == cn) cnGlobale.reset();
        // An error while closing is dropped: the user must see the one that stopped the
        // connection, which the caller reports next.
        try {
            cn->Close();
        } catch (...) {
        }
    }
    cn.reset();
}

// Opens a file database. The result is false after any failure derived from std::exception, which
// has then already been shown to the user, so callers need no message of their own. With
// NonSettareParametriGlobali true, the program-wide parameters are left as they are, TipoDatabase
// included.
bool clsDB::ConnettiDatabaseJet(const Variant& NomeDatabase, const Variant& PasswordDB,
                                bool NonSettareParametriGlobali) {
    MousePointerClessidra();
    setNomeDatabase(NomeDatabase);
    const QString password = vb::AsText(PasswordDB);
    try {
        // This object's old reference goes first. If the open then throws, cn is null and
        // abbandona() leaves the library-wide connection alone.
        cn.reset();
        // A password of blanks only sets none; any other is used exactly as given.
        cn = db::Connection::OpenFile(m_nomeDatabase, vb::Trim(Variant(password)).isEmpty() ? QString() : password);
        // Published before the parameters are loaded. If loading fails, abbandona() finds the same
        // object in both places and releases both.
        cnGlobale = cn;
        if (!NonSettareParametriGlobali) ImpostaVariabiliGlobaliServer();
    } catch (const RuntimeError& e) {
        // RuntimeError is caught before std::exception, its base, so that its number survives and
        // connectFailed can choose the right sentence.
        abbandona();
        return connectFailed(e, false, password);
    } catch (const std::exception& e) {
        abbandona();
        // Any other standard exception carries no number; it is wrapped with the generic one to go
        // through the same message.
        return connectFailed(RuntimeError(db::dberr::Generic, QString::fromUtf8(e.what())), false, password);
    }
    MousePointerDefault();
    return true;
}

// The server counterpart of ConnettiDatabaseJet, with the same order of steps and the same meaning
// of the result and of NonSettareParametriGlobali. The differences are the parameters, the port
// taken out of the server name and the wording of the errors.
bool clsDB::ConnettiDatabaseSqlServer(const Variant& NomeDatabase, const Variant& NomeServer,
                                      const Variant& NomeUtenteDB, const Variant& PasswordDB,
                                      bool NonSettareParametriGlobali) {
    MousePointerClessidra();
    setNomeDatabase(NomeDatabase);
    db::ServerParams p;
    // p.port keeps the default of ServerParams when the name carries no port: "srv" changes only
    // the host, "srv:1450" sets both.
    separaServer(vb::AsText(NomeServer), p.host, p.port);
    p.database = m_nomeDatabase;
    p.user = vb::AsText(NomeUtenteDB);
    // Passed exactly as given, blanks included, while the file version treats a password of blanks
    // as none.
    p.password = vb::AsText(PasswordDB);
    try {
        cn.reset();
        cn = db::Connection::OpenServer(p);
        // One connection per program: the library-wide one is the same object.
        cnGlobale = cn;
        if (!NonSettareParametriGlobali) ImpostaVariabiliGlobaliServer();
    } catch (const RuntimeError& e) {
        abbandona();
        // The password goes along so that connectFailed can blank it out of the text, should it
        // appear there.
        return connectFailed(e, true, p.password);
    } catch (const std::exception& e) {
        abbandona();
        return connectFailed(RuntimeError(db::dberr::Generic, QString::fromUtf8(e.what())), true, p.password);
    }
    MousePointerDefault();
    return true;
}

// Refreshes the program-wide currency and decimal settings from the database just opened. Both
// connection methods call it inside their try block, so whatever it raises makes the connection
// fail as a whole.
void clsDB::ImpostaVariabiliGlobaliServer() {
    if (!cn) throw nonConnesso();
    // The loader is a replaceable function held by modFWRavo. When none is set, the settings keep
    // their present values and only the database type is updated.
    if (const auto& carica = modFWRavo::CaricaParametriGlobali()) {
        // The loader works on local copies that start from the current values. What it does not
        // fill in keeps its old value, and an error halfway leaves no global changed.
        QString valuta = modFWRavo::Valuta_di_conto, simbolo = modFWRavo::Simbolo_valuta_conto,
                descrizione = modFWRavo::Descrizione_valuta_conto, lire = modFWRavo::CodiceValuta_LIRE,
                euro = modFWRavo::CodiceValuta_EURO;
        qint16 decImporti = modFWRavo::Decimali_importi;
        double cambio = modFWRavo::Cambio_fisso_LIRE_EURO;
        Variant decCambi(modFWRavo::Decimali_Cambi), decQuantita(modFWRavo::Decimali_quantita),
            decPrezzi(modFWRavo::Decimali_prezzi_valuta_conto);
        carica(cn, valuta, simbolo, descrizione, decImporti, lire, euro, cambio, decCambi, decQuantita, decPrezzi);
        // An empty Variant counts as 0 decimals; any other value is converted by toInteger().
        auto intero = [](const Variant& v) -> qint16 { return v.isEmpty() ? qint16(0) : v.toInteger(); };
        // All three conversions come before the first assignment below, because one that raises
        // must not leave the globals half old and half new.
        const qint16 c = intero(decCambi), q = intero(decQuantita), pr = intero(decPrezzi);
        modFWRavo::Valuta_di_conto = valuta;
        modFWRavo::Simbolo_valuta_conto = simbolo;
        modFWRavo::Descrizione_valuta_conto = descrizione;
        modFWRavo::Decimali_importi = decImporti;
        modFWRavo::CodiceValuta_LIRE = lire;
        modFWRavo::CodiceValuta_EURO = euro;
        modFWRavo::Cambio_fisso_LIRE_EURO = cambio;
        modFWRavo::Decimali_Cambi = c;
        modFWRavo::Decimali_quantita = q;
        modFWRavo::Decimali_prezzi_valuta_conto = pr;
    }
    // Outside the if on purpose: the type depends on the connection, not on the loader.
    modFWRavo::TipoDatabase = cn->TipoDatabase();
}

// Never raises: each close has its own try block, so a failure of the first does not prevent the
// second, and both pointers are released in the end. The two usually hold the same connection,
// because the connection methods assign one to the other. Other objects still holding that
// connection find it closed.
void clsDB::DisconnettiDatabase() {
    try {
        if (cnGlobale) cnGlobale->Close();
    } catch (...) {
    }
    try {
        if (cn) cn->Close();
    } catch (...) {
    }
    cnGlobale.reset();
    cn.reset();
}

Variant clsDB::Begin_Transazione() {
    // The three transaction methods share this pattern: an error without a connection, failures of
    // the data layer passed on to the caller, and an empty Variant as the result, which says
    // nothing about success.
    if (!cn) throw nonConnesso();
    cn->BeginTrans();
    return Variant();
}

Variant clsDB::Commit_Transazione() {
    if (!cn) throw nonConnesso();
    // A failed commit comes out as an exception, so the caller must not take the data as saved
    // until this method has returned.
    cn->CommitTrans();
    return Variant();
}

Variant clsDB::Rollback_Transazione() {
    if (!cn) throw nonConnesso();
    cn->RollbackTrans();
    return Variant();
}

// ---- Conversion of an old company database ----

const std::vector<clsDB::CopiaCampo>& clsDB::MappaCampi() {
    // Each row is table, old column, new column, and AggiornaCampiDb runs them in this order. The
    // first one becomes UPDATE [Allegati] SET [NumNoteCredito] = [Allegati].[NumNoteAccredito].
    // Swapping the last two names would overwrite the old data with the new column. The list is
    // built at the first call and then reused.
    static const std::vector<CopiaCampo> mappa = {
        {"Allegati", "NumNoteAccredito", "NumNoteCredito"},
        {"Causali Contabili", "TipoOperativita", "OperativitaContabile"},
        {"Causali Contabili", "Serienumerazproposta", "SerieProposta"},
        {"Causali Contabili", "IndTipoQuadratura", "IndQuadratura"},
        {"Causali Contabili", "TipomovimentazIntra", "OperativitaIntra"},
        {"Causali Contabili", "GestioneRitenute", "OperativitaRitenute"},
        {"Causali Contabili", "IndCespiti", "OperativitaCespiti"},
        {"Causali Contabili", "IndGestionePartite", "OperativitaPartite"},
        {"Causali Contabili", "NRegistroIVAproposto", "RegistroIVAProposto"},
        {"Causali Contabili", "NumRegIvaCorrisp", "RegistroIVAPropostoCorr"},
        {"Causali Contabili", "FlgNonUtil", "FlagNonUtilizzata"},
        {"Causali Contabili", "IndSabelnModtrasf", "TrasferitaSabeln"},
        {"Causali Contabili", "FlagTraferQuirn", "TrasferitaQuirn"},
        {"Corrispettivi Ventilazione", "ParteFissa", "IndicatoreFisso"},
        {"Monte Acquisti Ventilazione", "ParteFissa", "IndicatoreFisso"},
        {"Monte Acquisti Ventilazione", "ImportoMonteAcquis", "ImportoMonteAcquisti"},
        {"Liquidazioni Periodiche", "MeseDiVersamento", "MeseVersamento"},
        {"Liquidazioni Periodiche", "CodAziendaDiCredi", "CodiceAziendaVersam"},
        {"Liquidazioni Periodiche", "CodiceDipendenza", "CodiceDipendenzaVersam"},
        {"Liquidazioni Periodiche", "TotIVAdebito", "TotaleIVADebito"},
        {"Liquidazioni Periodiche", "TotIVAcredito", "TotaleIVACredito"},
        {"Liquidazioni Periodiche", "UltDetraz1", "UlterioriDetrazioni1"},
        {"Liquidazioni Periodiche", "UltDetraz2", "UlterioriDetrazioni2"},
        {"Liquidazioni Periodiche", "OperattiveIntra", "OperazioniAttiveIntra"},
        {"Liquidazioni Periodiche", "OperpassiveIntra", "OperazioniPassiveIntra"},
        {"Liquidazioni Periodiche", "CompensArt38Bis", "CompensazioneArt38Bis"},
        {"Liquidazioni Periodiche", "ImponOperazOroArg", "ImponibileOroArgento"},
        {"Liquidazioni Periodiche", "IVAOperazOroArg", "IVAOroArgento"},
        {"Liquidazioni Periodiche", "VariazImpostaDeb", "VariazioniImpostaDebito"},
        {"Liquidazioni Periodiche", "VariazImpostaCred", "VariazioniImpostaCredito"},
        {"Liquidazioni Periodiche", "DebitoInferioreMin", "DebitoInferioreMinimo"},
        {"Liquidazioni Periodiche", "ImportodaVersare", "ImportoDaVersare"},
        {"Liquidazioni Periodiche", "CreditoPeriodoPrec", "CreditoPeriodoPrecedente"},
        {"Liquidazioni Periodiche", "ImpCompensato", "ImportoCompensato"},
        {"Parametri Ravo", "NumRegIvaVendite", "NumRegIVAVendite"},
        {"Parametri Ravo", "NRegIvaVenInLiq", "NumRegIVAVenditeLiq"},
        {"Parametri Ravo", "NRegIvaAcqInLiq", "NumRegIVAAcquistiLiq"},
        {"Parametri Ravo", "NRegIvaCorrScorp", "NumRegIVACorrispScorp"},
        {"Parametri Ravo", "NRegIvaCorScLiq", "NumRegIVACorrispScorpLiq"},
        {"Parametri Ravo", "NRegIvaCorVentil", "NumRegIVACorrispVentil"},
        {"Parametri Ravo", "NRegCorVentLiq", "NumRegIVACorrispVentilLiq"},
        {"Parametri Ravo", "MRegIvaSospension", "NumRegIVASospensione"},
        {"Parametri Ravo", "IndGestStoricoCon", "GestioneStoricoContabile"},
        {"Parametri Ravo", "IndGestPartiteAp", "GestionePartiteAperte"},
        {"Parametri Ravo", "IndGestLingue", "GestioneLingue"},
        {"Parametri Ravo", "IndDescSuppRegiva", "DescrizSupplemRegIVA"},
        {"Parametri Ravo", "PeriodicitaLiquidaz", "PeriodicitaLiquidazione"},
        {"Parametri Ravo", "IndMonteAcqUnico", "GestMonteAcquistiUnico"},
        {"Parametri Ravo", "GruppConto1Fornit", "GruppoConto1Fornitori"},
        {"Parametri Ravo", "GruppConto2Fornit", "GruppoConto2Fornitori"},
        {"Parametri Ravo", "GruppConto3Fornit", "GruppoConto3Fornitori"},
        {"Parametri Ravo", "GruppConto4Fornit", "GruppoConto4Fornitori"},
        {"Parametri Ravo", "GruppConto5Fornit", "GruppoConto5Fornitori"},
        {"Parametri Ravo", "GruppConto1Client", "GruppoConto1Clienti"},
        {"Parametri Ravo", "GruppConto2Client", "GruppoConto2Clienti"},
        {"Parametri Ravo", "GruppConto3Client", "GruppoConto3Clienti"},
        {"Parametri Ravo", "GruppConto4Client", "GruppoConto4Clienti"},
        {"Parametri Ravo", "GruppConto5Client", "GruppoConto5Clienti"},
        {"Parametri Ravo", "ParamCampoLibero1", "ParaRavoCampoLibero1"},
        {"Parametri Ravo", "ParamCampoLibero2", "ParaRavoCampoLibero2"},
        {"Parametri Ravo", "ParamCampoLibero3", "ParaRavoCampoLibero3"},
        {"Parametri Ravo", "ParamCampoLibero4", "ParaRavoCampoLibero4"},
        {"Parametri Ravo", "ParamCampoLibero5", "ParaRavoCampoLibero5"},
        {"Parametri Ravo", "ParamCampoLibero6", "ParaRavoCampoLibero6"},
        {"Parametri Ravo", "ParamCampoLibero7", "ParaRavoCampoLibero7"},
        {"Parametri Ravo", "ParamCampoLibero8", "ParaRavoCampoLibero8"},
        {"Parametri Ravo", "TipoRiepilCessioni", "ModalitaRiepilogoCessioni"},
        {"Parametri Ravo", "TipoRiepilAcquisti", "ModalitaRiepilogoAcquisti"},
        {"Parametri Ravo", "IndGestioneProrata", "GestioneProrataIVA"},
        {"Parametri Ravo", "Ind74ter", "IVAArt74Ter"},
        {"Parametri Ravo", "CodIva74ter", "CodIVA74Ter"},
        {"Parametri Ravo", "IndAvalstat", "IndValoreStatisticoAcquisti"},
        {"Parametri Ravo", "IndCvalstat", "IndValoreStatisticoCessioni"},
        {"Parametri Ravo", "IndDatacompiva", "GestDataCompetenzaIVA"},
        {"Parametri Ravo", "IndRiflgsuriva", "RifLibGioRegistriIVA"},
        {"Parametri Ravo", "IndOrdStampaRegiv", "IndOrdinamRegistriIVA"},
        {"Parametri Ravo", "IndAutotrasp", "IndIVAAutotrasportatori"},
        {"Parametri Ravo", "IndVers4trim", "VersamentoIVA4Trim"},
        {"Parametri Ravo", "NumFogliAutIva", "NumPagineAutoRegIVA"},
        {"Parametri Ravo", "Numfogliautlibrogior", "NumPagineAutoLibGior"},
        {"Parametri Ravo", "TipoRegLiq", "TipoRegLiquidazione"},
        {"Parametri Ravo", "NumRegLiq", "NumRegLiquidazione"},
        {"Parametri Ravo", "IndGiornalemacchina", "IndGiornMacchina"},
        {"Piano Dei Conti", "IndSottocInBilanc", "SottocontoInBilancio"},
        {"Piano Dei Conti", "IndCollegamentopirm", "CollegamentoPirm"},
        {"Piano Dei Conti", "IndCompenaiATerzi", "CompATerzi"},
        {"Piano Dei Conti", "IndiceRiclassifBil", "IndiceRicBilancio"},
        {"Piano Dei Conti", "FlagTrasferQuirn", "TrasfQuirn"},
        {"Piano Dei Conti", "IndSabelnTrasferi", "TrasfSabeln"},
        {"Piano Dei Conti", "IndSabelnQuadrat", "QuadSabeln"},
        {"Piano Dei Conti", "IndCentroDiCosto", "MovimCentriCosto"},
        {"Prima Nota", "NRegcorrXMonteacq", "RegIvaCorrMonteAcq"},
        {"Prima Nota", "FlagTrasferRavo", "TrasfRavo"},
        {"Prima Nota", "IndSabelnTrasfer", "TrasfSabeln"},
        {"Prima Nota", "FlagTrasferDortel", "TrasfDortel"},
        {"Prima Nota", "KeydocDortel", "KeyDortel"},
        {"Prima Nota", "SerieNumDocumento", "SerieDocumento"},
        {"Progressivi Azienda Ravo", "UltLiquidazioneIva", "UltimaLiquidazioneIva"},
        {"Progressivi Azienda Ravo", "ProgDareLibroGiornal", "ProgDareLibroGiornale"},
        {"Progressivi Azienda Ravo", "ProgAvereLibroGiorna", "ProgAvereLibroGiornale"},
        {"Progressivi Azienda Ravo", "CODIvaperiodoprec", "CodIvaPerPrec"},
        {"Progressivi Azienda Ravo", "NumClientiAllegati", "NumClientiInAllegato"},
        {"Progressivi Azienda Ravo", "ImpClientiAllegati", "ImpClientiInAllegato"},
        {"Progressivi Azienda Ravo", "NumFornitoriAllegati", "NumFornitoriInAllegato"},
        {"Progressivi Azienda Ravo", "ImpFornitoriAllegati", "ImpFornitoriInAllegato"},
        {"Progressivi Azienda Ravo", "NUltregistrazionepn", "UltimaRegistrazionePN"},
        {"Progressivi Azienda Ravo", "ProgXRandomizMovm", "ProgressivoXMovimenti"},
        {"Progressivi Azienda Ravo", "UltCompStoricoContab", "UltimoAzzStorico"},
        {"Progressivi Azienda Ravo", "ImpIvaXCalcAccon", "ImpIVACalcoloAcconto"},
        {"Progressivi Azienda Ravo", "AcqIntraPeriodoPr", "AcqIntraPerPrecedente"},
        {"Progressivi Azienda Ravo", "AcqIntraEsercPrec", "AcqIntraEserPrecedente"},
        {"Progressivi Azienda Ravo", "NUltRettificaintra", "UltimaRettificaIntra"},
        {"Progressivi Azienda Ravo", "ValTotImpComp", "ValoreTotImpComp"},
        {"Progressivi Azienda Ravo", "CreIvaIniUtil", "CreditoIVAInizioAnnoUt"},
        {"Progressivi Numerazione Ravo", "NumProgressivoDoc", "NumeroUltimoDoc"},
        {"Progressivi Numerazione Ravo", "DataEmissioUltDoc", "DataUltimoDoc"},
        {"Progressivi Numerazione Ravo", "NUltDocStampaBol", "NumeroUltimoDocBollato"},
        {"Progressivi Registri Iva", "ParteFissa", "IndicatoreFisso"},
        {"Progressivi Registri Iva", "TipoRecord", "IndTipoRecord"},
        {"Progressivi Registri Iva", "DataUltStampaBoll", "DataUltimaStampaBollato"},
        {"Progressivi Scadenze", "ParteFissa", "IndicatoreFisso"},
        {"Riferimenti Contabili", "CausStornoivaInded", "CausStornoIvaInded"},
        {"Riferimenti Contabili", "ScontoIvaCVendite", "SottIVACVendite"},
        {"Riferimenti Contabili", "ScontoIvaCAcquist", "SottIVACAcquisti"},
        {"Riferimenti Contabili", "ScontoIvaCScorpor", "SottIVACScorporo"},
        {"Riferimenti Contabili", "ScontoivacCorrispsc", "SottIVACCorrispSc"},
        {"Riferimenti Contabili", "ScontoIvaCSospens", "SottIVACSospensione"},
        {"Riferimenti Contabili", "ScontoAperturaBilanc", "SottAperturaBilancio"},
        {"Riferimenti Contabili", "ScontoChiusuraBilanc", "SottChiusuraBilancio"},
        {"Riferimenti Contabili", "ScontoUtilePerditaEs", "SottUtilePerditaEse"},
        {"Riferimenti Contabili", "CausaleAperturaBilan", "CausAperturaBilancio"},
        {"Riferimenti Contabili", "CausaleChiusuraBilan", "CausChiusuraBilancio"},
        {"Riferimenti Contabili", "ScontoTratte", "SottTratte"},
        {"Riferimenti Contabili", "ScontoRicevutebanca", "SottRicevuteBancarie"},
        {"Riferimenti Contabili", "ScontoAvvisi", "SottAvvisi"},
        {"Riferimenti Contabili", "CausEmisFatturaClien", "CausEmisFatturaClienti"},
        {"Riferimenti Contabili", "CausNotaAccreditoCli", "CausNotaCreditoClienti"},
        {"Riferimenti Contabili", "CausalIncassoCliente", "CausIncassoCliente"},
        {"Riferimenti Contabili", "CausaleOmaggio", "CausOmaggio"},
        {"Riferimenti Contabili", "ScontoImponibileOmag", "SottImponibileOmaggi"},
        {"Riferimenti Contabili", "ScontoIvaOmaggio", "SottIvaOmaggi"},
        {"Riferimenti Contabili", "ScontoRicaviStandard", "SottRicaviStandard"},
        {"Riferimenti Contabili", "ScontoRicaviAccessor", "SottRicaviAccessori"},
        {"Riferimenti Contabili", "ScontoRisultatoEserc", "SottRisultatoEsercizio"},
        {"Riferimenti Contabili", "CausaleAnticipiBolla", "CausAnticipiDDT"},
        {"Riferimenti Contabili", "SContoErarioRitenute", "SottErarioRitenute"},
        {"Riferimenti Contabili", "CausaliVersamRitenut", "CausVersamentoRitenute"},
        {"Riferimenti Contabili", "CausaleCorrispettivi", "CausCorrispettivi"},
        {"Riferimenti Contabili", "ScontoEsdifvend", "SottEsigDiffVend"},
        {"Riferimenti Contabili", "ScontoEsdifacqu", "SottEsigDiffAcq"},
        {"Riferimenti Contabili", "TipoContabRicaviAcc", "TipoContabRicAcc"},
        {"Riferimenti Contabili", "ScontoRicaviacc", "SottRicaviAccessori2"},
        {"Riferimenti Contabili", "ScontoRicspeseincas", "SottRicaviSpeseIncasso"},
        {"Riferimenti Contabili", "ScontoRicspesetrasp", "SottRicaviSpeseTrasporto"},
        {"Riferimenti Contabili", "ScontoRicavibolli", "SottRicaviBolli"},
        {"Riferimenti Contabili", "ContrCostiStd", "SottCostiStandard"},
        {"Riferimenti Contabili", "ContrCostoSpeseTrasp", "SottCostiSpeseTrasporto"},
        {"Riferimenti Contabili", "ContrCostoSpeseIncas", "SottCostiSpeseIncasso"},
        {"Riferimenti Contabili", "ContrCostoSpeseAcces", "SottCostiSpeseAccessori"},
        {"Riferimenti Contabili", "ContrCostoSpeseBolli", "SottCostiSpeseBolli"},
        {"Riferimenti Contabili", "ContrCostoImponOmagg", "SottCostiImponibileOmaggi"},
        {"Riferimenti Contabili", "ContrCostoIvaOmaggio", "SottCostiIvaOmaggi"},
        {"Riferimenti Contabili", "CausaleFatturaFor", "CausFatturaForn"},
        {"Riferimenti Contabili", "CausaleNotaAccFor", "CausNotaCreditoForn"},
        {"Riferimenti Contabili", "CausalePagamenFor", "CausPagamentoForn"},
        {"Riferimenti Contabili", "CausaleAnticipoFor", "CausAnticipoForn"},
        {"Riferimenti Contabili", "CausaleOmaggioFor", "CausOmaggioForn"},
        {"Riferimenti Contabili", "CausaleFattAcqCee", "CausFattAcqCee"},
        {"Riferimenti Contabili", "CausaleAnnotVendCee", "CausAnnotVenditeCee"},
        {"Riferimenti Contabili", "CausaleCostoForCee", "CausCostoFornCee"},
        {"Riferimenti Contabili", "SottocIvaAcqCee", "SottIVAAcqCee"},
        {"Riferimenti Contabili", "SottocFornitoCee", "SottFornCee"},
        {"Riferimenti Contabili", "SottocClientiCee", "SottClientiCee"},
        {"Riferimenti Contabili", "SottocCostoAcqCee", "SottCostoAcqCee"},
        {"Riferimenti Contabili", "CodiceIvaCee", "CodIvaCee"},
        {"Riferimenti Contabili", "SContoArrotonPassivi", "SottArrotondPassivi"},
        {"Riferimenti Contabili", "SContoArrotonAttivi", "SottArrotondAttivi"},
        {"Riferimenti Contabili", "SContocnvlireeuro", "SottConvLireEuro"},
        {"Riferimenti Contabili", "SContoAttivDiver", "SottAttivitaDiverse"},
        {"Riferimenti Contabili", "SContoPassiDiver", "SottPassivitaDiverse"},
        {"Riferimenti Contabili", "SContoOneriStraord", "SottOneriStraordinari"},
        {"Riferimenti Contabili", "SContoProvvStraord", "SottProventiStraordinari"},
        {"Riferimenti Contabili", "ScontoRID", "SottRID"},
        {"Tabella Azienda Ravo", "IndirizzoSedelegale", "IndirizzoSedeLegale"},
        {"Tabella Azienda Ravo", "NumTelSedeLegale", "TelefonoSedeLegale"},
        {"Tabella Azienda Ravo", "CapSedeAmministrat", "CapSedeAmmin"},
        {"Tabella Azienda Ravo", "NumTelSedeAmmin", "TelefonoSedeAmmin"},
        {"Tabella Azienda Ravo", "DataTerminePerApprov", "TermineApprovBilancio"},
        {"Tabella Azienda Ravo", "NumTelResidenza", "TelefonoResidenza"},
    };
    // A reference to the static list, valid until the program ends.
    return mappa;
}

// A fixed name, so that AggiornaCampiDb and anyone who wants to show the log afterwards agree on
// the file; only the latest run is to be found there.
QString clsDB::PercorsoLogAggiornamento() { return TempFolder() + QStringLiteral("/AggiornamentoArchivi.txt"); }

// Tells whether the conversion has already been done. A missing table, a missing row with ID 1,
// and a null or empty flag all mean "not yet", so a database that has never been marked is not an
// error.
bool clsDB::IsNuovoDBRavo() {
    // Checked first, because the SELECT below would fail on a database without this table.
    if (!modRavoServer::EsisteTabella(cn, QStringLiteral("Versione Archivi"))) return false;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1"), cn);
    bool convertito = false;
    if (!rs.Eof()) {
        // The default of false and the tests on the next line both guard toBool() against a flag
        // that was never filled in.
        const Variant v = GetValoreCampo(rs.Fields(0), Variant(false));
        convertito = !v.isNull() && !v.isEmpty() && v.toBool();
    }
    rs.Close();
    return convertito;
}

bool clsDB::SetNuovoDBRavo() {
    // Marked even after failed copies (the log names them): a second conversion would
    // copy the old columns' stale values over the current ones the program has been
    // writing since the first run.
    if (!cn) throw nonConnesso();
    db::Recordset rs;
    // Opened with an optimistic lock because the row is edited through the recordset.
    rs.Open(QStringLiteral("SELECT * FROM [Versione Archivi] WHERE [ID] = 1"), cn, db::LockType::Optimistic);
    // Without the row, one is added under ID 1, the only one IsNuovoDBRavo looks at. When it
    // exists, it is changed in place and no duplicate is made.
    if (rs.Eof()) {
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = Variant(1);
    }
    rs.Fields(QStringLiteral("NuovoDBRavo")) = Variant(true);
    rs.Update();
    rs.Close();
    return false;
}

// Copies one column over another in the same table and answers whether it worked. It does not pass
// on database errors: AggiornaCampiDb relies on this to go on with the remaining columns after a
// failure.
bool clsDB::CopiaCampoInTabella(const Variant& NomeTabella, const Variant& NomeCampoOrigine,
                                const Variant& NomeCampoDestinazione) {
    const QString tabella = vb::AsText(NomeTabella);
    const QString destinazione = vb::AsText(NomeCampoDestinazione);
    bool riuscito = true;
    try {
        // Raised inside the try block, so that a missing connection is logged and answered with
        // false like any other failure.
        if (!cn) throw nonConnesso();
        // There is no WHERE: every row of the table gets the old column's value, and a null there
        // replaces whatever the new column held. This is why the conversion must not be run again
        // once the new columns are in use.
        eseguiIsolato(cn, QStringLiteral("UPDATE ") + bracket(tabella) + QStringLiteral(" SET ") +
                              bracket(destinazione) + QStringLiteral(" = ") + bracket(tabella) + QLatin1Char('.') +
                              bracket(vb::AsText(NomeCampoOrigine)));
    } catch (...) {
        riuscito = false;
    }
    // m_log is set only while AggiornaCampiDb is running; a copy asked for by itself writes no
    // line.
    if (m_log) {
        m_log->scrivi((QStringLiteral("Aggiornamento del campo  ") + destinazione + QStringLiteral(" nella tabella ") +
                       tabella + (riuscito ? QStringLiteral(" riuscito.") : QStringLiteral(" non riuscito.")) +
                       QStringLiteral("\r\n"))
                          .toUtf8());
    }
    return riuscito;
}

// Runs all the column copies and keeps an account of them in the log. One failed copy does not
// stop the others; the result is true only when every one succeeded, and the log names those that
// did not.
bool clsDB::AggiornaCampiDb() {
    QString cartella = TempFolder();
    CreaCartella(cartella);
    const QString percorso = PercorsoLogAggiornamento();
    // Through the whole-file writer: the user reads the log as the update's account.
    ScritturaFile log(percorso);
    // The log is opened before the first copy, so that a folder that cannot be written stops the
    // conversion while the data are still untouched.
    if (!log.apri()) log.solleva();
    log.scrivi((QStringLiteral("Segnalazioni per aggiornamento DB Ravo - Data: ") +
                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n") +
                QString(64, QLatin1Char('-')) + QStringLiteral("\r\n"))
                   .toUtf8());
    // Lends the local writer to CopiaCampoInTabella, which adds one line for each column. The
    // pointer is valid only as long as this function runs.
    m_log = &log;
    bool tutte = true;
    for (const CopiaCampo& c : MappaCampi()) {
        // The copy is called before the flag is touched, so a false already recorded never skips
        // the following columns.
        if (!CopiaCampoInTabella(Variant(c.tabella), Variant(c.origine), Variant(c.destinazione))) tutte = false;
    }
    // Cleared before log goes out of scope; a later single copy would otherwise write through a
    // dangling pointer.
    m_log = nullptr;
    // cn may be null here: the copies then all failed without raising, and the log still has to be
    // completed.
    if (cn) cn->InvalidateCatalog();
    // Closed before the document is opened, so that the reader finds the complete text. An error
    // here raises even though the copies have already been made.
    if (!log.chiudi()) log.solleva();
    modRavoServer::ApriDocumento(percorso);
    return tutte;
}

// Repairs old data in two passes: nulls in certain text columns get a fixed value, then short
// numeric customer or supplier codes on VAT lines become six-digit text. The first error ends the
// work with false; what was done before stays unless the caller has a transaction to roll back.
// Running it again does no harm, because each pass selects only values not yet repaired.
bool clsDB::RistrutturaPrimaNota() {
    struct Correzione { const char* tabella; const char* colonna; QString valore; };
    const QString vuoto;
    // One row for each column to fill, with the value that replaces a null. The value of
    // Stringa10indicatori is ten characters long, with "0" in third place and blanks elsewhere;
    // its length must be kept when it is edited.
    const Correzione correzioni[] = {
        {"Prima Nota", "TipoRigaIvaNormale", vuoto}, {"Prima Nota", "IndClientefornitore", vuoto},
        {"Prima Nota", "CodClientefornitore", vuoto}, {"Prima Nota", "SerieDocumento", vuoto},
        {"Prima Nota", "CodiceIva", vuoto},           {"Prima Nota", "ContropIvaIndeduc", vuoto},
        {"Prima Nota", "IndicatoreCliFor", vuoto},    {"Prima Nota", "CodiceCliFor", vuoto},
        {"Prima Nota", "Stringa10indicatori", QStringLiteral("  0       ")},
        {"Prima Nota", "Valuta", vuoto},              {"Piano Dei Conti", "Gruppo", vuoto},
        {"Piano Dei Conti", "Conto", vuoto},          {"Piano Dei Conti", "Sottoconto", vuoto}};
    try {
        // Inside the try block, so a missing connection gives false here, not an exception as in
        // the transaction methods.
        if (!cn) throw nonConnesso();
        for (const Correzione& c : correzioni) {
            const QString tabella = bracket(QString::fromUtf8(c.tabella));
            const QString colonna = bracket(QString::fromUtf8(c.colonna));
            // The WHERE limits the change to nulls; values already present are never replaced.
            // Table and column names come from the list above, and the value is turned into an SQL
            // literal by TestoSQL.
            eseguiIsolato(cn, QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") + colonna +
                                  QStringLiteral(" = ") + TestoSQL(Variant(c.valore)) + QStringLiteral(" WHERE ") +
                                  colonna + QStringLiteral(" IS NULL"));
        }
        // VAT lines once stored the customer or supplier code as a number ("1", "0"
        // for none); the document checks and the registers read the six-digit text.
        db::Recordset rs;
        // DISTINCT gives each code once, because one UPDATE below covers all its lines. The length
        // test leaves out empty codes and those already of six digits, which need no change.
        rs.Open(QStringLiteral("SELECT DISTINCT [CodiceCliFor] FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' "
                               "AND length([CodiceCliFor]) BETWEEN 1 AND 5"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        // The codes are gathered first and the recordset closed before any update, since the
        // updates change the very column this query selects on.
        QStringList numerici;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = vb::AsText(rs.Fields(0).Value());
            bool ok = false;
            // Only the success flag matters here; the number is computed again below. A code with
            // letters, such as "AB1", fails the conversion and stays as it is.
            codice.toUInt(&ok);
            // toUInt() also accepts a leading plus sign, so "+12" is excluded separately: it is
            // not a code stored as a number.
            if (ok && !codice.contains(QLatin1Char('+'))) numerici << codice;
        }
        rs.Close();
        for (const QString& codice : numerici) {
            const uint n = codice.toUInt();
            // "12" becomes "000012" and "00512" becomes "000512", while "0" or "000" becomes empty
            // text, meaning no customer or supplier. At most five digits were selected, so six
            // places are always enough.
            const QString testo = n == 0 ? QString() : QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            // Each code is updated in a protected step of its own. Both values are passed as
            // parameters, and the old one is compared as text: "1" and "01" are separate entries
            // in the list, each with its own update, and both end as "000001".
            modRavoServer::EseguiProtetto(cn, [&] {
                cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [CodiceCliFor] = ? WHERE [TipoRigaIvaNormale] = 'I' "
                                           "AND [CodiceCliFor] = ?"),
                            {Variant(testo), Variant(codice)});
            });
        }
    } catch (...) {
        // The cause is not reported; the caller learns only that the repair did not reach its end.
        return false;
    }
    return true;
}

} // namespace ravo
