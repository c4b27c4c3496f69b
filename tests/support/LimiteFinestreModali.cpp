// A modal window's loop runs until someone answers it: a key lost on its way or an
// activation that never came would keep the program waiting until the suite's own
// limit kills it, with every later case unreported.
#include "LimiteFinestreModali.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace ravo::test {

namespace {

// A modal window nobody answers (a key lost on its way, an activation that never
// came) would keep its loop running until the suite's own limit kills the whole
// program: past the limit it is closed and the case that left it open fails.
class LimiteFinestreModali : public QObject {
public:
    LimiteFinestreModali(int limiteMs, QObject* padre) : QObject(padre), m_limiteMs(limiteMs) {
        m_timer.setInterval(250);
        connect(&m_timer, &QTimer::timeout, this, [this] { controlla(); });
        m_timer.start();
    }

private:
    void controlla() {
        QWidget* modale = QApplication::activeModalWidget();
        if (qobject_cast<QProgressDialog*>(modale)) modale = nullptr; // a long job's progress is not a wait
        if (modale != m_modale) {
            m_modale = modale;
            m_aperta.start();
            return;
        }
        if (!m_modale || m_aperta.elapsed() < m_limiteMs) return;
        QString testo = m_modale->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(m_modale.data())) testo += QStringLiteral(" | ") + box->text();
        ADD_FAILURE() << "a modal window stayed open " << m_limiteMs / 1000
                      << " s with nobody answering it: " << testo.toStdString();
        // done(), not reject(): a dialog that validates its field before it lets Esc close
        // it would stay open, and the limit would fail the case again every minute.
        if (auto* d = qobject_cast<QDialog*>(m_modale.data()))
            d->done(QDialog::Rejected);
        else
            m_modale->close();
        m_modale = nullptr;
    }

    QTimer m_timer;
    QPointer<QWidget> m_modale;
    QElapsedTimer m_aperta;
    int m_limiteMs;
};

} // namespace

void AvviaLimiteFinestreModali() {
    bool ok = false;
    const int secondi = qEnvironmentVariableIntValue("RAVO_TEST_LIMITE_MODALE_S", &ok);
    // The application owns it: it goes with the application's windows.
    new LimiteFinestreModali((ok && secondi > 0 ? secondi : 60) * 1000, qApp);
}

} // namespace ravo::test
