// OptionGroup: option buttons of which at most one is selected, and possibly
// none (a record stored without a value, a cleared window). Each button stands for
// a code; the group reads and writes the code of the selected button.
#pragma once
#include <QButtonGroup>
#include <QObject>
#include <QString>
#include <vector>

class QRadioButton;

namespace ravo {

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);

    void Add(QRadioButton* button, const QString& code);
    const std::vector<QRadioButton*>& Buttons() const { return m_buttons; }
    QRadioButton* Button(const QString& code) const;
    QString Code(const QRadioButton* button) const;

    // The selected button, nullptr when none.
    QRadioButton* Selected() const;
    // Selects the button and deselects the others; nullptr deselects them all.
    void setSelected(QRadioButton* button);
    // The selected button's code, empty when none.
    QString Value() const;
    // An empty code deselects every button; an unknown code leaves the selection
    // as it was and returns false.
    bool setValue(const QString& code);
    void Clear() { setSelected(nullptr); }

Q_SIGNALS:
    // The user clicked a button (also one already selected).
    void Click(QRadioButton* button);
    // The selection changed, by the user or by code.
    void Changed();

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
    std::vector<QString> m_codes;
};

} // namespace ravo
