#include "modRavoClientFinestre.h"
#include "ActiveBar.h"
#include "EvidenziaUnica.h"
#include "FormRegistry.h"
#include "MainFrame.h"
#include "SelezioneAlClic.h"
#include "db/MemoriaRisultati.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ravo::client {

bool ValoreLinkRestituito = false;

namespace {

QColor daBGR(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

void coloraSfondo(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, daBGR(bgr));
    p.setColor(QPalette::Window, daBGR(bgr));
    w->setPalette(p);
    ColoreCampoImpostato(w, bgr);
}

// The line edit a composite box (amount, number, date) hands its focus to.
QLineEdit* casellaInterna(QWidget* w) {
    auto* e = w ? qobject_cast<QLineEdit*>(w->focusProxy()) : nullptr;
    return e && w->isAncestorOf(e) ? e : nullptr;
}

QString testo(QWidget* w) {
    if (QLineEdit* interna = casellaInterna(w)) w = interna;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return w ? w->property("text").toString() : QString();
}

void impostaTesto(QWidget* w, const QString& t) {
    if (QLineEdit* interna = casellaInterna(w)) w = interna;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
    else if (auto* x = qobject_cast<QTextEdit*>(w)) x->setPlainText(t);
    else if (w) w->setProperty("text", t);
}

// Trims the text without disturbing an unchanged one (no spurious change events).
void trimTesto(QWidget* w) {
    const QString t = testo(w);
    if (t.trimmed() != t) impostaTesto(w, t.trimmed());
}

void selezionaTutto(QWidget* w) {
    if (QLineEdit* interna = casellaInterna(w)) w = interna;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->lineEdit()) c->lineEdit()->selectAll();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->selectAll();
    else if (auto* x = qobject_cast<QTextEdit*>(w)) x->selectAll();
}

class FocusHighlight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) modRavoClient::EvidenziaCampo(static_cast<QWidget*>(o));
        else if (e->type() == QEvent::FocusOut) modRavoClient::RipristinaCampo(static_cast<QWidget*>(o));
        return false;
    }
};

QMdiSubWindow* subWindowOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

// The frame of the MDI area does not follow its window: a window that closes or
// hides itself (its Esci, Chiudi or Ritorno, or while it hands over to another)
// would leave an empty frame behind. This keeps the frame in step: hidden with
// the window, shown again with it, gone once the window is gone.
class CorniceFiglio : public QObject {
public:
    CorniceFiglio(QMdiSubWindow* sub, QWidget* w) : QObject(sub), m_sub(sub), m_w(w) {
        w->installEventFilter(this);
        QObject::connect(w, &QObject::destroyed, this, [this] { rivedi(); }, Qt::QueuedConnection);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_w && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
            if (e->type() == QEvent::Close) m_chiusa = true;
            QMetaObject::invokeMethod(this, [this] { rivedi(); }, Qt::QueuedConnection);
        }
        else if (o == m_w && e->type() == QEvent::Show && m_sub && m_sub->isHidden() && m_nascosta) {
            m_nascosta = false;
            m_sub->show();
        }
        return false;
    }

private:
    void rivedi() {
        if (!m_sub) return;
        if (!m_w) {
            // The window is gone: so is its frame (or it waits hidden to be shown again).
            if (m_sub->testAttribute(Qt::WA_DeleteOnClose)) m_sub->deleteLater();
            else m_sub->hide();
            return;
        }
        const bool chiusa = std::exchange(m_chiusa, false);
        // Minimised or shaded, the frame itself hides the window.
        if (!m_w->isHidden() || m_sub->isHidden() || m_sub->isMinimized() || m_sub->isShaded()) return;
        // Closed by its own command: the frame goes with it.
        if (chiusa && m_sub->testAttribute(Qt::WA_DeleteOnClose)) {
            m_sub->hide();
            m_sub->deleteLater();
            return;
        }
        m_nascosta = true;
        m_sub->hide();
    }

    QPointer<QMdiSubWindow> m_sub;
    QPointer<QWidget> m_w;
    bool m_nascosta = false;
    bool m_chiusa = false;
};

} // namespace

} // namespace ravo::client

