#include "frmManipolazioneDocumenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

const QString frmManipolazioneDocumenti::kTestata =
    QStringLiteral("Numero         Data       Controparte                    Gener.Scad.  Contabil.");

namespace {

// The invoice of a line, kept beside its text: the 6-character columns of the
// line would name another invoice for a longer number or series.
enum Ruolo { RuoloNumero = Qt::UserRole, RuoloSerie, RuoloData };

const int kPosGenerato = 66, kPosElaborata = 77; // 0-based positions 67 and 78


QString Campo(const QString& t, int larghezza) { return t.leftJustified(larghezza, QLatin1Char(' '), true); }

} // namespace

frmManipolazioneDocumenti::frmManipolazioneDocumenti(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManipolazioneDocumenti"));
    setWindowTitle(QStringLiteral("Manipolazione documenti"));
    setModal(true);

    objElaboraFatture = std::make_unique<clsElaboraFatture>();
    objElaboraFatture->cn = modRavoClient::ConnessioneAziendaAttiva();

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuVariaGenScad"), QStringLiteral("&Varia Gen.Scad."));
    b->addTool(QStringLiteral("mnuVariaElaborata"), QStringLiteral("V&aria Contabilizz."));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"));

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSize(9);

    auto* v = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Tipo documento"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbTipoDocumento = new QComboBox(this);
    cmbTipoDocumento->setObjectName(QStringLiteral("cmbTipoDocumento"));
    cmbTipoDocumento->setMinimumContentsLength(20);
    riga->addWidget(Label1);
    riga->addWidget(cmbTipoDocumento);
    riga->addStretch(1);
    v->addLayout(riga);

    lstDocumenti = new QListWidget(this);
    lstDocumenti->setObjectName(QStringLiteral("lstDocumenti"));
    lstDocumenti->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDocumenti->setFont(fisso);
    lblTestata = new QLabel(this);
    lblTestata->setObjectName(QStringLiteral("lblTestata"));
    lblTestata->setFont(fisso);
    // The heading stands over the list's text: the list's frame and item margin.
    const int rientro = lstDocumenti->frameWidth() + lstDocumenti->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    lblTestata->setIndent(rientro);
    v->addWidget(lblTestata);
    v->addWidget(lstDocumenti, 1);
    const QFontMetrics fm(fisso);
    lstDocumenti->setMinimumSize(fm.horizontalAdvance(QString(80, QLatin1Char('0'))) + 2 * rientro +
                                     lstDocumenti->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8,
                                 fm.lineSpacing() * 16);

    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);

    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuEsci")) {
            close();
            return;
        }
        QPointer<QWidget> attivo = QApplication::focusWidget();
        if (!fe->ValidateActiveControl()) return;
        if (n == QLatin1String("mnuVariaGenScad")) VariaStatoGeneratoScadenze();
        else if (n == QLatin1String("mnuVariaElaborata")) VariaStatoElaborata();
        if (attivo) mfc::EvidenziaControllo(attivo);
    });
    connect(cmbTipoDocumento, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0) CaricaFatture();
    });
    InitCombo();
}

frmManipolazioneDocumenti::~frmManipolazioneDocumenti() = default;

void frmManipolazioneDocumenti::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_centrata) return;
    m_centrata = true;
    mfc::CentraForm(this);
}

void frmManipolazioneDocumenti::InitCombo() {
    cmbTipoDocumento->clear();
    cmbTipoDocumento->addItem(QStringLiteral("Fatture"));
    // addItem on the empty list already chose it (and loaded the list).
    if (cmbTipoDocumento->currentIndex() != 0) cmbTipoDocumento->setCurrentIndex(0);
}

