// The accounting counters window: the row's values come back unchanged after a
// save, the hidden fiscal-year start included; dates and numbers as typed.
#include "companysetup/frmProgressiviAzienda.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class ProgressiviAzienda : public FinestraTest<frmProgressiviAzienda> {
public:
    Variant colonna(const QString& nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Progressivi Azienda Ravo]").arg(nome));
    }
    void imposta(const QString& assegnazioni, const std::vector<Variant>& p = {}) {
        esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET ") + assegnazioni, p);
    }
};

// The fiscal-year start goes back exactly as read (Null, the zero date a reset
// stores, a date); a journal row number longer than its field survives.
TEST_P(ProgressiviAzienda, InizioAnnoFiscaleERigheGiornale) {
    const Variant casi[] = {Variant::null(), Variant(QDate(1899, 12, 30)), Variant(QDate(2021, 1, 1)),
                            Variant(QDate(2021, 3, 15))};
    for (const Variant& caso : casi) {
        w.reset();
        imposta(QStringLiteral("[InizioAnnoFiscale] = ?, [NumRigaLibroGiornale] = 123456, [ProgressivoXMovimenti] = 77, "
                               "[clientName] = NULL"),
                {caso});
        apri();
        EXPECT_EQ(w->txtProgRigaLG->text(), QStringLiteral("123456"));
        EXPECT_EQ(w->txtProgRandomizeMagazzino->text(), QStringLiteral("77"));
        EXPECT_FALSE(w->txtProgRandomizeMagazzino->isEnabled());
        strumento(QStringLiteral("mnuSalva"));
        const Variant letto = colonna(QStringLiteral("InizioAnnoFiscale"));
        if (caso.isNull()) EXPECT_TRUE(letto.isNull());
        else EXPECT_EQ(vb::CDate(letto).date(), vb::CDate(caso).date());
        EXPECT_EQ(colonna(QStringLiteral("NumRigaLibroGiornale")).toLong(), 123456);
        EXPECT_EQ(colonna(QStringLiteral("ProgressivoXMovimenti")).toLong(), 77);
    }
}

// Values typed: an amount with points, an emptied number (0), an emptied date
// (Null), a date; a date that does not exist stops the save.
TEST_P(ProgressiviAzienda, ValoriDigitati) {
    imposta(QStringLiteral("[UltimaStampaGiornale] = ?, [UltimaRegistrazionePN] = 12"), {Variant(QDate(2020, 12, 31))});
    apri();
    EXPECT_EQ(w->txtDataProg[0]->Text(), QStringLiteral("31/12/2020"));
    EXPECT_EQ(w->txtUltimaRegPN->text(), QStringLiteral("12"));
    EXPECT_FALSE(w->DatiModificati);
    w->txtImportoProg[2]->SetText(QStringLiteral("1.234,56"));
    w->txtUltimaRegPN->clear();
    w->txtDataProg[0]->SetText(QStringLiteral("__/__/____"));
    w->txtDataProg[3]->SetText(QStringLiteral("01/01/2021"));
    EXPECT_TRUE(w->DatiModificati);

    attiva();
    w->txtDataProg[5]->setFocus();
    w->txtDataProg[5]->SetText(QStringLiteral("31/02/2021"));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));
    EXPECT_TRUE(colonna(QStringLiteral("DataAperturaBilancio")).isNull()) << "nothing saved";

    w->txtDataProg[5]->SetText(QStringLiteral("__/__/____"));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(vb::CCur(colonna(QStringLiteral("CreditoIVAInizioAnno"))), Currency::fromDouble(1234.56));
    EXPECT_EQ(colonna(QStringLiteral("UltimaRegistrazionePN")).toLong(), 0);
    EXPECT_TRUE(colonna(QStringLiteral("UltimaStampaGiornale")).isNull());
    EXPECT_EQ(vb::CDate(colonna(QStringLiteral("DataAperturaBilancio"))).date(), QDate(2021, 1, 1));
}

// Another window stamped the row meanwhile: the save asks; No writes nothing and
// closing then asks nothing more.
TEST_P(ProgressiviAzienda, RigaDiAltri) {
    apri();
    imposta(QStringLiteral("[clientName] = 'ALTRO', [UltimaRegistrazionePN] = 41"));
    w->txtUltimaRegPN->setText(QStringLiteral("5"));
    w->DatiModificati = true;
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.lastMessage().prompt.left(20), QStringLiteral("Il record è stato va"));
    EXPECT_EQ(colonna(QStringLiteral("UltimaRegistrazionePN")).toLong(), 41);
    const size_t messaggi = ui.messages.size();
    w->close();
    EXPECT_EQ(ui.messages.size(), messaggi);
}

RAVO_BOTH_KINDS(ProgressiviAzienda);

} // namespace
