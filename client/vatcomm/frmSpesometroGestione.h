// frmSpesometroGestione ("Gestione operazioni spesometro - Dati estratti da Prima
// Nota"): the operations of one kind, year and period of the VAT communication,
// with the counterpart's registry data, the quadro every ordinary operation goes to
// (or why it fits none), and the operations added, changed and deleted through the
// operation editor. A communication grid of the frame (FinestraComunicazione).
#pragma once
#include "client/vatcomm/FinestraComunicazione.h"
#include "vatcomm/clsSpesometro2013.h"
#include <optional>

namespace ravo::client {

class frmSpesometroDettagli;

class frmSpesometroGestione : public FinestraComunicazione {
    Q_OBJECT
public:
    explicit frmSpesometroGestione(QWidget* parent = nullptr);
    ~frmSpesometroGestione() override;

    void Aggiorna() override;
    QString TitoloStampa() const override;
    void CaricaDati(qint16 tipo, const QString& anno, const QString& periodo);
    // Columns 46 and 47 of the row, or of every data row for 0.
    void ImpostaQuadroValidita(int riga);
    Q_INVOKABLE void AggiungiRigo() override;
    Q_INVOKABLE void ModificaRigo() override;

    // The section and the reason of an ordinary operation: nothing when no line of
    // the table matches (the cells keep their texts). I side, A area, S subject kind
    // as the cells' texts; T, B, M, N the flags' cells.
    struct QuadroValidita {
        QString quadro, validita;
    };
    static std::optional<QuadroValidita> CalcolaQuadroValidita(const QString& I, const QString& A, const QString& S,
                                                              const QString& T, const QString& B, const QString& M,
                                                              const QString& N);
    // The period stored for an operation saved from the grid: the month of its
    // registration for the ordinary kind; for the other kinds a changed row keeps
    // its period, a new one takes the grid's quarter, else the month.
    static QString PeriodoDaSalvare(qint16 tipo, const QString& periodoRiga, const QString& periodoGriglia,
                                    const QDate& dataRegistrazione);

    // Test hook: shows the editor modally (replaced by tests to drive it).
    std::function<void(frmSpesometroDettagli&)> mostraEditor;

    clsSpesometro2013 objSpesometro;

protected:
    void DopoCaricamento() override;
    qint32 CancellaRecord(const QString& id) override;

private:
    // The editor's results saved (row r, 0 for a new row); the grid written on success.
    void salva(frmSpesometroDettagli& f, int r);
    void mostra(frmSpesometroDettagli& f);
};

} // namespace ravo::client