namespace ravo::client::modRavoClient {

namespace {

// The drawn font (8 points with Arial's metrics at 96 dpi): width of a character
// averaged over the 52 letters, and line height, in pixels.
constexpr double kLarghezzaDisegno = 6.42;
constexpr double kAltezzaDisegno = 13.0;

} // namespace

QFont FontProgramma() {
    // Arial's metrics (Liberation Sans) at 8 points: the dialog font the layouts expect.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    return f;
}

double ScalaTwip() {
    static QFont misurato;
    static double scala = 0;
    const QFont attuale = QApplication::font();
    if (scala == 0 || !(attuale == misurato)) {
        const QFontMetricsF m(attuale);
        const double larghezza =
            m.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52.0;
        const double fattore = std::max({1.0, larghezza / kLarghezzaDisegno, m.height() / kAltezzaDisegno});
        scala = fattore / 15.0;
        misurato = attuale;
    }
    return scala;
}

int PixelInTwip(int pixels) { return int(std::lround(pixels / ScalaTwip())); }
int TwipInPixel(int twips) { return int(std::lround(twips * ScalaTwip())); }

void DimensionaForm(QWidget* form, bool adattaLarghezza, bool adattaAltezza) {
    QMdiSubWindow* sub = subWindowOf(form);
    QWidget* target = sub ? static_cast<QWidget*>(sub) : form;
    MainFrame* frame = mainFrame();
    // 1-2: cascade from the largest Left and Top of the other normal child windows.
    int maxLeft = 0, maxTop = 0;
    if (frame && frame->mdiArea())
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList()) {
            if (s == sub || s->isMinimized() || s->isMaximized()) continue;
            maxLeft = std::max(maxLeft, PixelInTwip(s->x()));
            maxTop = std::max(maxTop, PixelInTwip(s->y()));
        }
    int left = 50, top = 50;
    if (maxLeft != 0 || maxTop != 0) {
        left = maxLeft + 300;
        top = maxTop + 300;
    }
    target->move(TwipInPixel(left), TwipInPixel(top));
    // 3: only a sizable window (BorderStyle 2 or 5) is sized.
    const QVariant bs = form->property("BorderStyle");
    const int borderStyle = bs.isValid() ? bs.toInt() : 2;
    if (borderStyle != 2 && borderStyle != 5) return;
    const int mainH = frame ? PixelInTwip(frame->widget()->height()) : PixelInTwip(target->height() + 200);
    const int mainW = frame ? PixelInTwip(frame->widget()->width()) : 9870;
    int height = mainH - top - 1650;
    int width = mainW >= 9870 ? 9670 : mainW - left - 350;
    const QList<QScrollArea*> superfici = form->findChildren<QScrollArea*>();
    if (adattaLarghezza)
        for (QScrollArea* s : superfici) {
            const int virtualWidth = s->widget() ? PixelInTwip(s->widget()->width()) : 0;
            if (virtualWidth < width) width = virtualWidth + 500;
        }
    if (adattaAltezza) {
        int barra = 0;
        if (auto* bar = form->findChild<ActiveBar*>(QStringLiteral("acbControlli")))
            if (ActiveBarBand* b = bar->Band(QStringLiteral("tlbStandard")); b && b->ToolCount() > 0)
                barra = b->Tool(0)->Height();
        for (QScrollArea* s : superfici) {
            const int virtualHeight = s->widget() ? PixelInTwip(s->widget()->height()) : 0;
            const int somma = virtualHeight + 700 + barra + 255;
            if (somma < height) height = somma;
        }
    }
    if (width > 0 && height > 0) target->resize(TwipInPixel(width), TwipInPixel(height));
    if (sub && frame && frame->mdiArea()) MostraSuperficieIntera(sub, frame->mdiArea()->viewport()->size());
}

