// What the tests of the listing dialogs share: a company open in the program
// (either kind), a program folder of the test's own with the layouts of this
// folder, settings kept apart from the user's, the rows of a query read back by
// name, and the destination dialog answered with the preview whose pages are kept.
#pragma once
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "db/Recordset.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ravo::test {

namespace mrc = ravo::client::modRavoClient;

class ListingTest : public DbTest {
public:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        m_homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        QString sorgente = QStringLiteral(__FILE__);
        if (QFileInfo(sorgente).isRelative())
            sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
        const QDir layout(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout")));
        for (const QString& f : layout.entryList({QStringLiteral("*.xml")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(layout.filePath(f), home.path() + QLatin1Char('/') + f));
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
    }
    void TearDown() override {
        clsKelmo_RegistraAnteprima(false);
        mrc::objDB.reset();
        mrc::clientID = Variant();
        if (!m_homePrima.isNull()) qputenv("RAVO_HOME", m_homePrima);
        else qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }

    void esegui(const QString& sql, const std::vector<Variant>& p = {}) { cn->Execute(sql, p); }

    // A small chart (customers 01.05.003, suppliers 02.01.001, sales 04.01.001) whose
    // account groups 0105 and 0201 are the customer and supplier groups.
    void PianoConti() {
        esegui(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        const char* conti[][4] = {{"01", "", "", "Attività"},        {"01", "05", "", "Crediti"},
                                  {"01", "05", "003", "Clienti Italia"}, {"02", "", "", "Passività"},
                                  {"02", "01", "", "Debiti"},           {"02", "01", "001", "Fornitori Italia"},
                                  {"04", "", "", "Ricavi"},          {"04", "01", "", "Vendite"},
                                  {"04", "01", "001", "Vendite merci"}};
        for (auto& c : conti)
            esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                  "VALUES (?, ?, ?, ?)"),
                   {Variant(c[0]), Variant(c[1]), Variant(c[2]), Variant(c[3])});
        esegui(QStringLiteral("UPDATE [Parametri Ravo] SET [GruppoConto1Clienti] = '0105', [GruppoConto2Clienti] = NULL, "
                              "[GruppoConto3Clienti] = NULL, [GruppoConto4Clienti] = NULL, [GruppoConto5Clienti] = NULL, "
                              "[GruppoConto1Fornitori] = '0201', [GruppoConto2Fornitori] = NULL, "
                              "[GruppoConto3Fornitori] = NULL, [GruppoConto4Fornitori] = NULL, [GruppoConto5Fornitori] = NULL"));
    }

    // The rows of a statement, each a map from the field's name (lower case) to its value.
    using Riga = std::map<QString, Variant>;
    std::vector<Riga> righe(const QString& sql) {
        std::vector<Riga> out;
        db::Recordset rs;
        rs.Open(sql, cn);
        while (!rs.Eof()) {
            Riga r;
            for (int i = 0; i < rs.FieldCount(); ++i) r[rs.Fields(i).Name().toLower()] = rs.Fields(i).Value();
            out.push_back(std::move(r));
            rs.MoveNext();
        }
        return out;
    }
    QStringList nomiCampi(const QString& sql) {
        QStringList out;
        db::Recordset rs;
        rs.Open(sql, cn);
        for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Fields(i).Name();
        return out;
    }

    // The preview keeps the texts of every page it is given.
    void clsKelmo_RegistraAnteprima(bool on) {
        if (!on) {
            client::clsKelmo::RegistraGestoreDestinazione(1, {});
            return;
        }
        client::clsKelmo::RegistraGestoreDestinazione(1, [this](client::clsKelmo& k, QWidget*) {
            for (qint32 p = 0; p < k.Documento().PageCount(); ++p) pagine.push_back(SoloTesti(k.Documento(), p));
        });
    }
    // A step of the destination dialog: the preview (1), another destination, or -1 to cancel.
    static CopioneDestinazione::Passo scegli(int opzione) {
        return [opzione](client::frmKelmoDestinazioneStampa& f) {
            if (opzione < 0) return;
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(%1)").arg(opzione))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        };
    }
    // Types the text into the field and leaves it with Tab (its checks run).
    void esci(QLineEdit* campo, const QString& testo) {
        DigitaTesto(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Clicks the window's print tool with the destination dialog answered by
    // `destinazione`; how many times the dialog showed.
    size_t stampaCon(QWidget* finestra, ActiveBar* barra, int destinazione) {
        CopioneDestinazione copione({scegli(destinazione)});
        CliccaStrumento(finestra, barra, QStringLiteral("mnuStampa"));
        return copione.mostrati();
    }
    // Whether a text of the pages kept holds s.
    bool ha(const QString& s) const {
        const std::vector<QString> p = testi();
        return std::any_of(p.begin(), p.end(), [&s](const QString& t) { return t.contains(s); });
    }
    // Every text of the pages kept, in order.
    std::vector<QString> testi() const {
        std::vector<QString> r;
        for (const auto& p : pagine) r.insert(r.end(), p.begin(), p.end());
        return r;
    }

    QTemporaryDir home;
    ScriptedUserInterface ui;
    std::vector<std::vector<QString>> pagine;

private:
    QByteArray m_homePrima;
};

} // namespace ravo::test
