// FormRigaCespiti: the row editor of a fixed-asset list (categories, causals): a
// record window opened modally by its list with the code preset (change) or empty
// (add). The band holds mnuOk ("Salva") and mnuAnnulla ("Chiudi"); Enter is Ok.
// After it closes the list reads premutoOk, the saved code (the window's own
// property) and StringaRigaGriglia, the grid row of the saved record.
#pragma once
#include "fields/FormAnagrafica.h"
#include <QString>

namespace ravo::client {

class FormRigaCespiti : public FormAnagrafica {
    Q_OBJECT
    Q_PROPERTY(bool FocusDescrizione MEMBER FocusDescrizione)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
    Q_PROPERTY(QString StringaRigaGriglia MEMBER StringaRigaGriglia)
public:
    // Set by a list that preset the code: the record loads when the window opens.
    bool FocusDescrizione = false;
    bool premutoOk = false;
    QString StringaRigaGriglia;

    // Checks, save; on success premutoOk, the saved code and closing. A refused or
    // failed save keeps the window open with its data.
    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Chiudi();

protected:
    FormRigaCespiti(const QString& nome, const QString& caption, QWidget* parent);
    // Before Inizializza: the two tools with their shortcuts.
    void ImpostaBarra();
    // The code that Ok hands back (CategoriaAttiva, CausaleAttiva).
    virtual void CodiceConfermato(const QString& codice) = 0;

    bool DeviaFocusChiave() override;
    void StrumentoFinestra(const QString& nome) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
