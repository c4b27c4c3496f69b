// clsViewPicture and frmViewLogo: the translucent start logo with the program's
// version, shown modally for a given number of seconds.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;

namespace ravo {

// The program's version as the windows show it: "7.00.0000".
QString VersioneProgramma();

class frmViewLogo : public QDialog {
    Q_OBJECT
public:
    explicit frmViewLogo(QWidget* parent = nullptr);
    void setImmagine(const QString& path) { m_immagine = path; }
    void setDurata(qint16 secondi) { m_durata = secondi; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Activate();
    QString m_immagine;
    qint16 m_durata = 0;
    QLabel* imgLogo;
    QLabel* lblVersione;
    bool m_attivato = false;
};

class clsViewPicture {
public:
    // Shows the logo for `Durata` seconds (a missing image: one warning, no wait); 0.
    qint16 ViewLogo(const QString& Immagine, qint16 Durata);
};

} // namespace ravo
