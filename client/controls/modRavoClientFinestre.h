// Routines of modRavoClient that every child window shares: its place and size
// inside the main window, the Control+letter shortcuts of its toolbar, the
// linked-window protocol behind F3 in a code field, the focus highlight of a
// field and a few small helpers. Sizes are in twips (15 twips per pixel).
#pragma once
#include <QPointer>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;
class QLineEdit;
class QTableWidget;
class QMdiSubWindow;
class QMdiArea;
class QSize;

namespace ravo {
class ActiveBar;
class clsPianoConti;
}

namespace ravo::client {

// The link properties of a window that can be opened from a code field (F3).
// A window offers them by deriving from this class; they hold nothing until
// ImpostaLink sets them, so a window opened in any other way is not linked.
class FormLink {
public:
    virtual ~FormLink() = default;
    QPointer<QWidget> LINK_FORMPADRE;
    QPointer<QWidget> LINK_CONTROLPADRE;
    QPointer<QWidget> LINK_CONTROLFOCUSED;
    bool LINK_FIRSTSHOW = false;
    QPointer<QWidget> LINK_CONTROLKEY1;
    QString LINK_TEXTKEY1;
    QPointer<QWidget> LINK_CONTROLKEY2;
    QString LINK_TEXTKEY2;

    // The window itself and its toolbar control (band "tlbStandard", tool "mnuRitorno").
    virtual QWidget* linkWindow() = 0;
    virtual ActiveBar* linkToolbar() = 0;
    // The key field that receives the typed code and the field that takes the
    // focus when the window first shows (as a rule its description).
    virtual QWidget* linkCampoCodice() = 0;
    virtual QWidget* linkCampoDescrizione() = 0;
};

// Program-wide flag: a linked window has just written a code back (consumed by
// the field that remembers its value on entry).
extern bool ValoreLinkRestituito;

} // namespace ravo::client

