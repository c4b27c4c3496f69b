// The draft of the communication: one fixed-width section per quadro written into a
// work file, then paged with the company heading and the footer into the caller's
// file. Every line is built from cells of fixed width joined by "|", so each line is
// as long as its rule line whatever the data: text is cut, never widened, and an
// amount too wide for its cell prints as "*" rather than as its first digits.
#include "core/TestoStampa.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "vatcomm/clsSpesometro2013.h"
#include <array>
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Riga puts this between cells. The rule lines have "+" at the same positions, so a cell width
// changed in one place must also be changed in the rule and in the heading texts.
const QChar kBarra(QLatin1Char('|'));

QString Blank(int n) { return QString(n, QLatin1Char(' ')); }

// A line of cells; each cell is held at its width.
class Riga {
public:
    // The text is trimmed first, so padding stored in the column neither shifts it nor uses up the
    // cell's width. R does the same towards the right edge.
    Riga& L(const QString& t, int n) { return Cella(mcs::AllineaASinistra(t.trimmed(), n)); }
    Riga& R(const QString& t, int n) { return Cella(mcs::AllineaADestra(t.trimmed(), n)); }
    Riga& B(int n) { return Cella(Blank(n)); }
    // An amount of nine digits in a cell of 8 comes out as "*". The total is added from the
    // numbers and not from the printed text, so it still includes that amount.
    Riga& Importo(double v, int n) { return Cella(mcs::AllineaImportoADestra(TestoImporto(v), n)); }
    Riga& Conteggio(qint64 v, int n) { return R(QString::number(v), n); }
    // A fixed tail of blank cells and separators, as it stands.
    Riga& Coda(const QString& t) {
        // The separator goes in unconditionally, without looking at m_prima, so at least one cell
        // must already be on the line. The text's width is not checked: it must carry the same
        // cell widths and bars as the rest of the rule line.
        m_t += kBarra + t;
        return *this;
    }
    QString Testo() const { return m_t; }
    // The cast drops decimals towards zero and does not round, so 99.7 would print as 99. Callers
    // therefore pass amounts already brought to whole numbers by Importo or ImportoScritto.
    static QString TestoImporto(double v) { return QString::number(static_cast<qint64>(v)); }

private:
    // All cells pass through here, which keeps the line length predictable: the sum of the widths
    // plus one bar fewer than the number of cells. A row of quadro SA is 16 + 1 + 16 + 1 + 17 = 51
    // characters, the length of its rule.
    Riga& Cella(const QString& c) {
        if (m_prima) m_prima = false;
        else m_t += kBarra;
        m_t += c;
        return *this;
    }
    QString m_t;
    // True until the first cell is added, so that a line does not begin with a separator.
    bool m_prima = true;
};

// A totals line: the label, then the amount cells with one blank between each two.
class Totali {
public:
    // The label is also the left margin of the line. The first amount follows it with no
    // separator, so the label must be exactly as long as all the row cells before the first amount
    // column, bars included.
    explicit Totali(const QString& etichetta) : m_t(etichetta) {}
    Totali& Importo(double v, int n) {
        Separa();
        m_t += mcs::AllineaImportoADestra(Riga::TestoImporto(v), n);
        return *this;
    }
    // Holds the place of a column that has no total, so that the amounts after it stay under their
    // headings.
    Totali& B(int n) {
        Separa();
        m_t += Blank(n);
        return *this;
    }
    QString Testo() const { return m_t; }

private:
    // One blank stands where the rows have a bar, which keeps each total under its column.
    void Separa() {
        if (m_prima) m_prima = false;
        else m_t += QLatin1Char(' ');
    }
    QString m_t;
    bool m_prima = true;
};

// Builds the left margin of a totals line. For SA, 26 blanks plus the 8 characters of "TOTALE :"
// give 34, which is where the amount cell starts after two cells of 16 and their two bars.
QString Etichetta(int blank, const char* testo) { return Blank(blank) + QString::fromLatin1(testo); }

// Null-safe column reads with the section defaults.
QString Testo(db::Recordset& rs, const char* nome) {
    // The default handed to GetValoreCampo is an empty text, so a column without a value prints as
    // a blank cell, and callers can test the result with isEmpty().
    return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(QString()))).trimmed();
}

// Rounding to a multiple of 1 leaves a whole number, which Riga::TestoImporto can then cast
// without losing anything.
double Arrotondato(const Variant& v) {
    return mcs::ArrotondaAMultiplo(Variant(vb::CDbl(v)), Variant(1), 2).toDouble();
}

// A field of an aggregated row as the file writes it: the exact sum rounded once,
// halves away from zero.
double ImportoScritto(const Currency& c) {
    // NumeroIntero may give back no value, and the amount then counts as 0 both in the cell and in
    // the total.
    const auto n = campi_telematici::NumeroIntero(Variant(c));
    return n ? double(*n) : 0;
}

// Each row's value is rounded before it is printed or added, so a total equals the sum of the
// figures above it. Two rows printed as 10 and 10 give 20, even where the unrounded values would
// add up to nearer 21.
double Importo(db::Recordset& rs, const char* nome) {
    return Arrotondato(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(0)));
}

