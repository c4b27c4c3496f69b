// The journal-entry window after a save: the due-date window of each party with
// its document total and VAT, the payment rows of a registration brought in line,
// the due dates of a changed document offered for the new references, and the
// settlement window of a new entry. The other windows are stand-ins registered
// under their class names, recording what the journal window gave them.
#include "PrimaNotaTest.h"
#include "controls/FormRegistry.h"
#include "db/Recordset.h"
#include "journal/clsPianoConti.h"
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <map>

using namespace ravo;
using namespace ravo::test;

namespace {

// What a stand-in saw when it was shown: its fields, caption and the opener's state.
struct Visto {
    // Keyed by object name. The tests read it with at(), which throws when a field is missing, so
    // a misnamed field fails the test rather than comparing as empty text.
    std::map<QString, QString> campi;
    QString titolo;
    bool padreDisabilitato = false, padreNascosto = false, formPadre = false, modificato = false;
    // Stays -1, and tipoAbilitato stays true, for a window that has no cmbTipo.
    int tipo = -1;
    bool tipoAbilitato = true;
    QStringList argomenti, griglia;
    bool soloScelta = false;
    QString documentoScadenza;   // the due date 7's document number when shown
};
// Outlives a single test, so SetUp empties it, and tests that open windows in several passes clear
// it between them. The order of entries is the order in which the windows were recorded.
std::vector<Visto> g_visti;
// The journal window under test, not owned here. It is set once the window is open and reset
// before the fixture destroys it; the recording code accepts null.
QWidget* g_padre = nullptr;

// The parent owns the field. The object name matters most: it is how the field is found from
// outside and the key under which its text is recorded.
QLineEdit* campo(QWidget* f, const char* nome) {
    auto* e = new QLineEdit(f);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// Labels are read after the line edits, so a label sharing a line edit's name would replace its
// text. Children without a name all fall on the one empty key.
std::map<QString, QString> testi(QWidget* f) {
    std::map<QString, QString> m;
    for (QLineEdit* e : f->findChildren<QLineEdit*>()) m[e->objectName()] = e->text();
    for (QLabel* l : f->findChildren<QLabel*>()) m[l->objectName()] = l->text();
    return m;
}

// Takes the record by value: the caller has already put in what is peculiar to its window, and
// this adds what can be read from any window before storing it.
void registraVisto(QWidget* f, Visto v) {
    v.campi = testi(f);
    v.titolo = f->windowTitle();
    v.padreDisabilitato = g_padre && !g_padre->isEnabled();
    v.padreNascosto = g_padre && !g_padre->isVisible();
    // Read by property name, so it also works for windows that do not declare Form_Padre: the
    // missing property gives a null pointer, which never equals the journal.
    v.formPadre = g_padre && f->property("Form_Padre").value<QWidget*>() == g_padre;
    if (auto* c = f->findChild<QComboBox*>(QStringLiteral("cmbTipo"))) {
        v.tipo = c->currentIndex();
        v.tipoAbilitato = c->isEnabled();
    }
    g_visti.push_back(v);
}

} // namespace

// The due-date window of one document.
class ScadenzeFinta : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget* Form_Padre MEMBER Form_Padre)
public:
    // Static because the registry creates the window, so a test has no instance to prepare. It is
    // the answer of Localizza_Record: true leads the journal to the "Rettifica" caption, false to
    // "Generazione".
    static inline bool trovate = false;
    QWidget* Form_Padre = nullptr;
    ScadenzeFinta() {
        auto* tipo = new QComboBox(this);
        tipo->setObjectName(QStringLiteral("cmbTipo"));
        // The order fixes the indexes the tests expect: 0 for a customer, 1 for a supplier.
        tipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore"), QStringLiteral("Altro")});
        for (const char* n : {"txtCliFor", "txtDataDoc", "txtNumeroDoc", "txtSerieDoc", "txtTotaleDoc",
                              "txtTotaleDocValuta", "txtIvaDoc", "txtCodValuta", "txtDesValuta", "txtCambio", "txtNumReg",
                              "txtDataReg", "txtProtocollo"})
            campo(this, n);
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblValuta"));
    }
    // Invokable so that it can be called by name through the meta-object, without the caller
    // knowing this class.
    Q_INVOKABLE bool Localizza_Record() { return trovate; }

protected:
    void showEvent(QShowEvent*) override {
        // Deferred to the event loop, so that whatever the journal still does right after showing
        // the window (fields, focus, disabling itself) is done before the record is taken. With
        // this as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            Visto v;
            // focusWidget() gives the child that last asked for the focus within this window, so
            // the check does not need the window to be the active one.
            v.argomenti << (focusWidget() == findChild<QLineEdit*>(QStringLiteral("txtTotaleDocValuta")) ? "focus" : "");
            registraVisto(this, v);
            // The journal waits for this window, so without the close a test would hang in the
            // opening call.
            close();
        });
    }
};

