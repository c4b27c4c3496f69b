// The program's question boxes answered by the keyboard: each answer shows its
// letter, and the letter alone or with Alt gives that answer (N is No, not the
// default); Escape gives the cancel-like one.
#include "AlBoxDelProgramma.h"
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "main/QtUserInterface.h"
#include "ui/UiDefaults.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace test_domande_tasti {

struct Caso {
    int stile;
    Qt::Key tasto;
    Qt::KeyboardModifiers modificatori;
    MsgBoxResult risposta;
};

// The box the program shows, as the user sees it: its buttons' texts, then the key.
MsgBoxResult Rispondi(int stile, Qt::Key tasto, Qt::KeyboardModifiers mod, QStringList& pulsanti) {
    QtUserInterface qui;
    const test::AlBoxDelProgramma al(tasto, mod, [&](QMessageBox* box) {
        pulsanti.clear();
        for (QAbstractButton* b : box->buttons()) pulsanti << b->text();
        // A box the key did not answer is closed, and the test told by the answer.
        QTimer::singleShot(1000, box, [box] { if (box->isVisible()) box->done(-1); });
    });
    return qui.MsgBox(QStringLiteral("Salvare le modifiche?"), stile, QStringLiteral("Prova"));
}

TEST(DomandeTasti, OgniRispostaHaLaSuaLettera) {
    const Caso casi[] = {
        {vbYesNo + vbQuestion, Qt::Key_N, Qt::NoModifier, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_S, Qt::NoModifier, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, Qt::Key_S, Qt::NoModifier, vbYes},
        {vbYesNo + vbQuestion, Qt::Key_N, Qt::AltModifier, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_Escape, Qt::NoModifier, vbNo},
        {vbYesNoCancel + vbQuestion, Qt::Key_N, Qt::NoModifier, vbNo},
        {vbYesNoCancel + vbQuestion, Qt::Key_A, Qt::NoModifier, vbCancel},
        {vbYesNoCancel + vbQuestion, Qt::Key_S, Qt::AltModifier, vbYes},
        {vbYesNoCancel + vbQuestion, Qt::Key_Escape, Qt::NoModifier, vbCancel},
        {vbOKCancel + vbQuestion, Qt::Key_A, Qt::NoModifier, vbCancel},
        {vbOKCancel + vbQuestion, Qt::Key_Return, Qt::NoModifier, vbOK},
        {vbNoCancel + vbExclamation + vbDefaultButton2, Qt::Key_N, Qt::NoModifier, vbNo},
        {vbNoCancel + vbExclamation + vbDefaultButton2, Qt::Key_A, Qt::NoModifier, vbCancel},
        {vbNoCancel + vbExclamation + vbDefaultButton2, Qt::Key_Escape, Qt::NoModifier, vbCancel},
        {vbNoCancel + vbExclamation + vbDefaultButton2, Qt::Key_Return, Qt::NoModifier, vbCancel},
        {vbNoCancel + vbExclamation, Qt::Key_Return, Qt::NoModifier, vbNo},
    };
    for (const Caso& c : casi) {
        QStringList pulsanti;
        const MsgBoxResult r = Rispondi(c.stile, c.tasto, c.modificatori, pulsanti);
        EXPECT_EQ(r, c.risposta) << "style " << c.stile << " key " << QKeySequence(c.tasto | c.modificatori).toString().toStdString()
                                 << " buttons " << pulsanti.join(QLatin1Char(',')).toStdString();
        for (const QString& p : pulsanti) {
            if (p != QLatin1String("OK")) {
                EXPECT_TRUE(p.startsWith(QLatin1Char('&'))) << p.toStdString() << " has no letter";
            }
        }
        if ((c.stile & 7) == vbNoCancel) {
            pulsanti.sort();
            EXPECT_EQ(pulsanti, (QStringList{QStringLiteral("&Annulla"), QStringLiteral("&No")})) << "no Sì offered";
        }
    }
}

} // namespace test_domande_tasti

