// One received invoice imported from two workstations at once: the supplier is
// looked up and created under the lock of its VAT number, the duplicate check runs
// again under it inside the registration's transaction, so the document is
// registered once and its supplier exists once; the second workstation meets the
// duplicate question, as one importing after the other does.
#include "ImportFixture.h"
#include "SecondaPostazione.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// The import's services on a connection of their own.
struct ServiziSu : ServiziImportProva {
    clsPrimaNota pn;
    explicit ServiziSu(const db::ConnectionPtr& c) { Collega(c, pn); }
    // The registration's number, 0 when the file was not registered.
    qint32 Importa(const QString& file) {
        modFWRavo::Decimali_importi = 2;
        ServiziImportFE s = Servizi(pn);
        LogImportFE log;
        qint32 numero = 0;
        return x.ImportFatturaPAPRPrimaNota(nullptr, file, QString(), s, log, numero, Variant("PC2"), 8) ? numero : 0;
    }
};

RAVO_SECONDA_POSTAZIONE(ImportaFattura) { return QString::number(ServiziSu(cn).Importa(argomenti.value(0))); }

class ImportDueStazioni : public ImportDb {};

// The first workstation holds its import open while the second imports the same
// file; both for a known supplier and for one neither had.
TEST_P(ImportDueStazioni, UnaRegistrazioneUnFornitore) {
    for (const char* piva : {"01234567890", "05555555555"}) {
        SCOPED_TRACE(piva);
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario]");
        FatturaDiProva f;
        f.pivaCedente = QString::fromLatin1(piva);
        f.denominazioneCedente = QStringLiteral("Fornitore ") + piva;
        const QString file = File(f);
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        ServiziSu a(cn);
        ASSERT_EQ(a.Importa(file), 1);
        SecondaPostazione b(*this, "ImportaFattura", {file}, &ui, {vbNo});
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), "0") << b.Messaggi().join('|').toStdString();
        EXPECT_TRUE(b.Messaggi().contains("Attenzione esiste già la registrazione n. 00001 con i medesimi dati, si "
                                          "desidera proseguire ugualmente?"))
            << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
    }
}

RAVO_BOTH_KINDS(ImportDueStazioni);

} // namespace
