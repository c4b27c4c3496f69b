// A tab strip for the fields of a record window that does not fit on one screen:
// the pages behave as one surface. A field that gets the focus on a page behind
// brings its page to the front (a check that sends the focus to a wrong field,
// a lookup that fills a field), and Tab or Shift+Tab that leads, in the window's
// tab order, to a field of a page behind goes there and shows its page.
// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one
// before, Alt and the letter a page's title marks with "&" that page, each with the
// focus on its first field. The keys work only while the focus is in this window: the
// strip registers no shortcut of its own, which would clash with the same letter of
// another window of the frame.
#pragma once
#include <QTabWidget>

class QKeyEvent;

namespace ravo::client {

class SchedeCampi : public QTabWidget {
    Q_OBJECT
public:
    explicit SchedeCampi(QWidget* parent = nullptr);

    // The page that holds `w`, or -1.
    int PaginaDi(const QWidget* w) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void tabInserted(int index) override;

private:
    // The page a key shows, or -1 (not a key of the pages).
    int paginaDelTasto(const QKeyEvent* k) const;
    void mostraPagina(int pagina);
    // The next field in the window's tab order as if every page showed.
    QWidget* prossimoCampo(QWidget* da, bool avanti) const;
};

} // namespace ravo::client
