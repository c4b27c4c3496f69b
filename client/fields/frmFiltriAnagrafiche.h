// frmFiltriAnagrafiche: the filters of the search of customers, suppliers, agents
// and the common registry. Enter or OK copies the ten filters into the public
// fields and closes, accepted; Esc and the close box cancel (rejected) and leave
// them as they were: the caller then searches nothing.
#pragma once
#include "runtime/Variant.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {

class frmFiltriAnagrafiche : public QDialog {
    Q_OBJECT
public:
    explicit frmFiltriAnagrafiche(QWidget* parent = nullptr);

    // The initial text: a name goes to the name filter, a number other than 0 to
    // the code filter as six digits.
    void setFiltroIniziale(const QString& testo);
    // Empty controls and messages, for a new showing.
    void Svuota();

    Variant Codice, Ragione_Sociale, Partita_Iva, Telefono, Fax, IncludiObsoleti, Cellulare, Contatto, Libero1,
        Libero2;

    Q_INVOKABLE void Ok();

    QLineEdit *txtCodice, *txtRagioneSociale, *txtPI, *txtTelefono, *txtFax, *txtCellulare, *txtContatto, *txtLibero1,
        *txtLibero2;
    QCheckBox* chkIncludiObsoleti;
    QPushButton* cmdOk;
    QLabel* lblMessaggi;
};

} // namespace ravo
