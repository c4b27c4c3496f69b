// VAT codes: the master-data pattern over [Codici Iva], the fiscal look-ups of a
// code and the e-invoice answers of its base code.
#include "registry/clsCodiciIva.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;
using registry::ColonnaDi;

const std::array<NaturaIva, 25> NatureIvaFatturaPA = {{
    {"IM", "IM - Imponibile"},
    {"N1", "N1 - Escluse ex art. 15"},
    {"N2", "N2 - Non soggette"},
    {"N3", "N3 - Non imponibili"},
    {"N4", "N4 - Esenti"},
    {"N5", "N5 - Regime del margine"},
    {"N6", "N6 - Inversione contabile (reverse charge)"},
    {"N7", "N7 - IVA assolta in altro stato UE (ex art.40/41)"},
    {"N2.1", "N2.1 - Non soggette ad IVA ai sensi artt. da 7 a 7-septies DPR 633/72"},
    {"N2.2", "N2.2 - Non soggette - altri casi"},
    {"N3.1", "N3.1 - Non imp. - esportazioni"},
    {"N3.2", "N3.2 - Non imp. - cessioni intracomunitarie"},
    {"N3.3", "N3.3 - Non imp. - cessioni verso San Marino"},
    {"N3.4", "N3.4 - Non imp. - operazioni assimilate alle cessioni all'esport."},
    {"N3.5", "N3.5 - Non imp. - a seguito di dichiarazioni d'intento"},
    {"N3.6", "N3.6 - Non imp. - altre operaz. che non conc. alla formaz. del plafond"},
    {"N6.1", "N6.1 - Inv. cont. - cessione di rottami e altri materiali di recupero"},
    {"N6.2", "N6.2 - Inv. cont. - cessione di oro e argento puro"},
    {"N6.3", "N6.3 - Inv. cont. - subappalto nel settore edile"},
    {"N6.4", "N6.4 - Inv. cont. - cessione di fabbricati"},
    {"N6.5", "N6.5 - Inv. cont. - cessione di telefoni cellulari"},
    {"N6.6", "N6.6 - Inv. cont. - cessione di prodotti elettronici"},
    {"N6.7", "N6.7 - Inv. cont. - prestazioni comparto edile e settori connessi"},
    {"N6.8", "N6.8 - Inv. cont. - operazioni settore energetico"},
    {"N6.9", "N6.9 - Inv. cont. - altri casi"},
}};

namespace {

const QString kTabella = QStringLiteral("Codici Iva");
const QString kCodice = QStringLiteral("Codice IVA");
// SalvaRecord finds the exemption flag among the assignments by comparing with this name, so its
// spelling must stay the same as the entry in kColonne, or a check box value would no longer be
// turned into text.
const QString kFlagEsenti = QStringLiteral("Flag Fatture Esenti");

// The condition shared by the reads, the save and the delete of one code. The value travels as a
// parameter, so a statement built with Where() must also be given Parametri() of the same key.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[Codici Iva].[Codice IVA]"), codice);
}

// Ties each table column to the member that holds its value. SalvaRecord builds its assignments
// from this list, so a member without an entry here gets no assignment from it. Names are the
// table's own, with their spaces and accents.
const ColonnaDi<DatiCodiceIva> kColonne[] = {
    {"Codice IVA", &DatiCodiceIva::CodiceIva},
    {"Aliquota", &DatiCodiceIva::aliquota},
    {"Descrizione Iva", &DatiCodiceIva::Descrizione_Iva},
    {"Percentuale indetraibilità", &DatiCodiceIva::Percentuale_indetraibilità},
    {"Flag Articolo 8", &DatiCodiceIva::Flag_Articolo_8},
    {"Flag Fatture Esenti", &DatiCodiceIva::Flag_Fatture_Esenti},
    {"Flag Altre Esenzioni", &DatiCodiceIva::Flag_Altre_Esenzioni},
    {"Acquisto Intracomunitario", &DatiCodiceIva::Acquisto_Intracomunitario},
    {"Flag Monte Acquisti", &DatiCodiceIva::Flag_Monte_Acquisti},
    {"Codice IVA ventilare", &DatiCodiceIva::CodiceIva_ventilare},
    {"Codice IVA detraibile", &DatiCodiceIva::Codice_IVA_detraibile},
    {"Tipo allegato clifor", &DatiCodiceIva::Tipo_allegato_clifor},
    {"Tipo operazione black list", &DatiCodiceIva::Tipo_operazione_black_list},
    {"Tipo operazione spesometro", &DatiCodiceIva::Tipo_operazione_spesometro},
    {"Codice EDI", &DatiCodiceIva::Codice_EDI},
    {"Descrizione Iva Estesa", &DatiCodiceIva::Descrizione_Iva_Estesa},
    {"Libero 1", &DatiCodiceIva::Libero_1},
    {"Libero 2", &DatiCodiceIva::Libero_2},
    {"Libero 3", &DatiCodiceIva::Libero_3},
    {"Nota su documenti", &DatiCodiceIva::Nota_su_documenti},
    {"Natura operazione fattura PA", &DatiCodiceIva::Natura_operazione_fattura_PA},
    {"Flag Split Payment fattura PA", &DatiCodiceIva::Flag_Split_Payment_fattura_PA},
    {"Flag Reverse Charge", &DatiCodiceIva::Flag_Reverse_Charge},
};
// Stops the build when an entry is added or lost without changing the count. It does not check
// that a column is paired with the right member.
static_assert(std::size(kColonne) == 23);

