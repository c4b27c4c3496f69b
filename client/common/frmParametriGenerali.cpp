// The display-settings window; see frmParametriGenerali.h.
#include "common/frmParametriGenerali.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace ravo {

namespace mcr = client::modComuniRavo;

namespace {

// The status-line hints of the fields.
const QString kSuggerimenti[] = {
    QStringLiteral("Indicare se il carattere delle maschere deve essere grassetto."),
    QStringLiteral("Indicare se il carattere delle maschere deve essere corsivo."),
    QStringLiteral("Indicare lo stile del carattere per le maschere."),
    QStringLiteral("Indicare la dimensione del carattere per le maschere."),
};

const QString kMaschere = QStringLiteral("Parametri Maschere");
const QString kGriglie = QStringLiteral("Parametri Griglie");

QSettings impostazioni()
{
    return QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
}

QString leggi(const QString& sezione, const QString& chiave, const QString& def)
{
    QSettings s = impostazioni();
    const QString k = sezione + QLatin1Char('/') + chiave;
    return s.contains(k) ? s.value(k).toString() : def;
}

QGroupBox* gruppo(const QString& titolo, QWidget* parent, const QString& nome, QComboBox*& faccia,
                  QComboBox*& dimensione, QCheckBox*& grassetto, QCheckBox*& corsivo, const QString& suffisso,
                  const QString& lblCarattere, const QString& lblDimensione)
{
    auto* g = new QGroupBox(titolo, parent);
    g->setObjectName(nome);
    auto* l = new QGridLayout(g);
    auto* lc = new QLabel(QStringLiteral("Carattere"), g);
    lc->setObjectName(lblCarattere);
    faccia = new QComboBox(g);
    faccia->setObjectName(QStringLiteral("cmbFontName") + suffisso);
    faccia->setEditable(true);
    auto* ld = new QLabel(QStringLiteral("Dimensione"), g);
    ld->setObjectName(lblDimensione);
    dimensione = new QComboBox(g);
    dimensione->setObjectName(QStringLiteral("cmbFontSize") + suffisso);
    dimensione->setEditable(true);
    grassetto = new QCheckBox(QStringLiteral("Grassetto"), g);
    grassetto->setObjectName(QStringLiteral("chkFontBold") + suffisso);
    corsivo = new QCheckBox(QStringLiteral("Corsivo"), g);
    corsivo->setObjectName(QStringLiteral("chkFontItalic") + suffisso);
    l->addWidget(lc, 0, 0);
    l->addWidget(faccia, 0, 1);
    l->addWidget(ld, 1, 0);
    l->addWidget(dimensione, 1, 1);
    l->addWidget(grassetto, 2, 1);
    l->addWidget(corsivo, 3, 1);
    return g;
}

// The size as the user types it (decimal comma): Ok reads the box in that format, so
// a stored 10,5 shown as "10.5" would come back as 105.
QString testoNumero(const QString& memorizzato)
{
    return mcr::ConvertiInStringa(Variant(mcr::ConvertiInDouble(Variant(memorizzato))));
}

} // namespace

