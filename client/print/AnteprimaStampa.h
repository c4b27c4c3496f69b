// AnteprimaStampa: what the two preview windows share ("Anteprima di stampa"): the
// toolbar acbControlli with its band tlbStandard, the page and zoom boxes, the page
// commands, printing through the printer dialog, the keys, the layout under the band
// and the modal showing over a given window. frmKelmoAnteprima (drawn documents) and
// frmKelmoReport (reports) differ only where their surface and viewer differ.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;

namespace ravo {
class ActiveBar;
class ActiveBarTool;
}

namespace ravo::client::print {

class PageDocument;
class VistaPagine;

class AnteprimaStampa : public QWidget {
    Q_OBJECT
public:
    ~AnteprimaStampa() override;

    // Prints the whole document after the printer dialog.
    Q_INVOKABLE void Stampa();
    // Fills the page box, the page-count box and the zoom box.
    void AggiornaControlli();
    // Applies the zoom box's text.
    void AggiornaZoom();
    // "###0.00": two decimals, no thousands separator, the decimal comma.
    static QString FormatZoom(double zoom);
    // Fills the zoom list.
    void InitControlli();

    // Shown modally, covering objFormCovering (its place, size and state) or
    // maximised without one; returns when the window is hidden or unloaded.
    void Mostra(QWidget* objFormCovering);

    ActiveBar* acbControlli() const { return m_barra; }
    VistaPagine* vista() const { return m_vista; }

    // The printer dialog: true when the user confirms. The printer comes with its
    // print range set (all pages, or from and to the page on view); the dialog may
    // change it. Tests install one that prints into a PDF file.
    using DialogoStampa = std::function<bool(QPrinter& printer, QWidget* finestra)>;
    static void RegistraDialogoStampa(DialogoStampa dialogo);

Q_SIGNALS:
    void Nascosta();

protected:
    AnteprimaStampa(const QString& nomeFinestra, const QString& nomeVista, bool duePagine);

    void setDocumento(const PageDocument* doc);
    // The zoom a typed number gives on this window's surface or viewer.
    virtual double ZoomDaNumero(double z) const = 0;
    // The zoom as the surface or the viewer reads it back.
    virtual double ZoomLetto() const = 0;
    // A page turned or a zoom changed inside the surface or the viewer.
    virtual void PaginaCambiataDallaVista() = 0;
    void AggiornaTestoZoom();
    // Moves to the first (0), previous (1), next (2) or last (3) page.
    void SpostaPagina(int codice);

    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void StampaPagina();
    void Nascondi();
    void stampaPagine(qint32 primaPagina, qint32 ultimaPagina);
    // The pages as a PDF into the file a printer was set to, through the one writer.
    void stampaSuFile(const PageDocument& doc, const QString& file, qint32 da, qint32 a);
    void eseguiTool(ActiveBarTool* tool);
    void entrataPagina();
    void entrataZoom();
    void posiziona();
    template <class F> void comando(F&& f);

    ActiveBar* m_barra = nullptr;
    VistaPagine* m_vista = nullptr;
    bool m_duePagine = false;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace ravo::client::print
