// Pagination of the fixed-width text prints: the body file of a print is copied
// into pages of a fixed number of lines with a heading block and closing lines,
// the free lines of the last page barred by a diagonal of "*". Files are streamed
// line by line, so prints of any length take one pass and little memory.
#include "core/modComuniRavo.h"
#include <algorithm>
#include "core/ProgramFolder.h"
#include "core/RigheNumerazioneFogli.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace ravo::modComuniRavo {

using namespace ravo::vb;

namespace {

constexpr int LarghezzaStampa = 131;
constexpr long PathFileAccessError = 75;

class LineReader {
public:
    explicit LineReader(const QString& path) : m_file(path) {
        if (!m_file.open(QIODevice::ReadOnly))
            throw RuntimeError(err::FileNotFound, QStringLiteral("File non trovato: ") + path);
    }
    bool next(QString& line) {
        if (m_file.atEnd()) return false;
        QByteArray b = m_file.readLine();
        if (b.isEmpty() && m_file.error() != QFileDevice::NoError)
            throw RuntimeError(PathFileAccessError, QStringLiteral("Errore di lettura: ") + m_file.fileName());
        if (b.endsWith('\n')) b.chop(1);
        if (b.endsWith('\r')) b.chop(1);
        line = QString::fromUtf8(b);
        return true;
    }

private:
    QFile m_file;
};

// A destination truncated is replaced whole (the old file kept until the new one
// is) unless it is a work file of the run, one appended to grows in place; every
// write checked.
class LineWriter {
public:
    LineWriter(const QString& path, QIODevice::OpenMode mode)
        : m_file(path, mode & QIODevice::Append ? ScritturaFile::Modo::Accoda : ModoScritturaStampa(path)) {
        if (!m_file.apri()) m_file.solleva();
    }
    void write(const QString& line) {
        QByteArray b = line.toUtf8();
        b.append("\r\n", 2);
        if (!m_file.scrivi(b)) m_file.solleva();
    }
    void close() {
        if (!m_file.chiudi()) m_file.solleva();
    }

private:
    ScritturaFile m_file;
};

// The page length as the callers pass it: a 16-bit whole number, at least 5.
int lunghezzaPagina(const Variant& righePagina) {
    const int n = CInt(righePagina);
    return n < 5 ? 5 : n;
}

bool barraRichiesta(const Variant& flag) {
    if (flag.isEmpty() || flag.isNull()) return false;
    if (const bool* b = flag.get<bool>()) return *b;
    return flag.isNumber() && flag == Variant(true);
}

// The diagonal of "*" over the r free body lines, ending at column 131 on the last
// one. With more than 131 free lines the first ones carry the "*" in column 1, so
// that no barring line goes past the print's width.
void barraRighe(LineWriter& out, int r) {
    for (int i = 0; i < r; ++i) {
        const int w = std::max(LarghezzaStampa - r + i, 0);
        out.write(QString(w, QLatin1Char(' ')) + QLatin1Char('*'));
    }
}

// The lines of a heading or closing text: a caller's text may hold line breaks
// (CR LF, LF or a lone CR), and each line it makes counts on the page.
QStringList righeDi(const QString& testo) {
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    return testo.contains(QLatin1Char('\r')) || testo.contains(QLatin1Char('\n')) ? testo.split(fineRiga) : QStringList{testo};
}

template <size_t N>
int contaRighe(const std::array<QString, N>& testi, int quanti) {
    int n = 0;
    for (int i = 0; i < quanti; ++i) n += int(righeDi(testi[size_t(i)]).size());
    return n;
}

// A text that must stay one line (it replaces a line of a page): its breaks become blanks.
QString suUnaRiga(const QString& testo) { return righeDi(testo).join(QLatin1Char(' ')); }

[[noreturn]] void paginaTroppoCorta(int n, int minimo) {
    throw RuntimeError(err::InvalidProcedureCall,
                       QStringLiteral("Lunghezza pagina di %1 righe insufficiente per l'intestazione: ne occorrono "
                                      "almeno %2")
                           .arg(n)
                           .arg(minimo));
}

// ---- simple form ----

struct PaginaSemplice {
    int n;
    std::array<QString, 7> H;
    std::array<QString, 2> Z;

