/*
 * Lets the user choose which internal VAT code stands for each VAT rate and each exemption nature
 * of an imported electronic document, and keeps the choices as named standard references. One
 * index, 0 to 37, ties together a field's widgets, its storage key, its tab and its check. The
 * constructor builds the fields, places them in frames, wires their events and then loads the
 * stored values, validating each code as if it had been typed. Saving checks all the fields first,
 * then writes every key in one transaction and closes the window only when that succeeds.
 */
#include "frmParametriFECodiciStandard.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

const QString kPrefisso = QStringLiteral("Import documento FE - ");

// The nature each code field 4-37 stands for, and its row caption.
struct Natura {
    // Part of the key the value is stored under, so changing this text cuts the field off from
    // what was saved before.
    const char* chiave;      // after "Codice IVA "
    // Differs from the key only in the R.C. rows: field 29 is stored under "N6.1 R.C." but its
    // refusal speaks of "N6.1".
    const char* messaggio;   // the nature the refusal names
    const char* didascalia;
};
// The position is the meaning: row r belongs to code field r + 4, so "N1" is field 4, "N7" field
// 10, "N2.1" field 11, "N6.1" field 19, "N6 R.C." field 28 and "N6.9 R.C." field 37. The frames,
// SchedaDelCodice and Verifica_campi_obbligatori rely on these positions as plain numbers, so a
// row inserted or moved here means changing them too.
const Natura kNature[] = {
    {"N1", "N1", "N1 - Escluse ex art. 15"},
    {"N2", "N2", "N2 - Non soggette"},
    {"N3", "N3", "N3 - Non imponibili"},
    {"N4", "N4", "N4 - Esenti"},
    {"N5", "N5", "N5 - Regime del margine"},
    {"N6", "N6", "N6 - Inv. cont. (aliquota 0)"},
    {"N7", "N7", "N7 - IVA in altro stato UE"},
    {"N2.1", "N2.1", "N2.1 - N.S. art. 7 (no requis. territ.)"},
    {"N2.2", "N2.2", "N2.2 - N.S. altri casi"},
    {"N3.1", "N3.1", "N3.1 - N.I. esportazioni"},
    {"N3.2", "N3.2", "N3.2 - N.I. cessioni intracomun."},
    {"N3.3", "N3.3", "N3.3 - N.I. cessioni San Marino"},
    {"N3.4", "N3.4", "N3.4 - N.I. assimilate cess. esport."},
    {"N3.5", "N3.5", "N3.5 - N.I. cess. con lettere intento"},
    {"N3.6", "N3.6", "N3.6 - N.I. altre operaz. no plafond"},
    {"N6.1", "N6.1", "N6.1 - I.C. cessione rottami/mat.rec."},
    {"N6.2", "N6.2", "N6.2 - I.C. cessione oro/argento"},
    {"N6.3", "N6.3", "N6.3 - I.C. subappalto sett. edile"},
    {"N6.4", "N6.4", "N6.4 - I.C. cessione di fabbricati"},
    {"N6.5", "N6.5", "N6.5 - I.C. cessione telefoni cell."},
    {"N6.6", "N6.6", "N6.6 - I.C. cessione prod. elettronici"},
    {"N6.7", "N6.7", "N6.7 - I.C. prestaz. edilizia/sett.conn."},
    {"N6.8", "N6.8", "N6.8 - I.C. operaz. settore energetico"},
    {"N6.9", "N6.9", "N6.9 - I.C. altri casi"},
    {"N6 R.C.", "N6", "N6 - Inversione contabile"},
    {"N6.1 R.C.", "N6.1", "N6.1 - I.C. cessione rottami/mat.rec."},
    {"N6.2 R.C.", "N6.2", "N6.2 - I.C. cessione oro/argento"},
    {"N6.3 R.C.", "N6.3", "N6.3 - I.C. subappalto sett. edile"},
    {"N6.4 R.C.", "N6.4", "N6.4 - I.C. cessione di fabbricati"},
    {"N6.5 R.C.", "N6.5", "N6.5 - I.C. cessione telefoni cell."},
    {"N6.6 R.C.", "N6.6", "N6.6 - I.C. cessione prod. elettronici"},
    {"N6.7 R.C.", "N6.7", "N6.7 - I.C. prestaz. edilizia/sett.conn."},
    {"N6.8 R.C.", "N6.8", "N6.8 - I.C. operaz. settore energetico"},
    {"N6.9 R.C.", "N6.9", "N6.9 - I.C. altri casi"},
};
// Catches a row added or removed without the field count following it, which would make kNature[i
// - 4] read the wrong row or run past the end. It doesn't catch rows swapped around.
static_assert(std::size(kNature) == frmParametriFECodiciStandard::kCodici - frmParametriFECodiciStandard::kAliquote);

