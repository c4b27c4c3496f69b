// The program's question boxes answered by the keyboard: each answer shows its
// letter, and the letter alone or with Alt gives that answer (N is No, not the
// default); Escape gives the cancel-like one.
#include "AlBoxDelProgramma.h"
#include "main/QtUserInterface.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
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

} // namespace test_domande_tasti
