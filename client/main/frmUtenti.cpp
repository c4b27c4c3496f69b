#include "frmUtenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/LunghezzaMassima.h"
#include "core/clsDB.h"
#include "core/clsUtenti.h"
#include "db/Recordset.h"
#include "frmMainMenu.h"
#include "modRavoClientAzienda.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ravo {

namespace mrc = client::modRavoClient;
namespace mcr = client::modComuniRavo;

namespace {

const QString kSupervisore = QStringLiteral("Supervisore");
const QStringList kStati = {QStringLiteral("Abilitato"), QStringLiteral("Disabilitato"), QStringLiteral("Nascosto")};

void centra(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->geometry().center() - w->rect().center());
}

QStatusBar* barraStato(QWidget* parent) {
    auto* sb = new QStatusBar(parent);
    sb->setObjectName(QStringLiteral("stbStato"));
    sb->setSizeGripEnabled(false);
    return sb;
}

void msgBar(QStatusBar* sb, const QString& rsMsg, int rPauseFlag) {
    sb->showMessage(mrc::TestoMsgBar(rsMsg, rPauseFlag));
}

// The state column is edited through a drop-down list.
class StatoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->addItems(kStati);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

void fontGriglia(QWidget* g, int punti) {
    QFont f(QStringLiteral("Liberation Sans Narrow"));
    if (punti > 0) f.setPointSize(punti);
    g->setFont(f);
}


// Runs `lavoro` in one transaction under the hourglass; an error is undone whole
// and reported with the window's title. False when it failed.
bool inUnaTransazione(const db::ConnectionPtr& cn, const QString& titolo, const std::function<void()>& lavoro) {
    ui().SetHourglass(true);
    try {
        cn->BeginTrans();
        lavoro();
        cn->CommitTrans();
    } catch (const RuntimeError& e) {
        try {
            if (cn->TransactionLevel() > 0) cn->RollbackTrans();
        } catch (const RuntimeError&) {
        }
        ui().SetHourglass(false);
        Beep();
        MsgBox(TestoErrore(e, QStringLiteral("\r")), vbCritical, titolo);
        return false;
    }
    ui().SetHourglass(false);
    return true;
}
} // namespace

// ---- GrigliaUtenti ----

