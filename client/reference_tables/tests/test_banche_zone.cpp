// The banks and zones windows with their row dialogs: codes, the grid written
// by the dialogs, the duplicate tests, and the save of the parent row with its
// children in one transaction.
#include "ReferenceTest.h"
#include "controls/FlexGrid.h"
#include "fields/tests/RispostaDialogo.h"
#include "reference_tables/frmAgenzia.h"
#include "reference_tables/frmBanche.h"
#include "reference_tables/frmSottozona.h"
#include "reference_tables/frmZone.h"
#include "common/modComuniRavo.h"
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

std::vector<QStringList> Righe(const FlexGrid* g) {
    std::vector<QStringList> out;
    for (int r = 1; r < g->Rows(); ++r) {
        QStringList riga;
        for (int c = 0; c < g->Cols(); ++c) riga << g->TextMatrix(r, c);
        out.push_back(riga);
    }
    return out;
}

class Banche : public FinestraTest<frmBanche> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Banche Clienti]"));
        esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB], [Codice BIC], [Libero 1], [Libero 2]) VALUES "
                              "('05428', '', 'Banca Alfa', '05428', '', '', '', ''), "
                              "('05428', '11101', 'Centro', '05428', '11101', 'ALFAITMM', 'L1', 'L2'), "
                              "('05428', '22202', 'Stazione', '05428', '22202', '', '', ''), "
                              "('03069', '', 'Banca Beta', '03069', '', '', '', '')"));
        apri();
    }
    void carica(const QString& codice) {
        digita(w->txtCodiceBanca, codice);
        QTest::keyClick(w->txtCodiceBanca, Qt::Key_Tab);
    }
    std::vector<QStringList> agenzie(const QString& banca) {
        std::vector<QStringList> out;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB], [Libero 1] "
                               "FROM [Banche Clienti] WHERE [Codice Banca] = ? AND [Codice Agenzia] <> '' "
                               "ORDER BY [Codice Agenzia]"),
                cn, db::LockType::ReadOnly, {Variant(banca)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int c = 0; c < 5; ++c) r << vb::AsText(rs.Fields(c).Value());
            out.push_back(r);
        }
        return out;
    }
    // A new branch typed in the dialog and confirmed.
    void nuovaAgenzia(const QString& codice, const QString& descrizione) {
        rispondiDialogo<frmAgenzia>([=](frmAgenzia* d) {
            d->txtCodiceAgenzia->setFocus();
            QTest::keyClicks(d->txtCodiceAgenzia, codice);
            QTest::keyClick(d->txtCodiceAgenzia, Qt::Key_Tab);
            QTest::keyClicks(d->txtDescrizioneAgenzia, descrizione);
            strumentoDialogo(d, QStringLiteral("mnuOk"));
        });
        QTest::mouseClick(w->cmdIns, Qt::LeftButton);
        attiva();
    }
};

// The bank code is padded to five digits and copied into an empty ABI; a code
// without a value empties the key and entering the data beeps back to it.
TEST_P(Banche, CodiceBancaEAbi) {
    carica(QStringLiteral("123"));
    EXPECT_EQ(w->txtCodiceBanca->text(), QStringLiteral("00123"));
    EXPECT_EQ(w->txtAbi->text(), QStringLiteral("00123"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true})) << "a new bank";
    EXPECT_EQ(w->vsAgenzie->Rows(), 1);
    strumento(QStringLiteral("mnuNuovo"));   // description missing: not saved
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("La descrizione banca e' un campo obbligatorio."));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Banche Clienti] WHERE [Codice Banca] = '00123'")).toLong(), 0);

    for (const QString& nulla : {QStringLiteral("0"), QStringLiteral("abc")}) {
        w->Azzera_Campi();
        w->DatiModificati = false;
        strumento(QStringLiteral("mnuNuovo"));
        const int beep = ui.beeps;
        carica(nulla);
        EXPECT_EQ(w->txtCodiceBanca->text(), QString()) << nulla.toStdString();
        EXPECT_GT(ui.beeps, beep);
        EXPECT_TRUE(w->txtCodiceBanca->isEnabled());
        EXPECT_TRUE(w->txtCodiceBanca->hasFocus());
    }
}

