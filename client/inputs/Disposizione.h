// What the windows lay out alike, in twips from the container's top left:
// group boxes, a label beside a field, text fields with their typing limit, check
// boxes, pick-only lists, the section headings and the link-style captions.
#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ravo::client {
class GroupBox;
class LabelBox;
}

namespace ravo::client::Disposizione {

void Posiziona(QWidget* c, int left, int top, int width = 0, int height = 0);
GroupBox* Riquadro(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width,
                   int height);
// A label level with a field whose top is given.
QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* padre, int left, int top);
QLineEdit* Testo(const QString& nome, QWidget* padre, int left, int top, int width, int maxLength);
QCheckBox* Casella(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width);
QComboBox* Lista(const QString& nome, QWidget* padre, int left, int top, int width);
// The same, for a container that lays them out itself.
QCheckBox* Casella(const QString& nome, const QString& caption, QWidget* padre);
QComboBox* Lista(const QString& nome, QWidget* padre);
// A heading: white text centred on the band colour.
QLabel* Intestazione(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width);
// A group's heading band (LabelBox): white bold text on &HA78872, 300 twips high.
LabelBox* Titolo(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width);
// A caption that opens its field's list when clicked.
void Collegamento(QLabel* etichetta);

} // namespace ravo::client::Disposizione