    int righeIntestazione() const { return 2 + contaRighe(H, 7); }
    int righeChiusura() const { return contaRighe(Z, 2); }
    void saltoPagina(LineWriter& out) const {
        for (const QString& z : Z)
            for (const QString& l : righeDi(z)) out.write(l);
    }
    void intestazione(LineWriter& out, int& counter) const {
        const QString lines[9] = {QString(), QString(), H[0], H[1], H[2], H[3], H[4], H[5], H[6]};
        for (const QString& testo : lines) {
            for (const QString& l : righeDi(testo)) {
                ++counter;
                // Cannot happen with the length checked up front; never loop on it.
                if (counter > n) paginaTroppoCorta(n, righeIntestazione() + 1 + righeChiusura());
                out.write(l);
            }
        }
    }
};

// ---- extended form ----

int g_numeroPagina = 0;

// Adds 1 to the page counter; with reset sets it to 0. Otherwise the line with its
// last 14 characters replaced by "Pag: " + the number in 5 columns + " ===".
QString formattaNumeroPagina(const QString& riga, bool reset) {
    ++g_numeroPagina;
    if (reset) {
        g_numeroPagina = 0;
        return QString();
    }
    const QString numero =
        QStringLiteral("Pag: ") + AllineaADestra(QString::number(g_numeroPagina), 5) + QStringLiteral(" ===");
    return riga.left(std::max<qsizetype>(riga.size() - 14, 0)) + numero;
}

struct PaginaEstesa {
    int n;
    int t;
    int c;
    std::array<QString, 9> T;
    std::array<QString, 4> C;
    int titoloNumerato;

    int righeIntestazione() const { return 1 + contaRighe(T, t); }
    int righeChiusura() const { return contaRighe(C, c); }
    void saltoPagina(LineWriter& out) const {
        for (int i = 0; i < c; ++i)
            for (const QString& l : righeDi(C[size_t(i)])) out.write(l);
    }
    void intestazione(LineWriter& out, int& counter) const {
        for (int pos = 0; pos <= t; ++pos) {
            QStringList righe = righeDi(pos == 0 ? QString() : T[size_t(pos - 1)]);
            // The number ends the title's last line.
            if (pos == titoloNumerato) righe.last() = formattaNumeroPagina(righe.last(), false);
            for (const QString& l : righe) {
                ++counter;
                if (counter > n) paginaTroppoCorta(n, righeIntestazione() + 1 + righeChiusura());
                out.write(l);
            }
        }
    }
};

template <size_t N>
int ultimaNonVuota(const std::array<QString, N>& a) {
    int last = 0;
    for (size_t i = 0; i < N; ++i)
        if (!Trim(Variant(a[i])).isEmpty()) last = int(i + 1);
    return last;
}

} // namespace

namespace {
// The body of both page layouts: `limite` body lines a page, each page opened by
// the layout's heading and closed by its page break; the last page's free lines
// are left blank or barred.
template <class Pagina>
void impagina(Pagina& p, int limite, const QString& sorgente, const QString& destinazione,
              const Variant& barraUltimaPagina) {
    LineReader in(sorgente);
    LineWriter out(destinazione, QIODevice::WriteOnly | QIODevice::Truncate);
    int counter = 0;
    p.intestazione(out, counter);
    QString line;
    while (in.next(line)) {
        ++counter;
        if (counter > limite) {
            p.saltoPagina(out);
            counter = 0;
            p.intestazione(out, counter);
            ++counter;
        }
        out.write(line);
    }
    if (barraRichiesta(barraUltimaPagina)) {
        barraRighe(out, limite - counter);
    } else {
        for (int i = counter + 1; i <= limite; ++i) out.write(QString());
    }
    p.saltoPagina(out);
    out.close();
}
} // namespace