QString GrigliaUtenti::TextMatrix(int row, int col) const {
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void GrigliaUtenti::setTextMatrix(int row, int col, const QString& text) {
    if (row == 0) {
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* it = item(row - 1, col)) it->setText(text);
    else setItem(row - 1, col, new QTableWidgetItem(text));
}

void GrigliaUtenti::CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
    if (editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// ---- frmUtentiUtente ----

frmUtentiUtente::frmUtentiUtente(QWidget* parent) : QDialog(parent), m_utenti(std::make_unique<clsUtenti>()) {
    setObjectName(QStringLiteral("frmUtentiUtente"));
    setWindowTitle(QStringLiteral("Utente"));
    mrc::ImpostaConnessione(*m_utenti, *mrc::objDB);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Sa&lva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci dalla maschera"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuAbilitaTutto"), QStringLiteral("Abilita tutto"));
    b->addTool(QStringLiteral("mnuDisabilitaTutto"), QStringLiteral("Disabilita tutto"));
    b->addTool(QStringLiteral("mnuNascondiTutto"), QStringLiteral("Nascondi tutto"));
    for (const char* t : {"mnuAbilitaTutto", "mnuDisabilitaTutto", "mnuNascondiTutto"})
        b->Tool(QLatin1String(t))->setVisible(false);
    b->Tool(0)->setPicture(style()->standardIcon(QStyle::SP_DialogSaveButton));
    b->Tool(1)->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* groupBox1 = new QGroupBox(this);
    groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(groupBox1);
    txtUtente = new QLineEdit(groupBox1);
    txtUtente->setObjectName(QStringLiteral("txtUtente"));
    client::ImpostaMaxLength(txtUtente, 25);
    txtPwd = new QLineEdit(groupBox1);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtConfermaPwd = new QLineEdit(groupBox1);
    txtConfermaPwd->setObjectName(QStringLiteral("txtConfermaPwd"));
    for (QLineEdit* e : {txtPwd, txtConfermaPwd}) {
        client::ImpostaMaxLength(e, 14);
        e->setEchoMode(QLineEdit::Password);
    }
    form->addRow(QStringLiteral("Nome"), txtUtente);
    form->addRow(QStringLiteral("Password"), txtPwd);
    form->addRow(QStringLiteral("Conferma pwd"), txtConfermaPwd);
    for (QLineEdit* e : {txtUtente, txtPwd, txtConfermaPwd}) {
        mrc::EvidenziaSuFocus(e);
        connect(e, &QLineEdit::textChanged, this, [this] { m_modificato = true; });
    }

    gbVociMenu = new QGroupBox(this);
    gbVociMenu->setObjectName(QStringLiteral("gbVociMenu"));
    auto* gv = new QVBoxLayout(gbVociMenu);
    vsVoci = new GrigliaUtenti(gbVociMenu);
    vsVoci->setObjectName(QStringLiteral("vsVoci"));
    fontGriglia(vsVoci, 8);
    vsVoci->setItemDelegateForColumn(4, new StatoDelegate(vsVoci));
    vsVoci->verticalHeader()->setVisible(false);
    vsVoci->setSelectionBehavior(QAbstractItemView::SelectRows);
    gv->addWidget(vsVoci);

    stbStato = barraStato(this);
    acbControlli->attach(static_cast<QWidget*>(this));
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->insertWidget(1, groupBox1);
    lay->insertWidget(2, gbVociMenu, 1);
    lay->addWidget(stbStato);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuSalva")) Ok();
        else if (n == QLatin1String("mnuEsci")) esci();
        else if (n == QLatin1String("mnuAbilitaTutto")) impostaTutti(kStati[0]);
        else if (n == QLatin1String("mnuDisabilitaTutto")) impostaTutti(kStati[1]);
        else if (n == QLatin1String("mnuNascondiTutto")) impostaTutti(kStati[2]);
    });

    // Load.
    MsgBar(QStringLiteral(" Pronto"), 0);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    resize(760, 560);
    centra(this);
    Init_Griglie();
    AbilitaModificaVoci(false);
    m_modificato = false;
}

frmUtentiUtente::~frmUtentiUtente() = default;

void frmUtentiUtente::MsgBar(const QString& rsMsg, int rPauseFlag) { msgBar(stbStato, rsMsg, rPauseFlag); }

void frmUtentiUtente::Init_Griglie() {
    vsVoci->clear();
    vsVoci->setRowCount(0);
    vsVoci->setColumnCount(5);
    vsVoci->setHorizontalHeaderLabels(
        {QStringLiteral("BandName"), QStringLiteral("ToolName"), QStringLiteral("Banda"), QStringLiteral("Voce menu"),
         QStringLiteral("Stato")});
    for (int c = 0; c < 4; ++c) vsVoci->setColumnWidth(c, mrc::TwipInPixel(1200));
    vsVoci->horizontalHeader()->setStretchLastSection(true);
}

void frmUtentiUtente::AbilitaModificaVoci(bool on) {
    vsVoci->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                     QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    for (const char* t : {"mnuAbilitaTutto", "mnuDisabilitaTutto", "mnuNascondiTutto"})
        acbControlli->Tool(QStringLiteral("tlbStandard"), QLatin1String(t))->setVisible(on);
    acbControlli->RecalcLayout();
}

void frmUtentiUtente::CaricaListaBande() {
    vsVoci->setUpdatesEnabled(false);
    for (const frmMainMenu::BandDef& b : frmMainMenu::Bande()) CaricaListaVociTools(b.name, b.caption);
    // The names and captions shown whole: the grid scrolls sideways instead.
    for (int c = 0; c < 4; ++c) vsVoci->resizeColumnToContents(c);
    vsVoci->setUpdatesEnabled(true);
}

