// The supplier transfer-list window and its due-date selection: the numbers
// proposed, which due dates are offered and in what order, ticking with the
// mouse against the limit, rows travelling to the list, saving (marks, rows,
// renumbering, release), deleting, the issued state, navigation, the questions
// before leaving changes, the field checks, and two windows after one due date.
#include "listings/tests/ListingTest.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "common/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "main/tests/ImmaginiFinestre.h"
#include "payments/frmDistinteBonifici.h"
#include "payments/frmDistinteBonificiSelezione.h"
#include "runtime/VbRuntime.h"
#include "ValoriProva.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

namespace mcr = ravo::client::modComuniRavo;

const QString kBanda = QStringLiteral("tlbStandard");

// Presses a mouse button over a data row of a grid (row counted with the heading).
void Premi(FlexGrid* g, int riga, Qt::MouseButton tasto = Qt::LeftButton) {
    const QRect r = g->visualRect(g->model()->index(riga - 1, 4));
    QTest::mousePress(g->viewport(), tasto, {}, r.center());
    QTest::mouseRelease(g->viewport(), tasto, {}, r.center());
}

QStringList Colonna(const FlexGrid* g, int c) {
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r) l << g->TextMatrix(r, c);
    return l;
}

class FinestraDistinte : public ListingTest {
protected:
    std::vector<std::unique_ptr<frmDistinteBonifici>> finestre;
    // What the selection window does once shown (the test's hand on it).
    std::function<void(frmDistinteBonificiSelezione&)> mano;

    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        frmDistinteBonifici::MostraSelezione = [this](frmDistinteBonificiSelezione& s) {
            s.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
            if (mano) mano(s);
            else s.Chiudi();
        };
        esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB]) VALUES ('00001', '00001', 'Banca Uno', '03069', '01234')"));
        esegui(QStringLiteral("DELETE FROM [Banche Clienti]"));
        esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB]) VALUES ('00100', '', 'Banca Nord', '05034', ''), "
                              "('00100', '00010', 'Filiale Como', '', '11700'), ('00200', '', 'Banca Sud', '03002', ''), "
                              "('00200', '00020', 'Filiale Bari', '', '')"));
        // Offered, by due date then supplier: 12, 11, 10. Not offered: 13 (Flag
        // Unificata empty), 14 (a customer's), 15 (positive), 16 (after the limit),
        // 17 (another type of effect).
        scadenza(10, "FO", "BO", "2024-05-10", "-600", "000200", "00100", "00010", Variant(0));
        scadenza(11, "FO", "BO", "2024-05-10", "-500", "000100", "00200", "00020", Variant(1));
        scadenza(12, "F", "BO", "2024-05-05", "-250", "000300", "00100", "00010", Variant(0));
        scadenza(13, "FO", "BO", "2024-05-12", "-100", "000200", "", "", Variant::null());
        scadenza(14, "CL", "BO", "2024-05-12", "-100", "000200", "", "", Variant(0));
        scadenza(15, "FO", "BO", "2024-05-12", "50", "000200", "", "", Variant(0));
        scadenza(16, "FO", "BO", "2024-06-30", "-70", "000200", "", "", Variant(0));
        scadenza(17, "FO", "RB", "2024-05-12", "-80", "000200", "", "", Variant(0));
    }
    void TearDown() override {
        finestre.clear();
        frmDistinteBonifici::MostraSelezione = [](frmDistinteBonificiSelezione& f) { f.exec(); };
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        ListingTest::TearDown();
    }
    void scadenza(int n, const char* tipo, const char* effetto, const char* scade, const char* importo,
                  const char* fornitore, const char* banca, const char* agenzia, const Variant& unificata) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Data Scadenza], "
                              "[Importo Scadenza], [Importo Pagato], [Codice Cliente], [Ragione Sociale], [Codice Banca], "
                              "[Codice Agenzia], [Descrizione Banca], [IBAN], [BBAN], [Flag Unificata], [Distinta], "
                              "[Sospeso], [Cambio]) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 'Banca', 'IT60', "
                              "'X0542811101000000123456', ?, 0, 0, 1)"),
               {Variant(n), Variant(tipo), Variant(effetto), Variant(D(scade)), Variant(C(importo)), Variant(fornitore),
                Variant(QStringLiteral("Fornitore ") + QString::fromLatin1(fornitore)), Variant(banca), Variant(agenzia),
                unificata});
    }
    // A window opened in key entry, the number proposed.
    frmDistinteBonifici* apri() {
        finestre.push_back(std::make_unique<frmDistinteBonifici>());
        frmDistinteBonifici* f = finestre.back().get();
        f->resize(900, 560);
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // Leaves the number for the list date: the list is loaded (or new).
    void carica(frmDistinteBonifici* f, const QString& numero = QString()) {
        AttivaFinestra(f);
        if (!numero.isNull()) DigitaTesto(f->txtNumeroDistinta, numero);
        QTest::keyClick(f->txtNumeroDistinta, Qt::Key_Tab);
    }
    // Header of a new list that can be saved, with limits that let due dates in.
    void testata(frmDistinteBonifici* f) {
        f->txtDataDistinta->SetText(QStringLiteral("20/05/2024"));
        f->txtDataEsecuzione->SetText(QStringLiteral("25/05/2024"));
        f->txtCodiceBanca->setText(QStringLiteral("00001"));
        f->txtCodiceAgenzia->setText(QStringLiteral("00001"));
        f->txtMaxBonifici->SetText(QStringLiteral("-5000"));
        f->txtDataBonifici->SetText(QStringLiteral("31/05/2024"));
    }
    // Ticks the due dates with these numbers in the selection and confirms.
    void scegli(frmDistinteBonifici* f, QStringList numeri) {
        mano = [numeri](frmDistinteBonificiSelezione& s) {
            for (int r = 1; r < s.vsScadenze->Rows(); ++r)
                if (numeri.contains(s.vsScadenze->TextMatrix(r, 1))) s.vsScadenze->setTextMatrix(r, 0, QStringLiteral("1"));
            s.Ok();
        };
        f->cmdInsButton->click();
        mano = nullptr;
    }
    QString marca(int n) {
        db::Recordset r;
        r.Open(QStringLiteral("SELECT [Distinta], [Progressivo Distinta], [Data presentazione], [Codice Banca presentazione] "
                              "FROM [Scadenziario] WHERE [Numero Progressivo] = ?"),
               cn, db::CursorType::Static, db::LockType::ReadOnly, {Variant(n)});
        const Variant data = r[QStringLiteral("Data presentazione")];
        return vb::AsText(r[QStringLiteral("Distinta")]) + "/" + vb::AsText(r[QStringLiteral("Progressivo Distinta")]) + "/" +
               (data.isNull() ? QStringLiteral("Null") : vb::Format(data, QStringLiteral("dd/mm/yyyy"))) + "/" +
               vb::AsText(r[QStringLiteral("Codice Banca presentazione")]);
    }
    QString righe(int lista) {
        db::Recordset r;
        r.Open(QStringLiteral("SELECT [Progressivo Riga], [Numero Progressivo] FROM [Distinte Bonifici Righe] "
                              "WHERE [Numero Distinta] = ? ORDER BY [Progressivo Riga]"),
               cn, db::CursorType::Static, db::LockType::ReadOnly, {Variant(lista)});
        QStringList l;
        for (; !r.Eof(); r.MoveNext())
            l << vb::AsText(r[QStringLiteral("Progressivo Riga")]) + ":" + vb::AsText(r[QStringLiteral("Numero Progressivo")]);
        return l.join(' ');
    }
    qint32 testate(int lista) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"),
                                   {Variant(lista)}));
    }
    QString ultimoMessaggio() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
};

