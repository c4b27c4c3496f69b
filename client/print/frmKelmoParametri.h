// frmKelmoParametri ("Parametri di stampa"): the user's font, lines per page and
// scale factor of the text prints, kept in the per-user settings "Parametri
// Stampa". Opened modally by the command dispatcher; Ok stores the values and
// reloads the program-wide print settings, so the next text print uses them.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class frmKelmoParametri : public QDialog {
    Q_OBJECT
public:
    explicit frmKelmoParametri(QWidget* parent = nullptr);

    void CaricaImpostazioni();
    void SalvaImpostazioni();
    // The preview box in the chosen font; each attribute on its own.
    void AggiornaAnteprima();
    // Stores, reloads the print settings and closes; a blank font is refused.
    Q_INVOKABLE void Ok();
    void MsgBar(const QString& testo, bool attesa = false);

    // The face of the preset "Caratteri grandi": its own when installed, else the
    // first installed condensed fixed-width family, else "Liberation Mono".
    static QString CarattereGrande();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CaricaElenchiCaratteri();
    void preset(const QString& font, const QString& dimensione, const QString& righe);
    void validaDimensione();
    void validaRighe();

    ActiveBar* acbControlli = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QCheckBox* chkFontBold = nullptr;
    QCheckBox* chkFontItalic = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    QLineEdit* txtScaleOutput = nullptr;
    QScrollBar* vscScaleOutput = nullptr;
    QPlainTextEdit* txtAnteprima = nullptr;
    StatusBar* stbStato = nullptr;
};

} // namespace ravo::client
