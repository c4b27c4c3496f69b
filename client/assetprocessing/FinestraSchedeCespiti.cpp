// The selection shared by the asset-card and depreciation-plan prints; see FinestraSchedeCespiti.h.
#include "assetprocessing/FinestraSchedeCespiti.h"
#include "assetprocessing/CampiCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace mcs = ravo::modComuniRavo;

// Lays out the box from top to bottom with `r` as the row counter, then wires the events. The two
// combo boxes stay empty here, so InizializzaListe has to run before their positions mean
// anything.
FinestraSchedeCespiti::FinestraSchedeCespiti(const QString& nome, const QString& caption, int righeSopra,
                                             bool f3Categoria, QWidget* parent)
    : FinestraElaborazione(nome, caption, Comando::Stampa, parent),
      m_categorie(std::make_unique<clsCespitiCategorie>()), m_cespiti(std::make_unique<clsCespiti>()),
      m_amm(std::make_unique<clsCespitiAmm>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // The three services share one connection, set before any handler can ask them for a
    // description.
    m_categorie->cn = m_cespiti->cn = m_amm->cn = cn;

    QWidget* s = superficie();
    // Five rows are used here: print kind, category, two assets, nature. With righeSopra = 1 they
    // take rows 1 to 5, and Riga(6) = 360 + 6 * 420 = 2880 is the first free top, so the box is
    // 2940 high and the surface 3120. A new row needs this 5 raised with it.
    const int righe = righeSopra + 5;
    fraSelezioni = dsp::Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 120, 60, 9720,
                                 Riga(righe) + 60);
    int r = righeSopra;
    dsp::Etichetta(QStringLiteral("lblTipoSchede"), QStringLiteral("Tipo stampa"), fraSelezioni, 240, Riga(r));
    cmbTipoSchede = dsp::Lista(QStringLiteral("cmbTipoSchede"), fraSelezioni, kColonnaCampo, Riga(r), 3000);
    ++r;
    QLabel* lblCodiceCategoria = dsp::Etichetta(QStringLiteral("lblCodiceCategoria"), QStringLiteral("Cod. categoria"),
                                                fraSelezioni, 240, Riga(r));
    txtCodiceCategoria = dsp::Testo(QStringLiteral("txtCodiceCategoria"), fraSelezioni, kColonnaCampo, Riga(r), 1500, 10);
    txtDescrizioneCategoria =
        dsp::Testo(QStringLiteral("txtDescrizioneCategoria"), fraSelezioni, 4560, Riga(r), 4920, 100);
    // Kept outside the loop because the captions are made clickable and wired further down, after
    // the fields exist.
    std::array<QLabel*, 2> lblCodiceCespite{};
    for (int i = 0; i < 2; ++i) {
        ++r;
        lblCodiceCespite[size_t(i)] =
            dsp::Etichetta(QStringLiteral("lblCodiceCespite(%1)").arg(i),
                           i == 0 ? QStringLiteral("Da codice cespite") : QStringLiteral("A codice cespite"),
                           fraSelezioni, 240, Riga(r));
        txtCodiceCespite[size_t(i)] = dsp::Testo(QStringLiteral("txtCodiceCespite(%1)").arg(i), fraSelezioni,
                                                 kColonnaCampo, Riga(r), 2520, 23);
        txtDesCespite[size_t(i)] =
            dsp::Testo(QStringLiteral("txtDesCespite(%1)").arg(i), fraSelezioni, 4560, Riga(r), 4920, 255);
    }
    ++r;
    dsp::Etichetta(QStringLiteral("lblNatura"), QStringLiteral("Tipo beni"), fraSelezioni, 240, Riga(r));
    cmbNatura = dsp::Lista(QStringLiteral("cmbNatura"), fraSelezioni, kColonnaCampo, Riga(r), 2000);
    DimensioneSuperficie(9960, Riga(righe) + 240);

    // The descriptions are output only: the checks fill them from the code beside each one.
    for (QLineEdit* d : {txtDescrizioneCategoria, txtDesCespite[0], txtDesCespite[1]}) mfc::DisabilitaControllo(d, false);
    dsp::Collegamento(lblCodiceCategoria);
    for (QLabel* l : lblCodiceCespite) dsp::Collegamento(l);

    // Category: its value remembered on entering, F4 (and a click on its caption) the list.
    const auto listaCategorie = [](const QString& t) {
        return FormAnagrafica::ListeF4().F4_CespitiCategorie(Variant(t), Variant(qint16(1)));
    };
    // One check serves leaving the field, F4 and the click on the caption. The handlers copy these
    // lambdas, since they run long after the constructor's locals are gone.
    const auto valida = [this](bool& c) { validaCategoria(c); };
    eventi()->onGotFocus(txtCodiceCategoria, [this] {
        MsgBar(QStringLiteral(" Codice categoria (F4 = Lista)"), 0);
        mfc::GotFocusMemorizzaValore(txtCodiceCategoria);
    });
    eventi()->onLostFocus(txtCodiceCategoria, [this] { mrc::RipristinaCampo(txtCodiceCategoria); });
    eventi()->onValidate(txtCodiceCategoria, valida);
    eventi()->onKeyDown(txtCodiceCategoria, [this, listaCategorie, valida, f3Categoria](int& KeyCode, int Shift) {
        // With Shift, Ctrl or Alt held the key is left alone, so combinations stay free for other
        // uses.
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            // Zeroing KeyCode marks the key as consumed, after the VB convention; it is done
            // before the list opens.
            KeyCode = 0;
            CampiCespiti::F4(txtCodiceCategoria, listaCategorie, valida);
        } else if (KeyCode == vbkey::vbKeyF3 && f3Categoria) {
            // F3 rewrites the code only; the description waits for the next run of the check.
            KeyCode = 0;
            txtCodiceCategoria->setText(mcr::FormattaCodiceCategoria(Variant(txtCodiceCategoria->text())));
        }
    });
    eventi()->onClick(lblCodiceCategoria, [this, listaCategorie, valida] {
        // The caption can be clicked while its field is disabled, so the click has to test the
        // field itself.
        if (txtCodiceCategoria->isEnabled()) CampiCespiti::F4(txtCodiceCategoria, listaCategorie, valida);
    });

    const auto listaCespiti = [](const QString& t) {
        return FormAnagrafica::ListeF4().F4_Cespiti(Variant(t), Variant(qint16(1)));
    };
    for (int i = 0; i < 2; ++i) {
        // Field and index are captured by value: each pair of handlers keeps its own end of the
        // range, 0 for "from" and 1 for "to", after the loop variable has gone.
        QLineEdit* campo = txtCodiceCespite[size_t(i)];
        const auto validaCesp = [this, i](bool& c) { validaCespite(i, c); };
        eventi()->onGotFocus(campo, [this, campo] {
            MsgBar(QStringLiteral(" Codice cespite (F4 = Lista)"), 0);
            mrc::EvidenziaCampo(campo);
        });
        eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
        eventi()->onValidate(campo, validaCesp);
        eventi()->onKeyDown(campo, [campo, listaCespiti, validaCesp](int& KeyCode, int Shift) {
            if (Shift != 0 || KeyCode != vbkey::vbKeyF4) return;
            KeyCode = 0;
            CampiCespiti::F4(campo, listaCespiti, validaCesp);
        });
        eventi()->onClick(lblCodiceCespite[size_t(i)], [campo, listaCespiti, validaCesp] {
            if (campo->isEnabled()) CampiCespiti::F4(campo, listaCespiti, validaCesp);
        });
    }
    eventi()->onGotFocus(cmbNatura, [this] { MsgBar(QStringLiteral("Indicare lo stato dei cespiti"), 1); });
}

