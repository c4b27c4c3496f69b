#include "FinestreCollegate.h"
#include "controls/FormRegistry.h"
#include "journal/clsPianoConti.h"
#include "ui/UserInterface.h"
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace ravo::client {

namespace {

// Shows a record window modally and waits until it is hidden or destroyed.
void MostraModale(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->setWindowModality(Qt::ApplicationModal);
        d->exec();
        return;
    }
    struct AttesaChiusura : QObject {
        QEventLoop loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop.quit();
            return false;
        }
    } attesa;
    QPointer<QWidget> guardia(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowModality(Qt::ApplicationModal);
    QObject::connect(w, &QObject::destroyed, &attesa.loop, &QEventLoop::quit);
    w->installEventFilter(&attesa);
    w->show();
    if (w->isVisible()) attesa.loop.exec();
    if (guardia) guardia->removeEventFilter(&attesa);
}

} // namespace

QString InserisciNuovaCausale(const QString& codice, bool& disponibile) {
    disponibile = FormRegistry::Exists(QStringLiteral("frmCausaleContabile"));
    if (!disponibile) return codice;
    ui().SetHourglass(true);
    QPointer<QWidget> w = FormRegistry::Create(QStringLiteral("frmCausaleContabile"));
    ui().SetHourglass(false);
    if (!w) return codice;
    if (!codice.isEmpty()) {
        if (auto* chiave = w->findChild<QLineEdit*>(QStringLiteral("txtCodiceCausale"))) chiave->setText(codice);
        w->setProperty("FocusDescrizione", true);
    }
    MostraModale(w);
    QString risultato;
    if (w && w->property("premutoOk").toBool()) risultato = w->property("CausaleAttiva").toString();
    delete w.data();
    return risultato;
}

QString InserisciNuovoConto(clsPianoConti& pianoConti, const QString& testo, bool& disponibile) {
    (void)pianoConti;
    disponibile = FormRegistry::Exists(QStringLiteral("frmPianoContiConto"));
    if (!disponibile) return testo;
    ui().SetHourglass(true);
    QPointer<QWidget> w = FormRegistry::Create(QStringLiteral("frmPianoContiConto"));
    ui().SetHourglass(false);
    if (!w) return testo;
    MostraModale(w);
    QString risultato;
    if (w && w->property("premutoOk").toBool())
        risultato = w->property("GruppoAttivo").toString() + w->property("ContoAttivo").toString() +
                    w->property("SottocontoAttivo").toString();
    delete w.data();
    return risultato;
}

} // namespace ravo::client
