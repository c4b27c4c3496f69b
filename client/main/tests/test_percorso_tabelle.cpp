// The reference tables and the small record windows as a user keys them from the
// menu, in the program started as it starts: each opened by its menu letters, a
// new record keyed from its code through every field the window shows (each
// reached by Tab), saved by Ctrl+N, found again by its code after the window was
// closed and opened again, changed, and deleted by Ctrl+E with its question
// answered. Every key goes to the focus of the moment; what was stored is read
// back from the company; each window is drawn at its default size under "finestre/".
#include "GiroDiTab.h"
#include "ImmaginiFinestre.h"
#include "PercorsoUtente.h"
#include "core/clsUtenti.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace ravo;
using namespace ravo::test;

namespace test_percorso_tabelle {

class TabelleDaTastiera : public ProgrammaAvviato {
protected:
    // The defects of the window as it opened, and its picture.
    void guarda(QWidget* w) {
        QDir().mkpath(QStringLiteral("finestre"));
        w->parentWidget()->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(w->objectName()));
        // On the smallest screen a window taller than the main window's area scrolls.
        for (const DifettoFinestra& d : DifettiFinestra(w, m->mdiArea()->viewport()->size()))
            ADD_FAILURE() << w->objectName().toStdString() << " " << d.controllo.toStdString() << ": "
                          << d.difetto.toStdString();
    }
    // The same for a dialog.
    static void guardaDialogo(QWidget* d) {
        QDir().mkpath(QStringLiteral("finestre"));
        d->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(d->objectName()));
        for (const DifettoFinestra& x : DifettiFinestra(d))
            ADD_FAILURE() << d->objectName().toStdString() << " " << x.controllo.toStdString() << ": "
                          << x.difetto.toStdString();
    }
};

// One window: its item in the File menu, the control it opens on, its key and
// code, its description (typed, then changed), the other fields typed on the
// round of Tab, what reads the description back and what counts the rows.
struct Tabella {
    const char* voce;
    const char* finestra;
    const char* apertura;
    const char* chiave;
    const char* codice;
    const char* descrizione;
    const char* testi[2];
    std::vector<std::pair<const char*, const char*>> campi;
    const char* lettura;
    const char* righe;
    const char* verifica = nullptr;  // counts one row when the other fields typed were stored
    const char* primaParte = nullptr;  // typed in the control it opens on, the key's first part
    bool azienda = false;              // under File > Azienda ...
};