// The first four codes go with a rate and are numbered from 1, the others carry their nature:
// field 0 gives "Import documento FE - Codice IVA 1", field 28 gives "Import documento FE - Codice
// IVA N6 R.C.".
QString ChiaveCodice(int i) {
    return i < 4 ? kPrefisso + QStringLiteral("Codice IVA %1").arg(i + 1)
                 : kPrefisso + QStringLiteral("Codice IVA ") + QString::fromLatin1(kNature[i - 4].chiave);
}
QString ChiaveAliquota(int k) { return kPrefisso + QStringLiteral("Aliquota %1").arg(k + 1); }

// Takes twips and converts each measure on its own; the position is relative to the parent, so the
// widget should already be in its frame.
void Posiziona(QWidget* c, int left, int top, int width, int height) {
    c->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    c->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

QLabel* Etichetta(const QString& testo, QWidget* parent, int left, int top, const QString& nome = QString()) {
    auto* l = new QLabel(testo, parent);
    if (!nome.isEmpty()) l->setObjectName(nome);
    l->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    l->adjustSize();
    return l;
}

// Columns of a frame (twips): row caption or rate, code, description.
constexpr int kColCodice = 3960, kColDescrizione = 4620, kLargDescrizione = 3615, kPasso = 375, kLargFrame = 8400;

} // namespace

// The order is a contract with SalvaCodiciStandard, which pairs these keys with its values by
// position: rate 1, code 1, rate 2, code 2 and so on, then the codes from field 4 onwards.
QStringList frmParametriFECodiciStandard::Chiavi() {
    QStringList c;
    for (int k = 0; k < kAliquote; ++k) c << ChiaveAliquota(k) << ChiaveCodice(k);
    for (int i = kAliquote; i < kCodici; ++i) c << ChiaveCodice(i);
    return c;
}

