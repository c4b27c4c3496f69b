// The trial-then-final print of a fiscal book; see StampaLibroFiscale.h.
#include "print/StampaLibroFiscale.h"
#include "core/TestoErrore.h"
#include "print/RinvioAvvisiStampa.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "print/StampaTesto.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <QWidget>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The first key of the advisory locks of the fiscal books ("Rav" and a zero).
constexpr qint32 kClasseLock = 0x52617600;

void eliminaFile(const QString& file)
{
    if (mcr::EsisteFile(file))
        QFile::remove(file);
}

void erroreNonGestito(const RuntimeError& e, QWidget* finestra)
{
    mcr::MousePointerDefault();
    Beep();
    MsgBox(TestoErrore(e, QStringLiteral("\r")), vbExclamation, finestra ? finestra->windowTitle() : QStringLiteral("Ravo"));
}

// The final run's warnings the trial did not show already.
void mostraNuovi(const AvvisiDifferiti& finale, const AvvisiDifferiti& prova)
{
    AvvisiDifferiti nuovi;
    for (const auto& a : finale.Elenco()) {
        bool visto = false;
        for (const auto& p : prova.Elenco())
            visto = visto || (p.testo == a.testo && p.titolo == a.titolo);
        if (!visto)
            nuovi.Aggiungi(a.testo, a.titolo, a.beep, a.icona);
    }
    nuovi.Mostra();
}

// A transaction of the program's connection that rolls back unless committed.
class Transazione {
public:
    Transazione() : m_db(*mrc::objDB) { m_db.Begin_Transazione(); }
    ~Transazione()
    {
        if (m_aperta) {
            try {
                m_db.Rollback_Transazione();
            } catch (...) {
            }
        }
    }
    void Commit()
    {
        m_aperta = false;
        m_db.Commit_Transazione();
    }
    void Rollback()
    {
        m_aperta = false;
        m_db.Rollback_Transazione();
    }

private:
    clsDB& m_db;
    bool m_aperta = true;
};

} // namespace

void BloccaLibroFiscale(const db::ConnectionPtr& cn, const QString& chiave)
{
    if (cn && cn->kind() == db::Kind::PostgreSQL)
        cn->Scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?))"),
                   {Variant(kClasseLock), Variant(chiave)});
}

EsitoStampaLibro StampaLibroFiscale(const LibroFiscale& libro, bool definitiva, QWidget* finestra)
{
    // 1. The trial run, no transaction open.
    AvvisiDifferiti avvisiProva;
    bool esito = false;
    eliminaFile(libro.file);
    try {
        mcr::MousePointerClessidra();
        esito = libro.esegui(QStringLiteral("P"), avvisiProva);
        mcr::MousePointerDefault();
    } catch (const RuntimeError& e) {
        erroreNonGestito(e, finestra);
        return EsitoStampaLibro::Fallita;
    }
    // Its warnings were gathered for the run's sake only: shown now, none is held.
    {
        AvvisiDifferiti copia = avvisiProva;
        copia.Mostra();
    }
    const bool conFile = mcr::EsisteFile(libro.file);
    if (!conFile && !esito)
        return EsitoStampaLibro::Fallita;

    const db::ConnectionPtr cn = mrc::objDB ? mrc::objDB->cn : nullptr;

    // The final run with the transaction around it; the output, when any, is sent by `uscita`.
    const auto finale = [&](const std::function<bool()>& uscita) -> EsitoStampaLibro {
        AvvisiDifferiti avvisi;
        EsitoStampaLibro risultato = EsitoStampaLibro::Fallita;
        try {
            // The print-out's messages wait for the commit or rollback.
            const RinvioAvvisiStampa rinvio(avvisi);
            Transazione t;
            BloccaLibroFiscale(cn, libro.chiave);
            eliminaFile(libro.file);
            mcr::MousePointerClessidra();
            const bool ok = libro.esegui(QStringLiteral("B"), avvisi);
            mcr::MousePointerDefault();
            if (!ok) {
                t.Rollback();
            } else if (!mcr::EsisteFile(libro.file) || !uscita) {
                if (libro.registra)
                    libro.registra();
                t.Commit();
                risultato = EsitoStampaLibro::NienteDaStampare;
            } else if (uscita()) {
                if (libro.registra)
                    libro.registra();
                t.Commit();
                risultato = EsitoStampaLibro::Stampata;
            } else {
                t.Rollback();
            }
        } catch (const RuntimeError& e) {
            mcr::MousePointerDefault();
            erroreNonGestito(e, finestra);
            mostraNuovi(avvisi, avvisiProva);
            return EsitoStampaLibro::Fallita;
        }
        mostraNuovi(avvisi, avvisiProva);
        return risultato;
    };

    if (!conFile) {
        // Nothing to print: a final print still stores its run, without a dialog.
        if (!definitiva)
            return EsitoStampaLibro::NienteDaStampare;
        return finale(nullptr);
    }

    // 2. The destination, no transaction open.
    clsKelmo k;
    if (k.SelectPrintDestination() == 0)
        return EsitoStampaLibro::Annullata;

    const auto componi = [&]() {
        return mrc::ComponiFileTesto(k, libro.file, libro.righePagina, libro.fontName, libro.fontSize, libro.fontBold,
                                     libro.fontItalic);
    };

    // 3. Trial: the trial's file printed.
    if (!definitiva) {
        try {
            mcr::MousePointerClessidra();
            const mrc::FileComposto c = componi();
            mcr::MousePointerDefault();
            if (c != mrc::FileComposto::Composto)
                return EsitoStampaLibro::NienteDaStampare;
            return mrc::ConsegnaDocumento(k) ? EsitoStampaLibro::Stampata : EsitoStampaLibro::Fallita;
        } catch (const RuntimeError& e) {
            erroreNonGestito(e, finestra);
            return EsitoStampaLibro::Fallita;
        }
    }

    // Final: the preview is shown only after the commit (the user may keep it open).
    bool mostraAnteprima = false;
    const EsitoStampaLibro r = finale([&]() {
        mcr::MousePointerClessidra();
        const mrc::FileComposto c = componi();
        mcr::MousePointerDefault();
        if (c == mrc::FileComposto::Mancante)
            return false;
        if (c == mrc::FileComposto::Vuoto)
            return true;
        if (k.PrintDestination() == 1) {
            mostraAnteprima = true;
            return true;
        }
        return mrc::ConsegnaDocumento(k);
    });
    if (r == EsitoStampaLibro::Stampata && mostraAnteprima) {
        try {
            mrc::ConsegnaDocumento(k);
        } catch (const RuntimeError& e) {
            erroreNonGestito(e, finestra);
        }
    }
    return r;
}

} // namespace ravo::client
