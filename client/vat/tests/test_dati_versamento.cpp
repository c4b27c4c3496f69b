// The payment-data dialog and its holder: the date required at Ok, the defaults
// handed back, the payment types' captions and branch fields, the surcharge preset
// and returned (hidden for a monthly settlement), and every way out without Ok.
#include "CartellaImmagini.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "inputs/TextBoxDate.h"
#include "client/vat/clsDatiVersamento.h"
#include "client/vat/frmDatiVersamento.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Tests the payment dialog first on its own, then through the holder that opens it modally. The
// direct tests set fields and call Ok themselves, reading the results from the dialog's members.
// The holder test registers an answer before each SetDatiVersamento, then reads the results from
// the holder, which is reused throughout so that values carried between openings are tested too.
class DatiDiVersamento : public AziendaTest {};

TEST_P(DatiDiVersamento, OkEValoriPredefiniti) {
    frmDatiVersamento f;
    ASSERT_TRUE(MostraAttiva(&f));
    const QString cartella = CartellaImmagini();
    EXPECT_TRUE(f.grab().save(cartella + QStringLiteral("/frmDatiVersamento.png")));
    // The date is still empty, so Ok must give exactly one message and leave the dialog open with
    // nothing accepted.
    f.Ok();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");
    EXPECT_FALSE(f.SelectedOk);
    EXPECT_TRUE(f.isVisible());

    f.txtDataVersamento->SetText("16/07/2024");
    f.txtPercMaggiorazione->setText("1,00");
    f.Ok();
    EXPECT_TRUE(f.SelectedOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.DataVersamento, "16/07/2024");
    EXPECT_EQ(f.TipoVersamento, 0);
    EXPECT_EQ(f.CodiceAzienda, "");
    EXPECT_EQ(f.CodiceDipendenzaVersam, "");
    // The typed "1,00" uses a decimal comma and must come back as the number 1.0.
    EXPECT_EQ(f.PercMaggiorazioneTrim, 1.0);
    EXPECT_TRUE(f.StampaDatiVersamento);
}

