// A PDF read back with libqpdf: its pages and their sizes in points.
#pragma once
#include <QFile>
#include <QSizeF>
#include <QString>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <vector>

namespace ravo::test {

struct PdfLetto {
    bool valido = false;
    std::vector<QSizeF> pagine;   // MediaBox width and height, points
};

inline PdfLetto LeggiPdf(const QString& file)
{
    PdfLetto r;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(file).constData());
        for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle box = p.getAttribute("/MediaBox", false);
            const double w = box.getArrayItem(2).getNumericValue() - box.getArrayItem(0).getNumericValue();
            const double h = box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue();
            r.pagine.emplace_back(w, h);
        }
        r.valido = true;
    } catch (const std::exception&) {
        r.valido = false;
    }
    return r;
}

} // namespace ravo::test
