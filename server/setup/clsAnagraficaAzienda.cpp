// clsAnagraficaAzienda: company record and fiscal data.
#include "clsAnagraficaAzienda.h"
#include "SetupUtil.h"
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using setup::Colonna;
using setup::Testo;
using setup::TestoFormattato;

namespace {

// Reads and writes the company row in each of two tables and hands it out in the shapes that
// prints, files and the company list need. Saving goes from a struct of Variants, through a table
// pairing database columns with struct members, to the shared row-saving helper. The getters go
// the other way, from a row to the caller's output parameters. They differ in how they treat a
// missing row, blanks and stored codes, so one cannot simply replace another. Every method works
// on the connection in cn, which must be set before the first call.
const QString kTabellaAzienda = QStringLiteral("Tabella Azienda");
const QString kTabellaAziendaRavo = QStringLiteral("Tabella Azienda Ravo");

using D = DatiAnagraficaAzienda;
// The text is the exact column name and the pointer the member that supplies its value. The two
// spellings often differ ("Citta esercizio" and Citta_esercizio, "Partita Iva" and Partita_IVA),
// so each pair is written out by hand. A column left out here is not written by SalvaRecord.
const Colonna<D> kColonneAzienda[] = {
    {"Ragione Sociale", &D::Ragione_Sociale},
    {"Rappresentante Azienda", &D::Rappresentante_Azienda},
    {"Partita Iva", &D::Partita_IVA},
    {"Codice Fiscale", &D::Codice_Fiscale},
    {"Codice Nazione", &D::Codice_Nazione},
    {"Codice Attività", &D::Codice_attivita},
    {"Attività Esercitata", &D::Attivita_Esercitata},
    {"Note", &D::Note},
    {"Indirizzo", &D::Indirizzo},
    {"Citta", &D::Citta},
    {"Provincia", &D::Provincia},
    {"Cap", &D::Cap},
    {"Telefono", &D::Telefono},
    {"Fax", &D::Fax},
    {"Indirizzo esercizio", &D::Indirizzo_esercizio},
    {"Citta esercizio", &D::Citta_esercizio},
    {"Provincia esercizio", &D::Provincia_esercizio},
    {"CAP esercizio", &D::Cap_esercizio},
    {"Telefono esercizio", &D::Telefono_esercizio},
    {"Fax esercizio", &D::Fax_esercizio},
    {"Capitale Sociale", &D::Capitale_Sociale},
    {"E-mail", &D::E_mail},
    {"Sito Web", &D::Sito_Web},
    {"IndTipoSoggettoFE", &D::IndTipoSoggettoFE},
    {"CodiceUnivocoFE", &D::CodiceUnivocoFE},
    {"PEC", &D::PEC},
};
// Stops the build when an entry is added or dropped without updating the count. It does not notice
// two members swapped between columns, nor a new struct member that has no entry.
static_assert(std::size(kColonneAzienda) == 26);

// Builds the column name from the member name, so it fits only columns spelled exactly like their
// member. Renaming a member of DatiAziendaRavo therefore also changes the column that is written.
#define RAVO_R(name) {#name, &DatiAziendaRavo::name}
const Colonna<DatiAziendaRavo> kColonneRavo[] = {
    RAVO_R(IndPersonaFisica), RAVO_R(IndirizzoSedeLegale), RAVO_R(CapSedeLegale), RAVO_R(LocalitaSedeLegale),
    RAVO_R(ProvinciaSedeLegale), RAVO_R(TelefonoSedeLegale), RAVO_R(IndirizzoSedeAmmin), RAVO_R(CapSedeAmmin),
    RAVO_R(LocalitaSedeAmmin), RAVO_R(ProvinciaSedeAmmin), RAVO_R(TelefonoSedeAmmin), RAVO_R(SiglaSocieta),
    RAVO_R(DataCostituzione), RAVO_R(StatoSocieta), RAVO_R(NaturaGiuridica), RAVO_R(SituazioneSocieta),
    RAVO_R(DataApprovazBilancio), RAVO_R(TermineApprovBilancio), RAVO_R(IndirizzoResidenza), RAVO_R(CapResidenza),
    RAVO_R(LocalitaResidenza), RAVO_R(ProvinciaResidenza), RAVO_R(TelefonoResidenza), RAVO_R(Nome),
    RAVO_R(Cognome), RAVO_R(DataDiNascita), RAVO_R(Sesso), RAVO_R(LuogoDiNascita), RAVO_R(ProvinciaDiNascita),
    RAVO_R(ObbligoIscrizioneREA), RAVO_R(ProvinciaREA), RAVO_R(NumeroIscrizioneREA), RAVO_R(SocioUnico),
    RAVO_R(RegimeFiscaleFattPA),
};
#undef RAVO_R
static_assert(std::size(kColonneRavo) == 34);

// The first row of a table, read only.
struct Riga {
    db::Recordset rs;
    // True when the query gave a row. Callers test it to tell a missing row from a row with empty
    // columns, since t() returns empty text for both.
    bool c = false;
    // The table name is bracketed here, but colonne goes into the SQL as given, so a caller naming
    // a column with a blank must bracket it first, as UnaColonna does.
    Riga(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonne = QStringLiteral("*")) {
        rs.Open(QStringLiteral("SELECT %1 FROM [%2]").arg(colonne, tabella), cn);
        c = !rs.Eof();
    }
    // The default reaches the field reader only when there is a row. Without one the result is
    // empty text whatever def says, so a caller that wants "0" for a missing row must test c
    // itself.
    QString t(const char* col, const QString& def = QString()) {
        return c ? Testo(rs, QString::fromUtf8(col), def) : QString();
    }
};

// Selects just the one column, so the getters built on it do not depend on the rest of the table.
// A missing row gives empty text; a read error leaves as an exception, and each getter decides
// whether to catch it.
Variant UnaColonna(const db::ConnectionPtr& cn, const QString& colonna) {
    Riga r(cn, kTabellaAzienda, QStringLiteral("[%1]").arg(colonna));
    return Variant(r.c ? Testo(r.rs, colonna) : QString());
}

} // namespace