namespace {

// Grows `finestra` (a child window's frame or a window on its own) until what
// `contenuto` holds shows whole, as far as `area` allows: the surfaces whole, and
// at least what the layout asks. The sizes of the frame come from twips and fixed
// allowances for borders and bars; what the surface needs is measured here on the
// window as laid out.
void cresciFinoAlContenuto(QWidget* finestra, QWidget* contenuto, const QSize& area, int alto) {
    for (int passo = 0; passo < 3; ++passo) {
        int dx = 0, dy = 0;
        if (contenuto) {
            const QSize minimo = contenuto->minimumSizeHint().expandedTo(contenuto->minimumSize());
            dx = minimo.width() - contenuto->width();
            dy = minimo.height() - contenuto->height();
        }
        for (QScrollArea* s : finestra->findChildren<QScrollArea*>()) {
            if (!s->widget() || !s->isVisible()) continue;
            dx = std::max(dx, s->widget()->width() - s->viewport()->width());
            dy = std::max(dy, s->widget()->height() - s->viewport()->height());
        }
        // A grid that the window's layout widens shows all its columns.
        for (QTableView* g : finestra->findChildren<QTableView*>()) {
            if (!g->isVisible() || !g->parentWidget() || !g->parentWidget()->layout() ||
                !g->horizontalHeader()->isVisible())
                continue;
            dx = std::max(dx, g->horizontalHeader()->length() - g->viewport()->width());
        }
        if (dx <= 0 && dy <= 0) break;
        const int larghezza = std::min(finestra->width() + std::max(dx, 0), area.width());
        const int altezza = std::min(finestra->height() + std::max(dy, 0), area.height() - std::max(alto, 0));
        if (larghezza == finestra->width() && altezza == finestra->height()) break;
        finestra->resize(larghezza, altezza);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

} // namespace

void MostraSuperficieIntera(QMdiSubWindow* sub, const QSize& area) {
    cresciFinoAlContenuto(sub, sub->widget(), area, sub->y());
    // A window that grew wider stays inside the main window: it moves left; one
    // taller than the room below it is cut to that room (its surface scrolls).
    const int x = std::max(0, std::min(sub->x(), area.width() - sub->width()));
    if (x != sub->x()) sub->move(x, sub->y());
    if (sub->y() >= 0 && sub->y() + sub->height() > area.height() && area.height() - sub->y() > 0)
        sub->resize(sub->width(), area.height() - sub->y());
}

void MostraSuperficieIntera(QWidget* finestra) {
    // The screen's free area less the frame the desktop draws around the window.
    const QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    const QSize area = schermo ? schermo->availableGeometry().size() - QSize(16, 40) : QSize(1024, 700);
    cresciFinoAlContenuto(finestra, finestra, area, 0);
}

void PosizionaAreaClient(QWidget* form, QWidget* areaClient, ActiveBar* barra) {
    (void)form;
    // The window's layout gives the surface the space the bands leave free.
    if (areaClient && !areaClient->parentWidget()->layout()) areaClient->move(0, 0);
    if (barra) barra->RecalcLayout();
}

namespace {
// A tool's keys: the first is told where the tool is pointed at; they work while the
// focus is anywhere in the tool's window, not in the other child windows of the frame.
void AssegnaTasto(QWidget* owner, ActiveBarTool* tool, const QString& caption, const QList<QKeySequence>& tasti) {
    tool->setShortCuts(tasti);
    const QString tasto = tasti.value(0).toString(QKeySequence::NativeText);
    QString senza = caption;
    senza.remove(QLatin1Char('&'));
    const QString suggerimento = tool->ToolTipText().isEmpty() ? senza : tool->ToolTipText();
    if (!tasto.isEmpty() && !suggerimento.contains(tasto))
        tool->setToolTipText(suggerimento + QStringLiteral(" (") + tasto + QLatin1Char(')'));
    tool->action()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (owner && !owner->actions().contains(tool->action())) owner->addAction(tool->action());
}
} // namespace

void ImpostaTastoProprio(ActiveBar* barra, const QString& nome, const QString& caption, const QList<QKeySequence>& tasti) {
    if (!barra) return;
    for (int b = 0; b < barra->BandCount(); ++b) {
        ActiveBarBand* band = barra->Band(b);
        for (int t = 0; t < band->ToolCount(); ++t) {
            ActiveBarTool* tool = band->Tool(t);
            if (tool->IsSeparator() || tool->Name() != nome) continue;
            AssegnaTasto(barra->owner(), tool, caption, tasti);
            tool->setCaption(caption);
        }
    }
    barra->RecalcLayout();
}

namespace {
struct VoceTasto { const char* tool; const char* tasto; QChar lettera; };
constexpr VoceTasto kTastiDelRecord[] = {
        {"mnuPrecedente", "Ctrl+P", u'P'}, {"mnuSuccessivo", "Ctrl+U", u'u'}, {"mnuNuovo", "Ctrl+N", u'N'},
        {"mnuCancella", "Ctrl+E", u'e'},   {"mnuRipristina", "Ctrl+R", u'R'}, {"mnuStampa", "Ctrl+S", u'S'},
        {"mnuRitorno", "Ctrl+T", u't'},    {"mnuDuplica", "Ctrl+D", u'D'},    {"mnuElabAvanzate", "Ctrl+A", u'A'},
        {"mnuElabora", "Ctrl+R", u'r'},    {"mnuEsci", "Ctrl+I", u'i'},       {"mnuOk", "Ctrl+O", u'O'},
        {"mnuChiudi", "Ctrl+H", u'h'},     {"mnuPulisci", "Ctrl+L", u'l'},    {"mnuSalva", "Ctrl+S", u'S'},
        {"mnuAggiungi", "Ctrl+A", u'A'},   {"mnuModifica", "Ctrl+M", u'M'},   {"mnuElimina", "Ctrl+L", u'l'},
        {"mnuAnnulla", "Ctrl+A", u'A'},    {"mnuSalvaRitorna", "Ctrl+S", u'S'},
};
// Set on the window whose bar took the table.
constexpr char kProprietaTasti[] = "ravoTastiDelRecord";
} // namespace

bool TastoDelRecord(const QKeySequence& tasto) {
    if (tasto.count() != 1) return false;
    for (const VoceTasto& v : kTastiDelRecord)
        if (tasto == QKeySequence(QString::fromLatin1(v.tasto))) return true;
    return false;
}

bool FinestraConTastiDelRecord(const QWidget* w) {
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(kProprietaTasti).toBool()) return true;
    return false;
}

void ImpostaScorciatoieTastiera(ActiveBar* barra) {
    if (!barra) return;
    using Voce = VoceTasto;
    const auto& tabella = kTastiDelRecord;
    QWidget* owner = barra->owner();
    if (owner) owner->setProperty(kProprietaTasti, true);
    for (int b = 0; b < barra->BandCount(); ++b) {
        ActiveBarBand* band = barra->Band(b);
        for (int t = 0; t < band->ToolCount(); ++t) {
            ActiveBarTool* tool = band->Tool(t);
            tool->setToolID(QStringLiteral("%1%2").arg(b).arg(t).toInt());
            if (tool->IsSeparator()) continue;
            QString caption = tool->Caption();
            caption.remove(QLatin1Char('&'));
            const Voce* voce = nullptr;
            for (const Voce& v : tabella)
                if (tool->Name() == QLatin1String(v.tool)) voce = &v;
            if (voce) {
                caption.replace(voce->lettera, QStringLiteral("&") + voce->lettera);
                AssegnaTasto(owner, tool, caption, {QKeySequence(QString::fromLatin1(voce->tasto))});
            } else {
                tool->setShortCuts({});
            }
            tool->setCaption(caption);
        }
    }
    barra->RecalcLayout();
}

QWidget* ApriFinestraCollegata(const QString& finestra, QWidget* formPadre, QWidget* controlPadre,
                               const QString& codice, const QString& archivio) {
    if (!FormRegistry::Exists(finestra)) return nullptr;
    ui().SetHourglass(true);
    QWidget* w = FormRegistry::Create(finestra);
    if (w && !archivio.isEmpty()) w->setProperty("Property_ClienteFornitore", archivio);
    auto* link = dynamic_cast<FormLink*>(w);
    if (!link) {
        ui().SetHourglass(false);
        delete w;
        return nullptr;
    }
    ImpostaLink(link, formPadre, controlPadre, link->linkCampoDescrizione(), link->linkCampoCodice(), codice, nullptr,
                QString());
    ui().SetHourglass(false);
    MostraFiglio(w);
    return w;
}

void MostraFiglio(QWidget* w) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    MainFrame* frame = mainFrame();
    if (frame && frame->mdiArea()) {
        QMdiSubWindow* sub = AggiungiFiglio(frame->mdiArea(), w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        MostraNormaleSeFissa(sub);
    }
    w->show();
}

void MostraNormaleSeFissa(QMdiSubWindow* sub) {
    // The area shows a new window maximised while the active one is: a window of
    // fixed size would lose its title bar and fill nothing. It opens normal.
    QWidget* w = sub ? sub->widget() : nullptr;
    if (!w || !sub->isMaximized()) return;
    const bool fissa = w->minimumSize() == w->maximumSize() || w->property("BorderStyle").toInt() == 1 ||
                       w->property("BorderStyle").toInt() == 3;
    if (!fissa) return;
    sub->showNormal();
    DentroArea(sub);
}

void DentroArea(QMdiSubWindow* sub) {
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized()) return;
    const QSize spazio = area->viewport()->size();
    const int x = std::max(0, std::min(sub->x(), spazio.width() - sub->width()));
    const int y = std::max(0, std::min(sub->y(), spazio.height() - sub->height()));
    if (x != sub->x() || y != sub->y()) sub->move(x, y);
}