TEST_P(DatiDiVersamento, TipiDiVersamento) {
    frmDatiVersamento f;
    struct Caso {
        int tipo;
        const char *codiceAzienda, *codiceDipendenza;
        bool aperta;
    };
    // Type 0 comes last on purpose: after types 2 and 3 have disabled the branch field, it shows
    // that the captions and the field come back.
    const Caso casi[] = {{1, "Codice ABI", "Codice CAB", true},
                         {2, "Codice Concessionario", "", false},
                         {3, "Codice Concessionario", "", false},
                         {0, "Codice azienda", "Codice dipendenza", true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        // Refilled on every pass, otherwise the emptiness checks below would pass on fields
        // cleared by the previous type. The company code must survive the change.
        f.txtCodiceDipendenza->setText("12345");
        f.txtDescrizioneDipendenza->setText("Filiale");
        f.txtCodiceAzienda->setText("03069");
        f.optTipoVersamento->setCurrentIndex(c.tipo);
        // Called directly, so the checks do not depend on a change of index made from code
        // reaching the handler.
        f.optTipoVersamento_Click();
        EXPECT_EQ(f.lblCodiceAzienda->text(), c.codiceAzienda);
        EXPECT_EQ(f.lblCodiceDipendenza->text(), c.codiceDipendenza);
        EXPECT_EQ(f.txtCodiceDipendenza->text(), "");
        EXPECT_EQ(f.txtDescrizioneDipendenza->text(), "");
        EXPECT_EQ(f.txtCodiceDipendenza->isEnabled(), c.aperta);
        EXPECT_EQ(f.txtCodiceAzienda->text(), "03069");
    }
    f.optTipoVersamento->setCurrentIndex(3);
    f.txtDataVersamento->SetText("16/07/2024");
    f.Ok();
    EXPECT_EQ(f.TipoVersamento, 3);
}

// The holder: the surcharge preset with two decimals, returned as typed (hidden
// for a monthly settlement, still returned); Esci, Esc and the close box give no Ok.
TEST_P(DatiDiVersamento, Contenitore) {
    clsDatiVersamento d;
    d.RegimeIva = Variant("T");
    d.PercMaggiorazione = 1;
    d.DataVersamentoTesto = "29/02/2024";
    QString preimpostata, data;
    // The answer must be registered first, because SetDatiVersamento opens the dialog and the
    // callback runs during that call. The locals captured by reference carry the opening values
    // out to the checks below.
    rispondiModale<frmDatiVersamento>([&](frmDatiVersamento* f) {
        preimpostata = f->txtPercMaggiorazione->text();
        data = f->txtDataVersamento->Text();
        // isVisibleTo asks whether the field would show with its dialog, so it detects a field
        // hidden on its own account.
        EXPECT_TRUE(f->txtPercMaggiorazione->isVisibleTo(f));
        f->txtPercMaggiorazione->setText("1,5");
        f->optTipoVersamento->setCurrentIndex(1);
        f->optTipoVersamento_Click();
        f->txtCodiceAzienda->setText("03069");
        f->txtCodiceDipendenza->setText("01600");
        f->chkStampaDatiVersamento->setChecked(false);
        f->Ok();
    });
    d.SetDatiVersamento();
    EXPECT_EQ(preimpostata, "1,00");
    EXPECT_EQ(data, "29/02/2024");
    EXPECT_TRUE(d.SelectedOk);
    // The preset 1 was shown as "1,00"; the typed "1,5" replaces it and returns as 1.5.
    EXPECT_EQ(d.PercMaggiorazioneTrim(), 1.5);
    EXPECT_EQ(vb::AsText(d.TipoVersamento()), "1");
    EXPECT_EQ(d.CodiceAzienda(), "03069");
    EXPECT_EQ(d.CodiceDipendenzaVersam(), "01600");
    EXPECT_EQ(d.DataVersamento(), "29/02/2024");
    EXPECT_FALSE(d.StampaDatiVersamento());

    d.RegimeIva = Variant("M");
    d.PercMaggiorazione = 2;
    // No date is typed here, yet Ok must succeed, so the dialog has to open with the date the
    // holder still carries. The hidden surcharge passes through unchanged, 2 in and 2.0 out.
    rispondiModale<frmDatiVersamento>([&](frmDatiVersamento* f) {
        EXPECT_FALSE(f->txtPercMaggiorazione->isVisibleTo(f));
        f->Ok();
    });
    d.SetDatiVersamento();
    EXPECT_TRUE(d.SelectedOk);
    EXPECT_EQ(d.PercMaggiorazioneTrim(), 2.0);

    const std::function<void(frmDatiVersamento*)> uscite[] = {
        [](frmDatiVersamento* f) { CliccaStrumento(f, f->acbControlli, "mnuEsci"); },
        [](frmDatiVersamento* f) { QTest::keyClick(f, Qt::Key_Escape); },
        [](frmDatiVersamento* f) { f->close(); },
    };
    // SelectedOk is still true from the monthly run when the first exit is tried, so that pass
    // also proves that leaving without Ok resets it.
    for (const auto& esci : uscite) {
        rispondiModale<frmDatiVersamento>(esci);
        d.SetDatiVersamento();
        EXPECT_FALSE(d.SelectedOk);
    }
    // Without a date to propose the dialog opens on the empty mask.
    EXPECT_EQ(d.DataVersamento(), "");
    // The test does not set the proposed date again: after the cancelled openings the holder's
    // date is empty, and the next opening must show the bare mask.
    QString vuota;
    rispondiModale<frmDatiVersamento>([&](frmDatiVersamento* f) {
        vuota = f->txtDataVersamento->Text();
        f->close();
    });
    d.SetDatiVersamento();
    EXPECT_EQ(vuota, "__/__/____");
}

} // namespace

// Cases written with TEST_P do not run until their suite is instantiated with parameters.
RAVO_BOTH_KINDS(DatiDiVersamento);