frmParametriFECodiciStandard::frmParametriFECodiciStandard(QWidget* parent)
    : QDialog(parent), m_riferimenti(std::make_unique<clsRiferimentiStandard>()),
      m_codiciIva(std::make_unique<clsCodiciIva>()) {
    setObjectName(QStringLiteral("frmParametriFECodiciStandard"));
    setWindowTitle(QStringLiteral("Parametri fatture elettroniche: Codici standard"));
    setModal(true);
    // Both helpers work on the same connection, so the codes are looked up in the same company
    // database the references are read from.
    m_riferimenti->cn = mrc::ConnessioneAziendaAttiva();
    m_codiciIva->cn = m_riferimenti->cn;

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* superficie = new QWidget(this);
    lay->addWidget(superficie, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Salva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("Esci"), QStringLiteral("Esci"));
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuSalva")) {
                // The field still being edited is validated before the save, and a refusal there
                // stops the command.
                if (m_eventi->ValidateActiveControl()) Salva();
            } else if (t->Name() == QLatin1String("mnuEsci")) {
                Esci();
            }
        } catch (const std::exception&) {
            // The command ends; the window stays open.
            ui().SetHourglass(false);
        }
    });

    tabStandard = new QTabWidget(superficie);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    const char* const pannelli[] = {"tabStandard1", "SSActiveTabPanel1", "SSActiveTabPanel2"};
    const char* const titoli[] = {"Codici IVA - Generici", "Codici IVA - Natura esenz. dettagliata",
                                  "Codici IVA - Reverse Charge"};
    QWidget* pagine[3];
    for (int t = 0; t < 3; ++t) {
        // Created without a parent: addTab hands the page over to the tab widget, which then owns
        // it.
        pagine[t] = new QWidget;
        pagine[t]->setObjectName(QString::fromLatin1(pannelli[t]));
        tabStandard->addTab(pagine[t], QString::fromUtf8(titoli[t]));
    }

    for (int i = 0; i < kCodici; ++i) {
        // No parent yet either: each field gets one when a frame places it below. An index covered
        // by no frame would stay outside the window and without an owner.
        txtCodiceIVA[size_t(i)] = new QLineEdit;
        txtCodiceIVA[size_t(i)]->setObjectName(QStringLiteral("txtCodiceIVA(%1)").arg(i));
        ImpostaMaxLength(txtCodiceIVA[size_t(i)], 3);
        txtDescrizioneIVA[size_t(i)] = new QLineEdit;
        txtDescrizioneIVA[size_t(i)]->setObjectName(QStringLiteral("txtDescrizioneIVA(%1)").arg(i));
    }
    for (int k = 0; k < kAliquote; ++k) {
        txtAliquota[size_t(k)] = new QLineEdit;
        txtAliquota[size_t(k)]->setObjectName(QStringLiteral("txtAliquota(%1)").arg(k));
        txtAliquota[size_t(k)]->setToolTip(QStringLiteral("Inserire l'aliquota Iva"));
        txtAliquota[size_t(k)]->setAlignment(Qt::AlignRight);
        ImpostaMaxLength(txtAliquota[size_t(k)], 6);
    }

    // A frame of rows: heading, then one row per code field from `da` to `a`.
    int altezzaMassima = 0;
    // Returns the bottom edge of the frame in twips, so that the next frame on the page can start
    // 120 below it. With `aliquote` set, rows below kAliquote show a rate field in place of the
    // nature caption.
    const auto cornice = [&](QWidget* pagina, const char* titolo, int top, int da, int a, bool aliquote) {
        auto* g = new GroupBox(pagina);
        g->SetCaption(QString::fromUtf8(titolo));
        const int righe = a - da + 1;
        // A first estimate with one step per row; the mixed frame needs one step more for its
        // inner heading, so the height is set again once the rows are laid out.
        const int altezza = 600 + righe * kPasso + 120;
        Posiziona(g, 120, top, kLargFrame, altezza);
        if (aliquote) {
            Etichetta(QStringLiteral("ALIQUOTA IVA SU F.E."), g, 120, 300);
        } else {
            Etichetta(QStringLiteral("NATURA ESENZIONE SU F.E."), g, 120, 300);
        }
        Etichetta(QStringLiteral("CODICE IVA GESTIONALE"), g, kColCodice, 300);
        int y = 600;
        for (int i = da; i <= a; ++i, y += kPasso) {
            if (aliquote && i < kAliquote) {
                txtAliquota[size_t(i)]->setParent(g);
                Posiziona(txtAliquota[size_t(i)], 120, y, 900, 315);
            } else {
                // The inner heading takes a row of its own. In the first frame it comes after four
                // rate rows, at y = 600 + 4 * 375 = 2100, and the N1 row moves down to 2475.
                if (aliquote && i == kAliquote) {
                    // The nature rows of the first frame: their own heading.
                    Etichetta(QStringLiteral("NATURA ESENZIONE SU F.E."), g, 120, y + 30);
                    y += kPasso;
                }
                Etichetta(QString::fromUtf8(kNature[i - 4].didascalia), g, 120, y + 45);
            }
            txtCodiceIVA[size_t(i)]->setParent(g);
            Posiziona(txtCodiceIVA[size_t(i)], kColCodice, y, 555, 315);
            txtDescrizioneIVA[size_t(i)]->setParent(g);
            Posiziona(txtDescrizioneIVA[size_t(i)], kColDescrizione, y, kLargDescrizione, 315);
        }
        // For the first frame y ends at 600 + 12 * 375 = 5100, eleven rows and the heading, which
        // gives a height of 5220 and a returned edge of 5340.
        const int fondo = y + 120;
        g->resize(g->width(), mrc::TwipInPixel(fondo));
        return top + fondo;
    };
    // The five calls cover fields 0-10, 11-18, 19-27, 28 and 29-37, with no gap or overlap. The
    // tab limits in SchedaDelCodice must match them.
    int fine = cornice(pagine[0], "Selezione codice IVA interno", 120, 0, 10, true);
    altezzaMassima = std::max(altezzaMassima, fine);
    fine = cornice(pagine[1], "N2 ed N3 dettagliati", 120, 11, 18, false);
    fine = cornice(pagine[1], "N6 dettagliato per contabilità di magazzino (con aliquota IVA 0)", fine + 120, 19, 27, false);
    altezzaMassima = std::max(altezzaMassima, fine);
    fine = cornice(pagine[2], "N6 generico per la prima nota (con aliquota IVA diversa da zero)", 120, 28, 28, false);
    fine = cornice(pagine[2], "N6 dettagliato per la prima nota (con aliquota IVA diversa da zero)", fine + 120, 29, 37,
                   false);
    altezzaMassima = std::max(altezzaMassima, fine);
    tabStandard->move(mrc::TwipInPixel(60), mrc::TwipInPixel(60));
    // Sized for the tallest page, here the second, whose frames end at 8055 twips; the tab bar's
    // height is added in pixels because it depends on the style.
    tabStandard->resize(mrc::TwipInPixel(kLargFrame + 360), mrc::TwipInPixel(altezzaMassima + 120) +
                                                                 tabStandard->tabBar()->sizeHint().height() + 8);
    superficie->setMinimumSize(tabStandard->x() + tabStandard->width() + mrc::TwipInPixel(60),
                               tabStandard->y() + tabStandard->height() + mrc::TwipInPixel(60));

    // Tab order: rate and code of each pair, then the codes.
    QList<QWidget*> ordine;
    // Done after the frames are filled, since Qt links two widgets in the tab order only when they
    // share a window.
    for (int k = 0; k < kAliquote; ++k) ordine << txtAliquota[size_t(k)] << txtCodiceIVA[size_t(k)];
    for (int i = kAliquote; i < kCodici; ++i) ordine << txtCodiceIVA[size_t(i)];
    for (int j = 1; j < ordine.size(); ++j) setTabOrder(ordine[j - 1], ordine[j]);

    m_eventi = FormEvents::install(this);
    for (int i = 0; i < kCodici; ++i) {
        QLineEdit* c = txtCodiceIVA[size_t(i)];
        m_eventi->onGotFocus(c, [this, c, i] {
            mrc::EvidenziaCampo(c);
            MsgBar(QStringLiteral(" Indicare il codice IVA %1 da utilizzare").arg(i + 1));
        });
        m_eventi->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
        m_eventi->onValidate(c, [this, i](bool& Cancel) { ValidaCodice(i, Cancel, true); });
        m_eventi->onKeyDown(c, [this, i](int& KeyCode, int Shift) {
            // Only plain F4 opens the list. Passing false tells ListaCodici that no validation is
            // under way, so it puts the focus back on the field.
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            KeyCode = 0;
            ListaCodici(i, false);
        });
        mfc::DisabilitaControllo(txtDescrizioneIVA[size_t(i)]);
    }
    for (int k = 0; k < kAliquote; ++k) {
        QLineEdit* a = txtAliquota[size_t(k)];
        m_eventi->onGotFocus(a, [this, a, k] {
            mfc::EvidenziaCampo(a);
            MsgBar(QStringLiteral(" Indicare l'aliquota IVA %1").arg(k + 1));
        });
        m_eventi->onKeyDown(a, [a](int& KeyCode, int) { mfc::KeyDownDecimale(a, KeyCode); });
        m_eventi->onKeyPress(a, [a](int& KeyAscii) { mfc::KeyPressDecimale(a, KeyAscii); });
        m_eventi->onLostFocus(a, [a] { mfc::LostFocusPercentuale(a); });
        m_eventi->onValidate(a, [a](bool& Cancel) { mfc::ValidatePercentuale(a, Cancel); });
    }

    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    // A failed read doesn't stop the window from opening: the fields keep what was loaded up to
    // that point.
    try {
        CaricaCodiciStandard();
    } catch (const std::exception&) {
        ui().SetHourglass(false);
    }
    tabStandard->setCurrentIndex(0);
    MsgBar(QString());
}

