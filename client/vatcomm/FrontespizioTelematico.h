// What the windows that write a telematic file with its frontispiece share: the
// placing of their labelled fields, the save dialog of the file, the enabling of a
// subject's fields by its kind and the focus moved to a refused field.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ravo {
class ActiveBarBand;
}

namespace ravo::client {

class FormEvents;
class TextBoxDate;

namespace frontespizio {

// Names and captions in UTF-8; positions and sizes in twips.
QLabel* Etichetta(const char* nome, const char* testo, QWidget* padre, int left, int top);
QLineEdit* Testo(const char* nome, QWidget* padre, int left, int top, int width, int max);
TextBoxDate* Data(const char* nome, QWidget* padre, int left, int top);
// The sex of a natural person: "M" at left, "F" beside it.
void Sesso(const char* nomeM, const char* nomeF, QWidget* padre, int left, int top, QRadioButton*& m,
           QRadioButton*& f);

// The band's "mnuStampa", "mnuElabora" and "mnuChiudi" ("Chiude il form"); each
// tooltip is its caption without the accelerator.
void StrumentiStampaEFile(ActiveBarBand* banda, const QString& stampa, const QString& file, const QString& chiudi);

// The save dialog of the telematic file over padre, the estensione files'
// filter chosen: (folder, proposed name) to the chosen path, "" when cancelled.
std::function<QString(const QString& cartella, const QString& proposto)>
DialogoFileTelematico(QWidget* padre, const QString& estensione = QStringLiteral("txt"));

// The fields of one kind of subject enabled, or disabled with their values kept.
void AbilitaCampi(const std::vector<QWidget*>& campi, bool abilita);

// The fields of the natural person (pf) or of the entity (pnf) enabled by the
// kind's index (0 natural person, 1 entity; any other leaves both as they are).
void CampiPerTipoSoggetto(int indice, const std::vector<QWidget*>& pf, const std::vector<QWidget*>& pnf);

// The declarant's office codes, "   - Non specificato" first, up to ultimoCodice
// (12 on the older forms, 15 on the later ones), added to lista.
void CaricheDichiarante(QComboBox* lista, int ultimoCodice);

// The focus on a field by code: the lists through the window's events (the
// shared routine moves it to text fields only).
void Fuoco(FormEvents* eventi, QWidget* campo);

} // namespace frontespizio
} // namespace ravo::client
