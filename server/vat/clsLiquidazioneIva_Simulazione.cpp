// clsLiquidazioneIva: the trial settlement run. It works the settlement of a month,
// a quarter or a year out of the VAT lines of the journal, register by register,
// into two work files (the register sections, then the summary and the settlement)
// which become the paginated print; it writes only its own work tables.
#include "clsLiquidazioneIva.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QTemporaryFile>
#include "runtime/ScritturaFile.h"
#include <memory>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

const QString kTitoloSimulazione = QStringLiteral("Stampa liquidazione iva in simulazione");
const QString kTitoloErrore = QStringLiteral("Liquidazione IVA in simulazione");
const QString kRiepilogo = QStringLiteral("Riepilogo liquidazione iva");
const QString kOltreIlLimite =
    QStringLiteral(" non verrà liquidato: di indice superiore al numero di registri da portare in liquidazione");
constexpr int kRighePaginaMinime = 12;

void Avviso(const QString& testo, const QString& titolo) {
    mcs::MousePointerDefault();
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}


// The prefix names tables in statements: only letters, digits and "_" may pass.
QString PrefissoTabelle(const Variant& v) {
    const QString t = vb::AsText(v);
    for (const QChar c : t)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'))))
            throw RuntimeError(err::InvalidProcedureCall,
                               QStringLiteral("Prefisso delle tabelle di lavoro non valido: ") + t);
    return t;
}

// The register type by its numeric value; -1 when the text is no whole number.
int TipoRegistro(const QString& testo) {
    const Variant v(testo);
    if (testo.isEmpty() || !vb::IsNumeric(v)) return -1;
    const double d = v.toDouble();
    return d == double(int(d)) ? int(d) : -1;
}

} // namespace

// A work file of the run under the program's Temp folder, with a name of its own
// so that two runs never share one; removed when the run ends, also on failure.
class clsLiquidazioneIva::FileLavoro {
public:
    // The temporary file gives the name and the removal; the lines go through the
    // checked writer (a full disk stops the run).
    explicit FileLavoro(const QString& modello) : m_file(TempFolder() + QLatin1Char('/') + modello) {
        m_file.setAutoRemove(true);
        if (!m_file.open())
            throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + TempFolder());
        m_file.close();
        m_righe = std::make_unique<ScritturaFile>(m_file.fileName(), ScritturaFile::Modo::Tronca);
        if (!m_righe->apri()) m_righe->solleva();
    }
    void Riga(const QString& testo) {
        if (!m_righe) Chiuso();
        if (!m_righe->scrivi(testo.toUtf8() + "\r\n")) m_righe->solleva();
    }
    void Chiudi() {
        if (!m_righe) return;
        if (!m_righe->chiudi()) m_righe->solleva();
        m_righe.reset();
    }
    void Elimina() {
        m_righe.reset();
        mcs::CancellaFileSeEsiste(m_file.fileName());
    }
    QString Percorso() const { return m_file.fileName(); }

private:
    [[noreturn]] void Chiuso() const {
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di scrittura: ") + m_file.fileName());
    }
    QTemporaryFile m_file;
    std::unique_ptr<ScritturaFile> m_righe;
};

void clsLiquidazioneIva::Scrivi1(const QString& riga) { m_file1->Riga(riga); }
void clsLiquidazioneIva::Scrivi2(const QString& riga) { m_file2->Riga(riga); }

bool clsLiquidazioneIva::LiquidazioneIvaSimulazione(ParametriLiquidazioneSimulazione& p) {
    m_bollata = nullptr;
    m_titoloAvvisi = kTitoloSimulazione;
    m_titoloErrore = kTitoloErrore;
    return Esegui(p);
}

bool clsLiquidazioneIva::LiquidazioneIvaBollata(ParametriLiquidazioneBollata& p) {
    m_titoloAvvisi = QStringLiteral("Stampa liquidazione iva");
    m_titoloErrore = QStringLiteral("Liquidazione IVA");
    m_bollata = &p;
    const bool esito = Esegui(p);
    m_bollata = nullptr;
    return esito;
}

