// Display settings (ParametriFont), regional settings and small window helpers.
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

namespace ravo::client::modComuniRavo {

using namespace ravo::vb;

QString FontNameStampa;
qint16 FontSizeStampa = 0;
bool FontBoldStampa = false;
bool FontItalicStampa = false;
qint16 RighePaginaStampa = 0;
QString FontNameMaschere;
qint16 FontSizeMaschere = 0;
bool FontBoldMaschere = false;
bool FontItalicMaschere = false;
QString FontNameGriglie;
qint16 FontSizeGriglie = 0;
bool FontBoldGriglie = false;
bool FontItalicGriglie = false;

namespace {

// The per-user store of the application "Ravo" (QSettings with the names set by the program).
QSettings impostazioni()
{
    return QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
}

Variant leggi(QSettings& s, const QString& sezione, const QString& chiave, const Variant& def)
{
    const QString k = sezione + QLatin1Char('/') + chiave;
    if (!s.contains(k))
        return def;
    return Variant(s.value(k).toString());
}

// A number read from the store; a value edited by hand that is no number counts as
// its leading number (0 when none), as the null-safe converters read it.
qint16 intero16(const Variant& v)
{
    const double d = ravo::modComuniRavo::ConvertiInDouble(v);
    if (d < -32768 || d > 32767)
        return 0;
    return CInt(Variant(d));
}

bool flag(const Variant& v) { return ravo::modComuniRavo::ConvertiInDouble(v) == 1; }

} // namespace

// ---- Display settings ----

void CaricaParametriStampa()
{
    QSettings s = impostazioni();
    const QString sez = QStringLiteral("Parametri Stampa");
    FontNameStampa = AsText(leggi(s, sez, QStringLiteral("FontName"), Variant("Courier New")));
    FontSizeStampa = intero16(leggi(s, sez, QStringLiteral("FontSize"), Variant(7)));
    FontBoldStampa = flag(leggi(s, sez, QStringLiteral("FontBold"), Variant(0)));
    FontItalicStampa = flag(leggi(s, sez, QStringLiteral("FontItalic"), Variant(0)));
    RighePaginaStampa = intero16(leggi(s, sez, QStringLiteral("RighePagina"), Variant(108)));
}

void CaricaParametriMaschere()
{
    QSettings s = impostazioni();
    const Variant faccia = Variant(EsisteFont(QStringLiteral("Calibri")) ? QStringLiteral("Calibri")
                                                                         : QStringLiteral("Arial"));
    const QString m = QStringLiteral("Parametri Maschere");
    FontNameMaschere = AsText(leggi(s, m, QStringLiteral("FontName"), faccia));
    FontSizeMaschere = intero16(leggi(s, m, QStringLiteral("FontSize"), Variant(9)));
    FontBoldMaschere = flag(leggi(s, m, QStringLiteral("FontBold"), Variant(1)));
    FontItalicMaschere = flag(leggi(s, m, QStringLiteral("FontItalic"), Variant(0)));
    const QString g = QStringLiteral("Parametri Griglie");
    FontNameGriglie = AsText(leggi(s, g, QStringLiteral("FontName"), faccia));
    FontSizeGriglie = intero16(leggi(s, g, QStringLiteral("FontSize"), Variant(8)));
    FontBoldGriglie = flag(leggi(s, g, QStringLiteral("FontBold"), Variant(0)));
    FontItalicGriglie = flag(leggi(s, g, QStringLiteral("FontItalic"), Variant(0)));
    if (!EsisteFont(FontNameMaschere))
        FontNameMaschere = QStringLiteral("Arial");
    if (FontSizeMaschere < 5)
        FontSizeMaschere = 5;
    if (!EsisteFont(FontNameGriglie))
        FontNameGriglie = QStringLiteral("Arial");
    if (FontSizeGriglie < 5)
        FontSizeGriglie = 5;
}

namespace {

QString famigliaRisolta(const QString& nome)
{
    return QFontInfo(QFont(nome)).family();
}

// A family the font system stands an installed face in for (Liberation Sans for
// Arial, Carlito for Calibri): the face it picks for an unknown name is only its
// fallback, not a stand-in.
bool risoltoDalSistema(const QString& nome)
{
    const QString r = famigliaRisolta(nome);
    if (r.isEmpty() || !QFontDatabase::families().contains(r, Qt::CaseInsensitive))
        return false;
    static const QString ripiego = famigliaRisolta(QStringLiteral("Ravo Nessun Carattere Installato"));
    return r.compare(ripiego, Qt::CaseInsensitive) != 0;
}

} // namespace

bool EsisteFont(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return false;
    if (QFontDatabase::families().contains(nome, Qt::CaseInsensitive))
        return true;
    return risoltoDalSistema(nome);
}

// Printing goes through the same font system as the screen (CUPS and PDF output).
// An installed family matches with its exact spelling; a stand-in as for the screen.
bool EsisteFontStampante(const QString& nome)
{
    const QStringList famiglie = QFontDatabase::families();
    if (famiglie.contains(nome, Qt::CaseSensitive))
        return true;
    return !nome.trimmed().isEmpty() && !famiglie.contains(nome, Qt::CaseInsensitive) && risoltoDalSistema(nome);
}

// ---- Regional settings: the program's own, built into the runtime ----

QString GetImpostazioneLocale(qint32, qint32 tipo)
{
    switch (tipo) {
    case 0x0E: case 0x16: return QStringLiteral(",");
    case 0x0F: case 0x17: return QStringLiteral(".");
    case 0x1E: return QStringLiteral(".");
    case 0x1003: return QStringLiteral("H.mm.ss");
    case 0x1D: return QStringLiteral("/");
    case 0x1F: return QStringLiteral("dd/MM/yyyy");
    default: return QString();
    }
}

// ---- Small window helpers ----

qint32 ContaNodiSelezionati(const QTreeWidget* albero)
{
    if (!albero)
        return 0;
    qint32 n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(albero)); *it; ++it)
        if ((*it)->isSelected())
            ++n;
    return n;
}

void RinominaCampoLibero(QWidget* finestra, QLabel* etichetta)
{
    if (!etichetta)
        return;
    const auto risposta = ui().InputBox(QStringLiteral("Inserire il nuovo titolo per il campo libero."),
                                        finestra ? finestra->windowTitle() : QString(), etichetta->text());
    if (!risposta)
        return;
    const QString titolo = risposta->left(50).trimmed();
    if (!titolo.isEmpty())
        etichetta->setText(titolo);
}

double ArrotondaAMultiplo(double valore, double passo, qint32 modo)
{
    return ravo::modComuniRavo::ArrotondaAMultiplo(Variant(valore), Variant(passo), modo).toDouble();
}

void ImpostaTrasparenza(QWidget* finestra, int alpha)
{
    if (alpha < 0 || alpha > 255)
        throw RuntimeError(err::Overflow, QStringLiteral("Overflow"), QStringLiteral("ImpostaTrasparenza"));
    if (finestra)
        finestra->setWindowOpacity(alpha / 255.0);
}

} // namespace ravo::client::modComuniRavo