TEST_P(TabelleDaTastiera, OgniTabellaDalCodiceAllaCancellazione) {
    const std::vector<Tabella> tabelle = {
        {"mnuLingue", "frmLingue", "txtCodice", "txtCodice", "7", "txtDescrizione", {"TEDESCO", "SVIZZERO"},
         {{"txtNote1", "NOTA UNO"}, {"txtNote2", "NOTA DUE"}},
         "SELECT [Descrizione] FROM [Lingue] WHERE [Codice] = '7'",
         "SELECT count(*) FROM [Lingue] WHERE [Codice] = '7'"},
        {"mnuNazioni", "frmNazioni", "txtCodiceNazione", "txtCodiceNazione", "ZZ9", "txtDescrizioneNazione",
         {"ATLANTIDE", "LEMURIA"}, {{"txtCodiceISO", "ZZ"}, {"txtCodiceUIC", "999"}},
         "SELECT [Descrizione Nazione] FROM [Nazioni] WHERE [Codice Nazione] = 'ZZ9'",
         "SELECT count(*) FROM [Nazioni] WHERE [Codice Nazione] = 'ZZ9'"},
        {"mnuValute", "frmValute", "txtCodice", "txtCodice", "98", "txtDescrizione", {"DOBLONE", "DUCATO"},
         {{"txtSimbolo", "DBL"}, {"txtDecimali", "2"}},
         "SELECT [Descrizione valuta] FROM [Valute] WHERE [Codice Valuta] = '98'",
         "SELECT count(*) FROM [Valute] WHERE [Codice Valuta] = '98'"},
        {"mnuAnagraficaListini", "frmAnagraficaListini", "txtCodice", "txtCodice", "97", "txtDescrizione",
         {"LISTINO PROVA", "LISTINO NUOVO"}, {{"txtNote1", "NOTA"}},
         "SELECT [Descrizione Listino] FROM [Anagrafica Listini] WHERE [Numero Listino] = '97'",
         "SELECT count(*) FROM [Anagrafica Listini] WHERE [Numero Listino] = '97'"},
        {"mnuGruppiCliFor", "frmGruppiCliFor", "txtCodice", "txtCodice", "000099", "txtDescrizione",
         {"GRANDI CLIENTI", "PICCOLI CLIENTI"}, {},
         "SELECT [Descrizione gruppo] FROM [Gruppi cli/for] WHERE [Codice gruppo] = '000099'",
         "SELECT count(*) FROM [Gruppi cli/for] WHERE [Codice gruppo] = '000099'"},
        {"mnuBancheClienti", "frmBanche", "txtCodiceBanca", "txtCodiceBanca", "03069", "txtDescrizioneBanca",
         {"BANCA PROVA", "BANCA NUOVA"}, {{"txtAbi", "03069"}},
         "SELECT [Descrizione] FROM [Banche Clienti] WHERE [Codice Banca] = '03069' AND [Codice Agenzia] = ''",
         "SELECT count(*) FROM [Banche Clienti] WHERE [Codice Banca] = '03069'"},
        {"mnuZone", "frmZone", "txtCodiceZona", "txtCodiceZona", "Z9", "txtDescrizioneZona", {"NORD", "SUD"},
         {{"txtNote(0)", "NOTA"}},
         "SELECT [Descrizione] FROM [Zone Sottozone] WHERE [Codice Zona] = 'Z9' AND rtrim([Codice Sottozona]) = ''",
         "SELECT count(*) FROM [Zone Sottozone] WHERE [Codice Zona] = 'Z9'"},
        {"mnuAgenti", "frmAgenti", "txtCodiceAnagrafico", "txtCodiceAnagrafico", "000088", "txtRagioneSociale",
         {"BIANCHI MARIO", "BIANCHI LUIGI"}, {{"txtCodiceNazione", "IT"}},
         "SELECT [Ragione Sociale] FROM [Anagrafica Agenti] WHERE [Codice Agente] = '000088'",
         "SELECT count(*) FROM [Anagrafica Agenti] WHERE [Codice Agente] = '000088'"},
        {"mnuSpedizioni", "frmSpedizioni", "cmbTipo", "txtCod", "09", "txtDes", {"SCATOLA", "CASSA"}, {},
         "SELECT [Descrizione] FROM [Spedizioni] WHERE [Codice] = '09'",
         "SELECT count(*) FROM [Spedizioni] WHERE [Codice] = '09'"},
        {"mnuPagamenti", "frmPagamenti", "txtCodicePagamento", "txtCodicePagamento", "097", "txtDescrizionePagamento",
         {"RIBA 30 60", "RIBA 30 60 FM"},
         {{"txtNumeroRate", "2"}, {"txtNumeroGgInizioScadenza(0)", "30"}, {"txtNumeroGgInizioScadenza(1)", "60"}},
         "SELECT [Descrizione Pagamento] FROM [Pagamenti] WHERE [Codice Pagamento] = '097'",
         "SELECT count(*) FROM [Pagamenti] WHERE [Codice Pagamento] = '097'",
         "SELECT count(*) FROM [Pagamenti] WHERE [Codice Pagamento] = '097' AND [Numero Rate] = 2 AND "
         "[Numero Giorni Inizio Scadenza] = 30 AND [Numero Giorni Inizio Scadenza 2] = 60"},
        {"mnuBancheAzienda", "frmBancheAzienda", "txtCodiceBanca", "txtCodiceAgenzia", "01600", "txtDescrizioneBanca",
         {"BANCA AZIENDA", "BANCA AZIENDA SEDE"}, {},
         "SELECT [Descrizione] FROM [Banche Azienda] WHERE [Codice Banca] = '03069' AND [Codice Agenzia] = '01600'",
         "SELECT count(*) FROM [Banche Azienda] WHERE [Codice Banca] = '03069'", nullptr, "03069", true},
    };
    avvia();
    for (const Tabella& t : tabelle) {
        SCOPED_TRACE(t.finestra);
        ui.messages.clear();
        const VoceMenu menu[] = {{"mnuMenu", "mnuArchivi"}, {"popArchivi", t.azienda ? "mnuAzienda" : t.voce},
                                 {"popAzienda", t.voce}};
        const auto apri = [&] { return t.azienda ? apriDalMenu({menu[0], menu[1], menu[2]}) : apriDalMenu({menu[0], menu[1]}); };
        // The key: its first part where the window opens, the code after it.
        const auto chiave = [&](QWidget* w) {
            QStringList visti;
            if (t.primaParte) Scrivi(QString::fromLatin1(t.primaParte));
            const bool ok = TabFino(w, t.chiave, 5, &visti);
            EXPECT_TRUE(ok) << visti.join(u' ').toStdString();
            Scrivi(QString::fromLatin1(t.codice));
            Tab();
            return ok;
        };
        QWidget* w = apri();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(t.finestra));
        EXPECT_TRUE(FuocoIn(w, t.apertura)) << NomeFuoco().toStdString();
        // A new record: the code, Tab to the description, a round of Tab through the rest.
        ASSERT_TRUE(chiave(w));
        ASSERT_TRUE(FuocoIn(w, t.descrizione)) << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
        Scrivi(QString::fromUtf8(t.testi[0]));
        QStringList visti;
        EXPECT_TRUE(GiroDiTab(w, t.campi, visti)) << "the focus never came back: " << visti.join(u' ').toStdString();
        guarda(w);
        Tasto(Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FuocoIn(w, t.chiave) || FuocoIn(w, t.apertura); }, 3000))
            << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
        EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(t.lettura))), QString::fromUtf8(t.testi[0]))
            << messaggi().toStdString();
        if (t.verifica) {
            EXPECT_EQ(conta(QString::fromLatin1(t.verifica)), 1) << messaggi().toStdString();
        }
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();

        // Opened again: the code finds the record; the description changed and saved.
        w = apri();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(chiave(w));
        ASSERT_TRUE(FuocoIn(w, t.descrizione)) << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
        auto* descrizione = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(descrizione, nullptr);
        EXPECT_EQ(descrizione->text(), QString::fromUtf8(t.testi[0]));
        Scrivi(QString::fromUtf8(t.testi[1]));
        EXPECT_EQ(descrizione->text(), QString::fromUtf8(t.testi[1])) << "the text typed did not replace the description";
        Tasto(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(t.lettura))), QString::fromUtf8(t.testi[1]))
            << messaggi().toStdString();

        // Found again and deleted, the question answered Yes.
        ASSERT_TRUE(TabFino(w, t.apertura, 5, &visti)) << visti.join(u' ').toStdString();
        ASSERT_TRUE(chiave(w));
        ASSERT_TRUE(FuocoIn(w, t.descrizione)) << NomeFuoco().toStdString();
        ui.messages.clear();
        ui.answer(vbYes);
        Tasto(Qt::Key_E, Qt::ControlModifier);
        ASSERT_FALSE(ui.messages.empty()) << "no question before the delete";
        EXPECT_EQ(conta(QString::fromLatin1(t.righe)), 0) << messaggi().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return FuocoIn(w, t.chiave) || FuocoIn(w, t.apertura); }, 3000))
            << NomeFuoco().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