void frmUtentiUtente::CaricaListaVociTools(const QString& bandName, const QString& bandCaption) {
    for (const frmMainMenu::BandDef& b : frmMainMenu::Bande()) {
        if (b.name != bandName) continue;
        if (b.type == BandType::StatusBar) return;
        QString precedente;
        for (const frmMainMenu::ToolDef& t : b.tools) {
            if (t.name == QLatin1String("|")) continue;
            const qint16 stato =
                m_utenti->GetStatoVoceMenu(Variant(txtUtente->text()), Variant(bandName), Variant(t.name));
            const QString testo = stato >= 0 && stato <= 2 ? kStati[stato] : precedente;
            precedente = testo;
            const int r = vsVoci->rowCount();
            vsVoci->insertRow(r);
            // The item as the menu shows it: the marks of its letter are not text.
            QString voce = t.caption;
            voce.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
            const QString cells[5] = {bandName, t.name, bandCaption, voce, testo};
            for (int c = 0; c < 5; ++c) vsVoci->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        return;
    }
}

void frmUtentiUtente::impostaTutti(const QString& stato) {
    vsVoci->CommitEdit();
    for (int r = 1; r < vsVoci->Rows(); ++r) vsVoci->setTextMatrix(r, 4, stato);
    m_modificato = true;
}

bool frmUtentiUtente::Ok() {
    vsVoci->CommitEdit();
    const int stile = vbExclamation;
    if (txtUtente->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Il nome utente è un campo obbligatorio."), stile, windowTitle());
        if (txtUtente->isEnabled()) txtUtente->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (nuovoUtente && m_utenti->ExistsUtente(Variant(txtUtente->text()))) {
        Beep();
        MsgBox(QStringLiteral("Attenzione il nome assegnato al nuovo utente è già in uso."), stile, windowTitle());
        txtUtente->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (txtConfermaPwd->text() != txtPwd->text()) {
        Beep();
        MsgBox(QStringLiteral("Attenzione la password e il campo di conferma password non coincidono."), stile,
               windowTitle());
        txtPwd->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!Salva_Record()) return false;
    premutoOk = true;
    NomeUtente = txtUtente->text();
    m_chiusuraConfermata = true;
    accept();
    return true;
}

bool frmUtentiUtente::Salva_Record() {
    const Variant nome(txtUtente->text());
    // The user row and its rights change together: a failure half-way must not leave
    // a user with part of the rights deleted.
    if (!inUnaTransazione(m_utenti->cn, windowTitle(), [&] {
            if (nuovoUtente || !txtPwd->text().isEmpty() || !txtConfermaPwd->text().isEmpty())
                m_utenti->Salva_Record(nome, Variant(txtPwd->text()),
                                       Variant(mrc::HandleFinestra(this)), Variant(qint32(0)));
            if (vsVoci->isEnabled()) {
                m_utenti->DeleteUtenteAutorizzazioni(nome);
                for (int r = 1; r < vsVoci->Rows(); ++r) {
                    const QString s = vsVoci->TextMatrix(r, 4);
                    const qint16 stato = s == kStati[1] ? 1 : s == kStati[2] ? 2 : 0;
                    m_utenti->SalvaRecordUtenteAutorizzazioni(nome, Variant(vsVoci->TextMatrix(r, 0)),
                                                              Variant(vsVoci->TextMatrix(r, 1)), Variant(stato));
                }
            }
        }))
        return false;
    m_modificato = false;
    return true;
}

void frmUtentiUtente::esci() {
    m_modificato = false;
    m_chiusuraConfermata = true;
    QDialog::reject();
}

void frmUtentiUtente::reject() {
    // Close box and Esc: ask when the fields were changed.
    if (m_chiusuraConfermata || !m_modificato) {
        QDialog::reject();
        return;
    }
    Beep();
    const MsgBoxResult r = MsgBox(QStringLiteral("I dati sono stati modificati.\rVuoi salvare?"),
                                  vbYesNoCancel + vbQuestion, windowTitle());
    if (r == vbYes) Ok();
    else if (r == vbNo) QDialog::reject();
}

void frmUtentiUtente::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!vsVoci->InModifica()) Ok();
        return;
    }
    QDialog::keyPressEvent(e); // Esc: reject()
}

