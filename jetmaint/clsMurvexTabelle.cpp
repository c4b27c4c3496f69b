// Alignment of a table present in both the prototype and the working copy: missing
// columns, text columns shorter than the prototype's, changed NOT NULL or default,
// missing or changed indexes; then the fixed values of new fields and the standard
// places. A change the engine cannot make in place rebuilds the table inside a
// savepoint, so it is made whole or not at all; a change the data refuses (Nulls
// in a required column, repeated keys under a unique index) is left out and
// reported, and the table's other changes are made.
#include "clsMurvex.h"
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "modMurvex.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QRegularExpression>

namespace ravo {

using namespace murvex;

namespace {

const QString kErroreTabelle = QStringLiteral("Errore durante l'allineamento delle tabelle.");

// One column of a table as its CREATE statement defines it, with what the engine
// reports of it.
struct Colonna {
    QString nome;
    QString definizione; // the text after the name: type, collation, NOT NULL, DEFAULT
    db::LogicalType tipo = db::LogicalType::Unknown;
    int dimensione = 0;
    bool obbligatoria = false;
    QString predefinito; // the default as the engine keeps it, "" when none
};

struct Struttura {
    std::vector<Colonna> colonne;
    QStringList vincoli; // table constraints (PRIMARY KEY ...)
    const Colonna* colonna(const QString& nome) const {
        for (const Colonna& c : colonne)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
};

// Splits the body of a CREATE TABLE at the commas outside quotes and brackets.
QStringList partiDefinizione(const QString& sql) {
    QStringList parti;
    const qsizetype inizio = sql.indexOf(QLatin1Char('('));
    const qsizetype fine = sql.lastIndexOf(QLatin1Char(')'));
    if (inizio < 0 || fine <= inizio) return parti;
    int livello = 0;
    QChar chiusura;
    QString corrente;
    for (qsizetype i = inizio + 1; i < fine; ++i) {
        const QChar c = sql[i];
        corrente += c;
        if (!chiusura.isNull()) {
            if (c == chiusura) chiusura = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') chiusura = c;
        else if (c == u'[') chiusura = u']';
        else if (c == u'(') ++livello;
        else if (c == u')') --livello;
        else if (c == u',' && livello == 0) {
            corrente.chop(1);
            parti << corrente.trimmed();
            corrente.clear();
        }
    }
    if (!corrente.trimmed().isEmpty()) parti << corrente.trimmed();
    return parti;
}

// The column's name and the rest of its definition.
std::pair<QString, QString> nomeEDefinizione(const QString& parte) {
    if (parte.isEmpty()) return {};
    const QChar q = parte[0];
    if (q == u'"' || q == u'[' || q == u'`') {
        const QChar chiusura = q == u'[' ? QChar(u']') : q;
        QString nome;
        qsizetype i = 1;
        for (; i < parte.size(); ++i) {
            if (parte[i] == chiusura) {
                if (chiusura == u'"' && i + 1 < parte.size() && parte[i + 1] == u'"') {
                    nome += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            nome += parte[i];
        }
        return {nome, parte.mid(i + 1).trimmed()};
    }
    const qsizetype spazio = parte.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (spazio < 0) return {parte, QString()};
    return {parte.left(spazio), parte.mid(spazio + 1).trimmed()};
}

Struttura leggiStruttura(db::Connection& cn, const QString& tabella) {
    Struttura s;
    QString sql;
    for (const Oggetto& o : Oggetti(cn, QStringLiteral("table"), tabella))
        if (o.nome.compare(tabella, Qt::CaseInsensitive) == 0) sql = o.sql;
    static const QRegularExpression vincolo(QStringLiteral("^(PRIMARY|UNIQUE|CHECK|FOREIGN|CONSTRAINT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& parte : partiDefinizione(sql)) {
        if (vincolo.match(parte).hasMatch()) {
            s.vincoli << parte;
            continue;
        }
        Colonna c;
        std::tie(c.nome, c.definizione) = nomeEDefinizione(parte);
        s.colonne.push_back(c);
    }
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA table_info(") + NomeSql(tabella) + QLatin1Char(')'), cn.shared_from_this());
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString nome = rs.Fields(QStringLiteral("name")).Value().toString();
        for (Colonna& c : s.colonne)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) {
                c.tipo = db::Catalog::parseDeclaredType(rs.Fields(QStringLiteral("type")).Value().toString(), &c.dimensione);
                c.obbligatoria = rs.Fields(QStringLiteral("notnull")).Value().toLong() != 0;
                const Variant d = rs.Fields(QStringLiteral("dflt_value")).Value();
                c.predefinito = d.isNull() ? QString() : d.toString();
            }
    }
    rs.Close();
    return s;
}

bool haRighe(db::Connection& cn, const QString& tabella) {
    return !cn.Scalar(QStringLiteral("SELECT 1 FROM ") + NomeSql(tabella) + QStringLiteral(" LIMIT 1")).isNull();
}

long righeNulle(db::Connection& cn, const QString& tabella, const QString& colonna) {
    return cn.Scalar(QStringLiteral("SELECT count(*) FROM ") + NomeSql(tabella) + QStringLiteral(" WHERE ") +
                     NomeSql(colonna) + QStringLiteral(" IS NULL"))
        .toLong();
}

// A definition without its NOT NULL: what a column refused by its data keeps.
QString senzaObbligo(QString definizione) {
    static const QRegularExpression re(QStringLiteral("\\s+NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    return definizione.remove(re);
}

QString conDimensione(QString definizione, int dimensione) {
    static const QRegularExpression re(QStringLiteral("\\(\\s*\\d+\\s*\\)"));
    const QRegularExpressionMatch m = re.match(definizione);
    if (m.hasMatch()) definizione.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("(%1)").arg(dimensione));
    return definizione;
}

QString normalizza(const QString& sql) { return sql.simplified().toUpper(); }

// Rebuilds the table with new column definitions (by column name, upper case) in
// a savepoint: the new table takes the prototype's columns in its order, then the
// copy's own, the rows, the copy's indexes and triggers; the views, which the
// engine checks at the rename, are dropped before and made again after.
void ricostruisci(db::Connection& copia, const QString& tabella, const Struttura& prototipo, const Struttura& attuale,
                  const QHash<QString, QString>& definizioni) {
    QStringList parti, comuni;
    auto aggiungi = [&](const Colonna& c) {
        const QString def = definizioni.value(c.nome.toUpper(), c.definizione);
        parti << NomeSql(c.nome) + QLatin1Char(' ') + def;
        if (attuale.colonna(c.nome)) comuni << NomeSql(c.nome);
    };
    for (const Colonna& p : prototipo.colonne) {
        const Colonna* c = attuale.colonna(p.nome);
        if (!c) {
            aggiungi(p);
            continue;
        }
        Colonna mantenuta = *c;
        mantenuta.definizione = definizioni.value(p.nome.toUpper(), c->definizione);
        aggiungi(mantenuta);
    }
    for (const Colonna& c : attuale.colonne)
        if (!prototipo.colonna(c.nome)) aggiungi(c);
    parti << (prototipo.vincoli.isEmpty() ? attuale.vincoli : prototipo.vincoli);

    const std::vector<Oggetto> viste = Oggetti(copia, QStringLiteral("view"));
    std::vector<Oggetto> dipendenti = Oggetti(copia, QStringLiteral("index"), tabella);
    for (const Oggetto& t : Oggetti(copia, QStringLiteral("trigger"), tabella)) dipendenti.push_back(t);
    const QString nuova = tabella + QStringLiteral(" allineamento");

    copia.BeginTrans();
    try {
        for (const Oggetto& v : viste) copia.Execute(QStringLiteral("DROP VIEW ") + NomeSql(v.nome));
        copia.Execute(QStringLiteral("CREATE TABLE ") + NomeSql(nuova) + QStringLiteral(" (\n  ") +
                      parti.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)"));
        const QString elenco = comuni.join(QStringLiteral(", "));
        copia.Execute(QStringLiteral("INSERT INTO ") + NomeSql(nuova) + QStringLiteral(" (") + elenco + QStringLiteral(") SELECT ") +
                      elenco + QStringLiteral(" FROM ") + NomeSql(tabella));
        copia.Execute(QStringLiteral("DROP TABLE ") + NomeSql(tabella));
        copia.Execute(QStringLiteral("ALTER TABLE ") + NomeSql(nuova) + QStringLiteral(" RENAME TO ") + NomeSql(tabella));
        for (const Oggetto& o : dipendenti) copia.Execute(o.sql);
        for (const Oggetto& v : viste) copia.Execute(v.sql);
        copia.CommitTrans();
    } catch (...) {
        copia.RollbackTrans();
        copia.InvalidateCatalog();
        throw;
    }
    copia.InvalidateCatalog();
}

// The values repeated under the columns of an index, for the report.
QString valoriRipetuti(db::Connection& prototipo, const QString& indice, db::Connection& copia, const QString& tabella) {
    QStringList colonne;
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA index_info(") + NomeSql(indice) + QLatin1Char(')'), prototipo.shared_from_this());
    for (; !rs.Eof(); rs.MoveNext()) colonne << NomeSql(rs.Fields(QStringLiteral("name")).Value().toString());
    rs.Close();
    if (colonne.isEmpty()) return {};
    const QString elenco = colonne.join(QStringLiteral(", "));
    QStringList ripetuti;
    rs.Open(QStringLiteral("SELECT ") + elenco + QStringLiteral(" FROM ") + NomeSql(tabella) + QStringLiteral(" GROUP BY ") + elenco +
                QStringLiteral(" HAVING count(*) > 1 LIMIT 5"),
            copia.shared_from_this());
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valori;
        for (int i = 0; i < int(colonne.size()); ++i) {
            const Variant v = rs.Fields(i).Value();
            valori << (v.isNull() ? QStringLiteral("Null") : v.toString());
        }
        ripetuti << QStringLiteral("(") + valori.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    rs.Close();
    return ripetuti.join(QStringLiteral(", "));
}

void riga(ReportAllineamento* report, const QString& testo) {
    if (report) report->Riga(testo);
}

// A fault of the machine (a full disk, a file that cannot be written) is no change the
// data refuses: it fails the run, whose copy is then dropped, rather than leaving the
// table or index out of an alignment reported done.
bool guastoDelSistema(const RuntimeError& e) { return db::CausaDi(e) != db::CausaErrore::Nessuna; }

} // namespace

bool clsMurvex::AllineaTabelle(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                               const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    try {
        const Struttura prototipo = leggiStruttura(DBOrigine, NomeOrigine);
        Struttura attuale = leggiStruttura(DBCopia, NomeCopia);
        const bool righe = haRighe(DBCopia, NomeCopia);
        QHash<QString, QString> definizioni;
        bool ingrandire = false;

        for (const Colonna& p : prototipo.colonne) {
            const Colonna* c = attuale.colonna(p.nome);
            if (!c) {
                riga(NumeroFileReport, QStringLiteral("Tabella ") + NomeOrigine + QStringLiteral(" - creato il campo ") + p.nome);
                QString def = p.definizione;
                if (p.obbligatoria && p.predefinito.isEmpty() && righe) {
                    // The old rows would have no value: the column comes without its obligation.
                    riga(NumeroFileReport, kErroreTabelle + QStringLiteral(" Tabella ") + NomeOrigine + QStringLiteral(", campo ") +
                                               p.nome + QStringLiteral(": obbligatorio, ma le righe esistenti non hanno valore."));
                    def = senzaObbligo(def);
                }
                DBCopia.Execute(QStringLiteral("ALTER TABLE ") + NomeSql(NomeCopia) + QStringLiteral(" ADD COLUMN ") + NomeSql(p.nome) +
                                QLatin1Char(' ') + def);
                DBCopia.InvalidateCatalog();
                continue;
            }
            // Another kind of column keeps its own definition.
            if (c->tipo != p.tipo) continue;
            QString def = p.definizione;
            bool cambia = c->obbligatoria != p.obbligatoria || c->predefinito != p.predefinito;
            // A short text column is enlarged by its own step, which reports it.
            if (p.tipo == db::LogicalType::Text && c->dimensione < p.dimensione) {
                ingrandire = true;
                def = conDimensione(def, c->dimensione);
            } else if (p.tipo == db::LogicalType::Text && c->dimensione > p.dimensione)
                def = conDimensione(def, c->dimensione); // never shortened
            if (p.obbligatoria && !c->obbligatoria && righeNulle(DBCopia, NomeCopia, c->nome) > 0) {
                riga(NumeroFileReport, kErroreTabelle + QStringLiteral(" Tabella ") + NomeOrigine + QStringLiteral(", campo ") + c->nome +
                                           QStringLiteral(": obbligatorio, ma contiene valori nulli."));
                def = senzaObbligo(def);
                cambia = c->predefinito != p.predefinito;
            }
            if (cambia) definizioni.insert(p.nome.toUpper(), def);
        }
        attuale = leggiStruttura(DBCopia, NomeCopia);
        if (!definizioni.isEmpty()) ricostruisci(DBCopia, NomeCopia, prototipo, attuale, definizioni);
        if (ingrandire) IngrandisciCampiTestoTabelle(DBOrigine, NomeOrigine, DBCopia, NomeCopia, NumeroFileReport);
        // The prototype's counters the table lacks.
        for (const Oggetto& t : Oggetti(DBOrigine, QStringLiteral("trigger"), NomeOrigine))
            if (NomeMemorizzato(DBCopia, "trigger", t.nome).isEmpty()) DBCopia.Execute(t.sql);
        InizializzaNuoviCampi(DBCopia, NomeCopia);
        AllineaIndici(DBOrigine, DBCopia, NomeCopia, NumeroFileReport);
        return true;
    } catch (const RuntimeError& e) {
        if (guastoDelSistema(e)) throw;
        riga(NumeroFileReport, kErroreTabelle + QStringLiteral(" Tabella ") + NomeOrigine + QStringLiteral(": ") + e.Description());
        return false;
    }
}

bool clsMurvex::AllineaIndici(db::Connection& DBOrigine, db::Connection& DBCopia, const QString& NomeTabella,
                              ReportAllineamento* NumeroFileReport) {
    bool tutti = true;
    for (const Oggetto& ix : Oggetti(DBOrigine, QStringLiteral("index"), NomeTabella)) {
        QString esistente;
        for (const Oggetto& o : Oggetti(DBCopia, QStringLiteral("index"), NomeTabella))
            if (o.nome.compare(ix.nome, Qt::CaseInsensitive) == 0) esistente = o.sql;
        if (!esistente.isEmpty() && normalizza(esistente) == normalizza(ix.sql)) continue;
        if (esistente.isEmpty())
            riga(NumeroFileReport, QStringLiteral("Tabella ") + NomeTabella + QStringLiteral(" - creato l'indice ") + ix.nome);
        // The old index stays when the new one cannot be made.
        DBCopia.BeginTrans();
        try {
            if (!esistente.isEmpty()) DBCopia.Execute(QStringLiteral("DROP INDEX ") + NomeSql(ix.nome));
            DBCopia.Execute(ix.sql);
            DBCopia.CommitTrans();
        } catch (const RuntimeError& e) {
            DBCopia.RollbackTrans();
            if (guastoDelSistema(e)) throw;
            tutti = false;
            const QString ripetuti = valoriRipetuti(DBOrigine, ix.nome, DBCopia, NomeTabella);
            riga(NumeroFileReport, kErroreTabelle + QStringLiteral(" Tabella ") + NomeTabella + QStringLiteral(", indice ") + ix.nome +
                                       (ripetuti.isEmpty() ? QStringLiteral(": ") + e.Description()
                                                           : QStringLiteral(": valori ripetuti ") + ripetuti));
        }
    }
    DBCopia.InvalidateCatalog();
    return tutti;
}

bool clsMurvex::IngrandisciCampiTestoTabelle(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                                             const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    try {
        const Struttura prototipo = leggiStruttura(DBOrigine, NomeOrigine);
        const Struttura attuale = leggiStruttura(DBCopia, NomeCopia);
        for (const Colonna& p : prototipo.colonne) {
            const Colonna* c = attuale.colonna(p.nome);
            if (!c || c->tipo != db::LogicalType::Text || p.tipo != db::LogicalType::Text || c->dimensione >= p.dimensione) continue;
            riga(NumeroFileReport, QStringLiteral("Tabella ") + NomeCopia + QStringLiteral(", Campo ") + c->nome +
                                       QStringLiteral(" modificata la dimensione a ") + QString::number(p.dimensione));
            AlterTextFieldSize(DBCopia, NomeCopia, c->nome, QString::number(p.dimensione), NumeroFileReport);
        }
        return true;
    } catch (const RuntimeError& e) {
        if (guastoDelSistema(e)) throw;
        return false;
    }
}

void clsMurvex::AlterTextFieldSize(db::Connection& db, const QString& tabella, const QString& campo, const QString& dimensione,
                                   ReportAllineamento* NumeroFileReport) {
    AlterTextFieldSizeForced(db, tabella, campo, qint16(dimensione.trimmed().toInt()), NumeroFileReport);
}

void clsMurvex::AlterTextFieldSizeForced(db::Connection& db, const QString& tabella, const QString& campo, qint16 dimensione,
                                         ReportAllineamento* NumeroFileReport) {
    try {
        const Struttura attuale = leggiStruttura(db, tabella);
        const Colonna* c = attuale.colonna(campo);
        if (!c || c->tipo != db::LogicalType::Text || c->dimensione >= dimensione) return;
        // One route for every engine change: the same table rebuilt with the longer column.
        ricostruisci(db, tabella, attuale, attuale, {{c->nome.toUpper(), conDimensione(c->definizione, dimensione)}});
    } catch (const RuntimeError& e) {
        if (guastoDelSistema(e)) throw;
        MsgBox(QString::number(e.Number()) + QStringLiteral("\r\n") + e.Description() + QStringLiteral("\r\nAlterTextFieldSizeForced"),
               vbCritical, NomeProgramma());
        riga(NumeroFileReport, QStringLiteral("Errore mentre si è cercato di modificare la dimensione del campo ") + campo +
                                   QStringLiteral(", cambiare la dimensione del campo manualmente."));
    }
}

// ---- Values of new fields ----

namespace {

struct Regola {
    const char* campo;
    bool formato;
    const char* valore;
};
const Regola kRegoleNuoviCampi[] = {
    {"Deposito", false, "000001"},       {"Lotto", false, ""},
    {"Codice Agenzia", false, ""},       {"Codice Sottogruppo", false, ""},
    {"Codice Sottozona", false, ""},     {"Codice dest", true, "000000"},
    {"Codice recap", true, "000000"},    {"Codice destinazione", true, "000000"},
};

bool campoInizializzato(const QString& nome) {
    for (const Regola& r : kRegoleNuoviCampi)
        if (nome == QLatin1String(r.campo)) return true;
    return false;
}

} // namespace

murvex::Passaggi murvex::PassaggiAllineamento(db::Connection& DBOrigine, db::Connection& DBCopia, const QString& NomeTabella) {
    const Struttura prototipo = leggiStruttura(DBOrigine, NomeTabella);
    const Struttura attuale = leggiStruttura(DBCopia, NomeTabella);
    Passaggi passaggi;
    bool ricostruita = false;
    for (const Colonna& p : prototipo.colonne) {
        const Colonna* c = attuale.colonna(p.nome);
        if (!c) continue; // added in place, its rows untouched
        if (c->tipo != p.tipo) continue;
        if (c->obbligatoria != p.obbligatoria || c->predefinito != p.predefinito ||
            (p.tipo == db::LogicalType::Text && c->dimensione < p.dimensione))
            ricostruita = true;
    }
    // A field given its fixed value: its empty values looked for, and set.
    for (const Colonna& c : attuale.colonne)
        if (campoInizializzato(c.nome)) passaggi.tabella += 1;
    for (const Colonna& p : prototipo.colonne)
        if (!attuale.colonna(p.nome) && campoInizializzato(p.nome)) passaggi.tabella += 1;
    const std::vector<Oggetto> indici = Oggetti(DBCopia, QStringLiteral("index"), NomeTabella);
    // Made anew: its rows read and written, then read again for each index, which is written.
    if (ricostruita) {
        passaggi.tabella += 2 + double(indici.size());
        passaggi.indici += 1;
    }
    for (const Oggetto& ix : Oggetti(DBOrigine, QStringLiteral("index"), NomeTabella)) {
        bool uguale = false;
        for (const Oggetto& o : indici)
            if (o.nome.compare(ix.nome, Qt::CaseInsensitive) == 0) uguale = normalizza(o.sql) == normalizza(ix.sql);
        if (uguale) continue;
        // The rows read, the index written: as large as the table's others, else a part of it.
        passaggi.tabella += indici.empty() ? 1.3 : 1;
        if (!indici.empty()) passaggi.indici += 1.0 / double(indici.size());
    }
    return passaggi;
}

void clsMurvex::InizializzaNuoviCampi(db::Connection& DBCopia, const QString& NomeCopia) {
    for (const Colonna& c : leggiStruttura(DBCopia, NomeCopia).colonne)
        for (const Regola& r : kRegoleNuoviCampi) {
            // The name must match exactly, case included.
            if (c.nome != QLatin1String(r.campo)) continue;
            if (r.formato) FormattaCampiCodiceNonNulli(DBCopia, NomeCopia, c.nome, QString::fromLatin1(r.valore));
            else NullInString(DBCopia, NomeCopia, c.nome, QString::fromLatin1(r.valore));
        }
}

void clsMurvex::NullInString(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo, const QString& Stringa) {
    const QString dove = QStringLiteral(" WHERE ") + NomeSql(NomeCampo) + QStringLiteral(" IS NULL OR ") + NomeSql(NomeCampo) +
                         QStringLiteral(" = ''");
    const long daCambiare = DBCopia.Scalar(QStringLiteral("SELECT count(*) FROM ") + NomeSql(NomeTabella) + dove).toLong();
    if (daCambiare == 0) return;
    // Rows that cannot take the value (a unique key) are skipped.
    const long cambiate = DBCopia.Execute(QStringLiteral("UPDATE OR IGNORE ") + NomeSql(NomeTabella) + QStringLiteral(" SET ") +
                                              NomeSql(NomeCampo) + QStringLiteral(" = ?") + dove,
                                          {Variant(Stringa)});
    if (cambiate != daCambiare &&
        (NomeTabella == QLatin1String("Contabile Articoli") || NomeTabella == QLatin1String("Contabile Articoli Bak"))) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("A seguito dell'aggiornamento è stata riscontrata la necessità di eseguire una ricostruzione del "
                              "magazzino da MAGAZZINO, UTILITA' MAGAZZINO, RICOSTRUZIONE MAGAZZINO, RICOSTRUZIONE DATI CONTABILI "
                              "ARTICOLI.\rLanciare questa elaborazione dopo la conversione degli archivi."),
               vbExclamation, QStringLiteral("Conversione archivi"));
        ui().SetHourglass(true);
    }
}

void clsMurvex::NullInNumber(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo, const Variant& Numero) {
    DBCopia.Execute(QStringLiteral("UPDATE ") + NomeSql(NomeTabella) + QStringLiteral(" SET ") + NomeSql(NomeCampo) +
                        QStringLiteral(" = ? WHERE ") + NomeSql(NomeCampo) + QStringLiteral(" IS NULL OR ") + NomeSql(NomeCampo) +
                        QStringLiteral(" = 0"),
                    {Numero});
}

void clsMurvex::FormattaCampiCodiceNonNulli(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo,
                                            const QString& StringaFormato) {
    std::vector<QString> valori;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT DISTINCT ") + NomeSql(NomeCampo) + QStringLiteral(" FROM ") + NomeSql(NomeTabella) +
                QStringLiteral(" WHERE ") + NomeSql(NomeCampo) + QStringLiteral(" IS NOT NULL AND ") + NomeSql(NomeCampo) +
                QStringLiteral(" <> ''"),
            DBCopia.shared_from_this());
    for (; !rs.Eof(); rs.MoveNext()) valori.push_back(rs.Fields(0).Value().toString());
    rs.Close();
    for (const QString& v : valori) {
        // A text that reads as a number is formatted; any other stays as it is.
        if (!vb::IsNumeric(Variant(v))) continue;
        const QString nuovo = vb::Format(Variant(vb::CDbl(Variant(v))), StringaFormato);
        if (nuovo == v) continue;
        DBCopia.Execute(QStringLiteral("UPDATE OR IGNORE ") + NomeSql(NomeTabella) + QStringLiteral(" SET ") + NomeSql(NomeCampo) +
                            QStringLiteral(" = ? WHERE ") + NomeSql(NomeCampo) + QStringLiteral(" = ?"),
                        {Variant(nuovo), Variant(v)});
    }
}

void clsMurvex::GeneraRecordDefault(db::Connection& DBCopia) {
    // Raises when the table is missing; the caller reports it.
    if (!DBCopia.Scalar(QStringLiteral("SELECT [Deposito] FROM [Depositi] WHERE [Deposito] = '000001'")).isNull()) return;
    DBCopia.Execute(QStringLiteral("INSERT INTO [Depositi] ([Deposito], [Descrizione], [Codice Nazione], [Proprietà merce]) "
                                   "VALUES ('000001', 'SEDE', 'IT', 1)"));
}

// ---- Standard places ----

void clsMurvex::VerificaLocalità(const QString& DBPrototipo, const QString& DBConvertito, const QString& PwdDBConvertito) {
    db::ConnectionPtr prototipo = db::Connection::OpenFile(DBPrototipo.trimmed());
    db::ConnectionPtr azienda = db::Connection::OpenFile(DBConvertito.trimmed(), PwdDBConvertito);
    if (ArchivioLocalitàVuoto(*azienda)) {
        TrasferisciLocalitàStandard(*prototipo, *azienda);
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Caricato l'archivio standard 'Località'"), vbExclamation, QStringLiteral("Tolmex"));
    }
    azienda->Close();
    prototipo->Close();
}

bool clsMurvex::ArchivioLocalitàVuoto(db::Connection& cn) {
    return cn.Scalar(QStringLiteral("SELECT 1 FROM [Localita] LIMIT 1")).isNull();
}

bool clsMurvex::TrasferisciLocalitàStandard(db::Connection& DBOrigine, db::Connection& DBDestinazione) {
    // One statement over the prototype attached to the company's connection.
    DBDestinazione.Execute(QStringLiteral("ATTACH DATABASE ? AS prototipo_localita"), {Variant(PercorsoDatabase(DBOrigine))});
    try {
        DBDestinazione.Execute(QStringLiteral(
            "INSERT INTO main.[Localita] ([Codice], [Localita], [Provincia], [Cap], [ISTAT]) "
            "SELECT trim([Codice]), trim([Localita]), trim([Provincia]), trim([Cap]), trim([ISTAT]) "
            "FROM prototipo_localita.[Localita] ORDER BY [ID]"));
    } catch (...) {
        DBDestinazione.Execute(QStringLiteral("DETACH DATABASE prototipo_localita"));
        throw;
    }
    DBDestinazione.Execute(QStringLiteral("DETACH DATABASE prototipo_localita"));
    return true;
}

} // namespace ravo
