// frmManipolazioneDocScadenze: the due dates of a document whose number, series or
// date was changed in the journal entry, offered for the new references. "Si"
// rewrites every listed due date and its payments in one transaction; "No" and
// the close box write nothing. The journal-entry window creates it by name, sets
// the three new references and calls CaricaScadenze with the old ones; it asks for
// the choice only (soloScelta), since the due dates move with the entry's save.
#pragma once
#include <QDate>
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace ravo {
class FlexGrid;
class clsScadenze;
}

namespace ravo::client {

class frmManipolazioneDocScadenze : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString nuovo_numero_documento MEMBER nuovo_numero_documento)
    Q_PROPERTY(QString nuova_serie MEMBER nuova_serie)
    Q_PROPERTY(QString nuova_data_documento MEMBER nuova_data_documento)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
    Q_PROPERTY(bool soloScelta MEMBER soloScelta)
    Q_PROPERTY(QList<int> scadenzeScelte MEMBER scadenzeScelte)

public:
    explicit frmManipolazioneDocScadenze(QWidget* parent = nullptr);
    ~frmManipolazioneDocScadenze() override;

    QString nuovo_numero_documento;   // as typed
    QString nuova_serie;              // as typed, not upper-cased
    QString nuova_data_documento;     // "dd/mm/yyyy"
    bool premutoOk = false;
    // Set by a caller that moves the due dates in its own save: "Si" then writes
    // nothing and leaves the listed due dates' numbers in scadenzeScelte.
    bool soloScelta = false;
    QList<int> scadenzeScelte;

    Q_INVOKABLE void Init_Controlli();
    Q_INVOKABLE void Init_Griglie();
    // The due dates of the old document (tipo "CL" or "FO"); the list keeps only its
    // heading when there are none.
    Q_INVOKABLE void CaricaScadenze(const QString& tipo, const QString& Codice_Cliente, const QDate& data_documento,
                                    qint32 numero_documento, const QString& Serie);
    // "Si": true when every listed due date was rewritten (the window then closes).
    Q_INVOKABLE bool cmdOk_Click();
    Q_INVOKABLE void cmdAnnulla_Click();

    QLabel* lblTitolo = nullptr;
    QLabel* lblDomanda = nullptr;
    FlexGrid* vsScadenze = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    std::unique_ptr<clsScadenze> objScadenze;
};

} // namespace ravo::client
