// MonitorInvio: what the two sending windows share. The send starts one timer step
// after opening, the window closes itself two steps after the send, and neither the
// close box nor Esc closes it while the send runs.
#pragma once
#include <QDialog>

class QLabel;
class QTimer;

namespace ravo::client {

class MonitorInvio : public QDialog {
    Q_OBJECT
protected:
    explicit MonitorInvio(QWidget* parent = nullptr);
    // The two timers, ticking on the label of the window's messages.
    void PreparaTimer(QLabel* messaggio);
    virtual void AvviaInvio() = 0;
    virtual void PrimaDiChiudere() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    QTimer* tmrAttiva = nullptr;
    QTimer* tmrChiudi = nullptr;
    bool m_inInvio = false;

private:
    qint16 m_avvio = 1;
    qint16 m_chiusura = 2;
};

} // namespace ravo::client