TEST_P(FinestraDistinte, AperturaEPropostaNumero) {
    frmDistinteBonifici* f = apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Distinte bonifici a fornitori"));
    EXPECT_EQ(f->txtNumeroDistinta->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->acbControlli->Tool(kBanda, QStringLiteral("mnuCancella"))->Enabled());
    // Printing waits for a list; issuing, cancelling and posting say themselves why they refuse.
    EXPECT_FALSE(f->acbControlli->Tool(kBanda, QStringLiteral("mnuStampa"))->Enabled());
    for (const char* t : {"mnuEmettiFlusso", "mnuAnnullaEmissione", "mnuContabilizza"})
        EXPECT_TRUE(f->acbControlli->Tool(kBanda, QString::fromLatin1(t))->Enabled()) << t;
    EXPECT_EQ(f->vsScadenze->Cols(), 14);

    // Pictures of the list and of the selection window.
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    carica(f);
    testata(f);
    EXPECT_TRUE(f->grab().toImage().save(cartella + QStringLiteral("/frmDistinteBonifici.png")));
    for (const auto& d : DifettiFinestra(f)) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
    mano = [&](frmDistinteBonificiSelezione& s) {
        EXPECT_TRUE(s.grab().toImage().save(cartella + QStringLiteral("/frmDistinteBonificiSelezione.png")));
        for (const auto& d : DifettiFinestra(&s)) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
        s.Chiudi();
    };
    f->cmdInsButton->click();
    mano = nullptr;

    // Entering the list date with no number beeps and goes back to the number.
    frmDistinteBonifici* g = apri();
    g->txtNumeroDistinta->clear();
    const int beep = ui.beeps;
    QTest::keyClick(g->txtNumeroDistinta, Qt::Key_Tab);
    EXPECT_EQ(ui.beeps, beep + 1);
    EXPECT_EQ(g->property("Tag").toString(), QString());

    // A new number: empty grid, delete off, today's date proposed, the execution
    // date taking the list date.
    carica(g, QStringLiteral("3"));
    EXPECT_EQ(g->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_FALSE(g->acbControlli->Tool(kBanda, QStringLiteral("mnuCancella"))->Enabled());
    EXPECT_EQ(g->txtDataDistinta->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(g->vsScadenze->Rows(), 1);
    g->txtDataDistinta->SetText(QStringLiteral("18/05/2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(g->txtDataEsecuzione->Text(), QStringLiteral("18/05/2024"));

    // Seven lists stored: the eighth is proposed.
    for (int n = 1; n <= 7; ++n)
        esegui(QStringLiteral("INSERT INTO [Distinte Bonifici] ([Numero Distinta]) VALUES (?)"), {Variant(n)});
    EXPECT_EQ(apri()->txtNumeroDistinta->text(), QStringLiteral("8"));
}

// The bank tables lack the branch's CAB: an Italian IBAN of the same bank gives
// ABI and CAB; one of another bank leaves the ABI alone (the issue then stops). A
// due date without an IBAN shows its supplier's, and takes ABI and CAB from it. A
// due date without its account number shows the one the Italian IBAN it is paid to
// holds (none from a foreign one).
TEST_P(FinestraDistinte, AbiECabDaUnIbanItaliano) {
    struct Caso {
        const char* iban;
        const char* bban;
        const char* ibanFornitore;   // head and BBAN of supplier 000100, "" for none
        const char* atteso;
        const char* ibanVisto;
        const char* contoVisto;
    };
    const Caso casi[] = {
        {"IT68", "D0300203280000400162854", "", "03002/03280", "IT68D0300203280000400162854", "000400162854"},
        {"IT 68", "D 03002 03280 000400162854", "", "03002/03280", "IT 68D 03002 03280 000400162854", "000400162854"},
        {"IT60", "X0542811101000000123456", "", "03002", "IT60X0542811101000000123456", "000000123456"},
        {"DE89", "370400440532013000", "", "03002", "DE89370400440532013000", ""},
        // No account from an IBAN whose check digits fail, nor from San Marino's, of the same shape.
        {"IT60", "X0300203280000400162854", "", "03002", "IT60X0300203280000400162854", ""},
        {"SM86", "U0322509800000000270100", "", "03002", "SM86U0322509800000000270100", ""},
        {"", "", "IT68|D0300203280000400162854", "03002/03280", "IT68D0300203280000400162854", "000400162854"},
        {"IT60", "X0542811101000000123456", "IT68|D0300203280000400162854", "03002", "IT60X0542811101000000123456",
         "000000123456"},
        {"", "", "", "03002", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.bban) + " / " + c.ibanFornitore);
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [IBAN] = ?, [BBAN] = ? WHERE [Numero Progressivo] = 11"),
               {Variant(QString::fromLatin1(c.iban)), Variant(QString::fromLatin1(c.bban))});
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000100'"));
        if (*c.ibanFornitore) {
            const QStringList f = QString::fromLatin1(c.ibanFornitore).split('|');
            esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [IBAN], [BBAN]) "
                                  "VALUES ('000100', 'Fornitore 000100', ?, ?)"),
                   {Variant(f[0]), Variant(f[1])});
        }
        frmDistinteBonifici* f = apri();
        carica(f);
        testata(f);
        f->txtMaxBonifici->SetText(QStringLiteral("-1000"));
        QString visto, ibanVisto, contoVisto;
        mano = [&](frmDistinteBonificiSelezione& s) {
            visto = s.vsScadenze->TextMatrix(2, 9);
            contoVisto = s.vsScadenze->TextMatrix(2, 10);
            ibanVisto = s.vsScadenze->TextMatrix(2, 11);
            s.DeselezionaTutto();
        };
        f->cmdInsButton->click();
        EXPECT_EQ(visto, QString::fromLatin1(c.atteso));
        EXPECT_EQ(ibanVisto, QString::fromLatin1(c.ibanVisto));
        EXPECT_EQ(contoVisto, QString::fromLatin1(c.contoVisto));
        f->DatiModificati = false;
        f->close();
    }
}

