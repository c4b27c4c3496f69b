// The report layout: the sections and controls of a "Stampa <name>.xml" file in
// our own format (LAYOUT.md), read and written here. Positions and sizes are
// twips; a section's controls are placed from the section's top edge.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace ravo::client {
class arKelmoReport;
}

namespace ravo::client::print {

enum class TipoControllo { TextBox, Label, Line, Rectangle, Image, PageNumber, SubReport, DataControl };
enum class Funzione { Nessuna, Sum, Count };

struct Controllo {
    TipoControllo tipo = TipoControllo::TextBox;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString Text;            // TextBox text (a "@placeholder" or fixed), Label caption, PageNumber pattern
    QString fieldName;       // TextBox: the field of the rows; Sum/Count: the field added up
    QString OutputFormat;    // a mask of the runtime's Format
    qint32 align = 0;        // 0 left, 1 right, 2 centre
    QString fontName = QStringLiteral("Arial");
    float fontSize = 8;
    bool bold = false, italic = false;
    qint32 foreColor = 0;            // &HBBGGRR
    qint32 backColor = -1;           // -1 transparent
    bool border = false;
    bool wrap = false;
    bool shrink = false;     // a one-line text too wide for its box is drawn smaller, not cut
    bool Visible = true;
    Funzione funzione = Funzione::Nessuna;
    QString ambito;          // Sum/Count: the group header's name, or "" for the whole report
    qint32 primoNumero = 1;  // PageNumber: the number of the first page
    QString immagine;        // Image: the picture file, relative to the layout's folder
    QString sottoReport;     // SubReport: its layout file
    // DataControl
    QString DatabaseName, Connect, RecordSource;
    // SubReport: the report object bound to it (CollegaSottoreport1)
    std::shared_ptr<arKelmoReport> Object;
};

enum class TipoSezione { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Sezione {
    TipoSezione tipo = TipoSezione::Detail;
    QString name;
    double height = 0;
    bool Visible = true;
    // 0 none, 1 a new page before the section, 2 after it, 3 both.
    qint32 NewPage = 0;
    QString campoGruppo;        // GroupHeader: the key field
    bool ripetiIntestazione = false;   // GroupHeader: printed again at the top of each page of the group
    QString Script;             // the section's rule (LAYOUT.md)
    std::vector<Controllo> Controls;

    Controllo* controllo(const QString& nome);
};

struct Layout {
    double paperWidth = 11906, paperHeight = 16838;   // A4 portrait, twips
    bool landscape = false;
    double marginLeft = 567, marginTop = 567, marginRight = 567, marginBottom = 567;
    QString Script;             // the report's rule (LAYOUT.md)
    std::vector<Sezione> Sections;

    double larghezzaPagina() const { return landscape ? paperHeight : paperWidth; }
    double altezzaPagina() const { return landscape ? paperWidth : paperHeight; }
    Sezione* sezione(const QString& nome);
    // The detail section "Corpo" (or the first detail section), nullptr when none.
    Sezione* corpo();
};

// Reads a layout. Returns False, with the reason, for a file that is not a layout
// of ours; `pagine` receives the stored pages of a saved report file (empty for a layout).
bool LeggiLayout(QXmlStreamReader& xml, Layout& layout, QByteArray* pagine, QString* errore);
void ScriviLayout(QXmlStreamWriter& xml, const Layout& layout);

// The layouts that came with the program: $RAVO_LAYOUT, else <bin>/../share/ravo/layout.
QString CartellaLayoutInstallati();
// Copies each installed "Stampa *.xml" and its ".ini" into the program folder when
// the copy there is missing or older (a newer program brings newer layouts); the
// company's "ReportPersonalizzati" is never touched. Returns the files copied.
int AggiornaLayout(const QString& installati = QString(), const QString& cartellaProgramma = QString());

} // namespace ravo::client::print