QString Data(db::Recordset& rs, const char* nome) {
    const Variant v = mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(QString()));
    // Null, empty, blank text and anything that is not a date give an empty cell. CDate is reached
    // only with a value that IsDate has accepted.
    if (v.isNull() || v.isEmpty() || (v.isString() && v.toString().trimmed().isEmpty()) || !vb::IsDate(v))
        return QString();
    // The result has eight characters, which fits the narrowest date cell in use, 9 in quadri FN,
    // SE and TU.
    return vb::CDate(v).date().toString(QStringLiteral("dd/MM/yy"));
}

QString Flag(db::Recordset& rs, const char* nome) {
    const Variant v = mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(false));
    // Null is tested before the conversion and counts as not set.
    return !v.isNull() && vb::CBool(v) ? QStringLiteral("X") : QString();
}

// A section is printed when its switch equals 1: "", True (-1), 2 leave it out.
bool Acceso(const Variant& v) {
    // Booleans are turned away by type before the numeric test. IsNumeric then guards CDbl, so
    // text that is not a number switches the section off instead of reaching the conversion.
    if (v.isNull() || v.isEmpty() || v.type() == Variant::Type::Boolean) return false;
    return vb::IsNumeric(v) && vb::CDbl(v) == 1.0;
}

} // namespace

