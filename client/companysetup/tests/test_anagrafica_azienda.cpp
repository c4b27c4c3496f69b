// The company record window: the round trip of both rows, the lists stored by
// position or code, the natural-person and e-invoicing rules, the one transaction
// of the two writes, and the web button that opens only web addresses.
#include "SetupTest.h"
#include "common/modComuniRavo.h"
#include "companysetup/frmAnagraficaAzienda.h"
#include "controls/modRavoClientFinestre.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Drives the company window against two one-row tables: a test stores values by SQL or types them,
// saves through the toolbar or a single save method, and reads the columns back. One list of
// columns with their values serves both to fill the rows and to check them after the save. The
// message boxes are replaced by a recorder with prepared answers, so refusals and questions are
// checked by their text. Tests that leave edits unsaved clear DatiModificati before they end.
const QString kAzienda = QStringLiteral("Tabella Azienda");
const QString kRavo = QStringLiteral("Tabella Azienda Ravo");

// One column of either table with the value it must still hold after a save.
struct Colonna {
    QString tabella;
    const char* nome;
    Variant valore;
};

// The counter runs on across both tables, T1 to T18 and then R19 to R32, so a field saved into a
// neighbour's column, or into the other table, shows up as a wrong text.
std::vector<Colonna> colonne() {
    std::vector<Colonna> r;
    int n = 0;
    // Texts of the company row, each distinct.
    for (const char* c : {"Ragione Sociale", "Rappresentante Azienda", "Partita Iva", "Codice Fiscale",
                          "Codice Attività", "Attività Esercitata", "Note", "Indirizzo", "Citta", "Telefono", "Fax",
                          "Indirizzo esercizio", "Citta esercizio", "Telefono esercizio", "Fax esercizio", "E-mail",
                          "Sito Web", "PEC"})
        r.push_back({kAzienda, c, QStringLiteral("T%1").arg(++n)});
    // These fields have a format or a meaning of their own, so a numbered text would not do. The
    // seven characters of ABC1234 fit recipient type 2 below, and the country is mandatory;
    // otherwise the toolbar save would be refused.
    for (auto [c, v] : {std::pair{"Codice Nazione", "IT"}, std::pair{"Provincia", "MI"}, std::pair{"Cap", "20100"},
                        std::pair{"Provincia esercizio", "TO"}, std::pair{"CAP esercizio", "10100"},
                        std::pair{"CodiceUnivocoFE", "ABC1234"}})
        r.push_back({kAzienda, c, QString::fromLatin1(v)});
    r.push_back({kAzienda, "Capitale Sociale", 10000.5});
    r.push_back({kAzienda, "IndTipoSoggettoFE", 2});
    for (const char* c : {"IndirizzoSedeLegale", "LocalitaSedeLegale", "TelefonoSedeLegale", "IndirizzoSedeAmmin",
                          "LocalitaSedeAmmin", "TelefonoSedeAmmin", "SiglaSocieta", "IndirizzoResidenza",
                          "LocalitaResidenza", "TelefonoResidenza", "Nome", "Cognome", "LuogoDiNascita",
                          "NumeroIscrizioneREA"})
        r.push_back({kRavo, c, QStringLiteral("R%1").arg(++n)});
    // The birth province is in small letters on purpose: the comparison is exact, so a window that
    // capitalised it would fail the round trip. Sesso "0" is F, the choice that a Null does not
    // give.
    for (auto [c, v] : {std::pair{"CapSedeLegale", "00100"}, std::pair{"ProvinciaSedeLegale", "RM"},
                        std::pair{"CapSedeAmmin", "40100"}, std::pair{"ProvinciaSedeAmmin", "BO"},
                        std::pair{"CapResidenza", "50100"}, std::pair{"ProvinciaResidenza", "FI"},
                        std::pair{"ProvinciaDiNascita", "na"}, std::pair{"ProvinciaREA", "PD"},
                        std::pair{"StatoSocieta", "3"}, std::pair{"NaturaGiuridica", "52"},
                        std::pair{"SituazioneSocieta", "6"}, std::pair{"RegimeFiscaleFattPA", "RF19"},
                        std::pair{"Sesso", "0"}})
        r.push_back({kRavo, c, QString::fromLatin1(v)});
    // Marks a natural person, which enables the personal fields.
    r.push_back({kRavo, "IndPersonaFisica", 1});
    r.push_back({kRavo, "DataCostituzione", QDate(1999, 3, 4)});
    r.push_back({kRavo, "DataApprovazBilancio", QDate(2024, 4, 30)});
    r.push_back({kRavo, "TermineApprovBilancio", QDate(2024, 6, 29)});
    r.push_back({kRavo, "DataDiNascita", QDate(1970, 12, 31)});
    r.push_back({kRavo, "ObbligoIscrizioneREA", true});
    r.push_back({kRavo, "SocioUnico", true});
    return r;
}

