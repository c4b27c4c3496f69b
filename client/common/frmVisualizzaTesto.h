// The program's own viewer of a text file (a report, a log, a text print), for a
// desktop that has no program of its own for it.
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ravo::client {

class frmVisualizzaTesto : public QDialog {
    Q_OBJECT
public:
    explicit frmVisualizzaTesto(const QString& file, QWidget* parent = nullptr);
    QPlainTextEdit* txtTesto = nullptr;
    QPushButton* cmdChiudi = nullptr;
    // Opens the viewer on the file, on top of the active window; false when the
    // file cannot be read.
    static bool Mostra(const QString& file);
};

} // namespace ravo::client
