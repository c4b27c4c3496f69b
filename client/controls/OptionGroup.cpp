// OptionGroup: see the header. An exclusive QButtonGroup cannot be emptied, so
// clearing lifts the exclusivity for the moment of the change.
#include "OptionGroup.h"
#include <QRadioButton>
#include <algorithm>

namespace ravo {

OptionGroup::OptionGroup(QObject* parent) : QObject(parent), m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* b) { Q_EMIT Click(static_cast<QRadioButton*>(b)); });
    connect(m_group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on) Q_EMIT Changed();
    });
}

void OptionGroup::Add(QRadioButton* button, const QString& code) {
    m_group->addButton(button);
    m_buttons.push_back(button);
    m_codes.push_back(code);
}

QRadioButton* OptionGroup::Button(const QString& code) const {
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code) return m_buttons[i];
    return nullptr;
}

QString OptionGroup::Code(const QRadioButton* button) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] == button) return m_codes[i];
    return QString();
}

QRadioButton* OptionGroup::Selected() const { return static_cast<QRadioButton*>(m_group->checkedButton()); }

void OptionGroup::setSelected(QRadioButton* button) {
    if (button) {
        if (std::find(m_buttons.begin(), m_buttons.end(), button) == m_buttons.end()) return;
        button->setChecked(true);
        return;
    }
    QRadioButton* prima = Selected();
    if (!prima) return;
    m_group->setExclusive(false);
    prima->setChecked(false);
    m_group->setExclusive(true);
    Q_EMIT Changed();
}

QString OptionGroup::Value() const {
    QRadioButton* b = Selected();
    return b ? Code(b) : QString();
}

bool OptionGroup::setValue(const QString& code) {
    if (code.isEmpty()) {
        setSelected(nullptr);
        return true;
    }
    QRadioButton* b = Button(code);
    if (!b) return false;
    setSelected(b);
    return true;
}

} // namespace ravo
