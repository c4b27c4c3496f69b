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

// One half (fiscal or civil) of a row of the asset card, in the work table's
// column order; each name takes "Fisc" or "Civ" in the table.
struct MetaSchedaCespite {
    double CostoAcquisto = 0;
    qint16 AnnoAmm = 0;
    double Immobilizzazione = 0, OneriSpese = 0, Manutenzioni = 0, Rivalutazioni = 0, Svalutazioni = 0,
           ValoreCespite = 0, FondoPrecAmmOrd = 0, FondoPrecAmmAnt = 0, AmmOrd = 0, PercAmmOrd = 0, AmmAnt = 0,
           PercAmmAnt = 0, ResiduoDaAmm = 0, FondoAmmOrd = 0, FondoAmmAnt = 0, VenditaDismissione = 0,
           Plusvalenza = 0, Minusvalenza = 0, RettificaPlusvalenza = 0, RettificaMinusvalenza = 0,
           PlusvalenzaReinvestita = 0, AcquistiPeriodo = 0, DismissioniPeriodo = 0, AmmOrdPeriodo = 0,
           AmmAntPeriodo = 0, FondiAmmOrdPeriodo = 0, FondiAmmAntPeriodo = 0, PlusvalenzePeriodo = 0,
           MinusvalenzePeriodo = 0, PlusvalenzeReinvestitePeriodo = 0;
};

// One row of the asset card: one asset at the end of one year. Dates not valid are
// stored as Null.
struct RigaSchedaCespite {
    QString CodiceCespite;
    qint16 Anno = 0;
    QDate DataAcquisto, DataVendita;
    MetaSchedaCespite Fisc, Civ;
    QString Nota;
    double ValoreCespiteFiscNoLimite = 0, AmmOrdFiscDed = 0, AmmAntFiscDed = 0;
};

class clsCespitiAmm {
public:
    // The work table of the cards, a temporary table of the connection created at
    // its first use; rows tagged by the caller (ClientName) and numbered (numeroRiga).
    static const QString TabellaSchede;
    static void CreaTabellaSchede(const db::ConnectionPtr& cn);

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

    // The card of one asset: one row per year from its first movement's year to
    // maxAnno (0: its last movement's year), none after its sale year, written under
    // the tag and numbered after numeroRiga, which is left at the last number used.
    // Always 0. No movements, no rows.
    qint16 MakeSchedaCespite(modRavoServer::BarraStato* objFormAttiva, const QString& clientName,
                             clsCespiti& objCespiti, qint32& numeroRiga, const QString& codiceCespite,
                             bool azzeraTotaliCespitiDismessi, qint16 maxAnno = 0);
    // The rows of the card computed from the asset's balances (the fiscal limit
    // given), nothing written.
    static std::vector<RigaSchedaCespite> CalcolaSchedaCespite(const QString& codiceCespite, const SaldiCespite& s,
                                                               double limiteFisc, bool azzeraTotaliCespitiDismessi,
                                                               qint16 maxAnno);
    // The two halves of a row, each written over the row of the tag and number when
    // there is one (never a second row of that number). True.
    bool SalvaRecordSchedaCespiti01(const QString& clientName, qint32 numeroRiga, const QString& codiceCespite,
                                    qint16 anno, const QDate& dataAcquisto, const QDate& dataVendita,
                                    const MetaSchedaCespite& fisc);
    bool SalvaRecordSchedaCespiti02(const QString& clientName, qint32 numeroRiga, const MetaSchedaCespite& civ,
                                    const QString& nota, double valoreCespiteFiscNoLimite, double ammOrdFiscDed,
                                    double ammAntFiscDed);
    // Whole rows numbered from numeroRiga + 1, in statements of up to 50 rows, each
    // over the row of the tag and number when there is one.
    void SalvaRigheSchedaCespiti(const QString& clientName, qint32 numeroRiga, const std::vector<RigaSchedaCespite>& righe);

    // The cards of a selection for the card and plan prints: the tag's rows replaced
    // by every year of each selected asset's card. codiceCategoria "" for all; the
    // bounds "" for none; indNatura 1 tangible, 2 intangible, else all (an asset
    // without a known category only then). No asset: the message, the tag emptied.
    qint16 MakeDatiStampaSchedeCespiti(modRavoServer::BarraStato* objFormAttiva, const QString& clientName,
                                       clsCespiti& objCespiti, const QString& codiceCategoria,
                                       const QString& daCodiceCespite, const QString& aCodiceCespite, qint16 indNatura);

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
