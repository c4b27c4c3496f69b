// clsNumerazioneFogli: page numbering of the fiscal books.
#include "clsNumerazioneFogli.h"
#include "SetupUtil.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using setup::Assegnazione;
using setup::Testo;

namespace {

// Finds, saves and deletes book rows by a five-part text key, and proposes a heading for a book
// that has no row. Lookups, saves and single-row deletes all build the key with Chiave, so a book
// is named the same way in each. Around a print, GetDatiNumerazioneAutomatica supplies the heading
// and first page, and SalvaUltimoNumero later stores the page number it is handed; both use the
// same two proposal methods when the row is missing. The Azzera methods delete whole kinds of
// book, after which a print starts again from the proposals and page "1".
const QString kSelect = QStringLiteral(
    "SELECT * FROM [Numerazione Fogli] WHERE [TipoStampa]=? AND [TipoRegistro]=? AND [NumeroRegistro]=? "
    "AND [Anno]=? AND [Serie]=?");

// The key parts are text: an empty part is "", never Null, so that the key names one row.
std::vector<Variant> Chiave(const Variant& tipo, const Variant& registro, const Variant& numero, const Variant& anno,
                            const Variant& serie) {
    // The order is fixed: it must match the placeholders in kSelect and in the DELETE of
    // CancellaRecord, which are bound by position, and the indexes that ColonneChiave uses.
    return {Variant(vb::AsText(tipo)), Variant(vb::AsText(registro)), Variant(vb::AsText(numero)),
            Variant(vb::AsText(anno)), Variant(vb::AsText(serie))};
}

// Gives the key back as column assignments, so that a row added by a save carries its own key.
// Expects the five parts from Chiave; the indexes are not checked.
std::vector<Assegnazione> ColonneChiave(const std::vector<Variant>& k) {
    return {{QStringLiteral("TipoStampa"), k[0]},
            {QStringLiteral("TipoRegistro"), k[1]},
            {QStringLiteral("NumeroRegistro"), k[2]},
            {QStringLiteral("Anno"), k[3]},
            {QStringLiteral("Serie"), k[4]}};
}

} // namespace

bool clsNumerazioneFogli::LocalizzaRecord(db::Recordset& T, const Variant& TipoStampa, const Variant& TipoRegistro,
                                          const Variant& NumeroRegistro, const Variant& anno, const Variant& Serie,
                                          const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, kSelect, Chiave(TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie),
                                  clientID, hWnd);
}

bool clsNumerazioneFogli::SalvaRecord(const DatiNumerazioneFogli& v, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    // The same converted key serves for the search and for the columns written. Were a Null Serie
    // stored as it came, the row would never be found again, since in SQL [Serie]=? does not match
    // Null.
    const auto k = Chiave(v.TipoStampa, v.TipoRegistro, v.NumeroRegistro, v.anno, v.Serie);
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic, k);
    auto a = ColonneChiave(k);
    a.insert(a.end(), {{QStringLiteral("Numero"), v.Numero},
                       {QStringLiteral("Azienda"), v.Azienda},
                       {QStringLiteral("PartitaIVA"), v.PartitaIVA},
                       {QStringLiteral("Descrizione"), v.Descrizione},
                       {QStringLiteral("IndSede"), v.IndSede},
                       {QStringLiteral("IndZero"), v.IndZero},
                       {QStringLiteral("Indirizzo"), v.Indirizzo},
                       {QStringLiteral("IndStampaAnno"), v.IndStampaAnno}});
    return setup::SalvaRiga(rs, a, clientID, hWnd, Cancel, true);
}

bool clsNumerazioneFogli::CancellaRecord(const Variant& TipoStampa, const Variant& TipoRegistro,
                                         const Variant& NumeroRegistro, const Variant& anno, const Variant& Serie) {
    // The number of deleted rows is not looked at, so the true below does not tell whether the
    // book had a row.
    cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli] WHERE [TipoStampa]=? AND [TipoRegistro]=? AND "
                               "[NumeroRegistro]=? AND [Anno]=? AND [Serie]=?"),
                Chiave(TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie));
    return true;
}

