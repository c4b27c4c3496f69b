// The annual-lists company of the service tests opened by the windows, with the
// journal extracted.
#pragma once
#include "FinestreDb.h"
#include "server/telematics/tests/AllegatiCliForFixture.h"

namespace ravo::test {

class FinestreAllegatiDb : public ImportiInCentesimi<FinestreDb<AllegatiCliForTest>> {
protected:
    void SetUp() override {
        ImportiInCentesimi::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 2012: two customer invoices and a credit note, a supplier invoice on the
        // 40 % non-deductible code, a line on a code without list kind.
        Giornale({"C", "C00001", "10/03/2012", "10/03/2012", "1", "ZFT", "X22", 1000, 220}, 1);
        Giornale({"C", "C00002", "11/04/2012", "11/04/2012", "1", "ZFT", "XNI", 500, 0}, 2);
        Giornale({"C", "C00001", "12/05/2012", "12/05/2012", "1", "ZN1", "X22", 100, 22}, 3);
        Giornale({"F", "F00001", "13/06/2012", "13/06/2012", "2", "ZFT", "X40", 250, 100}, 4);
        Giornale({"F", "F00002", "14/07/2012", "14/07/2012", "2", "ZFT", "XNU", 80, 0}, 5);
    }
    qint64 Conta(const QString& sql) { return cn->Scalar(sql).toLong(); }
    // The year's rows as "side|code|taxable|VAT|kind", in the registrations' order.
    QStringList Righe(int anno) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [IndicatoreCliFor], [CodiceCliFor], [Imponibile], [Imposta], [Tipo allegato clifor] "
                "FROM [Allegati CliFor] WHERE [Anno] = ? ORDER BY [NumeroRegistrazione], [ID]",
                cn, db::LockType::ReadOnly, {Variant(anno)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) c << vb::AsText(rs.Fields(i).Value());
            out << c.join('|');
        }
        return out;
    }
    QString Ultimo() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
};

} // namespace ravo::test