// A stored bank loads with its branches in code order; the hidden columns carry
// the free fields; "mnuWeb" opens the look-up page as a web address.
TEST_P(Banche, CaricamentoEWeb) {
    EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->Visible());
    carica(QStringLiteral("5428"));
    EXPECT_EQ(w->txtDescrizioneBanca->text(), QStringLiteral("Banca Alfa"));
    EXPECT_EQ(w->txtAbi->text(), QStringLiteral("05428"));
    ASSERT_EQ(Righe(w->vsAgenzie).size(), 2u);
    EXPECT_EQ(Righe(w->vsAgenzie)[0], (QStringList{"11101", "Centro", "11101", "ALFAITMM", "L1", "L2"}));
    EXPECT_TRUE(w->vsAgenzie->ColHidden(4));
    EXPECT_TRUE(w->vsAgenzie->ColHidden(5));
    EXPECT_FALSE(w->vsAgenzie->ColHidden(3));

    QStringList aperti;
    modComuniRavo::RegistraApriUrl([&](const QString& u) {
        aperti << u;
        return true;
    });
    strumento(QStringLiteral("mnuWeb"));
    modComuniRavo::RegistraApriUrl(nullptr);
    ASSERT_EQ(aperti.size(), 1);
    const QUrl u(aperti.front());
    EXPECT_TRUE(u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"));
    EXPECT_EQ(u.path(), QStringLiteral("/trova-abi-cab.php"));
}

