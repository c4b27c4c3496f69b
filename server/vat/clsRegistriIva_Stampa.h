// What the register prints share inside the VAT module: the run's objects and
// values, the departures of one register from the shared run, and the column
// helpers of the fixed-width lines.
#pragma once
#include "runtime/ScritturaFile.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <QTemporaryFile>
#include <memory>

namespace ravo {

struct clsRegistriIva::Corsa {
    modRavoServer::BarraStato& formAttiva;
    clsAnagraficaAzienda& anagrafica;
    clsProgressiviIva& progressivi;
    clsPrimaNota& primaNota;
    clsProgrNumerazione* progrNumerazione;   // none: no number per series is stored
    clsNumerazioneFogli& fogli;
    QString azRagSoc, azParIva, nomeFile;
    Variant numeroRegistro, mese, anno;       // as passed: the titles print them so
    bool bollato;
    Variant righePagina;
    bool numeraPagine;
    QString prefisso;
    Variant clientID;
    qint32 hWnd;
    // Set by the run.
    QString numero;                           // the register number, trimmed
    QDate da, a;
};

struct clsRegistriIva::Stampa {
    QString tipoRegistro;          // journal register type: the "P2" row, the series numbers
    QString libro;                 // register kind of the bound book's page numbering
    QString titolo;
    int colonnaTitolo;
    QString titoloTotali;
    int colonnaTitoloTotali;
    QString corpo;                 // the body work table, prefix included
    QString ordine;                // its ORDER BY
    QString colonne = QStringLiteral("*");   // the body columns the lines print (fewer travel faster)
    QString colonnaSerie;          // the number stored as the highest printed per series ("" none)
    QString filtroSerie;           // rows left out of that maximum
    QString nessunDato = QStringLiteral("Nessun dato da stampare.");
    std::function<void()> costruisci;                                  // fills the body table
    std::function<void(db::Recordset&, const Scrivi&)> scriviCorpo;    // heading, lines, legend
    std::function<void(const Scrivi&)> scriviTotali;                   // totals; final progressive moves
    std::function<void()> elimina;                                     // drops the work tables
    std::function<void()> primaDelBollato;   // final mode: stores that come before the "P2" row
    std::function<void()> dopoMarcatura;     // final mode: marks beside the printed lines'
};

// The departures of a register laid out as the sales register.
struct clsRegistriIva::GenereVendite {
    QString tipoRegistro, libro, titolo;           // the totals title is "TOTALI " + titolo
    QString corpo, totali;                         // work tables, without the prefix
    const char* nome = "Cliente";                  // the name column's heading
    const char* nomeSemplificata = "Conto/Ragione Sociale";
    int notaUlteriore = 15;                        // VAT description width on a further line
    QStringList tipiProgressivi;                   // year progressives shown; the first is moved
    QString tipoPerCausale;                        // SQL of the type moved per causal type; "" its own
    bool aliquotaPerTipo = false;                  // rate formatted by its column's type
    std::function<void(const QDate&, const QDate&, bool)> costruisci;
    std::function<void()> costruisciTotali, elimina;
};

namespace registri {

extern const QString kTitoloStampa;
extern const QString kMarcatore;
extern const QString kRiga;   // 131 "-"
constexpr int kRighePaginaMinime = 12;

QString Testo(const Variant& v);
QString Sx(const QString& t, int n);
QString Dx(const QString& t, int n);
QString Blank(int n);
// An amount right-aligned in n columns; stars when it does not fit.
QString Importo(const Variant& v, int n);
// "dd/mm/yy"; a missing date prints "00.00.00".
QString Data(const Variant& v);
// Labels at their columns (counted from 1), padded to the width.
QString Etichette(std::initializer_list<std::pair<int, const char*>> etichette, int larghezza = 131);

// A row's values by column name for a loop over many rows: each name is looked up
// once, then read by position.
class Colonne {
public:
    explicit Colonne(db::Recordset& rs) : m_rs(rs) {}
    const Variant& operator()(const char* nome);

private:
    db::Recordset& m_rs;
    QHash<QByteArray, int> m_indici;
};

// Tells the first row of each registration in a body read in registration order.
class InizioRegistrazione {
public:
    bool operator()(const QString& numero) {
        const bool apre = m_prima || numero != m_numero;
        m_prima = false;
        m_numero = numero;
        return apre;
    }

private:
    QString m_numero;
    bool m_prima = true;
};

// The closing rule and the two legend lines of the document letters.
void ScriviLegenda(const std::function<void(const QString&)>& riga);

// A work file of one run with a unique name, written with CR LF, removed with the run.
class FileLavoro {
public:
    FileLavoro(const QString& cartella, const char* nome);
    QString nome() const { return m_tmp.fileName(); }
    void apri();
    void riga(const QString& t);
    // Raises error 75 with the cause when the file is not whole (a full disk).
    void chiudi();

private:
    QTemporaryFile m_tmp;
    std::unique_ptr<ScritturaFile> m_file;
};

} // namespace registri
} // namespace ravo