bool clsAnagraficaAzienda::LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    // There is no WHERE clause and the parameter list is empty: the table is taken to hold one
    // company, so no key is needed to find it.
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT [Tabella Azienda].* FROM [Tabella Azienda]"), {},
                                  clientID, hWnd);
}

bool clsAnagraficaAzienda::LocalizzaRecordRavo(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(
        T, cn, QStringLiteral("SELECT [Tabella Azienda Ravo].* FROM [Tabella Azienda Ravo]"), {}, clientID, hWnd);
}

bool clsAnagraficaAzienda::SalvaRecord(const DatiAnagraficaAzienda& valori, const Variant& clientID, qint32 hWnd,
                                       bool& Cancel) {
    db::Recordset rs;
    // The table must be opened as updatable, because the same recordset is then used to write the
    // row. Assegnazioni pairs the values with their columns, and the result and Cancel are those
    // of the shared save step.
    setup::ApriTabella(rs, cn, kTabellaAzienda, true);
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonneAzienda), clientID, hWnd, Cancel, true);
}

bool clsAnagraficaAzienda::SalvaRecordRavo(const DatiAziendaRavo& valori, const Variant& clientID, qint32 hWnd,
                                           bool& Cancel) {
    db::Recordset rs;
    // Same path as SalvaRecord on the other table. The two saves are separate and open no
    // transaction here, so a caller that needs both or neither must hold one around them.
    setup::ApriTabella(rs, cn, kTabellaAziendaRavo, true);
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonneRavo), clientID, hWnd, Cancel, true);
}

Variant clsAnagraficaAzienda::GetRagioneSocialeAzienda() {
    // The company list shows a company whose database cannot be read as not installed.
    try {
        return UnaColonna(cn, QStringLiteral("Ragione Sociale"));
    } catch (const std::exception&) {
        return Variant(QString());
    }
}

Variant clsAnagraficaAzienda::GetPartitaIVAAzienda() {
    try {
        // Handles errors like the company name getter: a database that cannot be read gives empty
        // text, the same answer as a missing row.
        return UnaColonna(cn, QStringLiteral("Partita Iva"));
    } catch (const std::exception&) {
        return Variant(QString());
    }
}

