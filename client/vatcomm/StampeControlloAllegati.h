// The two control prints of the annual lists, small modal dialogs on the listing
// frame: frmAllegatiCliForProgressivi ("Dettaglio documenti elenchi cli/for") lists
// the year's rows of the customers or of the suppliers with their totals;
// frmAllegatiCercaDoppi ("Controllo Partite IVA/Codici Fiscali doppi") rebuilds the
// year's totals from the rows and lists the VAT numbers and tax codes that more
// than one subject of one kind shares. Each is the status bar the print service
// writes while it works.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QComboBox;
class QLineEdit;

namespace ravo {
class clsAllagatiCliFor;
class clsAnagraficaAzienda;
class clsRiferimentiStandard;
}

namespace ravo::client {

class TextBoxDate;

// What both dialogs share: year, print date, rows per page, the year proposed
// from the management grid's, and the text print with its failure reported.
class FinestraControlloAllegati : public FinestraStampa {
    Q_OBJECT
public:
    ~FinestraControlloAllegati() override;

    void Elabora() override;
    void Init_Controlli();

    QComboBox* cmbAnno = nullptr;
    TextBoxDate* txtDataStampa = nullptr;
    QLineEdit* txtRighePagina = nullptr;

protected:
    // top: where the print date and rows per page lie below the window's own fields.
    FinestraControlloAllegati(const QString& nome, const QString& caption, int top, QWidget* parent);
    void Completa(int altezzaTwips);
    QWidget* riquadro() const { return m_riquadro; }

    // The print's file name in Temp, the status text of the run, and the service's
    // call that writes the file it is given.
    virtual QString NomeFile() const = 0;
    virtual QString TestoAvvio() const = 0;
    virtual void Scrivi(const QString& file) = 0;

    std::unique_ptr<clsAllagatiCliFor> m_allegati;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;

private:
    QWidget* m_riquadro = nullptr;
};

class frmAllegatiCliForProgressivi : public FinestraControlloAllegati {
    Q_OBJECT
public:
    explicit frmAllegatiCliForProgressivi(QWidget* parent = nullptr);
    // "C" for "Clienti", "F" for "Fornitori".
    QString Indicatore() const;

    QComboBox* cmbControparte = nullptr;

protected:
    QString NomeFile() const override { return QStringLiteral("ProgressiviAllegati.txt"); }
    QString TestoAvvio() const override { return QStringLiteral("Calcolo progressivi allegati ... "); }
    void Scrivi(const QString& file) override;
};

class frmAllegatiCercaDoppi : public FinestraControlloAllegati {
    Q_OBJECT
public:
    explicit frmAllegatiCercaDoppi(QWidget* parent = nullptr);

protected:
    QString NomeFile() const override { return QStringLiteral("RaggruppamentiAllegati.txt"); }
    QString TestoAvvio() const override { return QStringLiteral("Calcolo totali allegati "); }
    // The year's totals rebuilt and the print written in one transaction under the
    // year's lock; the print-out comes after the commit.
    void Scrivi(const QString& file) override;
};

} // namespace ravo::client
