// VistaPagine: the surface of the preview windows. Shows one page of a document of
// the page model (or two side by side) at a zoom, and paints only the pages on view:
// turning or zooming a document of thousands of pages renders one or two pages.
// The user turns pages (Page Up/Down, Control+Home/End, the wheel past a page's
// edge) and zooms (Control+wheel, Control+plus/minus) inside it; those changes are
// notified, changes made through the members are not.
#pragma once
#include <QAbstractScrollArea>

namespace ravo::client::print {

class PageDocument;

class VistaPagine : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ModoZoom { Percentuale, DuePagine, PaginaIntera, Larghezza };
    static constexpr double kZoomMinimo = 10;
    static constexpr double kZoomMassimo = 500;

    explicit VistaPagine(QWidget* parent = nullptr);

    // The document shown (not owned; nullptr shows nothing); the view goes to its
    // first page and keeps its zoom.
    void setDocumento(const PageDocument* doc);
    const PageDocument* Documento() const { return m_doc; }
    qint32 NumeroPagine() const;
    // The page on view, 0-based; a value outside the document goes to its nearer end.
    qint32 Pagina() const { return m_pagina; }
    void setPagina(qint32 indice);
    // The zoom in percent (100: the paper's own size on the screen). A percentage
    // outside 10-500 is brought to the nearer bound; setting one leaves the modes.
    double Zoom() const { return m_zoom; }
    void setZoom(double percento);
    ModoZoom Modo() const { return m_modo; }
    // Whole page, page width or two pages: the zoom follows the window's size.
    void setModo(ModoZoom modo);

    // Pages rendered since the view was made (what painting has cost).
    qint64 PagineDisegnate() const { return m_disegnate; }

Q_SIGNALS:
    void PaginaCambiata();
    void ZoomCambiato();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelPerTwip() const;   // at the current zoom
    QSizeF misuraPagina(qint32 indice) const;   // pixels at the current zoom
    qint32 pagineAffiancate() const;
    QSize misuraContenuto() const;
    void aggiornaBarre();
    bool adattaZoom();   // the zoom of the mode for the current size; true when it moved
    void vaiAPagina(qint32 indice, bool utente, bool dalFondo = false);
    void zoomUtente(double percento);

    const PageDocument* m_doc = nullptr;
    qint32 m_pagina = 0;
    double m_zoom = 100;
    ModoZoom m_modo = ModoZoom::PaginaIntera;
    qint64 m_disegnate = 0;
};

} // namespace ravo::client::print