TEST_P(FinestraDistinte, SelezioneDegliEffetti) {
    frmDistinteBonifici* f = apri();
    carica(f);
    testata(f);
    f->txtMaxBonifici->SetText(QStringLiteral("-1000"));
    bool vista = false;
    mano = [&](frmDistinteBonificiSelezione& s) {
        vista = true;
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Selezione effetti"));
        EXPECT_EQ(s.lblTipoEffetto->text(), QStringLiteral("BONIFICI BANCARI"));
        FlexGrid* g = s.vsScadenze;
        EXPECT_EQ(Colonna(g, 1), (QStringList{"12", "11", "10"}));
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "0", "0"}));
        EXPECT_EQ(g->ColDataType(0), FlexGrid::flexDTBoolean);
        EXPECT_EQ(g->TextMatrix(3, 9), QStringLiteral("05034/11700")) << "ABI and the branch's CAB";
        EXPECT_EQ(g->TextMatrix(2, 9), QStringLiteral("03002")) << "a branch without CAB: the ABI alone";
        EXPECT_EQ(g->TextMatrix(1, 11), QStringLiteral("IT60X0542811101000000123456"));
        EXPECT_EQ(g->TextMatrix(1, 11).size(), 27);
        EXPECT_EQ(g->TextMatrix(3, 13), QStringLiteral("-600,00"));
        EXPECT_EQ(s.txtTotaleImporto->text(), QStringLiteral("0,00"));
        // -600 then -500 against -1.000: the warning only for the second, both kept.
        Premi(g, 3);
        EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("1"));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(s.txtTotaleSelezione->text(), QStringLiteral("-600,00"));
        Premi(g, 2);
        EXPECT_EQ(s.txtTotaleImporto->text(), QStringLiteral("-1.100,00"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Superato l'importo limite."));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Selezione effetti"));
        // The right button ticks nothing but checks the limit again.
        Premi(g, 1, Qt::RightButton);
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "1", "1"}));
        EXPECT_EQ(ui.messages.size(), 2u);
        // A press on the heading ticks nothing.
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "1", "1"}));
        // Ticking everything past the limit warns nothing.
        s.SelezionaTutto();
        EXPECT_EQ(s.txtTotaleImporto->text(), QStringLiteral("-1.350,00"));
        EXPECT_EQ(ui.messages.size(), 3u);
        s.DeselezionaTutto();
        Premi(g, 3);
        Premi(g, 2);
        s.Ok();
    };
    f->cmdInsButton->click();
    ASSERT_TRUE(vista);
    // The two ticked rows, cell by cell, in the list's 14 columns.
    EXPECT_EQ(Colonna(f->vsScadenze, 0), (QStringList{"11", "10"}));
    EXPECT_EQ(f->vsScadenze->TextMatrix(2, 3), QStringLiteral("Fornitore 000200"));
    EXPECT_EQ(f->vsScadenze->TextMatrix(2, 11), QStringLiteral("10/05/2024"));
    EXPECT_EQ(f->txtTotaleDistinta->Text(), QStringLiteral("-1.100,00"));
    EXPECT_EQ(f->GetTotaleEffettiPerTipo(QStringLiteral("BO")), C("-1100"));

    // Unsaved rows are not offered again; Ok with nothing ticked adds nothing.
    mano = [&](frmDistinteBonificiSelezione& s) {
        EXPECT_EQ(Colonna(s.vsScadenze, 1), QStringList{"12"});
        EXPECT_EQ(s.txtTotaleImporto->text(), QStringLiteral("-1.100,00"));
        s.Ok();
    };
    f->cmdInsButton->click();
    EXPECT_EQ(f->vsScadenze->Rows(), 3);

    // A maximum of 0 or above, or no limit date, opens no selection.
    struct Caso {
        const char* massimo;
        const char* data;
        const char* messaggio;
    } casi[] = {{"1000", "31/05/2024", "Indicare l'importo limite per i bonifici."},
                {"0", "31/05/2024", "Indicare l'importo limite per i bonifici."},
                {"", "31/05/2024", "Indicare l'importo limite per i bonifici."},
                {"-1000", "__/__/____", "Campo obbligatorio.\nData limite"}};
    for (const Caso& c : casi) {
        vista = false;
        mano = [&](frmDistinteBonificiSelezione& s) {
            vista = true;
            s.Chiudi();
        };
        f->txtMaxBonifici->SetText(QString::fromLatin1(c.massimo));
        f->txtDataBonifici->SetText(QString::fromLatin1(c.data));
        f->cmdInsButton->click();
        EXPECT_FALSE(vista) << c.massimo;
        EXPECT_EQ(ultimoMessaggio(), QString::fromUtf8(c.messaggio)) << c.massimo;
    }
    // The residual passed into the maximum opens it again.
    f->cmdPassaBOButton->click();
    EXPECT_EQ(f->txtMaxBonifici->Text(), f->txtResBonifici->Text());
    EXPECT_EQ(f->txtResBonifici->Text(), QStringLiteral("-1.420,00")) << "every open due date, whatever its date";
    f->txtDataBonifici->SetText(QStringLiteral("31/05/2024"));
    vista = false;
    f->cmdInsButton->click();
    EXPECT_TRUE(vista);
}

