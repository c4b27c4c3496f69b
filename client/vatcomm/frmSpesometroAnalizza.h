// frmSpesometroAnalizza ("Visualizza dati file telematico spesometro"): the
// non-positional fields of a generated VAT-communication file, one grid row each
// (module, quadro, row, column, value as written, description), printed or
// exported to CSV from the file itself. Changes nothing. A viewer of the frame.
#pragma once
#include "client/vatcomm/FinestraComunicazione.h"
#include "vatcomm/clsSpesometro2013.h"
#include <functional>

class QLabel;

namespace ravo::client {

class frmSpesometroAnalizza : public FinestraComunicazione {
    Q_OBJECT
public:
    explicit frmSpesometroAnalizza(QWidget* parent = nullptr);
    ~frmSpesometroAnalizza() override;

    void Aggiorna() override {}
    QString TitoloStampa() const override { return QStringLiteral("Stampa contenuto dello spesometro"); }
    void Init_Controlli() override {}
    void Init_Griglie();
    Q_INVOKABLE void SelezionaFile();
    Q_INVOKABLE void mnuExportCSV_Click() override;

    // The file to read (salvataggio false) or the CSV to write; "" when cancelled.
    // Tests replace it.
    static std::function<QString(QWidget* finestra, bool salvataggio)> ScegliFile;

    QLabel* lblNomeFile = nullptr;
    clsSpesometro2013 objSpesometro;

protected:
    void Strumento(const QString& nome) override;
};

} // namespace ravo::client