void ImpaginaFileStampa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                        const QString& H1, const QString& H2, const QString& H3, const QString& H4,
                        const QString& H5, const QString& H6, const QString& H7, const QString& Z1,
                        const QString& Z2, const Variant& barraUltimaPagina) {
    PaginaSemplice p{lunghezzaPagina(righePagina), {H1, H2, H3, H4, H5, H6, H7}, {Z1, Z2}};
    // Two top lines, the seven headings' lines, one body line, the closing lines
    // (12 when no text holds a line break).
    const int minimo = p.righeIntestazione() + 1 + p.righeChiusura();
    if (p.n < minimo) paginaTroppoCorta(p.n, minimo);
    const int limite = p.n - p.righeChiusura();

    impagina(p, limite, sorgente, destinazione, barraUltimaPagina);
}

void ImpaginaFileStampaEstesa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                              const QString& T1, const QString& T2, const QString& T3, const QString& T4,
                              const QString& T5, const QString& T6, const QString& T7, const QString& T8,
                              const QString& T9, const QString& C1, const QString& C2, const QString& C3,
                              const QString& C4, const Variant& titoloNumerato, const Variant& barraUltimaPagina) {
    formattaNumeroPagina(QString(), true);
    PaginaEstesa p{lunghezzaPagina(righePagina), 0, 0, {T1, T2, T3, T4, T5, T6, T7, T8, T9}, {C1, C2, C3, C4}, 0};
    p.t = ultimaNonVuota(p.T);
    p.c = ultimaNonVuota(p.C);
    // A title position outside 1..9 (or not a whole number) numbers nothing.
    p.titoloNumerato = 0;
    if (!titoloNumerato.isEmpty() && !titoloNumerato.isNull() && IsNumeric(titoloNumerato)) {
        const double v = titoloNumerato.toDouble();
        if (v >= 1 && v <= 9 && v == double(int(v))) p.titoloNumerato = int(v);
    }
    const int minimo = p.righeIntestazione() + 1 + p.righeChiusura();
    if (p.n < minimo) paginaTroppoCorta(p.n, minimo);
    const int limite = p.n - p.righeChiusura();

    impagina(p, limite, sorgente, destinazione, barraUltimaPagina);
}

void NumeraPagineFileStampa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                            int posizioneA, const QString& testoA, int posizioneB, const QString& testoB,
                            int posizioneNumerazione, const QString& prefisso, qint32& paginaNumero) {
    const int n = lunghezzaPagina(righePagina);
    LineReader in(sorgente);
    LineWriter out(destinazione, QIODevice::WriteOnly | QIODevice::Truncate);
    const QString pref = Trim(Variant(prefisso));
    int p = 1;
    QString line;
    while (in.next(line)) {
        if (p > n) p = 1;
        ++p;
        QString riga = p == posizioneA ? suUnaRiga(testoA) : (p == posizioneB ? suUnaRiga(testoB) : line);
        if (p == posizioneNumerazione) {
            riga = AllineaASinistra(Trim(Variant(riga)), 120) +
                   AllineaADestra(suUnaRiga(pref) + QLatin1Char('/') + QString::number(paginaNumero), 11);
            ++paginaNumero;
        }
        out.write(riga);
    }
    out.close();
}

void AccodaFile(const QString& sorgente, const QString& destinazione) {
    if (!EsisteFile(sorgente)) return;
    LineReader in(sorgente);
    LineWriter out(destinazione, QIODevice::WriteOnly | QIODevice::Append);
    QString line;
    while (in.next(line)) out.write(line);
    out.close();
}

void CancellaFileSeEsiste(const QString& path) {
    if (!EsisteFile(path)) return;
    // A work file left in place would be appended to or printed again by the next run.
    QFile f(path);
    if (!f.remove()) throw RuntimeError(PathFileAccessError, QStringLiteral("Impossibile eliminare il file ") + path);
}

