// What the report preview needs of a report: the pages it made, in the page model.
// The report object offers them once it has run; the preview paints only the pages
// on view, so a report of thousands of pages costs the preview nothing more.
#pragma once
#include "print/PageDocument.h"

namespace ravo::client::print {

class PagineReport {
public:
    virtual ~PagineReport() = default;
    // The pages; they live as long as the print object that shows them.
    virtual const PageDocument& Pagine() const = 0;
};

// The pages of a document already made (a report whose pages went to the print object).
class PagineDiDocumento : public PagineReport {
public:
    explicit PagineDiDocumento(const PageDocument& doc) : m_doc(doc) {}
    const PageDocument& Pagine() const override { return m_doc; }

private:
    const PageDocument& m_doc;
};

} // namespace ravo::client::print
