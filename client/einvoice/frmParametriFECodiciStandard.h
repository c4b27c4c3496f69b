// frmParametriFECodiciStandard ("Parametri fatture elettroniche: Codici standard"):
// which internal VAT code the e-invoice import writes for a rate of the invoice,
// for each exemption nature and for each reverse-charge nature. 42 settings of the
// company, saved together.
#pragma once
#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace ravo {
class ActiveBar;
class StatusBar;
class clsCodiciIva;
class clsRiferimentiStandard;
}

namespace ravo::client {

class FormEvents;

class frmParametriFECodiciStandard : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAliquote = 4, kCodici = 38;

    explicit frmParametriFECodiciStandard(QWidget* parent = nullptr);
    ~frmParametriFECodiciStandard() override;

    bool Verifica_campi_obbligatori();
    Q_INVOKABLE void Salva();
    Q_INVOKABLE void Esci();
    void MsgBar(const QString& testo, bool pausa = false);
    void CaricaCodiciStandard();
    // The 42 keys in one transaction; False (rolled back) after a failure.
    bool SalvaCodiciStandard();

    // The settings keys in saving order (rate and code of each pair, then codes 4-37).
    static QStringList Chiavi();

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QTabWidget* tabStandard = nullptr;
    std::array<QLineEdit*, kAliquote> txtAliquota{};
    std::array<QLineEdit*, kCodici> txtCodiceIVA{};
    std::array<QLineEdit*, kCodici> txtDescrizioneIVA{};

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ValidaCodice(int i, bool& Cancel, bool inValidazione);
    void ListaCodici(int i, bool inValidazione);
    bool Rifiuta(int i, const QString& messaggio);
    int SchedaDelCodice(int i) const;

    FormEvents* m_eventi = nullptr;
    bool m_centrata = false;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
};

} // namespace ravo::client