Variant clsAnagraficaAzienda::GetNazioneAzienda() {
    // Only a missing row gives empty text here; a read error goes on to the caller.
    return UnaColonna(cn, QStringLiteral("Codice Nazione"));
}

bool clsAnagraficaAzienda::GetDatiFiscaliAzienda(Variant& Ragione_Sociale, Variant& Indirizzo_esercizio,
                                                 Variant& CAP_Ubicazione_Eserc, Variant& Localita_Esercizio,
                                                 Variant& Provincia_esercizio, Variant& Indirizzo_Domicilio,
                                                 Variant& CAP_DomicilioFiscale, Variant& Localita_Domicilio,
                                                 Variant& Provincia_Domicilio, Variant& Codice_Fiscale,
                                                 Variant& Partita_IVA) {
    // One row feeds all the outputs. The columns ending in "esercizio" give the business site,
    // while the plain "Indirizzo", "Cap", "Citta" and "Provincia" give the fiscal domicile.
    // Without a row each output is set to empty text, so no earlier value of the caller survives.
    Riga r(cn, kTabellaAzienda);
    Ragione_Sociale = r.t("Ragione Sociale");
    Indirizzo_esercizio = r.t("Indirizzo esercizio");
    CAP_Ubicazione_Eserc = r.t("CAP esercizio");
    Localita_Esercizio = r.t("Citta esercizio");
    Provincia_esercizio = r.t("Provincia esercizio");
    Indirizzo_Domicilio = r.t("Indirizzo");
    CAP_DomicilioFiscale = r.t("Cap");
    Localita_Domicilio = r.t("Citta");
    Provincia_Domicilio = r.t("Provincia");
    Codice_Fiscale = r.t("Codice Fiscale");
    Partita_IVA = r.t("Partita Iva");
    return r.c;
}

bool clsAnagraficaAzienda::GetDatiFiscaliNumerazioneFogli(
    Variant& Ragione_Sociale, Variant& Indirizzo_Domicilio, Variant& CAP_DomicilioFiscale,
    Variant& Localita_Domicilio, Variant& Provincia_Domicilio, Variant& Codice_Fiscale, Variant& Partita_IVA,
    Variant& IndPersonaFisica, Variant& IndirizzoSedeLegale, Variant& CapSedeLegale, Variant& LocalitaSedeLegale,
    Variant& ProvinciaSedeLegale) {
    // Kept outside the block because the reader that knows the answer is destroyed at its end,
    // before the second table is opened.
    bool trovata = false;
    {
        Riga a(cn, kTabellaAzienda);
        trovata = a.c;
        Ragione_Sociale = a.t("Ragione Sociale");
        Indirizzo_Domicilio = a.t("Indirizzo");
        CAP_DomicilioFiscale = a.t("Cap");
        Localita_Domicilio = a.t("Citta");
        Provincia_Domicilio = a.t("Provincia");
        Codice_Fiscale = a.t("Codice Fiscale");
        Partita_IVA = a.t("Partita Iva");
    }
    Riga r(cn, kTabellaAziendaRavo);
    // With no row t() would give empty text, so the "0" is set explicitly. When the row exists the
    // column's own text is passed on, with no "0" as default.
    IndPersonaFisica = r.c ? r.t("IndPersonaFisica") : QStringLiteral("0");
    IndirizzoSedeLegale = r.t("IndirizzoSedeLegale");
    CapSedeLegale = r.t("CapSedeLegale");
    LocalitaSedeLegale = r.t("LocalitaSedeLegale");
    // These outputs come from the second table alone, so they may be filled even when the company
    // record is missing and the result is false.
    ProvinciaSedeLegale = r.t("ProvinciaSedeLegale");
    // Without the company record there is nothing to head the pages with.
    return trovata;
}