// Defined here because the header only forward-declares the service classes, and unique_ptr needs
// the complete types to delete them.
FinestraSchedeCespiti::~FinestraSchedeCespiti() = default;

// Sizes the window on its first showing only, so that later show events leave a size the user has
// set. The base class handles the event first, and the sizing applies just when the window sits in
// an MDI frame; without a parent the cast gives null and it is skipped.
void FinestraSchedeCespiti::showEvent(QShowEvent* e) {
    const bool prima = !m_mostrata;
    m_mostrata = true;
    FinestraElaborazione::showEvent(e);
    if (prima && qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this, true, true);
}

void FinestraSchedeCespiti::InizializzaListe() {
    // Clearing first lets the method be called again without doubling the entries.
    cmbTipoSchede->clear();
    cmbTipoSchede->addItems({QStringLiteral("Schede fiscali cespiti"), QStringLiteral("Schede civilistiche cespiti")});
    cmbTipoSchede->setCurrentIndex(0);
    cmbNatura->clear();
    // The order is part of the logic: the position goes as a number to the card build, and
    // CondizioniSchede and TestoNatura read 1 as tangible and 2 as intangible. Add new entries at
    // the end.
    cmbNatura->addItems({QStringLiteral("Tutti"), QStringLiteral("Materiali"), QStringLiteral("Immateriali")});
    cmbNatura->setCurrentIndex(0);
}

void FinestraSchedeCespiti::validaCategoria(bool& Cancel) {
    CampiCespiti::ValidaCategoria(txtCodiceCategoria, txtDescrizioneCategoria, *m_categorie, Cancel);
}

void FinestraSchedeCespiti::validaCespite(int indice, bool& Cancel) {
    CampiCespiti::ValidaCespite(txtCodiceCespite[size_t(indice)], txtDesCespite[size_t(indice)], *m_cespiti, Cancel);
}