// One column of the code's row through GetValoreCampo; trovata tells whether a row came back.
// The code's row, read whole once in a transaction (a posting asks a code's rate and
// flags for every document): another workstation's change is seen by the next one.
letture::Righe RigaCodice(const db::ConnectionPtr& cn, const QString& codice) {
    // The code is passed as text, and PrecaricaCodice and AccodaAliquotaIva build the same
    // statement with the same kind of parameter. Change the three together.
    const Chiave k = PerCodice(Variant(codice));
    return letture::Leggi(cn, QStringLiteral("SELECT [Codici Iva].* FROM [Codici Iva]") + k.Where() +
                                  QStringLiteral(" LIMIT 1"),
                          k.Parametri());
}

// Takes one column out of the row that RigaCodice returns, so asking for the rate and then a flag
// of one code goes through the same whole-row read. trovata lets a caller tell a missing row from
// a column that merely gave the default.
Variant ColonnaCodice(const db::ConnectionPtr& cn, const QString& codice, const QString& colonna,
                      const Variant& predefinito, bool* trovata = nullptr) {
    return letture::Valore(RigaCodice(cn, codice), colonna, predefinito, trovata);
}

} // namespace

// One reading for flags that may arrive as Boolean, text or number. Null and Empty are False; text
// counts only when it is exactly 1 after trimming, so " 1 " is True while "01" and "True" are
// False; a number counts only when equal to 1.
bool clsCodiciIva::FlagImpostato(const Variant& valore) {
    if (valore.isNull() || valore.isEmpty()) return false;
    // Tested before the number, so a Boolean answers with its own value and never depends on how
    // True converts to a number.
    if (const bool* b = valore.get<bool>()) return *b;
    if (valore.isString()) return vb::Trim(valore) == QLatin1String("1");
    return valore.isNumber() && valore.toDouble() == 1;
}

// ---- Master data ----

bool clsCodiciIva::LocalizzaRecord(db::Recordset& T, const Variant& CodiceIva, const Variant& clientID,
                                   qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(CodiceIva), clientID, hWnd);
}

bool clsCodiciIva::SalvaRecord(const DatiCodiceIva& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                               bool NoPrompt) {
    // Only the exemption flag is rewritten below, and only when it holds a Boolean: get<bool>()
    // gives a null pointer for other types, so a value that is already text passes through as it
    // is.
    auto colonne = registry::Assegnazioni(valori, kColonne);
    // The one text flag column: a Boolean from a check box is stored as "1" or "0".
    for (auto& a : colonne)
        if (a.colonna == kFlagEsenti && a.valore.get<bool>())
            a.valore = Variant(*a.valore.get<bool>() ? QStringLiteral("1") : QStringLiteral("0"));
    // Drops the rows remembered for this connection, so that a rate or flag asked later in the
    // same transaction is not answered from the row as it was before the save.
    letture::Dimentica(cn);
    return registry::SalvaRecord(cn, kTabella, PerCodice(valori.CodiceIva), colonne, clientID, hWnd, Cancel,
                                 NoPrompt);
}

bool clsCodiciIva::CancellaRecord(const Variant& CodiceIva) {
    // As in the save, remembered rows go first; otherwise a deleted code could still give its rate
    // within the transaction.
    letture::Dimentica(cn);
    return registry::Cancella(cn, kTabella, PerCodice(CodiceIva)) > 0;
}

bool clsCodiciIva::RecordSuccessivo(Variant& CodiceIva) {
    return registry::Sposta(cn, kTabella, kCodice, CodiceIva, true);
}

bool clsCodiciIva::RecordPrecedente(Variant& CodiceIva) {
    return registry::Sposta(cn, kTabella, kCodice, CodiceIva, false);
}