// The list's own commands and the selection's ticks by the keyboard: each key runs
// its tool (told in its tip), the toolbar underlines the letter of each Alt key in
// its caption, Space ticks the current row, the selection's tools tick and untick
// every row; Ctrl+E stays the deletion's, and its caption draws no letter.
TEST_P(FinestraDistinte, ComandiDaTastiera) {
    frmDistinteBonifici* f = apri();
    QStringList eseguiti;
    QObject::connect(f->acbControlli, &ActiveBar::ToolClick, f, [&](ActiveBarTool* t) { eseguiti << t->Name(); });
    const auto pulsante = [](ActiveBar* barra, const char* nome) -> QAbstractButton* {
        ActiveBarTool* t = barra->Tool(kBanda, QString::fromLatin1(nome));
        return t ? qobject_cast<QAbstractButton*>(t->band()->toolBar()->widgetForAction(t->action())) : nullptr;
    };
    const struct {
        Qt::Key tasto;
        const char* strumento;
        const char* suggerimento;
        const char* testo;
    } casi[] = {{Qt::Key_T, "mnuEmettiFlusso", "(Alt+T)", "Emet&ti"},
                {Qt::Key_N, "mnuAnnullaEmissione", "(Alt+N)", "A&nn. Emiss."},
                {Qt::Key_B, "mnuContabilizza", "(Alt+B)", "Conta&b."}};
    QDir().mkpath(QStringLiteral("finestre"));
    f->grab().save(QStringLiteral("finestre/frmDistinteBonifici-lettere.png"));
    for (const auto& c : casi) {
        QAbstractButton* b = pulsante(f->acbControlli, c.strumento);
        ASSERT_NE(b, nullptr) << c.strumento;
        EXPECT_TRUE(f->acbControlli->Tool(kBanda, QString::fromLatin1(c.strumento))->LetteraMostrata()) << c.strumento;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.testo));
        EXPECT_TRUE(b->shortcut().isEmpty()) << c.strumento << ": the Alt key is the tool's alone";
    }
    for (const char* standard : {"mnuCancella", "mnuNuovo", "mnuStampa"}) {
        QAbstractButton* b = pulsante(f->acbControlli, standard);
        ASSERT_NE(b, nullptr) << standard;
        EXPECT_FALSE(b->text().contains(u'&')) << standard << ": its key is a Control key";
    }
    for (const auto& c : casi) {
        eseguiti.clear();
        AttivaFinestra(f);
        f->txtNumeroDistinta->setFocus();
        QTest::keyClick(f->txtNumeroDistinta, c.tasto, Qt::AltModifier);
        EXPECT_EQ(eseguiti, QStringList{QString::fromLatin1(c.strumento)}) << c.strumento;
        EXPECT_TRUE(f->acbControlli->Tool(kBanda, QString::fromLatin1(c.strumento))->ToolTipText().endsWith(
            QString::fromLatin1(c.suggerimento)))
            << c.strumento;
    }
    EXPECT_EQ(f->acbControlli->Tool(kBanda, QStringLiteral("mnuCancella"))->ShortCuts().value(0),
              QKeySequence(QStringLiteral("Ctrl+E")));

    carica(f);
    testata(f);
    bool vista = false;
    mano = [&](frmDistinteBonificiSelezione& s) {
        vista = true;
        FlexGrid* g = s.vsScadenze;
        g->setFocus();
        g->setRow(2);
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "1", "0"}));
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "0", "0"}));
        for (const auto& [nome, testo] : {std::pair{"mnuSelezionaTutto", "&Seleziona tutto"},
                                          std::pair{"mnuDeselezionaTutto", "&Deseleziona tutto"}}) {
            QAbstractButton* b = pulsante(s.acbControlli, nome);
            ASSERT_NE(b, nullptr) << nome;
            EXPECT_EQ(b->text(), QString::fromUtf8(testo));
        }
        QTest::keyClick(g, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(Colonna(g, 0), (QStringList{"1", "1", "1"}));
        QTest::keyClick(g, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(Colonna(g, 0), (QStringList{"0", "0", "0"}));
        g->setRow(3);
        QTest::keyClick(g, Qt::Key_Space);
        QTest::keyClick(g, Qt::Key_Return);
    };
    f->cmdInsButton->click();
    ASSERT_TRUE(vista);
    EXPECT_EQ(Colonna(f->vsScadenze, 0), QStringList{"10"}) << "the row ticked by Space, confirmed by Enter";
}

