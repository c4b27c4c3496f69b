// The program's own message box answered as the user does: once it shows, `guarda`
// sees it and the key goes to the box's focused button. The key goes to the box
// itself, never to what held the focus before it: on a slow machine the box's
// activation (and with it the focus on its button) may come late, and a key sent
// to the window beneath would leave the box open and its loop waiting for ever.
// A box that never shows, or does not close, fails the case within seconds.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ravo::test {

class AlBoxDelProgramma {
public:
    AlBoxDelProgramma(Qt::Key tasto, Qt::KeyboardModifiers mod, std::function<void(QMessageBox*)> guarda,
                      int limiteMs = 10000)
        : m_limiteMs(limiteMs) {
        m_timer.setInterval(10);
        m_tempo.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, tasto, mod, guarda] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (m_risposto) {
                // Answered: the box must close; one still open is closed and fails the case.
                if (!m_risposto->isVisible()) {
                    m_timer.stop();
                } else if (m_tempo.elapsed() > m_limiteMs) {
                    m_timer.stop();
                    ADD_FAILURE() << "the message box did not close after the key: "
                                  << m_risposto->text().toStdString();
                    m_risposto->reject();
                }
                return;
            }
            if (!box || !box->isVisible()) {
                if (m_tempo.elapsed() > m_limiteMs) {
                    m_timer.stop();
                    ADD_FAILURE() << "no message box of the program showed within " << m_limiteMs << " ms";
                }
                return;
            }
            // The key waits a moment for the activation; then it goes to the box anyway.
            QWidget* fuoco = QApplication::focusWidget();
            const bool nelBox = fuoco && box->isAncestorOf(fuoco);
            if (!nelBox && !m_attesa.isValid()) m_attesa.start();
            if (!nelBox && m_attesa.elapsed() < 500) return;
            QWidget* bersaglio = nelBox ? fuoco : box->focusWidget() ? box->focusWidget() : box->defaultButton();
            if (!bersaglio || !box->isAncestorOf(bersaglio)) bersaglio = box;
            if (guarda) guarda(box);
            m_risposto = box;
            m_tempo.restart();
            QTest::keyClick(bersaglio, tasto, mod);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_tempo, m_attesa;
    QPointer<QMessageBox> m_risposto;
    int m_limiteMs;
};

} // namespace ravo::test