frmParametriFECodiciStandard::~frmParametriFECodiciStandard() = default;

void frmParametriFECodiciStandard::MsgBar(const QString& testo, bool pausa) { stbStato->MsgBar(testo, pausa ? -1 : 0); }

void frmParametriFECodiciStandard::CaricaCodiciStandard() {
    const auto leggi = [this](const QString& chiave) {
        return vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(chiave), Variant(QString())));
    };
    // All the texts are filled in before any is validated, because validation can open a list or
    // show a message.
    for (int k = 0; k < kAliquote; ++k) {
        txtAliquota[size_t(k)]->setText(leggi(ChiaveAliquota(k)));
        txtCodiceIVA[size_t(k)]->setText(leggi(ChiaveCodice(k)));
    }
    for (int i = kAliquote; i < kCodici; ++i) txtCodiceIVA[size_t(i)]->setText(leggi(ChiaveCodice(i)));
    // Each code normalised and described; a code no longer stored warns once and stays.
    for (int i = 0; i < kCodici; ++i) {
        bool Cancel = false;
        ValidaCodice(i, Cancel, true);
    }
}

// Text with anything but digits isn't looked up: it opens the list, which writes the choice into
// the field and calls back here with it. Otherwise the code is brought to its stored form and
// described, and the look-up may set Cancel to keep the user in the field.
void frmParametriFECodiciStandard::ValidaCodice(int i, bool& Cancel, bool inValidazione) {
    Cancel = false;
    QLineEdit* c = txtCodiceIVA[size_t(i)];
    if (mfc::ContieneNonCifre(c->text())) {
        ListaCodici(i, inValidazione);
        return;
    }
    const QString codice = mcr::FormattaCodiceIva(Variant(c->text()));
    // Written only when it differs, since setText moves the cursor to the end and clears the undo
    // history.
    if (codice != c->text()) c->setText(codice);
    ControlloCampo campo(c);
    txtDescrizioneIVA[size_t(i)]->setText(vb::AsText(m_codiciIva->GetDescrizioneIva(Variant(codice), &Cancel, &campo)));
}