// The rows a window types in a dialog of its own (a bank's branches, a zone's
// sub-zones): the record keyed, Tab to the add command, Space opens the row's
// dialog on its code, the row typed and confirmed by Ctrl+O, the record saved by
// Ctrl+N with its row; the row read back from the company.
TEST_P(TabelleDaTastiera, RigheNelDialogoDellaTabella) {
    struct ConRighe {
        const char* voce;
        const char* chiave;
        const char* codice;
        const char* descrizione;
        const char* dialogo;
        const char* codiceRiga;
        std::vector<const char*> campiRiga;  // typed one after the other, Tab between them
        const char* lettura;                  // the row's description
    };
    const ConRighe tabelle[] = {
        {"mnuBancheClienti", "txtCodiceBanca", "03070", "BANCA CON FILIALI", "frmAgenzia", "txtCodiceAgenzia",
         {"01600", "FILIALE CENTRO"},
         "SELECT [Descrizione] FROM [Banche Clienti] WHERE [Codice Banca] = '03070' AND [Codice Agenzia] = '01600'"},
        {"mnuZone", "txtCodiceZona", "07", "ZONA CON SOTTOZONE", "frmSottozona", "txtCodiceSottozona",
         {"A1", "SOTTOZONA UNO"},
         "SELECT [Descrizione] FROM [Zone Sottozone] WHERE [Codice Zona] = '07' AND [Codice Sottozona] = 'A1'"},
    };
    avvia();
    for (const ConRighe& t : tabelle) {
        SCOPED_TRACE(t.dialogo);
        ui.messages.clear();
        QWidget* w = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", t.voce}});
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(FuocoIn(w, t.chiave)) << NomeFuoco().toStdString();
        Scrivi(QString::fromLatin1(t.codice));
        Tab();
        Scrivi(QString::fromLatin1(t.descrizione));
        QStringList visti;
        ASSERT_TRUE(TabFino(w, "cmdIns", 20, &visti)) << visti.join(u' ').toStdString();
        bool riga = false;
        Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale(t.dialogo, [&](QWidget* d) {
                  riga = true;
                  EXPECT_TRUE(FuocoIn(d, t.codiceRiga)) << NomeFuoco().toStdString();
                  for (size_t i = 0; i < t.campiRiga.size(); ++i) {
                      if (i > 0) Tab();
                      Scrivi(QString::fromLatin1(t.campiRiga[i]));
                  }
                  guardaDialogo(d);
                  Tasto(Qt::Key_O, Qt::ControlModifier);
              }));
        ASSERT_TRUE(riga) << "no " << t.dialogo << " with the focus; focus " << NomeFuoco().toStdString();
        ASSERT_TRUE(conLaTastiera(w));
        Tasto(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(t.lettura))), QString::fromLatin1(t.campiRiga[1]))
            << messaggi().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