namespace {

// The area places a new window beside the open ones and the window then takes its
// own size: grown by the program (no button held), it is brought back inside the
// area. The user's own dragging is left alone.
class FiglioDentroArea : public QObject {
public:
    explicit FiglioDentroArea(QMdiSubWindow* sub) : QObject(sub), m_sub(sub) { sub->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_sub && (e->type() == QEvent::Resize || e->type() == QEvent::Show) &&
            QGuiApplication::mouseButtons() == Qt::NoButton)
            DentroArea(m_sub);
        return false;
    }

private:
    QMdiSubWindow* m_sub;
};

} // namespace

QMdiSubWindow* AggiungiFiglio(QMdiArea* area, QWidget* w) {
    // The size the window gave itself: the area's new frame has a size of its own,
    // from which a window grown only to fit its surface shows it to the last pixel.
    const QSize propria = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
    QMdiSubWindow* sub = area->addSubWindow(w);
    if (sub && !sub->property("_corniceSegue").toBool()) {
        sub->setProperty("_corniceSegue", true);
        if (propria.isValid() && !sub->isMaximized()) {
            if (QLayout* l = sub->layout()) l->activate();
            sub->resize((propria + sub->size() - w->size()).boundedTo(area->viewport()->size()));
        }
        new CorniceFiglio(sub, w);
        new FiglioDentroArea(sub);
        // An inquiry or a print may have read a large result: once the window and
        // what it held are gone, the heap gives that memory back.
        QObject::connect(w, &QObject::destroyed, [] { QTimer::singleShot(0, [] { db::RestituisciMemoriaRisultati(); }); });
        // Each frame's menu answers Ctrl+F4 in the whole main window: with two
        // child windows open the key would be ambiguous and close none. The main
        // window closes the active one; the menu keeps the key for itself.
        if (QMenu* menu = sub->systemMenu())
            for (QAction* a : menu->actions())
                if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) a->setShortcutContext(Qt::WidgetShortcut);
        // Restored from maximised, the window comes back whole inside the area.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                         [sub](Qt::WindowStates prima, Qt::WindowStates ora) {
                             if (!(prima & Qt::WindowMaximized) || (ora & (Qt::WindowMaximized | Qt::WindowMinimized)))
                                 return;
                             QMetaObject::invokeMethod(sub, [sub] { DentroArea(sub); }, Qt::QueuedConnection);
                         });
    }
    return sub;
}

