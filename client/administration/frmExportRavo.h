// frmExportRavo ("Import/export ravo"): moves the main archives of the open company
// to and from the text transfer files, or empties them. The user picks the
// operation, the archives, the folder, the company code that names the files
// ("TR" + code + kind), the field separator and the optional code prefixes;
// Elabora runs the ticked archives one after the other in a fixed order (chart,
// causals, VAT codes, currencies, customers, suppliers, journal). Each archive
// stands by itself: an error stops the run, and what was done before it stays.
//
// The five text fields are remembered per user (application "Norvane srl",
// group "Import/Export ravo").
#pragma once
#include "db/Connection.h"
#include "fields/FinestraElaborazione.h"
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsExportRavo;
class clsPianoConti;
class clsCausaliContabili;
class clsCodiciIva;
class clsValute;
class clsTabRiferimenti;
class clsPrimaNota;
class clsNazioni;
class clsBanche;
class clsClientiFornitori;
class clsZone;
class clsPagamenti;
class clsAnagraficaListini;
class clsAgenti;
class clsSpedizioni;
}

namespace ravo::client {

class frmExportRavo : public FinestraElaborazione {
    Q_OBJECT
public:
    enum Operazione { Export = 0, Import = 1, Azzera = 2 };
    static constexpr int kArchivi = 7;
    // The order every operation takes the ticked archives in.
    static constexpr std::array<int, kArchivi> kOrdine{0, 2, 1, 3, 5, 6, 4};

    explicit frmExportRavo(QWidget* parent = nullptr);
    ~frmExportRavo() override;

    void Elabora() override;
    void ImpostaNomiFileTrasferimento();
    void CaricaImpostazioni();
    void SalvaImpostazioni();

    // The operation chosen.
    Operazione OperazioneScelta() const;
    // The transfer file of an archive: the folder without its trailing slash, "/",
    // the name its label shows.
    QString NomeFile(int archivio) const;
    // A company code the file names can carry: three ASCII letters or digits.
    static bool CodiceAziendaValido(const QString& codice);

    // The folder picker; tests put their own.
    static std::function<QString(QWidget* owner, const QString& titolo, const QString& iniziale)> SfogliaCartelle;

    std::array<QRadioButton*, 3> optElaborazione{};
    QLineEdit *txtAzImport = nullptr, *txtSeparatore = nullptr, *txtPercorso = nullptr,
              *txtPrefissoCodiceCliente = nullptr, *txtPrefissoCodiceFornitore = nullptr;
    QLabel *lblAzImport = nullptr, *lblSeparatore = nullptr, *lblPercorso = nullptr,
           *lblPrefissoCodiceCliente = nullptr, *lblPrefissoCodiceFornitore = nullptr, *lblAttenzione = nullptr;
    QPushButton* cmdPercorso = nullptr;
    std::array<QCheckBox*, kArchivi> chkArchivio{};
    std::array<QLabel*, kArchivi> lblArchivio{};

    // The server objects, all on the program's connection.
    std::unique_ptr<clsExportRavo> objExportRavo;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsCodiciIva> objCodiciIva;
    std::unique_ptr<clsValute> objValute;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsNazioni> objNazioni;
    std::unique_ptr<clsBanche> objBanche;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsZone> objZone;
    std::unique_ptr<clsPagamenti> objPagamenti;
    std::unique_ptr<clsAnagraficaListini> objAnagraficaListini;
    std::unique_ptr<clsAgenti> objAgenti;
    std::unique_ptr<clsSpedizioni> objSpedizioni;

protected:
    // One archive's call for the operation. False when a reset reports failure (its
    // transaction rolled back); errors of the services are raised to Elabora.
    virtual bool EseguiArchivio(int archivio, Operazione operazione);
    void done(int r) override;

private:
    void creaControlli();
    void collegaCampi();
    void operazioneScelta();
    // The message of a refused field (Beep, exclamation, the caption as title);
    // the focus goes to the field.
    void rifiuta(QLineEdit* campo, const QString& messaggio);
    bool controllaCampi();
    bool azzera(int archivio);

    db::ConnectionPtr m_cn;
    bool m_salvate = false;
};

} // namespace ravo::client
