// arKelmoReport: the report object of the print object's report path. It holds a
// layout (ReportLayout.h, LAYOUT.md), lets the print object walk and adjust its
// sections and controls by position and name, and runs it over rows read forward
// once from the open connection, drawing straight into the page model: the report
// never holds the rows, only the page being filled and the pages made.
#pragma once
#include "db/Connection.h"
#include "print/Esportazioni.h"
#include "print/PageDocument.h"
#include "print/ReportLayout.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace ravo::client {

// The rows a report runs over, read forward once.
class FonteRighe {
public:
    virtual ~FonteRighe() = default;
    virtual QStringList Campi() const = 0;
    // Moves to the next row (the first on the first call); False after the last.
    virtual bool Prossima() = 0;
    virtual const Variant& Valore(int campo) const = 0;
};

// The rows of a read-only statement on a connection; "?" takes the parameters in order.
std::unique_ptr<FonteRighe> RighePerIstruzione(const db::ConnectionPtr& cn, const QString& istruzione,
                                               const std::vector<Variant>& parametri = {});

// A record source must be one read-only SELECT: the statement without its final ";",
// or a RuntimeError naming the layout.
QString VerificaIstruzione(const QString& istruzione, const QString& layout);

// The rules of LAYOUT.md. Each raises a RuntimeError naming `membro` for a text
// that is not one.
struct RegolaStile {
    QString controlloProva;   // whose trimmed text is measured
    QList<int> lunghezze;
    struct Stile { QStringList controlli; QString stile; };
    QList<Stile> allora, altrimenti;
};
QList<RegolaStile> LeggiRegoleSezione(const QString& testo, const QString& membro);
struct RegolaNumeroPagina {
    QString sezione, controllo;
    qint32 primoNumero = 1;
};
std::optional<RegolaNumeroPagina> LeggiRegolaReport(const QString& testo, const QString& membro);

class arKelmoReport {
public:
    arKelmoReport();
    ~arKelmoReport();

    // A layout, or a report file that the file destination saved (its pages come
    // back as they were, with no rows to read). False with the reason for a file
    // that cannot be read or is not ours.
    bool Carica(const QString& file, QString* errore = nullptr);
    // The report file of the file destination: the layout and the pages it made.
    bool Salva(const QString& file, QString* errore = nullptr) const;
    const QString& FileLayout() const { return m_file; }

    print::Layout& layout() { return m_layout; }
    qint32 SectionCount() const { return qint32(m_layout.Sections.size()); }
    print::Sezione& Sections(qint32 indice) { return m_layout.Sections.at(size_t(indice)); }
    print::Sezione* Sections(const QString& nome) { return m_layout.sezione(nome); }

    QString Tag;
    // The values of the "?" of the record source, in order (the parameters dialog's).
    std::vector<Variant> Parametri;
    // Told of every section as it is printed (sub-reports' too): its visible text
    // boxes, labels and page numbers with their texts and values. The Excel export
    // writes its rows from here while the report runs.
    using OsservatoreSezione = std::function<void(const print::Sezione& s, std::vector<print::CellaRiga>&& celle)>;
    OsservatoreSezione Osservatore;
    // True while only the observer reads the run (the Excel export): each page is
    // dropped when the next starts, so memory stays flat however long the report.
    bool SoloPaginaCorrente = false;
    // The report's rule; the section's rules are the sections' Script.
    QString& Script() { return m_layout.Script; }

    // The connection the data control reads; by default the open company's.
    void setConnessione(db::ConnectionPtr cn) { m_cn = std::move(cn); }

    // Runs the layout over its data control's record source (nothing to do for a
    // saved report file, whose pages are already made). Database and layout errors
    // reach the caller.
    void Run();
    // Runs the layout over the given rows.
    void Run(FonteRighe& righe);
    bool Eseguito() const { return m_eseguito; }
    const print::PageDocument& Documento() const { return m_doc; }
    // Hands the pages over (to the print object's outputs), leaving none here.
    print::PageDocument TogliDocumento()
    {
        m_eseguito = false;
        print::PageDocument d = std::move(m_doc);
        m_doc.Clear();
        return d;
    }

private:
    friend class EsecuzioneReport;
    print::Layout m_layout;
    QString m_file;
    db::ConnectionPtr m_cn;
    print::PageDocument m_doc;
    bool m_eseguito = false;
    bool m_daFile = false;
};

} // namespace ravo::client