void ImpostaLink(FormLink* link, QWidget* formPadre, QWidget* controlPadre, QWidget* controlFocused,
                 QWidget* controlKey1, const QString& textKey1, QWidget* controlKey2, const QString& textKey2) {
    link->LINK_FORMPADRE = formPadre;
    link->LINK_CONTROLPADRE = controlPadre;
    link->LINK_CONTROLFOCUSED = controlFocused;
    link->LINK_FIRSTSHOW = true;
    link->LINK_CONTROLKEY1 = controlKey1;
    link->LINK_TEXTKEY1 = textKey1;
    link->LINK_CONTROLKEY2 = controlKey2;
    link->LINK_TEXTKEY2 = textKey2;
    if (!link->LINK_FORMPADRE) return;
    if (ActiveBar* bar = link->linkToolbar())
        if (ActiveBarTool* r = bar->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))) r->setVisible(true);
    formPadre->setEnabled(false);
    QWidget* w = link->linkWindow();
    w->setWindowTitle(formPadre->windowTitle() + QStringLiteral("->") + w->windowTitle());
    impostaTesto(controlKey1, textKey1);
    if (controlKey2) impostaTesto(controlKey2, textKey2);
}

void FocusPrimoShowLink(FormLink* link) {
    if (link->LINK_FORMPADRE && link->LINK_FIRSTSHOW) {
        link->LINK_FIRSTSHOW = false;
        if (link->LINK_CONTROLFOCUSED) link->LINK_CONTROLFOCUSED->setFocus(Qt::OtherFocusReason);
    }
}

