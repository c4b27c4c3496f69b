// The fixed-amounts window: the keyless variant of the record-window base (load
// at opening, mnuSalva, Enter, the closing question), the bracket rule and the
// checks of the upper limits and of the percentages.
#include "ReferenceTest.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/frmImportiFissi.h"
#include "common/modComuniRavo.h"

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace mcr = ravo::client::modComuniRavo;

namespace {

class ImportiFissi : public FinestraTest<frmImportiFissi> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Importi Fissi]"));
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
    }
    void TearDown() override {
        mrc::Decimali_importi = m_decimali;
        FinestraTest::TearDown();
    }
    decltype(mrc::Decimali_importi) m_decimali{};
    void riga(const QString& assegnazioni) {
        esegui(QStringLiteral("INSERT INTO [Importi Fissi] ([Fino a 1]) VALUES (0)"));
        esegui(QStringLiteral("UPDATE [Importi Fissi] SET ") + assegnazioni);
    }
    double colonna(const QString& nome) {
        return ConvertiInDouble(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Importi Fissi]").arg(nome)));
    }
    static double ConvertiInDouble(const Variant& v) { return v.isNull() ? -1 : v.toDouble(); }
    long righe() { return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Importi Fissi]")).toLong(); }
    // Types into an amount box after emptying it.
    void digitaImporto(int i, const QString& testo) {
        attiva();
        QLineEdit* e = w->txtImporto[size_t(i)]->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, testo);
    }
    bool aperto(int i) { return w->txtImporto[size_t(i)]->isEnabled(); }
    QString testo(int i) { return w->txtImporto[size_t(i)]->Text(); }
};

// Opening, the bracket rule and a zero in the middle of the brackets.
TEST_P(ImportiFissi, RegolaScaglioni) {
    riga(QStringLiteral("[Fino a 1] = 100, [Importo 1] = 1, [Fino a 2] = 200, [Importo 2] = 2, "
                        "[Fino a 3] = 300, [Importo 3] = 3, [Importo 4] = 4, [Fino a 6] = 600, [Importo 6] = 6"));
    apri();
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(QApplication::focusWidget(), w->txtPercentuale[0]);
    // Brackets 1 to 3 filled and 4 empty: 1 to 4 open, 5 to 10 shut and empty.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(aperto(i), i <= 3) << i;
        EXPECT_EQ(aperto(i + 10), i <= 3) << i;
        if (i > 3) {
            EXPECT_EQ(testo(i), QString()) << i;
            EXPECT_EQ(testo(i + 10), QString()) << i;
        }
    }
    EXPECT_FALSE(testo(13).isEmpty()) << "the stamp of the open empty bracket stays";

    // Bracket 2 set to 0: 3 to 10 emptied and shut at once; saved as 0.
    digitaImporto(1, QStringLiteral("0"));
    QTest::keyClick(w->txtImporto[1]->lineEdit(), Qt::Key_Tab);
    // The box's own formatting shows the emptied limit as zero.
    EXPECT_EQ(mcr::ConvertiInCurrency(Variant(testo(1))), Currency());
    for (int i = 2; i < 10; ++i) {
        EXPECT_FALSE(aperto(i)) << i;
        EXPECT_FALSE(aperto(i + 10)) << i;
        EXPECT_EQ(testo(i), QString()) << i;
    }
    EXPECT_TRUE(w->DatiModificati);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(colonna(QStringLiteral("Fino a 1")), 100);
    EXPECT_EQ(colonna(QStringLiteral("Importo 2")), 2);
    for (int i = 2; i <= 10; ++i) {
        EXPECT_EQ(colonna(QStringLiteral("Fino a %1").arg(i)), 0) << i;
        if (i > 2) {
            EXPECT_EQ(colonna(QStringLiteral("Importo %1").arg(i)), 0) << i;
        }
    }
}

// An upper limit below the previous one is refused; an equal one is accepted;
// the first bracket is never compared.
TEST_P(ImportiFissi, LimiteInferioreAlPrecedente) {
    riga(QStringLiteral("[Fino a 1] = 100, [Fino a 2] = 200, [Fino a 3] = 300"));
    apri();
    struct Caso { int indice; const char* valore; bool rifiutato; };
    for (const Caso& c : {Caso{1, "99", true}, Caso{1, "100", false}, Caso{2, "99", true}, Caso{0, "1", false},
                          Caso{2, "300", false}}) {
        digitaImporto(c.indice, QString::fromLatin1(c.valore));
        ui.messages.clear();
        QTest::keyClick(w->txtImporto[size_t(c.indice)]->lineEdit(), Qt::Key_Tab);
        if (c.rifiutato) {
            ASSERT_EQ(ui.messages.size(), 1u) << c.indice << " " << c.valore;
            EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore inferiore al precedente!"));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Importi Fissi"));
            EXPECT_TRUE(w->txtImporto[size_t(c.indice)]->isAncestorOf(QApplication::focusWidget()))
                << "the focus stays";
            // Put back a valid value before the next case.
            digitaImporto(c.indice, QString::number((c.indice + 1) * 100));
            QTest::keyClick(w->txtImporto[size_t(c.indice)]->lineEdit(), Qt::Key_Tab);
        } else {
            EXPECT_TRUE(ui.messages.empty()) << c.indice << " " << c.valore;
        }
    }
}