bool clsAnagraficaAzienda::GetDatiFiscaliAllegatiCliFor(Variant& Codice_Fiscale, Variant& Partita_IVA,
                                                        Variant& Ragione_Sociale, Variant& IndPersonaFisica,
                                                        Variant& Nome, Variant& Cognome, Variant& Sesso,
                                                        Variant& DataNascita, Variant& LuogoDiNascita,
                                                        Variant& ProvinciaDiNascita, Variant& LocalitaSedeLegale,
                                                        Variant& ProvinciaSedeLegale, Variant& Telefono,
                                                        Variant& Fax) {
    {
        // Whether this row exists is not reported: without it these five outputs are empty and the
        // method still returns true. A caller that needs a company record has to look at the
        // values.
        Riga a(cn, kTabellaAzienda);
        Codice_Fiscale = a.t("Codice Fiscale");
        Partita_IVA = a.t("Partita Iva");
        Ragione_Sociale = a.t("Ragione Sociale");
        Telefono = a.t("Telefono");
        Fax = a.t("Fax");
    }
    Riga r(cn, kTabellaAziendaRavo);
    // Without the second row the flag becomes "0" and the personal data empty. Sesso is empty as
    // well here, not "M", because the default code further down applies only to an existing row.
    if (!r.c) {
        IndPersonaFisica = QStringLiteral("0");
        for (Variant* v : {&Nome, &Cognome, &Sesso, &DataNascita, &LuogoDiNascita, &ProvinciaDiNascita,
                           &LocalitaSedeLegale, &ProvinciaSedeLegale})
            *v = QString();
        return true;
    }
    IndPersonaFisica = r.t("IndPersonaFisica");
    Nome = r.t("Nome");
    Cognome = r.t("Cognome");
    // The stored code becomes a letter: "0" gives F and any other text gives M. An empty column is
    // read with the default "1", so it gives M too.
    Sesso = r.t("Sesso", QStringLiteral("1")) == QLatin1String("0") ? QStringLiteral("F") : QStringLiteral("M");
    // Goes through the display formatter so that the date comes out as dd/mm/yyyy; t() would give
    // the plain text of the column.
    DataNascita = TestoFormattato(r.rs, QStringLiteral("DataDiNascita"));
    LuogoDiNascita = r.t("LuogoDiNascita");
    ProvinciaDiNascita = r.t("ProvinciaDiNascita");
    LocalitaSedeLegale = r.t("LocalitaSedeLegale");
    ProvinciaSedeLegale = r.t("ProvinciaSedeLegale");
    return true;
}

bool clsAnagraficaAzienda::IsPersonaFisica() {
    Riga r(cn, kTabellaAziendaRavo, QStringLiteral("[IndPersonaFisica]"));
    // Only the exact text "1" counts. A missing row, an empty column or another code gives false.
    return r.c && r.t("IndPersonaFisica") == QLatin1String("1");
}

bool clsAnagraficaAzienda::GetDatiAzienda(QString& Ragione_Sociale, QString& Partita_IVA, QString& Indirizzo,
                                          QString& Citta, QString& Provincia, QString& Cap, QString& Codice_Nazione,
                                          QString& Iscrizione_Tribunale, QString& Iscrizione_CCIAA_riforma,
                                          QString& Codice_Fiscale, QString& Telefono, QString& Fax,
                                          double& Capitale_Sociale, QString& Email_Azienda, QString& Web_Azienda) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tabella Azienda] LIMIT 1"), cn);
    const bool c = !rs.Eof();
    // Blanks around are the registry's padding; a TAB or a line break is kept, for a
    // file writer to judge the company's fields as it judges a counterpart's.
    auto f = [&](const char* col) { return c ? vb::Trim(Variant(TestoFormattato(rs, QString::fromUtf8(col)))) : QString(); };
    // Each f() call reads from the row opened above, which the lambda holds by reference, so rs
    // must stay open and on this row until the last output is filled. With no row every text is
    // empty.
    Ragione_Sociale = f("Ragione Sociale");
    Partita_IVA = f("Partita Iva");
    Indirizzo = f("Indirizzo");
    Citta = f("Citta");
    Provincia = f("Provincia");
    Cap = f("Cap");
    Codice_Nazione = f("Codice Nazione");
    Iscrizione_Tribunale = f("Iscrizione Tribunale");
    Iscrizione_CCIAA_riforma = f("Iscrizione CCIAA riforma");
    Codice_Fiscale = f("Codice Fiscale");
    Telefono = f("Telefono");
    Fax = f("Fax");
    // Read as a field value with 0 as default and then converted, so that the number does not pass
    // through its display text.
    Capitale_Sociale =
        c ? modComuniRavo::ConvertiInDouble(setup::Campo(rs, QStringLiteral("Capitale Sociale"), Variant(0))) : 0.0;
    // These two are read as plain text and, unlike the fields above, are not trimmed.
    Email_Azienda = c ? Testo(rs, QStringLiteral("E-mail")) : QString();
    Web_Azienda = c ? Testo(rs, QStringLiteral("Sito Web")) : QString();
    return c;
}

