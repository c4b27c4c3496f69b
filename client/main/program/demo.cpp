// ravo-demo: lays out the demo company "DEM" of the file kind in the data folder
// ($RAVO_HOME, by default ~/.local/share/ravo) until company creation exists:
// the prototype "Ravo.mdb", the company database ARCHIVI/DEMARCHI.MDB made from
// it, its parameter file D_AZI/DEMPARAM.INI and "Aziatti.ini". The company gets
// the user "Supervisore" with the password "demo" (stored as a salted hash) and
// a company record, only when its database is made now. Nothing is touched when an
// active company is already chosen.
//
// Usage: ravo-demo [prototype]   (default: the Ravo.mdb installed beside the program,
// or the build's)
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsUtenti.h"
#include "db/Connection.h"
#include "jetmaint/clsMurvex.h"
#include "ui/UserInterface.h"
#include "runtime/ScritturaFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Messages of the routines go to the terminal.
class ConsoleUserInterface : public ravo::UserInterface {
public:
    ravo::MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        std::fprintf(stderr, "ravo-demo: %s: %s\n", qPrintable(title), qPrintable(prompt));
        return ravo::DefaultButtonOf(style);
    }
    void Beep() override {}
    void SetHourglass(bool) override {}
    void SetStatusText(const QString&) override {}
    std::optional<QString> InputBox(const QString&, const QString&, const QString& d) override { return d; }
};

int fallito(const QString& testo) {
    std::fprintf(stderr, "ravo-demo: %s\n", qPrintable(testo));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ravo"));
    QCoreApplication::setApplicationName(QStringLiteral("Ravo"));
    ConsoleUserInterface console;
    ravo::setUserInterface(&console);
    namespace mcr = ravo::client::modComuniRavo;
    namespace mrc = ravo::client::modRavoClient;

    const QString home = mrc::PathApplicazione();
    if (QFileInfo::exists(home + QStringLiteral("/Aziatti.ini"))) {
        std::printf("ravo-demo: an active company is already chosen in %s; nothing to do\n", qPrintable(home));
        return 0;
    }
    QString prototipo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("RAVO_PROTOTYPE");
    if (prototipo.isEmpty() && !mrc::CartellaRisorse().isEmpty())
        prototipo = mrc::CartellaRisorse() + QStringLiteral("/Ravo.mdb");
    if (!QFileInfo::exists(prototipo)) return fallito(QStringLiteral("prototype database not found: ") + prototipo);

    const QString archivi = home + QStringLiteral("/ARCHIVI");
    if (!QDir().mkpath(archivi) || !QDir().mkpath(home + QStringLiteral("/Temp")))
        return fallito(QStringLiteral("cannot create ") + archivi);
    const QString prototipoLocale = home + QStringLiteral("/Ravo.mdb");
    if (!QFileInfo::exists(prototipoLocale) && !mcr::CopiaPrototipo(prototipo, prototipoLocale))
        return fallito(QStringLiteral("cannot copy the prototype to ") + prototipoLocale);
    const QString database = archivi + QStringLiteral("/DEMARCHI.MDB");
    // Users and company record are laid out only in a database made now: an existing
    // demo database keeps the passwords its users have chosen since.
    const bool nuovo = !QFileInfo::exists(database);
    // A new database is laid out under a work name and takes its name only when
    // complete, so a failed run leaves no half-made company behind.
    const QString lavoro = database + QStringLiteral(".nuovo");
    if (nuovo) {
        QFile::remove(lavoro);
        // Whole on disk, through the one reader and writer, before it is opened.
        QString errore;
        if (!ravo::ScritturaFile::Copia(prototipo, lavoro, &errore, ravo::ScritturaFile::Destinazione::FileAzienda))
            return fallito(QStringLiteral("cannot create ") + lavoro + QStringLiteral(": ") + errore);
        QFile::setPermissions(lavoro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    try {
        if (nuovo) {
            ravo::db::ConnectionPtr cn = ravo::db::Connection::OpenFile(lavoro);
            cn->BeginTrans();
            ravo::clsUtenti utenti;
            utenti.cn = cn;
            utenti.Salva_Record(ravo::Variant(QStringLiteral("Supervisore")), ravo::Variant(QStringLiteral("demo")),
                                ravo::Variant(qint32(0)), ravo::Variant(qint32(0)));
            const QString ragione = QStringLiteral("Azienda dimostrativa S.r.l.");
            if (cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tabella Azienda]")).toLong() == 0)
                cn->Execute(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Citta], [Provincia], "
                                           "[Valuta di conto], [Simbolo valuta conto], [Descrizione valuta conto], "
                                           "[Decimali importi]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {ravo::Variant(ragione), ravo::Variant(QStringLiteral("Milano")),
                             ravo::Variant(QStringLiteral("MI")), ravo::Variant(QStringLiteral("EUR")),
                             ravo::Variant(QStringLiteral("EUR")), ravo::Variant(QStringLiteral("EURO")),
                             ravo::Variant(qint16(2))});
            else
                cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?"),
                            {ravo::Variant(ragione)});
            cn->CommitTrans();
            cn->Close();
            cn.reset();
            if (!QFile::rename(lavoro, database)) return fallito(QStringLiteral("cannot create ") + database);
            // Made from this prototype: aligned to it already, as a new company is.
            ravo::clsMurvex().AggiornaInfoUltimoAllineamento(nullptr, prototipoLocale, database);
        }

        mcr::SalvaParametriAzienda(ravo::Variant(QStringLiteral("DEM")), ravo::Variant(QString()),
                                   ravo::Variant(archivi), ravo::Variant(mcr::GetNomeComputer()),
                                   ravo::Variant(QStringLiteral("0")), ravo::Variant(QString()),
                                   ravo::Variant(QString()), ravo::Variant(QString()), ravo::Variant(QString()));
        mcr::StoreAziendaAttiva(ravo::Variant(QStringLiteral("DEM")));
    } catch (const ravo::RuntimeError& e) {
        if (nuovo) QFile::remove(lavoro);
        return fallito(QStringLiteral("cannot lay out the demo company: %1 %2").arg(e.Number()).arg(e.Description()));
    }
    if (!QFileInfo::exists(home + QStringLiteral("/Aziatti.ini")))
        return fallito(QStringLiteral("cannot write Aziatti.ini"));
    if (nuovo)
        std::printf("ravo-demo: demo company DEM laid out in %s (user Supervisore, password demo)\n", qPrintable(home));
    else
        std::printf("ravo-demo: demo company DEM made the active company again in %s (its users are unchanged)\n",
                    qPrintable(home));
    return 0;
}
