// Drives the modal destination dialog from a test: one step per showing, then the
// close box for a dialog the step left open, so that no test waits on it.
#pragma once
#include "controls/ActiveBar.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace ravo::test {

class CopioneDestinazione {
public:
    using Passo = std::function<void(client::frmKelmoDestinazioneStampa& f)>;
    explicit CopioneDestinazione(std::vector<Passo> passi) : m_passi(std::move(passi))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* f = qobject_cast<client::frmKelmoDestinazioneStampa*>(QApplication::activeModalWidget());
            if (!f || f->property("visto").toBool())
                return;
            f->setProperty("visto", true);
            if (m_mostrati < m_passi.size())
                m_passi[m_mostrati](*f);
            ++m_mostrati;
            if (f->isVisible())
                f->close();
        });
        m_timer.start();
    }
    // How many times the dialog was shown.
    size_t mostrati() const { return m_mostrati; }

private:
    std::vector<Passo> m_passi;
    size_t m_mostrati = 0;
    QTimer m_timer;
};

// Chooses the output of the picture imgOutput(n) (3: a PDF file) and confirms with Ok.
inline void ScegliUscita(client::frmKelmoDestinazioneStampa& f, int uscita) {
    QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("imgOutput(%1)").arg(uscita)), Qt::LeftButton);
    f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
        ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
        ->action()
        ->trigger();
}

} // namespace ravo::test