// The dialog refuses a branch code stored for the bank and one held by another
// grid row; a new branch is appended and a changed one keeps its place, each
// ending alone selected at the top; a "|" in a text stays whole; saving writes
// the new ABI into every branch; the free fields survive.
TEST_P(Banche, AgenzieNellaGriglia) {
    carica(QStringLiteral("05428"));
    // A stored code is refused, also on closing; an emptied code lets the dialog close.
    rispondiDialogo<frmAgenzia>([this](frmAgenzia* d) {
        EXPECT_EQ(d->txtRigo->text(), QStringLiteral("3"));
        EXPECT_FALSE(d->txtRigo->isEnabled());
        d->txtCodiceAgenzia->setFocus();
        QTest::keyClicks(d->txtCodiceAgenzia, QStringLiteral("11101"));
        QTest::keyClick(d->txtCodiceAgenzia, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Agenzia"));
        EXPECT_TRUE(d->txtCodiceAgenzia->hasFocus());
        EXPECT_EQ(d->txtCab->text(), QStringLiteral("11101")) << "the CAB takes the code all the same";
        strumentoDialogo(d, QStringLiteral("mnuAnnulla"));
        EXPECT_TRUE(d->isVisible());
        d->txtCodiceAgenzia->clear();
        strumentoDialogo(d, QStringLiteral("mnuAnnulla"));
        EXPECT_FALSE(d->isVisible());
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    EXPECT_EQ(w->vsAgenzie->Rows(), 3);
    EXPECT_TRUE(w->DatiModificati) << "opening the dialog marks the bank changed";

    nuovaAgenzia(QStringLiteral("7"), QStringLiteral("Porto|Nord"));
    ASSERT_EQ(w->vsAgenzie->Rows(), 4);
    EXPECT_EQ(Righe(w->vsAgenzie)[2], (QStringList{"00007", "Porto|Nord", "00007", "", "", ""}));
    EXPECT_EQ(w->vsAgenzie->SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(w->vsAgenzie->Row(), 3);

    // The code of the row just added is held by the grid, not yet by the table.
    rispondiDialogo<frmAgenzia>([this](frmAgenzia* d) {
        d->txtCodiceAgenzia->setFocus();
        QTest::keyClicks(d->txtCodiceAgenzia, QStringLiteral("00007"));
        QTest::keyClick(d->txtCodiceAgenzia, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
        d->txtCodiceAgenzia->clear();
        strumentoDialogo(d, QStringLiteral("mnuAnnulla"));
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    EXPECT_EQ(w->vsAgenzie->Rows(), 4);

    // Change the first row: the code is read-only, the row keeps its place.
    w->vsAgenzie->setRow(1);
    rispondiDialogo<frmAgenzia>([](frmAgenzia* d) {
        EXPECT_EQ(d->txtRigo->text(), QStringLiteral("1"));
        EXPECT_FALSE(d->txtCodiceAgenzia->isEnabled());
        EXPECT_EQ(d->txtLibero[0]->text(), QStringLiteral("L1"));
        d->txtDescrizioneAgenzia->setFocus();
        d->txtDescrizioneAgenzia->selectAll();
        QTest::keyClicks(d->txtDescrizioneAgenzia, QStringLiteral("Centro\tstorico"));
        d->txtDescrizioneAgenzia->setText(QStringLiteral("Centro\tstorico"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    attiva();
    ASSERT_EQ(w->vsAgenzie->Rows(), 4);
    EXPECT_EQ(w->vsAgenzie->TextMatrix(1, 0), QStringLiteral("11101"));
    EXPECT_EQ(w->vsAgenzie->TextMatrix(1, 1), QStringLiteral("Centro\tstorico"));
    EXPECT_EQ(w->vsAgenzie->SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(w->vsAgenzie->TopRow(), 1);

    // A new ABI goes into every branch on save; the stored rows are the grid's.
    digita(w->txtAbi, QStringLiteral("9999"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(w->txtCodiceBanca->text(), QString()) << "saved and cleared";
    const auto stored = agenzie(QStringLiteral("05428"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], (QStringList{"00007", "Porto|Nord", "09999", "00007", ""}));
    EXPECT_EQ(stored[1], (QStringList{"11101", "Centro\tstorico", "09999", "11101", "L1"}));
    EXPECT_EQ(stored[2][2], QStringLiteral("09999"));

    carica(QStringLiteral("05428"));
    EXPECT_EQ(w->vsAgenzie->TextMatrix(1, 1), QStringLiteral("Porto|Nord")) << "reloaded in code order";
}

// cmdCanc removes the first selected row, or the last with nothing selected,
// and never the heading; a removal reaches the table only with the save.
TEST_P(Banche, RimozioneECancellazione) {
    carica(QStringLiteral("05428"));
    w->vsAgenzie->clearSelection();
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    ASSERT_EQ(w->vsAgenzie->Rows(), 2);
    EXPECT_EQ(w->vsAgenzie->TextMatrix(1, 0), QStringLiteral("11101"));
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    EXPECT_EQ(w->vsAgenzie->Rows(), 1) << "the heading stays";
    EXPECT_TRUE(w->DatiModificati);
    // cmdVar without a branch row opens nothing (a dialog would fail the test by hanging the timer)
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(agenzie(QStringLiteral("05428")).size(), 2u);

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(w->vsAgenzie->Rows(), 3) << "restored from the table";

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Banche Clienti] WHERE [Codice Banca] = '05428'")).toLong(), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Banche Clienti]")).toLong(), 1);
}

// A free field renamed in the dialog is stored for the company even when the
// dialog is cancelled, and the next dialog shows it.
TEST_P(Banche, TitoliCampiLiberi) {
    carica(QStringLiteral("05428"));
    ui.answerInput(QStringLiteral("Referente"));
    rispondiDialogo<frmAgenzia>([](frmAgenzia* d) {
        QTest::mouseClick(d->lblLibero[0], Qt::LeftButton);
        EXPECT_EQ(d->lblLibero[0]->text(), QStringLiteral("Referente"));
        strumentoDialogo(d, QStringLiteral("mnuAnnulla"));
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                                   "WHERE [Nome riferimento] = 'Libero 0 Agenzia'"))),
              QStringLiteral("Referente"));
    EXPECT_EQ(w->vsAgenzie->Rows(), 3) << "the grid is unchanged";
    rispondiDialogo<frmAgenzia>([](frmAgenzia* d) {
        EXPECT_EQ(d->lblLibero[0]->text(), QStringLiteral("Referente"));
        EXPECT_EQ(d->lblLibero[1]->text(), QStringLiteral("Libero 2"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
}

// A branch the database refuses half-way leaves the stored bank and branches as
// they were, and the window keeps the user's grid.
TEST_P(Banche, SalvataggioAtomico) {
    carica(QStringLiteral("05428"));
    nuovaAgenzia(QStringLiteral("33303"), QStringLiteral("Terza"));
    ASSERT_EQ(w->vsAgenzie->Rows(), 4);
    const auto prima = agenzie(QStringLiteral("05428"));
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Banche Clienti"), QStringLiteral("Codice Agenzia"),
                       QStringLiteral("33303"));
    digita(w->txtDescrizioneBanca, QStringLiteral("Nuovo nome"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(agenzie(QStringLiteral("05428")), prima);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Banche Clienti] WHERE [Codice Banca] = '05428' "
                                        "AND [Codice Agenzia] = ''")).toString(),
              QStringLiteral("Banca Alfa"));
    EXPECT_EQ(w->txtCodiceBanca->text(), QStringLiteral("05428")) << "the window keeps the bank";
    EXPECT_EQ(w->vsAgenzie->Rows(), 4);
}

// Another window took the bank row after the load: the question comes before
// anything is written, and No writes nothing.
TEST_P(Banche, DomandaPrimaDellaTransazione) {
    carica(QStringLiteral("05428"));
    esegui(QStringLiteral("UPDATE [Banche Clienti] SET [clientName] = 'ALTRO' WHERE [Codice Banca] = '05428'"));
    w->vsAgenzie->clearSelection();
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt.left(20), QStringLiteral("Il record è stato va"));
    EXPECT_EQ(agenzie(QStringLiteral("05428")).size(), 2u);
    EXPECT_EQ(w->vsAgenzie->Rows(), 2);
}

RAVO_BOTH_KINDS(Banche);

class Zone : public FinestraTest<frmZone> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Zone Sottozone]"));
        esegui(QStringLiteral("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione], [Note 1]) VALUES "
                              "('NO', '', 'Nord', 'vuota'), ('NO', 'Z2', 'Secondo', 'n|2'), ('NO', 'A1', 'Primo', NULL), "
                              "('SU', '   ', 'Sud', NULL)"));
        apri();
    }
    void carica(const QString& codice) {
        digita(w->txtCodiceZona, codice);
        QTest::keyClick(w->txtCodiceZona, Qt::Key_Tab);
    }
    int conta(const QString& where) {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Zone Sottozone] WHERE ") + where).toLong();
    }
};

// The zone's own row is found whether stored as "" or "   "; sub-zones load in
// code order with their "|" whole; navigation moves over zone rows only.
TEST_P(Zone, CaricamentoENavigazione) {
    carica(QStringLiteral("no"));
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("NO"));
    EXPECT_EQ(w->txtDescrizioneZona->text(), QStringLiteral("Nord"));
    EXPECT_EQ(w->txtNote[0]->text(), QStringLiteral("vuota"));
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCancella"))->Enabled());
    ASSERT_EQ(Righe(w->vsSottozone).size(), 2u);
    EXPECT_EQ(Righe(w->vsSottozone)[0][0], QStringLiteral("A1"));
    EXPECT_EQ(Righe(w->vsSottozone)[1], (QStringList{"Z2", "Secondo", "n|2", "", "", ""}));

    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("SU"));
    EXPECT_EQ(w->txtDescrizioneZona->text(), QStringLiteral("Sud"));
    EXPECT_EQ(w->vsSottozone->Rows(), 1);
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("SU"));
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("NO"));
}

