// clsCaricaTabelleStandard: gives a company the standard tables of the prototype
// database "Ravo.mdb": the chart of accounts and the posting causals (ordinary or
// simplified), the accounting parameters and references, the default sub-accounts,
// counter-entries and fixed amounts, the accounting regime, and the fixed-asset
// causals, categories, parameters and references.
//
// cnDbPrototipo is the source (opened read-only), cn the company. A load never
// blanks what it does not write: every value the prototype's table holds is loaded,
// and a column the prototype leaves Null keeps the company's value. A keyed table
// gets the prototype's rows (the company's other rows go), each row the company
// already had keeping its own values where the prototype's holds none; a one-row
// table has its row written over. Each load is one transaction on cn (a savepoint
// inside the caller's): an error leaves the company table as it was. An empty
// source is told and changes nothing.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo {

class clsCaricaTabelleStandard {
public:
    db::ConnectionPtr cnDbPrototipo;
    // The company. A caller holding the program's connection to that company sets
    // it here (one connection per program); ConnettiDatabaseDestinazione opens one
    // of the class's own for a file company being created.
    db::ConnectionPtr cn;
    // When set, the empty-source messages are gathered here for a caller whose
    // transaction is open; otherwise they show at once.
    AvvisiDifferiti* avvisi = nullptr;

    // The prototype file, read-only (3024 when missing).
    void ConnettiDatabaseOrigine(const Variant& NomeDatabase);
    // A company file with its password (3031 when wrong).
    void ConnettiDatabaseDestinazione(const Variant& NomeDatabase, const Variant& PasswordDB);
    // Closes the connections the class opened and forgets both.
    void DisconnettiDatabase();

    // ---- Whole tables and column overwrites (True when loaded, False when the
    // prototype's table is empty; objFormAttiva is not used) ----
    bool CaricaPianoDeiContiStandard(modRavoServer::BarraStato* objFormAttiva, bool semplificati);
    bool CaricaCausaliContabiliStandard(modRavoServer::BarraStato* objFormAttiva, bool semplificati);
    // A causal of the company that the standard set lacks, and how many
    // registrations use it.
    struct CausaleFuoriStandard {
        QString codice, descrizione;
        long registrazioni = 0;
        bool operator==(const CausaleFuoriStandard&) const = default;
    };
    // The company's causals whose code the standard set (ordinary or simplified)
    // lacks, in code order: what a load would remove.
    std::vector<CausaleFuoriStandard> CausaliFuoriStandard(bool semplificati);
    // The load as the user chose it once shown mostrate (CausaliFuoriStandard, read
    // with no transaction open): rimuovi removes them with the load, otherwise they
    // stay. Under the write lock (the caller's transaction on the file kind; the two
    // tables locked on the server kind) the list is read again: when it changed
    // meanwhile nothing is written and False comes back with cambiate True.
    bool CaricaCausaliContabiliStandard(bool semplificati, const std::vector<CausaleFuoriStandard>& mostrate,
                                        bool rimuovi, bool& cambiate);
    bool CaricaParametriContabiliStandard(modRavoServer::BarraStato* objFormAttiva);
    // The prototype's price lists whose number the company lacks are added; the
    // company's own lists are never touched. True also when none was missing.
    bool CaricaListiniStandard();
    bool CaricaRiferimentiContabiliStandard(modRavoServer::BarraStato* objFormAttiva);