::testing::AssertionResult uguale(const Variant& letto, const Variant& atteso) {
    // A Null is a failure even where zero, false or an empty text is expected, because each listed
    // column was given a value.
    if (letto.isNull()) return ::testing::AssertionFailure() << "Null";
    bool ok = false;
    // The type of the expected value picks the comparison, since the database may hand back
    // another type: a flag as a number, a date with a time. Dates compare by day only, and numbers
    // such as 10000.5 within 1e-6.
    if (atteso.type() == Variant::Type::Boolean) ok = letto.toBool() == atteso.toBool();
    else if (atteso.isDate()) ok = letto.toDate().date() == atteso.toDate().date();
    else if (atteso.isString()) ok = vb::AsText(letto) == atteso.toString();
    else ok = std::abs(letto.toDouble() - atteso.toDouble()) < 1e-6;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << vb::AsText(letto).toStdString() << " instead of "
                                         << vb::AsText(atteso).toStdString();
}

class AnagraficaAzienda : public SetupTest<frmAnagraficaAzienda> {
public:
    // Splits the list by table and replaces both rows. It must run before apri(), because the
    // window reads the rows when it opens.
    void caricaTutto() {
        for (const QString& t : {kAzienda, kRavo}) {
            QStringList nomi;
            std::vector<Variant> valori;
            for (const Colonna& c : colonne())
                if (c.tabella == t) {
                    // Some names carry accents, such as "Codice Attività", hence UTF-8.
                    nomi << QString::fromUtf8(c.nome);
                    valori.push_back(c.valore);
                }
            riga(t, nomi, valori);
        }
    }
    // Imitates a choice by the user. In Qt setCurrentIndex does not emit activated, so the signal
    // is sent by hand; without it the window would not learn that somebody chose.
    void scegli(QComboBox* c, int i) {
        attiva();
        c->setFocus();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // The parameter hides the inherited method of the same name, so the call has to be qualified.
    QString testo(const QString& tabella, const QString& colonna) {
        return vb::AsText(SetupTest::colonna(tabella, colonna));
    }
};

// Every column set by SQL comes back unchanged after open and save.
TEST_P(AnagraficaAzienda, AndataERitorno) {
    caricaTutto();
    apri();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    // Filling the fields on opening must not count as an edit.
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(w->txtDescrizioneNazione->text().isEmpty(), false);
    EXPECT_TRUE(w->txtCognome->isEnabled()) << "a natural person";
    EXPECT_TRUE(w->txtCodiceUnivocoFE->isEnabled());
    EXPECT_TRUE(w->optF->isChecked());
    EXPECT_TRUE(w->cmbNaturaGiuridica->currentText().startsWith(QStringLiteral("52 - ")));
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    EXPECT_FALSE(w->DatiModificati);
    const auto tutte = colonne();
    // 18 + 6 texts and 2 numbers of the first table, 14 + 13 texts and 7 other values of the
    // second. The count stops a column from dropping out of the list unnoticed.
    EXPECT_EQ(tutte.size(), 60u);
    for (const Colonna& c : tutte) EXPECT_TRUE(uguale(colonna(c.tabella, QString::fromUtf8(c.nome)), c.valore)) << c.nome;
}

// Lists found by their code: "5" matches nothing and keeps its value, "50" the
// entry of 50, "rf19" RF19; stored values no entry shows are written back
// unless the user picks an entry. A Null sex selects M; F saves "0".
TEST_P(AnagraficaAzienda, ListePerCodice) {
    // The stored codes, then the start of the entry each list must show. "00 - " and "RF00 - "
    // stand for no match.
    struct Caso { const char* natura; const char* regime; const char* stato; int tipoFE; const char* attesoNatura;
                  const char* attesoRegime; };
    for (const Caso& c : {Caso{"5", "rf19", "9", 7, "00 - ", "RF19 - "}, Caso{"50", "zz", "x", -1, "50 - ", "RF00 - "},
                          Caso{"zz", "RF01", "2", 1, "00 - ", "RF01 - "}}) {
        riga(kAzienda, {QStringLiteral("Codice Nazione"), QStringLiteral("IndTipoSoggettoFE"),
                        QStringLiteral("CodiceUnivocoFE")},
             {Variant(QStringLiteral("IT")), Variant(c.tipoFE), Variant(QStringLiteral("UFXXXX"))});
        // Sesso is stored as Null to see which button the window falls back on.
        riga(kRavo, {QStringLiteral("NaturaGiuridica"), QStringLiteral("RegimeFiscaleFattPA"),
                     QStringLiteral("StatoSocieta"), QStringLiteral("Sesso")},
             {Variant(QString::fromLatin1(c.natura)), Variant(QString::fromLatin1(c.regime)),
              Variant(QString::fromLatin1(c.stato)), Variant::null()});
        apri();
        EXPECT_TRUE(w->cmbNaturaGiuridica->currentText().startsWith(QString::fromUtf8(c.attesoNatura))) << c.natura;
        EXPECT_TRUE(w->cmbRegimeFiscale->currentText().startsWith(QString::fromUtf8(c.attesoRegime))) << c.regime;
        EXPECT_TRUE(w->optM->isChecked());
        // The list has positions 0 to 4. A stored 7 or -1 fits none, so it shows position 0.
        const bool tipoValido = c.tipoFE >= 0 && c.tipoFE <= 4;
        EXPECT_EQ(w->cmbTipoSoggettoFE->currentIndex(), tipoValido ? c.tipoFE : 0);
        // Type 0 is refused by the checks; save from a type the checks accept.
        if (c.tipoFE == 1 || !tipoValido) {
            w->txtCodiceUnivocoFE->setText(QStringLiteral("UFXXXX"));
        }
        if (!tipoValido) {
            // No valid type: the stored value goes back only while nobody chooses.
            bool Cancel = false;
            // The list stands at 0 here, so writing its position would turn the stored 7 into 0.
            // The 7 must come back instead.
            ASSERT_TRUE(w->Salva_Record(Cancel));
            EXPECT_EQ(colonna(kAzienda, QStringLiteral("IndTipoSoggettoFE")).toLong(), c.tipoFE);
        }
        bool Cancel = false;
        ASSERT_TRUE(w->Salva_Record_Ravo(Cancel));
        const QString natura = testo(kRavo, QStringLiteral("NaturaGiuridica"));
        // An expected entry starting with 0 means no match, so the stored text must return: "5"
        // stays "5" and "zz" stays "zz". For "50 - " the first two characters, "50", are expected.
        EXPECT_EQ(natura, QString(c.attesoNatura[0] == '0' ? QString::fromLatin1(c.natura)
                                                              : QString::fromLatin1(c.attesoNatura).left(2)))
            << c.natura;
        // Same rule with RF00 as the sign of no match: "zz" stays, while "rf19" was matched and is
        // saved in the entry's own spelling, "RF19".
        EXPECT_EQ(testo(kRavo, QStringLiteral("RegimeFiscaleFattPA")),
                  QString::fromLatin1(c.attesoRegime).left(4) == QLatin1String("RF00") ? QString::fromLatin1(c.regime)
                                                                                      : QString::fromLatin1(c.attesoRegime).left(4))
            << c.regime;
        EXPECT_EQ(testo(kRavo, QStringLiteral("StatoSocieta")), QString::fromLatin1(c.stato));
        // The Null was shown as M, so the save writes M's code and the column is no longer Null.
        EXPECT_EQ(testo(kRavo, QStringLiteral("Sesso")), QStringLiteral("1"));
        // A choice replaces the stored value.
        scegli(w->cmbNaturaGiuridica, 3);
        w->optF->setChecked(true);
        ASSERT_TRUE(w->Salva_Record_Ravo(Cancel));
        EXPECT_EQ(testo(kRavo, QStringLiteral("NaturaGiuridica")), QStringLiteral("03"));
        EXPECT_EQ(testo(kRavo, QStringLiteral("Sesso")), QStringLiteral("0"));
        w->DatiModificati = false;
        // The window goes before the next case replaces the rows, so each case opens a new one on
        // its own data.
        w.reset();
    }
}

// The e-invoicing checks, by recipient type and code.
TEST_P(AnagraficaAzienda, ControlliFatturaElettronica) {
    apri();
    // The capitals appear once the field is left, hence the Tab. The country has to be IT for the
    // rule on Italian subjects in the table below.
    digita(w->txtCodiceNazione, QStringLiteral("it"));
    QTest::keyClick(w->txtCodiceNazione, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceNazione->text(), QStringLiteral("IT"));
    // A null message means that the checks must pass.
    struct Caso { int tipo; const char* sdi; const char* pec; const char* messaggio; };
    // Type 1 wants a code of 6 characters, type 2 one of 7 that is not all X, in small letters
    // too. Type 3 wants only the PEC, and two blanks count as filled in; type 4 wants neither.
    const Caso casi[] = {
        {0, "", "", "Indicare la tipologia di soggetto per la fatturazione elettronica"},
        {1, "", "", "Il codice SDI è un campo obbligatorio"},
        {1, "ABCDEFG", "", "Il codice SDI per gli Enti Pubblici deve essere di 6 caratteri di lunghezza"},
        {1, "ABCDEF", "", nullptr},
        {2, "", "", "Il codice SDI è un campo obbligatorio"},
        {2, "ABCDEF", "", "Il codice SDI per i soggetti privati deve essere di 7 caratteri di lunghezza"},
        {2, "xxxxxxx", "", "Per i soggetti italiani non si deve utilizzare il codice univoco 'XXXXXXX'"},
        {2, "ABCDEFG", "", nullptr},
        {3, "", "", "La PEC è un campo obbligatorio"},
        {3, "", "  ", nullptr},
        {4, "", "", nullptr},
    };
    for (const Caso& c : casi) {
        // The focus elsewhere, in the list of the company's kind, as the user left it.
        w->cmbTipoAzienda->setFocus();
        w->cmbTipoSoggettoFE->setCurrentIndex(c.tipo);
        w->txtCodiceUnivocoFE->setText(QString::fromLatin1(c.sdi));
        w->txtPEC->setText(QString::fromLatin1(c.pec));
        ui.messages.clear();
        EXPECT_EQ(w->Verifica_campi_obbligatori(), c.messaggio == nullptr) << c.tipo << " " << c.sdi;
        if (c.messaggio) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Verifica dati per fatture elettroniche"));
            // The focus where the message sends the user, a list included.
            QWidget* campo = c.tipo == 0 ? static_cast<QWidget*>(w->cmbTipoSoggettoFE)
                             : c.tipo == 3 ? static_cast<QWidget*>(w->txtPEC)
                                           : static_cast<QWidget*>(w->txtCodiceUnivocoFE);
            QWidget* fuoco = QApplication::focusWidget();
            // A composite control may hand the focus to a child widget, so a focused descendant
            // counts as well.
            EXPECT_TRUE(fuoco == campo || (fuoco && campo->isAncestorOf(fuoco)))
                << c.tipo << ": " << (fuoco ? fuoco->objectName().toStdString() : "none");
            // In Qt a widget on a hidden page is not visible, so the check must also have brought
            // the field's page to the front.
            EXPECT_TRUE(campo->isVisible()) << c.tipo;
        }
    }
    // The loop ended on type 4, which asks for nothing else, so the one message left can only be
    // about the country.
    w->txtCodiceNazione->clear();
    ui.messages.clear();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("La nazione e' un campo obbligatorio."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceNazione);
}

