/*
 * Connects one line edit to the amount engine and decides which text changes the window hears
 * about. Focus arrives through the CampoTesto callbacks, keys through the FormEvents key engine,
 * and text changes through testoCambiato. Each handler reads m_decimali when it runs, so a new
 * value takes effect at the next event without reformatting the text already shown. While the
 * field is being left, m_ridisegno holds back Change until the old and new amounts have been
 * compared.
 */
#include "CampoImporto.h"
#include "fields/LunghezzaMassima.h"
#include "MotoreImporti.h"
#include "fields/FormEvents.h"
#include "ui/UserInterface.h"
#include <QLineEdit>

namespace ravo::client {

namespace mi = MotoreImporti;

CampoImporto::CampoImporto(QWidget* parent, const char* tipo, bool conDouble)
    : CampoComposto(parent), m_conDouble(conDouble) {
    setProperty("ravoKind", QString::fromLatin1(tipo));
    auto* txt = new CampoTesto(this);
    txt->setObjectName(QStringLiteral("txtValuta"));
    txt->senzaIncolla = true;
    txt->entrato = [this] { focusEntrato(); };
    txt->uscito = [this] { focusUscito(); };
    txt->move(0, 0);
    // Must come before the setters below: txtValuta() returns the line edit registered here and is
    // null until then.
    impostaLineEdit(txt);
    // The settings every placed instance stores.
    SetAlignment(1);
    QFont f = txt->font();
    f.setPointSize(9);
    f.setBold(true);
    txt->setFont(f);
    SetFontName(QStringLiteral("Calibri"));
    SetMaxLength(15);
    resize(txt->sizeHint());

    // The engine takes the decimals by reference, so each handler passes a local copy and
    // m_decimali cannot be altered. The key code is passed on by reference, so a change to it
    // reaches the caller.
    FormEvents::setKeyEngine(this, {[this](int& code, int) {
                                        int n = m_decimali;
                                        if (n != 0) KeyDown_Reali(txtValuta(), code, n);
                                    },
                                    [this](int& k) {
                                        int n = m_decimali;
                                        if (n != 0) KeyPress_Reali(txtValuta(), k, n);
                                        else KeyPress_Valuta(txtValuta(), k);
                                        // What the line edit inserts itself keeps within MaxLength.
                                        const int max = MaxLength();
                                        // Selected characters do not count, since the key replaces
                                        // them. With MaxLength 15 and 15 characters, 3 of them
                                        // selected, 12 is below 15 and the key passes; with none
                                        // selected it is refused. Codes below 32, such as
                                        // Backspace, pass, and a maximum of 0 means no limit.
                                        if (k >= 32 && max > 0 &&
                                            txtValuta()->text().size() - mi::SelLength(txtValuta()) >= max) {
                                            ravo::Beep();
                                            k = 0;
                                        }
                                    }});
}

int CampoImporto::MaxLength() const { return client::MaxLength(txtValuta()); }

void CampoImporto::SetMaxLength(int n) {
    if (n < 0) ValoreNonValido();
    ImpostaMaxLengthRoutine(txtValuta(), n);
}

int CampoImporto::Alignment() const {
    const Qt::Alignment a = txtValuta()->alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

void CampoImporto::SetAlignment(int a) {
    static const Qt::Alignment allineamenti[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // Checked before the value is used as an index into the three-entry table.
    if (a < 0 || a > 2) ValoreNonValido();
    txtValuta()->setAlignment(allineamenti[a] | Qt::AlignVCenter);
}

int CampoImporto::BorderStyle() const { return txtValuta()->hasFrame() ? 1 : 0; }

void CampoImporto::resizeEvent(QResizeEvent* e) {
    CampoComposto::resizeEvent(e);
    txtValuta()->setGeometry(0, 0, width(), height());
    Q_EMIT Resize();
}

void CampoImporto::testoCambiato() {
    // Integer mode re-groups first: a re-grouping raises its own Change before this one.
    if (m_decimali == 0) Change_Valuta(txtValuta());
    if (m_ridisegno) return;   // focusUscito raises it, if the amount changed
    CampoComposto::testoCambiato();
}

void CampoImporto::SetText(const QString& t) {
    CampoComposto::SetText(t);
    // Without the focus the text stays exactly as written; no display form is applied here.
    if (txtValuta()->hasFocus()) {
        if (m_decimali != 0) GotFocus_Reali(txtValuta());
        else GotFocus_Valuta(txtValuta());
    }
}

void CampoImporto::focusEntrato() {
    if (m_decimali != 0) GotFocus_Reali(txtValuta());
    else GotFocus_Valuta(txtValuta());
}

void CampoImporto::focusUscito() {
    // The display form on leaving is the same amount shown again, unless the mask
    // rounds it (or it was beyond the type's range): only then is it a change.
    const QString prima = txtValuta()->text();
    {
        // Clears the flag at the end of the block, even if the engine throws; a flag left true
        // would silence every later Change.
        struct Ridisegno {
            bool& b;
            explicit Ridisegno(bool& x) : b(x) { b = true; }
            ~Ridisegno() { b = false; }
        } ridisegno(m_ridisegno);
        int n = m_decimali;
        if (n != 0) LostFocus_Reali(txtValuta(), n);
        else LostFocus_Valuta(txtValuta());
    }
    // Calls the base version directly, because the override would run Change_Valuta again in
    // integer mode. If leaving turns "1,239" into "1,24" the amounts differ and one Change
    // follows; "5" shown as "5,00" raises none.
    if (!mi::StessoValore(prima, txtValuta()->text(), m_conDouble)) CampoComposto::testoCambiato();
}

void CampoImporto::GotFocus_Reali(QLineEdit* Controllo) { mi::GotFocus_Reali(Controllo); }
void CampoImporto::KeyDown_Reali(QLineEdit* Controllo, int& KeyCode, int& Decimali) {
    mi::KeyDown_Reali(Controllo, KeyCode, Decimali);
}
void CampoImporto::KeyPress_Reali(QLineEdit* Controllo, int& KeyAscii, int& Decimali) {
    mi::KeyPress_Reali(Controllo, KeyAscii, Decimali);
}
// Adds m_conDouble, so the engine reads the text in the same number type that focusUscito uses for
// its comparison.
void CampoImporto::LostFocus_Reali(QLineEdit* Controllo, int& Decimali) {
    mi::LostFocus_Reali(Controllo, Decimali, m_conDouble);
}
Currency CampoImporto::MyCcur(const Variant& Numero) { return mi::MyCcur(Numero); }
void CampoImporto::Change_Valuta(QLineEdit* Controllo) { mi::Change_Valuta(Controllo); }
void CampoImporto::GotFocus_Valuta(QLineEdit* Controllo) { mi::GotFocus_Valuta(Controllo); }
void CampoImporto::KeyPress_Valuta(QLineEdit* Controllo, int& KeyAscii) { mi::KeyPress_Valuta(Controllo, KeyAscii); }
void CampoImporto::LostFocus_Valuta(QLineEdit* Controllo) { mi::LostFocus_Valuta(Controllo); }

} // namespace ravo::client
