// What the workloads that print through a window answer the destination dialog:
// "PDF" into a file of the run's own, whenever the dialog shows.
#pragma once
#include "controls/ActiveBar.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include <QApplication>
#include <QRadioButton>
#include <QTimer>

namespace ravo::bench {

class SceltaPdf {
public:
    explicit SceltaPdf(const QString& file) {
        client::frmKelmoDestinazioneStampa::RegistraSceltaFile(
            [file](QWidget*, const QString&, const QStringList&, const QString&) { return file; });
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* f = qobject_cast<client::frmKelmoDestinazioneStampa*>(QApplication::activeModalWidget());
            if (!f || f->property("scelto").toBool()) return;
            f->setProperty("scelto", true);
            f->findChild<QRadioButton*>(QStringLiteral("optTipoStampa(3)"))->click();
            f->findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
            ++mostrati;
        });
        m_timer.start();
    }
    ~SceltaPdf() { client::frmKelmoDestinazioneStampa::RegistraSceltaFile({}); }
    int mostrati = 0;

private:
    QTimer m_timer;
};

} // namespace ravo::bench