void FinestraSchedeCespiti::CostruisciSchede() {
    // Lives to the end of the method, so it covers the whole build and is released even if the
    // build throws.
    Clessidra clessidra;
    // The computer's name tags the rows built here. The query must pass the same name to
    // CondizioniSchede as clientName, or it will not find them.
    m_amm->MakeDatiStampaSchedeCespiti(this, mcr::GetNomeComputer2(), *m_cespiti, txtCodiceCategoria->text(),
                                       txtCodiceCespite[0]->text(), txtCodiceCespite[1]->text(),
                                       qint16(cmbNatura->currentIndex()));
}

// Any position other than 1 or 2, including the -1 of a combo box without a selection, reads as
// "Tutti". This agrees with CondizioniSchede, which adds no nature term for those values.
QString FinestraSchedeCespiti::TestoNatura(qint16 naturaPosizione) {
    if (naturaPosizione == 1) return QStringLiteral("Materiale");
    if (naturaPosizione == 2) return QStringLiteral("Immateriale");
    return QStringLiteral("Tutti");
}

QString FinestraSchedeCespiti::OrigineSchede() {
    // The left joins keep a card whose asset or category row is missing. A term on "c" or "k"
    // still drops it, because a comparison with NULL is not true.
    return QStringLiteral("FROM [%1] w LEFT JOIN [Cespiti] c ON c.[CodiceCespite] = w.[CodiceCespite] "
                          "LEFT JOIN [CespitiCategorie] k ON k.[CodiceCategoria] = c.[CodiceCategoria]")
        .arg(clsCespitiAmm::TabellaSchede);
}

// Returns the terms separately and leaves joining them to the caller. The list is never empty,
// since the tag term is always there. For example, no category, a "from" code alone and nature 0
// give two terms: the tag and a ">=" on the asset code.
QStringList FinestraSchedeCespiti::CondizioniSchede(const QString& clientName, const QString& codiceCategoria,
                                                    const QString& daCodiceCespite, const QString& aCodiceCespite,
                                                    qint16 naturaPosizione) {
    const auto testo = [](const QString& t) { return mcs::TestoSQL(Variant(t)); };
    QStringList c;
    c << QStringLiteral("(w.[ClientName] = %1)").arg(testo(clientName));
    if (!codiceCategoria.isEmpty()) c << QStringLiteral("(c.[CodiceCategoria] = %1)").arg(testo(codiceCategoria));
    // An empty end leaves the range open on that side, and two empty ends add no term. Both codes
    // go into a single arg call, which substitutes in one pass, so a "%2" inside the first code is
    // not taken for the second's place.
    if (!daCodiceCespite.isEmpty() && !aCodiceCespite.isEmpty())
        c << QStringLiteral("(w.[CodiceCespite] BETWEEN %1 AND %2)").arg(testo(daCodiceCespite), testo(aCodiceCespite));
    else if (!daCodiceCespite.isEmpty())
        c << QStringLiteral("(w.[CodiceCespite] >= %1)").arg(testo(daCodiceCespite));
    else if (!aCodiceCespite.isEmpty())
        c << QStringLiteral("(w.[CodiceCespite] <= %1)").arg(testo(aCodiceCespite));
    // The stored value is one less than the position, because position 0 is taken by "Tutti":
    // position 1 looks for 0 and position 2 for 1.
    if (naturaPosizione == 1) c << QStringLiteral("(k.[IndNatura] = 0)");
    else if (naturaPosizione == 2) c << QStringLiteral("(k.[IndNatura] = 1)");
    return c;
}

// Works from the codes passed in and looks the descriptions up again instead of copying the
// window's description fields, so the header agrees with the codes given to it. The caller should
// pass the same codes it gave to the query.
void FinestraSchedeCespiti::ImpostaSegnaposti(clsKelmo& k, const QString& codiceCategoria,
                                              const QString& daCodiceCespite, const QString& aCodiceCespite,
                                              qint16 naturaPosizione) {
    k.SetTestoParametro(QStringLiteral("@codicecategoria"), codiceCategoria);
    k.SetTestoParametro(QStringLiteral("@descategoria"),
                        vb::AsText(m_categorie->GetDescrizioneCategoria(Variant(codiceCategoria))));
    k.SetTestoParametro(QStringLiteral("@dacodicecespite"), daCodiceCespite);
    k.SetTestoParametro(QStringLiteral("@dadescespite"),
                        vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(daCodiceCespite))));
    k.SetTestoParametro(QStringLiteral("@acodicecespite"), aCodiceCespite);
    k.SetTestoParametro(QStringLiteral("@adescespite"),
                        vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(aCodiceCespite))));
    k.SetTestoParametro(QStringLiteral("@desnatura"), TestoNatura(naturaPosizione));
}

void FinestraSchedeCespiti::Mostra(clsKelmo& k) {
    // Set here, just before the report opens, so the windows that print through Mostra need not do
    // it themselves.
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso(QStringLiteral("  -  P.IVA: ")));
    MainFrame* main = mainFrame();
    // Without a main frame the report falls back on this widget's own top-level window.
    k.ShowReport(main ? main->widget() : window());
}

} // namespace ravo::client