// The payment rows of a registration.
class PagamentiFinta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Modificato MEMBER Modificato)
public:
    // The rows Localizza_Record will load, set by the test before the journal opens the window.
    // They are static for the same reason as in the due-date window: the instance does not exist
    // yet.
    static inline std::vector<QStringList> righe;
    bool Modificato = false;
    FlexGrid* vsPagamenti;
    PagamentiFinta() {
        campo(this, "txtNumeroReg");
        campo(this, "txtDataReg");
        vsPagamenti = new FlexGrid(this);
        vsPagamenti->setObjectName(QStringLiteral("vsPagamenti"));
        // Sixteen columns because the registration date sits in column 15, the last one used.
        vsPagamenti->setCols(16);
        vsPagamenti->setFixedRows(1);
        vsPagamenti->setRows(1);
    }
    Q_INVOKABLE void Localizza_Record() {
        // Cuts the grid back to its header, so that loading twice does not double the rows.
        vsPagamenti->setRows(1);
        for (const QStringList& r : righe) vsPagamenti->InsertRow(r);
        // Loading resets the flag, so a true value at the time of showing can only have been set
        // by the journal after the rows were loaded.
        Modificato = false;
    }
    // Computes nothing; it only remembers that the journal asked for the totals.
    Q_INVOKABLE void Aggiorna_Totali() { m_totali = true; }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            Visto v;
            v.modificato = Modificato;
            v.argomenti << (m_totali ? "totali" : "");
            // Row 0 is the header. Of each row only the due date number, the amount, the payment
            // date and the registration date are kept, joined by blanks; an empty last cell
            // therefore leaves a trailing blank, as in "99 1,00 01/01/2026 ".
            for (int r = 1; r < vsPagamenti->Rows(); ++r)
                v.griglia << QStringList{vsPagamenti->TextMatrix(r, 1), vsPagamenti->TextMatrix(r, 3),
                                         vsPagamenti->TextMatrix(r, 4), vsPagamenti->TextMatrix(r, 15)}
                                 .join(' ');
            registraVisto(this, v);
            accept();
        });
    }

private:
    bool m_totali = false;
};

// The due dates of a changed document.
class DocumentoFinta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString nuovo_numero_documento MEMBER nuovo_numero_documento)
    Q_PROPERTY(QString nuova_serie MEMBER nuova_serie)
    Q_PROPERTY(QString nuova_data_documento MEMBER nuova_data_documento)
    Q_PROPERTY(bool soloScelta MEMBER soloScelta)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
    Q_PROPERTY(QList<int> scadenzeScelte MEMBER scadenzeScelte)
public:
    // The due dates "Si" chooses; none answers "No".
    static inline QList<int> scelte;
    // Set only by the test that checks when due date 7 moves. While it is null the database is not
    // read, and documentoScadenza stays empty.
    static inline db::ConnectionPtr connessione;
    QString nuovo_numero_documento, nuova_serie, nuova_data_documento;
    // premutoOk and scadenzeScelte are the dialog's results, readable by property name after it
    // closes.
    bool soloScelta = false, premutoOk = false;
    QList<int> scadenzeScelte;
    // Grows with each call of CaricaScadenze, so a second call would lengthen the list and break
    // the comparison with the five expected values.
    QStringList caricate;
    DocumentoFinta() {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblTitolo"));
    }
    // The parameter types are part of the contract: a call by name through the meta-object must
    // match this signature, including the 32-bit number and the date passed as a QDate rather than
    // as text.
    Q_INVOKABLE void CaricaScadenze(const QString& tipo, const QString& codice, const QDate& data, qint32 numero,
                                    const QString& serie) {
        caricate << tipo << codice << data.toString(QStringLiteral("dd/MM/yyyy")) << QString::number(numero) << serie;
    }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            Visto v;
            v.argomenti = caricate;
            v.griglia = {nuovo_numero_documento, nuova_serie, nuova_data_documento};
            v.soloScelta = soloScelta;
            // Read while the dialog is still open, so the value shows what the database holds
            // before the journal gets the answer.
            if (connessione)
                v.documentoScadenza = vb::AsText(connessione->Scalar(
                    QStringLiteral("SELECT [Numero Documento] FROM [Scadenziario] WHERE [Numero Progressivo] = 7")));
            registraVisto(this, v);
            // The "No" path: the dialog is rejected with premutoOk still false and no due date
            // chosen.
            if (scelte.isEmpty()) {
                reject();
                return;
            }
            // The results are stored before accept(), because the opener can read them as soon as
            // the dialog returns.
            scadenzeScelte = scelte;
            premutoOk = true;
            accept();
        });
    }
};

// The open-item settlement window.
class SaldacontoFinta : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget* Form_Padre MEMBER Form_Padre)
public:
    QWidget* Form_Padre = nullptr;
    SaldacontoFinta() {
        auto* tipo = new QComboBox(this);
        tipo->setObjectName(QStringLiteral("cmbTipo"));
        tipo->addItems({QStringLiteral("Clienti"), QStringLiteral("Fornitori")});
        for (const char* n : {"txtCausale", "txtSottoconto", "txtDesSottoconto"}) campo(this, n);
    }

protected:
    void showEvent(QShowEvent*) override {
        QTimer::singleShot(0, this, [this] {
            // Recorded before the journal is made visible again below; in the reverse order
            // padreNascosto would always be false.
            registraVisto(this, {});
            close();
            // The window itself brings back the journal that was hidden for it, so the journal's
            // return depends on Form_Padre having been set.
            if (Form_Padre) Form_Padre->setVisible(true);
        });
    }
};