// Back to "Società": the natural-person data stay, disabled, and are saved.
TEST_P(AnagraficaAzienda, SocietaTieneDatiPersona) {
    apri();
    // Position 1 is the natural person, position 0 the company.
    scegli(w->cmbTipoAzienda, 1);
    EXPECT_TRUE(w->txtCognome->isEnabled());
    digita(w->txtCognome, QStringLiteral("Rossi"));
    digita(w->txtProvincia[4], QStringLiteral("mi"));
    digita(w->txtProvinciaNascita, QStringLiteral("mi"));
    QTest::keyClick(w->txtProvinciaNascita, Qt::Key_Tab);
    EXPECT_EQ(w->txtProvincia[4]->text(), QStringLiteral("MI"));
    EXPECT_EQ(w->txtProvinciaNascita->text(), QStringLiteral("mi")) << "the province of birth keeps its case";
    scegli(w->cmbTipoAzienda, 0);
    EXPECT_FALSE(w->txtCognome->isEnabled());
    EXPECT_FALSE(w->optM->isEnabled());
    EXPECT_EQ(w->txtCognome->text(), QStringLiteral("Rossi"));
    // The postcode field drops the letters while typing: "12ab3" leaves "123".
    digita(w->txtCap[0], QStringLiteral("12ab3"));
    EXPECT_EQ(w->txtCap[0]->text(), QStringLiteral("123"));
    bool Cancel = false;
    // Writes only the second row, so the mandatory country and recipient type need no values here.
    ASSERT_TRUE(w->Salva_Record_Ravo(Cancel));
    EXPECT_EQ(testo(kRavo, QStringLiteral("Cognome")), QStringLiteral("Rossi"));
    // The person's surname is kept in the row, yet the flag follows the list, now back at 0.
    EXPECT_EQ(colonna(kRavo, QStringLiteral("IndPersonaFisica")).toLong(), 0);
    w->DatiModificati = false;
}