// The company's set-up records with no key (File > Azienda ...): opened on their
// first field, a round of Tab through every field with one value typed, saved by
// Ctrl+S, shown again when the window is opened again from the menu.
TEST_P(TabelleDaTastiera, ImpostazioniSenzaChiave) {
    struct SenzaChiave {
        const char* voce;
        const char* finestra;
        const char* primo;
        const char* campo;
        const char* testo;
        const char* mostrato;  // as the field shows it again
        const char* lettura;   // counts one row once the value is stored
    };
    const SenzaChiave finestre[] = {
        {"mnuParametriAzienda", "frmParametriAzienda", "optValConto(1)", "txtLibero(3)", "LIBERO OTTO", "LIBERO OTTO",
         "SELECT count(*) FROM [Parametri Ravo] WHERE [ParaRavoCampoLibero8] = 'LIBERO OTTO'"},
        {"mnuProgressiviAzienda", "frmProgressiviAzienda", "txtUltimaRegPN", "txtUltimaRegPN", "123", "123",
         "SELECT count(*) FROM [Progressivi Azienda Ravo] WHERE [UltimaRegistrazionePN] = 123"},
        {"mnuImportiFissi", "frmImportiFissi", "txtPercentuale(0)", "txtPercentuale(4)", "12,5", "12,50",
         "SELECT count(*) FROM [Importi Fissi] WHERE [PercForfSemp] = 12.5"},
    };
    avvia();
    for (const SenzaChiave& t : finestre) {
        SCOPED_TRACE(t.finestra);
        ui.messages.clear();
        const VoceMenu menu[] = {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuAzienda"}, {"popAzienda", t.voce}};
        QWidget* w = apriDalMenu({menu[0], menu[1], menu[2]});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(t.finestra));
        EXPECT_TRUE(FuocoIn(w, t.primo)) << NomeFuoco().toStdString();
        QStringList visti;
        EXPECT_TRUE(GiroDiTab(w, {{t.campo, t.testo}}, visti)) << "the focus never came back: " << visti.join(u' ').toStdString();
        guarda(w);
        Tasto(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(conta(QString::fromLatin1(t.lettura)), 1) << messaggi().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
        w = apriDalMenu({menu[0], menu[1], menu[2]});
        ASSERT_NE(w, nullptr);
        auto* campo = w->findChild<QLineEdit*>(QString::fromLatin1(t.campo));
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->text(), QString::fromLatin1(t.mostrato));
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

// A numbering series added from File > Azienda > Progressivi numerazione: Tab to
// the add command, Space opens the series' dialog on its document type, the
// deposit, the series and the last number typed, Ctrl+O; the list saved by Ctrl+S.
TEST_P(TabelleDaTastiera, SerieDiNumerazione) {
    avvia();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuAzienda"}, {"popAzienda", "mnuProgressiviNumerazione"}});
    ASSERT_NE(w, nullptr);
    guarda(w);
    QStringList visti;
    ASSERT_TRUE(TabFino(w, "cmdIns", 20, &visti)) << visti.join(u' ').toStdString();
    bool serie = false;
    Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmProgressivoNumerazione", [&](QWidget* d) {
              serie = true;
              EXPECT_TRUE(FuocoIn(d, "cmbTipoDocumento")) << NomeFuoco().toStdString();
              QStringList passati;
              EXPECT_TRUE(TabFino(d, "txtDeposito", 10, &passati)) << passati.join(u' ').toStdString();
              Scrivi(QStringLiteral("001"));
              Tab();
              EXPECT_TRUE(FuocoIn(d, "txtSerieDoc")) << NomeFuoco().toStdString();
              Scrivi(QStringLiteral("Z"));
              Tab();
              EXPECT_TRUE(FuocoIn(d, "txtNumeroDoc")) << NomeFuoco().toStdString();
              Scrivi(QStringLiteral("15"));
              guardaDialogo(d);
              Tasto(Qt::Key_O, Qt::ControlModifier);
          }));
    ASSERT_TRUE(serie) << "no series dialog with the focus; focus " << NomeFuoco().toStdString();
    ASSERT_TRUE(conLaTastiera(w));
    Tasto(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Progressivi Numerazione Ravo] WHERE [Deposito] = '001' AND "
                                   "[SerieDocumento] = 'Z' AND [NumeroUltimoDoc] = 15")),
              1)
        << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
}