QString frmManipolazioneDocumenti::RigaFattura(db::Recordset& T) {
    const QString serie = vb::AsText(T["Serie"]).trimmed();
    const Variant data = T["Data"];
    const QString cliente = vb::AsText(T["Codice Cliente"]) + QLatin1Char(' ') + vb::AsText(T["Ragione Sociale"]);
    const bool stampata = vb::AsText(T["Stampata"]) == QLatin1String("1");
    const Variant elaborata = T["Elaborata"];
    const bool contabilizzata = !elaborata.isNull() && !elaborata.isEmpty() && vb::CBool(elaborata);
    return mcr::AllineaADestra(vb::AsText(T["Numero"]), 6) + (serie.isEmpty() ? QStringLiteral(" ") : QStringLiteral("/")) +
           mcr::AllineaASinistra(serie, 6) + QLatin1Char(' ') +
           Campo(data.isNull() || data.isEmpty() ? QString() : vb::Format(data, QStringLiteral("dd/mm/yyyy")), 10) +
           QLatin1Char(' ') + Campo(cliente, 40) + QLatin1Char(' ') +
           Campo(stampata ? QStringLiteral("1") : QStringLiteral("0"), 10) + QLatin1Char(' ') +
           (contabilizzata ? QLatin1Char('1') : QLatin1Char('0'));
}

void frmManipolazioneDocumenti::CaricaFatture() {
    lstDocumenti->clear();
    lblTestata->setText(kTestata);
    Clessidra clessidra;
    db::Recordset T;
    if (!objElaboraFatture->LocalizzaTuttiRecordFatture(T)) return;
    for (; !T.Eof(); T.MoveNext()) {
        auto* item = new QListWidgetItem(RigaFattura(T), lstDocumenti);
        const Variant numero = T["Numero"], data = T["Data"];
        item->setData(RuoloNumero, numero.isNull() || numero.isEmpty() ? QVariant() : QVariant(vb::CLng(numero)));
        item->setData(RuoloSerie, vb::AsText(T["Serie"]).trimmed());
        item->setData(RuoloData, data.isNull() || data.isEmpty() ? QVariant() : QVariant(vb::DateValue(data).date()));
    }
    T.Close();
}

void frmManipolazioneDocumenti::VariaStatoGeneratoScadenze() { variaStato(true); }

void frmManipolazioneDocumenti::VariaStatoElaborata() { variaStato(false); }

void frmManipolazioneDocumenti::variaStato(bool generato) {
    QListWidgetItem* item = lstDocumenti->currentItem();
    if (!item || !item->isSelected()) return;
    const QVariant n = item->data(RuoloNumero), d = item->data(RuoloData);
    const QString serie = item->data(RuoloSerie).toString();
    const Variant numero = n.isValid() ? Variant(qint32(n.toInt())) : Variant(QString());
    // A missing date matches only the invoices without one.
    const Variant data = d.isValid() ? Variant(QDateTime(d.toDate(), QTime(0, 0))) : Variant::null();
    const QString domanda = QStringLiteral("Fattura n. ") + (n.isValid() ? QString::number(n.toInt()) : QString()) +
                            (serie.isEmpty() ? QString() : QStringLiteral("/") + serie) + QStringLiteral(" del ") +
                            (d.isValid() ? d.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString()) +
                            QStringLiteral("\r\n\r\n") +
                            (generato ? QStringLiteral("Generato scadenze?") : QStringLiteral("Fattura contabilizzata?"));
    const MsgBoxResult r = MsgBox(domanda, vbYesNoCancel + vbQuestion, windowTitle());
    if (r == vbCancel) return;
    const bool stato = r == vbYes;
    const QString tabella = QStringLiteral("Fatture");
    bool fatto = false;
    {
        Clessidra clessidra;
        fatto = generato ? objElaboraFatture->Aggiorna_Campo_Generato_Scadenze(tabella, numero, Variant(serie), stato, data)
                         : objElaboraFatture->Aggiorna_Campo_Fattura_Elaborata(tabella, numero, Variant(serie), stato, data);
    }
    // The line shows what is stored: an invoice removed meanwhile keeps its old flag.
    if (!fatto) return;
    QString testo = item->text().leftJustified(kPosElaborata + 1);
    testo[generato ? kPosGenerato : kPosElaborata] = stato ? QLatin1Char('1') : QLatin1Char('0');
    item->setText(testo);
}

} // namespace ravo::client