// The two rows are one write: No to the question about the accounting-side row
// leaves the company row unchanged as well.
TEST_P(AnagraficaAzienda, UnaSolaTransazione) {
    apri();
    digita(w->txtCodiceNazione, QStringLiteral("IT"));
    // Type 4 needs no code and no PEC, so with the country filled in the save gets past the checks
    // and reaches the writes.
    w->cmbTipoSoggettoFE->setCurrentIndex(4);
    digita(w->txtRagioneSociale, QStringLiteral("Nuova ragione"));
    digita(w->txtSiglaSocietà, QStringLiteral("NR"));
    const QString prima = testo(kAzienda, QStringLiteral("Ragione Sociale"));
    // Only the second table is touched from outside, so the question can arise for that row alone,
    // while nothing stands in the way of the company row.
    stampaAltrove(kRavo);
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato")));
    // Had the company row been committed on its own, it would already hold "Nuova ragione".
    EXPECT_EQ(testo(kAzienda, QStringLiteral("Ragione Sociale")), prima);
    // The edits remain pending after the No, which lets the same window save them again below.
    EXPECT_TRUE(w->DatiModificati);
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(testo(kAzienda, QStringLiteral("Ragione Sociale")), QStringLiteral("Nuova ragione"));
    EXPECT_EQ(testo(kRavo, QStringLiteral("SiglaSocieta")), QStringLiteral("NR"));
    EXPECT_FALSE(w->DatiModificati);
}

