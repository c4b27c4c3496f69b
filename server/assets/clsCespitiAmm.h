// clsCespitiAmm: what the fixed-asset services know of an asset's history, read
// from its movements: balances by movement kind up to or within a year, the
// purchase, first-use and sale dates, the years with movements and with
// depreciation. A row's amount is divided by its header's rate (foreign units per
// account unit; 0 or Null counting as 1) and rounded to 4 decimals. The year of a
// movement is the year of its competence date.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>
#include <utility>

namespace ravo {

class clsCespiti;
class clsCespitiCategorie;
class clsCespitiMovimenti;
class clsParametriAzienda;

// Every balance of one asset, by kind and competence year, read in one query.
class SaldiCespite {
public:
    struct Importi {
        double fisc = 0, fiscDed = 0, civ = 0;
    };
    // Kind k up to the end of anno, and within anno.
    Importi FinoAnno(int tipo, int anno) const;
    Importi Anno(int tipo, int anno) const;
    // Purchase date (earliest document date of kind 1), first use (earliest
    // competence date of kind 1), sale (earliest document date of kinds 2 and 7),
    // earliest and latest competence date: the no-date values when none.
    QDate dataAcquisto, dataInizioUtilizzo, dataVendita, minData, maxData;
    // Distinct competence years with depreciation (kinds 11 and 12), from annoDa to anno.
    int AnniAmmortamento(int annoDa, int anno) const;

    std::map<std::pair<int, int>, Importi> perTipoAnno;   // (kind, year); rows without a date are left out
};

class clsCespitiAmm {
public:
    db::ConnectionPtr cn;

    static QDate NessunaDataMinima() { return QDate(1900, 1, 1); }
    static QDate NessunaDataMassima() { return QDate(3000, 12, 31); }

    double GetSaldoMovimentazioneFinoAnnoFisc(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    double GetSaldoMovimentazioneFinoAnnoFiscDed(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    double GetSaldoMovimentazioneFinoAnnoCiv(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    double GetSaldoMovimentazioneAnnoFisc(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    double GetSaldoMovimentazioneAnnoFiscDed(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    double GetSaldoMovimentazioneAnnoCiv(const QString& codiceCespite, qint16 TipoMovimentazione, qint16 anno);
    QDate GetDataVenditaDismissioneCespite(const QString& codiceCespite);
    QDate GetDataInizioUtilizzoCespite(const QString& codiceCespite);
    // Depreciation rows (kinds 11 and 12) with competence date in [daData, aData].
    qint32 GetNumeroRecordAmmortamentoCespitePeriodo(const Variant& daData, const Variant& aData,
                                                     const Variant& codiceCespite);
    qint16 GetMinAnnoMovimentiCespite(const QString& codiceCespite);
    qint16 GetMaxAnnoMovimentiCespite(const QString& codiceCespite);
    QDate GetMinDataMovimentiCespite(const QString& codiceCespite);
    QDate GetMaxDataMovimentiCespite(const QString& codiceCespite);
    QDate GetDataAcquistoCespite(const QString& codiceCespite);
    qint16 GetAnnoInizioUtilizzoCespite(const QString& codiceCespite);
    qint16 GetAnniAmmortamentoCespiteAdAnno(const QString& codiceCespite, qint16 annoAcquisto, qint16 anno);

    // Every balance and date of the asset in one query.
    SaldiCespite LeggiSaldiCespite(const QString& codiceCespite);
    // The same for every asset with movements that the condition on [Cespiti] s
    // selects ("" for all), in one grouped query; keyed by ChiaveSaldi(code), since
    // codes compare without regard to case. An asset without movements is absent.
    std::unordered_map<QString, SaldiCespite> LeggiSaldiCespiti(const QString& condizioneCespiti,
                                                                 const std::vector<Variant>& parametri = {});
    static QString ChiaveSaldi(const QString& codiceCespite);

    // The depreciation of year anno for the selected assets, written as the two
    // movements of the year (ordinary and accelerated, dated 31/12, one row per
    // asset) or, for an asset sold in the year and on request, as movements of its
    // own at its sale date. Assets that cannot be depreciated become error lines.
    // Gives the rows written into the two movements of the year. With no asset
    // selected: the message and 0, nothing opened. Otherwise the whole run is one
    // transaction (a savepoint inside the caller's), with numbers taken in it;
    // primaDelCommit runs last inside it (the last-run date); an error rolls
    // everything back and reaches the caller. Row counters are 32-bit.
    qint32 CalcolaAmmortamento(modRavoServer::BarraStato* objFormAttiva, clsParametriAzienda& objParametriAzienda,
                               clsCespiti& objCespiti, clsCespitiCategorie& objCespitiCategorie,
                               clsCespitiMovimenti& objCespitiMovimenti, const QString& daCodiceCategoria,
                               const QString& aCodiceCategoria, const QString& filtroCodiceCespite, qint16 anno,
                               qint16 IndStato, qint16 indMetodoAmmortamento, qint16 indModalitaAnno1Civ,
                               qint32& numeroMovimentoAmmOrd, qint32& numeroMovimentoAmmAnt,
                               const QString& causaleAmmOrd, const QString& causaleAmmAnt, QString& riferimentiTestata,
                               QString& stringaErroriRiscontrati, qint32& numeroMovimentiInfrannuali,
                               bool generaAmmortamentiInfrannuali, qint16& DecimaliValuta,
                               const std::function<void()>& primaDelCommit = {});

private:
    // The movements of one asset sold in the year, at its sale date.
    void SalvaAmmortamentoInfrannuale(clsCespitiMovimenti& objCespitiMovimenti, const QString& codiceCespite, double O,
                                      double OD, double OC, double A, double AD, double AC, const QDate& dataVendita,
                                      const QString& causaleAmmOrd, const QString& causaleAmmAnt,
                                      const QString& riferimentiTestata, qint32& numeroMovimentiInfrannuali,
                                      qint16 DecimaliValuta);
    double Saldo(const QString& colonna, const QString& codice, qint16 tipo, qint16 anno, bool soloAnno);
    QDate Data(const QString& aggregato, const QString& condizione, const QString& codice, const QDate& nessuna);
};

} // namespace ravo
