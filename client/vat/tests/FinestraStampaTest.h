// What the print-window tests of this module share: a home and settings of their
// own, the test connection as the global one, amounts in two decimals, the printed
// pages recorded as texts, the destination dialog answered by a script.
#pragma once
#include "CartellaImmagini.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "AzioniUtente.h"
#include "controls/ActiveBar.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "print/PageDocument.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace ravo::test {

// Gives a print-window test an isolated environment, drives the window as a user would and keeps
// the text of what it prints. SetUp redirects the home, the settings and the global connection,
// then registers a recorder that fills pagine; TearDown undoes the process-wide changes it saved.
// The derived test creates the window in w after SetUp, prints through stampa and then looks into
// pagine or the messages.
template <class W> class FinestraStampaTest : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skip or fatal failure there
        // has to be checked before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        m_homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        // Both formats are redirected because QSettings keeps a separate path for each; the change
        // reaches only QSettings objects created afterwards.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        modRavoServer::cnGlobale = cn;
        m_decimaliServer = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        // The callback captures this, so it must be removed before the fixture dies. Pages are
        // appended: two prints of one page each leave two entries in pagine.
        client::clsKelmo::RegistraStampa([this](const client::print::PageDocument& d) {
            for (qint32 p = 0; p < d.PageCount(); ++p) pagine.push_back(SoloTesti(d, p));
        });
    }
    void TearDown() override {
        // The window goes first, while the connection, decimals and home it was using are still in
        // place.
        w.reset();
        client::clsKelmo::RegistraStampa({});
        modFWRavo::Decimali_importi = m_decimaliServer;
        modRavoServer::cnGlobale.reset();
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so each case is restored as it was.
        if (!m_homePrima.isNull()) qputenv("RAVO_HOME", m_homePrima);
        else qunsetenv("RAVO_HOME");
        AziendaTest::TearDown();
    }

    // The window's print tool with the destination dialog answered by `passo`; how
    // many times the dialog showed.
    size_t stampa(CopioneDestinazione::Passo passo) {
        // Set up before the click, so that the answer is ready when the dialog opens.
        CopioneDestinazione copione({std::move(passo)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
        QApplication::processEvents();
        return copione.mostrati();
    }
    static CopioneDestinazione::Passo stampante() {
        return [](client::frmKelmoDestinazioneStampa& f) {
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(0)"))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        };
    }
    // Selecting everything makes the typed text replace the old one; Tab then moves the focus
    // away, which triggers the check run on leaving the field.
    void esci(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QStringList messaggi() const {
        QStringList r;
        for (const auto& m : ui.messages) r << m.prompt;
        return r;
    }
    // Whether any printed page holds the text.
    bool ha(const QString& s) const {
        // Matches inside one text at a time, so a phrase printed as two separate texts is not
        // found.
        for (const auto& p : pagine)
            for (const QString& t : p)
                if (t.contains(s)) return true;
        return false;
    }
    static void foto(QWidget* f, const QString& nome) {
        const QString cartella = CartellaImmagini();
        EXPECT_TRUE(f->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }

    QTemporaryDir home;
    QByteArray m_homePrima;
    std::unique_ptr<W> w;
    std::vector<std::vector<QString>> pagine;
    qint16 m_decimaliServer = 2;
};

} // namespace ravo::test
