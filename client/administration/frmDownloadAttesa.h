// frmDownloadAttesa: the small waiting window of a program-update download. It
// shows a moving picture, starts the download on its tenth tick and closes itself;
// the download runs on the event loop, so the picture keeps moving meanwhile. It
// cannot be closed by the user while it works.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QTimer;

namespace ravo::client {

class frmDownloadAttesa : public QDialog {
    Q_OBJECT
public:
    explicit frmDownloadAttesa(QWidget* parent = nullptr);
    ~frmDownloadAttesa() override;

    // The update file and its detached signature: addresses and local files.
    QString NomeFileUrl, NomeFilePc;
    QString NomeFirmaUrl, NomeFirmaPc;
    // True when both arrived whole.
    bool RisultatoDownload = false;

    void StartDownload();

    // Seconds without data after which a transfer ends, and the largest file taken.
    static int TimeoutTrasferimento;
    static qint64 DimensioneMassima;
    // The signature is 64 bytes; anything much larger is not one.
    static constexpr qint64 DimensioneMassimaFirma = 4096;

    QTimer* Timer1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Fotogramma[3] = {nullptr, nullptr, nullptr};
    QLabel* lblAttesa = nullptr;

    int Tick() const { return m_tick; }

public Q_SLOTS:
    void reject() override;

private:
    void Timer1_Timer();

    int m_fotogramma = 0;
    int m_tick = 0;
    bool m_finito = false;
};

} // namespace ravo::client
