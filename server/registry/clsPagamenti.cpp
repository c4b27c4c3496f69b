// Payment terms: the master-data pattern over [Pagamenti] and the payment types.
#include "registry/clsPagamenti.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;
using registry::ColonnaDi;

// Maintains the payment terms and turns payment type codes into texts. Work on rows goes through
// the key of PerCodice to the shared registry functions, while the texts come from this constant
// table without touching the database. GetTipoPagamento links the two halves: it reads from a term
// the type code that GetDesTipoPagamento and its abbreviated sister look up here. Saving takes a
// whole DatiPagamento, which kColonne translates into column assignments.
const std::array<TipoPagamento, 15> TipiPagamento = {{
    {"RD", "Rimessa diretta", "Rimessa diretta", "Rim.Dir."},
    {"CO", "Contanti", "Contanti", "Contanti"},
    {"RB", "Ric. bancaria", "Ric.Bancaria", "Ric.Banc."},
    {"TR", "Tratta", "Tratta", "Tratta"},
    {"AB", "Avviso bancario", "Avviso banc.", "Avv.Banc."},
    {"CE", "Cessioni", "Cessioni", "Cessioni"},
    {"BO", "Bonifico (SCT)", "Bonifico", "Bonifico"},
    {"AC", "Assegno circolare", "Assegno Cir.", "Ass.Cir."},
    {"CT", "Contrassegno", "Contrassegno", "Contras."},
    {"RI", "R.I.D. (SDD)", "R.I.D.", "R.I.D."},
    {"AS", "Assegno bancario", "Assegno banc.", "Ass.Banc."},
    {"CP", "Carta di pagamento", "Carta Pagam.", "Carta Pag."},
    {"GR", "Giroconto contab. spec.", "Giroconto", "Giroconto"},
    {"TT", "Tratten. somme riscosse", "Trattenute", "Trattenute"},
    {"PA", "PagoPA", "PagoPA", "PagoPA"},
}};

namespace {

const QString kTabella = QStringLiteral("Pagamenti");
const QString kCodice = QStringLiteral("Codice Pagamento");

// Finds one payment term. The column carries its table name, whereas kCodice, used for navigation,
// is the bare name.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[Pagamenti].[Codice Pagamento]"), codice);
}

// Pairs each column with the DatiPagamento member that supplies its value, in the order of the
// struct. A member added to the struct also needs a row here, otherwise its value is not among the
// assignments that SalvaRecord passes on.
const ColonnaDi<DatiPagamento> kColonne[] = {
    {"Codice Pagamento", &DatiPagamento::Codice_Pagamento},
    {"Descrizione Pagamento", &DatiPagamento::Descrizione_Pagamento},
    {"Tipo Pagamento", &DatiPagamento::Tipo_Pagamento},
    {"Numero Rate", &DatiPagamento::Numero_Rate},
    {"Numero Giorni Inizio Scadenza", &DatiPagamento::Numero_Giorni_Inizio_Scadenza},
    {"Numero Giorni Inizio Scadenza 2", &DatiPagamento::Numero_Giorni_Inizio_Scadenza_2},
    {"Numero Giorni Inizio Scadenza 3", &DatiPagamento::Numero_Giorni_Inizio_Scadenza_3},
    {"Numero Giorni Inizio Scadenza 4", &DatiPagamento::Numero_Giorni_Inizio_Scadenza_4},
    {"Numero Giorni Inizio Scadenza 5", &DatiPagamento::Numero_Giorni_Inizio_Scadenza_5},
    {"Numero Giorni Inizio Scadenza 6", &DatiPagamento::Numero_Giorni_Inizio_Scadenza_6},
    {"Flag Inizio Scadenza", &DatiPagamento::Flag_Inizio_Scadenza},
    {"Data Diversa Inizio", &DatiPagamento::Data_Diversa_Inizio},
    {"Giorno Fisso", &DatiPagamento::Giorno_Fisso},
    {"Periodicità", &DatiPagamento::Periodicità},
    {"Flag prima rata", &DatiPagamento::Flag_prima_rata},
    {"Flag inizio scadenza prima rata", &DatiPagamento::Flag_inizio_scadenza_prima_rata},
    {"Flag calcolo provvigioni", &DatiPagamento::Flag_calcolo_provvigioni},
    {"Flag maturazione provvigioni", &DatiPagamento::Flag_maturazione_provvigioni},
    {"Spese incasso", &DatiPagamento::Spese_incasso},
    {"Sconto pagamento", &DatiPagamento::Sconto_pagamento},
    {"Disattiva stampa scadenze", &DatiPagamento::Disattiva_stampa_scadenze},
    {"GF Da Fine Mese", &DatiPagamento::GF_Da_Fine_Mese},
};
// Stops the build when a row is added or dropped without updating the number. It cannot notice a
// column paired with the wrong member, since all members are Variants.
static_assert(std::size(kColonne) == 22);