namespace {

const char* const kFinestre[] = {"frmScadenze", "frmPagamentiRegistrazione", "frmManipolazioneDocScadenze",
                                 "frmSaldaconto"};

class DopoSalvataggio : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked again here before the database and the window are used.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        // Codes of these names may already be in the table. Removing them first avoids a duplicate
        // and fixes the rates and the reverse-charge flag the expected figures rest on.
        esegui(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] IN ('022', 'RC1')"));
        esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                              "[Flag Reverse Charge]) VALUES ('022', 22, 'Iva 22%', 0), ('RC1', 22, 'Reverse', 1)"));
        // Value 1 makes causal 01 open the due-date window. Tests that need the payment or the
        // settlement window set 2 or 3 themselves.
        esegui(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaPartite] = '1', [OperativitaCespiti] = '0', "
                              "[FlagInsoluto] = '0' WHERE [CodiceCausale] = '01'"));
        g_visti.clear();
        // Opened after the rows are in place, so whatever the window reads while opening already
        // finds them.
        apri();
        g_padre = w.get();
        // Accounts are party accounts by their leading group: with these values 0601001 and
        // 0601002 count as customer accounts and 1401001 as a supplier account, while 2001001 is
        // neither.
        w->arr_GruppiContiClienti[1] = QStringLiteral("0601");
        w->arr_GruppiContiFornitori[1] = QStringLiteral("1401");
    }
    void TearDown() override {
        for (const char* f : kFinestre) FormRegistry::Unregister(QString::fromLatin1(f));
        // Cleared before the base class takes the window down, so no late recording can reach a
        // destroyed journal.
        g_padre = nullptr;
        PrimaNotaTest::TearDown();
    }
    template <class T> void registra(const char* nome) {
        // The factory makes a new instance at each opening, so nothing kept in members carries
        // over from one window to the next; only the static settings do.
        FormRegistry::Register(QString::fromLatin1(nome), [] { return new T; });
    }
    // Writes a row straight into the grid, bypassing the keyboard handling. Columns 0 and 1 hold
    // the debit and credit accounts, 3 and 7 the party's code and kind, 5 the amount as displayed,
    // and 15 the number of the due date the row settles.
    void movimento(const QString& dare, const QString& avere, const QString& cliFor, const QString& tipo,
                   const QString& importo, const QString& chiave = {}) {
        QStringList celle(16);
        celle[0] = dare;
        celle[1] = avere;
        celle[3] = cliFor;
        celle[4] = QStringLiteral("01");
        celle[5] = importo;
        celle[7] = tipo;
        celle[15] = chiave;
        w->vsMovimenti->InsertRow(celle);
    }
    // Code, taxable amount and tax go to columns 0, 2 and 3. The tax is taken as given and not
    // computed from the rate, so the caller must keep the two consistent.
    void iva(const QString& codice, const QString& imponibile, const QString& imposta) {
        QStringList celle(16);
        celle[0] = codice;
        celle[2] = imponibile;
        celle[3] = imposta;
        celle[4] = QStringLiteral("0");
        w->vsIVA->InsertRow(celle);
    }
    // A sales invoice typed under causal 01 and left unsaved: customer 122 in debit.
    void fattura(const QString& numeroDoc) {
        // The date has to be entered before the causal: leaving the causal field is what starts
        // the new registration, as the assertion after it confirms.
        digitaBox(w->txtDataReg, QStringLiteral("20032026"));
        tab(w->txtDataReg->lineEdit());
        digita(w->txtCodCausale, QStringLiteral("01"));
        tab(w->txtCodCausale);
        ASSERT_TRUE(w->NuovaRegistrazione());
        w->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
        w->txtCompetenzaIva->SetText(QStringLiteral("20/03/2026"));
        w->txtNumeroDoc->setText(numeroDoc);
        w->txtRegistroIva->setText(QStringLiteral("01"));
        // The figures balance: 122 in debit equals 100 in credit plus the 22 of tax in the VAT
        // grid.
        movimento(QStringLiteral("0601001"), QString(), QStringLiteral("000012"), QStringLiteral("C"),
                  QStringLiteral("122,00"));
        movimento(QString(), QStringLiteral("2001001"), QString(), QString(), QStringLiteral("100,00"));
        iva(QStringLiteral("022"), QStringLiteral("100,00"), QStringLiteral("22,00"));
        // The rows were put in by code, so the totals are brought up to date explicitly.
        w->Aggiorna_Totali();
        // Nuovo saves only a window marked as changed. Without the flag it would store nothing,
        // and the tests that go on to use registration 00001 would have none.
        w->bool_DatiModificati = true;
    }
    // The stored registration loaded again for changing.
    void riapri(const QString& numero) {
        // The number must be in place before the date field gets the focus, since that event is
        // what loads the registration.
        w->txtNumeroReg->setText(numero);
        w->txtDataReg_GotFocus();
        QApplication::processEvents();
        // Guards against testing an empty window: the load must have ended in data mode, on a
        // stored registration and not a new one.
        ASSERT_TRUE(w->ModoDati());
        ASSERT_FALSE(w->NuovaRegistrazione());
    }
};