bool clsLiquidazioneIva::Esegui(ParametriLiquidazioneSimulazione& p) {
    bool tabelle = false, transazione = false;
    std::unique_ptr<FileLavoro> file1, file2, paginato, unito;
    AvvisoDatiIva.clear();
    m_esclusi.clear();
    try {
        // Refused before any file: the pages could not hold the heading and the footer.
        if (mcs::ConvertiInLong(p.avar_RighePagina) < kRighePaginaMinime) {
            Avviso(QStringLiteral("Il numero di righe per pagina deve essere almeno 12."), m_titoloAvvisi);
            return false;
        }
        if (!p.objProgressiviAzienda || !p.objImportiFissi || !p.objRegistriIva)
            throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
        m_prefisso = PrefissoTabelle(p.avar_PrefissoTabelleTmp);

        QString temp = TempFolder();
        mcs::CreaCartella(temp);
        PeriodoLiquidazione(p.avar_Mese, p.avar_Anno, p.avar_RegimeIva, m_primoGiorno, m_ultimoGiorno);
        const int mese = int(mcs::ConvertiInCurrency(p.avar_Mese).toDouble());
        m_indTipoRecord = mese == 13 ? QStringLiteral("R") : QStringLiteral("D");
        // Read before the carry-overs it covers: a settlement another workstation
        // stores after this point is seen by the final phase, under its lock.
        if (Bollato()) m_impronta = ImprontaProgressivi(false);
        CaricaProgressiviLiquidazioneIva(*p.objProgressiviAzienda);
        Carica_ImportiFissi(*p.objImportiFissi);
        Carica_ImportiFissi2(*p.objImportiFissi);
        if (Bollato() && PeriodoGiaLiquidato()) return false;
        if (Bollato() && RegistriNonStampati(p)) return false;
        TotaleIvaDifferitaVendite = TotaleIvaDifferitaAcquisti = PlafondUtilizzato = PlafondAnniPrecedenti =
            TotaleIvaVentilazione = Currency();
        Riepilogo = {};
        m_plafond.clear();
        m_descrizioni.clear();

        tabelle = true;
        CreaRiepilogoLiquidazione();
        const std::vector<Registro> elenco =
            m_bollata ? ElencoRegistriIvaBollata(mese == 13) : ElencoRegistriIva(m_primoGiorno, m_ultimoGiorno);
        if (elenco.empty()) {
            Avviso(QStringLiteral("Nessun dato da stampare."), m_titoloAvvisi);
            // The final settlement goes on to its final phase without a print.
            if (!m_bollata) return false;
            // Left to us: a final run with nothing to settle stores nothing.
            cn->BeginTrans();
            return true;
        }

        file1 = std::make_unique<FileLavoro>(QStringLiteral("liqiva-XXXXXX.tmp"));
        file2 = std::make_unique<FileLavoro>(QStringLiteral("toliqiva-XXXXXX.tmp"));
        m_file1 = file1.get();
        m_file2 = file2.get();
        for (const Registro& r : elenco) SmistaRegistro(r, p);
        RiepilogoECalcolo(p);

        file2->Chiudi();
        file1->Chiudi();
        paginato = std::make_unique<FileLavoro>(QStringLiteral("toliqiva-XXXXXX.txt"));
        paginato->Chiudi();
        const bool numerata = m_bollata && vb::CBool(m_bollata->avar_NumerazionePagine);
        if (numerata) {
            if (!m_bollata->objNumerazioneFogli)
                throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
            unito = std::make_unique<FileLavoro>(QStringLiteral("~toliqiva-XXXXXX.tmp"));
            unito->Chiudi();
            ComponiStampaLiquidazione(file1->Percorso(), file2->Percorso(), paginato->Percorso(), p, unito->Percorso());
            m_improntaLibro = ImprontaLibro(m_bollata->TipoRegLiquidazione, m_bollata->NumRegLiquidazione,
                                            m_bollata->avar_Anno, false);
            auto& b = *m_bollata;
            NumeraStampaLiquidazione(unito->Percorso(), vb::AsText(p.nomeFile), *b.objNumerazioneFogli, b.TipoRegLiquidazione,
                                     b.NumRegLiquidazione, p.avar_Anno, p.avar_RighePagina, b.clientID, b.hWnd,
                                     m_contatore);
            unito->Elimina();
        } else {
            ComponiStampaLiquidazione(file1->Percorso(), file2->Percorso(), paginato->Percorso(), p);
        }
        file1->Elimina();
        file2->Elimina();
        paginato->Elimina();
        m_file1 = m_file2 = nullptr;
        if (m_bollata && p.formAttiva) p.formAttiva->MsgBar(QString(), 0);

        EliminaTabelleTemporaneeLiquidazione(p.formAttiva, m_prefisso);
        tabelle = false;
        cn->BeginTrans();
        transazione = true;
        if (Bollato() && !FaseFinale(*m_bollata)) {
            cn->RollbackTrans();
            Avviso(QStringLiteral("I progressivi IVA, i dati della liquidazione o la numerazione dei fogli sono stati "
                                  "modificati da un'altra postazione durante la stampa: nulla è stato aggiornato, "
                                  "ripetere la liquidazione."),
                   m_titoloErrore);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        m_file1 = m_file2 = nullptr;
        file1.reset();
        file2.reset();
        paginato.reset();
        unito.reset();
        AvvisoDatiIva.clear();
        // What the final phase stored so far goes before the error is shown.
        if (transazione) {
            try {
                cn->RollbackTrans();
            } catch (const std::exception&) {
            }
        }
        // Nothing of a failed run stays behind for the next one to read.
        if (tabelle) {
            try {
                EliminaTabelleTemporaneeLiquidazione(p.formAttiva, m_prefisso);
            } catch (const std::exception&) {
            }
        }
        const auto* errore = dynamic_cast<const RuntimeError*>(&e);
        mcs::MousePointerDefault();
        MsgBox(QStringLiteral("Errore non gestito. ") + QString::number(errore ? errore->Number() : 0) +
                   QLatin1Char(' ') + (errore ? errore->Description() : QString::fromUtf8(e.what())),
               vbExclamation, m_titoloErrore);
        return false;
    }
}

void clsLiquidazioneIva::CreaRiepilogoLiquidazione() {
    const QString tabella = m_prefisso + kRiepilogo;
    modRavoServer::EliminaTabella(cn, tabella);
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const QString testo = pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    const QString importo = pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("CURRENCY");
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1] ([CodiceIva] %2, [Imponibile Incassi] %3, [Imposta Incassi] %3, "
                               "[Imponibile Fatture Emesse] %3, [Imposta Fatture Emesse] %3, "
                               "[Imponibile Fatture Ricevute] %3, [Imposta Fatture Ricevute] %3)")
                    .arg(tabella, testo, importo));
}

