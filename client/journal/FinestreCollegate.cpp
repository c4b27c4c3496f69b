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
#include <functional>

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

// A new instance of a registered window, set up, shown modally and read once closed.
QString ApriRegistrata(const QString& finestra, const QString& testo, bool& disponibile,
                       const std::function<void(QWidget*)>& prepara, const std::function<QString(QWidget*)>& risultato) {
    disponibile = FormRegistry::Exists(finestra);
    if (!disponibile) return testo;
    ui().SetHourglass(true);
    QPointer<QWidget> w = FormRegistry::Create(finestra);
    ui().SetHourglass(false);
    if (!w) return testo;
    prepara(w);
    MostraModale(w);
    QString codice;
    if (w && w->property("premutoOk").toBool()) codice = risultato(w);
    delete w.data();
    return codice;
}

} // namespace

QString InserisciNuovaCausale(const QString& codice, bool& disponibile) {
    return ApriRegistrata(
        QStringLiteral("frmCausaleContabile"), codice, disponibile,
        [&](QWidget* w) {
            if (codice.isEmpty()) return;
            if (auto* chiave = w->findChild<QLineEdit*>(QStringLiteral("txtCodiceCausale"))) chiave->setText(codice);
            w->setProperty("FocusDescrizione", true);
        },
        [](QWidget* w) { return w->property("CausaleAttiva").toString(); });
}

QString InserisciNuovoConto(clsPianoConti& pianoConti, const QString& testo, bool& disponibile) {
    (void)pianoConti;
    return ApriRegistrata(
        QStringLiteral("frmPianoContiConto"), testo, disponibile, [](QWidget*) {},
        [](QWidget* w) {
            return w->property("GruppoAttivo").toString() + w->property("ContoAttivo").toString() +
                   w->property("SottocontoAttivo").toString();
        });
}

} // namespace ravo::client