// ---- frmUtenti ----

frmUtenti::frmUtenti(QWidget* parent) : QDialog(parent), m_utenti(std::make_unique<clsUtenti>()) {
    setObjectName(QStringLiteral("frmUtenti"));
    setWindowTitle(QStringLiteral("Gestione utenti"));
    mrc::ImpostaConnessione(*m_utenti, *mrc::objDB);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("Ok"), QStringLiteral("Salva i dati"))
        ->setPicture(style()->standardIcon(QStyle::SP_DialogOkButton));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuNuovo"), QStringLiteral("Nuovo utente"))
        ->setPicture(style()->standardIcon(QStyle::SP_FileIcon));
    b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("Modifica utente"))
        ->setPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("Elimina utente"))
        ->setPicture(style()->standardIcon(QStyle::SP_TrashIcon));

    fraUtenti = new QGroupBox(this);
    fraUtenti->setObjectName(QStringLiteral("fraUtenti"));
    auto* fv = new QVBoxLayout(fraUtenti);
    vsGriglia = new GrigliaUtenti(fraUtenti);
    vsGriglia->setObjectName(QStringLiteral("vsGriglia"));
    fontGriglia(vsGriglia, 0);
    vsGriglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsGriglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsGriglia->setSelectionMode(QAbstractItemView::SingleSelection);
    vsGriglia->verticalHeader()->setVisible(false);
    fv->addWidget(vsGriglia);
    stbStato = barraStato(this);
    acbControlli->attach(static_cast<QWidget*>(this));
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->insertWidget(1, fraUtenti, 1);
    lay->addWidget(stbStato);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuOk")) Ok();
        else if (n == QLatin1String("mnuNuovo")) mnuNuovo();
        else if (n == QLatin1String("mnuModifica")) mnuModifica();
        else if (n == QLatin1String("mnuElimina")) mnuElimina();
    });
    connect(vsGriglia, &QTableWidget::cellDoubleClicked, this, [this] { mnuModifica(); });

    // Load.
    MsgBar(QStringLiteral(" Pronto"), 0);
    resize(560, 440);
    centra(this);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    Init_Griglie();
    Localizza_Record(vsGriglia);
    for (int r = 1; r < vsGriglia->Rows(); ++r)
        if (vsGriglia->TextMatrix(r, 0) == mrc::UtenteCollegato) vsGriglia->selectRow(r - 1);
    fraUtenti->setTitle(QStringLiteral("Utenti per l'azienda: ") + mrc::CodiceAziendaAttiva);
}

frmUtenti::~frmUtenti() = default;

void frmUtenti::MsgBar(const QString& rsMsg, int rPauseFlag) { msgBar(stbStato, rsMsg, rPauseFlag); }

void frmUtenti::Init_Griglie() {
    vsGriglia->clear();
    vsGriglia->setRowCount(0);
    vsGriglia->setColumnCount(1);
    vsGriglia->setHorizontalHeaderLabels({QStringLiteral("Utente")});
    vsGriglia->setColumnWidth(0, mrc::TwipInPixel(2500));
}

void frmUtenti::Localizza_Record(GrigliaUtenti* griglia) {
    m_utenti->Verifica_Crea_Supervisore();
    db::Recordset T;
    if (!m_utenti->LocalizzaTuttiRecord(T)) return;
    while (!T.Eof()) {
        const QString nome =
            vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("username")), QString()));
        if (!nome.isEmpty()) {
            const int r = griglia->rowCount();
            griglia->insertRow(r);
            griglia->setItem(r, 0, new QTableWidgetItem(nome));
        }
        T.MoveNext();
    }
}

