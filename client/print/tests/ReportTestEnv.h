// Helpers of the report tests: rows in memory, layouts written to a folder, and
// the texts of a page of the page model.
#pragma once
#include "print/PageDocument.h"
#include "print/arKelmoReport.h"
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ravo::test {

// Rows read forward once; `alLeggere` sees the index of each row asked for.
class RigheInMemoria : public client::FonteRighe {
public:
    // The position starts before the first row, so Prossima() must be called once before Valore()
    // can be used.
    RigheInMemoria(QStringList campi, std::vector<std::vector<Variant>> righe)
        : m_campi(std::move(campi)), m_righe(std::move(righe))
    {
    }
    QStringList Campi() const override { return m_campi; }
    bool Prossima() override
    {
        // The position moves before the callback and the end test, so alLeggere is also told of
        // the request that finds nothing: with two rows it sees 0, 1 and 2, and the last call
        // returns false.
        ++m_pos;
        if (alLeggere)
            alLeggere(m_pos);
        return m_pos < qsizetype(m_righe.size());
    }
    // Both lookups are checked: a read before the first Prossima(), after the end or of a field
    // the row lacks throws std::out_of_range.
    const Variant& Valore(int campo) const override { return m_righe.at(size_t(m_pos)).at(size_t(campo)); }
    std::function<void(qsizetype)> alLeggere;

private:
    QStringList m_campi;
    std::vector<std::vector<Variant>> m_righe;
    qsizetype m_pos = -1;
};

struct TestoPagina {
    float x, y, destra;
    QString testo;
    bool bold;
    quint8 align;
};

// Keeps only the text operations, in the order they were added to the page, and resolves the bold
// flag through the document's style table.
inline std::vector<TestoPagina> TestiPagina(const client::print::PageDocument& d, qint32 pagina)
{
    std::vector<TestoPagina> r;
    const client::print::Page& p = d.page(pagina);
    for (const client::print::Op& op : p.ops)
        if (op.kind == client::print::OpKind::Text || op.kind == client::print::OpKind::TextBox)
            r.push_back({op.x1, op.y1, op.x2, p.testo(op).toString(), d.style(op.style).bold, op.align});
    return r;
}

inline std::vector<QString> SoloTesti(const client::print::PageDocument& d, qint32 pagina)
{
    std::vector<QString> r;
    for (const TestoPagina& t : TestiPagina(d, pagina))
        r.push_back(t.testo);
    return r;
}

// Returns the first exact match, or null. The pointer refers into the vector passed in, so that
// vector must be a named one that outlives its use.
inline const TestoPagina* Trova(const std::vector<TestoPagina>& testi, const QString& testo)
{
    for (const TestoPagina& t : testi)
        if (t.testo == testo)
            return &t;
    return nullptr;
}

// A failed ASSERT marks the test as failed but returns only from this helper; the caller goes on.
inline void ScriviFile(const QString& path, const QByteArray& dati)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(dati);
}

} // namespace ravo::test
