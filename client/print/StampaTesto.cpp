// The text print-out through the print object; see StampaTesto.h.
#include "print/StampaTesto.h"
#include "core/TestoErrore.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modComuniRavo.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <cstring>

namespace ravo::client::modRavoClient {

namespace mcr = modComuniRavo;

namespace {

const QString kRavo = QStringLiteral("Ravo");

// Millimetres from the page's corner, the base font, then the user's font: the
// same on every page.
void impostaPagina(clsKelmo& k, const QString& fontName, qint16 fontSize, bool fontBold, bool fontItalic)
{
    k.setCurrentX(0);
    k.setCurrentY(0);
    k.setScaleMode(6);
    k.setOffsetX(7);
    k.setOffsetY(5);
    k.setFontName(QStringLiteral("Courier New"));
    k.setFontSize(10);
    k.setFontName(fontName);
    k.setFontSize(fontSize);
    k.setFontBold(fontBold);
    k.setFontItalic(fontItalic);
}

} // namespace

FileComposto ComponiFileTesto(clsKelmo& k, const QString& file, const Variant& righePagina, const QString& fontName,
                              qint16 fontSize, bool fontBold, bool fontItalic)
{
    // Read through the engine, as every file the user picks.
    QByteArray dati;
    if (!mcr::EsisteFile(file) || !db::LeggiFile(file, dati))
        return FileComposto::Mancante;
    const qint64 perPagina = std::max<qint64>(1, righePagina.toLong());
    k.StartDoc();
    impostaPagina(k, fontName, fontSize, fontBold, fontItalic);
    qint64 righe = 0, suPagina = 0;
    // One drawn line per text line: CR LF or LF ends it, nothing else is interpreted.
    // The lines are found in the bytes read (a print has hundreds of thousands of lines:
    // a device's line reads cost a third of the composition).
    const char* const inizio = dati.constData();
    const char* const fine = inizio + dati.size();
    for (const char* p = inizio; p < fine;) {
        const char* a = static_cast<const char*>(std::memchr(p, '\n', size_t(fine - p)));
        const char* const dopo = a ? a + 1 : fine;
        if (!a) a = fine;
        if (a > p && a[-1] == '\r') --a;
        if (suPagina == perPagina) {
            k.NewPage();
            impostaPagina(k, fontName, fontSize, fontBold, fontItalic);
            suPagina = 0;
        }
        k.DrawText(QString::fromUtf8(p, qsizetype(a - p)));
        ++righe;
        ++suPagina;
        p = dopo;
    }
    if (righe == 0) {
        k.KillDoc();
        return FileComposto::Vuoto;
    }
    return FileComposto::Composto;
}

bool ConsegnaDocumento(clsKelmo& k)
{
    k.EndDoc();
    return k.UscitaProdotta();
}

bool TrasferisciFileSuStampante(const QString& file, const Variant& righePagina, const QString& fontName,
                                qint16 fontSize, bool fontBold, bool fontItalic)
{
    clsKelmo k;
    if (k.SelectPrintDestination() == 0)
        return false;
    mcr::MousePointerClessidra();
    const FileComposto esito = ComponiFileTesto(k, file, righePagina, fontName, fontSize, fontBold, fontItalic);
    mcr::MousePointerDefault();
    if (esito == FileComposto::Mancante) {
        Beep();
        MsgBox(QStringLiteral("Impossibile trovare il file ") + file, vbExclamation, kRavo);
        return false;
    }
    if (esito == FileComposto::Vuoto) {
        Beep();
        MsgBox(QStringLiteral("Nessun dato da stampare"), vbExclamation,
               QStringLiteral("Funzione TrasferisciFileSuStampante"));
        return true;
    }
    try {
        return ConsegnaDocumento(k);
    } catch (const RuntimeError& e) {
        mcr::MousePointerDefault();
        Beep();
        MsgBox(TestoErrore(e, QStringLiteral("\r")),
               vbExclamation, kRavo);
        return false;
    }
}

} // namespace ravo::client::modRavoClient
