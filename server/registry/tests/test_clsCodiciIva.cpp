// VAT codes: reduction of a code, exemption flag and rate, on both kinds.
#include "DbTest.h"
#include "QtPrinters.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"

using namespace ravo;

namespace {

TEST(CodiciIva, PureCode) {
    clsCodiciIva c;
    struct Case { Variant in; QString expected; };
    const Case cases[] = {
        {Variant("022"), "022"}, {Variant("822"), "022"}, {Variant("904"), "004"}, {Variant("122"), "122"},
        {Variant("A10"), "A10"}, {Variant("4"), "004"},   {Variant(22), "022"},    {Variant("1234"), "1234"},
        {Variant("N6"), "N6"},   {Variant::null(), ""},   {Variant(""), ""},
    };
    for (const Case& k : cases) EXPECT_EQ(c.GetCodiceIVAPuro(k.in), k.expected) << vb::AsText(k.in).toStdString();
}

class CodiciIvaDb : public test::DbTest {};

TEST_P(CodiciIvaDb, ExemptionAndRate) {
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('022', 22, '0')");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('015', 0, '1')");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('N''1', NULL, NULL)");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('805', 5.5, '1')");
    clsCodiciIva c;
    c.cn = cn;
    EXPECT_FALSE(c.IsCodiceIVAEsente("022"));
    EXPECT_TRUE(c.IsCodiceIVAEsente("015"));
    EXPECT_TRUE(c.IsCodiceIVAEsente("815")) << "reduced to 015 first";
    EXPECT_TRUE(c.IsCodiceIVAEsente("15"));
    EXPECT_FALSE(c.IsCodiceIVAEsente("N'1")) << "Null flag reads as 0";
    EXPECT_FALSE(c.IsCodiceIVAEsente("999"));
    EXPECT_FALSE(c.IsCodiceIVAEsente("'; DELETE FROM [Codici Iva]; --"));

    const Variant r = c.GetAliquotaIva(Variant("022"));
    EXPECT_EQ(r.type(), Variant::Type::Currency);
    EXPECT_EQ(r, Variant(Currency(22)));
    EXPECT_EQ(c.GetAliquotaIva(Variant("805")), Variant(Currency::fromDecimalText("5.5"))) << "used as given";
    const Variant nul = c.GetAliquotaIva(Variant("N'1"));
    EXPECT_EQ(nul.type(), Variant::Type::Currency);
    EXPECT_EQ(nul, Variant(Currency()));
    const Variant none = c.GetAliquotaIva(Variant("005"));
    EXPECT_EQ(none.type(), Variant::Type::Long) << "no row: the whole number 0";
    EXPECT_EQ(none, Variant(0));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Codici Iva]")), 4);
}

RAVO_BOTH_KINDS(CodiciIvaDb);

} // namespace