// The web button opens web addresses only; the mail button only mail addresses.
TEST_P(AnagraficaAzienda, PulsantiWebEMail) {
    QStringList aperti;
    // Takes the place of the real opening of an address and notes each request. The lambda holds a
    // reference to the local list, so it must be unregistered before the list goes out of scope.
    modComuniRavo::RegistraApriUrl([&aperti](const QString& u) {
        aperti << u;
        return true;
    });
    apri();
    for (const char* t : {"file:///etc/passwd", "/usr/bin/xterm", "www.esempio.it"}) {
        w->txtWeb->setText(QString::fromLatin1(t));
        w->cmdWeb->click();
    }
    for (const char* t : {"/etc/passwd", "info@esempio.it"}) {
        w->txtEmail->setText(QString::fromLatin1(t));
        w->cmdEmail->click();
    }
    // Done ahead of the ASSERT, which leaves the test at once on failure and would otherwise leave
    // a dangling reference registered.
    modComuniRavo::RegistraApriUrl({});
    // Five clicks, two openings: the refused texts add no entry, so the positions below are fixed.
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(aperti[0], QStringLiteral("http://www.esempio.it"));
    EXPECT_EQ(aperti[1], QStringLiteral("mailto:info@esempio.it"));
    w->DatiModificati = false;
}

// Only the field that has the focus is yellow: the company's VAT number, left
// for another window's field, shows its plain colour until the user comes back.
TEST_P(AnagraficaAzienda, UnaSolaEvidenzaFraDueFinestre) {
    const QColor giallo(255, 255, 0);
    caricaTutto();
    apri();
    attiva();
    w->txtRagioneSociale->setFocus();
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_Tab);
    // The first Tab lands on the field between the two, so the second key goes to whichever widget
    // has the focus by then.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Focus and window activation arrive as events, so the loop must run before the colours are
    // read.
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), w->txtPI);
    EXPECT_EQ(w->txtPI->palette().color(QPalette::Base), giallo);

    QWidget altra;
    // A plain field with the same highlighting, in a second top-level window that owns and deletes
    // it.
    auto* campo = new QLineEdit(&altra);
    mrc::EvidenziaSuFocus(campo);
    altra.show();
    AttivaFinestra(&altra);
    campo->setFocus();
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->palette().color(QPalette::Base), giallo);
    EXPECT_NE(w->txtPI->palette().color(QPalette::Base), giallo) << "two yellow fields at once";

    // No setFocus here: Qt remembers the focused widget of each window and gives the focus back on
    // activation, and the yellow has to return with it.
    attiva();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), w->txtPI);
    EXPECT_EQ(w->txtPI->palette().color(QPalette::Base), giallo);
    EXPECT_NE(campo->palette().color(QPalette::Base), giallo);
}

// A TEST_P suite runs only once it is instantiated with parameters, so a new suite needs its own
// line like this.
RAVO_BOTH_KINDS(AnagraficaAzienda);

} // namespace