// Checks the sums alone, without any window. Debit counts positive and credit negative, for
// customers and suppliers alike, and the rows are grouped by party kind and code.
TEST_P(DopoSalvataggio, TotaleEIvaDiOgniDocumento) {
    struct Mov {
        const char *dare, *avere, *cliFor, *tipo, *importo;
    };
    struct Iva {
        const char *codice, *imponibile, *imposta;
    };
    struct Caso {
        const char* nome;
        const char* tipoCausale;
        std::vector<Mov> movimenti;
        std::vector<Iva> iva;
        QStringList atteso;   // indicator/code/total/VAT
    };
    const std::vector<Iva> iva22{{"022", "100,00", "22,00"}};
    // The second row is reverse-charge tax, which the supplier is not owed. A row of 183 (150
    // taxable, 22 and 11 of tax) must therefore give 183 - 11 = 172 as the document total, with
    // only 22 as its VAT.
    const std::vector<Iva> conReverse{{"022", "100,00", "22,00"}, {"RC1", "50,00", "11,00"}};
    // With more than one party the tax cannot be assigned to either, so VAT is 0 and the
    // reverse-charge amount is not taken off: 100 and 83 stay as they are. The "abc"/"ABC" case
    // shows that codes are compared by exact case and that the result follows the order of the
    // rows.
    const Caso casi[] = {
        {"sales invoice", "0", {{"0601001", "", "000012", "C", "122,00"}, {"", "2001001", "", "", "100,00"}}, iva22,
         {"C/000012/122/22"}},
        {"customer credit note", "1", {{"", "0601001", "000012", "C", "122,00"}}, iva22, {"C/000012/-122/-22"}},
        {"deferred-VAT customer credit note", "8", {{"", "0601001", "000012", "C", "122,00"}}, iva22,
         {"C/000012/-122/-22"}},
        {"supplier credit note", "1", {{"1401001", "", "000005", "F", "122,00"}}, iva22, {"F/000005/122/22"}},
        {"purchase without reverse charge", "0", {{"", "1401001", "000005", "F", "122,00"}}, iva22,
         {"F/000005/-122/-22"}},
        {"purchase with reverse charge", "0", {{"", "1401001", "000005", "F", "183,00"}}, conReverse,
         {"F/000005/-172/-22"}},
        {"supplier credit note with reverse charge", "8", {{"1401001", "", "000005", "F", "183,00"}}, conReverse,
         {"F/000005/172/22"}},
        {"two customers", "0", {{"0601001", "", "000012", "C", "100,00"}, {"0601002", "", "000013", "C", "50,00"}},
         iva22, {"C/000012/100/0", "C/000013/50/0"}},
        {"two suppliers with reverse charge", "0",
         {{"", "1401001", "000005", "F", "100,00"}, {"", "1401002", "000006", "F", "83,00"}}, conReverse,
         {"F/000005/-100/0", "F/000006/-83/0"}},
        {"debit and credit of one customer", "0",
         {{"0601001", "", "000012", "C", "122,00"}, {"", "0601001", "000012", "C", "22,00"}}, iva22,
         {"C/000012/100/22"}},
        {"a kind without a code", "0", {{"0601001", "", "", "C", "122,00"}}, iva22, {"C//122/22"}},
        {"codes differing in case", "0", {{"0601001", "", "abc", "C", "10,00"}, {"0601001", "", "ABC", "C", "5,00"}},
         {}, {"C/abc/10/0", "C/ABC/5/0"}},
        {"a party row on no party account", "0", {{"2001001", "", "000012", "C", "122,00"}}, iva22,
         {"C/000012/0/22"}},
    };
    for (const Caso& c : casi) {
        // Both grids are cut back to their header, since all cases share one window and leftover
        // rows would enter the next sums.
        w->vsMovimenti->setRows(1);
        w->vsIVA->setRows(1);
        w->str_TipoCausale = QString::fromLatin1(c.tipoCausale);
        for (const Mov& m : c.movimenti)
            movimento(m.dare, m.avere, m.cliFor, m.tipo, m.importo);
        for (const Iva& i : c.iva) iva(i.codice, i.imponibile, i.imposta);
        QStringList visto;
        // The amounts are turned to text as plain numbers, so 122 appears without the decimals the
        // window fields show.
        for (const auto& d : w->DocumentiScadenze())
            visto << QStringList{d.indicatore, d.codice, vb::AsText(Variant(d.totale)), vb::AsText(Variant(d.iva))}
                         .join('/');
        EXPECT_EQ(visto, c.atteso) << c.nome;
    }
}

TEST_P(DopoSalvataggio, NuovoApreLaFinestraScadenzeConTotaleEIva) {
    registra<ScadenzeFinta>("frmScadenze");
    ScadenzeFinta::trovate = false;
    // The window must open from a real save here: the expected 00001 is the registration number,
    // which the test never typed.
    fattura(QStringLiteral("1"));
    w->Nuovo();
    QApplication::processEvents();
    ASSERT_EQ(g_visti.size(), 1u) << messaggi().join('\n').toStdString();
    const Visto& v = g_visti[0];
    EXPECT_EQ(v.titolo, "Prima nota -> Generazione scadenze");
    EXPECT_EQ(v.tipo, 0);
    EXPECT_TRUE(v.formPadre);
    EXPECT_TRUE(v.padreDisabilitato) << "the journal waits";
    const std::map<QString, QString> attesi{
        {"txtCliFor", "000012"},     {"txtDataDoc", "20/03/2026"}, {"txtNumeroDoc", "1"},
        {"txtTotaleDoc", "122,00"},  {"txtTotaleDocValuta", "122,00"}, {"txtIvaDoc", "22,00"},
        {"txtNumReg", "00001"},      {"txtDataReg", "20/03/2026"}};
    for (const auto& [nome, valore] : attesi) EXPECT_EQ(v.campi.at(nome), valore) << nome.toStdString();
    EXPECT_EQ(v.argomenti.value(0), "focus") << "the focus on the total in the document's currency";
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->ModoDati()) << "then the window is cleared";

    // A save that does not happen opens nothing.
    g_visti.clear();
    // The window was just cleared and not marked as changed, so this second call has nothing to
    // save.
    w->Nuovo();
    QApplication::processEvents();
    EXPECT_TRUE(g_visti.empty()) << "nothing changed, nothing saved";
}