// Codes are compared exactly, capitals included. TipoRegistro counts only for "R"; "L" and "G"
// ignore it. A code not listed gives Empty, which SalvaUltimoNumero tests before it writes a
// description.
Variant clsNumerazioneFogli::GetDescrizioneRegistroProposta(const Variant& TipoStampa, const Variant& TipoRegistro) {
    const QString tipo = vb::AsText(TipoStampa);
    if (tipo == QLatin1String("R")) {
        const QString r = vb::AsText(TipoRegistro);
        if (r == QLatin1String("V")) return Variant(QStringLiteral("REGISTRO IVA VENDITE"));
        if (r == QLatin1String("A")) return Variant(QStringLiteral("REGISTRO IVA ACQUISTI"));
        if (r == QLatin1String("E")) return Variant(QStringLiteral("REGISTRO IVA CORRISPETTIVI IN VENTILAZIONE"));
        if (r == QLatin1String("C")) return Variant(QStringLiteral("REGISTRO IVA CORRISPETTIVI IN SCORPORO"));
        if (r == QLatin1String("S")) return Variant(QStringLiteral("REGISTRO IVA IN SOSPENSIONE"));
        return Variant();
    }
    if (tipo == QLatin1String("L")) return Variant(QStringLiteral("REGISTRO RIEPILOGATIVO LIQUIDAZIONE IVA"));
    if (tipo == QLatin1String("G")) return Variant(QStringLiteral("LIBRO GIORNALE"));
    return Variant();
}

Variant clsNumerazioneFogli::GetDatiFiscaliProposti(Variant& Azienda, Variant& Partita_IVA, Variant& Ind_TipoSede,
                                                    Variant& Indirizzo) {
    // Which address and tax number apply is known only after the second table is read, so the
    // residence parts and the tax code are kept here until then. The inner block ends the first
    // recordset before the second is opened.
    QString indirizzo, cap, citta, provincia, codiceFiscale;
    {
        db::Recordset rs;
        setup::ApriTabella(rs, cn, QStringLiteral("Tabella Azienda"), false);
        const bool riga = !rs.Eof();
        auto t = [&](const char* c) { return riga ? Testo(rs, QString::fromLatin1(c)) : QString(); };
        Azienda = t("Ragione Sociale");
        Partita_IVA = t("Partita Iva");
        indirizzo = t("Indirizzo");
        cap = t("Cap");
        citta = t("Citta");
        provincia = t("Provincia");
        codiceFiscale = t("Codice Fiscale");
    }
    db::Recordset rs;
    setup::ApriTabella(rs, cn, QStringLiteral("Tabella Azienda Ravo"), false);
    const bool riga = !rs.Eof();
    auto t = [&](const char* c) { return riga ? Testo(rs, QString::fromLatin1(c)) : QString(); };
    // Without a row in [Tabella Azienda Ravo] the company is treated as "0", which selects the
    // registered office.
    const QString persona = riga ? Testo(rs, QStringLiteral("IndPersonaFisica")) : QStringLiteral("0");
    const QStringList sede = {t("IndirizzoSedeLegale"), t("CapSedeLegale"), t("LocalitaSedeLegale"),
                              t("ProvinciaSedeLegale")};
    // A value other than "0" or "1" leaves Ind_TipoSede and Indirizzo as the caller passed them;
    // SalvaUltimoNumero relies on this when it tests its variables for Empty.
    if (persona == QLatin1String("0")) {
        Ind_TipoSede = QStringLiteral("0");
        // Missing parts keep their separators: with no postcode, street and town end up two spaces
        // apart.
        Indirizzo = sede.join(u' ');
    } else if (persona == QLatin1String("1")) {
        Ind_TipoSede = QStringLiteral("1");
        // Replaces the VAT number assigned above, so this must come after the first table is read.
        Partita_IVA = codiceFiscale;
        Indirizzo = QStringList{indirizzo, cap, citta, provincia}.join(u' ');
    }
    return Variant(true);
}