TEST_P(FinestraDistinte, SalvataggioRilascioECancellazione) {
    frmDistinteBonifici* f = apri();
    carica(f);
    testata(f);
    scegli(f, {"10", "11", "12"});
    EXPECT_TRUE(f->DatiModificati) << "added rows are a change";
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuNuovo"));
    EXPECT_EQ(f->property("Tag").toString(), QString());
    EXPECT_EQ(f->txtNumeroDistinta->text(), QStringLiteral("2"));
    EXPECT_EQ(righe(1), QStringLiteral("1:12 2:11 3:10"));
    for (int n : {10, 11, 12}) EXPECT_EQ(marca(n), QStringLiteral("True/1/20/05/2024/00001")) << n;
    EXPECT_EQ(mcr::ConvertiInCurrency(cn->Scalar(QStringLiteral("SELECT [ImportoDistinta] FROM [Distinte Bonifici]"))),
              C("-1350"));

    // Found again, the middle row removed and saved: released, the rest renumbered.
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(f->txtNumeroDistinta->text(), QStringLiteral("1"));
    EXPECT_EQ(Colonna(f->vsScadenze, 0), (QStringList{"12", "11", "10"}));
    EXPECT_EQ(f->txtResBonifici->Text(), QStringLiteral("-70,00"));
    f->vsScadenze->Select(2, 0, 2, 13);
    f->cmdCanButton->click();
    EXPECT_EQ(f->txtTotaleDistinta->Text(), QStringLiteral("-850,00"));
    EXPECT_TRUE(f->DatiModificati);
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuNuovo"));
    EXPECT_EQ(righe(1), QStringLiteral("1:12 2:10"));
    EXPECT_EQ(marca(11), QStringLiteral("False/0/Null/"));
    EXPECT_EQ(marca(10), QStringLiteral("True/1/20/05/2024/00001"));

    // The residual after a save counts the released due date.
    carica(f, QStringLiteral("1"));
    EXPECT_EQ(f->txtResBonifici->Text(), QStringLiteral("-570,00"));
    // Navigation: at the only list both ends beep.
    int beep = ui.beeps;
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuSuccessivo"));
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(ui.beeps, beep + 2);
    EXPECT_EQ(f->txtNumeroDistinta->text(), QStringLiteral("1"));

    // Issued: read from the due dates though the header says no; save and delete refused.
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 1 WHERE [Numero Progressivo] = 10"));
    esegui(QStringLiteral("UPDATE [Distinte Bonifici] SET [EffettiEmessi] = 0"));
    ui.answer(vbYes);
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuRipristina"));
    EXPECT_TRUE(f->chkEffettiEmessi->isChecked());
    f->chkContabilizzata->click();
    f->Nuovo();
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Impossibile salvare le modifiche alla distinta: esistono uno o piu' effetti "
                                                "che risultano emessi."));
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuCancella"));
    EXPECT_EQ(ultimoMessaggio(),
              QStringLiteral("Impossibile cancellare la distinta: esistono uno o piu' effetti che risultano emessi."));
    EXPECT_EQ(testate(1), 1);

    // Not issued any more: a list of three rows, deleted, releases them all.
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 0"));
    ui.answer(vbNo);  // the posted box was changed: leave without saving
    EXPECT_TRUE(f->close());
    frmDistinteBonifici* g = apri();
    carica(g, QStringLiteral("1"));
    scegli(g, {"11"});
    g->Nuovo();
    EXPECT_EQ(righe(1), QStringLiteral("1:12 2:10 3:11"));
    carica(g, QStringLiteral("1"));
    ui.answer(vbYes);
    CliccaStrumento(g, g->acbControlli, QStringLiteral("mnuCancella"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Sei sicuro di procedere all'eliminazione ?"));
    EXPECT_EQ(testate(1), 0);
    EXPECT_EQ(righe(1), QString());
    for (int n : {10, 11, 12}) EXPECT_EQ(marca(n), QStringLiteral("False/0/Null/")) << n;
    EXPECT_EQ(g->property("Tag").toString(), QString());
    EXPECT_EQ(g->txtNumeroDistinta->text(), QStringLiteral("1"));
}

TEST_P(FinestraDistinte, DomandeEControlli) {
    frmDistinteBonifici* f = apri();
    carica(f);
    testata(f);
    scegli(f, {"10"});
    // Added rows then closing: the question; Cancel keeps the window and its data.
    ui.answer(vbCancel);
    EXPECT_FALSE(f->close());
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Distinte bonifici a fornitori - Dati modificati"));
    EXPECT_EQ(f->vsScadenze->Rows(), 2);

    // The field checks, in their order, each on a list otherwise sound.
    struct Caso {
        const char* messaggio;
        std::function<void(frmDistinteBonifici*)> guasto;
    } casi[] = {
        {"Impossibile salvare le modifiche alla distinta: esistono uno o piu' effetti che risultano emessi.",
         [](frmDistinteBonifici* w) { w->chkEffettiEmessi->setChecked(true); }},
        {"Inserire almeno un effetto da presentare.", [](frmDistinteBonifici* w) { w->vsScadenze->Clear(); }},
        {"Il numero distinta è un campo obbligatorio.", [](frmDistinteBonifici* w) { w->txtNumeroDistinta->clear(); }},
        {"La data della distinta è un campo obbligatorio.",
         [](frmDistinteBonifici* w) { w->txtDataDistinta->SetText(QStringLiteral("__/__/____")); }},
        {"La data di esecuzione dei bonifici è un campo obbligatorio.",
         [](frmDistinteBonifici* w) { w->txtDataEsecuzione->SetText(QStringLiteral("__/__/____")); }},
        {"Il codice banca è un campo obbligatorio.", [](frmDistinteBonifici* w) { w->txtCodiceBanca->clear(); }},
        {"Il codice agenzia è un campo obbligatorio.", [](frmDistinteBonifici* w) { w->txtCodiceAgenzia->clear(); }},
        {"Campo obbligatorio.\nData limite", [](frmDistinteBonifici* w) { w->txtDataBonifici->SetText(QStringLiteral("__/__/____")); }},
        {"Devi impostare almeno un importo.", [](frmDistinteBonifici* w) { w->txtMaxBonifici->SetText(QString()); }},
    };
    const QStringList celle = [&] {
        QStringList l;
        for (int c = 0; c < 14; ++c) l << f->vsScadenze->TextMatrix(1, c);
        return l;
    }();
    for (const Caso& c : casi) {
        testata(f);
        f->txtNumeroDistinta->setText(QStringLiteral("1"));
        f->chkEffettiEmessi->setChecked(false);
        f->vsScadenze->Clear();
        f->vsScadenze->InsertRow(celle);
        c.guasto(f);
        const size_t prima = ui.messages.size();
        EXPECT_FALSE(f->Verifica_campi_obbligatori()) << c.messaggio;
        ASSERT_EQ(ui.messages.size(), prima + 1) << c.messaggio;
        EXPECT_EQ(ui.lastMessage().prompt, QString::fromUtf8(c.messaggio));
    }
    testata(f);
    f->txtNumeroDistinta->setText(QStringLiteral("1"));
    f->vsScadenze->Clear();
    f->vsScadenze->InsertRow(celle);
    EXPECT_TRUE(f->Verifica_campi_obbligatori());
    EXPECT_EQ(testate(1), 0) << "checks write nothing";

    // Saved; then the posted box cleared by hand warns and is a change to ask about.
    f->Nuovo();
    carica(f, QStringLiteral("1"));
    EXPECT_FALSE(f->DatiModificati);
    const size_t prima = ui.messages.size();
    f->chkContabilizzata->click();
    EXPECT_EQ(ui.messages.size(), prima) << "ticking the posted box says nothing";
    f->chkContabilizzata->click();
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Attenzione, sono presenti delle scritture di Prima Nota collegate alla "
                                                "distinta che dovranno essere variate manualmente."));
    // Entering a date keeps the change: Precedente asks, Cancel stays with the edits.
    QTest::mouseClick(f->txtDataEsecuzione->txtData(), Qt::LeftButton);
    EXPECT_TRUE(f->DatiModificati);
    f->txtNumReg->setText(QStringLiteral("77"));
    ui.answer(vbCancel);
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(f->txtNumReg->text(), QStringLiteral("77"));
    EXPECT_FALSE(f->chkContabilizzata->isChecked());
    // No: closes without saving.
    ui.answer(vbNo);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT [Contabilizzata] FROM [Distinte Bonifici]"))), 0);
}

