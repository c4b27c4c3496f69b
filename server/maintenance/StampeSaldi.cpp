// What the two balance listings share: see the header.
#include "maintenance/StampeSaldi.h"
#include "core/modComuniRavo.h"
#include "ledger/clsBilancioComune.h"
#include "ui/UserInterface.h"

namespace ravo::stampesaldi {

// Adding attuale directly gives the same total as recomputing it, because Componi builds it from
// sums and differences alone.
Saldi& Saldi::operator+=(const Saldi& o) {
    iniziale += o.iniziale;
    dareProgressivo += o.dareProgressivo;
    avereProgressivo += o.avereProgressivo;
    darePeriodo += o.darePeriodo;
    averePeriodo += o.averePeriodo;
    attuale += o.attuale;
    return *this;
}

Saldi Componi(Currency saldoInizialeProgr, Currency dareProgressivo, Currency avereProgressivo,
              Currency inizialePeriodo, Currency darePeriodo, Currency averePeriodo) {
    Saldi s;
    s.iniziale = saldoInizialeProgr + inizialePeriodo;
    s.dareProgressivo = dareProgressivo;
    s.avereProgressivo = avereProgressivo;
    s.darePeriodo = darePeriodo;
    s.averePeriodo = averePeriodo;
    // Debit counts as positive. With openings of 100 and 10, progressive 50 debit and 20 credit,
    // and period 5 debit and 15 credit, iniziale is 110 and attuale 110 + 50 + 5 - 20 - 15 = 130.
    s.attuale = s.iniziale + dareProgressivo + darePeriodo - avereProgressivo - averePeriodo;
    return s;
}

// A zero balance gives one blank, not an empty text; 130 gives D and -130 gives A.
QString LetteraSaldo(Currency saldo) {
    if (saldo > Currency()) return QStringLiteral("D");
    if (saldo < Currency()) return QStringLiteral("A");
    return QStringLiteral(" ");
}

void NessunDato(const QString& titolo) {
    // The pointer is reset first because the message box waits for the user.
    modComuniRavo::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation, titolo);
}

QStringList CreaTabellaStampa(const db::ConnectionPtr& cn, const QString& tabella, const char* colonnaCodice,
                              int larghezzaCodice) {
    using LT = schema::LogicalType;
    const std::vector<bilancio::Colonna> colonne = {{"ClientName", LT::Text, 50},
                                                    {"Progressivo", LT::Long, 0},
                                                    {colonnaCodice, LT::Text, larghezzaCodice},
                                                    {"Descrizione", LT::Text, 100},
                                                    {"SaldoIniziale", LT::Currency, 0},
                                                    {"DareProgressivo", LT::Currency, 0},
                                                    {"AvereProgressivo", LT::Currency, 0},
                                                    {"DarePeriodo", LT::Currency, 0},
                                                    {"AverePeriodo", LT::Currency, 0},
                                                    {"SaldoAttualeAssoluto", LT::Currency, 0},
                                                    {"DareAvereSaldoAttuale", LT::Text, 1}};
    // An existing table is kept as it stands, rows included, and the width is then ignored. The
    // returned names still follow colonnaCodice, so one table name must go with one code column.
    if (!bilancio::EsisteTemporanea(cn, tabella)) {
        bilancio::CreaTemporanea(cn, tabella, colonne);
        // The brackets are added here, so tabella comes without them; its name within the index
        // name keeps the indexes of two tables apart.
        cn->Execute(QStringLiteral("CREATE INDEX [%1 Chiave] ON [%1] ([ClientName], [Progressivo])").arg(tabella));
    }
    QStringList nomi;
    // The names keep the order of the list above, so values paired with them by position must
    // follow it too.
    for (const bilancio::Colonna& c : colonne) nomi << QString::fromUtf8(c.nome);
    return nomi;
}

QString Testo(const Variant& v) { return modComuniRavo::ConvertiInStringaBis(v); }

} // namespace ravo::stampesaldi