Variant clsNumerazioneFogli::GetDatiNumerazioneAutomatica(const Variant& TipoStampa, const Variant& TipoRegistro,
                                                          const Variant& NumeroRegistro, const Variant& anno,
                                                          const Variant& Serie, Variant& Azienda,
                                                          Variant& Partita_IVA, Variant& Descrizione,
                                                          Variant& Indirizzo, Variant& Ind_TipoSede,
                                                          Variant& DaNumero, const Variant& clientID, qint32 hWnd) {
    db::Recordset rs;
    // The results travel in the output parameters; the returned Variant is Empty on both paths. A
    // found row supplies all six values, with no mixing of stored and proposed ones.
    if (LocalizzaRecord(rs, TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie, clientID, hWnd)) {
        DaNumero = setup::Campo(rs, QStringLiteral("Numero"), Variant(QString()));
        Azienda = Testo(rs, QStringLiteral("Azienda"));
        Partita_IVA = Testo(rs, QStringLiteral("PartitaIVA"));
        Ind_TipoSede = Testo(rs, QStringLiteral("IndSede"));
        Descrizione = Testo(rs, QStringLiteral("Descrizione"));
        Indirizzo = Testo(rs, QStringLiteral("Indirizzo"));
    } else {
        Descrizione = GetDescrizioneRegistroProposta(TipoStampa, TipoRegistro);
        GetDatiFiscaliProposti(Azienda, Partita_IVA, Ind_TipoSede, Indirizzo);
        DaNumero = QStringLiteral("1");
    }
    rs.Close();
    return Variant();
}

bool clsNumerazioneFogli::SalvaUltimoNumero(const Variant& TipoStampa, const Variant& TipoRegistro,
                                            const Variant& NumeroRegistro, const Variant& anno, const Variant& Serie,
                                            const Variant& Numero, const Variant& clientID, qint32 hWnd) {
    // Answers true before any query, so a caller with no book to number sees success.
    if (TipoStampa.isEmpty() || (TipoStampa.isString() && TipoStampa.get<QString>()->isEmpty())) return true;
    const auto k = Chiave(TipoStampa, TipoRegistro, NumeroRegistro, anno, Serie);
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic, k);
    std::vector<Assegnazione> a;
    // Only a new row gets the key, heading and description. For an existing one the list holds
    // just Numero, so a heading stored through SalvaRecord survives each print.
    if (rs.Eof()) {
        a = ColonneChiave(k);
        const Variant descrizione = GetDescrizioneRegistroProposta(TipoStampa, TipoRegistro);
        if (!descrizione.isEmpty()) a.push_back({QStringLiteral("Descrizione"), descrizione});
        Variant azienda, partitaIva, sede, indirizzo; // Empty: left unset when not proposed
        GetDatiFiscaliProposti(azienda, partitaIva, sede, indirizzo);
        // Name and tax number need no Empty test: GetDatiFiscaliProposti assigns both whatever the
        // company record holds.
        a.push_back({QStringLiteral("Azienda"), azienda});
        a.push_back({QStringLiteral("PartitaIVA"), partitaIva});
        if (!sede.isEmpty()) a.push_back({QStringLiteral("IndSede"), sede});
        if (!indirizzo.isEmpty()) a.push_back({QStringLiteral("Indirizzo"), indirizzo});
        a.push_back({QStringLiteral("IndZero"), Variant(QStringLiteral("0"))});
    }
    a.push_back({QStringLiteral("Numero"), Numero});
    // The flag stays local, so a caller learns of a refused save only from the false result.
    bool cancel = false;
    return setup::SalvaRiga(rs, a, clientID, hWnd, cancel, false);
}

Variant clsNumerazioneFogli::AzzeraNumerazioneFogliIVA() {
    // Clears the VAT registers and the settlement summary together, for every year, number and
    // series.
    cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli] WHERE [TipoStampa]='R' OR [TipoStampa]='L'"));
    return Variant(true);
}

Variant clsNumerazioneFogli::AzzeraNumerazioneFogliLibroGiornale() {
    cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli] WHERE [TipoStampa]='G'"));
    return Variant(true);
}

Variant clsNumerazioneFogli::AzzeraNumerazioneFogliRegistroCespiti() {
    cn->Execute(QStringLiteral("DELETE FROM [Numerazione Fogli] WHERE [TipoStampa]='B'"));
    return Variant(true);
}

} // namespace ravo
