// modFormattazioneCampi: one behaviour for the fields of every input window.
// States and colours of controls, the two modes of a record window, set-up at
// load, key filters, Enter and Esc of a window, date check, the two-decimal
// percentage editor, scrolling to the focused field and centring.
//
// Controls are addressed by their properties, so any widget that offers them is
// served: a composite control (the amount boxes, the date box) declares the Qt
// properties "Text", "SelStart", "SelLength", "BackColor" (int, &HBBGGRR),
// "Decimali" and "MultiLine" as it needs, and names its kind by its class name
// or by the dynamic property "ravoKind" ("ValutaBox", "TextBoxDate", "CambioBox",
// "PrezzoBox", "CommandMappe", "CommandBrowse", "CommandPhone", "CommandWSFE",
// "GroupBox", "LabelBox", "MaskEdBox"). Plain Qt widgets are told by their type:
// QLineEdit is a text box (a masked box when it has an input mask), QTextEdit and
// QPlainTextEdit multi-line text boxes, QListWidget a list box, QComboBox a combo
// box, QPushButton a command button, QCheckBox, QRadioButton, QLabel, QGroupBox
// and QFrame frames, QTableWidget a grid, QTabWidget a tab strip, QToolBar a
// toolbar, QStatusBar a status bar.
//
// A window's controls are its named descendants (objectName set and not an
// internal "qt_" one), in creation order; the walk does not enter input
// controls, buttons, grids or composite controls.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace ravo::client::modFormattazioneCampi {

// ---- Colours (&HBBGGRR) ----
constexpr quint32 ColoreEditabile = 0xFFFFFF;
constexpr quint32 ColoreSolaLettura = 0xFBE7DB;
constexpr quint32 ColoreFocus = 0x00FFFF;
constexpr quint32 ColoreLinkProgetto = 0xBA5715;
constexpr quint32 ColoreLink = 0x800000;
constexpr quint32 ColoreBarraStato = 0xFAE5D3;

// ---- Program-wide state of the field handling ----
struct CampoMemorizzatoT {
    QString NomeControllo;
    QString Valore;
};
extern CampoMemorizzatoT CampoMemorizzato;
extern bool SospendiImpostaFocus;
// True while an input window is inside a lookup started by a field's F4.
extern bool RicercaF4InCorso;

// ---- Control kinds and properties ----
enum class Tipo {
    Altro, TextBox, MaskEdBox, ListBox, ComboBox, ValutaBox, TextBoxDate, CambioBox, PrezzoBox,
    CommandButton, CheckBox, OptionButton, Label, CommandMappe, CommandBrowse, CommandPhone, CommandWSFE,
    Frame, GroupBox, LabelBox, Grid, TabStrip, Toolbar, StatusBar, ScrollSurface
};
Tipo TipoControllo(const QWidget* w);
bool TipoInput(Tipo t);        // shows its state by its colour too
bool TipoSoloAbilita(Tipo t);  // only Enabled changes
bool TipoTesto(Tipo t);        // text-like: height and font

QString Testo(const QWidget* w);
void ImpostaTesto(QWidget* w, const QString& text);
int SelStart(const QWidget* w);
void ImpostaSelStart(QWidget* w, int pos);
int SelLength(const QWidget* w);
void ImpostaSelLength(QWidget* w, int len);
quint32 BackColor(const QWidget* w);
void ImpostaBackColor(QWidget* w, quint32 bgr);
// The window's mode mark: "" key entry, "DATI" data entry.
QString TagForm(const QWidget* form);
// The design-time Enabled mark written by InizializzaControlliForm: "True", "False" or "".
QString MarcaControllo(const QWidget* w);
// The window's controls, in order.
std::vector<QWidget*> ControlliForm(QWidget* form);

// ---- Names of fields ----
// The caption a user reads beside a field: the label on its row to its left, else
// the one just above it; "" when none ("&" and a closing ":" dropped).
QString NomeCampo(QWidget* campo);
// "Campo obbligatorio." followed, on its own line, by the field's caption.
QString CampoObbligatorio(QWidget* campo);
// The message as given, but a bare "Campo obbligatorio." names the field.
QString MessaggioCampo(const QString& messaggio, QWidget* campo);

