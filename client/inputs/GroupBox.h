// GroupBox: the frame with an optional caption that groups a window's fields.
// A container: disabling or hiding it disables or hides what it holds. It draws
// itself through the Qt style (Appearance 1) or as the flat white-and-black
// rectangle (Appearance 0); BorderStyle 0 leaves only the background. The
// caption may carry an access key ("&Dati": Alt+D moves to the first field
// inside; "&&" is a plain "&"). The OLE drag members have no counterpart here.
#pragma once
#include "ControlloUtente.h"

class QShortcut;

namespace ravo::client {

class GroupBox : public ControlloUtente {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE SetBackStyle)

public:
    explicit GroupBox(QWidget* parent = nullptr);

    quint32 BackColor() const { return m_backColor; }
    void SetBackColor(quint32 bgr);
    quint32 ForeColor() const { return m_foreColor; }
    void SetForeColor(quint32 bgr);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    QFont Font() const { return font(); }
    void SetFont(const QFont& f);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int v);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& c);
    int Appearance() const { return m_appearance; }
    void SetAppearance(int v);
    int BackStyle() const { return m_backStyle; }
    // 0 is not available: a message says so and nothing changes.
    void SetBackStyle(int v);
    void Refresh() { update(); }

    // The caption as measured (the "&" marks resolved) and its access key ("" none).
    QString TestoMisurato() const;
    QString AccessKey() const;
    // The rectangle the border is drawn on (its line 2 pixels wide).
    QRect Cornice() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void aggiorna();
    void vaiAlPrimoCampo();

    quint32 m_backColor = 0xFBE7DB;
    quint32 m_foreColor = 0x80000012;
    bool m_enabled = true;
    int m_borderStyle = 1;
    QString m_caption;
    int m_appearance = 1;
    int m_backStyle = 1;
    QShortcut* m_tasto = nullptr;
};

} // namespace ravo::client
