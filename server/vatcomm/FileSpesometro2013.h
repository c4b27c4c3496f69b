// The telematic file of the 2013 VAT communication ("NSP00") and its warnings
// file. One GeneratoreFileSpesometro holds one run: the quadro sections fill the
// module lists, the page output turns them into records "C" and "D", then E and Z.
// The file is written beside the target and renamed over it after record Z; the
// warnings file is saved the same way, so a failed run leaves the old files and
// raises its error.
#pragma once
#include "runtime/Variant.h"
#include "telematics/FileTelematico.h"
#include "vatcomm/SegnalazioniSpesometro.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace ravo {

class clsSpesometro2013;
struct RigaQuadroAggregato;
namespace db { class Recordset; }

// The writer's arguments in the order the screen passes them.
struct ParametriFileSpesometro {
    QString nomeFile;
    Variant indiceTipo, indiceTipologiaComunicazione, Protocollo_telematico_da_sostituire_o_annullare,
        Protocollo_documento, codiceFiscaleSoggettoObbligato, indiceImpegnoTrasmettere, indiceFormato;
    Variant quadroFA, quadroSA, quadroBL, quadroFE, quadroFR, quadroNE, quadroNR, quadroDF, quadroFN, quadroSE,
        quadroTU;
    Variant partitaIVASRC, codiceAttivitaSRC, telefonoSRC, faxSRC, emailSRC, cognomeSRC, nomeSRC, sessoSRC,
        dataNascitaSRC, comuneNascitaSRC, provinciaNascitaSRC, denominazioneSRC;
    Variant AnnoRiferimento, PeriodoRiferimento;
    Variant codiceFiscaleSTC, codiceCaricaSTC, dataInizioProcSTC, dataFineProcSTC, cognomeSTC, nomeSTC, sessoSTC,
        dataNascitaSTC, comuneNascitaSTC, provinciaNascitaSTC, denominazioneSTC;
    Variant codiceFiscaleIntermediario, iscrizioneCAFIntermediario, dataImpegnoTrasmissione;
    QString nomeFileSegnalazioni;
    qint32 numeroSegnalazioni = 0;
    // The caption of the window that runs the writer: the title of its boxes.
    QString titoloAvvisi = QStringLiteral("Stampa di controllo spesometro e generazione del file telematico");
};

class GeneratoreFileSpesometro {
public:
    // The quadri in the order of the frontispiece's flags.
    enum Quadro { FA, SA, BL, FE, FR, NE, NR, DF, FN, SE, TU, NumeroQuadri };
    static QString Sigla(Quadro q);
    static int RighePerModulo(Quadro q);

    // senzaVerifiche: the older writer. No warnings file (nomeFileSegnalazioni is
    // not written), no subject-kind check, Segnala writes nothing, and its pages go
    // quadro after quadro (see Impaginazione). The quadri, their module texts, the
    // boxes and records A, B, E and Z are the same in both.
    GeneratoreFileSpesometro(clsSpesometro2013& s, ParametriFileSpesometro& p, bool senzaVerifiche = false);
    bool SenzaVerifiche() const { return m_senzaVerifiche; }

    // The whole run; raises the error that stopped it (the old files intact).
    void Esegui();

    // ---- One run's state, open to the sections and to the tests ----
    struct StatoQuadro {
        std::vector<QString> moduli;  // slot n = module n (slot 0 unused), grown as needed
        qint32 contatoreModulo = 0;
        qint32 contatoreRiga = 0;
    };
    std::array<StatoQuadro, NumeroQuadri> quadri;
    QString modulo;
    // Record E's fifteen counts, in its order.
    std::array<qint32, 15> operazioni{};
    qint32 pagineC = 0, pagineD = 0;
    // False: the run writes the module lists as they stand, no quadro read.
    bool leggiQuadri = true;

    // Starts a section's module text and counters.
    void IniziaQuadro(Quadro q, bool conDati);
    // After the last field of a row: closes the module when it is full.
    void ChiudiRiga(Quadro q);
    // After the last row: stores a non-empty module text, the counter not advanced.
    void ChiudiQuadro(Quadro q);
    void Accoda(const QString& codice, const Variant& valore, const QString& tipo);
    // A warning line; nothing in the older writer.
    void Segnala(const QString& riga);
    // Default pointer, a beep, then the exclamation box titled by the window (both writers).
    void Avviso(const QString& testo) const;
    bool Richiesto(Quadro q) const;
    // Quadro SE, column 011 (the San Marino operator's VAT identifier): the current
    // writer adds it in a San Marino communication or for an operator of country
    // "037", the older one only in a San Marino communication.
    bool ColonnaOperatoreSanMarino(const Variant& codiceUICNazione) const;