void frmUtenti::Ok() { accept(); }

void frmUtenti::mnuNuovo() {
    if (mrc::UtenteCollegato != kSupervisore) {
        Beep();
        MsgBox(QStringLiteral("Non si dispone dei diritti per l'aggiunta utenti."), vbExclamation, windowTitle());
        return;
    }
    ui().SetHourglass(true);
    frmUtentiUtente f(this);
    f.txtUtente->setEnabled(true);
    f.txtPwd->setEnabled(true);
    f.txtConfermaPwd->setEnabled(true);
    f.nuovoUtente = true;
    f.CaricaListaBande();
    f.AbilitaModificaVoci(true);
    f.AzzeraModificato();
    ui().SetHourglass(false);
    f.exec();
    if (f.premutoOk) {
        const int r = vsGriglia->rowCount();
        vsGriglia->insertRow(r);
        vsGriglia->setItem(r, 0, new QTableWidgetItem(f.NomeUtente));
        vsGriglia->selectRow(r);
    }
}

void frmUtenti::mnuModifica() {
    if (vsGriglia->Row() < 1) {
        Beep();
        MsgBox(QStringLiteral("Selezionare l'utente da modificare."), vbExclamation, windowTitle());
        return;
    }
    const QString nome = vsGriglia->TextMatrix(vsGriglia->Row(), 0);
    if (nome != mrc::UtenteCollegato && mrc::UtenteCollegato != kSupervisore) {
        Beep();
        MsgBox(QStringLiteral("E' consentito variare solo le proprietà del proprio utente, impossibile continuare."),
               vbExclamation, windowTitle());
        return;
    }
    ui().SetHourglass(true);
    frmUtentiUtente f(this);
    f.txtUtente->setText(nome);
    f.txtUtente->setReadOnly(true);
    f.txtUtente->setEnabled(false);
    mrc::RipristinaCampo(f.txtUtente);
    f.txtPwd->clear();
    f.txtConfermaPwd->clear();
    if (mrc::UtenteCollegato != kSupervisore) {
        f.vsVoci->setEnabled(false);
    } else {
        f.vsVoci->setEnabled(true);
        f.CaricaListaBande();
        f.AbilitaModificaVoci(true);
    }
    f.AzzeraModificato();
    ui().SetHourglass(false);
    f.exec();
    if (f.premutoOk) vsGriglia->setTextMatrix(vsGriglia->Row(), 0, f.NomeUtente);
}

void frmUtenti::mnuElimina() {
    if (mrc::UtenteCollegato != kSupervisore) {
        Beep();
        MsgBox(QStringLiteral("Non si dispone dei diritti per l'eliminazione degli utenti."), vbExclamation,
               windowTitle());
        return;
    }
    if (vsGriglia->Row() < 1) {
        Beep();
        MsgBox(QStringLiteral("Selezionare l'utente da cancellare."), vbExclamation, windowTitle());
        return;
    }
    const int row = vsGriglia->Row();
    const QString nome = vsGriglia->TextMatrix(row, 0);
    if (nome == kSupervisore) {
        Beep();
        MsgBox(QStringLiteral("L'utente Supervisore non può essere cancellato."), vbExclamation, windowTitle());
        return;
    }
    Beep();
    if (MsgBox(QStringLiteral("Sei sicuro di voler procedere alla cancellazione dell'utente ") + nome +
                   QStringLiteral(" e delle sue autorizzazioni?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // A failing delete is reported here and undone whole: the user keeps the row and
    // the rights it had (an error let through would end the program).
    if (!inUnaTransazione(m_utenti->cn, windowTitle(), [&] {
            m_utenti->DeleteUtente(Variant(nome));
            m_utenti->DeleteUtenteAutorizzazioni(Variant(nome));
        }))
        return;
    vsGriglia->removeRow(row - 1);
}

void frmUtenti::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Ok();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ravo
