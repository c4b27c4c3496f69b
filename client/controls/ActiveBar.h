// ActiveBar: the toolbar control of the windows, as named bands holding named
// tools. A band is a toolbar (QToolBar), the menu bar (QMenuBar), a pop-up menu
// (QMenu) or the status bar (QStatusBar); a tool is a QAction whose objectName is
// the tool's name. The same command may stand in several bands: each stand is its
// own tool with its own enabled and visible state, found by band and tool name.
// A tool is a button (two-state when made checkable), a text box or a combo box;
// every tool's picture has its disabled look.
#pragma once
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

namespace ravo {

class ActiveBar;
class ActiveBarBand;

enum class BandType { Toolbar, MenuBar, Popup, StatusBar };
enum class ToolKind { Button, TextBox, ComboBox };

class ActiveBarTool : public QObject {
    Q_OBJECT
public:
    const QString& Name() const { return m_name; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString ToolTipText() const { return m_tooltip; }
    void setToolTipText(const QString& text);
    QString Description() const { return m_description; }
    void setDescription(const QString& text);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    // Name of the pop-up band that the tool opens, empty when none.
    const QString& SubBand() const { return m_subBand; }
    bool IsSeparator() const { return m_separator; }
    // Picture slot: empty until a window gives the tool a picture.
    QIcon Picture() const { return m_action->icon(); }
    // The disabled look is made from the picture unless the icon has its own.
    void setPicture(const QIcon& icon);
    // A two-state tool stays pressed (Checked) until set released. A click does not
    // change the state by itself: the window reads it in ToolClick and sets it.
    bool TwoState() const { return m_action->isCheckable(); }
    void setTwoState(bool on);
    bool Checked() const { return m_action->isChecked(); }
    void setChecked(bool on);
    ToolKind Kind() const { return m_kind; }
    // The text of a text-box or combo tool (the caption of other tools).
    QString Text() const;
    void setText(const QString& text);
    // Adds an item at the end of a combo tool's list.
    void AddItem(const QString& item);
    int ListCount() const;
    QString List(int index) const;
    // The edit field of a text-box or combo tool (nullptr for other tools).
    QLineEdit* lineEdit() const;
    QComboBox* comboBox() const { return m_combo; }
    // The tool's shortcut list; setting replaces the whole list. A toolbar button
    // underlines the letter its caption marks only while Alt and that letter is one
    // of these keys: the letter shown is the key that works, and the button takes no
    // key of its own from the mark.
    QList<QKeySequence> ShortCuts() const { return m_action->shortcuts(); }
    void setShortCuts(const QList<QKeySequence>& keys) { m_action->setShortcuts(keys); }
    // Whether the toolbar button draws the caption's marked letter.
    bool LetteraMostrata() const { return m_letteraMostrata; }
    // Numeric identifier given by the window (band position and tool position).
    int ToolID() const { return m_id; }
    void setToolID(int id) { m_id = id; }
    // Height of the tool on screen in twips (0 before the band is laid out).
    int Height() const;

    ActiveBarBand* band() const { return m_band; }
    QAction* action() const { return m_action; }
    // The label of a status-bar tool (nullptr in other bands).
    QLabel* label() const { return m_label; }

private:
    friend class ActiveBarBand;
    ActiveBarTool(ActiveBarBand* band, const QString& name, const QString& caption, bool separator,
                  ToolKind kind = ToolKind::Button);
    void syncVisible();
    void syncLettera();
    bool filterKey(QObject* o, QEvent* e);
    bool apriMenuDalTasto(QEvent* e);

    ActiveBarBand* m_band;
    QString m_name;
    QString m_caption;
    QString m_tooltip;
    QString m_description;
    QString m_subBand;
    bool m_separator = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_letteraMostrata = false;
    bool m_iconaConLettera = false; // the action's icon text set to the marked caption
    int m_id = 0;
    QAction* m_action = nullptr;
    QLabel* m_label = nullptr;
    ToolKind m_kind = ToolKind::Button;
    QWidget* m_box = nullptr;          // text-box or combo tool: its caption and field
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
};

class ActiveBarBand : public QObject {
    Q_OBJECT
public:
    const QString& Name() const { return m_name; }
    const QString& Caption() const { return m_caption; }
    BandType Type() const { return m_type; }
    bool Visible() const { return m_visible; }
    void setVisible(bool on);