TEST_P(DopoSalvataggio, ScadenzeTrovateRettificaOInsoluto) {
    registra<ScadenzeFinta>("frmScadenze");
    // ApreChiudeScadenze is called directly in this test, so the causal's settings and the
    // registration number, which a save would have supplied, are set by hand.
    w->str_OperativitaPartite = QStringLiteral("1");
    w->str_TipoCausale = QStringLiteral("0");
    w->txtNumeroReg->setText(QStringLiteral("00004"));
    w->txtDataDoc->SetText(QStringLiteral("02/01/2026"));
    w->txtCodValuta->setText(QStringLiteral("USD"));
    // Combined with the currency, this tests the conversion: a rate of 0 must be treated as 1, so
    // 122,00 stays 122,00 in both total fields.
    w->txtCambio->SetText(QStringLiteral("0"));
    movimento(QStringLiteral("0601001"), QString(), QStringLiteral("000012"), QStringLiteral("C"),
              QStringLiteral("122,00"));
    // A second party of the other kind. Its amount is on the credit side, hence the expected
    // -50,00 and index 1 in the kind list.
    movimento(QString(), QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("F"),
              QStringLiteral("50,00"));
    ScadenzeFinta::trovate = true;
    w->str_FlagInsoluto = QStringLiteral("0");
    w->ApreChiudeScadenze();
    ASSERT_EQ(g_visti.size(), 2u) << "one window per party, one after the other";
    EXPECT_EQ(g_visti[0].titolo, "Prima nota -> Rettifica scadenze");
    EXPECT_EQ(g_visti[0].campi.at("txtTotaleDoc"), "122,00") << "a rate of 0 counts 1";
    EXPECT_EQ(g_visti[0].campi.at("txtIvaDoc"), "0,00") << "two parties: no VAT";
    EXPECT_EQ(g_visti[0].campi.at("txtCodValuta"), "USD");
    EXPECT_EQ(g_visti[1].tipo, 1);
    EXPECT_EQ(g_visti[1].campi.at("txtCliFor"), "000005");
    EXPECT_EQ(g_visti[1].campi.at("txtTotaleDocValuta"), "-50,00");

    // An unpaid bill's stored due dates are shown with nothing copied over them.
    g_visti.clear();
    w->str_FlagInsoluto = QStringLiteral("1");
    // Same rows and same found due dates as before; only the unpaid flag differs, so the empty
    // caption and fields come from that flag alone.
    w->ApreChiudeScadenze();
    ASSERT_EQ(g_visti.size(), 2u);
    EXPECT_EQ(g_visti[0].titolo, "");
    for (const char* n : {"txtTotaleDoc", "txtTotaleDocValuta", "txtIvaDoc", "txtCodValuta", "txtNumReg"})
        EXPECT_EQ(g_visti[0].campi.at(QString::fromLatin1(n)), "") << n;
    EXPECT_EQ(g_visti[0].campi.at("txtCliFor"), "000012") << "the document's key is set all the same";

    // No due dates for the causal, or no window in the build: nothing opens.
    for (const char* op : {"0", "", "4"}) {
        g_visti.clear();
        w->str_OperativitaPartite = QString::fromLatin1(op);
        w->ApreChiudeScadenze();
        EXPECT_TRUE(g_visti.empty()) << op;
    }
    FormRegistry::Unregister(QStringLiteral("frmScadenze"));
    w->str_OperativitaPartite = QStringLiteral("1");
    w->ApreChiudeScadenze();
    EXPECT_TRUE(g_visti.empty());
    // The journal is disabled while a due-date window is open; when there is none to open, it must
    // not be left disabled.
    EXPECT_TRUE(w->isEnabled());
}

TEST_P(DopoSalvataggio, PagamentiAllineatiAlleRighe) {
    w->txtDataReg->SetText(QStringLiteral("05/04/2026"));
    // The key in the last argument ties each movement to a payment row. The three rows cover
    // credit only (7), debit only (1234) and both sides filled (8).
    movimento(QString(), QStringLiteral("0601001"), QStringLiteral("000012"), QStringLiteral("C"),
              QStringLiteral("122,00"), QStringLiteral("7"));
    movimento(QStringLiteral("1401001"), QString(), QStringLiteral("000005"), QStringLiteral("F"),
              QStringLiteral("50,00"), QStringLiteral("1234"));
    movimento(QStringLiteral("0601001"), QStringLiteral("0601002"), QStringLiteral("000012"), QStringLiteral("C"),
              QStringLiteral("10,00"), QStringLiteral("8"));
    // Builds a payment row with the same columns PagamentiFinta reports, so the input and the
    // recorded text can be compared cell by cell.
    const auto riga = [](const char* scad, const char* importo, const char* data, const char* dataReg) {
        QStringList c(16);
        c[1] = QString::fromLatin1(scad);
        c[3] = QString::fromLatin1(importo);
        c[4] = QString::fromLatin1(data);
        c[15] = QString::fromLatin1(dataReg);
        return c;
    };
    // One row per situation: 7 is already right; 1.234 has a wrong amount and payment date and is
    // written with a thousands separator, so it matches 1234 only as a number; 8 has only a wrong
    // registration date; 99 matches no movement and must stay untouched.
    PagamentiFinta::righe = {riga("7", "122,00", "05/04/2026", "05/04/2026"),
                             riga("1.234", "40,00", "01/04/2026", "05/04/2026"),
                             riga("8", "10,00", "05/04/2026", "04/04/2026"),
                             riga("99", "1,00", "01/01/2026", "")};
    registra<PagamentiFinta>("frmPagamentiRegistrazione");
    w->str_OperativitaPartite = QStringLiteral("2");
    w->txtNumeroReg->setText(QStringLiteral("00009"));
    w->ApreChiudeScadenze();
    ASSERT_EQ(g_visti.size(), 1u);
    // The sign follows the side of the movement: the 50,00 in debit replaces 40,00 as -50,00,
    // while a credit stays positive.
    EXPECT_EQ(g_visti[0].griglia, (QStringList{"7 122,00 05/04/2026 05/04/2026",
                                               "1.234 -50,00 05/04/2026 05/04/2026",   // debit: paid back
                                               "8 10,00 05/04/2026 05/04/2026",       // credit side wins
                                               "99 1,00 01/01/2026 "}))               // another due date
        << "amount, payment date and registration date corrected";
    EXPECT_TRUE(g_visti[0].modificato);
    EXPECT_EQ(g_visti[0].argomenti.value(0), "totali");
    EXPECT_EQ(g_visti[0].campi.at("txtNumeroReg"), "00009");
    EXPECT_EQ(g_visti[0].campi.at("txtDataReg"), "05/04/2026");

    // Rows already in line: nothing to save.
    g_visti.clear();
    // Movements 1234 and 8 have no payment row this time. That alone must not mark the window as
    // changed.
    PagamentiFinta::righe = {riga("7", "122,00", "05/04/2026", "05/04/2026"), riga("99", "1,00", "01/01/2026", "")};
    w->str_OperativitaPartite = QStringLiteral("3");
    w->ApreChiudeScadenze();
    ASSERT_EQ(g_visti.size(), 1u);
    EXPECT_FALSE(g_visti[0].modificato);
}