// The chart's own tools by their letters (Contabilità > Piano dei conti): Alt+P
// expands the whole chart and folds it back; Alt+T opens the account search on its text, the text typed and Enter choose the
// sub-account that holds it in the tree.
TEST_P(TabelleDaTastiera, ContoTrovatoNelPianoDeiConti) {
    for (const char* riga : {"('93', '', '', 'GRUPPO DI PROVA')", "('93', '01', '', 'CONTO DI PROVA')",
                             "('93', '01', '001', 'CASSA CERCATA')"})
        cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES ") +
                    QString::fromLatin1(riga));
    avvia();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPianoDeiConti"}});
    ASSERT_NE(w, nullptr);
    auto* albero = w->findChild<QTreeWidget*>(QStringLiteral("trwPianoConti"));
    ASSERT_NE(albero, nullptr);
    // Espandi (Alt+P) loads every sub-account into the tree, the groups' list before it.
    const auto nodi = [&] {
        return albero->findItems(QStringLiteral("CASSA CERCATA"), Qt::MatchContains | Qt::MatchRecursive).size();
    };
    EXPECT_EQ(nodi(), 0);
    Tasto(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(nodi(), 1) << "Alt+P did not expand the chart";
    Tasto(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(nodi(), 0) << "Alt+P again did not fold the chart back to its groups";
    bool cerca = false;
    Tasto(Qt::Key_T, Qt::AltModifier, NellaModale("frmPianoContiCerca", [&](QWidget* d) {
              cerca = true;
              EXPECT_TRUE(FuocoIn(d, "txtTesto")) << NomeFuoco().toStdString();
              guardaDialogo(d);
              Scrivi(QStringLiteral("CERCATA"));
              Tasto(Qt::Key_Return);
          }),
          5000);
    ASSERT_TRUE(cerca) << "no search with the focus after Alt+T; focus " << NomeFuoco().toStdString();
    ASSERT_TRUE(conLaTastiera(w)) << messaggi().toStdString();
    ASSERT_NE(albero->currentItem(), nullptr);
    EXPECT_TRUE(albero->currentItem()->text(0).contains(QStringLiteral("CASSA CERCATA")))
        << albero->currentItem()->text(0).toStdString() << "\n" << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
}

// The general parameters (Servizi > Parametri generali): the size of the windows'
// font typed over the proposed one, italics chosen by Space, the window confirmed
// by its command's letter (Alt+O); read back from the user's settings.
TEST_P(TabelleDaTastiera, ParametriGeneraliConfermatiDallaLettera) {
    static QTemporaryDir impostazioni;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, impostazioni.path());
    avvia();
    QPointer<QWidget> parametri;
    ASSERT_TRUE(apriModaleDalMenu({{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuParametriGenerali"}}, "frmParametriGenerali",
                                  [&](QWidget* d) {
        parametri = d;
        QStringList visti;
        ASSERT_TRUE(TabFino(d, "cmbFontSize", 10, &visti)) << visti.join(u' ').toStdString();
        Tasto(Qt::Key_End);
        Tasto(Qt::Key_Home, Qt::ShiftModifier);
        Scrivi(QStringLiteral("12"));
        ASSERT_TRUE(TabFino(d, "chkFontItalic", 10, &visti)) << visti.join(u' ').toStdString();
        Tasto(Qt::Key_Space);
        guardaDialogo(d);
        Tasto(Qt::Key_O, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return !parametri || !parametri->isVisible(); }, 2000)) {
            ADD_FAILURE() << "Alt+O did not confirm the window";
            Tasto(Qt::Key_Return);
        }
    }));
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    EXPECT_EQ(s.value(QStringLiteral("Parametri Maschere/FontSize")).toString(), QStringLiteral("12"));
    EXPECT_EQ(s.value(QStringLiteral("Parametri Maschere/FontItalic")).toString(), QStringLiteral("1"));
    // The other windows of the run keep the program's fonts.
    s.remove(QStringLiteral("Parametri Maschere"));
    s.remove(QStringLiteral("Parametri Griglie"));
    s.sync();
    client::modComuniRavo::CaricaParametriMaschere();
}