// The highlight is taken off while the list is open and put back afterwards. The choice goes
// through ValidaCodice for its description, but the Cancel of that call stays local, so it never
// holds back the validation that opened the list.
void frmParametriFECodiciStandard::ListaCodici(int i, bool inValidazione) {
    QLineEdit* c = txtCodiceIVA[size_t(i)];
    mrc::RipristinaCampo(c);
    const Variant scelta = FormAnagrafica::ListeF4().F4_CodiciIva(Variant(c->text()), Variant(qint16(1)));
    // A list closed without a choice leaves the field empty.
    c->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta).trimmed());
    bool Cancel = false;
    ValidaCodice(i, Cancel, true);
    mrc::EvidenziaCampo(c);
    if (!inValidazione) mfc::ImpostaFocus(c);
}

// Follows the ranges given to the frames in the constructor: field 10 is on the first tab, 11 and
// 27 on the second, 28 on the third.
int frmParametriFECodiciStandard::SchedaDelCodice(int i) const { return i <= 10 ? 0 : i <= 27 ? 1 : 2; }

// Always returns false, so the check can report, move the focus and fail in one statement.
bool frmParametriFECodiciStandard::Rifiuta(int i, const QString& messaggio) {
    Beep();
    MsgBox(messaggio, vbInformation, windowTitle());
    // The field may lie on a tab not shown: that tab first.
    tabStandard->setCurrentIndex(SchedaDelCodice(i));
    mfc::ImpostaFocus(txtCodiceIVA[size_t(i)]);
    return false;
}

