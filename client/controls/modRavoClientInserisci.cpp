// The window routines that open a record window of another subsystem for a
// result (F3 in the journal entry's code fields), by its class name.
#include "FormRegistry.h"
#include "cWaitForMDI.h"
#include "journal/clsPianoConti.h"
#include "modRavoClientFinestre.h"
#include "ui/UserInterface.h"
#include <QDialog>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace ravo::client::modRavoClient {

namespace {

// The window's field of that name, or nullptr.
QLineEdit* campo(QWidget* w, const char* nome) { return w->findChild<QLineEdit*>(QString::fromUtf8(nome)); }

void imposta(QWidget* w, const char* nome, const QString& testo, bool solaLettura) {
    QLineEdit* e = campo(w, nome);
    if (!e) return;
    e->setText(testo);
    if (!solaLettura) return;
    // Kept with its text, read-only: the first open field is the new code.
    e->setEnabled(false);
    RipristinaCampo(e);
}

// A new instance of a registered window; nullptr when it is not part of this build.
std::unique_ptr<QWidget> crea(const QString& finestra) { return std::unique_ptr<QWidget>(FormRegistry::Create(finestra)); }

bool soloCifre(const QString& t) {
    for (const QChar ch : t)
        if (!ch.isDigit()) return false;
    return true;
}

} // namespace

void MostraModale(QWidget* form) {
    if (!form) return;
    form->setWindowModality(Qt::ApplicationModal);
    ui().SetHourglass(false);
    // A dialog ends by accept or reject, which hide it without closing it.
    if (auto* dialogo = qobject_cast<QDialog*>(form)) {
        dialogo->exec();
        return;
    }
    form->show();
    cWaitForMDI attesa;
    attesa.setChildForm(form);
}

QString InserisciNuovoConto(clsPianoConti& piano, QString& codice) {
    ui().SetHourglass(true);
    QString c = codice.trimmed();
    // A code with anything but digits counts as empty.
    if (!soloCifre(c)) c.clear();
    const QString g = c.mid(0, 2), co = c.mid(2, 2), s = c.mid(4, 3);
    if (!c.isEmpty()) {
        if (!piano.ExistRecord(Variant(g), Variant(), Variant())) c.clear();
        else if (c.size() > 2 && !piano.ExistRecord(Variant(g), Variant(co), Variant())) c = g;
    }
    auto w = crea(QStringLiteral("frmPianoContiConto"));
    if (!w) {
        ui().SetHourglass(false);
        return QString();
    }
    if (c.size() == 2 || c.size() == 4) {
        imposta(w.get(), "txtCodGruppo", g, true);
        imposta(w.get(), "txtDesGruppo", piano.GetDescrizione(Variant(g), Variant(), Variant()), true);
        if (c.size() == 4) {
            imposta(w.get(), "txtCodConto", co, true);
            imposta(w.get(), "txtDesConto", piano.GetDescrizione(Variant(g), Variant(co), Variant()), true);
        }
    } else if (c.size() == 7) {
        imposta(w.get(), "txtCodGruppo", g, false);
        imposta(w.get(), "txtCodConto", co, false);
        imposta(w.get(), "txtCodSConto", s, false);
        w->setProperty("FocusDesSottoconto", true);
    }
    MostraModale(w.get());
    if (!w->property("premutoOk").toBool()) return QString();
    return w->property("GruppoAttivo").toString() + w->property("ContoAttivo").toString() +
           w->property("SottocontoAttivo").toString();
}

QString InserisciNuovaCausale(QString& codice) {
    ui().SetHourglass(true);
    auto w = crea(QStringLiteral("frmCausaleContabile"));
    if (!w) {
        ui().SetHourglass(false);
        return QString();
    }
    if (!codice.trimmed().isEmpty()) {
        imposta(w.get(), "txtCodiceCausale", codice, false);
        w->setProperty("FocusDescrizione", true);
    }
    MostraModale(w.get());
    if (!w->property("premutoOk").toBool()) return QString();
    return w->property("CausaleAttiva").toString();
}

} // namespace ravo::client::modRavoClient
