// StatusBar: the status bar of the windows, as panels addressed by 1-based index
// or by key, each with a text and a picture. The first panel takes the room left
// by the others; every panel shows its whole text (the window's width permitting)
// instead of cutting it, and ends a text wider than the window with "…", the whole
// text then shown as the panel's tip. MsgBar writes the messages panel, "pnlMessaggi" when a
// panel has that key and the first panel otherwise.
#pragma once
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <vector>

class QLabel;

namespace ravo {

class StatusBarPanel : public QWidget {
    Q_OBJECT
public:
    const QString& Key() const { return m_key; }
    int Index() const { return m_index; }
    QString Text() const;
    void setText(const QString& text);
    // The picture, empty when none; an empty pixmap removes it.
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

private:
    friend class StatusBar;
    StatusBarPanel(const QString& key, int index, QWidget* parent);
    QString m_key;
    int m_index;
    QPixmap m_picture;
    QLabel* m_icon;
    QLabel* m_text;
};

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel at the end; the first one added stretches.
    StatusBarPanel* AddPanel(const QString& key = {}, const QString& text = {});
    int PanelCount() const { return int(m_panels.size()); }
    // By 1-based index or by key; nullptr when there is none.
    StatusBarPanel* Panel(int index) const;
    StatusBarPanel* Panel(const QString& key) const;

    // The windows' MsgBar: "Pronto", the text + ", attendere..." (flag -1) or the
    // text, repainted at once. The window brings its active control into view first.
    void MsgBar(const QString& rsMsg, int rPauseFlag);

    // The program's own bitmap resources drawn for the panels: "LUCCHETTO2" (a
    // padlock) and "FLAG" (a flag), 12 by 12 pixels; an empty pixmap for other names.
    static QPixmap Risorsa(const QString& nome);

private:
    std::vector<StatusBarPanel*> m_panels;
};

} // namespace ravo