// Sections go to the work file in a fixed order, and only at the end is that file paged into
// nomeFile. A section that is switched on prints its heading, rules and totals even when its
// lookup finds nothing, with totals of 0. One that is switched off leaves no lines. indiceTipo
// chooses which BL layout is used, the SE heading and lookup, and the page title.
bool clsSpesometro2013::MakeStampaBrogliaccioSpesometro(
    FonteDatiFiscali& objAnagraficaAzienda, const Variant& avar_RighePagina, const Variant& AzRagSoc,
    const Variant& AzParIva, const Variant& nomeFile, const Variant& AnnoRiferimento, const Variant& indiceTipo,
    const Variant& PeriodoRiferimento, const Variant& indiceFormato, const Variant& quadroFA,
    const Variant& quadroSA, const Variant& quadroBL, const Variant& quadroFE, const Variant& quadroFR,
    const Variant& quadroNE, const Variant& quadroNR, const Variant& quadroDF, const Variant& quadroFN,
    const Variant& quadroSE, const Variant& quadroTU) {
    (void)indiceFormato;
    // tipo may hold no value, so each use tests it before reading it. Without a value quadro BL is
    // left out even if switched on, SE takes the non-residents form and the page title stays
    // empty.
    const auto tipo = Tipo(indiceTipo);
    TestoStampa out(QStringLiteral("Spesometro_XXXXXX.tmp"));
    out << QString();

    // Committed before the first section: the file writer reads the same totals.
    AggregaAnno(AnnoRiferimento, true, true);

    // T is shared by the detail sections, and each lookup fills it again, so a section must finish
    // its loop before the next lookup runs. T2 serves the FA and SA rows that are printed apart.
    db::Recordset T, T2;
    const Variant& anno = AnnoRiferimento;
    // The column headings are ready-made lines and are written as they are, so their bars must
    // already match the rule.
    const auto intestazione = [&](const char* titolo, const QString& regola,
                                  std::initializer_list<const char*> colonne) {
        out << QString();
        out << QString::fromUtf8(titolo);
        out << regola;
        for (const char* c : colonne) out << QString::fromUtf8(c);
        out << regola;
    };

    if (Acceso(quadroFA)) {
        const QString regola = QStringLiteral("----------------+----------------+--------+--------+--+-------+--------"
                                              "-----+-------------+-------------+-------------+------------");
        intestazione("RECORD FA : OPERAZIONI DOCUMENTATE DA FATTURE ESPOSTE IN FORMA AGGREGATA", regola,
                     {"Partita IVA     |Codice Fiscale  |Oper.att|Oper.pas|Le|Tipo   |Imp/N.Imp/Es.|Imposta      |IVA "
                      "non esp. |Impon.note va|Impos.note v"});
        // The position in this list is the slot in righe and totali and also the printed column: 0
        // to 4 go on the ATTIVO line and 5 to 9 on the PASSIVO line. Reordering the codes moves
        // amounts under other headings.
        static const QStringList kCodici = {"FAXXX007", "FAXXX008", "FAXXX009", "FAXXX010", "FAXXX011",
                                            "FAXXX012", "FAXXX013", "FAXXX014", "FAXXX015", "FAXXX016"};
        // A row's fields as the file writes them (each summed exactly, rounded once);
        // the totals add them and the rows without any number, printed apart.
        std::array<double, 10> totali{}, righe{};
        // Takes a line that already holds its first four cells and completes it as the ATTIVO
        // line, then writes the PASSIVO line with those four left blank. The amounts come from
        // righe by reference, so righe must be filled before the call. The last amount column is
        // 12 wide, the others 13.
        const auto coppia = [&](Riga attiva) {
            attiva.B(2).L(QStringLiteral("ATTIVO "), 7);
            for (int k = 0; k < 5; ++k) attiva.Importo(righe[k], k == 4 ? 12 : 13);
            out << attiva.Testo();
            Riga passiva;
            passiva.B(16).B(16).B(8).B(8).B(2).L(QStringLiteral("PASSIVO"), 7);
            for (int k = 5; k < 10; ++k) passiva.Importo(righe[k], k == 9 ? 12 : 13);
            out << passiva.Testo();
        };
        const QString fa = QStringLiteral("FA");
        for (const RigaQuadroAggregato& r : RigheAggregate(anno, fa)) {
            // All ten slots are rewritten for each subject, with 0 for a code the subject lacks,
            // so nothing carries over from the subject before.
            for (int k = 0; k < 10; ++k) {
                const auto i = r.importi.find(kCodici[k]);
                righe[k] = i == r.importi.end() ? 0 : ImportoScritto(i->second);
                totali[k] += righe[k];
            }
            Riga riga;
            // The same number goes in the first or the second column depending on its kind, and
            // the other column stays blank.
            if (r.perPartitaIVA) riga.L(r.numero, 16).B(16);
            else riga.B(16).L(r.numero, 16);
            coppia(std::move(riga.Conteggio(r.attive, 8).Conteggio(r.passive, 8)));
        }
        // Rows with neither a tax code nor a VAT number are gathered into a single pair of lines
        // under their own notice. They still count in the section totals.
        if (LocalizzaRecordQuadroAggregatoNoCodiceFiscaleNoPartitaIVA(T2, anno, fa)) {
            // righe still holds the last subject's amounts at this point, and these rows add to it
            // rather than overwrite it.
            righe.fill(0);
            for (; !T2.Eof(); T2.MoveNext()) {
                const int k = kCodici.indexOf(Testo(T2, "Identificativo"));
                // An identifier outside the ten codes gives -1, which must not be used as an
                // index. The continue still runs MoveNext, because that sits in the loop header.
                if (k < 0) continue;
                const double v = Importo(T2, "Valore");
                righe[k] += v;
                totali[k] += v;
            }
            out << QStringLiteral("***********    OPERAZIONI CHE SARANNO SCARTATE PERCHE I SOGGETTI RISULTANO PRIVI DI "
                                  "CODICE FISCALE E DI PARTITA IVA      **********");
            // The first four cells are blank because these amounts belong to no single subject.
            coppia(std::move(Riga().B(16).B(16).B(8).B(8)));
        }
        out << regola;
        // Both labels are 20 characters long, trailing blanks included. With 43 blanks they reach
        // 63, where the first amount column begins after the six cells of 16, 16, 8, 8, 2 and 7
        // and their six bars.
        Totali attivo(Etichetta(43, "TOTALE ATTIVO  :    ")), passivo(Etichetta(43, "TOTALE PASSIVO :    "));
        for (int k = 0; k < 5; ++k) {
            attivo.Importo(totali[k], k == 4 ? 12 : 13);
            passivo.Importo(totali[k + 5], k == 4 ? 12 : 13);
        }
        out << attivo.Testo();
        out << passivo.Testo();
    }

    if (Acceso(quadroSA)) {
        const QString regola = QStringLiteral("----------------+----------------+-----------------");
        intestazione("RECORD SA : OPERAZIONI SENZA FATTURA ESPOSTE IN FORMA AGGREGATA", regola,
                     {"Codice Fiscale  |Operazioni      |Importo compless."});
        double totale = 0;
        const QString sa = QStringLiteral("SA");
        for (const RigaQuadroAggregato& r : RigheAggregate(anno, sa)) {
            // Only this one code is printed. A subject without it still gets a line, with an
            // amount of 0.
            const auto i = r.importi.find(QStringLiteral("SAXXX003"));
            const double soggetto = i == r.importi.end() ? 0 : ImportoScritto(i->second);
            totale += soggetto;
            out << Riga().L(r.numero, 16).Conteggio(r.attive, 16).Importo(soggetto, 17).Testo();
        }
        // These rows are added into one line below the label for subjects without a tax code, and
        // their sum joins the section total.
        if (LocalizzaRecordQuadroAggregatoByCodiceFiscale(T2, anno, QString(), sa)) {
            double soggetto = 0;
            for (; !T2.Eof(); T2.MoveNext())
                if (Testo(T2, "Identificativo") == QLatin1String("SAXXX003")) soggetto += Importo(T2, "Valore");
            totale += soggetto;
            out << QStringLiteral("OPERAZIONI SCARTATE PERCHE I SOGGETTI RISULTANO PRIVI DI CODICE FISCALE");
            out << Riga().B(16).B(16).Importo(soggetto, 17).Testo();
        }
        out << regola;
        out << Totali(Etichetta(26, "TOTALE :")).Importo(totale, 17).Testo();
    }

    if (Acceso(quadroBL) && tipo && *tipo == 1) {
        const QString regola = QStringLiteral("----------------+---------------+-----+-----------+------------+-----+--"
                                              "-+---------+--------+---------+---------+---------+--------");
        intestazione("RECORD BL/BL002002 : OPERAZIONI CON PAESE CON FISCALITA' PRIVILEGIATA", regola,
                     {"Ragione sociale |Citta sede leg.|     |Cognome    |Data nascita|Prov.|Tip|Imponib. |Imposta "
                      "|Beni non |Servizi  |Imponib. |Imposta ",
                      "Codice iden.IVA |Indir sede leg.|UIC  |Nome       |Comune nasc.|UIC  |Ope|compless.|comples.|"
                      "sogg.IVA |non sogg.|note var |note var"});
        // This list, kPassivi and kLarghezze run in parallel: one index names the ATT column, the
        // PAS column and the width of the cell they share.
        static const char* const kAttivi[] = {"Imponibile",        "Imposta",        "NonSoggettoCessioneBeni",
                                              "NonSoggettoCessioneServizi", "ImponibileNoteVar", "ImpostaNoteVar"};
        // The null entry marks a column with no passive amount. It prints as a blank cell on the
        // PAS line and in the passive total, and is skipped when adding up.
        static const char* const kPassivi[] = {"ImponibilePassivo", "ImpostaPassivo", "NonSoggettoPassivo", nullptr,
                                               "ImponibileNoteVarPassivo", "ImpostaNoteVarPassivo"};
        static const int kLarghezze[] = {9, 8, 9, 9, 9, 8};
        std::array<double, 6> att{}, pas{};
        if (LocalizzaRecordQuadroBL_TipoBL002002(T, anno, PeriodoRiferimento, indiceTipo)) {
            for (; !T.Eof(); T.MoveNext()) {
                Riga a;
                a.L(Testo(T, "RagioneSociale"), 16).L(Testo(T, "CittaSedeLegale"), 15).B(5).L(Testo(T, "Cognome"), 11);
                a.L(Data(T, "DataNascita"), 12).L(Testo(T, "ProvinciaNascita"), 5).L(QStringLiteral("ATT"), 3);
                for (int k = 0; k < 6; ++k) a.Importo(Importo(T, kAttivi[k]), kLarghezze[k]);
                out << a.Testo();
                const QString piva = Testo(T, "PartitaIVA");
                Riga p;
                // The VAT number comes first, and the tax code takes the cell only when there is
                // none.
                p.L(piva.isEmpty() ? Testo(T, "CodiceFiscale") : piva, 16).R(Testo(T, "IndirizzoSedeLegale"), 15);
                p.R(Testo(T, "CodiceUICNazioneSedeLegale"), 5).L(Testo(T, "Nome"), 11).L(Testo(T, "ComuneNascita"), 12);
                p.R(Testo(T, "CodiceUICNazioneDomicilio"), 5).L(QStringLiteral("PAS"), 3);
                for (int k = 0; k < 6; ++k)
                    kPassivi[k] ? p.Importo(Importo(T, kPassivi[k]), kLarghezze[k]) : p.B(kLarghezze[k]);
                out << p.Testo();
                for (int k = 0; k < 6; ++k) {
                    att[k] += Importo(T, kAttivi[k]);
                    if (kPassivi[k]) pas[k] += Importo(T, kPassivi[k]);
                }
            }
        }
        out << regola;
        // Both labels have 17 characters, and 57 + 17 = 74 is where the first amount starts, after
        // seven cells of 67 characters in all and their seven bars.
        Totali ta(Etichetta(57, "TOTALE  ATTIVO  :")), tp(Etichetta(57, "TOTALE  PASSIVO :"));
        for (int k = 0; k < 6; ++k) {
            ta.Importo(att[k], kLarghezze[k]);
            kPassivi[k] ? tp.Importo(pas[k], kLarghezze[k]) : tp.B(kLarghezze[k]);
        }
        out << ta.Testo();
        out << tp.Testo();
    } else if (Acceso(quadroBL) && tipo && *tipo == 0) {
        // The two blocks of non-residents differ only in widths and amounts.
        struct Blocco {
            const char* titolo;
            const char* regola;
            const char* colonne1;
            const char* colonne2;
            // Widths of the six descriptive cells, used for both lines of a row, so the second
            // line stays under the first.
            std::array<int, 6> larghezze;
            // Column name and cell width of each amount. The same list drives the row cells, the
            // sums and the totals line.
            std::vector<std::pair<const char*, int>> importi;
            // Blank amount cells for the second line of a row. Their widths must repeat those in
            // importi.
            const char* coda;
            // Blanks before "TOTALE :". The first block has 76 characters of cells and 6 bars, 82
            // in all, less the 8 of the label: 74. The second has 97 + 6 - 8 = 95.
            int etichetta;
            // A pointer to the member function that fills the recordset, so that one loop can
            // serve both blocks.
            bool (clsSpesometro2013::*lookup)(db::Recordset&, const Variant&);
        };
        const Blocco blocchi[] = {
            {"RECORD BL/BL002003 : OPERAZIONI CON SOGGETTI NON RESIDENTI",
             "---------------------+-------------------+-----+------------+--------------+-----+------------+---------"
             "--+------------+-----------",
             "Ragione sociale      |Citta sede leg.    |     |Cognome     |Data nascita  |Prov.|Impon. att. |Impos. "
             "att.|Impon. pass.|Impos. pas.",
             "Codice iden.IVA      |Indir sede leg.    |UIC  |Nome        |Comune nascita|UIC  |complessivo "
             "|complessiva|complessivo |complessiva",
             {21, 19, 5, 12, 14, 5},
             {{"Imponibile", 12}, {"Imposta", 11}, {"ImponibilePassivo", 12}, {"ImpostaPassivo", 11}},
             "            |           |            |           ",
             74,
             &clsSpesometro2013::LocalizzaRecordQuadroBL_TipoBL002003},
            {"RECORD BL/BL002004 : ACQUISTI DI SERVIZI DA SOGGETTI NON RESIDENTI",
             "------------------------+------------------------+-----+--------------------+-------------------+-----+"
             "---------------+------------",
             "Ragione sociale         |Citta sede leg.         |     |Cognome             |Data nascita       "
             "|Prov.|Imponibile     |Imposta     ",
             "Codice iden.IVA         |Indir sede leg.         |UIC  |Nome                |Comune nascita     |UIC  "
             "|               |            ",
             {24, 24, 5, 20, 19, 5},
             {{"Imponibile", 15}, {"Imposta", 12}},
             "               |            ",
             95,
             &clsSpesometro2013::LocalizzaRecordQuadroBL_TipoBL002004},
        };
        for (const Blocco& b : blocchi) {
            const QString regola = QString::fromLatin1(b.regola);
            intestazione(b.titolo, regola, {b.colonne1, b.colonne2});
            std::vector<double> totali(b.importi.size(), 0.0);
            const auto& w = b.larghezze;
            // The parentheses are required, since a call binds more tightly than the ->* operator.
            if ((this->*b.lookup)(T, anno)) {
                for (; !T.Eof(); T.MoveNext()) {
                    Riga a;
                    a.L(Testo(T, "RagioneSociale"), w[0]).L(Testo(T, "CittaSedeLegale"), w[1]).B(w[2]);
                    a.L(Testo(T, "Cognome"), w[3]).L(Data(T, "DataNascita"), w[4]).L(Testo(T, "ProvinciaNascita"), w[5]);
                    for (const auto& [nome, n] : b.importi) a.Importo(Importo(T, nome), n);
                    out << a.Testo();
                    const QString piva = Testo(T, "PartitaIVA");
                    Riga p;
                    p.L(piva.isEmpty() ? Testo(T, "CodiceFiscale") : piva, w[0]).R(Testo(T, "IndirizzoSedeLegale"), w[1]);
                    p.R(Testo(T, "CodiceUICNazioneSedeLegale"), w[2]).L(Testo(T, "Nome"), w[3]);
                    p.L(Testo(T, "ComuneNascita"), w[4]).R(Testo(T, "CodiceUICNazioneDomicilio"), w[5]);
                    p.Coda(QString::fromLatin1(b.coda));
                    out << p.Testo();
                    for (size_t k = 0; k < b.importi.size(); ++k) totali[k] += Importo(T, b.importi[k].first);
                }
            }
            out << regola;
            Totali t(Etichetta(b.etichetta, "TOTALE :"));
            for (size_t k = 0; k < b.importi.size(); ++k) t.Importo(totali[k], b.importi[k].second);
            out << t.Testo();
        }
    }

    // The one-line analytic sections: a row's cells, then its taxable and VAT added.
    struct Analitica {
        // A reference to the switch passed in by the caller. The table is therefore valid only
        // during this call and must not be made static.
        const Variant& interruttore;
        const char* titolo;
        const char* regola;
        const char* colonne;
        bool (clsSpesometro2013::*lookup)(db::Recordset&, const Variant&);
        // A plain function pointer, so the lambdas in the table cannot capture anything. This is
        // why the recordset and the line are passed to them as arguments.
        void (*celle)(db::Recordset&, Riga&);
        int etichetta;
    };
    // The test gets the column's value as read, before any rounding. The mark goes in the last
    // cell of the row.
    const auto soglia = [this](db::Recordset& rs, const char* nome) {
        return IsImportoOltre999999(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(0)))
                   ? QStringLiteral("X")
                   : QString();
    };
    const Analitica analitiche[] = {
        {quadroFE, "RECORD FE : FATTURE EMESSE",
         "-----+----------------+----------------+------------+----+------+----------+----------+----------+-------"
         "------+-------------+----",
         "D.RI.|Partita IVA     |Codice Fiscale  |IVA non esp.|Nol.|Autof.|Data doc. |Data reg. |Num.Fatt. "
         "|Imponibile   |Imposta      |C.I.",
         &clsSpesometro2013::LocalizzaRecordQuadroFE,
         [](db::Recordset& rs, Riga& r) {
             // These nine cells take 89 characters and their bars 9, so the taxable amount starts
             // at 98: the 90 blanks given below plus the 8 of "TOTALE :". A cell added here
             // changes that number, the rule and the headings.
             r.L(Flag(rs, "FlagDocRiepilogativo"), 5).L(Testo(rs, "PartitaIVA"), 16).L(Testo(rs, "CodiceFiscale"), 16);
             r.L(Flag(rs, "FlagIVANonEsposta"), 12).L(Testo(rs, "TipoNoleggio"), 4).L(Flag(rs, "FlagAutofattura"), 6);
             r.L(Data(rs, "DataDocumento"), 10).L(Data(rs, "DataRegistrazione"), 10).L(Testo(rs, "NumeroFatt"), 10);
         },
         90},
        {quadroFR, "RECORD FR : FATTURE RICEVUTE",
         "-----+----------------+----------+----------+------------+--------+------+-------+-------------+---------"
         "----+----",
         "D.RI.|Partita IVA     |Data doc. |Data reg. |IVA non esp.|Rev.Char|Autof.|Protoc.|Imponibile   |Imposta "
         "     |C.I.",
         &clsSpesometro2013::LocalizzaRecordQuadroFR,
         [](db::Recordset& rs, Riga& r) {
             // Eight cells of 74 characters in all plus 8 bars make 82, hence 74 blanks before the
             // total's label.
             r.L(Flag(rs, "FlagDocRiepilogativo"), 5).L(Testo(rs, "PartitaIVA"), 16).L(Data(rs, "DataDocumento"), 10);
             r.L(Data(rs, "DataRegistrazione"), 10).L(Flag(rs, "FlagIVANonEsposta"), 12);
             r.L(Flag(rs, "FlagReverseCharge"), 8).L(Flag(rs, "FlagAutofattura"), 6);
             r.L(Testo(rs, "NumeroDiProtocollo"), 7);
         },
         74},
        {quadroNE, "RECORD NE : NOTE DI VARIAZIONE EMESSE",
         "----------------+----------------+----------+----------+----------+-------------+-------------+----",
         "Partita IVA     |Codice Fiscale  |Data doc. |Data reg. |Num.Fatt. |Imponibile   |Imposta      |C.I.",
         &clsSpesometro2013::LocalizzaRecordQuadroNE,
         [](db::Recordset& rs, Riga& r) {
             r.L(Testo(rs, "PartitaIVA"), 16).L(Testo(rs, "CodiceFiscale"), 16).L(Data(rs, "DataDocumento"), 10);
             r.L(Data(rs, "DataRegistrazione"), 10).L(Testo(rs, "NumeroFatt"), 10);
         },
         59},
        {quadroNR, "RECORD NR : NOTE DI VARIAZIONE RICEVUTE",
         "----------------+----------+----------+-------+-------------+-------------+----",
         "Partita IVA     |Data doc. |Data reg. |Protoc.|Imponibile   |Imposta      |C.I.",
         &clsSpesometro2013::LocalizzaRecordQuadroNR,
         [](db::Recordset& rs, Riga& r) {
             // Four cells of 43 characters plus 4 bars make 47, hence 39 blanks before the label.
             r.L(Testo(rs, "PartitaIVA"), 16).L(Data(rs, "DataDocumento"), 10).L(Data(rs, "DataRegistrazione"), 10);
             r.L(Testo(rs, "NumeroDiProtocollo"), 7);
         },
         39},
    };
    for (const Analitica& a : analitiche) {
        if (!Acceso(a.interruttore)) continue;
        const QString regola = QString::fromLatin1(a.regola);
        intestazione(a.titolo, regola, {a.colonne});
        double imponibile = 0, imposta = 0;
        if ((this->*a.lookup)(T, anno)) {
            for (; !T.Eof(); T.MoveNext()) {
                Riga r;
                a.celle(T, r);
                // These three cells close the row in all four sections, so the widths 13, 13 and 4
                // are fixed here, and each rule in the table must end with them.
                r.Importo(Importo(T, "Imponibile"), 13).Importo(Importo(T, "Imposta"), 13).R(soglia(T, "Imponibile"), 4);
                out << r.Testo();
                imponibile += Importo(T, "Imponibile");
                imposta += Importo(T, "Imposta");
            }
        }
        out << regola;
        out << Totali(Etichetta(a.etichetta, "TOTALE :")).Importo(imponibile, 13).Importo(imposta, 13).Testo();
    }

    if (Acceso(quadroDF)) {
        const QString regola = QStringLiteral("----------------+----------+-------------+----------+----------");
        intestazione("RECORD DF : OPERAZIONI SENZA FATTURA", regola,
                     {"Codice Fiscale  |Data ope. |Importo doc. |Nol./Leas.|C.I.      "});
        double totale = 0;
        if (LocalizzaRecordQuadroDF(T, anno)) {
            for (; !T.Eof(); T.MoveNext()) {
                // Read once, so the printed amount and the one added to the total are the same
                // number.
                const double v = Importo(T, "ImportoDocumento");
                out << Riga()
                           .L(Testo(T, "CodiceFiscale"), 16)
                           .L(Data(T, "DataOperazione"), 10)
                           .Importo(v, 13)
                           .R(Testo(T, "TipoNoleggio"), 10)
                           .R(soglia(T, "ImportoDocumento"), 10)
                           .Testo();
                totale += v;
            }
        }
        out << regola;
        out << Totali(Etichetta(20, "TOTALE :")).Importo(totale, 13).Testo();
    }

    // FN and SE: the counterpart's registered office and birth on two lines.
    const auto sedeNascita = [&](Riga& r, Riga& s) {
        r.L(Testo(T, "RagioneSociale"), 16).L(Testo(T, "CittaSedeLegale"), 16).B(5).L(Testo(T, "Cognome"), 12);
        r.L(Data(T, "DataNascita"), 14).L(Testo(T, "ProvinciaNascita"), 5).L(Data(T, "DataDocumento"), 9);
        s.B(16).R(Testo(T, "IndirizzoSedeLegale"), 16).R(Testo(T, "CodiceUICNazioneSedeLegale"), 5);
        s.L(Testo(T, "Nome"), 12).L(Testo(T, "ComuneNascita"), 14).R(Testo(T, "CodiceUICNazioneDomicilio"), 5);
        s.L(Data(T, "DataRegistrazione"), 9);
    };
    // Prints a section with two lines per row. The lookup must fill T, since that is the recordset
    // the loop walks and from which celle reads. Both arguments are std::function because the
    // lambdas given to them capture local variables.
    const auto dueRighe = [&](const char* titolo, const QString& regola, const char* colonne1, const char* colonne2,
                              const std::function<bool()>& lookup, const std::function<void(Riga&, Riga&)>& celle,
                              int etichetta, int wImponibile, int wImposta) {
        intestazione(titolo, regola, {colonne1, colonne2});
        double imponibile = 0, imposta = 0;
        if (lookup()) {
            for (; !T.Eof(); T.MoveNext()) {
                Riga r, s;
                celle(r, s);
                out << r.Testo();
                out << s.Testo();
                imponibile += Importo(T, "Imponibile");
                imposta += Importo(T, "Imposta");
            }
        }
        out << regola;
        // The two widths serve the totals line only. The row widths are chosen inside celle, so
        // both places must use the same numbers.
        out << Totali(Etichetta(etichetta, "TOTALE :")).Importo(imponibile, wImponibile).Importo(imposta, wImposta).Testo();
    };
    // Writes the three closing cells of a first line: taxable amount, VAT and the threshold mark.
    // The second line needs a matching blank tail.
    const auto importiSoglia = [&](Riga& r, int wImponibile, int wImposta) {
        r.Importo(Importo(T, "Imponibile"), wImponibile).Importo(Importo(T, "Imposta"), wImposta);
        r.R(soglia(T, "Imponibile"), 6);
    };

    if (Acceso(quadroFN)) {
        dueRighe("RECORD FN : OPERAZIONI CON SOGG.NON RESIDENTI (ATTIVE)",
                 QStringLiteral("----------------+----------------+-----+------------+--------------+-----+---------+--"
                                "-------+----+-------------+-----------+------"),
                 "Ragione sociale |Citta sede leg. |     |Cognome     |Data nascita  |Prov.|Data doc.|Num.Fatt.|Nol."
                 "|Imponibile   |Imposta    |Cf.Imp",
                 "                |Indir sede leg. |UIC  |Nome        |Comune nascita|UIC  |Data reg.|         |    "
                 "|             |           |      ",
                 [&] { return LocalizzaRecordQuadroFN(T, anno); },
                 [&](Riga& r, Riga& s) {
                     sedeNascita(r, s);
                     r.L(Testo(T, "NumeroFatt"), 9).R(Testo(T, "TipoNoleggio"), 4);
                     importiSoglia(r, 13, 11);
                     // Five blank cells of 9, 4, 13, 11 and 6 bring the second line to the length
                     // of the first.
                     s.Coda(QStringLiteral("         |    |             |           |      "));
                 },
                 91, 13, 11);
    }
    if (Acceso(quadroSE)) {
        // Decides both the heading and which rows the lookup is asked for, so the two stay in
        // agreement.
        const bool rsm = tipo && *tipo == 2;
        dueRighe(rsm ? "RECORD SE : ACQUISTI DA OPERATORI DI SAN MARINO"
                     : "RECORD SE : ACQUISTI DI SERVIZI DA NON RESIDENTI",
                 QStringLiteral("----------------+----------------+-----+------------+--------------+-----+---------+--"
                                "------------+-------------+-----------+------"),
                 "Ragione sociale |Citta sede leg. |     |Cognome     |Data nascita  |Prov.|Data doc.|Num.Fattura   "
                 "|Imponibile   |Imposta    |Cf.Imp",
                 "                |Indir sede leg. |UIC  |Nome        |Comune nascita|UIC  |Data reg.|Cod.Operat.   "
                 "|             |           |      ",
                 [&] { return LocalizzaRecordQuadroSE(T, anno, rsm, PeriodoRiferimento, indiceTipo); },
                 [&](Riga& r, Riga& s) {
                     const QString piva = Testo(T, "PartitaIVA");
                     const QString operatore = piva.isEmpty() ? Testo(T, "CodiceFiscale") : piva;
                     sedeNascita(r, s);
                     r.L(Testo(T, "NumeroFatt"), 14);
                     importiSoglia(r, 13, 11);
                     // The operator's code sits below the invoice number in a cell of the same
                     // width, 14. Only the three amount cells remain to be filled with blanks.
                     s.L(operatore, 14).Coda(QStringLiteral("             |           |      "));
                 },
                 91, 13, 11);
    }
    if (Acceso(quadroTU)) {
        dueRighe("RECORD TU : OPERAZIONI LEGATE AL TURISMO - ART. 3 COMMA 1 D.L. 16/2012",
                 QStringLiteral("-----------------+-------------------+----+----------------+----+---------+---------+-"
                                "---------+--------------+-------------+------"),
                 "Cognome          |Data nascita       |Pr. |Citta residenza |UIC |Data doc.|Data reg.|Num.Fatt. "
                 "|Imponibile    |Imposta      |Cf.Imp",
                 "Nome             |Comune nascita     |    |Indirizzo resid.|    |         |         |          "
                 "|              |             |      ",
                 [&] { return LocalizzaRecordQuadroTU(T, anno); },
                 [&](Riga& r, Riga& s) {
                     // This section lays out its own cells and does not use sedeNascita. Eight
                     // cells of 88 characters plus 8 bars put the taxable amount at 96, which is
                     // 88 blanks and the label.
                     r.L(Testo(T, "Cognome"), 17).L(Data(T, "DataNascita"), 19).L(Testo(T, "ProvinciaNascita"), 4);
                     r.L(Testo(T, "CittaEsteraResidenza"), 16).R(Testo(T, "CodiceUICNazioneResidenza"), 4);
                     r.L(Data(T, "DataDocumento"), 9).L(Data(T, "DataRegistrazione"), 9).L(Testo(T, "NumeroFatt"), 10);
                     importiSoglia(r, 14, 13);
                     s.L(Testo(T, "Nome"), 17).L(Testo(T, "ComuneNascita"), 19).B(4);
                     s.L(Testo(T, "IndirizzoResidenza"), 16);
                     s.Coda(QStringLiteral("    |         |         |          |              |             |      "));
                 },
                 88, 14, 13);
    }

    // Closing: the company heading, the footer, the pages.
    Variant az[11];
    // The slots start as empty text, so one that the call leaves untouched is still read as text
    // when the heading lines are built.
    for (auto& v : az) v = QString();
    objAnagraficaAzienda.GetDatiFiscaliAzienda(az[0], az[1], az[2], az[3], az[4], az[5], az[6], az[7], az[8], az[9],
                                               az[10]);
    const QStringList ditta = mcs::RigheAziendaStampa(az);
    QString titolo;
    // Period 3 of 2013 reads "3/2013". Only the titles of types 1 and 2 show it.
    const QString periodo = vb::AsText(PeriodoRiferimento) + QLatin1Char('/') + vb::AsText(AnnoRiferimento);
    if (tipo && *tipo == 0)
        titolo = QStringLiteral("                                       B R O G L I A C C I O     S P E S O M E T R O");
    else if (tipo && *tipo == 1)
        titolo = QStringLiteral("                                BROGLIACCIO OPERAZIONI BLACK LIST - PERIODO : ") + periodo;
    else if (tipo && *tipo == 2)
        titolo = QStringLiteral("                                BROGLIACCIO ACQUISTI R.S.M. - PERIODO : ") + periodo;
    // 131 is the length of the widest section lines. In quadro FA the cells add up to 121 and the
    // bars to 10. A wider section would stick out beyond the heading lines.
    const QString uguali(131, QLatin1Char('=')), meno(131, QLatin1Char('-'));
    const QString anno4 =
        QStringLiteral(" ANNO DI RIFERIMENTO     : ") + vb::AsText(FormatNU(AnnoRiferimento, Variant(4)));
    const QString piede = mcs::RigaElaboratoPresso(vb::AsText(AzRagSoc), vb::AsText(AzParIva));
    // This must come after the last section, because the paging step reads the whole work file and
    // writes it to the destination with the heading and footer. value() gives an empty text when
    // the company block has fewer than two lines, where plain indexing would go out of range.
    out.Pubblica(vb::AsText(nomeFile), [&](const QString& sorgente, const QString& destinazione) {
        mcs::ImpaginaFileStampa(sorgente, destinazione, avar_RighePagina, titolo, uguali, ditta.value(0), ditta.value(1),
                                uguali, anno4, meno, piede, QString(), Variant(true));
    });
    // The result does not tell whether anything was found: it is true also when the sections are
    // empty or switched off.
    return true;
}

} // namespace ravo
