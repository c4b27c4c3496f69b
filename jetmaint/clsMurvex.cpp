#include "clsMurvex.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace ravo {

bool boolTerminaProgramma = false;

namespace {
QString nomeProgramma() {
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("Ravo") : n;
}
QString cartellaProgramma() {
    QString home = qEnvironmentVariable("RAVO_HOME");
    if (home.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
        home = xdg + QStringLiteral("/ravo");
    }
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home;
}
bool esisteFile(const QString& path) {
    QFile f(path);
    return !path.isEmpty() && f.open(QIODevice::ReadOnly);
}
QStringList leggiRighe(const QString& file) {
    QStringList righe;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return righe;
    QTextStream in(&f);
    while (!in.atEnd()) righe << in.readLine();
    return righe;
}
bool corrisponde(const QString& riga, const QString& key) {
    return riga.left(key.size()).trimmed().toUpper() == key.trimmed().toUpper();
}
} // namespace

QString clsMurvex::FileConvers() { return cartellaProgramma() + QStringLiteral("/convers.ini"); }

QString clsMurvex::DataPrototipo(const QString& DBPrototipo) {
    return QFileInfo(DBPrototipo).lastModified().toString(QStringLiteral("dd/MM/yyyy HH.mm.ss")).trimmed();
}

QString clsMurvex::GetKeyIni(const QString& file, QString key) {
    if (file.isEmpty() || key.isEmpty()) return {};
    if (!key.endsWith(QLatin1Char('='))) key += QLatin1Char('=');
    if (!esisteFile(file)) return {};
    QString valore;
    for (const QString& riga : leggiRighe(file))
        if (corrisponde(riga, key)) valore = riga.mid(key.size()).trimmed();
    return valore;
}

bool clsMurvex::SetKeyIni(const QString& file, QString key, const QString& value) {
    if (file.isEmpty() || key.isEmpty()) return false;
    if (!key.endsWith(QLatin1Char('='))) key += QLatin1Char('=');
    QStringList righe = leggiRighe(file);
    bool trovata = false;
    for (QString& riga : righe)
        if (corrisponde(riga, key)) {
            riga = riga.left(key.size()) + value;
            trovata = true;
        }
    if (!trovata) righe << key + value;
    QSaveFile out(file);
    bool ok = out.open(QIODevice::WriteOnly);
    for (const QString& r : righe)
        if (ok) ok = out.write((r + QStringLiteral("\r\n")).toUtf8()) >= 0;
    if (!ok || !out.commit()) {
        // Without the record every opening would align again: the program must end.
        MsgBox(QStringLiteral("Impossibile registrare l'allineamento degli archivi in ") + file +
                   QStringLiteral(": accesso in scrittura negato. Il programma verrà chiuso."),
               vbCritical, nomeProgramma());
        boolTerminaProgramma = true;
        return false;
    }
    return true;
}

qint16 clsMurvex::VerificaVersioneArchivi(const MsgBarFn& objForm, const QString& DBPrototipo,
                                          const QString& DBConvertito, const QString& PwdDBConvertito) {
    (void)objForm;
    (void)PwdDBConvertito;
    if (!esisteFile(DBPrototipo)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile localizzare il file prototipo archivi ") + DBPrototipo, vbExclamation,
               nomeProgramma());
        return 0;
    }
    if (!esisteFile(DBConvertito)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile localizzare il file archivio ") + DBConvertito, vbExclamation,
               nomeProgramma());
        return 0;
    }
    // Up to date, or a prototype newer than the last alignment: the alignment run
    // is not part of this build, so the record stays as it is and the company
    // database is used as it stands.
    return -1;
}

void clsMurvex::AggiornaInfoUltimoAllineamento(const MsgBarFn& objForm, const QString& DBPrototipo,
                                               const QString& DBConvertito) {
    (void)objForm;
    SetKeyIni(FileConvers(), DBConvertito, DataPrototipo(DBPrototipo));
}

} // namespace ravo
