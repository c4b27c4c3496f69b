// The file exports of the print object: HTML and RTF from the page model (what the
// paper shows, text at its place), Excel (XLSX) from the rows of a report, written
// as the report runs in libxlsxwriter's constant-memory mode. Each goes through the
// whole-file writer: the older file of the name stays until the new one is whole,
// and a failure says why in Italian.
#pragma once
#include "print/PageDocument.h"
#include "runtime/Variant.h"
#include <QString>
#include "runtime/CartellaDiLavoro.h"
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace ravo::client::print {

// One UTF-8 HTML file: the pages one after the other, each text at its twip place
// with its font. False with the reason when the file cannot be written.
bool EsportaHtml(const PageDocument& doc, const QString& file, QString* errore = nullptr);
// One RTF document: one page per page, each text in a frame at its place.
bool EsportaRtf(const PageDocument& doc, const QString& file, QString* errore = nullptr);

// A cell of a report row: the text shown, and the value behind it when it is a
// number or a date (then written as such, with the control's format).
struct CellaRiga {
    double x = 0;            // left edge in twips: the cells of a row are ordered by it
    double y = 0;            // top in twips within its section: a section's lines are rows apart
    QString testo;
    Variant valore;          // Empty for texts
    QString OutputFormat;    // a mask of the runtime's Format
};

// A mask of the runtime's Format as a spreadsheet number format ("" for General).
QString FormatoNumeroExcel(const QString& OutputFormat, bool data);

// One worksheet; each row added becomes the next sheet row, its cells ordered by X.
// The library writes its rows to temporary files and does not see a write to them
// fail: here they go to a work folder beside the target, and the workbook is taken
// only when its sheet, read back, holds every row and cell written. The folder is held
// with a lock while the export runs: the work folder an export killed left beside the
// same target is no export's, and the next export to that target removes it.
class EsportazioneXlsx {
public:
    explicit EsportazioneXlsx(const QString& file);
    ~EsportazioneXlsx();
    EsportazioneXlsx(const EsportazioneXlsx&) = delete;
    EsportazioneXlsx& operator=(const EsportazioneXlsx&) = delete;

    bool Aperta() const { return m_wb != nullptr; }
    // Rows and cells handed to the library so far.
    quint32 Righe() const { return m_righeScritte; }
    quint64 Celle() const { return m_celle; }
    // The left edges of the layout's texts: a cell goes to the column of its X (or of
    // the nearest edge to its left), so that a total stands under its amounts. Without
    // them the cells of a row take the columns one after the other.
    void ColonnePerX(std::vector<double> xs);
    void AggiungiRiga(std::vector<CellaRiga> celle);
    // The cells of one printed section: each line of it (cells of one top) a row.
    void AggiungiSezione(std::vector<CellaRiga> celle);
    // Writes the file in place of an older one; False with the reason in Italian
    // ("Impossibile scrivere il file …: …") when it could not be written whole.
    bool Chiudi(QString* errore = nullptr);

    // How many rows and cells the sheet of an XLSX file holds; false when the file or
    // its sheet cannot be read whole.
    static bool ContaRighe(const QString& file, quint64& righe, quint64& celle);

private:
    lxw_format* formato(const QString& mask, bool data);
    void cella(int errore);
    // Closes the workbook (the system's error number of a failure in *numero); the
    // descriptors the library left open in the work folder are closed with it.
    int chiudiLibro(int* numero = nullptr);
    // The work folder removed, no descriptor of the export left open in it.
    void lasciaLavoro();

    QString m_destinazione;
    std::unique_ptr<CartellaDiLavoro> m_lavoro; // the library's temporary files and the workbook, held while it runs
    QByteArray m_file;                       // the workbook in the work folder
    QByteArray m_tmpdir;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    quint32 m_riga = 0;
    quint32 m_righeScritte = 0; // rows with a cell: the sheet holds no others
    quint64 m_celle = 0;
    bool m_rigaScritta = false;
    int m_errore = 0; // the first error the library gave for a cell
    std::vector<double> m_xs;
    std::vector<std::pair<QString, lxw_format*>> m_formati;
};

// The texts of the pages as rows: the texts of one page at the same height make a
// row, ordered by X (for pages that have no rows behind them).
void RighePagine(const PageDocument& doc, EsportazioneXlsx& xlsx);

} // namespace ravo::client::print