namespace test_domande_tasti {

// The question whose Sì is not offered, at its length in the program (the log that would
// damage the company): two buttons, Annulla the default, the text whole. Its picture is
// kept under finestre/.
TEST(DomandeTasti, NoEAnnullaSenzaSi) {
    const QString testo = QStringLiteral(
        "Non è possibile stabilire se il file /home/studio/aziende/AZIENDA.MDB-wal accanto all'archivio "
        "/home/studio/aziende/AZIENDA.MDB sia il registro delle modifiche di questo archivio (la sua annotazione manca o "
        "non si legge, o l'archivio è stato sostituito).\r\n\r\nCon il registro: la prima nota non si legge.\r\n"
        "Senza il registro: 3 registrazioni in prima nota, l'ultima n. 00003 del 05/01/2026.\r\n\r\n"
        "Applicare il registro danneggerebbe l'archivio dell'azienda (con il registro la copia di prova non supera il "
        "controllo): il registro non può essere applicato.\r\nNo: il registro non viene applicato; viene conservato "
        "accanto all'archivio con un altro nome e l'azienda si apre senza le modifiche che contiene.\r\n"
        "Annulla: l'azienda non viene aperta; nessun file viene spostato o modificato.");
    QtUserInterface qui;
    QStringList pulsanti;
    QString predefinito;
    bool salvata = false;
    const test::AlBoxDelProgramma al(Qt::Key_Return, Qt::NoModifier, [&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) pulsanti << b->text();
        if (box->defaultButton()) predefinito = box->defaultButton()->text();
        const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
        QDir().mkpath(cartella);
        salvata = box->grab().save(cartella + QStringLiteral("/DomandaNoAnnulla.png"));
        QTimer::singleShot(1000, box, [box] { if (box->isVisible()) box->done(-1); });
    });
    EXPECT_EQ(qui.MsgBox(testo, vbNoCancel + vbExclamation + vbDefaultButton2, QStringLiteral("Ravo")), vbCancel)
        << "Enter gives the default, Annulla";
    pulsanti.sort();
    EXPECT_EQ(pulsanti, (QStringList{QStringLiteral("&Annulla"), QStringLiteral("&No")}));
    EXPECT_EQ(predefinito, QStringLiteral("&Annulla"));
    EXPECT_TRUE(salvata);
}

// The program's own boxes keep the rule of no question inside a transaction of the
// company's connection: a question asked with one open is reported (in the program
// to its log, in the test programs as a failure), a plain message is not, and
// neither is a question once the transaction ended.
std::vector<std::pair<QString, int>> g_domandeInTransazione;

TEST(DomandeTasti, UnaDomandaInTransazioneESegnalata) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const db::ConnectionPtr cn = db::Connection::CreateFile(dir.filePath(QStringLiteral("AZIENDA.MDB")));
    modRavoServer::cnGlobale = cn;
    g_domandeInTransazione.clear();
    setQuestionInTransactionHandler([](const QString& d, int livello) { g_domandeInTransazione.emplace_back(d, livello); });
    QtUserInterface qui;
    const auto chiedi = [&](const QString& testo, int stile) {
        const test::AlBoxDelProgramma al(Qt::Key_Escape, Qt::NoModifier, [](QMessageBox* box) {
            QTimer::singleShot(1000, box, [box] { if (box->isVisible()) box->done(-1); });
        });
        qui.MsgBox(testo, stile, QStringLiteral("Prova"));
    };
    cn->BeginTrans();
    chiedi(QStringLiteral("Salvare le modifiche?"), vbYesNo + vbQuestion);
    chiedi(QStringLiteral("Registrazione salvata."), vbOKOnly + vbInformation);
    cn->CommitTrans();
    chiedi(QStringLiteral("Stampare il registro?"), vbYesNo + vbQuestion);
    modRavoServer::cnGlobale.reset();
    test::ControllaDomandeInTransazione(true);
    ASSERT_EQ(g_domandeInTransazione.size(), 1u);
    EXPECT_EQ(g_domandeInTransazione[0].first, QStringLiteral("Salvare le modifiche?"));
    EXPECT_EQ(g_domandeInTransazione[0].second, 1);
    cn->Close();
}

} // namespace test_domande_tasti
