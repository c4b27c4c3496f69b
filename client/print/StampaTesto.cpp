// The text print-out through the print object; see StampaTesto.h.
#include "print/StampaTesto.h"
#include "core/TestoErrore.h"
#include "db/sqlite/SqliteFile.h"
#include <QBuffer>
#include "common/modComuniRavo.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFile>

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
    QBuffer f(&dati);
    f.open(QIODevice::ReadOnly);
    const qint64 perPagina = std::max<qint64>(1, righePagina.toLong());
    k.StartDoc();
    impostaPagina(k, fontName, fontSize, fontBold, fontItalic);
    qint64 righe = 0, suPagina = 0;
    // One drawn line per text line: CR LF or LF ends it, nothing else is interpreted.
    // The line is read into one buffer kept for the whole file (a print has hundreds
    // of thousands of lines).
    QByteArray riga;
    char blocco[4096];
    while (!f.atEnd()) {
        riga.resize(0);
        qint64 letti = 0;
        for (;;) {
            letti = f.readLine(blocco, qint64(sizeof blocco));
            if (letti <= 0)
                break;
            riga.append(blocco, qsizetype(letti));
            if (blocco[letti - 1] == '\n')
                break;
        }
        // A read error ends the file where it stands.
        if (letti < 0 && riga.isEmpty())
            break;
        if (riga.endsWith('\n'))
            riga.chop(1);
        if (riga.endsWith('\r'))
            riga.chop(1);
        if (suPagina == perPagina) {
            k.NewPage();
            impostaPagina(k, fontName, fontSize, fontBold, fontItalic);
            suPagina = 0;
        }
        k.DrawText(QString::fromUtf8(riga));
        ++righe;
        ++suPagina;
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