// A new zone typed "ab" is stored as "AB" with its row "   " and its sub-zones;
// the dialog upper-cases, refuses a grid's or a stored code, and a saved zone is
// found again by the window.
TEST_P(Zone, NuovaZonaConSottozone) {
    carica(QStringLiteral("ab"));
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("AB"));
    EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCancella"))->Enabled());
    digita(w->txtDescrizioneZona, QStringLiteral("Abruzzo"));
    for (const QString& codice : {QStringLiteral(" q2"), QStringLiteral("b1")}) {
        rispondiDialogo<frmSottozona>([=](frmSottozona* d) {
            d->txtCodiceSottozona->setFocus();
            QTest::keyClicks(d->txtCodiceSottozona, codice);
            QTest::keyClick(d->txtCodiceSottozona, Qt::Key_Tab);
            QTest::keyClicks(d->txtDescrizioneSottozona, QStringLiteral("Descr ") + codice.trimmed());
            strumentoDialogo(d, QStringLiteral("mnuOk"));
        });
        QTest::mouseClick(w->cmdIns, Qt::LeftButton);
        attiva();
    }
    ASSERT_EQ(Righe(w->vsSottozone).size(), 2u);
    EXPECT_EQ(w->vsSottozone->TextMatrix(1, 0), QStringLiteral("Q2"));
    EXPECT_EQ(w->vsSottozone->TextMatrix(2, 0), QStringLiteral("B1")) << "appended";
    EXPECT_EQ(w->vsSottozone->SelectedRows(), std::vector<int>{2});

    // A code of another grid row; then the mandatory description.
    rispondiDialogo<frmSottozona>([this](frmSottozona* d) {
        d->txtCodiceSottozona->setFocus();
        QTest::keyClicks(d->txtCodiceSottozona, QStringLiteral("q2"));
        QTest::keyClick(d->txtCodiceSottozona, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Sottozona"));
        d->txtCodiceSottozona->setText(QStringLiteral("C3"));
        d->txtDescrizioneSottozona->setFocus();
        strumentoDialogo(d, QStringLiteral("mnuOk"));
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio.\nDescrizione"));
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    EXPECT_EQ(w->vsSottozone->Rows(), 3);

    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(conta(QStringLiteral("[Codice Zona] = 'AB' AND [Codice Sottozona] = '   '")), 1);
    EXPECT_EQ(conta(QStringLiteral("[Codice Zona] = 'AB'")), 3);

    carica(QStringLiteral("AB"));
    EXPECT_EQ(w->txtDescrizioneZona->text(), QStringLiteral("Abruzzo"));
    EXPECT_EQ(Righe(w->vsSottozone)[0][0], QStringLiteral("B1")) << "sorted by code";
    EXPECT_FALSE(w->RecordNuovo());

    // A stored sub-zone removed from the grid but not saved is still refused.
    w->vsSottozone->clearSelection();
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    rispondiDialogo<frmSottozona>([this](frmSottozona* d) {
        d->txtCodiceSottozona->setFocus();
        QTest::keyClicks(d->txtCodiceSottozona, QStringLiteral("Q2"));
        QTest::keyClick(d->txtCodiceSottozona, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
        d->txtCodiceSottozona->clear();
        strumentoDialogo(d, QStringLiteral("mnuChiudi"));
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
}

// A sub-zone the database refuses half-way leaves the stored zone as it was;
// deleting a zone removes its sub-zones.
TEST_P(Zone, SalvataggioAtomicoECancellazione) {
    carica(QStringLiteral("NO"));
    w->vsSottozone->setRow(2);
    rispondiDialogo<frmSottozona>([](frmSottozona* d) {
        EXPECT_FALSE(d->txtCodiceSottozona->isEnabled());
        EXPECT_EQ(d->txtNote[0]->text(), QStringLiteral("n|2"));
        d->txtDescrizioneSottozona->setText(QStringLiteral("Cambiata"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    attiva();
    EXPECT_EQ(w->vsSottozone->TextMatrix(2, 1), QStringLiteral("Cambiata"));
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Zone Sottozone"), QStringLiteral("Descrizione"),
                       QStringLiteral("Cambiata"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(conta(QStringLiteral("[Codice Zona] = 'NO'")), 3);
    EXPECT_EQ(conta(QStringLiteral("[Descrizione] = 'Secondo'")), 1);

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(conta(QStringLiteral("[Codice Zona] = 'NO'")), 0);
    EXPECT_EQ(conta(QStringLiteral("1 = 1")), 1);
}

// Opened from another window's zone field, the window loads the code it got and
// Ritorno saves the zone and hands its code back.
TEST_P(Zone, AperturaCollegata) {
    w.reset();
    Padre padre;
    padre.campo->setText(QStringLiteral("SU"));
    apriCollegata(padre, QStringLiteral("SU"));
    EXPECT_EQ(w->txtDescrizioneZona->text(), QStringLiteral("Sud"));
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->Visible());
    digita(w->txtDescrizioneZona, QStringLiteral("Sud Italia"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("SU"));
    EXPECT_EQ(conta(QStringLiteral("[Descrizione] = 'Sud Italia'")), 1);
}

RAVO_BOTH_KINDS(Zone);

} // namespace