bool clsAnagraficaAzienda::GetDatiPersonaFisicaAzienda(QString& IndPersonaFisica, QString& Nome, QString& Cognome,
                                                       QString& DataDiNascita, QString& Sesso,
                                                       QString& LuogoDiNascita, QString& ProvinciaDiNascita) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tabella Azienda Ravo] LIMIT 1"), cn);
    if (rs.Eof()) {
        // The same defaults that an empty column gets below, so a missing row and an empty one
        // yield the same two codes. Only the return value tells them apart.
        IndPersonaFisica = QStringLiteral("0");
        Sesso = QStringLiteral("1");
        Nome = Cognome = DataDiNascita = LuogoDiNascita = ProvinciaDiNascita = QString();
        return false;
    }
    IndPersonaFisica = Testo(rs, QStringLiteral("IndPersonaFisica"), QStringLiteral("0"));
    Nome = Testo(rs, QStringLiteral("Nome"));
    Cognome = Testo(rs, QStringLiteral("Cognome"));
    DataDiNascita = TestoFormattato(rs, QStringLiteral("DataDiNascita"));
    // The stored code is handed over, not a letter as in GetDatiFiscaliAllegatiCliFor: callers
    // here compare with "0" and "1".
    Sesso = Testo(rs, QStringLiteral("Sesso"), QStringLiteral("1"));
    LuogoDiNascita = Testo(rs, QStringLiteral("LuogoDiNascita"));
    ProvinciaDiNascita = Testo(rs, QStringLiteral("ProvinciaDiNascita"));
    return true;
}

bool clsAnagraficaAzienda::GetDatiREAAzienda(bool& ObbligoIscrizioneREA, QString& ProvinciaREA,
                                             QString& NumeroIscrizioneREA, bool& SocioUnico,
                                             QString& RegimeFiscaleFattPA, QString& StatoSocieta,
                                             QString& NaturaGiuridica, QString& SituazioneSocieta) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tabella Azienda Ravo] LIMIT 1"), cn);
    if (rs.Eof()) {
        // Every output is reset, so a caller reusing its variables for another company does not
        // keep the previous one's data.
        ObbligoIscrizioneREA = SocioUnico = false;
        ProvinciaREA = NumeroIscrizioneREA = RegimeFiscaleFattPA = StatoSocieta = NaturaGiuridica =
            SituazioneSocieta = QString();
        return false;
    }
    // Any number other than zero means true, so a flag stored as 1 and one stored as -1 read
    // alike. An empty column takes the default 0 and gives false.
    ObbligoIscrizioneREA =
        modComuniRavo::ConvertiInSingle(setup::Campo(rs, QStringLiteral("ObbligoIscrizioneREA"), Variant(0))) != 0;
    ProvinciaREA = Testo(rs, QStringLiteral("ProvinciaREA"));
    NumeroIscrizioneREA = Testo(rs, QStringLiteral("NumeroIscrizioneREA"));
    // The display value is passed on as it is: a Yes/No column gives a Boolean, not "True".
    QString def0 = QStringLiteral("0");
    SocioUnico = modComuniRavo::ConvertiInSingle(
                     modComuniRavo::GetValoreCampoFormattato(rs.Fields(QStringLiteral("SocioUnico")), def0)) != 0;
    RegimeFiscaleFattPA = Testo(rs, QStringLiteral("RegimeFiscaleFattPA"));
    StatoSocieta = Testo(rs, QStringLiteral("StatoSocieta"));
    NaturaGiuridica = Testo(rs, QStringLiteral("NaturaGiuridica"));
    SituazioneSocieta = Testo(rs, QStringLiteral("SituazioneSocieta"));
    return true;
}

} // namespace ravo
