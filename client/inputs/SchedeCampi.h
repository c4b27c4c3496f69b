// A tab strip for the fields of a record window that does not fit on one screen:
// the pages behave as one surface. A field that gets the focus on a page behind
// brings its page to the front (a check that sends the focus to a wrong field,
// a lookup that fills a field), and Tab or Shift+Tab that leads, in the window's
// tab order, to a field of a page behind goes there and shows its page.
#pragma once
#include <QTabWidget>

namespace ravo::client {

class SchedeCampi : public QTabWidget {
    Q_OBJECT
public:
    explicit SchedeCampi(QWidget* parent = nullptr);

    // The page that holds `w`, or -1.
    int PaginaDi(const QWidget* w) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The next field in the window's tab order as if every page showed.
    QWidget* prossimoCampo(QWidget* da, bool avanti) const;
};

} // namespace ravo::client