TEST_P(FinestraDistinte, DueFinestreUnaScadenza) {
    frmDistinteBonifici* a = apri();
    carica(a);
    testata(a);
    scegli(a, {"10", "12"});
    frmDistinteBonifici* b = apri();
    carica(b);
    testata(b);
    scegli(b, {"10", "11"});
    EXPECT_EQ(a->txtNumeroDistinta->text(), b->txtNumeroDistinta->text());

    a->Nuovo();
    EXPECT_EQ(righe(1), QStringLiteral("1:12 2:10"));
    // The same proposed number: refused, the next one proposed, the rows kept.
    b->Nuovo();
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(b->txtNumeroDistinta->text(), QStringLiteral("2"));
    EXPECT_EQ(b->vsScadenze->Rows(), 3);
    EXPECT_EQ(righe(1), QStringLiteral("1:12 2:10"));
    // Its due date 10 belongs to list 1 by now: nothing written for list 2.
    b->Nuovo();
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("La scadenza n. 10 è già presentata in un'altra distinta."));
    EXPECT_EQ(testate(2), 0);
    EXPECT_EQ(righe(2), QString());
    EXPECT_EQ(marca(10), QStringLiteral("True/1/20/05/2024/00001"));
    EXPECT_EQ(marca(11), QStringLiteral("False/0/Null/"));
    EXPECT_EQ(b->property("Tag").toString(), QStringLiteral("DATI")) << "the window keeps the list";
    EXPECT_EQ(b->vsScadenze->Rows(), 3);
    // Without it the list is saved.
    b->vsScadenze->Select(2, 0, 2, 13);
    b->cmdCanButton->click();
    b->Nuovo();
    EXPECT_EQ(righe(2), QStringLiteral("1:11"));
    EXPECT_EQ(marca(11), QStringLiteral("True/2/20/05/2024/00001"));
}

