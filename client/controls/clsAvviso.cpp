/*
 * Shows a read-only text notice in a dialog and reports whether the user chose to go on. The
 * dialog is created on demand, so its text can be loaded or extended before MostraAvviso shows it.
 * It destroys itself on closing; its finished signal first copies the answer into clsAvviso, where
 * it stays readable.
 */
#include "clsAvviso.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/sqlite/SqliteFile.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextStream>
#include <QVBoxLayout>

namespace ravo {

namespace mrc = client::modRavoClient;

frmAvviso::frmAvviso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAvviso"));
    setWindowTitle(QStringLiteral("Avviso"));
    // Closing destroys the dialog, which turns the QPointer in clsAvviso null.
    setAttribute(Qt::WA_DeleteOnClose);
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuProsegui"), QStringLiteral("Prosegui"), QStringLiteral("Prosegue l'elaborazione"));
    b->addTool(QStringLiteral("mnuArresta"), QStringLiteral("Arresta"), QStringLiteral("Arresta l'elaborazione"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiude l'avviso"));
    txtAvviso = new QPlainTextEdit(this);
    txtAvviso->setObjectName(QStringLiteral("txtAvviso"));
    txtAvviso->setReadOnly(true);
    txtAvviso->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    txtAvviso->setFont(f);
    // The constructor sets no layout itself, so layout() on the next line relies on this call
    // coming first.
    acbControlli->attach(static_cast<QWidget*>(this));
    layout()->addWidget(txtAvviso);
    // Works on the tools already added: mnuChiudi gets Ctrl+H and the caption "C&hiudi", while the
    // other two, absent from its table, get no shortcut.
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        // mnuChiudi matches neither name and leaves the answer as it was.
        if (t->Name() == QLatin1String("mnuProsegui")) Prosegui = true;
        else if (t->Name() == QLatin1String("mnuArresta")) Prosegui = false;
        close();
    });
    resize(640, 480);
}

void frmAvviso::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); } // the layout fills the window

// The dialog has no parent, so it is deleted here; if it has already closed, the pointer is null
// and nothing happens.
clsAvviso::~clsAvviso() { delete m_form.data(); }

frmAvviso* clsAvviso::finestra() {
    // Null before the first use and again after each close, so a later call builds a new, empty
    // window.
    if (!m_form) {
        m_form = new frmAvviso;
        QObject::connect(m_form.data(), &QDialog::finished, m_form.data(),
                         [this, f = m_form.data()] { m_prosegui = f->Prosegui; });
    }
    return m_form;
}

// Reads the live dialog while it exists, then the copy saved on closing.
bool clsAvviso::Prosegui() const { return m_form ? m_form->Prosegui : m_prosegui; }

bool clsAvviso::MostraAvviso(const QString& TitoloAvviso, bool RichiediProsegui, bool Modale,
                             const QVariant& LarghezzaForm, const QVariant& AltezzaForm) {
    ui().SetHourglass(false);
    frmAvviso* f = finestra();
    f->setWindowTitle(TitoloAvviso);
    QSize s = f->size();
    // An omitted size is an invalid QVariant and keeps the current one. At 15 twips per pixel,
    // 9000 twips give 600 pixels.
    if (LarghezzaForm.isValid()) s.setWidth(mrc::TwipInPixel(LarghezzaForm.toInt()));
    if (AltezzaForm.isValid()) s.setHeight(mrc::TwipInPixel(AltezzaForm.toInt()));
    f->resize(s);
    // On a 1920x1080 screen at the origin, a 640x480 dialog goes to (959 - 319, 539 - 239) = (640,
    // 300).
    if (QScreen* sc = QGuiApplication::primaryScreen()) f->move(sc->geometry().center() - f->rect().center());
    if (RichiediProsegui) {
        Beep();
        // Both flags are reset, so closing by the title bar counts as a refusal and an earlier yes
        // is not returned.
        f->Prosegui = false;
        m_prosegui = false;
        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"))->setVisible(false);
        f->acbControlli->RecalcLayout();
        f->exec();
        // exec() has already deleted the dialog, so f must not be read here.
        return m_prosegui;
    }
    f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuProsegui"))->setVisible(false);
    f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuArresta"))->setVisible(false);
    f->acbControlli->RecalcLayout();
    if (Modale) f->exec();
    else f->show();
    return false;
}

void clsAvviso::CaricaFileAvviso(const QString& NomeFile) {
    if (!client::modComuniRavo::EsisteFile(NomeFile)) {
        Beep();
        MsgBox(QStringLiteral("File ") + NomeFile + QStringLiteral(" non trovato."), vbExclamation,
               finestra()->windowTitle());
        return;
    }
    ui().SetHourglass(true);
    QString testo;
    // The one reader: the path may name a file the program holds.
    QByteArray dati;
    // Each line is preceded by a line feed, so "a" and "b" load as "\na\nb". If reading fails, the
    // text stays empty and replaces what the window showed.
    if (db::LeggiFile(NomeFile, dati)) {
        QTextStream in(dati);
        while (!in.atEnd()) testo += QLatin1Char('\n') + in.readLine();
    }
    finestra()->txtAvviso->setPlainText(testo);
    ui().SetHourglass(false);
}

void clsAvviso::AggiungiTestoAvviso(const QString& TestoAvviso) {
    frmAvviso* f = finestra();
    // No separator is added: the caller supplies any line break.
    f->txtAvviso->setPlainText(f->txtAvviso->toPlainText() + TestoAvviso);
}

} // namespace ravo