// A customer's destination (File > Destinazioni documenti): the customer's code
// after the type, Tab to the add command, Space opens the destination on its code,
// the code and description typed, Ctrl+O; the customer's list saved by Ctrl+N.
TEST_P(TabelleDaTastiera, DestinazioneDelCliente) {
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                               "('000123', 'ROSSI SPA')"));
    avvia();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuDestinazioni"}});
    ASSERT_NE(w, nullptr);
    QStringList visti;
    ASSERT_TRUE(TabFino(w, "txtCliFor", 3, &visti)) << visti.join(u' ').toStdString();
    Scrivi(QStringLiteral("000123"));
    Tab();
    auto* ragione = w->findChild<QLineEdit*>(QStringLiteral("txtRagioneSociale"));
    ASSERT_NE(ragione, nullptr);
    EXPECT_EQ(ragione->text(), QStringLiteral("ROSSI SPA")) << messaggi().toStdString();
    guarda(w);
    ASSERT_TRUE(TabFino(w, "cmdIns", 10, &visti)) << visti.join(u' ').toStdString();
    bool sede = false;
    Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmSede", [&](QWidget* d) {
              sede = true;
              EXPECT_TRUE(FuocoIn(d, "txtCodDest")) << NomeFuoco().toStdString();
              Scrivi(QStringLiteral("000001"));
              Tab();
              EXPECT_TRUE(FuocoIn(d, "txtDesDest")) << NomeFuoco().toStdString();
              Scrivi(QStringLiteral("MAGAZZINO NORD"));
              guardaDialogo(d);
              Tasto(Qt::Key_O, Qt::ControlModifier);
          }));
    ASSERT_TRUE(sede) << "no destination window with the focus; focus " << NomeFuoco().toStdString();
    ASSERT_TRUE(conLaTastiera(w));
    Tasto(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(vb::AsText(letto(QStringLiteral("SELECT [Descrizione destinazione] FROM [Destinazioni] WHERE "
                                              "[Codice anagrafico] = '000123' AND [Codice destinazione] = '000001'"))),
              QStringLiteral("MAGAZZINO NORD"))
        << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
}

