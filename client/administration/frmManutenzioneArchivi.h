// frmManutenzioneArchivi ("Manutenzione Archivi"): maintenance of the open file
// company: compaction (with its ".BAK" safety copy), alignment to the prototype,
// the one-step column renaming and the journal's Null clean-up. The file work runs
// with the company closed; the company is opened again on every way out. Opened
// from the refusal of a damaged company, it recovers that file instead.
#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ravo {
class ActiveBar;
class RuntimeError;
class StatusBar;
namespace client {
class GroupBox;
}
}

namespace ravo::client {

class frmManutenzioneArchivi : public QDialog {
    Q_OBJECT
    // A company file the opening refused as damaged: the window works on it with no
    // company open, and opens none on its way out (the opening is made again by its
    // caller); the tools that need the open company are off.
    Q_PROPERTY(QString ArchivioRifiutato READ ArchivioRifiutato WRITE ImpostaArchivioRifiutato)
public:
    explicit frmManutenzioneArchivi(QWidget* parent = nullptr);
    QString ArchivioRifiutato() const { return m_rifiutato; }
    void ImpostaArchivioRifiutato(const QString& archivio);

    Q_INVOKABLE void Elabora();
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);
    void Ristruttura();          // cmdRistruttura
    void RettificaPrimaNota();   // cmdRettificaPrimaNota

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* fraMenu = nullptr;
    std::array<QRadioButton*, 2> optManutenzione{};
    QPushButton *cmdRistruttura = nullptr, *cmdRettificaPrimaNota = nullptr;
    QLabel* Label1 = nullptr;
    // The copies of the company file kept before a log was applied (shown when any).
    QLabel* lblCopieRegistro = nullptr;

private:
    void compatta();
    void converti();
    // Opens the company again on a new connection (also after an error); False, said,
    // when it cannot be opened.
    bool riapri();
    // The integrity check of the closed file; a damaged one is offered the recovery.
    // True when the file may be worked on (sound, or recovered); False after a message.
    // `completo` False after a recovery that lost or set aside a row: then the last
    // good safety copy must stay as it is.
    bool controllaORipara(const QString& archivio, bool* completo = nullptr);
    void erroreNonGestito(const RuntimeError& e);
    // The file worked on: the refused one, else the open company's.
    QString archivio() const;
    QString m_rifiutato;
};

} // namespace ravo::client
