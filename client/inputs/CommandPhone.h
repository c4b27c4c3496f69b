// CommandPhone: the phone button beside the phone, mobile and fax fields of the
// registry windows. Its pop-up calls the number through the calling application,
// dials it through the speakers (one telephone tone per digit, after the outside-
// line prefix of "Phone.ini") or opens the dialler's settings.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ravo::client {

class CommandPhone : public QWidget {
    Q_OBJECT
public:
    explicit CommandPhone(QWidget* parent = nullptr);

    // The host's field holding the number, bound at every focus.
    void setTextboxTelefono(QLineEdit* box) { m_box = box; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v);
    QString Tag() const;
    void SetTag(const QString& v);

    void mnuSkype_Click();
    void mnuCombinatore_Click();
    void mnuParametriPhone_Click();

    // The call address: "skype:" + the number as typed (percent-encoded, "+" kept) + "?call".
    static QString IndirizzoChiamata(const QString& numero);
    // The prefix of "Phone.ini" in the program folder, trimmed ("" when missing).
    static QString PrefissoCentralino();
    // Plays the dial string: a tone per digit, each to its end; "," waits a second;
    // any other character is skipped.
    static void Componi(const QString& stringa);

    // The dialler's sound and pause; tests put recorders in their place.
    static std::function<void(const QString& fileTono)> SuonaTono;
    static std::function<void(int millisecondi)> Attendi;

    QMenu* mnuPopup;
    QAction* mnuSkype;
    QAction* mnuCombinatore;
    QAction* mnuSep;
    QAction* mnuParametriPhone;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // True when the field holds a number; otherwise the message and the focus back on it.
    bool numeroPresente(const QString& messaggio, const QString& titolo);
    void esegui(const QString& titolo, const std::function<void()>& comando);

    QToolButton* cmdTelefono;
    QPointer<QLineEdit> m_box;
};

} // namespace ravo::client