namespace ravo::client::modRavoClient {

// Twips of a length in pixels and back. The layouts were drawn in twips for an
// 8-point dialog font with Arial's metrics at 96 dpi (15 twips per pixel, about
// 6.4 pixels a character and 13 a line); a wider or taller font of the program
// scales them by the ratio of its own metrics, so captions and values keep their room.
int PixelInTwip(int pixels);
int TwipInPixel(int twips);
// Pixels for one twip with the program's font now (1/15 at the drawn font's size).
double ScalaTwip();
// The font of the program's windows: the metrics of the one the layouts were drawn for.
QFont FontProgramma();

// Places a new child window inside the main window's MDI area (cascade by 300
// twips from the open normal child windows) and sizes a sizable one to the
// frame, shrinking it to its scrolling surface ("vsSfondo") when asked.
void DimensionaForm(QWidget* form, bool adattaLarghezza = false, bool adattaAltezza = false);
// Grows a child window until its scrolling surface shows whole, as far as the
// main window's area allows, and keeps it inside that area.
void MostraSuperficieIntera(QMdiSubWindow* sub, const QSize& area);
// The same for a window that opens on its own, within the screen's free area.
void MostraSuperficieIntera(QWidget* finestra);
// The scrolling surface fills the space the toolbars leave (layout of the window).
void PosizionaAreaClient(QWidget* form, QWidget* areaClient, ActiveBar* barra);
// Control+letter shortcuts and underlined letters of the standard toolbar tools.
void ImpostaScorciatoieTastiera(ActiveBar* barra);
// Whether `tasto` is a key of the table of record keys above (Control and a letter that
// names a tool): in a window whose bar took them, such a key is the window's from any
// field, whether or not the window has that tool now (client/controls/TastiDellaFinestra.h).
bool TastoDelRecord(const QKeySequence& tasto);
// Whether the window around `w` took the table of record keys (its bar did).
bool FinestraConTastiDelRecord(const QWidget* w);
// A window's own tool, outside the standard table, given its caption with the marked
// letter and its keys (an Alt key for the letter the caption marks: the Control keys
// are the standard tools'); the first key is told in its tip.
void ImpostaTastoProprio(ActiveBar* barra, const QString& nome, const QString& caption, const QList<QKeySequence>& tasti);

// F3 in a code field: opens a new instance of the table's window (by class name)
// as a child of the main window, linked to the field, on the code already put in
// the table's code format. Returns the window, or nullptr when that window is
// not part of this build or cannot be linked.
// archivio, when given, is the window's Property_ClienteFornitore ("C" or "F"), set
// before the link so that the caption and the key belong to that archive.
QWidget* ApriFinestraCollegata(const QString& finestra, QWidget* formPadre, QWidget* controlPadre,
                               const QString& codice, const QString& archivio = QString());

// Shows a window just created as a child of the main window (it goes when it is
// closed), or on its own where there is no main window.
void MostraFiglio(QWidget* w);

// Adds a window to the MDI area in a frame that follows it: hidden with it, shown
// again with it, closed when the window closes or is destroyed.
QMdiSubWindow* AggiungiFiglio(QMdiArea* area, QWidget* w);
// A window of fixed size opened while the active one is maximised opens normal.
void MostraNormaleSeFissa(QMdiSubWindow* sub);
// Moves a normal child window back inside the area where it fits.
void DentroArea(QMdiSubWindow* sub);

// F3 protocol.
void ImpostaLink(FormLink* link, QWidget* formPadre, QWidget* controlPadre, QWidget* controlFocused,
                 QWidget* controlKey1, const QString& textKey1, QWidget* controlKey2, const QString& textKey2);
void FocusPrimoShowLink(FormLink* link);
void RestituisciValoreLink(FormLink* link, QWidget* controlKey);
void RiabilitaFormPadre(FormLink* link);

// Focus highlight: yellow with the text selected; back to white (editable) or
// the read-only colour, text trimmed. Check boxes are left alone.
void EvidenziaCampo(QWidget* control);
void EvidenziaCampoBis(QWidget* control);
void RipristinaCampo(QWidget* control);
// Installs EvidenziaCampo on focus-in and RipristinaCampo on focus-out.
void EvidenziaSuFocus(QWidget* control);

// A masked date box: empty mask accepted; otherwise completed to dd/mm/yyyy, or
// False (beep, focus kept) when it is no date.
bool NormalizzaData(QLineEdit* box);
// Closes every window whose objectName equals the name (case-sensitive).
void ScaricaFormPerNome(const QString& nome);
bool ImpostaFontName(QWidget* control, const QString& fontName);
void DeselezionaTutto(QTableWidget* grid);
QString ComponiIndirizzo(const QString& p1, const QString& p2, const QString& p3, const QString& p4,
                         const QString& p5);
QString GetFormatoNumero(int decimali);

// Shows a top-level window modally and returns once it has closed (a close that
// the window refuses keeps the wait going).
void MostraModale(QWidget* form);

// F3 in an account field of the journal entry: the account edit window
// ("frmPianoContiConto") on the missing part of the typed code (digits only; a
// missing group drops the code, a missing account keeps its group). The 7-character
// code stored there (GruppoAttivo + ContoAttivo + SottocontoAttivo) when the window
// closed by its confirmation, else "" (also when the window is not in this build).
QString InserisciNuovoConto(clsPianoConti& piano, QString& codice);
// F3 in the causal field: the posting-causal window ("frmCausaleContabile") on the
// typed code; its CausaleAttiva when confirmed, else "".
QString InserisciNuovaCausale(QString& codice);

// Field colours (as the language writes them, &HBBGGRR).
constexpr unsigned ColoreEvidenziato = 0x00FFFF;
constexpr unsigned ColoreEditabile = 0xFFFFFF;
constexpr unsigned ColoreSolaLettura = 0xFBE7DB;

} // namespace ravo::client::modRavoClient