// The supplier's account number set on the due dates after the list was saved:
// the open window shows the rows as they are stored now once it reloads them,
// restored or cleared with Pulisci and the number typed again.
TEST_P(FinestraDistinte, RicaricataRileggeLeRighe) {
    frmDistinteBonifici* f = apri();
    carica(f);
    testata(f);
    scegli(f, {"10", "12"});
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuNuovo"));
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuSuccessivo"));
    ASSERT_EQ(f->txtNumeroDistinta->text(), QStringLiteral("1"));
    // Without an account of their own: the one their IBAN holds.
    EXPECT_EQ(Colonna(f->vsScadenze, 9), QStringList(2, QStringLiteral("000000123456")));
    const auto conto = [&](const char* c) {
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [Conto corrente] = ? WHERE [Numero Progressivo] IN (10, 12)"),
               {Variant(QString::fromLatin1(c))});
    };
    conto("000011112222");
    ui.answer(vbYes);
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuRipristina"));
    EXPECT_EQ(Colonna(f->vsScadenze, 9), QStringList(2, QStringLiteral("000011112222")));

    conto("000033334444");
    CliccaStrumento(f, f->acbControlli, QStringLiteral("mnuPulisci"));
    EXPECT_EQ(f->property("Tag").toString(), QString()) << "back to the key";
    EXPECT_EQ(f->vsScadenze->Rows(), 1);
    EXPECT_TRUE(f->txtNumeroDistinta->isEnabled());
    carica(f, QStringLiteral("1"));
    EXPECT_EQ(Colonna(f->vsScadenze, 9), QStringList(2, QStringLiteral("000033334444")));
    EXPECT_EQ(Colonna(f->vsScadenze, 0), (QStringList{"12", "10"}));
}