TEST_P(DopoSalvataggio, DocumentoCambiatoOffreLeScadenzeCollegate) {
    registra<DocumentoFinta>("frmManipolazioneDocScadenze");
    fattura(QStringLiteral("1"));
    // Stored in lower case on purpose, so that the first case below can differ from it by letter
    // case only.
    w->txtSerieDoc->setText(QStringLiteral("a"));
    w->Nuovo();
    QApplication::processEvents();
    // Only the dialog for changed documents is registered in this test, so an empty list means
    // that this dialog did not open.
    ASSERT_TRUE(g_visti.empty()) << "a new entry has no stored document";
    ASSERT_GT(vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'"))),
              0);

    struct Caso {
        const char* nome;
        const char *numero, *serie, *data;
        bool apre;
    };
    // Each case changes at most one of the three references against the stored 1 / a / 20/03/2026,
    // so every opening can be put down to that one. The series is compared without regard to case.
    const Caso casi[] = {
        {"series only in letter case", "1", "A", "20/03/2026", false},
        {"nothing changed", "1", "a", "20/03/2026", false},
        {"number", "2", "a", "20/03/2026", true},
        {"series", "1", "B", "20/03/2026", true},
        {"date", "1", "a", "19/03/2026", true},
    };
    for (const Caso& c : casi) {
        // Reloaded for each case, because the new references are compared with the stored document
        // and the previous case has overwritten the fields.
        riapri(QStringLiteral("00001"));
        g_visti.clear();
        w->txtNumeroDoc->setText(QString::fromLatin1(c.numero));
        w->txtSerieDoc->setText(QString::fromLatin1(c.serie));
        w->txtDataDoc->SetText(QString::fromLatin1(c.data));
        w->CheckEstremiDocumentoScadenzeColl();
        ASSERT_EQ(g_visti.size(), c.apre ? 1u : 0u) << c.nome;
        if (!c.apre) continue;
        const Visto& v = g_visti[0];
        EXPECT_EQ(v.titolo, "Prima nota -> Aggiornamento dati documento su scadenze collegate");
        EXPECT_EQ(v.campi.at("lblTitolo"), "Attenzione per la registrazione di prima nota appena modificata sono "
                                           "state trovate le seguenti scadenze collegate");
        // The old references go in as arguments to find the due dates, and the new ones travel
        // apart as properties. Swapping the two would search for a document that has no due dates
        // yet.
        EXPECT_EQ(v.argomenti, (QStringList{"CL", "000012", "20/03/2026", "1", "a"})) << "the old document";
        EXPECT_EQ(v.griglia, (QStringList{c.numero, c.serie, c.data})) << "the new references";
        w->PulisciVideata();
    }

    // A typed date that is no date, a causal that opens no due dates: nothing.
    riapri(QStringLiteral("00001"));
    g_visti.clear();
    // The number stays at 8 through the next checks, so the document does count as changed and
    // only the condition under test can keep the dialog closed.
    w->txtNumeroDoc->setText(QStringLiteral("8"));
    w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
    w->CheckEstremiDocumentoScadenzeColl();
    // A valid date is put back first; otherwise the blank one would hide the effect of the
    // causal's value.
    w->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
    w->str_OperativitaPartite = QStringLiteral("2");
    w->CheckEstremiDocumentoScadenzeColl();
    EXPECT_TRUE(g_visti.empty());
    w->str_OperativitaPartite = QStringLiteral("1");
    // A stored document date that is no date cannot be compared.
    esegui(QStringLiteral("UPDATE [Prima Nota] SET [DataDocumento] = NULL"));
    w->CheckEstremiDocumentoScadenzeColl();
    EXPECT_TRUE(g_visti.empty());
    // Restores the stored date, since the reload that follows needs a document that can be
    // compared again.
    esegui(QStringLiteral("UPDATE [Prima Nota] SET [DataDocumento] = ?"), {Variant(QDate(2026, 3, 20))});
    w->PulisciVideata();

    // A number changed and kept through the next-entry tool opens the dialog before the save.
    riapri(QStringLiteral("00001"));
    g_visti.clear();
    w->txtNumeroDoc->setText(QStringLiteral("9"));
    w->bool_DatiModificati = true;
    // The reply has to be queued before Successivo, which asks whether to save the changes and
    // waits for it.
    ui.answer(vbYes);
    w->Successivo();
    QApplication::processEvents();
    ASSERT_EQ(g_visti.size(), 1u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(g_visti[0].argomenti.value(3), "1");
    EXPECT_EQ(g_visti[0].griglia.value(0), "9");
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT DISTINCT [NumeroDocumento] FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I'"), cn,
            db::LockType::ReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::CLng(rs.Fields(0).Value()), 9) << "saved with the new number all the same";
}