QString FormattaCodiceConto(const QString& codice) {
    QString col;
    switch (codice.size()) {
    case 0: col = QString(); break;
    case 2: col = codice; break;
    case 4: col = codice.mid(0, 2) + QLatin1Char('.') + codice.mid(2, 2); break;
    default:
        col = codice.mid(0, 2) + QLatin1Char('.') + codice.mid(2, 2) + QLatin1Char('.') + codice.mid(4, 3);
        break;
    }
    return AllineaASinistra(static_cast<const QString&>(col), 9);
}

QString FormattaCodiceContoBilancio(const QString& codice) { return FormattaCodiceConto(codice); }

QString AllineaImportoADestra(const QString& importo, int width) {
    const QString t = importo.trimmed();
    if (t.size() > width) return QString(std::max(width, 0), QLatin1Char('*'));
    return AllineaADestra(t, width);
}

QString RigaElaboratoPresso(const QString& azRagSoc, const QString& azParIva) {
    return QStringLiteral("************************  ELABORATO PRESSO : ") + azRagSoc + QStringLiteral(" P. IVA: ") +
           azParIva + QStringLiteral("  ************************");
}

QStringList RigheNumerazioneFogli(const Variant& azienda, const Variant& partitaIva, const Variant& descrizione,
                                  const Variant& indirizzo) {
    const auto sx = [](const Variant& v, int n) { return AllineaASinistra(vb::AsText(v), n); };
    const QString numero = vb::AsText(partitaIva).trimmed();
    return {sx(azienda, 40) + (numero.size() == 16 ? QStringLiteral("  COD. FISC.: ") : QStringLiteral("  P. IVA: ")) +
                sx(Variant(numero), 16) + QLatin1Char(' ') + vb::AsText(descrizione),
            sx(indirizzo, 60) + QString(60, QLatin1Char(' '))};
}

QString ElencoPerMessaggio(const QStringList& righe, qsizetype mostrate, const QString& doveTutte) {
    QString elenco = QStringList(righe.mid(0, mostrate)).join(QLatin1Char('\n'));
    if (righe.size() > mostrate)
        elenco += QStringLiteral("\n... e altre %1").arg(righe.size() - mostrate) +
                  (doveTutte.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + doveTutte);
    return elenco;
}

QStringList RighePerAltezza(const QStringList& righe, int righeVisive, qsizetype& mostrate) {
    constexpr qsizetype kColonne = 70, kMassimo = 3 * kColonne;
    QStringList out;
    qsizetype usate = 0;
    for (const QString& r : righe) {
        const QString riga = r.size() > kMassimo ? r.left(kMassimo - 1) + QChar(0x2026) : r;
        const qsizetype alte = std::max<qsizetype>(1, (riga.size() + kColonne - 1) / kColonne);
        if (!out.isEmpty() && usate + alte > righeVisive) break;
        usate += alte;
        out << riga;
    }
    mostrate = out.size();
    return out;
}

QStringList RigheAziendaStampa(const Variant (&dati)[11]) {
    const auto fisso = [&](int i, int larghezza) {
        const QString t = dati[i].isNull() || dati[i].isEmpty() ? QString() : AsText(dati[i]);
        return t.size() >= larghezza ? t.left(larghezza) : t + QString(larghezza - t.size(), QLatin1Char(' '));
    };
    const QChar b(QLatin1Char(' '));
    return {QStringLiteral(" Azienda: ") + fisso(0, 40) + QStringLiteral("  Domicilio Fiscale: ") + fisso(5, 25) + b +
                fisso(6, 5) + b + fisso(7, 25) + b + fisso(8, 2),
            QStringLiteral(" Par.IVA: ") + fisso(10, 11) + QStringLiteral(" Cod.Fiscale: ") + fisso(9, 16) +
                QStringLiteral(" Ubicaz. Esercizio: ") + fisso(1, 25) + b + fisso(2, 5) + b + fisso(3, 25) + b +
                fisso(4, 2)};
}

} // namespace ravo::modComuniRavo