    // ---- Default sub-accounts, counter-entries, fixed amounts, regime (any error:
    // False with no message) ----
    // Every customer's (supplier's) ledger sub-account; an empty code writes nothing
    // and gives False.
    bool SetSottocontoStandardAClienti(const Variant& SottocontoApparten, qint32& recordsAffected);
    bool SetSottocontoStandardAFornitori(const Variant& SottocontoApparten, qint32& recordsAffected);
    // saltaVuoti: a blank code leaves the company's value as it is.
    bool SetSottocontiStandard(const Variant& SottocontoClienti, const Variant& SottocontoFornitori,
                               const Variant& SottocontoBanca, const Variant& Contropartita_costo,
                               const Variant& Contropartita_ricavo, bool saltaVuoti = false);
    // The prototype's five defaults (trimmed; empty texts and False without a row).
    bool GetSottocontiStandard(Variant& SottocontoClienti, Variant& SottocontoFornitori, Variant& SottocontoBanca,
                               Variant& Contropartita_costo, Variant& Contropartita_ricavo);
    bool InsertContropartiteStandard(const Variant& Codice_sottoconto, const Variant& Descrizione_sottoconto);
    // The description of a sub-account in the prototype's chart; empty when missing.
    QString GetDesSottocontoStandard(const Variant& sottoconto);
    // The prototype's five fixed amounts (zeros and False without a row).
    bool GetImportiFissiRavoStandard(Variant& PercCalcoloAcconto, Variant& ImportoMinAcconto, Variant& ImportoMinLiqIva,
                                     Variant& PercMaggTrim, Variant& PercForfSemp);
    bool SetImportiFissiRavoStandard(const Variant& PercCalcoloAcconto, const Variant& ImportoMinAcconto,
                                     const Variant& ImportoMinLiqIva, const Variant& PercMaggTrim,
                                     const Variant& PercForfSemp);
    bool SetArchivioContropartiteRavo();

    // ---- Fixed assets ----
    bool CaricaCausaliCespitiStandard(modRavoServer::BarraStato* objFormAttiva);
    bool CaricaCespitiCategorieStandard(modRavoServer::BarraStato* objFormAttiva);
    bool CaricaParametriCespitiStandard(modRavoServer::BarraStato* objFormAttiva);
    bool CaricaRiferimentiCespitiStandard(modRavoServer::BarraStato* objFormAttiva);

    // 0 ordinary, 1 simplified accounting.
    bool SetRegimeContabile(qint16 regimeContabile);
    // The tax authority's code and the black-list flag of the prototype's countries
    // into the company's countries of the same ISO code whose code is still empty; a
    // code the user typed is kept, and so is that country's flag. Returns the number
    // of countries filled.
    qint32 CaricaCodiciNazioniStandard();

    // A sub-account of the company's chart that the prototype's chart (the simplified
    // one when asked) lacks while journal lines or balances use it: loading the chart
    // would leave them without their account. Empty when there is none.
    QString SottocontoMovimentatoMancante(bool semplificati);

    // The columns of the one-row tables that the fixed-asset loads write, and the
    // accounting loads leave to them.
    static const QStringList& ParametriCespiti();
    static const QStringList& RiferimentiCespiti();

    // Which columns of the prototype's table a load writes: only those listed in
    // solo (when any), never those in escluse nor the ownership stamp.
    struct ColonneCopiate {
        QStringList solo, escluse;
    };

private:
    // The prototype's table into the company's: by the key columns, or the one row
    // when chiave is empty.
    bool CopiaTabella(const QString& sorgente, const QString& destinazione, const QStringList& chiave,
                      const ColonneCopiate& colonne, const QString& messaggio, const QString& titolo);
    // The columns of the company's one row set to the values; the row is added
    // when missing. Any error: False.
    bool AggiornaRigaUnica(const QString& tabella, const QStringList& colonne, const std::vector<Variant>& valori);
    bool SottocontoATutti(const QString& tabella, const Variant& codice, qint32& recordsAffected);

    bool m_cnProprio = false;
};

// The emptiness probes of a company database, each on a connection of its own
// opened and closed within the call; errors (missing file, wrong password, a
// missing table) reach the caller.
class clsGestioneAziende {
public:
    bool PianoDeiContiVuotoJet(const Variant& NomeDatabase, const Variant& PasswordDB);
    bool CausaliContabiliVuoteJet(const Variant& NomeDatabase, const Variant& PasswordDB);
};

} // namespace ravo