// Looks the code up as given, without reducing it to its base code first. A missing row gives a
// plain 0, which skips the conversion; a row found gives its value through ConvertiInCurrency.
Variant clsCodiciIva::ImportoCodice(const Variant& CodiceIva, const QString& colonna) {
    bool trovata = false;
    const Variant v = ColonnaCodice(cn, vb::AsText(CodiceIva), colonna, Variant(0), &trovata);
    if (!trovata) return Variant(0);
    return Variant(modComuniRavo::ConvertiInCurrency(v));
}

Variant clsCodiciIva::GetAliquotaIva(const Variant& CodiceIva) {
    return ImportoCodice(CodiceIva, QStringLiteral("Aliquota"));
}

// The queued form of GetAliquotaIva: the result goes to letto instead of being returned. letto is
// moved into the queued closure, but whatever it refers to must stay alive until it has run.
void clsCodiciIva::AccodaAliquotaIva(const Variant& CodiceIva, std::function<void(const Variant&)> letto) {
    const Chiave k = PerCodice(Variant(vb::AsText(CodiceIva)));
    cn->AccodaLettura(QStringLiteral("SELECT [Codici Iva].* FROM [Codici Iva]") + k.Where() + QStringLiteral(" LIMIT 1"),
                      k.Parametri(), [letto = std::move(letto)](const db::ResultSet& r) {
                          bool trovata = false;
                          // The result is copied into a shared pointer because letture::Valore
                          // works on that form. The default and the missing-row rule match
                          // ImportoCodice, so both ways give the same rate.
                          const Variant v = letture::Valore(std::make_shared<const db::ResultSet>(r),
                                                            QStringLiteral("Aliquota"), Variant(0), &trovata);
                          letto(trovata ? Variant(modComuniRavo::ConvertiInCurrency(v)) : Variant(0));
                      });
}

Variant clsCodiciIva::GetPercentualeIndetraibile(const Variant& CodiceIva) {
    return ImportoCodice(CodiceIva, QStringLiteral("Percentuale indetraibilità"));
}