// A user's rights on the menu: ROSSI, with Lingue hidden and Nazioni disabled,
// logs in by keys; File shows no Lingue, the letter of Nazioni opens nothing, and
// Valute opens as for everybody.
TEST_P(TabelleDaTastiera, DirittiDellUtenteSulMenu) {
    clsUtenti utenti;
    utenti.cn = cn;
    utenti.Salva_Record(Variant(QStringLiteral("ROSSI")), Variant(QStringLiteral("pw1")), Variant(qint32(0)),
                        Variant(qint32(0)));
    utenti.SalvaRecordUtenteAutorizzazioni(Variant(QStringLiteral("ROSSI")), Variant(QStringLiteral("popArchivi")),
                                           Variant(QStringLiteral("mnuLingue")), Variant(qint16(2)));
    utenti.SalvaRecordUtenteAutorizzazioni(Variant(QStringLiteral("ROSSI")), Variant(QStringLiteral("popArchivi")),
                                           Variant(QStringLiteral("mnuNazioni")), Variant(qint16(1)));
    avvia(QStringLiteral("ROSSI"), QStringLiteral("pw1"));
    ActiveBarTool* lingue = m->acbControlli()->Tool(QStringLiteral("popArchivi"), QStringLiteral("mnuLingue"));
    ActiveBarTool* nazioni = m->acbControlli()->Tool(QStringLiteral("popArchivi"), QStringLiteral("mnuNazioni"));
    ASSERT_TRUE(lingue && nazioni);
    const QChar lettera = LetteraDi(nazioni->Caption());
    ASSERT_FALSE(lettera.isNull());
    Tasto(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 3000));
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_FALSE(file->actions().contains(lingue->action()) && lingue->action()->isVisible()) << "Lingue shown";
    EXPECT_FALSE(nazioni->action()->isEnabled());
    const qsizetype aperte = m->mdiArea()->subWindowList().size();
    Tasto(Qt::Key(QChar(lettera.toUpper()).unicode()));
    QTest::qWait(300);
    EXPECT_EQ(m->mdiArea()->subWindowList().size(), aperte) << "the disabled item opened a window";
    if (QApplication::activePopupWidget()) Tasto(Qt::Key_Escape);
    if (QApplication::activePopupWidget()) Tasto(Qt::Key_Escape);
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuValute"}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmValute"));
    ASSERT_TRUE(chiudiConTasto(w));
}