// Stops at the first field that doesn't fit. An empty code is accepted for a nature, but not
// beside a rate other than zero.
bool frmParametriFECodiciStandard::Verifica_campi_obbligatori() {
    const auto aliquotaCodice = [this](int i) {
        const QString codice = txtCodiceIVA[size_t(i)]->text().trimmed();
        return codice.isEmpty() ? 0.0 : mcr::ConvertiInDouble(m_codiciIva->GetAliquotaIva(Variant(codice)));
    };
    for (int k = 0; k < kAliquote; ++k) {
        const double aliquota = mcr::ConvertiInDouble(Variant(txtAliquota[size_t(k)]->text()));
        // An empty code counts as rate 0, so a rate of 22 with no code is refused. A rate left
        // empty or at zero skips the check, whatever code stands beside it.
        if (aliquota != 0 && aliquotaCodice(k) != aliquota)
            return Rifiuta(k, QStringLiteral("Per l'aliquota %1 non è stato indicato un codice IVA compatibile").arg(k + 1));
    }
    for (int i = kAliquote; i < kCodici; ++i) {
        const QString codice = txtCodiceIVA[size_t(i)]->text().trimmed();
        if (codice.isEmpty()) continue;
        bool valido;
        if (i <= 27) {
            // Up to field 27 only the code's rate is compared, and it must be zero; the nature
            // recorded on the code isn't looked at.
            valido = aliquotaCodice(i) == 0;
        } else {
            QString base = codice;
            // Field 28 expects 6, field 29 expects 16 and field 37 expects 24. These equal the
            // places, counted from 1, of N6 and N6.1 to N6.9 in the first part of kNature.
            const int attesa = i == 28 ? 6 : 16 + (i - 29);
            valido = m_codiciIva->GetNaturaIVAFatturaPA(base) == attesa;
        }
        if (!valido)
            return Rifiuta(i, QStringLiteral("Per la natura IVA %1 non è stato indicato un codice IVA compatibile")
                                  .arg(QString::fromLatin1(kNature[i - 4].messaggio)));
    }
    return true;
}

// Returns false when a write or the commit fails, after rolling back, so either all the references
// change or none does. A failure to open the transaction is thrown to the caller instead.
bool frmParametriFECodiciStandard::SalvaCodiciStandard() {
    QStringList valori;
    for (int k = 0; k < kAliquote; ++k) {
        const QString a = txtAliquota[size_t(k)]->text().trimmed();
        // An empty rate is stored as empty rather than formatted, so it comes back as an empty
        // field.
        valori << (a.isEmpty() ? QString() : mcr::FormattaNumero(Variant(a), Variant(qint16(2))))
               << txtCodiceIVA[size_t(k)]->text();
    }
    for (int i = kAliquote; i < kCodici; ++i) valori << txtCodiceIVA[size_t(i)]->text();
    const QStringList chiavi = Chiavi();
    // The connection m_riferimenti writes through, so its writes fall inside this transaction.
    const db::ConnectionPtr cn = m_riferimenti->cn;
    cn->BeginTrans();
    try {
        for (int j = 0; j < chiavi.size(); ++j)
            m_riferimenti->SetRiferimentoStandard(Variant(chiavi[j]), Variant(valori[j]));
        cn->CommitTrans();
    } catch (const std::exception&) {
        // A rollback that fails as well, for instance on a lost connection, must not hide the
        // result: the caller still gets false.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        return false;
    }
    return true;
}

void frmParametriFECodiciStandard::Salva() {
    if (!Verifica_campi_obbligatori()) return;
    // If opening the transaction throws, the line that clears the hourglass is skipped; the
    // handler of the toolbar click clears it.
    ui().SetHourglass(true);
    const bool scritto = SalvaCodiciStandard();
    ui().SetHourglass(false);
    if (!scritto) {
        // Nothing was changed: the user's values stay on screen.
        MsgBox(QStringLiteral("Errore durante la scrittura dei parametri."), vbExclamation, windowTitle());
        return;
    }
    Esci();
}

void frmParametriFECodiciStandard::Esci() { close(); }

void frmParametriFECodiciStandard::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the first show only, so a window the user has moved stays where it is when shown
    // again. The size is settled first because the centre depends on it.
    if (m_centrata) return;
    m_centrata = true;
    adjustSize();
    mfc::CentraForm(this);
}

} // namespace ravo::client