// ---- States and colours ----
void AbilitaControllo(QWidget* c);
void DisabilitaControllo(QWidget* c, bool Svuota = false);
void AbilitaCampo(QWidget* c);
void DisabilitaCampo(QWidget* c);
void EvidenziaCampo(QWidget* c);
void EvidenziaControllo(QWidget* c);
void GotFocusMemorizzaValore(QWidget* c);
bool ValoreInvariato(QWidget* c);
void ImpostaFocus(QWidget* c);
// Brings to the front the page of every tab strip that holds `c`: a field that a
// message names gets the focus where the user sees it, also when the window is
// given back its focus only after the message's box.
void MostraPaginaDi(QWidget* c);

// ---- Record-window modes ----
void ImpostaModoChiave(const QString& chiave, const QString& descrizione, QWidget* form);
void ImpostaModoDati(const QString& chiave, const QString& nonToccare, QWidget* form);
void ImpostaModoChiave2(const QString& chiave1, const QString& chiave2, const QString& descrizione, QWidget* form);
void ImpostaModoDati2(const QString& chiave1, const QString& chiave2, const QString& nonToccare, QWidget* form);
// Seven key names (unused places "").
void ImpostaModoChiave8(const QStringList& chiavi, const QString& descrizione, QWidget* form);
void ImpostaModoDati8(const QStringList& chiavi, const QString& nonToccare, QWidget* form);

// ---- Set-up at load ----
// Decimals given as a Variant: Empty means "not given".
void InizializzaControlliForm(QWidget* form, int altezzaTwips = 315, const Variant& decimaliValutaBox = Variant());
void ImpostaControlliForm(QWidget* form, int altezzaTwips, const Variant& decimaliValutaBox = Variant(),
                          bool SaltaFont = false);
void ImpostaDecimaliValutaBox(QWidget* form, int decimali = 0);
void ImpostaDecimaliPrezzoBox(QWidget* form, int decimali = 0);

// ---- Key filters and text tests ----
void KeyPressSoloCifre(QWidget* c, int& KeyAscii);
void KeyPressSoloLettere(QWidget* c, int& KeyAscii);
void KeyPressAlfanumerico(QWidget* c, int& KeyAscii);
bool ContieneNonCifre(const QString& testo);
bool ContieneNonNumerici(const QString& testo);
bool CampoValorizzato(const Variant& valore);

// ---- Enter and Esc of a window ----
// Enter runs the validation step (the Validate handler of the focused control, see
// FormEvents) and then the window's command, found by name among its invokable
// methods (Q_INVOKABLE void Nuovo() ...); a refused validation, a missing command or
// a command that fails leaves the key to the field. Esc closes the window.
void KeyPressFormNuovo(QWidget* form, QWidget* campoChiave, int& KeyAscii, bool EnterOk = false);
void KeyPressFormElabora(QWidget* form, int& KeyAscii);
void KeyPressFormRitorno(QWidget* form, int& KeyAscii);
void KeyPressFormSalva(QWidget* form, int& KeyAscii);
void KeyPressFormStampa(QWidget* form, int& KeyAscii);
void KeyPressFormOk(QWidget* form, int& KeyAscii);
void KeyPressFormModifica(QWidget* form, int& KeyAscii);
// No validation step: Esegui_Comando_Form(QString) with "OK" or "Nuovo".
void KeyPress_Form(QWidget* formAttiva, QWidget* CampoChiave, int& KeyAscii, bool FormOkCancel = false);
// Closes a window (its sub-window when it is a child of the main window).
void ScaricaForm(QWidget* form);

// ---- Date check ----
void ValidateData(QWidget* box, bool& Cancel);

// ---- Two-decimal percentage fields (QLineEdit) ----
void KeyDownDecimale(QWidget* c, int& KeyCode);
void KeyPressDecimale(QWidget* c, int& KeyAscii);
void LostFocusPercentuale(QWidget* c);
void ValidatePercentuale(QWidget* c, bool& Cancel);

// ---- Scrolling, tabs, centring ----
// The scrolling surface is a QScrollArea named "vsSfondo"; its VirtualTop and
// VirtualLeft are the scroll offsets.
void RidimensionaSfondo(QWidget* form, bool conToolbar);
void ScorriAControlloForm(QWidget* form);
void ScorriAControlloAttivo();
// Brings tab `indice` (1 the first) of the active window's "tabSchede" to the front.
void ImpostaSchedaAttiva(int indice);
void CentraForm(QWidget* form);
// The window holding the focus: the child window of the main window or the dialog.
QWidget* FormAttiva();

} // namespace ravo::client::modFormattazioneCampi