void clsLiquidazioneIva::EliminaTabelleTemporaneeLiquidazione(modRavoServer::BarraStato* formAttiva,
                                                             const QString& prefisso) {
    if (formAttiva) formAttiva->MsgBar(QStringLiteral("Eliminazione tabelle temporanee"), 0);
    for (const char* nome : {"Riepilogo liquidazione iva", "Registro iva vendite corpo", "Registro iva vendite totali",
                             "Registro iva acquisti corpo", "Registro iva acquisti totali tmp",
                             "Registro iva acquisti totali", "Registro iva corrispettivi scorporo corpo",
                             "Registro iva corrispettivi scorporo totali"})
        modRavoServer::EliminaTabella(cn, prefisso + QString::fromUtf8(nome));
}

void clsLiquidazioneIva::SmistaRegistro(const Registro& r, ParametriLiquidazioneSimulazione& p) {
    const int tipo = TipoRegistro(r.tipo);
    // The rule the refusal of a final settlement judges the registers by, too.
    switch (registriDaStampare::ComeLetto(r.tipo, r.numero, LimitiRegistri(p))) {
    case registriDaStampare::Lettura::NonLetto: return;
    case registriDaStampare::Lettura::OltreIlLimite: {
        const char* genere = tipo == 1   ? "vendite"
                             : tipo == 2 ? "acquisti"
                             : tipo == 3 ? "corrispettivi"
                                         : "corrispettivi in ventilazione";
        Avviso(QStringLiteral("Attenzione il registro IVA ") + QString::fromUtf8(genere) + QStringLiteral(" n. ") +
                   r.numero + kOltreIlLimite,
               m_titoloAvvisi);
        m_esclusi.push_back(r);
        return;
    }
    case registriDaStampare::Lettura::Liquidato: break;
    }
    // A register printed final by the program is settled from its own lines of the
    // period, whatever month it was printed final for last: its period progressives
    // then hold another month's lines too, or lack this one's once a settlement
    // cleared them. Progressives without a final print are the user's own figures.
    const bool dalleRighe = !m_bollata || StampatoSuBollato(r);
    if (tipo == 3 || tipo == 4)
        dalleRighe ? SezioneCorrispettivi(tipo, r.numero, p) : SezioneCorrispettiviBollata(tipo, r.numero, p);
    else
        dalleRighe ? SezioneRegistroFatture(tipo, r.numero, p) : SezioneRegistroFattureBollata(tipo, r.numero, p);
}

registriDaStampare::Limiti clsLiquidazioneIva::LimitiRegistri(const ParametriLiquidazioneSimulazione& p) {
    return {p.NumRegIVAVenditeLiq, p.NumRegIVAAcquistiLiq, p.NumRegIVACorrispScorpLiq, p.NumRegIVACorrispVentilLiq};
}

} // namespace ravo