// The bank typed with its agency proposes its current account as the posting
// account; an account already given stays.
TEST_P(FinestraDistinte, ContoBancaPropostoDallaBanca) {
    esegui(QStringLiteral("UPDATE [Banche Azienda] SET [Sottoconto Banca cc] = '0802001'"));
    frmDistinteBonifici* f = apri();
    carica(f);
    for (const char* dato : {"", "0802002"}) {
        SCOPED_TRACE(dato);
        f->txtSottoconto0->setText(QString::fromLatin1(dato));
        DigitaTesto(f->txtCodiceBanca, QStringLiteral("1"));
        QTest::keyClick(f->txtCodiceBanca, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->txtCodiceAgenzia);
        DigitaTesto(f->txtCodiceAgenzia, QStringLiteral("1"));
        QTest::keyClick(f->txtCodiceAgenzia, Qt::Key_Tab);
        EXPECT_EQ(f->txtDescrizioneBanca->text(), QStringLiteral("Banca Uno"));
        EXPECT_EQ(f->txtSottoconto0->text(), *dato ? QString::fromLatin1(dato) : QStringLiteral("0802001"));
        if (!*dato) {
            EXPECT_FALSE(f->txtDesSottoconto0->text().isEmpty());
        }
    }
}

RAVO_BOTH_KINDS(FinestraDistinte);

} // namespace
