// clsLibroGiornale: the general journal book of one month. Every journal line is
// printed on it once, day by day, with a row number and debit and credit totals
// that run on from one final print to the next; a final print marks exactly the
// lines it printed and stores the book's progressives and sheet counter, all in
// the caller's transaction. Warnings wait in Avvisi for the caller to show them
// after its commit or rollback.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/ScritturaFile.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

namespace ravo {

class clsAnagraficaAzienda;
class clsNumerazioneFogli;
class clsPrimaNota;
class clsProgAzienda;

class clsLibroGiornale {
public:
    db::ConnectionPtr cn;
    AvvisiDifferiti Avvisi;

    // Prints month avar_Mese of avar_Anno into nomeFile. avar_ProvaBollato "B" is a
    // final print. True unless the page length is refused (under 12 lines) or a final
    // print could not mark its lines (the caller then rolls back the progressives
    // stored with them); other database and file errors are raised. objPrimaNota is the caller's journal object, kept
    // for the callers' signature: the marks are written here.
    bool StampaLibroGiornale(modRavoServer::BarraStato& formAttiva, clsAnagraficaAzienda& objAnagraficaAzienda,
                             clsProgAzienda& objProgressiviAzienda, clsPrimaNota& objPrimaNota,
                             clsNumerazioneFogli& objNumerazioneFogli, const QString& AzRagSoc, const QString& AzParIva,
                             const QString& nomeFile, int avar_Mese, int avar_Anno, bool avar_StampaCodiciConti,
                             const QString& avar_ProvaBollato, int avar_RighePagina, bool avar_NumerazionePagine,
                             const QString& avar_PrefissoTabelleTmp, const Variant& clientID, qint32 hWnd);

    // The day's heading and its lines not yet printed; one row number each. Within a
    // month's run, the lines of that day from the month's reading.
    void WriteMovimentiGiornaleAData(Variant& avar_ProgressivoRiga, const QDate& DataTmp, bool avar_StampaCodiciConti);
    // The debit and credit totals of the day's lines printed in this run.
    void WriteTotaliGiornaleAData(const QDate& DataTmp);
    // Adds the lines printed in this run from daData to DataTmp to the progressives
    // and writes the two progressive lines.
    void WriteGranTotaliGiornaleAData(const QDate& daData, const QDate& DataTmp, Currency& DareProgressivo,
                                      Currency& AvereProgressivo);

private:
    struct Giorno {
        QDate data;
        Currency dare, avere;
    };
    // The connection's table of the keys of the lines a run prints.
    static inline const QString TabellaRighe = QStringLiteral("Righe libro giornale");
    // Columns of the reading of the lines.
    enum Colonna {
        cNumero, cTipo, cRiga, cDareAvere, cData, cDocumento, cSerie, cProtocollo, cConto, cCliFor, cCodiceIva,
        cSupplementare, cImporto, cDescrizioneCausale, cDescrizioneConto, cDescrizioneIva, cRagioneSociale
    };
    void scrivi(const QString& riga);
    long prendiRighe(const QDate& da, const QDate& a);
    void apriRighe();
    QDate giornoCorrente();
    void marcaStampate();

    std::unique_ptr<ScritturaFile> m_file;   // the book's text, every block checked
    db::Recordset m_righe;
    std::vector<Giorno> m_giorni;
};

} // namespace ravo