Variant clsCodiciIva::GetDescrizioneIva(const Variant& CodiceIva, bool* Cancel,
                                        modRavoServer::Controllo* ControlloDaSelezionare) {
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione IVA"), PerCodice(CodiceIva),
                                 !vb::AsText(CodiceIva).isEmpty(), QStringLiteral("Codici IVA"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsCodiciIva::ExistCodiceIva(const Variant& CodiceIva, Variant* Descrizione_Iva) {
    return registry::Esiste(cn, kTabella, PerCodice(CodiceIva), QStringLiteral("Descrizione IVA"), Descrizione_Iva);
}

bool clsCodiciIva::AzzeraCodiciIva() {
    letture::Dimentica(cn);
    return registry::Azzera(cn, kTabella);
}

// Asks for the row ahead of use, with the code turned into text just as ImportoCodice does before
// its read.
void clsCodiciIva::PrecaricaCodice(const Variant& CodiceIva) {
    const Chiave k = PerCodice(Variant(vb::AsText(CodiceIva)));
    letture::Precarica(cn, QStringLiteral("SELECT [Codici Iva].* FROM [Codici Iva]") + k.Where() + QStringLiteral(" LIMIT 1"),
                       k.Parametri());
}

// Reads the row with its own recordset rather than through RigaCodice. Every output is set on both
// paths, so a caller reusing its variables never keeps values of an earlier code; the result tells
// whether the code exists.
bool clsCodiciIva::GetDatiIVA(const Variant& CodiceIva, Variant& aliquota, Variant& Percentuale_indetraibilità,
                              Variant& Flag_Articolo_8, Variant& Flag_Fatture_Esenti, Variant& Flag_Altre_Esenzioni,
                              Variant& Flag_Monte_Acquisti, Variant& Acquisto_Intracomunitario) {
    const Chiave chiave = PerCodice(CodiceIva);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codici Iva].* FROM [Codici Iva]") + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    // For a missing code the two amounts become the number 0 and the five flags the text "0", the
    // same defaults used below for a row that exists.
    if (rs.Eof()) {
        aliquota = Variant(0);
        Percentuale_indetraibilità = Variant(0);
        for (Variant* f : {&Flag_Articolo_8, &Flag_Fatture_Esenti, &Flag_Altre_Esenzioni, &Flag_Monte_Acquisti,
                           &Acquisto_Intracomunitario})
            *f = Variant(QStringLiteral("0"));
        return false;
    }
    const Variant zero("0");
    aliquota = registry::Campo(rs, QStringLiteral("Aliquota"), Variant(0));
    Percentuale_indetraibilità = registry::Campo(rs, QStringLiteral("Percentuale indetraibilità"), Variant(0));
    Flag_Articolo_8 = registry::Campo(rs, QStringLiteral("Flag Articolo 8"), zero);
    // The exemption flag is the text column, so it is read through the formatting helper with a
    // text default, unlike the other flags.
    Flag_Fatture_Esenti = modComuniRavo::GetValoreCampoFormattato(rs.Fields(kFlagEsenti), QStringLiteral("0"));
    Flag_Altre_Esenzioni = registry::Campo(rs, QStringLiteral("Flag Altre Esenzioni"), zero);
    Flag_Monte_Acquisti = registry::Campo(rs, QStringLiteral("Flag Monte Acquisti"), zero);
    Acquisto_Intracomunitario = registry::Campo(rs, QStringLiteral("Acquisto Intracomunitario"), zero);
    return true;
}

// ---- Base code and e-invoice answers ----

QString clsCodiciIva::GetCodiceIVAPuro(const Variant& CodiceIva) {
    // Null and Empty give an empty string, which the callers then look up like any other code.
    if (CodiceIva.isNull() || CodiceIva.isEmpty()) return QString();
    const QString codice = vb::AsText(CodiceIva);
    // In a three-character code a leading 0, 8 or 9 is dropped and the rest padded again: "822"
    // and "922" both become "022", and "022" stays itself. Another first character is part of the
    // code, so "122" is returned unchanged.
    if (codice.size() == 3) {
        const QChar c = codice.at(0);
        if (c == QLatin1Char('0') || c == QLatin1Char('8') || c == QLatin1Char('9'))
            return vb::Format(Variant(codice.mid(1)), QStringLiteral("000"));
        return codice;
    }
    // Other lengths are only padded: 5 becomes "005" and "22" becomes "022". The result can be
    // passed in again without changing, which matters because several members below write it back
    // into the caller's variable.
    return vb::Format(CodiceIva, QStringLiteral("000"));
}

// Replaces the caller's code with its base code, then returns the stored position in
// NatureIvaFatturaPA. A missing row gives 0, the position of IM.
qint16 clsCodiciIva::GetNaturaIVAFatturaPA(QString& Codice_IVA) {
    Codice_IVA = GetCodiceIVAPuro(Variant(Codice_IVA));
    return vb::CInt(ColonnaCodice(cn, Codice_IVA, QStringLiteral("Natura operazione fattura PA"), Variant(0)));
}

qint16 clsCodiciIva::InFamiglia(QString& Codice_IVA, const char* famiglia) {
    // The range test must come before the array is indexed, since the number comes from the table:
    // 25 or a negative value gives 0.
    const qint16 posizione = GetNaturaIVAFatturaPA(Codice_IVA);
    if (posizione < 0 || posizione >= qint16(NatureIvaFatturaPA.size())) return 0;
    // A family is its first-level code and the sub-codes under it.
    return QByteArray(NatureIvaFatturaPA[size_t(posizione)].codice).startsWith(famiglia) ? -1 : 0;
}

qint16 clsCodiciIva::IsNaturaIvaN2(QString& Codice_IVA) { return InFamiglia(Codice_IVA, "N2"); }
qint16 clsCodiciIva::IsNaturaIvaN3(QString& Codice_IVA) { return InFamiglia(Codice_IVA, "N3"); }
qint16 clsCodiciIva::IsNaturaIvaN6(QString& Codice_IVA) { return InFamiglia(Codice_IVA, "N6"); }

// Answers for the base code and leaves it in the caller's variable: with "822" the flag comes from
// the row "022", and the caller holds "022" afterwards. The answer is text, "1" or "0".
QString clsCodiciIva::GetFlagSplitPayment(QString& Codice_IVA) {
    Codice_IVA = GetCodiceIVAPuro(Variant(Codice_IVA));
    const Variant f = ColonnaCodice(cn, Codice_IVA, QStringLiteral("Flag Split Payment fattura PA"), Variant(0));
    return FlagImpostato(f) ? QStringLiteral("1") : QStringLiteral("0");
}

bool clsCodiciIva::IsReverseCharge(QString& Codice_IVA) {
    Codice_IVA = GetCodiceIVAPuro(Variant(Codice_IVA));
    return FlagImpostato(ColonnaCodice(cn, Codice_IVA, QStringLiteral("Flag Reverse Charge"), Variant(0)));
}

// Takes the code by value, so unlike the members above it leaves the caller's code as it was. The
// flag is still that of the base code, and a missing row answers False.
bool clsCodiciIva::IsCodiceIVAEsente(QString Codice_IVA) {
    const QString puro = GetCodiceIVAPuro(Variant(Codice_IVA));
    return FlagImpostato(ColonnaCodice(cn, puro, kFlagEsenti, Variant(QStringLiteral("0"))));
}

} // namespace ravo
