// CommandMappe: the map button beside the address fields of the registry windows.
// Its pop-up shows the record's address, or the route from the company's address
// to it, on the web map service, opened by the desktop's browser.
#pragma once
#include <QPointer>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ravo::client {

class CommandMappe : public QWidget {
    Q_OBJECT
public:
    explicit CommandMappe(QWidget* parent = nullptr);

    // The destination's five boxes, bound by the host at every focus.
    void SetControlliDestinazioneFrom(QLineEdit* controlloIndirizzo, QLineEdit* controlloCAP,
                                      QLineEdit* controlloLocalita, QLineEdit* controlloProvincia,
                                      QLineEdit* controlloDescrizioneNazione);
    void setTextboxIndirizzo(QLineEdit* t) { m_indirizzo = t; }
    void setTextboxCap(QLineEdit* t) { m_cap = t; }
    void setTextboxLocalita(QLineEdit* t) { m_localita = t; }
    void setTextboxProvincia(QLineEdit* t) { m_provincia = t; }
    void setTextboxDescrizioneNazione(QLineEdit* t) { m_nazione = t; }
    // The start of a route, already in map-query form (the company's address).
    QString IndirizzoFrom() const { return m_indirizzoFrom; }
    void setIndirizzoFrom(const QString& v) { m_indirizzoFrom = v; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v);
    QString Tag() const;
    void SetTag(const QString& v);

    // "Mostra sulla mappa": the address of the destination as a place.
    QString IndirizzoMappa() const;
    // "Mostra percorso": the route, one end as a place when the other is unknown,
    // "" when both are.
    QString GetStringGoogleMapPercorso() const;
    void mnuMappa_Click();
    void mnuPercorso_Click();

    // The map service's scheme and host, ending with "/": the per-user setting
    // "Parametri Mappe"/"IndirizzoServizio", else https://www.google.com/.
    static QString IndirizzoServizio();

    QMenu* mnuPopup;
    QAction* mnuMappa;
    QAction* mnuPercorso;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString destinazione() const;
    bool vincolato() const;
    void cmdLocalizza_Click();

    QToolButton* cmdLocalizza;
    QPointer<QLineEdit> m_indirizzo, m_cap, m_localita, m_provincia, m_nazione;
    QString m_indirizzoFrom;
};

} // namespace ravo::client
