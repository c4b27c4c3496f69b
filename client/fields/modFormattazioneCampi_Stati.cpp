// modFormattazioneCampi: the states and colours of controls, the focus highlight
// and the remembered value, and the two modes of a record window.
#include "modFormattazioneCampi.h"
#include "modFormattazioneCampi_Interno.h"
#include "FormEvents.h"
#include "controls/modRavoClientFinestre.h"
#include <QStackedWidget>
#include <QTabWidget>
#include <exception>

namespace ravo::client::modFormattazioneCampi {

using interno::trimBlank;
using interno::impostaSeDiverso;

// One slot serves the whole program: GotFocusMemorizzaValore fills it when a field gains the
// focus, and ValoreInvariato compares with it and clears the name, so it describes one field at a
// time and the two calls must come in that order.
CampoMemorizzatoT CampoMemorizzato;
// While this is true ImpostaFocus returns at once, without enabling the control or showing its tab
// page.
bool SospendiImpostaFocus = false;
bool RicercaF4InCorso = false;

namespace {

void selezionaTutto(QWidget* c) {
    ImpostaSelStart(c, 0);
    ImpostaSelLength(c, int(Testo(c).size()));
}

} // namespace

// ======== States and colours ========

void AbilitaControllo(QWidget* c) {
    // Controls of neither kind are left untouched, which lets the mode routines below pass every
    // control of a window through here.
    const Tipo t = TipoControllo(c);
    if (TipoInput(t)) {
        c->setEnabled(true);
        ImpostaBackColor(c, ColoreEditabile);
    } else if (TipoSoloAbilita(t)) {
        c->setEnabled(true);
    }
}

void DisabilitaControllo(QWidget* c, bool Svuota) {
    const Tipo t = TipoControllo(c);
    if (TipoInput(t)) {
        c->setEnabled(false);
        ImpostaBackColor(c, ColoreSolaLettura);
        // Only a plain text box is emptied; the other input types keep their text even when Svuota
        // is true.
        if (Svuota && t == Tipo::TextBox) ImpostaTesto(c, QString());
    } else if (TipoSoloAbilita(t)) {
        c->setEnabled(false);
    }
}

// Unlike AbilitaControllo, this and DisabilitaCampo make no type test and colour whatever they are
// given; c must not be null.
void AbilitaCampo(QWidget* c) {
    c->setEnabled(true);
    ImpostaBackColor(c, ColoreEditabile);
}

void DisabilitaCampo(QWidget* c) {
    c->setEnabled(false);
    ImpostaBackColor(c, ColoreSolaLettura);
}

void EvidenziaCampo(QWidget* c) {
    ImpostaBackColor(c, ColoreFocus);
    // Text that is blank after trimming stays unselected; EvidenziaControllo tests the untrimmed
    // text, so there a few spaces do get selected.
    if (!trimBlank(Testo(c)).isEmpty()) selezionaTutto(c);
}

void EvidenziaControllo(QWidget* c) {
    if (!c) return;
    try {
        const Tipo t = TipoControllo(c);
        if (!TipoTesto(t)) return;
        ImpostaBackColor(c, ColoreFocus);
        if (!Testo(c).isEmpty()) selezionaTutto(c);
    } catch (const std::exception&) {
    }
}

void GotFocusMemorizzaValore(QWidget* c) {
    ImpostaBackColor(c, ColoreFocus);
    // The trimmed text is what is remembered, and ValoreInvariato trims too, so blanks around a
    // value never count as a change.
    const QString t = trimBlank(Testo(c));
    impostaSeDiverso(c, t);
    if (!t.isEmpty()) selezionaTutto(c);
    CampoMemorizzato.NomeControllo = c->objectName();
    // The flag works once: it is reset here and an empty value is remembered instead of the text.
    // A field showing "12" is then reported as changed when left, though nobody typed in it.
    if (ValoreLinkRestituito) {
        ValoreLinkRestituito = false;
        CampoMemorizzato.Valore.clear();
    } else {
        CampoMemorizzato.Valore = t;
    }
}

bool ValoreInvariato(QWidget* c) {
    ImpostaBackColor(c, ColoreEditabile);
    const QString t = trimBlank(Testo(c));
    impostaSeDiverso(c, t);
    // Both the name and the value must match, so a named field that was not the last one
    // remembered counts as changed. Clearing the name afterwards makes a second call for that
    // field return false until it is remembered again.
    const bool invariato = CampoMemorizzato.NomeControllo == c->objectName() && CampoMemorizzato.Valore == t;
    CampoMemorizzato.NomeControllo.clear();
    return invariato;
}

void MostraPaginaDi(QWidget* c) {
    // Climbs from the control to its window and brings forward each tab page on the way, so a
    // control inside nested tab widgets has all its pages shown, the innermost first.
    for (QWidget* w = c; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pagine = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* schede = pagine ? qobject_cast<QTabWidget*>(pagine->parentWidget()) : nullptr;
        if (schede && schede->indexOf(w) >= 0) schede->setCurrentWidget(w);
    }
}

void ImpostaFocus(QWidget* c) {
    if (SospendiImpostaFocus || !c) return;
    try {
        // Enabling comes first because Qt gives no focus to a disabled widget; it happens for
        // every type, even those that then take no focus here.
        c->setEnabled(true);
        const Tipo t = TipoControllo(c);
        const bool testo = t == Tipo::TextBox || t == Tipo::MaskEdBox || t == Tipo::TextBoxDate;
        // A list the message names takes the focus as a text box does.
        if (testo || t == Tipo::ComboBox || t == Tipo::ListBox) {
            // The page must be in front before the focus moves, since a widget on a hidden page
            // cannot receive keys.
            MostraPaginaDi(c);
            if (testo) selezionaTutto(c);
            if (FormEvents* fe = FormEvents::of(c)) fe->FocusDaCodice(c);
            else c->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception&) {
    }
}

// ======== Record-window modes ========

namespace {

// Leaves only the key fields and the fixed names usable; everything else is disabled but keeps its
// text, as Svuota is false.
void modoChiave(const QStringList& nomi, const QStringList& fissi, QWidget* form) {
    for (QWidget* c : ControlliForm(form)) {
        const QString n = c->objectName();
        if ((!n.isEmpty() && nomi.contains(n)) || fissi.contains(n)) AbilitaControllo(c);
        else DisabilitaControllo(c, false);
    }
    form->setProperty("Tag", QString());
}

void modoDati(const QStringList& chiavi, const QStringList& fissi, const QString& nonToccare, QWidget* form) {
    for (QWidget* c : ControlliForm(form)) {
        const QString n = c->objectName();
        // The keys are tested first, so a name that is both a key and nonToccare is still
        // disabled.
        if ((!n.isEmpty() && chiavi.contains(n)) || fissi.contains(n)) {
            DisabilitaControllo(c, false);
        } else if (!nonToccare.isEmpty() && n == nonToccare) {
            continue;
        } else {
            // Controls that are neither keys nor exempt follow their own mark; with a mark other
            // than "True" or "False" they keep the state they had.
            const QString marca = MarcaControllo(c);
            if (marca == QLatin1String("True")) AbilitaControllo(c);
            else if (marca == QLatin1String("False")) DisabilitaControllo(c, false);
        }
    }
    // The Tag property tells the two modes apart: "DATI" here, empty after modoChiave.
    form->setProperty("Tag", QStringLiteral("DATI"));
}

// Callers may pass an empty name for a key or description the window lacks; it is dropped here.
// The list is taken by value, so the caller's own stays whole.
QStringList senzaVuoti(QStringList l) {
    l.removeAll(QString());
    return l;
}

} // namespace

// The description is enabled here but not passed to ImpostaModoDati, where its mark decides its
// state.
void ImpostaModoChiave(const QString& chiave, const QString& descrizione, QWidget* form) {
    modoChiave(senzaVuoti({chiave, descrizione}),
               {QStringLiteral("lblCod"), QStringLiteral("lblDes"), QStringLiteral("cmdPre"), QStringLiteral("cmdSuc")},
               form);
}

void ImpostaModoDati(const QString& chiave, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti({chiave}), {QStringLiteral("lblCod")}, nonToccare, form);
}

void ImpostaModoChiave2(const QString& chiave1, const QString& chiave2, const QString& descrizione, QWidget* form) {
    modoChiave(senzaVuoti({chiave1, chiave2, descrizione}),
               {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblDes"),
                QStringLiteral("cmdPre"), QStringLiteral("cmdSuc"), QStringLiteral("cmdCerca")},
               form);
}

void ImpostaModoDati2(const QString& chiave1, const QString& chiave2, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti({chiave1, chiave2}),
             {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3")}, nonToccare, form);
}

void ImpostaModoChiave8(const QStringList& chiavi, const QString& descrizione, QWidget* form) {
    // At most seven keys count and further entries are ignored; a shorter list is fine.
    // ImpostaModoDati8 applies the same limit, so both modes treat the same fields as keys.
    QStringList nomi = chiavi.mid(0, 7);
    nomi << descrizione;
    modoChiave(senzaVuoti(nomi),
               {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblCod4"),
                QStringLiteral("lblCod5"), QStringLiteral("lblCod6"), QStringLiteral("lblDes"), QStringLiteral("cmdPre"),
                QStringLiteral("cmdSuc"), QStringLiteral("cmdCerca")},
               form);
}

void ImpostaModoDati8(const QStringList& chiavi, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti(chiavi.mid(0, 7)),
             {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblCod4"),
              QStringLiteral("lblCod5"), QStringLiteral("lblCod6")},
             nonToccare, form);
}

} // namespace ravo::client::modFormattazioneCampi