// The percentages: the shared check refuses 100 and more in absolute value.
TEST_P(ImportiFissi, Percentuali) {
    apri();
    for (auto [valore, rifiutato] : {std::pair{"100", true}, std::pair{"-100", true}, std::pair{"100,01", true},
                                     std::pair{"99,99", false}, std::pair{"-5", false}}) {
        // As loaded: the field's typing limit keeps -100 from being typed.
        attiva();
        w->txtPercentuale[2]->setFocus();
        w->txtPercentuale[2]->setText(QString::fromLatin1(valore));
        ui.messages.clear();
        QTest::keyClick(w->txtPercentuale[2], Qt::Key_Tab);
        EXPECT_EQ(!ui.messages.empty(), rifiutato) << valore;
        if (rifiutato) {
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Valore errato.")) << valore;
            EXPECT_EQ(QApplication::focusWidget(), w->txtPercentuale[2]) << valore;
        }
    }
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("PercCalcoloAcconto")), -5);
}

// An empty table: the first save adds the row without a question; Enter saves,
// and amounts shown with thousands points are read back whole.
TEST_P(ImportiFissi, TabellaVuotaEInvio) {
    apri();
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(aperto(i)) << "only the first bracket is open";
    w->txtImporto[24]->SetText(QStringLiteral("1.234,50"));
    digita(w->txtPercentuale[3], QStringLiteral("1"));
    QTest::keyClick(w->txtPercentuale[3], Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(righe(), 1);
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("ImportoMinLiqIva")), 1234.5);
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("PercMaggTrim")), 1);
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_TRUE(w->close()) << "nothing left to ask";
}

// A row stamped by another connection: No keeps the edits and the flag, and
// closing asks again; the tools are only Salva and Esci.
TEST_P(ImportiFissi, DomandaDiProprietaEChiusura) {
    riga(QStringLiteral("[ImportoMinLiqIva] = 25.82"));
    apri();
    for (const char* nome : {"mnuNuovo", "mnuCancella", "mnuPrecedente", "mnuSuccessivo", "mnuRipristina"})
        EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome))->Visible()) << nome;
    EXPECT_TRUE(abilitato(QStringLiteral("mnuSalva")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuEsci")));

    w->txtImporto[24]->SetText(QStringLiteral("30,00"));
    EXPECT_TRUE(w->DatiModificati);
    openAgain()->Execute(QStringLiteral("UPDATE [Importi Fissi] SET [clientName] = 'ALTRO', [hWnd] = 777"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(w->txtImporto[24]->Text(), QStringLiteral("30,00"));
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("ImportoMinLiqIva")), 25.82);

    // Closing: Yes, then No to the ownership question keeps the window open.
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Importi Fissi - Dati modificati"));
    // Cancel keeps it open too; Yes twice writes and closes.
    ui.answer(vbCancel);
    EXPECT_FALSE(w->close());
    ui.answer(vbYes);
    ui.answer(vbYes);
    EXPECT_TRUE(w->close());
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("ImportoMinLiqIva")), 30);
}

// The percentage boxes write their text from the key routine: a typed digit, comma
// or deletion still marks the row changed, a key refused does not.
TEST_P(ImportiFissi, PercentualeDigitataSegnaLaModifica) {
    riga(QStringLiteral("[PercMaggTrim] = 1"));
    struct Caso {
        const char* nome;
        std::function<void(QLineEdit*)> tasti;
        bool modificato;
    };
    const Caso casi[] = {
        {"cifra", [this](QLineEdit* e) { digita(e, QStringLiteral("5")); }, true},
        {"cancellazione", [](QLineEdit* e) {
             e->setFocus();
             e->selectAll();
             QTest::keyClick(e, Qt::Key_Delete);
         }, true},
        {"lettera rifiutata", [](QLineEdit* e) {
             e->setFocus();
             e->setCursorPosition(0);
             QTest::keyClick(e, 'a');
         }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        apri();
        ASSERT_FALSE(w->DatiModificati);
        QLineEdit* e = w->txtPercentuale[3];
        const QString prima = e->text();
        c.tasti(e);
        EXPECT_EQ(e->text() != prima, c.modificato) << e->text().toStdString();
        EXPECT_EQ(w->DatiModificati, c.modificato);
        w->DatiModificati = false;
        w->close();
    }
}

RAVO_BOTH_KINDS(ImportiFissi);

} // namespace
