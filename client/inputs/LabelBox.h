// LabelBox: a caption in front of a filled, bordered rectangle (notes and hints
// beside the fields). Two parts fill the box: shaShape gives the fill and the
// border, lblLabel the text (top left, wrapped). Every property is one of a part.
#pragma once
#include "ControlloUtente.h"

class QLabel;

namespace ravo::client {

// The rectangle shape: fill colour and style, border colour, style and width.
class Forma : public QWidget {
public:
    explicit Forma(QWidget* parent) : QWidget(parent) {}
    QColor riempimento;
    int backStyle = 1;      // 0 transparent, 1 opaque
    int borderStyle = 1;    // 0 none, 1 solid
    QColor bordo = QColor(0x80, 0x80, 0x80);
    int borderWidth = 1;    // pixels

protected:
    void paintEvent(QPaintEvent* e) override;
};

class LabelBox : public ControlloUtente {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE SetBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

public:
    explicit LabelBox(QWidget* parent = nullptr);

    quint32 BackColor() const { return m_backColor; }
    void SetBackColor(quint32 bgr);
    quint32 ForeColor() const { return m_foreColor; }
    void SetForeColor(quint32 bgr);
    // The label's enabled state; False until set (a disabled label raises no events).
    bool Enabled() const;
    void SetEnabled(bool on);
    QFont Font() const;
    void SetFont(const QFont& f);
    int BackStyle() const { return m_shape->backStyle; }
    void SetBackStyle(int v);
    int BorderStyle() const { return m_shape->borderStyle; }
    void SetBorderStyle(int v);
    QString Caption() const;
    void SetCaption(const QString& c);
    quint32 BorderColor() const { return m_borderColor; }
    void SetBorderColor(quint32 bgr);
    int BorderWidth() const { return m_shape->borderWidth; }
    void SetBorderWidth(int px);
    // Repaints the label.
    void Refresh();

    QWidget* shaShape() const { return m_shape; }
    QLabel* lblLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void disponiDidascalia();
    Forma* m_shape;
    QLabel* m_label;
    quint32 m_backColor = 0x80000005;
    quint32 m_foreColor = 0x80000012;
    quint32 m_borderColor = 0x808080;
};

} // namespace ravo::client