// A user added from Servizi > Gestione utenti: Ctrl+N opens the user's window on
// its name, the password typed twice, Ctrl+S stores the user with a right for
// every menu item; Ctrl+L on the new row deletes both, the question answered Yes.
TEST_P(TabelleDaTastiera, UtenteNuovoEDiritti) {
    avvia();
    const auto utenti = [&] {
        return conta(QStringLiteral("SELECT count(*) FROM [Tabella Utenti] WHERE [username] = 'ROSSI'"));
    };
    const auto diritti = [&] {
        return conta(QStringLiteral("SELECT count(*) FROM [Tabella Utenti Autorizzazioni] WHERE [username] = 'ROSSI'"));
    };
    bool scheda = false;
    long dirittiSalvati = -1;
    ASSERT_TRUE(apriModaleDalMenu({{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuGestioneUtenti"}}, "frmUtenti", [&](QWidget* u) {
        guardaDialogo(u);
        Tasto(Qt::Key_N, Qt::ControlModifier, NellaModale("frmUtentiUtente", [&](QWidget* d) {
                  scheda = true;
                  EXPECT_TRUE(FuocoIn(d, "txtUtente")) << NomeFuoco().toStdString();
                  Scrivi(QStringLiteral("ROSSI"));
                  Tab();
                  EXPECT_TRUE(FuocoIn(d, "txtPwd")) << NomeFuoco().toStdString();
                  Scrivi(QStringLiteral("segreto"));
                  Tab();
                  EXPECT_TRUE(FuocoIn(d, "txtConfermaPwd")) << NomeFuoco().toStdString();
                  Scrivi(QStringLiteral("segreto"));
                  guardaDialogo(d);
                  // The rights' list names each menu item as the menu shows it.
                  if (auto* voci = d->findChild<QTableWidget*>(QStringLiteral("vsVoci")))
                      for (int r = 0; r < voci->rowCount(); ++r)
                          if (QTableWidgetItem* i = voci->item(r, 3); i && i->text().contains(u'&'))
                              ADD_FAILURE() << "the item is shown with its letter's mark: " << i->text().toStdString();
                  Tasto(Qt::Key_S, Qt::ControlModifier);
              }));
        EXPECT_TRUE(scheda) << "no user window with the focus after Ctrl+N; focus " << NomeFuoco().toStdString();
        EXPECT_EQ(utenti(), 1) << messaggi().toStdString();
        dirittiSalvati = diritti();
        ui.messages.clear();
        ui.answer(vbYes);
        Tasto(Qt::Key_L, Qt::ControlModifier);
        EXPECT_FALSE(ui.messages.empty()) << "no question before the delete";
        EXPECT_EQ(utenti(), 0) << messaggi().toStdString();
        EXPECT_EQ(diritti(), 0);
        QPointer<QWidget> finestra(u);
        Tasto(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finestra || !finestra->isVisible(); }, 3000));
    }));
    EXPECT_GT(dirittiSalvati, 0);
}

// A code field's lookup: F4 on the currency of a price list opens the list of the
// currencies, the arrows choose the second row, Enter puts its code in the field.
TEST_P(TabelleDaTastiera, CodiceDallaListaConF4) {
    cn->Execute(QStringLiteral("DELETE FROM [Valute]"));
    cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('AA', 'PRIMA')"));
    cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('BB', 'SECONDA')"));
    cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('CC', 'TERZA')"));
    avvia();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuAnagraficaListini"}});
    ASSERT_NE(w, nullptr);
    Scrivi(QStringLiteral("96"));
    Tab();
    Scrivi(QStringLiteral("LISTINO ESTERO"));
    QStringList visti;
    ASSERT_TRUE(TabFino(w, "txtCodiceValuta", 20, &visti)) << visti.join(u' ').toStdString();
    bool lista = false;
    Tasto(Qt::Key_F4, Qt::NoModifier, NellaModale("frmLookup", [&](QWidget* l) {
              lista = true;
              guardaDialogo(l);
              Tasto(Qt::Key_Home);
              Tasto(Qt::Key_Down);
              Tasto(Qt::Key_Return);
          }));
    ASSERT_TRUE(lista) << "no list with the focus after F4; focus " << NomeFuoco().toStdString();
    ASSERT_TRUE(conLaTastiera(w));
    auto* valuta = w->findChild<QLineEdit*>(QStringLiteral("txtCodiceValuta"));
    ASSERT_NE(valuta, nullptr);
    EXPECT_EQ(valuta->text(), QStringLiteral("BB"));
    Tasto(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(vb::AsText(letto(QStringLiteral("SELECT [Codice valuta] FROM [Anagrafica Listini] WHERE [Numero Listino] = '96'"))),
              QStringLiteral("BB"))
        << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
}

RAVO_BOTH_KINDS(TabelleDaTastiera);

} // namespace test_percorso_tabelle
