// clsAvviso and frmAvviso: a notice window with a long text (usually a report
// file of a batch job) that informs ("mnuChiudi") or asks whether to continue
// ("mnuProsegui") or stop ("mnuArresta").
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

class QPlainTextEdit;

namespace ravo {

class ActiveBar;

class frmAvviso : public QDialog {
    Q_OBJECT
public:
    explicit frmAvviso(QWidget* parent = nullptr);
    bool Prosegui = false;
    QPlainTextEdit* txtAvviso;
    ActiveBar* acbControlli;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class clsAvviso {
public:
    clsAvviso() = default;
    ~clsAvviso();
    clsAvviso(const clsAvviso&) = delete;
    clsAvviso& operator=(const clsAvviso&) = delete;

    // True only when the user was asked and chose to continue. Sizes in twips.
    bool MostraAvviso(const QString& TitoloAvviso, bool RichiediProsegui, bool Modale,
                      const QVariant& LarghezzaForm = QVariant(), const QVariant& AltezzaForm = QVariant());
    void CaricaFileAvviso(const QString& NomeFile);
    void AggiungiTestoAvviso(const QString& TestoAvviso);

    // The notice window (loaded on first use), for callers and tests.
    frmAvviso* finestra();
    // The user's last answer; kept after the window has closed.
    bool Prosegui() const;

private:
    QPointer<frmAvviso> m_form;
    bool m_prosegui = false;
};

} // namespace ravo
