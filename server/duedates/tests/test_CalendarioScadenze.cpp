// The instalment calendar: month and day steps, end of month, fixed day, excluded
// months with the shift day carried from instalment to instalment.
#include "QtPrinters.h"
#include "duedates/CalendarioScadenze.h"
#include "duedates/clsScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::scadenze;

namespace {

// The pattern wants two-digit days and months. Text that does not match gives an invalid QDate, so
// the dates in the table must keep their leading zeros.
QDate DataItaliana(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

// The rows below fill this by position: a field added or moved here has to be added or moved in
// the rows too, or a value lands in the wrong rule.
struct Caso {
    const char* nome;
    const char* inizio;
    const char* flag;
    // A row that names fewer than six offsets leaves the rest at zero. Offsets count from the
    // start, so {30, 60} is two steps of 30: 31/01/2024 goes to 29/02/2024 and then to 29/03/2024.
    std::array<qint32, 6> giorni;
    // The step used when a later offset is zero and after the sixth instalment. With offsets {30,
    // 0, 0} and 15 here, 01/02/2024 is followed by 16/02/2024 and 02/03/2024.
    qint32 periodicita;
    qint32 giornoFisso;
    bool daFineMese;
    // The two excluded months and the day the date takes in the month that follows. A month
    // outside 1 to 12 excludes nothing, as the row with 0 and 13 shows.
    qint32 e1, e2, scadenzaAl;
    // Its length is also the number of instalments asked for, so a row with seven dates goes past
    // the six offsets.
    std::vector<const char*> attese; // "" for no date
};

// The row with shift day 31 shows what is carried along. 10/03/2024 is in excluded March, so it
// moves to April, where 31 is cut to 30. The next step starts from the unshifted 10 March, reaches
// 10 June, also excluded, and gives 30/07, not 31/07, because the reduced day is kept. The third
// is 10/09, counted from 10 June and not from 30 July.
const Caso casi[] = {
    {"DF 30 giorni sono un mese", "31/01/2024", "DF", {30}, 0, 15, false, 0, 0, 0, {"29/02/2024"}},
    {"DF 31 giorni sono giorni", "31/01/2024", "DF", {31}, 0, 15, false, 0, 0, 0, {"02/03/2024"}},
    {"DF il secondo passo parte dalla data ridotta", "31/01/2024", "DF", {30, 60}, 0, 15, false, 0, 0, 0,
     {"29/02/2024", "29/03/2024"}},
    {"DF senza giorni", "17/05/2023", "DF", {0}, 0, 15, false, 0, 0, 0, {"17/05/2023"}},
    {"DD come DF", "17/05/2023", "DD", {45}, 0, 15, false, 0, 0, 0, {"01/07/2023"}},
    {"DF passo negativo", "15/01/2024", "DF", {-10}, 0, 15, false, 0, 0, 0, {"05/01/2024"}},
    {"FM sessanta giorni", "15/01/2023", "FM", {60}, 0, 15, false, 0, 0, 0, {"31/03/2023"}},
    {"FM attraverso l'anno in febbraio bisestile", "15/12/2023", "FM", {60}, 0, 15, false, 0, 0, 0, {"29/02/2024"}},
    {"FM tre rate", "10/10/2023", "FM", {30, 60, 90}, 0, 15, false, 0, 0, 0,
     {"30/11/2023", "31/12/2023", "31/01/2024"}},
    {"FM la rata successiva parte dalla data corrente, non dalla scadenza", "31/01/2024", "FM", {30, 60}, 0, 15,
     false, 0, 0, 0, {"29/02/2024", "31/03/2024"}},
    {"FM agosto escluso", "15/06/2023", "FM", {60}, 0, 15, false, 8, 0, 10, {"10/09/2023"}},
    {"FM dicembre escluso passa all'anno dopo", "15/10/2023", "FM", {60}, 0, 15, false, 12, 0, 10,
     {"10/01/2024"}},
    {"giorno di spostamento 31 ridotto a 30 e tenuto", "10/03/2024", "DF", {0}, 90, 15, false, 3, 6, 31,
     {"30/04/2024", "30/07/2024", "10/09/2024"}},
    {"giorno di spostamento 0 diventa il primo", "05/08/2023", "DF", {0}, 0, 15, false, 8, 0, 0, {"01/09/2023"}},
    {"giorno di spostamento negativo diventa il primo", "05/08/2023", "DF", {0}, 0, 15, false, 8, 0, -4,
     {"01/09/2023"}},
    {"il mese seguente escluso non si verifica di nuovo", "20/07/2023", "DF", {0}, 0, 15, false, 7, 8, 15,
     {"15/08/2023"}},
    {"mesi esclusi fuori campo non escludono", "20/07/2023", "DF", {0}, 0, 15, false, 0, 13, 15, {"20/07/2023"}},
    {"GF giorno prima del fisso", "05/01/2024", "GF", {0}, 0, 10, false, 0, 0, 0, {"10/01/2024"}},
    {"GF giorno uguale al fisso resta nel mese", "10/01/2024", "GF", {0}, 0, 10, false, 0, 0, 0, {"10/01/2024"}},
    {"GF giorno dopo il fisso va al mese dopo", "15/01/2024", "GF", {0}, 0, 10, false, 0, 0, 0, {"10/02/2024"}},
    {"GF da fine mese va sempre al mese dopo", "05/01/2024", "GF", {0}, 0, 10, true, 0, 0, 0, {"10/02/2024"}},
    {"GF 31 in aprile", "05/04/2024", "GF", {0}, 0, 31, false, 0, 0, 0, {"30/04/2024"}},
    {"GF 31 in febbraio", "05/02/2023", "GF", {0}, 0, 31, false, 0, 0, 0, {"28/02/2023"}},
    {"GF giorno 0 poi 1", "15/03/2024", "GF", {30, 60}, 0, 0, false, 0, 0, 0, {"01/05/2024", "01/06/2024"}},
    {"GF mese di riferimento escluso dopo lo spostamento", "15/07/2023", "GF", {0}, 0, 10, false, 8, 0, 20,
     {"20/09/2023"}},
    {"offset mancante: periodicità", "01/01/2024", "DF", {30, 0, 0}, 15, 15, false, 0, 0, 0,
     {"01/02/2024", "16/02/2024", "02/03/2024"}},
    {"settima rata con periodicità in mesi", "15/01/2024", "DF", {30, 60, 90, 120, 150, 180}, 30, 15, false, 0, 0,
     0, {"15/02/2024", "15/03/2024", "15/04/2024", "15/05/2024", "15/06/2024", "15/07/2024", "15/08/2024"}},
    {"settima rata con periodicità in giorni", "15/01/2024", "DF", {30, 60, 90, 120, 150, 180}, 15, 15, false, 0,
     0, 0, {"15/02/2024", "15/03/2024", "15/04/2024", "15/05/2024", "15/06/2024", "15/07/2024", "30/07/2024"}},
    {"settima rata con periodicità 0", "15/01/2024", "DF", {30, 60, 90, 120, 150, 180}, 0, 15, false, 0, 0, 0,
     {"15/02/2024", "15/03/2024", "15/04/2024", "15/05/2024", "15/06/2024", "15/07/2024", "15/07/2024"}},
    {"flag sconosciuto: nessuna data", "15/01/2024", "XX", {30, 60}, 0, 15, false, 0, 0, 0, {"", ""}},
};

TEST(CalendarioScadenze, CasiDellaTabella) {
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RegoleCalendario r;
        r.flag = QString::fromLatin1(c.flag);
        r.giorni = c.giorni;
        r.periodicita = c.periodicita;
        r.giornoFisso = c.giornoFisso;
        r.gfDaFineMese = c.daFineMese;
        r.meseEscluso1 = c.e1;
        r.meseEscluso2 = c.e2;
        r.scadenzaAl = c.scadenzaAl;
        const auto date = DateScadenze(DataItaliana(c.inizio), r, int(c.attese.size()));
        // Must stop here on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(date.size(), c.attese.size());
        for (size_t i = 0; i < date.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // An empty expected text is recognised by its first character being the terminator; it
            // stands for an instalment without a date, as an unknown flag gives.
            if (*c.attese[i] == 0) EXPECT_FALSE(date[i].has_value());
            else {
                // Fatal, because the next line dereferences the optional.
                ASSERT_TRUE(date[i].has_value());
                EXPECT_EQ(date[i]->toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.attese[i]));
            }
        }
    }
}

// Only a positive whole multiple of 30 counts. Zero, Null and an empty Variant are refused, while
// the text "90" is accepted as a number.
TEST(CalendarioScadenze, Multiplo30) {
    // 60.5 is here because code that dropped the fraction before dividing would see 60 and accept
    // it.
    const std::pair<Variant, bool> casi[] = {{Variant(60), true},      {Variant(30), true},   {Variant(0), false},
                                             {Variant(45), false},     {Variant(-30), false}, {Variant(60.5), false},
                                             {Variant::null(), false}, {Variant(), false},    {Variant("90"), true}};
    for (const auto& [giorni, atteso] : casi) {
        SCOPED_TRACE(vb::AsText(giorni).toStdString());
        EXPECT_EQ(clsScadenze::Multiplo30(giorni), atteso);
    }
}

TEST(CalendarioScadenze, UnaDataFuoriCampoEUnErrore) {
    RegoleCalendario r;
    r.giorni = {30};
    // One month after 15 December 9999 falls in the year 10000. QDate can hold that year, so the
    // error has to come from a limit the calendar checks itself.
    EXPECT_THROW(DateScadenze(QDate(9999, 12, 15), r, 1), RuntimeError);
}

} // namespace
