// The fiscal-year dates: first day of the year that contains a day, from the
// closing month, and the last day of the previous year.
#include "QtPrinters.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

struct Caso {
    Variant mese;
    QDate oggi;
    const char* apertura;
    const char* chiusura;
};

TEST(EsercizioFiscale, DatesAroundYearEndsAndFebruary) {
    const Caso casi[] = {
        // Calendar year: the year of the day itself, around the year end.
        {Variant(12), QDate(2024, 1, 1), "01/01/2024", "31/12/2023"},
        {Variant(12), QDate(2024, 12, 31), "01/01/2024", "31/12/2023"},
        {Variant(12), QDate(2025, 1, 1), "01/01/2025", "31/12/2024"},
        // Closing month 0 behaves as 12; month 13 wraps to January.
        {Variant(0), QDate(2024, 7, 15), "01/01/2024", "31/12/2023"},
        // Closing in June: the year starts in July of this year or of the last one.
        {Variant(6), QDate(2024, 3, 15), "01/07/2023", "30/06/2023"},
        {Variant(6), QDate(2024, 6, 30), "01/07/2023", "30/06/2023"},
        {Variant(6), QDate(2024, 7, 1), "01/07/2024", "30/06/2024"},
        // Closing in November: December of the previous year until December comes.
        {Variant(11), QDate(2024, 11, 30), "01/12/2023", "30/11/2023"},
        {Variant(11), QDate(2024, 12, 1), "01/12/2024", "30/11/2024"},
        {Variant(11), QDate(2025, 1, 2), "01/12/2024", "30/11/2024"},
        // Closing in January: February opens; the previous year ends on 31 January.
        {Variant(1), QDate(2024, 1, 31), "01/02/2023", "31/01/2023"},
        {Variant(1), QDate(2024, 2, 1), "01/02/2024", "31/01/2024"},
        // Closing in February: the previous year ends on 28 or 29 February.
        {Variant(2), QDate(2024, 2, 29), "01/03/2023", "28/02/2023"},
        {Variant(2), QDate(2024, 3, 1), "01/03/2024", "29/02/2024"},
        {Variant(2), QDate(2025, 3, 1), "01/03/2025", "28/02/2025"},
        {Variant(2), QDate(2000, 3, 1), "01/03/2000", "29/02/2000"},
        {Variant(2), QDate(2100, 3, 1), "01/03/2100", "28/02/2100"},
        // A month given as text, or as a 16-bit integer, is read as a number.
        {Variant("12"), QDate(2024, 5, 5), "01/01/2024", "31/12/2023"},
        {Variant(" 6"), QDate(2024, 8, 1), "01/07/2024", "30/06/2024"},
        {Variant(qint16(9)), QDate(2024, 9, 30), "01/10/2023", "30/09/2023"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(vb::AsText(c.mese).toStdString() + " on " + c.oggi.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(clsParametriAzienda::DataAperturaEsercizio(c.mese, c.oggi), QString::fromLatin1(c.apertura));
        EXPECT_EQ(clsParametriAzienda::DataChiusuraEsercizioPrecedente(c.mese, c.oggi),
                  QString::fromLatin1(c.chiusura));
    }
}

TEST(EsercizioFiscale, MonthsThatAreNoClosingMonthFailClearly) {
    const std::pair<Variant, long> casi[] = {
        {Variant(13), err::InvalidProcedureCall}, {Variant(-1), err::InvalidProcedureCall},
        {Variant(6.5), err::InvalidProcedureCall}, {Variant("dicembre"), err::TypeMismatch},
        {Variant(""), err::TypeMismatch},          {Variant::null(), err::InvalidUseOfNull},
    };
    for (const auto& [mese, numero] : casi) {
        try {
            clsParametriAzienda::DataAperturaEsercizio(mese, QDate(2024, 5, 1));
            ADD_FAILURE() << "no error for " << vb::AsText(mese).toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), numero) << vb::AsText(mese).toStdString();
            EXPECT_FALSE(e.Description().isEmpty());
        }
    }
}

TEST(EsercizioFiscale, MembersUseTodayAndAgreeAcrossClasses) {
    const QDate oggi = QDate::currentDate();
    clsParametriAzienda p;
    clsProgAzienda g;
    for (int mese = 0; mese <= 12; ++mese) {
        const QString attesa = clsParametriAzienda::DataAperturaEsercizio(Variant(mese), oggi);
        EXPECT_EQ(vb::AsText(p.GetDataLogicaAperturaBilancio(Variant(mese))), attesa);
        EXPECT_EQ(vb::AsText(g.GetDataLogicaAperturaBilancio(Variant(mese))), attesa);
        EXPECT_EQ(vb::AsText(p.GetDataLogicaChiusuraBilancio(Variant(mese))),
                  clsParametriAzienda::DataChiusuraEsercizioPrecedente(Variant(mese), oggi));
    }
}

} // namespace