frmParametriGenerali::frmParametriGenerali(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametriGenerali"));
    setWindowTitle(QStringLiteral("Parametri generali"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    acbControlli = new QToolBar(this);
    acbControlli->setObjectName(QStringLiteral("acbControlli"));
    mnuOk = acbControlli->addAction(QStringLiteral("&OK"));
    mnuOk->setObjectName(QStringLiteral("mnuOk"));
    mnuAnnulla = acbControlli->addAction(QStringLiteral("&Annulla"));
    mnuAnnulla->setObjectName(QStringLiteral("mnuAnnulla"));
    // A toolbar's action takes no key from its caption's letter: it is given here.
    mnuOk->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    mnuAnnulla->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    connect(mnuOk, &QAction::triggered, this, &frmParametriGenerali::Ok);
    connect(mnuAnnulla, &QAction::triggered, this, &QDialog::reject);
    v->addWidget(acbControlli);
    v->addWidget(gruppo(QStringLiteral("Caratteri utilizzati nelle maschere"), this, QStringLiteral("fraMaschere"),
                        cmbFontName, cmbFontSize, chkFontBold, chkFontItalic, QString(),
                        QStringLiteral("lblCarattereF"), QStringLiteral("lblDimensioneF")));
    v->addWidget(gruppo(QStringLiteral("Caratteri utilizzati nelle griglie"), this, QStringLiteral("fraGriglie"),
                        cmbFontNameGrid, cmbFontSizeGrid, chkFontBoldGrid, chkFontItalicGrid, QStringLiteral("Grid"),
                        QStringLiteral("Label3"), QStringLiteral("Label2")));
    stbStato = new QStatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->setSizeGripEnabled(false);
    v->addWidget(stbStato);
    // The status line shows its hints whole: the window is at least as wide as the longest.
    int larghezza = 0;
    for (const QString& h : kSuggerimenti) larghezza = std::max(larghezza, stbStato->fontMetrics().horizontalAdvance(h));
    stbStato->setMinimumWidth(larghezza + 24);

    for (QWidget* w : {static_cast<QWidget*>(chkFontBold), static_cast<QWidget*>(chkFontItalic),
                       static_cast<QWidget*>(cmbFontName), static_cast<QWidget*>(cmbFontSize)})
        w->installEventFilter(this);
    cmbFontSize->lineEdit()->installEventFilter(this);
    cmbFontName->lineEdit()->installEventFilter(this);

    CaricaListeCaratteri();
    CaricaImpostazioni();
    MsgBar(QString());
}

void frmParametriGenerali::CaricaListeCaratteri()
{
    const QStringList facce = QFontDatabase::families();
    const QStringList dimensioni = {QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                                    QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                                    QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                                    QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                                    QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    for (QComboBox* c : {cmbFontName, cmbFontNameGrid}) {
        c->addItems(facce);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    for (QComboBox* c : {cmbFontSize, cmbFontSizeGrid}) {
        c->addItems(dimensioni);
        c->setCurrentIndex(0);
    }
}

void frmParametriGenerali::CaricaImpostazioni()
{
    const QString faccia = mcr::EsisteFont(QStringLiteral("Calibri")) ? QStringLiteral("Calibri") : QStringLiteral("Arial");
    auto flag = [](const QString& s) { return mcr::ConvertiInDouble(Variant(s)) == 1; };
    cmbFontName->setEditText(leggi(kMaschere, QStringLiteral("FontName"), faccia));
    cmbFontSize->setEditText(testoNumero(leggi(kMaschere, QStringLiteral("FontSize"), QStringLiteral("9"))));
    chkFontBold->setChecked(flag(leggi(kMaschere, QStringLiteral("FontBold"), QStringLiteral("1"))));
    chkFontItalic->setChecked(flag(leggi(kMaschere, QStringLiteral("FontItalic"), QStringLiteral("0"))));
    cmbFontNameGrid->setEditText(leggi(kGriglie, QStringLiteral("FontName"), faccia));
    cmbFontSizeGrid->setEditText(testoNumero(leggi(kGriglie, QStringLiteral("FontSize"), QStringLiteral("9"))));
    chkFontBoldGrid->setChecked(flag(leggi(kGriglie, QStringLiteral("FontBold"), QStringLiteral("1"))));
    chkFontItalicGrid->setChecked(flag(leggi(kGriglie, QStringLiteral("FontItalic"), QStringLiteral("0"))));
}

void frmParametriGenerali::SalvaImpostazioni()
{
    QSettings s = impostazioni();
    auto scrivi = [&s](const QString& sezione, QComboBox* faccia, QComboBox* dimensione, QCheckBox* grassetto,
                       QCheckBox* corsivo) {
        s.setValue(sezione + QStringLiteral("/FontName"), faccia->currentText());
        s.setValue(sezione + QStringLiteral("/FontSize"),
                   vb::CStr(Variant(mcr::ConvertiInSingle(Variant(dimensione->currentText())))));
        s.setValue(sezione + QStringLiteral("/FontBold"), grassetto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        s.setValue(sezione + QStringLiteral("/FontItalic"), corsivo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    };
    scrivi(kMaschere, cmbFontName, cmbFontSize, chkFontBold, chkFontItalic);
    scrivi(kGriglie, cmbFontNameGrid, cmbFontSizeGrid, chkFontBoldGrid, chkFontItalicGrid);
    s.sync();
}

void frmParametriGenerali::ValidaDimensione()
{
    const QString t = cmbFontSize->currentText();
    if (!vb::IsNumeric(Variant(t)) || mcr::ConvertiInSingle(Variant(t)) < 5)
        cmbFontSize->setEditText(QStringLiteral("5"));
}

void frmParametriGenerali::Ok()
{
    if (cmbFontSize->hasFocus() || cmbFontSize->lineEdit()->hasFocus())
        ValidaDimensione();   // the pending validation of the focused control
    if (mcr::EsisteFont(cmbFontName->currentText())) {
        SalvaImpostazioni();
        mcr::CaricaParametriMaschere();
        accept();
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Selezionare un carattere valido."), vbExclamation, windowTitle());
    cmbFontName->setFocus();
}

void frmParametriGenerali::MsgBar(const QString& testo, int pausa)
{
    stbStato->showMessage(client::modRavoClient::TestoMsgBar(testo, pausa));
    stbStato->repaint();
}

bool frmParametriGenerali::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn) {
        if (obj == chkFontBold)
            MsgBar(kSuggerimenti[0]);
        else if (obj == chkFontItalic)
            MsgBar(kSuggerimenti[1]);
        else if (obj == cmbFontName || obj == cmbFontName->lineEdit())
            MsgBar(kSuggerimenti[2]);
        else if (obj == cmbFontSize || obj == cmbFontSize->lineEdit())
            MsgBar(kSuggerimenti[3]);
    } else if (ev->type() == QEvent::FocusOut && (obj == cmbFontSize || obj == cmbFontSize->lineEdit())) {
        ValidaDimensione();
    }
    return QDialog::eventFilter(obj, ev);
}

void frmParametriGenerali::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        Ok();
        return;
    }
    QDialog::keyPressEvent(ev);   // Esc closes the window without saving
}

} // namespace ravo