    // One record of the page output: module text `indice` of the quadro, the piece
    // from character `da`, under module number `numero`.
    struct Pagina {
        Quadro quadro;
        qint32 indice;
        qint32 numero;
        qsizetype da;
    };
    // The pages of one pass, "C" (BL, FA, SA) or "D", of the requested quadri.
    // Current writer: for each module number m, module m of every quadro in turn
    // (D: DF, FE, FN, FR, NE, NR, SE, TU); a blank module that is not its quadro's
    // last goes into `bianchi`. Older writer: quadro after quadro (D: FE, FR, NE,
    // NR, DF, FN, SE, TU), one running number per pass for each non-blank module,
    // blank ones skipped.
    std::vector<Pagina> Impaginazione(bool tipoC, std::vector<Quadro>* bianchi = nullptr) const;
    void ScriviPagine(bool tipoC);
    std::vector<FileTelematico::Campo> RecordA();
    std::vector<FileTelematico::Campo> RecordB();
    std::vector<FileTelematico::Campo> RecordE();
    std::vector<FileTelematico::Campo> RecordZ() const;

    // Quadri FE, FR, NE and NR, in the writer's order: what differs among them.
    struct DescrizioneSezione {
        Quadro quadro;
        bool (clsSpesometro2013::*localizza)(db::Recordset&, const Variant&);
        bool riepilogativi;   // summary documents counted apart (the next counter)
        int contatore;        // the first of its counts in record E
        bool ricevuti;        // warnings name the protocol number
        bool note;            // a positive amount is the wrong sign
        bool avvisoSenzaIdentificativo;
        QString w1, w2;
        // Appends the row's fields; whether it has no identification.
        std::function<bool(GeneratoreFileSpesometro&, db::Recordset&, const std::function<QString(int)>&, bool)> campi;
    };
    static const std::array<DescrizioneSezione, 4>& Sezioni();
    void Sezione(const DescrizioneSezione& d);

    // Quadri FA and SA (their totals rebuilt and committed first), BL by the kind
    // of communication, DF, FN, SE and TU.
    void SezioneFA();
    void SezioneSA();
    void SezioneBL();
    void SezioneDF();
    void SezioneFN();
    void SezioneSE();
    void SezioneTU();

private:
    // One document per row of an analytic quadro: the lookup's rows, each given to
    // riga; the quadro warning when the lookup found none.
    void SezioneAnalitica(Quadro q, int contatore, const std::function<bool(db::Recordset&)>& localizza,
                          const std::function<void(db::Recordset&, const std::function<QString(int)>&)>& riga);
    // The subject columns 1-10 of a non-resident: natural person (1-6), entity
    // (7-10) or both, by subject kind.
    void Soggetto(db::Recordset& T, const std::function<QString(int)>& codice);
    // A document's dates, number (and rental kind), amounts and confirmation box,
    // from the column given on.
    void Documento(db::Recordset& T, const std::function<QString(int)>& codice, int colonna, bool noleggio);
    // One row of FA or SA for a VAT number or tax code from the quadro's totals: the
    // subjects that hold the number (a branch, a customer keyed twice, one typed with
    // a blank) are one slot, each field summed before rounding.
    void RigaAggregata(Quadro q, const RigaQuadroAggregato& riga);
    void AvvisoDocumento(Quadro q, db::Recordset& T, const QString& fine);
    void AvvisoScartati(Quadro q);
    void Scrivi(const std::vector<FileTelematico::Campo>& campi, const QString& soggetto = QString());
    // Raises a refusal of the file (error 5), its text readable on one line.
    [[noreturn]] static void Rifiuta(const QString& errore);
    // A VAT number the field cannot hold: a foreign one of a counterpart abroad is
    // told as such, with the kind to change.
    [[noreturn]] void RifiutaPartitaIva(const QString& codice, const QString& valore, const QString& motivo);
    // The foreign country of the number's subject (the registry's, else the number's
    // two letters); "" for an Italian one.
    QString PaeseEstero(const QString& partitaIva) const;
    // Who the fields being appended belong to, for a refusal: the quadro, then the
    // subject of the row being read, or the key of an aggregated row and the
    // counterparts that carry it.
    QString SoggettoCorrente() const;
    int m_quadro = -1;
    db::Recordset* m_riga = nullptr;
    QString m_chiave;
    QString m_valoreChiave;
    bool m_chiavePerPartitaIVA = false;
    // A requested quadro without operations: its warning line, and its text kept
    // for the one box that names every such quadro after the sections.
    void QuadroVuoto(Quadro q);
    QStringList m_quadriVuoti;
    clsSpesometro2013& m_s;
    ParametriFileSpesometro& m_p;
    bool m_senzaVerifiche;
    FileTelematico m_file;
    QByteArray m_segnalazioniTesto;
    SegnalazioniSpesometro* m_segnalazioni = nullptr;
};

} // namespace ravo
