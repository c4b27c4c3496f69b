// TabStrip: the tab strip of the windows. Tabs are addressed by 1-based index or by
// key and carry a caption; the strip's own area below the tabs holds the controls
// its window places there (they stay the same whichever tab is selected: the
// window redraws them for the tab).
//
// A change of tab, by the user or by setSelectedIndex, first emits BeforeClick
// while SelectedTab is still the tab being left; a handler that sets Cancel keeps
// that tab. Otherwise the tab changes and Click follows.
#pragma once
#include <QString>
#include <QWidget>
#include <vector>

class QTabBar;

namespace ravo {

class TabStrip : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        int Index = 0;   // 1-based; 0 for no tab
        QString Key, Caption;
    };

    explicit TabStrip(QWidget* parent = nullptr);

    // Appends a tab; its index.
    int AddTab(const QString& key, const QString& caption);
    int Count() const { return int(m_tabs.size()); }
    // By 1-based index or by key; a Tab with Index 0 when there is none.
    Tab TabAt(int index) const;
    Tab TabByKey(const QString& key) const;
    Tab SelectedTab() const { return TabAt(m_selected); }
    int SelectedIndex() const { return m_selected; }
    // Selects a tab through the same notifications as a click; False when the
    // change was called off or there is no such tab.
    bool setSelectedIndex(int index);
    bool setSelectedKey(const QString& key) { return setSelectedIndex(TabByKey(key).Index); }

    // The font of the captions.
    void setTabFont(const QFont& font);
    // The area below the tabs, in the strip's coordinates.
    QRect ClientArea() const;
    QTabBar* barra() const { return m_barra; }

Q_SIGNALS:
    void BeforeClick(bool& Cancel);
    void Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void cambia(int nuovo);

    QTabBar* m_barra;
    std::vector<Tab> m_tabs;
    int m_selected = 0;
    bool m_inCambio = false;
};

} // namespace ravo