void RestituisciValoreLink(FormLink* link, QWidget* controlKey) {
    if (link->LINK_CONTROLPADRE) impostaTesto(link->LINK_CONTROLPADRE, testo(controlKey));
    ValoreLinkRestituito = true;
    QWidget* w = link->linkWindow();
    if (QMdiSubWindow* sub = subWindowOf(w)) sub->close();
    else w->close();
}

void RiabilitaFormPadre(FormLink* link) {
    if (!link->LINK_FORMPADRE) return;
    QWidget* padre = link->LINK_FORMPADRE;
    padre->setEnabled(true);
    if (QMdiSubWindow* sub = subWindowOf(padre); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    if (link->LINK_CONTROLPADRE) {
        link->LINK_CONTROLPADRE->setEnabled(true);
        link->LINK_CONTROLPADRE->setFocus(Qt::OtherFocusReason);
    }
}

void EvidenziaCampo(QWidget* control) {
    if (!control || qobject_cast<QCheckBox*>(control)) return;
    coloraSfondo(control, ColoreEvidenziato);
    trimTesto(control);
    if (!testo(control).isEmpty()) selezionaTutto(control);
}

void EvidenziaCampoBis(QWidget* control) { EvidenziaCampo(control); }

void RipristinaCampo(QWidget* control) {
    if (!control) return;
    if (!qobject_cast<QCheckBox*>(control))
        coloraSfondo(control, control->isEnabled() ? ColoreEditabile : ColoreSolaLettura);
    trimTesto(control);
}

void EvidenziaSuFocus(QWidget* control) {
    InstallaSelezioneAlClic();
    static FocusHighlight* filtro = new FocusHighlight(qApp);
    control->installEventFilter(filtro);
}

bool NormalizzaData(QLineEdit* box) {
    const QString vuota = QStringLiteral("__/__/____");
    // A masked box's text() drops the place-holders; what it shows keeps them.
    QString t = box->displayText();
    if (t == vuota) return true;
    const int u = int(t.indexOf(QLatin1Char('_')));
    if (u >= 0) t = t.left(u);
    while (t.endsWith(QLatin1Char('/'))) t.chop(1);
    try {
        if (!t.trimmed().isEmpty() && vb::IsDate(Variant(t))) {
            box->setText(vb::Format(Variant(vb::CDate(Variant(t))), QStringLiteral("dd/mm/yyyy")));
            return true;
        }
    } catch (const RuntimeError&) {
    }
    box->setFocus(Qt::OtherFocusReason);
    Beep();
    return false;
}

void ScaricaFormPerNome(const QString& nome) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != nome) continue;
        if (QMdiSubWindow* sub = subWindowOf(w)) sub->close();
        else if (w->isWindow()) w->close();
    }
}

bool ImpostaFontName(QWidget* control, const QString& fontName) {
    if (!control || fontName.trimmed().isEmpty()) return false;
    QFont f = control->font();
    f.setFamily(fontName);
    control->setFont(f);
    return true;
}

void DeselezionaTutto(QTableWidget* grid) {
    const QModelIndexList righe = grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
    for (auto it = righe.crbegin(); it != righe.crend(); ++it)
        grid->selectionModel()->select(*it, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    grid->clearSelection();
}

QString ComponiIndirizzo(const QString& p1, const QString& p2, const QString& p3, const QString& p4,
                         const QString& p5) {
    QString r;
    for (QString p : {p1, p2, p3, p4, p5}) {
        p = p.trimmed();
        if (p.isEmpty()) continue;
        p.replace(QLatin1Char(','), QLatin1Char(' '));
        p.replace(QStringLiteral("  "), QStringLiteral(" "));
        p.replace(QLatin1Char(' '), QLatin1Char('+'));
        r += p + QLatin1Char(',');
    }
    return r;
}

QString GetFormatoNumero(int decimali) {
    if (decimali <= 0) return QStringLiteral("###,###,###,##0");
    return QStringLiteral("###,###,###,##0.") + QString(decimali, QLatin1Char('0'));
}

} // namespace ravo::client::modRavoClient