// The text of the first type whose code equals the value exactly.
Variant TestoTipo(const Variant& tipo, const char* TipoPagamento::*testo) {
    // A value that is not text, such as a number, gets "" at once; past this test the result of
    // get can be dereferenced.
    if (!tipo.isString()) return Variant(QString());
    const QString t = *tipo.get<QString>();
    // The member pointer chooses which text of the matching entry is returned: "RB" gives
    // "Ric.Bancaria" through descrizione and "Ric.Banc." through abbreviata, while "rb" matches
    // nothing and falls through to "". The fifteen codes all differ, so the order of the table
    // does not affect the answer.
    for (const TipoPagamento& p : TipiPagamento)
        if (t == QLatin1String(p.codice)) return Variant(QString::fromUtf8(p.*testo));
    return Variant(QString());
}

} // namespace

bool clsPagamenti::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Pagamento, const Variant& clientID,
                                   qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(Codice_Pagamento), clientID, hWnd);
}

bool clsPagamenti::SalvaRecord(const DatiPagamento& valori, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // Key and values come from the same struct, so the row looked for is the one with the code
    // being written. A previous code has no place in this call, which therefore cannot express a
    // renaming.
    return registry::SalvaRecord(cn, kTabella, PerCodice(valori.Codice_Pagamento),
                                 registry::Assegnazioni(valori, kColonne), clientID, hWnd, Cancel);
}

bool clsPagamenti::CancellaRecord(const Variant& Codice_Pagamento) {
    return registry::Cancella(cn, kTabella, PerCodice(Codice_Pagamento)) > 0;
}

bool clsPagamenti::RecordSuccessivo(Variant& Codice_Pagamento) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Pagamento, true);
}

bool clsPagamenti::RecordPrecedente(Variant& Codice_Pagamento) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Pagamento, false);
}

Variant clsPagamenti::GetDescrizionePagamento(const Variant& Codice_Pagamento, bool* Cancel,
                                              modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag tells whether a code was given at all, so that a field left empty can be treated
    // differently from a code without a row.
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione Pagamento"), PerCodice(Codice_Pagamento),
                                 !vb::AsText(Codice_Pagamento).isEmpty(), QStringLiteral("Pagamenti"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsPagamenti::ExistCodicePagamento(const Variant& Codice_Pagamento) {
    // A description column is named, but the null pointer declines its text; only the yes or no
    // matters here.
    return registry::Esiste(cn, kTabella, PerCodice(Codice_Pagamento), QStringLiteral("Descrizione Pagamento"),
                            nullptr);
}

Variant clsPagamenti::GetDesTipoPagamentoAbbreviato(const Variant& a_varTipo) {
    return TestoTipo(a_varTipo, &TipoPagamento::abbreviata);
}

Variant clsPagamenti::GetDesTipoPagamento(const Variant& a_varTipo) {
    return TestoTipo(a_varTipo, &TipoPagamento::descrizione);
}

QString clsPagamenti::GetTipoPagamento(const Variant& Codice_Pagamento) {
    // Kept in a variable because the statement needs both its condition and its parameters, and
    // the two must come from the same key for placeholders and values to match.
    const Chiave chiave = PerCodice(Codice_Pagamento);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Tipo Pagamento] FROM [Pagamenti]") + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    // An unknown code ends here, before the field is read; a row whose type is Null gives the same
    // "" through the default below.
    if (rs.Eof()) return QString();
    return vb::AsText(modComuniRavo::GetValoreCampoFormattato(rs.Fields(0), QString()));
}

} // namespace ravo
