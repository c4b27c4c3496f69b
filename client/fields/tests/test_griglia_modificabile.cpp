// The closing question of a changed grid: each answer, and a save that fails or
// is refused, decide whether the window may go on and what is said.
#include "fields/GrigliaModificabile.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ravo;

namespace {

// Joins the widget and the grid logic in one object, since the question needs a QWidget as parent
// and the grid's DatiModificati flag. The using line makes ConfermaAbbandono callable from the
// test.
struct Finestra : QWidget, client::GrigliaModificabile {
    using GrigliaModificabile::ConfermaAbbandono;
};

// How the save callback ends: Riesce returns true, Fallisce returns false, Rifiutato returns false
// with Cancel set, and Errore throws.
enum class Salvataggio { Riesce, Fallisce, Rifiutato, Errore };

TEST(GrigliaModificabile, DomandaDiChiusura) {
    struct Caso {
        const char* nome;
        bool modificati;
        MsgBoxResult risposta;
        // Decides what Cancel on the question means: false holds the window, true lets the move go
        // on with the changes still pending.
        bool annullaProsegue;
        Salvataggio salva;
        bool prosegue;
        bool modificatiDopo;
        int salvataggi;
        QStringList messaggi;
    };
    const QString domanda = QStringLiteral("Vuoi mantenere le modifiche?");
    const QString errore = QStringLiteral("Errore in fase di salvataggio");
    // Only a save that succeeds clears the flag: after "no" the window goes on with DatiModificati
    // still true. A refused save shows no error text, unlike a failed one.
    const Caso casi[] = {
        {"non modificata", false, vbYes, false, Salvataggio::Riesce, true, false, 0, {}},
        {"no", true, vbNo, false, Salvataggio::Riesce, true, true, 0, {domanda}},
        {"annulla, chiusura", true, vbCancel, false, Salvataggio::Riesce, false, true, 0, {domanda}},
        {"annulla, spostamento", true, vbCancel, true, Salvataggio::Riesce, true, true, 0, {domanda}},
        {"si, salvata", true, vbYes, false, Salvataggio::Riesce, true, false, 1, {domanda}},
        {"si, fallita", true, vbYes, false, Salvataggio::Fallisce, false, true, 1, {domanda, errore}},
        {"si, errore", true, vbYes, false, Salvataggio::Errore, false, true, 1, {domanda, errore}},
        {"si, rifiutata", true, vbYes, false, Salvataggio::Rifiutato, false, true, 1, {domanda}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriptedUserInterface ui;
        ui.answer(c.risposta);
        Finestra f;
        f.setWindowTitle(QStringLiteral("Sedi"));
        f.DatiModificati = c.modificati;
        int salvataggi = 0;
        const bool prosegue = f.ConfermaAbbandono(
            &f, domanda, QStringLiteral("Sedi - Dati modificati"),
            [&](bool& Cancel) {
                ++salvataggi;
                // The exception has to be caught inside ConfermaAbbandono and end like a plain
                // failure, with the same error message.
                if (c.salva == Salvataggio::Errore) throw std::runtime_error("guasto");
                Cancel = c.salva == Salvataggio::Rifiutato;
                return c.salva == Salvataggio::Riesce;
            },
            errore, c.annullaProsegue);
        EXPECT_EQ(prosegue, c.prosegue);
        EXPECT_EQ(f.DatiModificati, c.modificatiDopo);
        EXPECT_EQ(salvataggi, c.salvataggi);
        QStringList messaggi;
        for (const auto& m : ui.messages) messaggi << m.prompt;
        EXPECT_EQ(messaggi, c.messaggi);
        if (!ui.messages.empty()) { EXPECT_EQ(ui.messages[0].title, "Sedi - Dati modificati"); }
        // The question carries the title passed in, while the error message takes the window's own
        // title.
        if (ui.messages.size() > 1) { EXPECT_EQ(ui.messages[1].title, "Sedi"); }
    }
}

} // namespace
