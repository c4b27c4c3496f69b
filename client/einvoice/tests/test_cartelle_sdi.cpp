// The exchange client's archive folders, on both kinds: the default and the custom
// root, the placeholder, the switch, and every folder kind.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "einvoice/modFattureXML.h"
#include <gtest/gtest.h>

using namespace ravo;
namespace mfx = ravo::modFattureXML;

namespace {

// Keeps one settings store on the test connection; the tests write through it and hand the same
// object to the path functions, so a changed setting is seen by the next call.
class CartelleSdi : public test::DbTest {
protected:
    clsRiferimentiStandard r;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        r.cn = cn;
        // Without this, a custom root left in the store could replace the default one that
        // RadiceETipi expects.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Archivio SDI:%'");
    }
    void TearDown() override {
        // Drops the global's hold on the connection before the base class tears down.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    void Imposta(const char* chiave, const char* valore) { r.SetRiferimentoStandard(Variant(chiave), Variant(valore)); }
};

// With no settings stored, the root is the given folder plus SDI_FILES and the company code:
// "/dati/AZI/01" and "01" give "/dati/AZI/01/SDI_FILES/01".
TEST_P(CartelleSdi, RadiceETipi) {
    const QString azi = "/dati/AZI/01";
    EXPECT_EQ(mfx::GetPathArchivioSdi(r, "01", azi, Variant("0")), "/dati/AZI/01/SDI_FILES/01");
    struct Caso { qint16 tipo; const char* ricevute; const char* spostamento; };
    // Only kind 1 has a destination different from its source, DaElaborare to DaConservare; kinds
    // 2 to 5 give the same folder twice. Values outside 1 to 5 give an empty path, not the root.
    const Caso casi[] = {
        {0, "", ""},
        {1, "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaElaborare", "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaConservare"},
        {2, "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaElaborareMagazzino", "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaElaborareMagazzino"},
        {3, "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaElaborarePrimaNota", "/dati/AZI/01/SDI_FILES/01/IN_FAT/DaElaborarePrimaNota"},
        {4, "/dati/AZI/01/SDI_FILES/01/IN_FAT/ElaborateMagazzino", "/dati/AZI/01/SDI_FILES/01/IN_FAT/ElaborateMagazzino"},
        {5, "/dati/AZI/01/SDI_FILES/01/IN_FAT/ElaboratePrimaNota", "/dati/AZI/01/SDI_FILES/01/IN_FAT/ElaboratePrimaNota"},
        {6, "", ""},
        {-1, "", ""},
    };
    for (const Caso& k : casi) {
        EXPECT_EQ(mfx::GetPathFattureRicevute(r, "01", azi, k.tipo), k.ricevute) << k.tipo;
        EXPECT_EQ(mfx::GetPathSpostamentoFatture(r, "01", azi, k.tipo), k.spostamento) << k.tipo;
    }
    // Here an unknown, empty or null kind falls back to the root itself, unlike the
    // received-invoice folders above.
    const std::pair<Variant, const char*> uscite[] = {
        {Variant("1"), "/dati/AZI/01/SDI_FILES/01/OUT_FAT/DaFirmare"},
        {Variant("2"), "/dati/AZI/01/SDI_FILES/01/OUT_FAT/DaInviare"},
        {Variant(""), "/dati/AZI/01/SDI_FILES/01"},
        {Variant("x"), "/dati/AZI/01/SDI_FILES/01"},
        {Variant(), "/dati/AZI/01/SDI_FILES/01"},
        {Variant("3"), "/dati/AZI/01/SDI_FILES/01"},
    };
    for (const auto& [tipo, atteso] : uscite) EXPECT_EQ(mfx::GetPathArchivioSdi(r, "01", azi, tipo), atteso);
}

TEST_P(CartelleSdi, RadicePersonalizzata) {
    // Every <azienda> is replaced, not just the first, and the match is case-sensitive: <AZIENDA>
    // stays as written.
    Imposta("Archivio SDI: Path personalizzato", "/archivio/<azienda>/<azienda>/<AZIENDA>");
    struct Caso { const char* interruttore; const char* radice; };
    // Only "1" turns the custom root on. With "S" or "0" the stored path is ignored and "/dati"
    // gives the default root again.
    const Caso casi[] = {
        {" 1 ", "/archivio/01/01/<AZIENDA>"},   // the store returns it trimmed
        {"1", "/archivio/01/01/<AZIENDA>"},
        {"S", "/dati/SDI_FILES/01"},
        {"0", "/dati/SDI_FILES/01"},
    };
    for (const Caso& k : casi) {
        Imposta("Archivio SDI: Usa path personalizzato", k.interruttore);
        EXPECT_EQ(mfx::GetPathArchivioSdi(r, "01", "/dati", Variant("0")), k.radice) << k.interruttore;
    }
    // Switched on and empty: the subfolder alone.
    Imposta("Archivio SDI: Usa path personalizzato", "1");
    // An empty custom path does not bring the default root back: "/dati" is absent from the
    // result.
    Imposta("Archivio SDI: Path personalizzato", "");
    EXPECT_EQ(mfx::GetPathFattureRicevute(r, "01", "/dati", 3), "/IN_FAT/DaElaborarePrimaNota");
}

} // namespace

// A TEST_P suite runs only when instantiated; this does it for both kinds.
RAVO_BOTH_KINDS(CartelleSdi);