// The due dates of a stored invoice renumbered: the dialog asked for the choice
// only, nothing moved while it is shown; "Si" moves the chosen due date and its
// payment with the registration's save, "No" leaves them on the old number.
TEST_P(DopoSalvataggio, ScadenzeCollegateSpostateConIlSalvataggio) {
    registra<DocumentoFinta>("frmManipolazioneDocScadenze");
    // Lets the dialog read due date 7 while it is open.
    DocumentoFinta::connessione = cn;
    fattura(QStringLiteral("1"));
    w->Nuovo();
    QApplication::processEvents();
    // Carries the customer, number and date of the invoice just stored, which links it to that
    // document. It is inserted after the save, so the due date is in place when the invoice is
    // reopened.
    esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                          "[Numero Documento], [Serie], [Data Documento]) VALUES (7, 'CL', '000012', 1, '', ?)"),
           {Variant(QDate(2026, 3, 20))});
    // A payment of the same due date holds its own copy of the document references, so it has to
    // move together with it.
    esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Numero Documento], "
                          "[Serie], [Data Documento]) VALUES (7, 1, 1, '', ?)"),
           {Variant(QDate(2026, 3, 20))});
    const auto documento = [&](const char* tabella) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Numero Documento] FROM [%1] WHERE [Numero Progressivo] = 7")
                                         .arg(QLatin1String(tabella))));
    };
    const auto nellaPrimaNota = [&] {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT max([NumeroDocumento]) FROM [Prima Nota] WHERE "
                                                    "[NumeroRegistrazione] = '00001' AND [TipoRigaIvaNormale] = 'I'")));
    };
    struct Caso {
        const char* nome;
        QList<int> scelte;
        const char *numero, *prima, *scadenza;
    };
    // The second choice is offered the due date where the first left it, on the
    // document stored then.
    const Caso casi[] = {{"Si", {7}, "9", "1", "9"}, {"No", {}, "5", "9", "9"}};
    for (const Caso& c : casi) {
        riapri(QStringLiteral("00001"));
        g_visti.clear();
        // Set before Successivo, because the dialog is created and answered inside that call.
        DocumentoFinta::scelte = c.scelte;
        w->txtNumeroDoc->setText(QString::fromLatin1(c.numero));
        w->bool_DatiModificati = true;
        ui.answer(vbYes);
        w->Successivo();
        QApplication::processEvents();
        ASSERT_EQ(g_visti.size(), 1u) << c.nome << ' ' << messaggi().join('\n').toStdString();
        EXPECT_TRUE(g_visti[0].soloScelta) << c.nome;
        EXPECT_EQ(g_visti[0].documentoScadenza, QString::fromLatin1(c.prima)) << c.nome << ": nothing moved before the save";
        EXPECT_EQ(nellaPrimaNota(), QString::fromLatin1(c.numero)) << c.nome;
        EXPECT_EQ(documento("Scadenziario"), QString::fromLatin1(c.scadenza)) << c.nome;
        EXPECT_EQ(documento("Scadenziario Pagamenti"), QString::fromLatin1(c.scadenza)) << c.nome;
        w->PulisciVideata();
    }
    // Static values would otherwise carry into later tests; dropping the connection also keeps
    // this class from holding it beyond the test.
    DocumentoFinta::scelte.clear();
    DocumentoFinta::connessione.reset();
}

// A required field emptied in a stored invoice before each record key and save path:
// the field stays empty with the focus, nothing is proposed, nothing is stored.
TEST_P(DopoSalvataggio, ObbligatorioSvuotatoInUnaRegistrazioneMemorizzata) {
    fattura(QStringLiteral("1"));
    w->Nuovo();
    QApplication::processEvents();
    struct Percorso {
        const char* nome;
        std::function<void()> esegui;
        bool domanda;
    };
    // The last value tells whether the path asks before saving. Nuovo and SalvaRegistrazione save
    // without a question, so no reply is queued for them.
    const Percorso percorsi[] = {
        {"Successivo", [&] { w->Successivo(); }, true},
        {"Precedente", [&] { w->Precedente(); }, true},
        {"Nuovo", [&] { w->Nuovo(); }, false},
        {"Salva", [&] { w->SalvaRegistrazione(true); }, false},
    };
    struct Campo {
        const char* nome;
        QLineEdit* campo;
    };
    // The pointers are taken once for all eight passes: the window is cleared and reloaded between
    // them, not created anew.
    const Campo campi[] = {{"N. doc.", w->txtNumeroDoc}, {"Registro IVA", w->txtRegistroIva}};
    for (const Campo& f : campi) {
        for (const Percorso& p : percorsi) {
            SCOPED_TRACE(testing::Message() << f.nome << " / " << p.nome);
            riapri(QStringLiteral("00001"));
            // Emptied after the reload, so that the "Campo obbligatorio" looked for below can only
            // come from this pass.
            ui.messages.clear();
            // Has to follow the reload, which fills the field again.
            f.campo->setText(QString());
            w->bool_DatiModificati = true;
            if (p.domanda) ui.answer(vbYes);
            p.esegui();
            QApplication::processEvents();
            EXPECT_TRUE(messaggi().join('\n').contains(QStringLiteral("Campo obbligatorio"))) << messaggi().join('\n').toStdString();
            EXPECT_EQ(f.campo->text(), QString()) << "nothing proposed";
            EXPECT_EQ(w->txtNumeroReg->text(), "00001");
            // Still marked as changed: the refused save must not drop the user's edits.
            EXPECT_TRUE(w->bool_DatiModificati);
            EXPECT_EQ(w->focusWidget(), f.campo);
            EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT max([NumeroDocumento]) FROM [Prima Nota] WHERE "
                                                           "[NumeroRegistrazione] = '00001'"))),
                      "1");
            // Entered again from the keyboard: still nothing proposed.
            w->eventi()->FocusDaCodice(f.campo);
            QApplication::processEvents();
            EXPECT_EQ(f.campo->text(), QString());
            w->PulisciVideata();
        }
    }
}