    int ToolCount() const { return int(m_tools.size()); }
    ActiveBarTool* Tool(int index) const { return m_tools.at(size_t(index)); }
    // The first tool of that name in this band (exact, case-sensitive), or nullptr.
    ActiveBarTool* Tool(const QString& name) const;
    const std::vector<ActiveBarTool*>& Tools() const { return m_tools; }

    // Building. A tool with a sub-band opens that pop-up band (created before or after).
    ActiveBarTool* addTool(const QString& name, const QString& caption, const QString& tooltip = {},
                           const QString& subBand = {});
    // A separator: no caption, named "Tool" and a number.
    ActiveBarTool* addSeparator();
    // A text box or a combo box (which takes typed text too) of a toolbar band,
    // shown after its caption.
    ActiveBarTool* addTextBox(const QString& name, const QString& caption, const QString& tooltip = {});
    ActiveBarTool* addComboBox(const QString& name, const QString& caption, const QString& tooltip = {});
    // The band's height on screen in twips (its layout's height before it is shown).
    int Height() const;

    // The widget of the band: QToolBar, QMenuBar, QMenu or QStatusBar.
    QWidget* widget() const { return m_widget; }
    QMenu* menu() const;
    QToolBar* toolBar() const;

private:
    friend class ActiveBar;
    friend class ActiveBarTool;
    ActiveBarBand(ActiveBar* bar, const QString& name, const QString& caption, BandType type);
    ActiveBarTool* addBox(const QString& name, const QString& caption, const QString& tooltip, ToolKind kind);

    ActiveBar* m_bar;
    QString m_name;
    QString m_caption;
    BandType m_type;
    bool m_visible = true;
    QWidget* m_widget = nullptr;
    std::vector<ActiveBarTool*> m_tools;
    int m_separators = 0;
};

class ActiveBar : public QObject {
    Q_OBJECT
public:
    // The bar's objectName is its control name (usually "acbControlli").
    explicit ActiveBar(QWidget* owner, const QString& name = QStringLiteral("acbControlli"));
    ~ActiveBar() override;

    ActiveBarBand* addBand(const QString& name, const QString& caption, BandType type);
    int BandCount() const { return int(m_bands.size()); }
    ActiveBarBand* Band(int index) const { return m_bands.at(size_t(index)); }
    ActiveBarBand* Band(const QString& name) const;
    const std::vector<ActiveBarBand*>& Bands() const { return m_bands; }
    // The tool of a band by names, or nullptr.
    ActiveBarTool* Tool(const QString& band, const QString& tool) const;

    // Places the bands on a main window: the menu bar band becomes its menu bar, the
    // toolbars are added in band order, the status bar becomes its status bar. Pop-up
    // bands hang from the tools that open them.
    void attach(QMainWindow* window);
    // Places the toolbars and the status bar in a plain widget: toolbars at the top of
    // its vertical layout, the status bar at the bottom (the layout is created when missing).
    void attach(QWidget* window);

    // Applies pending changes of captions and visibility to the widgets at once.
    void RecalcLayout();

    // The owner window (whose key presses reach the tools' shortcuts).
    QWidget* owner() const { return m_owner; }

Q_SIGNALS:
    // A tool was clicked (status-bar labels included): the tool object.
    void ToolClick(ActiveBarTool* tool);
    // Enter in a text-box or combo tool, or an item picked from a combo's list.
    void TextEntered(ActiveBarTool* tool);
    // A key typed into a text-box or combo tool (its KeyPress code: the character,
    // 8 Backspace); a handler that sets KeyAscii to 0 drops the key, another value
    // types that character instead.
    void KeyTyped(ActiveBarTool* tool, int& KeyAscii);

private:
    friend class ActiveBarBand;
    friend class ActiveBarTool;
    void linkSubBands();
    void emitClick(ActiveBarTool* tool) { Q_EMIT ToolClick(tool); }
    void emitTextEntered(ActiveBarTool* tool) { Q_EMIT TextEntered(tool); }
    void emitKeyTyped(ActiveBarTool* tool, int& k) { Q_EMIT KeyTyped(tool, k); }

    QPointer<QWidget> m_owner;
    std::vector<ActiveBarBand*> m_bands;
};

} // namespace ravo