// The rule: row 2 comes first, debit before credit; if neither is usable, rows 1 to 10 are scanned
// in order, again debit before credit. An empty account or "*" is not usable.
TEST_P(DopoSalvataggio, ContoPropostoAlSaldaconto) {
    struct Caso {
        const char* nome;
        std::map<int, const char*> dare, avere;
        const char* atteso;
    };
    // In the third case row 2 holds only "*", so the scan runs: row 3 offers a credit and row 4 a
    // debit, and 0501003 wins. The scan goes row by row, not through all debits first. In the
    // first case row 2 beats the filled row 1.
    const Caso casi[] = {
        {"credit of row 2", {{1, "0101001"}}, {{2, "0501001"}}, "0501001"},
        {"debit of row 2 wins", {{2, "0501002"}}, {{2, "0501001"}}, "0501002"},
        {"scan: first usable debit", {{2, "*"}, {4, "0501004"}}, {{3, "0501003"}}, "0501003"},
        {"scan: debit before credit of one row", {{1, "0101001"}}, {{1, "0501001"}, {2, "*"}}, "0101001"},
        {"row 10", {{10, "0501010"}}, {}, "0501010"},
        {"nothing usable", {{1, "*"}, {2, ""}}, {{2, "*"}}, ""},
    };
    for (const Caso& c : casi) {
        // All ten positions are written for each case, empty where the case gives none, so no
        // account remains from the case before.
        for (size_t i = 1; i <= 10; ++i) {
            w->arr_SottocontiPropostiDare[i] = Variant(QString::fromLatin1(c.dare.count(int(i)) ? c.dare.at(int(i)) : ""));
            w->arr_SottocontiPropostiAvere[i] =
                Variant(QString::fromLatin1(c.avere.count(int(i)) ? c.avere.at(int(i)) : ""));
        }
        EXPECT_EQ(w->SottocontoSaldaconto(), c.atteso) << c.nome;
    }
}

TEST_P(DopoSalvataggio, SaldacontoAllaDataDocumento) {
    registra<SaldacontoFinta>("frmSaldaconto");
    // With "*" in debit and an account in credit on row 2, the proposed account must be 1801001.
    // The causal is changed before it is typed, so that the window picks up these values.
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaPartite] = ?, [SottocontoDare2] = '*', "
                          "[SottocontoAvere2] = '1801001' WHERE [CodiceCausale] = '01'"),
           {Variant(QStringLiteral("3"))});
    const auto nuova = [&] {
        digitaBox(w->txtDataReg, QStringLiteral("20032026"));
        tab(w->txtDataReg->lineEdit());
        digita(w->txtCodCausale, QStringLiteral("01"));
        tab(w->txtCodCausale);
        QApplication::processEvents();
    };
    nuova();
    // The settlement window opens by way of the event loop, not inside the typing. The wait goes
    // on for up to 50 turns of 5 ms and stops as soon as the window has been recorded.
    for (int i = 0; i < 50 && g_visti.empty(); ++i) QTest::qWait(5);
    ASSERT_EQ(g_visti.size(), 1u) << messaggi().join('\n').toStdString();
    const Visto& v = g_visti[0];
    EXPECT_EQ(v.tipo, 1) << "suppliers for a causal that closes supplier items";
    EXPECT_FALSE(v.tipoAbilitato);
    EXPECT_TRUE(v.formPadre);
    EXPECT_TRUE(v.padreNascosto) << "the journal is hidden while the settlement window works";
    EXPECT_EQ(v.campi.at("txtCausale"), "01");
    EXPECT_EQ(v.campi.at("txtSottoconto"), "1801001");
    // Compared with the lookup's own answer, so the test does not depend on the description stored
    // for that account.
    EXPECT_EQ(v.campi.at("txtDesSottoconto"),
              w->objPianoConti->GetDescrizioneSottoconto(Variant(QStringLiteral("1801001"))));
    EXPECT_TRUE(w->isVisible()) << "shown again when it goes";

    // A causal that does not close items, or no settlement window: the journal stays.
    w->PulisciVideata();
    g_visti.clear();
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaPartite] = '0' WHERE [CodiceCausale] = '01'"));
    nuova();
    // Gives a delayed opening time to happen; checking at once would pass even if a window were
    // about to open.
    QTest::qWait(20);
    EXPECT_TRUE(g_visti.empty());
    w->PulisciVideata();
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaPartite] = '2' WHERE [CodiceCausale] = '01'"));
    // The causal now closes items again, so what keeps the journal visible is only that no window
    // is registered. Hiding it first would leave the user with no window at all.
    FormRegistry::Unregister(QStringLiteral("frmSaldaconto"));
    nuova();
    QTest::qWait(20);
    EXPECT_TRUE(g_visti.empty());
    EXPECT_TRUE(w->isVisible());
}

// Parameterised tests run only for a suite that is instantiated, so a new fixture in this file
// needs a line of its own.
RAVO_BOTH_KINDS(DopoSalvataggio);

} // namespace

#include "test_scadenze.moc"
