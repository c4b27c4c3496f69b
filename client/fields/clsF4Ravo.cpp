// clsF4Ravo: the frame, the searches of people and firms with their filters, and
// the catalogue of lookups. Where the two engines need different SQL the member
// asks the connection's kind; everything else is one portable statement.
#include "clsF4Ravo.h"
#include "frmFiltriAnagrafiche.h"
#include "frmLookup.h"
#include "ModelliLike.h"
#include "modFormattazioneCampi.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "runtime/VbRuntime.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace ravo {

namespace mfc = client::modFormattazioneCampi;
namespace mcr = client::modComuniRavo;

namespace {

// Null becomes empty text, so callers can test a missing argument and an empty one with the same
// isEmpty().
QString testo(const Variant& v) { return v.isNull() ? QString() : vb::AsText(v); }
// Text for use between single quotes in a statement: Null gives an empty text and single quotes
// are doubled, so a typed "dell'Orto" does not end the literal early.
QString apici(const Variant& v) { return mcr::RaddoppiaApici(Variant(testo(v))); }
// Accepts the order choice as the text "2" or as the number 2. Any other value, Null and Empty
// included, means ordering by code.
bool perDescrizione(const Variant& v) { return testo(v) == QLatin1String("2") || (v.isNumber() && vb::Val(v) == 2); }

// Tells which SQL dialect the active company's connection needs. Without a connection it answers
// false, so the file kind's expressions are built.
bool server() {
    const db::ConnectionPtr& cn = client::modRavoClient::ConnessioneAziendaAttiva();
    return cn && cn->kind() == db::Kind::PostgreSQL;
}

// Joins the three parts and closes the statement. The escape pass runs over the finished text, so
// the LIKE patterns of all three parts get the same treatment. An empty WHERE part merely leaves
// an extra blank.
QString istruzione(const QString& selectFrom, const QString& where, const QString& orderBy) {
    return LikeConEscape(selectFrom.trimmed() + QLatin1Char(' ') + where.trimmed() + QLatin1Char(' ') +
                                    orderBy.trimmed() + QLatin1Char(';'));
}

// Zero-padded to six characters (longer texts keep all their characters), portable.
QString seiZeri(const QString& espr) {
    // The expression is put in at each %1, so it is written four times and must give the same
    // value each time. With '42' the length is 2, substr takes four zeros and the result is
    // '000042'. A Null expression stays Null, so callers wrap it in coalesce or test it first.
    return QStringLiteral("CASE WHEN length(%1) < 6 THEN substr('000000', 1, 6 - length(%1)) || %1 ELSE %1 END")
        .arg(espr);
}

// The usual pattern: digits search the code column, anything else the description.
Variant elenco(const QString& titolo, const QString& selectFrom, const Variant& chiave, const QString& condCodice,
               const QString& condDescrizione, const QStringList& fisse, const Variant& ordinamento,
               const QString& ordineDescrizione, const QString& ordineCodice, const Variant& colonna = Variant(),
               const Variant& larghezza = Variant()) {
    // The key's condition comes first and the fixed ones after it. An empty key adds none, so the
    // list then shows whatever the fixed conditions let through.
    QStringList cond;
    const QString t = testo(chiave);
    if (!t.isEmpty()) {
        // arg() replaces just the %1 mark and leaves the other percent signs as LIKE wildcards. A
        // template '%%1%' with the key 12 gives '%12%', which finds 12 anywhere, while '%1%' gives
        // '12%', which finds it at the start. Quotes are doubled before the text goes in.
        if (mfc::ContieneNonCifre(t)) cond << condDescrizione.arg(apici(chiave));
        else cond << condCodice.arg(apici(chiave));
    }
    cond << fisse;
    // The order is chosen apart from the condition, so a search by description can still be listed
    // by code.
    const QString ordine = perDescrizione(ordinamento) ? ordineDescrizione : ordineCodice;
    return clsF4Ravo::Show_Form_Lookup(Variant(titolo),
                                       Variant(istruzione(selectFrom, clsF4Ravo::MakeSqlCondizione(cond), ordine)),
                                       colonna, larghezza);
}

// Turns the result of a list into text, with Empty and Null both giving an empty string. The
// methods that return QString rely on it to report that no row was chosen.
QString comeTesto(const Variant& v) { return v.isEmpty() || v.isNull() ? QString() : vb::AsText(v); }

} // namespace

// The width, in twips, for the lists with many columns. Pixels are converted before 1500 is taken
// off, as both figures must be in the same unit. Without a primary screen the result is 15360 -
// 1500 = 13860.
int clsF4Ravo::LarghezzaSchermoMeno1500() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const int larghezza = s ? client::modRavoClient::PixelInTwip(s->geometry().width()) : 15360;
    return larghezza - 1500;
}

// ======== Frame ========

Variant clsF4Ravo::Show_Form_Lookup(const Variant& TitoloLookup, const Variant& sqlstm, const Variant& ColonnaCodice,
                                    const Variant& LarghezzaForm, const Variant& PulsanteFiltri) {
    // The list is modal over the top-level window of the active form. With no active form it has
    // no parent and opens on its own.
    QWidget* padre = mfc::FormAttiva();
    frmLookup f(padre ? padre->window() : nullptr);
    // The filters button is made visible on request alone. F4_Anagrafiche asks for it, since it
    // can act on the answer that button gives; the other searches in this class leave the argument
    // out.
    if (!PulsanteFiltri.isEmpty() && !PulsanteFiltri.isNull() && PulsanteFiltri.toBool())
        if (ActiveBarTool* t = f.acbControlli()->Tool(QStringLiteral("bandaLookUp"), QStringLiteral("mnuFiltri")))
            t->setVisible(true);
    // The layout is computed after the button's visibility is settled, so that the bar takes the
    // button into account.
    f.acbControlli()->RecalcLayout();
    f.setWindowTitle(testo(TitoloLookup));
    f.setSql(testo(sqlstm));
    // An Empty argument leaves the window's own setting for the key column in force. The columns
    // are counted in the order of the SELECT.
    if (!ColonnaCodice.isEmpty()) f.setColonnaCodice(ColonnaCodice);
    // The width comes in twips and is converted to pixels, while the height stays as it was.
    // Centring follows the resize because it depends on the new width.
    if (!LarghezzaForm.isEmpty() && !LarghezzaForm.isNull()) {
        f.resize(client::modRavoClient::TwipInPixel(int(vb::Val(LarghezzaForm))), f.height());
        mfc::CentraForm(&f);
    }
    // The title, statement, key column and width must all be set before this command starts the
    // search. It runs before exec(), which then blocks until the window closes.
    f.Esegui_Comando_Form(QStringLiteral("Esegui"));
    f.exec();
    // The window is a local object, so the chosen key has to be read after exec() returns and
    // before the method ends.
    return f.ChiaveSelezionata();
}

// Joins conditions into one WHERE clause: "(a)" and "(b)" give "WHERE ((a) AND (b))". A condition
// holding an OR must bring its own parentheses, because AND binds tighter and would otherwise
// split it. With no conditions the result is empty, which leaves the statement unfiltered.
QString clsF4Ravo::MakeSqlCondizione(const QStringList& arr_Condizioni) {
    // Counting stops at the first blank entry, so {a, blank, b} yields just a. Callers therefore
    // append a condition when it has text and do not put in placeholders. At most 100 entries are
    // taken.
    int n = 0;
    while (n < arr_Condizioni.size() && n < 100 && !vb::Trim(Variant(arr_Condizioni.at(n))).isEmpty()) ++n;
    if (n == 0) return {};
    QString s = QStringLiteral("WHERE (");
    QString separatore;
    for (int i = 0; i < n; ++i) {
        s += separatore + arr_Condizioni.at(i);
        separatore = QStringLiteral(" AND ");
    }
    return s + QLatin1Char(')');
}

// Walks the statement once from left to right. Each branch copies one whole piece to the output
// and moves i past it, so text inside a name or a literal is not mistaken for a keyword. A
// statement that has been through it once comes out unchanged, because the added ESCAPE is
// recognised on the second pass.
QString LikeConEscape(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    // Tests for a keyword at a position in either case. The character after it must not continue
    // an identifier, so LIKE does not match the start of "LIKELY" or "LIKE_1".
    auto parola = [&](qsizetype i, QLatin1String w) {
        return sql.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0 &&
               (i + w.size() >= n || !(sql.at(i + w.size()).isLetterOrNumber() || sql.at(i + w.size()) == QLatin1Char('_')));
    };
    // Gives the first position at or after i that is not white space, or n at the end of the text.
    // Callers compare with n before they read a character there.
    auto spazi = [&](qsizetype i) {
        while (i < n && sql.at(i).isSpace()) ++i;
        return i;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('[')) {   // a name: copied whole
            const qsizetype fine = sql.indexOf(QLatin1Char(']'), i);
            // A bracket without its closing mate takes the rest of the statement, which keeps the
            // walk moving forward.
            const qsizetype f = fine < 0 ? n : fine + 1;
            out += sql.mid(i, f - i);
            i = f;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {   // a literal not after LIKE
            // A doubled quote is part of the literal and is stepped over as a pair, so
            // 'dell''Orto' is copied as one piece. The loop stops on a lone quote or at the end of
            // the text. The next line then includes the closing quote without passing n.
            qsizetype f = i + 1;
            while (f < n && !(sql.at(f) == c && !(f + 1 < n && sql.at(f + 1) == c))) f += sql.at(f) == c ? 2 : 1;
            f = std::min(f + 1, n);
            out += sql.mid(i, f - i);
            i = f;
        } else if ((i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_'))) &&
                   parola(i, QLatin1String("LIKE")) && spazi(i + 4) < n && sql.at(spazi(i + 4)) == QLatin1Char('\'')) {
            // Reached when LIKE stands as a word of its own, with no identifier character before
            // it, and its pattern is a literal. A LIKE followed by a column or an expression is
            // copied a character at a time by the last branch.
            const qsizetype inizio = spazi(i + 4);
            qsizetype f = inizio + 1;
            QString modello;
            while (f < n) {
                if (sql.at(f) == QLatin1Char('\'')) {
                    // A doubled quote belongs to the pattern and is kept doubled, since the
                    // pattern goes back between quotes. A single one ends it.
                    if (f + 1 < n && sql.at(f + 1) == QLatin1Char('\'')) {
                        modello += QStringLiteral("''");
                        f += 2;
                        continue;
                    }
                    break;
                }
                modello += sql.at(f);
                ++f;
            }
            // The position after the closing quote, held at n when the text ends without one.
            const qsizetype dopo = std::min(f + 1, n);
            // The pattern is copied as written when its own ESCAPE follows. The walk then goes on
            // from the closing quote, and the ESCAPE word and its literal pass through the other
            // branches.
            if (parola(spazi(dopo), QLatin1String("ESCAPE"))) {
                out += sql.mid(i, dopo - i);
            } else {
                // Doubling comes before the ESCAPE clause is added, so the clause's own backslash
                // stays single. LIKE '%a\b%' becomes LIKE '%a\\b%' ESCAPE '\', and the pair stands
                // for one plain backslash.
                modello.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
                out += sql.mid(i, inizio - i) + QLatin1Char('\'') + modello + QStringLiteral("' ESCAPE '\\'");
            }
            i = dopo;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ======== People and firms ========

namespace {

// What F4_Anagrafiche needs to know about one table so that a single method can search them all.
// The values are given by position in archivio(), so the order of the members matters.
struct Archivio {
    // colonnaNote is the column searched by the last filter of the filter window. The names are
    // held without brackets; the code that builds the SQL adds them.
    QString tabella, chiave, titolo, selectFrom, colonnaNote;
};

// Chooses the table by type: "F" suppliers, "C" customers, "A" agents, and the common registry for
// any other value, an empty one included.
Archivio archivio(const QString& tipo) {
    if (tipo == QLatin1String("F") || tipo == QLatin1String("C")) {
        const QString t = tipo == QLatin1String("F") ? QStringLiteral("Anagrafica Fornitori")
                                                     : QStringLiteral("Anagrafica Clienti");
        const QString p = QLatin1Char('[') + t + QStringLiteral("].");
        // Suppliers and customers have the same columns, and the key column is called [Codice
        // Cliente] in both tables. Just the table name and the title differ.
        return {t, QStringLiteral("Codice Cliente"),
                tipo == QLatin1String("F") ? QStringLiteral("Ricerca fornitori") : QStringLiteral("Ricerca clienti"),
                QStringLiteral("SELECT ") + p + "[Codice Cliente], " + p + "[Ragione Sociale], " + p +
                    "[Ragione Sociale 2], " + p + "[Partita Iva], " + p + "Libero1, " + p + "[Località], " + p +
                    "Provincia, " + p + "Telefono, " + p + "Fax, " + p + "Cellulare, " + p + "Contatto, " + p +
                    "Libero2 FROM [" + t + "]",
                QStringLiteral("Libero2")};
    }
    const QString t = tipo == QLatin1String("A") ? QStringLiteral("Anagrafica Agenti") : QStringLiteral("Anagrafiche Comuni");
    // Agents and the common registry differ in the name of the key column, so it is passed on in
    // chiave and also put first in the SELECT.
    const QString k = tipo == QLatin1String("A") ? QStringLiteral("Codice Agente") : QStringLiteral("Codice Anagrafico");
    const QString p = QLatin1Char('[') + t + QStringLiteral("].");
    // For these two tables the last filter searches Note, a column that is not among those listed.
    // A row can therefore match on text the user does not see in the list.
    return {t, k, tipo == QLatin1String("A") ? QStringLiteral("Ricerca agenti") : QStringLiteral("Ricerca anagrafiche comuni"),
            QStringLiteral("SELECT ") + p + "[" + k + "], " + p + "[Ragione Sociale], " + p + "[Ragione Sociale 2], " + p +
                "[Partita Iva], " + p + "[Località], " + p + "Provincia, " + p + "Telefono, " + p + "Fax, " + p +
                "Cellulare, " + p + "Contatto, " + p + "Libero1 FROM [" + t + "]",
            QStringLiteral("Note")};
}

} // namespace

// Repeats filter and search until the user picks a row or gives up. A null conFiltri means
// searching straight away with the initial text, and a non-null one means asking for filters
// first. What counts is whether the pointer is given: the value it points to is not read.
QString clsF4Ravo::F4_Anagrafiche(const QString& stringaIniziale, const QString& tipoArchivio, bool* conFiltri) {
    const Archivio a = archivio(tipoArchivio);
    const QString p = QLatin1Char('[') + a.tabella + QStringLiteral("].");
    // One filter window serves all the rounds. It is created even for a direct search, because the
    // list may send the user back to the filters.
    frmFiltriAnagrafiche filtri(mfc::FormAttiva() ? mfc::FormAttiva()->window() : nullptr);
    bool filtriRichiesti = false;
    for (;;) {
        QString codice, nome, pi, tel, fax, cell, contatto, lib1, lib2;
        // With 0 the obsolete records are left out. A direct search keeps this value, so obsolete
        // records can be reached through the filter window alone.
        qint16 obsoleti = 0;
        if (!conFiltri) {
            // One text serves two searches: digits are taken as a code and anything else as part
            // of a name. An empty text sets neither, and the list is then limited by the obsolete
            // flag alone.
            if (mfc::ContieneNonCifre(stringaIniziale)) nome = stringaIniziale;
            else codice = stringaIniziale;
        } else {
            // Run on each round, so the filters start again from the initial text and not from
            // what was entered the time before.
            filtri.Svuota();
            filtri.setFiltroIniziale(stringaIniziale);
            // Cancelled filters search nothing, as a list closed without a choice.
            if (filtri.exec() != QDialog::Accepted) return QString();
            codice = comeTesto(filtri.Codice);
            nome = comeTesto(filtri.Ragione_Sociale);
            pi = comeTesto(filtri.Partita_Iva);
            tel = comeTesto(filtri.Telefono);
            fax = comeTesto(filtri.Fax);
            // An Empty value is turned into 0 before the conversion, which gives it the same
            // meaning as leaving obsolete records out.
            obsoleti = filtri.IncludiObsoleti.isEmpty() ? qint16(0) : filtri.IncludiObsoleti.toInteger();
            cell = comeTesto(filtri.Cellulare);
            contatto = comeTesto(filtri.Contatto);
            lib1 = comeTesto(filtri.Libero1);
            lib2 = comeTesto(filtri.Libero2);
        }
        // Both helpers double the quotes in what was typed. The conditions below must go through
        // one of them, because the values are written straight into the statement.
        const auto r = [](const QString& s) { return mcr::RaddoppiaApici(Variant(s)); };
        const auto like = [&](const QString& colonna, const QString& v) {
            return QStringLiteral("(") + p + "[" + colonna + "] Like '%" + r(v) + "%')";
        };
        QStringList cond;
        // The code must match exactly, unlike the other text filters, which look for the typed
        // text anywhere in the column.
        if (!codice.isEmpty()) cond << QStringLiteral("(") + p + "[" + a.chiave + "] = '" + r(codice) + "')";
        // The name may be in either of its two columns. The outer parentheses keep the OR together
        // once AND joins the other conditions.
        if (!nome.isEmpty())
            cond << QStringLiteral("(") + p + "[Ragione sociale] Like '%" + r(nome) + "%' OR " + p +
                        "[Ragione sociale 2] Like '%" + r(nome) + "%')";
        if (!pi.isEmpty()) cond << like(QStringLiteral("Partita iva"), pi);
        if (!tel.isEmpty()) cond << like(QStringLiteral("Telefono"), tel);
        if (!fax.isEmpty()) cond << like(QStringLiteral("Fax"), fax);
        // coalesce makes a Null flag count as 0. A plain comparison with Null is not true and
        // would hide the records where the flag was not filled in.
        if (obsoleti == 0) cond << QStringLiteral("(coalesce(") + p + "[Obsoleto], 0) = 0)";
        if (!cell.isEmpty()) cond << like(QStringLiteral("Cellulare"), cell);
        if (!contatto.isEmpty()) cond << like(QStringLiteral("Contatto"), contatto);
        if (!lib1.isEmpty()) cond << like(QStringLiteral("Libero1"), lib1);
        // The last filter goes to the column named by the archive: Libero2 for customers and
        // suppliers, Note for the others.
        if (!lib2.isEmpty()) cond << like(a.colonnaNote, lib2);
        QString ordine;
        // The first filled filter in this chain decides the order: fax, telephone, VAT number,
        // name, code. With both a telephone and a name the list is sorted by telephone. The
        // mobile, contact and free-text filters have no part in it, and without a deciding filter
        // the order is by name.
        if (!fax.isEmpty()) ordine = p + "[Fax]";
        else if (!tel.isEmpty()) ordine = p + "[Telefono]";
        else if (!pi.isEmpty()) ordine = p + "[Partita Iva]";
        else if (!nome.isEmpty()) ordine = p + "[Ragione Sociale]";
        else if (!codice.isEmpty()) ordine = p + "[" + a.chiave + "]";
        else ordine = p + "[Ragione Sociale]";
        // The last argument shows the filters button, whose answer is handled below. The key
        // column is left Empty, so the window's own setting applies.
        const Variant esito = Show_Form_Lookup(Variant(a.titolo),
                                               Variant(istruzione(a.selectFrom, MakeSqlCondizione(cond),
                                                                  QStringLiteral("ORDER BY ") + ordine)),
                                               Variant(), Variant(LarghezzaSchermoMeno1500()), Variant(true));
        const QString t = comeTesto(esito);
        // This text is a signal in place of a key: the user asked to go back to the filters. It
        // has to be tested before the result is returned, or the caller would take it for a code.
        if (t == QLatin1String("Riattiva filtri")) {
            // A caller that passed no flag gets the local one, so the next round takes the filter
            // path. A caller's own flag is set to true and is not cleared again in this method.
            if (!conFiltri) conFiltri = &filtriRichiesti;
            *conFiltri = true;
            continue;
        }
        return t;
    }
}

// Searches customers for "C" and suppliers for "F". It has its own conditions instead of elenco's:
// a code is matched from its start, and names are looked for in two columns.
Variant clsF4Ravo::F4_ClientiFornitori(const Variant& IndClientefornitore, const Variant& Codice_Cliente,
                                       const Variant& sottoconto, const Variant& CampoOrdinamento) {
    const QString ind = testo(IndClientefornitore);
    const QString t = testo(Codice_Cliente);
    QString selectFrom, ordine;
    QStringList cond;
    if (ind == QLatin1String("C") || ind == QLatin1String("F")) {
        const QString tab = ind == QLatin1String("C") ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori");
        const QString p = QLatin1Char('[') + tab + QStringLiteral("].");
        const QString v = apici(Codice_Cliente);
        // Digits match the start of the code: 12 finds 12 and 1205 but not 512.
        if (!t.isEmpty() && !mfc::ContieneNonCifre(t)) cond << QStringLiteral("(") + p + "[Codice Cliente] Like '" + v + "%')";
        if (!t.isEmpty() && mfc::ContieneNonCifre(t)) {
            // For customers a typed "%" anchors the pattern at the start of the name.
            if (ind == QLatin1String("C") && t.contains(QLatin1Char('%')))
                cond << QStringLiteral("(") + p + "[Ragione Sociale] Like '" + v + "%' OR " + p + "[Ragione Sociale 2] Like '" + v + "%')";
            else
                cond << QStringLiteral("(") + p + "[Ragione Sociale] Like '%" + v + "%' OR " + p + "[Ragione Sociale 2] Like '%" + v + "%')";
        }
        // A filled sottoconto narrows the list further, whether a code, a name or nothing was
        // typed.
        if (!testo(sottoconto).isEmpty()) cond << QStringLiteral("((") + p + "SottocontoApparten)='" + apici(sottoconto) + "')";
        selectFrom = QStringLiteral("SELECT ") + p + "[Codice Cliente], " + p + "[Ragione Sociale], " + p +
                     "[Ragione Sociale 2], " + p + "Indirizzo, " + p + "[Località], " + p + "Provincia, " + p + "CAP, " +
                     p + "[Partita Iva], " + p + "[Codice Fiscale] FROM [" + tab + "]";
        // Ordering follows the caller's choice, independently of which column the typed text
        // searched.
        ordine = perDescrizione(CampoOrdinamento) ? QStringLiteral("ORDER BY ") + p + "[Ragione Sociale]"
                                                  : QStringLiteral("ORDER BY ") + p + "[Codice Cliente]";
    }
    return Show_Form_Lookup(Variant(ind == QLatin1String("F") ? QStringLiteral("Ricerca fornitori") : QStringLiteral("Ricerca clienti")),
                            Variant(istruzione(selectFrom, MakeSqlCondizione(cond), ordine)), Variant(),
                            Variant(LarghezzaSchermoMeno1500()));
}

// ======== Catalogue ========

Variant clsF4Ravo::F4_AnagraficaListini(const Variant& Numero_Listino, const Variant& CampoOrdinamento) {
    // The fixed condition leaves out obsolete price lists, and a Null flag counts as not obsolete.
    // The number is searched as contained text, so 1 finds 1, 10 and 21.
    return elenco(QStringLiteral("Ricerca listini"),
                  QStringLiteral("SELECT [Anagrafica Listini].[Numero Listino], [Anagrafica Listini].[Descrizione Listino] "
                                 "FROM [Anagrafica Listini]"),
                  Numero_Listino, QStringLiteral("(([Anagrafica Listini].[Numero Listino]) Like '%%1%')"),
                  QStringLiteral("(([Anagrafica Listini].[Descrizione Listino]) Like '%%1%')"),
                  {QStringLiteral("(coalesce([Anagrafica Listini].[Obsoleto], 0) = 0)")}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Anagrafica Listini].[Descrizione Listino]"),
                  QStringLiteral("ORDER BY [Anagrafica Listini].[Numero Listino]"));
}

// Lists obsolete records too, unlike F4_Anagrafiche on the same table. A typed text is looked for
// in the first name column alone, and the wide window makes room for the address columns.
Variant clsF4Ravo::F4_AnagraficheComuni(const Variant& Codice_anagrafico, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca anagrafiche comuni"),
                  QStringLiteral("SELECT [Anagrafiche Comuni].[Codice Anagrafico], [Anagrafiche Comuni].[Ragione Sociale], "
                                 "[Anagrafiche Comuni].Indirizzo, [Anagrafiche Comuni].[Località], [Anagrafiche Comuni].Provincia, "
                                 "[Anagrafiche Comuni].CAP, [Anagrafiche Comuni].Telefono FROM [Anagrafiche Comuni]"),
                  Codice_anagrafico, QStringLiteral("([Anagrafiche Comuni].[Codice Anagrafico] Like '%%1%')"),
                  QStringLiteral("([Anagrafiche Comuni].[Ragione Sociale] Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Anagrafiche Comuni].[Ragione Sociale]"),
                  QStringLiteral("ORDER BY [Anagrafiche Comuni].[Codice Anagrafico]"), Variant(),
                  Variant(LarghezzaSchermoMeno1500()));
}

// Has no fixed condition, so an empty key lists the whole table. Digits are found anywhere in the
// code, not just at its start.
Variant clsF4Ravo::F4_Valute(const Variant& CodiceValuta, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca valute"),
                  QStringLiteral("SELECT VALUTE.[Codice Valuta], VALUTE.[Descrizione Valuta], VALUTE.[Simbolo Valuta] FROM VALUTE"),
                  CodiceValuta, QStringLiteral("((VALUTE.[Codice Valuta]) Like '%%1%')"),
                  QStringLiteral("((VALUTE.[Descrizione Valuta]) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY VALUTE.[Descrizione Valuta]"), QStringLiteral("ORDER BY VALUTE.[Codice Valuta]"));
}

// The ISO code is listed but not searched: typed letters such as "IT" are looked for in the
// description.
Variant clsF4Ravo::F4_Nazioni(const Variant& Codice_Nazione, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca nazioni"),
                  QStringLiteral("SELECT NAZIONI.[Codice Nazione], NAZIONI.[Descrizione Nazione], NAZIONI.[Codice ISO], "
                                 "NAZIONI.[Area Nazione] FROM NAZIONI"),
                  Codice_Nazione, QStringLiteral("((NAZIONI.[Codice Nazione]) Like '%%1%')"),
                  QStringLiteral("((NAZIONI.[Descrizione Nazione]) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY NAZIONI.[Descrizione Nazione]"), QStringLiteral("ORDER BY NAZIONI.[Codice Nazione]"));
}

// The table name contains a slash, so it must stay in brackets wherever it appears in the
// statement.
Variant clsF4Ravo::F4_GruppiCliFor(const Variant& CodiceGruppo, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca gruppi clienti/fornitori"),
                  QStringLiteral("SELECT [Gruppi cli/for].[Codice gruppo], [Gruppi cli/for].[Descrizione gruppo] FROM [Gruppi cli/for]"),
                  CodiceGruppo, QStringLiteral("(([Gruppi cli/for].[Codice gruppo]) Like '%%1%')"),
                  QStringLiteral("(([Gruppi cli/for].[Descrizione gruppo]) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Gruppi cli/for].[Descrizione gruppo]"),
                  QStringLiteral("ORDER BY [Gruppi cli/for].[Codice gruppo]"));
}

// Digits search the code column and not the rate: 22 finds codes containing 22, whatever their
// Aliquota is.
Variant clsF4Ravo::F4_CodiciIva(const Variant& CodiceIva, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca codici IVA"),
                  QStringLiteral("SELECT [Codici Iva].[Codice IVA], [Codici Iva].[Descrizione Iva], [Codici Iva].[Aliquota], "
                                 "[Codici Iva].[Percentuale indetraibilità], [Codici Iva].[Codice Iva detraibile] FROM [Codici Iva]"),
                  CodiceIva, QStringLiteral("(([Codici Iva].[Codice IVA]) Like '%%1%')"),
                  QStringLiteral("(([Codici Iva].[Descrizione Iva]) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Codici Iva].[Descrizione Iva]"), QStringLiteral("ORDER BY [Codici Iva].[Codice IVA]"));
}

// Null parts are turned into empty text because joining a Null with || makes the whole key Null.
// For the branch the CASE does this: Null <> '' is not true, so ELSE applies. Typed digits are
// compared with the bank code alone, and the order by code takes the branch as its second key.
Variant clsF4Ravo::F4_Banche(const Variant& Codice_Banca, const Variant& CampoOrdinamento) {
    // Key: bank code, one blank, branch code (nothing after the blank without a branch).
    return elenco(QStringLiteral("Ricerca banche cli/for"),
                  QStringLiteral("SELECT coalesce([Banche Clienti].[Codice Banca], '') || ' ' || CASE WHEN "
                                 "[Banche Clienti].[Codice Agenzia] <> '' THEN [Banche Clienti].[Codice Agenzia] ELSE '' END "
                                 "AS Codice, [Banche Clienti].Descrizione, [Banche Clienti].[Codice ABI], "
                                 "[Banche Clienti].[Codice CAB] FROM [Banche Clienti]"),
                  Codice_Banca, QStringLiteral("(([Banche Clienti].[Codice Banca]) Like '%%1%')"),
                  QStringLiteral("(([Banche Clienti].Descrizione) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Banche Clienti].Descrizione"),
                  QStringLiteral("ORDER BY [Banche Clienti].[Codice Banca], [Banche Clienti].[Codice Agenzia]"));
}

// The padding gives the sub-zone a fixed place. Zone "1" with sub-zone "02" gives "1  02", so for
// zone codes of up to two characters the sub-zone starts at the fourth character. Code that splits
// the returned key depends on this layout. A longer zone code is not cut and moves the sub-zone to
// the right.
Variant clsF4Ravo::F4_Zone(const Variant& Codice_Zona, const Variant& CampoOrdinamento) {
    // Key: zone code filled with blanks to two characters, one blank, sub-zone code.
    return elenco(QStringLiteral("Ricerca zone/sottozone"),
                  QStringLiteral("SELECT CASE WHEN length(coalesce([Zone Sottozone].[Codice Zona], '')) < 2 THEN "
                                 "substr(coalesce([Zone Sottozone].[Codice Zona], '') || '  ', 1, 2) ELSE "
                                 "[Zone Sottozone].[Codice Zona] END || ' ' || coalesce([Zone Sottozone].[Codice Sottozona], '') "
                                 "AS Codice, [Zone Sottozone].Descrizione, [Zone Sottozone].[Note 1], [Zone Sottozone].[Note 2] "
                                 "FROM [Zone Sottozone]"),
                  Codice_Zona, QStringLiteral("(([Zone Sottozone].[Codice Zona]) Like '%%1%')"),
                  QStringLiteral("(([Zone Sottozone].Descrizione) Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Zone Sottozone].Descrizione"),
                  QStringLiteral("ORDER BY [Zone Sottozone].[Codice Zona], [Zone Sottozone].[Codice Sottozona]"));
}

// Agents are searched by code or by the first name column. No obsolete condition is applied,
// whereas F4_Anagrafiche with type "A" leaves obsolete agents out unless told otherwise.
Variant clsF4Ravo::F4_Agenti(const Variant& Codice_Agente, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca agenti"),
                  QStringLiteral("SELECT [Anagrafica Agenti].[Codice Agente], [Anagrafica Agenti].[Ragione Sociale], "
                                 "[Anagrafica Agenti].[Budget 1], [Anagrafica Agenti].[Budget 2] FROM [Anagrafica Agenti]"),
                  Codice_Agente, QStringLiteral("([Anagrafica Agenti].[Codice Agente] Like '%%1%')"),
                  QStringLiteral("([Anagrafica Agenti].[Ragione Sociale] Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Anagrafica Agenti].[Ragione Sociale]"),
                  QStringLiteral("ORDER BY [Anagrafica Agenti].[Codice Agente]"), Variant(),
                  Variant(LarghezzaSchermoMeno1500()));
}

// The key joins bank and branch with a slash, as in "12/34", and an absent branch leaves the slash
// at the end. The customer bank list uses a blank, so the two keys must be split differently. A
// typed code must equal the bank code exactly. The key column is given explicitly as 1, the joined
// code.
Variant clsF4Ravo::F4_BancheAzienda(const Variant& Codice_Banca, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca banche azienda"),
                  QStringLiteral("SELECT coalesce([Banche Azienda].[Codice Banca], '') || '/' || "
                                 "coalesce([Banche Azienda].[Codice Agenzia], '') AS Codice, [Banche Azienda].Descrizione, "
                                 "[Banche Azienda].[Località], [Banche Azienda].[Codice ABI], [Banche Azienda].[Codice CAB] "
                                 "FROM [Banche Azienda]"),
                  Codice_Banca, QStringLiteral("([Banche Azienda].[Codice Banca] = '%1')"),
                  QStringLiteral("([Banche Azienda].Descrizione Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Banche Azienda].Descrizione"),
                  QStringLiteral("ORDER BY [Banche Azienda].[Codice Banca], [Banche Azienda].[Codice agenzia]"), Variant(1));
}

Variant clsF4Ravo::F4_CausaliContabili(const Variant& codiceCausale, const Variant& CampoOrdinamento) {
    // The same condition is passed for digits and for other text, so letters are looked for in the
    // code as well. The description serves for display and ordering, not for searching.
    const QString codice = QStringLiteral("(([Causali Contabili].CodiceCausale) Like '%%1%')");
    return elenco(QStringLiteral("Ricerca causali contabili"),
                  QStringLiteral("SELECT [Causali Contabili].CodiceCausale, [Causali Contabili].DescrizioneCausale "
                                 "FROM [Causali Contabili]"),
                  codiceCausale, codice, codice, {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Causali Contabili].DescrizioneCausale"),
                  QStringLiteral("ORDER BY [Causali Contabili].CodiceCausale"), Variant(), Variant(5000));
}

namespace {

// The dotted form of an account, such as "10.01.0005", shared by the search conditions, the listed
// code and the ordering. If one of the three parts is Null the whole expression is Null, and such
// a row does not match a typed code.
const QString kCodicePuntato = QStringLiteral(
    "[Piano Dei Conti].Gruppo || '.' || [Piano Dei Conti].Conto || '.' || [Piano Dei Conti].Sottoconto");

// The description or dotted-code condition of the two chart-of-accounts lists; a
// typed code of digits goes back to the caller in its dotted form.
void condizioniConto(Variant& CodiceSottoconto, QStringList& descrizione, QStringList& codice) {
    // At most one of the two lists receives a condition, and an empty key leaves both empty. They
    // are kept apart so that each caller decides where its own conditions go between them.
    const QString t = testo(CodiceSottoconto);
    if (t.isEmpty()) return;
    if (mfc::ContieneNonCifre(t)) {
        descrizione << QStringLiteral("(([Piano Dei Conti].Descrizione) Like '%") + apici(CodiceSottoconto) + "%')";
    } else {
        // The comparison is made with the dotted form, so the typed digits must be formatted the
        // same way first. The pattern has a wildcard at its end alone: it finds the accounts whose
        // dotted code begins with the formatted text.
        const QString puntato = mcr::FormattaCodiceSottoconto(Variant(t));
        // The argument is a reference, so the caller's variable changes even when the user then
        // closes the list without choosing.
        CodiceSottoconto = Variant(puntato);
        codice << QStringLiteral("((") + kCodicePuntato + ") Like '" + mcr::RaddoppiaApici(Variant(puntato)) + "%')";
    }
}

} // namespace

// Lists sub-accounts alone. The two fixed conditions drop the rows that stand for a whole group or
// account, where Conto or Sottoconto is empty or Null. It may rewrite the caller's code, as
// condizioniConto explains.
Variant clsF4Ravo::F4_PianoDeiConti(Variant& CodiceSottoconto, const Variant& CampoOrdinamento) {
    QStringList descrizione, codice;
    condizioniConto(CodiceSottoconto, descrizione, codice);
    QStringList cond = descrizione;
    // The remaining rows have an account and a sub-account, which keeps those two parts of the
    // dotted code from being Null.
    cond << QStringLiteral("(([Piano Dei Conti].Conto)<>'' And ([Piano Dei Conti].Conto) Is Not Null)")
         << QStringLiteral("(([Piano Dei Conti].Sottoconto)<>'' And ([Piano Dei Conti].Sottoconto) Is Not Null)") << codice;
    const QString sql = istruzione(
        QStringLiteral("SELECT ") + kCodicePuntato +
            " AS CodiceSottoconto, [Piano Dei Conti].Descrizione, [Piano Dei Conti].SottocontoInBilancio FROM [Piano Dei Conti]",
        MakeSqlCondizione(cond),
        perDescrizione(CampoOrdinamento) ? QStringLiteral("ORDER BY [Piano Dei Conti].Descrizione")
                                         : QStringLiteral("ORDER BY ") + kCodicePuntato);
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca sottoconto")), Variant(sql));
}

// Lists the sub-accounts of up to five accounts, each given as a text of group and account.
// Entries after the fifth are ignored.
Variant clsF4Ravo::F4_PianoContiGruppiCliFor(const std::vector<Variant>& Gruppi_Cli_For) {
    QStringList cond;
    for (size_t i = 0; i < Gruppi_Cli_For.size() && i < 5; ++i) {
        const QString e = testo(Gruppi_Cli_For[i]);
        // The first two characters are the group and the next two the account: "1001" gives group
        // '10' and account '01'. Both are trimmed, and characters after the fourth are not read.
        const QString gruppo = vb::Trim(Variant(e.mid(0, 2))), conto = vb::Trim(Variant(e.mid(2, 2)));
        // An entry lacking either part is skipped, as its condition would look for rows with an
        // empty group or account.
        if (gruppo.isEmpty() || conto.isEmpty()) continue;
        cond << QStringLiteral("((([Piano Dei Conti].Gruppo)='") + mcr::RaddoppiaApici(Variant(gruppo)) +
                    "') AND (([Piano Dei Conti].Conto)='" + mcr::RaddoppiaApici(Variant(conto)) +
                    "') AND (([Piano Dei Conti].Sottoconto) Is Not Null And ([Piano Dei Conti].Sottoconto)<>''))";
    }
    // The entries are alternatives and need OR, while MakeSqlCondizione joins with AND, so the
    // clause is put together by hand. When no entry was usable there is no WHERE at all and the
    // whole chart is listed, rows without a sub-account included.
    const QString where = cond.isEmpty() ? QString() : QStringLiteral("WHERE (") + cond.join(QStringLiteral(" OR ")) + ")";
    const QString sql = istruzione(
        QStringLiteral("SELECT ") + kCodicePuntato +
            " AS Codice_Sottoconto, [Piano Dei Conti].Descrizione, [Piano Dei Conti].SottocontoInBilancio FROM [Piano Dei Conti]",
        where, QStringLiteral("ORDER BY ") + kCodicePuntato);
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca sottoconto")), Variant(sql));
}

Variant clsF4Ravo::F4_PrimaNota(Variant& dataRegistrazione, const Variant&) {
    // A value that is not a date is replaced by today's, written as day/month/year. The argument
    // is a reference, so the caller sees the date the search really used.
    if (!vb::IsDate(dataRegistrazione)) dataRegistrazione = Variant(vb::Format(Variant(vb::Date()), QStringLiteral("dd/mm/yyyy")));
    QStringList cond;
    // The date must match exactly. Rows are further limited to the line numbered '001', and those
    // marked 'I' are left out. A Null in TiporigaIvaNormale also drops the row, because a
    // comparison with Null is not true.
    cond << QStringLiteral(" [Prima Nota].[DataRegistrazione] = ") + mcr::DataSQL(dataRegistrazione) + " "
         << QStringLiteral("(([Prima Nota].TiporigaIvaNormale)<>'I')") << QStringLiteral("(([Prima Nota].NumRigaAVideo)='001')");
    // The left join keeps an entry whose CodiceCausale has no record in the other table; its
    // description is then Null.
    const QString sql = istruzione(
        QStringLiteral("SELECT [Prima Nota].NumeroRegistrazione AS Numero, [Prima Nota].[DataRegistrazione] AS Data_Reg, "
                       "[Prima Nota].[DataDocumento] AS Data_Doc, [Causali Contabili].DescrizioneCausale, "
                       "[Prima Nota].NumeroDocumento AS NumDoc, [Prima Nota].SerieDocumento AS S, "
                       "[Prima Nota].NumeroDiProtocollo AS Protocollo, [Prima Nota].DescrizioneSupplem AS Descrizione "
                       "FROM [Prima Nota] LEFT JOIN [Causali Contabili] ON [Prima Nota].CodiceCausale = "
                       "[Causali Contabili].[CodiceCausale]"),
        MakeSqlCondizione(cond), QStringLiteral("ORDER BY [Prima Nota].NumeroRegistrazione"));
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca registrazioni di prima nota")), Variant(sql), Variant(),
                            Variant(10000));
}

// Lists groups and accounts as well as sub-accounts, since it does not ask for the lower parts to
// be filled. The typed code is still rewritten in dotted form for the caller, as in
// F4_PianoDeiConti.
Variant clsF4Ravo::F4_PianoDeiContiCompleto(Variant& CodiceSottoconto, const Variant& CampoOrdinamento) {
    QStringList descrizione, codice;
    condizioniConto(CodiceSottoconto, descrizione, codice);
    // The listed code is separated by blanks, while the condition and the ordering use the dotted
    // form. coalesce keeps the code readable for a group row, where "10" gives "10" and two
    // blanks. An IndDiBilancio other than '0', '1' or '2' shows Null as its section, because the
    // CASE has no ELSE.
    const QString sql = istruzione(
        QStringLiteral("SELECT coalesce([Piano Dei Conti].Gruppo, '') || ' ' || coalesce([Piano Dei Conti].Conto, '') || ' ' "
                       "|| coalesce([Piano Dei Conti].Sottoconto, '') AS CodiceSottoconto, [Piano Dei Conti].Descrizione, "
                       "CASE WHEN [Piano Dei Conti].[IndDiBilancio] = '0' THEN 'Patrimoniale' WHEN "
                       "[Piano Dei Conti].[IndDiBilancio] = '1' THEN 'Economico' WHEN [Piano Dei Conti].[IndDiBilancio] = '2' "
                       "THEN 'Riepilogo' END AS SezBilancio FROM [Piano Dei Conti]"),
        MakeSqlCondizione(descrizione + codice),
        perDescrizione(CampoOrdinamento) ? QStringLiteral("ORDER BY [Piano Dei Conti].Descrizione")
                                         : QStringLiteral("ORDER BY ") + kCodicePuntato);
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca gruppi/conti/sottoconti")), Variant(sql));
}

// Several kinds of records share this table, so the record type is a fixed condition. It is added
// even when the type is empty, and then matches rows whose type is empty text. A typed code must
// be equal, while a description may contain the text.
Variant clsF4Ravo::F4_Spedizioni(const Variant& IndTipoRecord, const Variant& Codice, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca"),
                  QStringLiteral("SELECT [Spedizioni].Codice, [Spedizioni].Descrizione FROM [Spedizioni]"), Codice,
                  QStringLiteral("([Spedizioni].Codice = '%1')"), QStringLiteral("([Spedizioni].Descrizione Like '%%1%')"),
                  {QStringLiteral("(([Spedizioni].[Tipo record])='") + apici(IndTipoRecord) + "')"}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Spedizioni].Descrizione"), QStringLiteral("ORDER BY [Spedizioni].Codice"),
                  Variant(1), Variant(5000));
}

// Takes no search text: the Empty key passed to elenco means the two condition templates, empty as
// well, are not used. The whole table is listed and the caller chooses just the order.
Variant clsF4Ravo::F4_Lingue(const Variant&, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca lingue"), QStringLiteral("SELECT Codice, Descrizione FROM [Lingue]"), Variant(),
                  QString(), QString(), {}, CampoOrdinamento, QStringLiteral("ORDER BY [Lingue].Descrizione"),
                  QStringLiteral("ORDER BY [Lingue].Codice"), Variant(1));
}

// Both searches look for contained text, so 3 finds codes such as 3, 13 and 30. Without a key all
// the payment terms are listed.
Variant clsF4Ravo::F4_Pagamenti(const Variant& Codice_Pagamento, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca pagamenti"),
                  QStringLiteral("SELECT Pagamenti.[Codice Pagamento], Pagamenti.[Descrizione Pagamento], "
                                 "Pagamenti.[Tipo Pagamento] FROM Pagamenti"),
                  Codice_Pagamento, QStringLiteral("(Pagamenti.[Codice Pagamento] Like '%%1%')"),
                  QStringLiteral("(Pagamenti.[Descrizione Pagamento] Like '%%1%')"), {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY Pagamenti.[Descrizione Pagamento]"),
                  QStringLiteral("ORDER BY Pagamenti.[Codice Pagamento]"));
}

// Lists documents from the due-date table. Each filled argument adds one condition, and with none
// filled the whole table is read. The chosen row comes back as a composed key, so the caller must
// know how Indice is laid out.
Variant clsF4Ravo::F4_Scadenze_Documenti(const Variant& tipo, const Variant& Codice_Cliente, const Variant& dataDocumento,
                                         const Variant& Serie, const Variant& numeroDocumento) {
    QStringList cond;
    if (!testo(tipo).isEmpty()) cond << mcr::CondizioneSQLTesto(Variant(testo(tipo)), QStringLiteral("[Scadenziario].Tipo"));
    if (!testo(Codice_Cliente).isEmpty())
        cond << mcr::CondizioneSQLTesto(Variant(testo(Codice_Cliente)), QStringLiteral("[Scadenziario].[Codice Cliente]"));
    // A filled value that is not a date is left out of the search instead of making the statement
    // fail.
    if (!testo(dataDocumento).isEmpty() && vb::IsDate(dataDocumento))
        cond << mcr::CondizioneSQLData(dataDocumento, QStringLiteral("[Scadenziario].[Data Documento]"));
    if (!testo(Serie).isEmpty()) cond << mcr::CondizioneSQLTesto(Variant(testo(Serie)), QStringLiteral("[Scadenziario].Serie"));
    // A number that converts to zero adds no condition, so "0" has the same effect as an empty
    // argument.
    if (!testo(numeroDocumento).isEmpty()) {
        const Currency n = mcr::ConvertiInCurrency(numeroDocumento);
        if (n != Currency(0))
            cond << mcr::CondizioneSQLNumerica(Variant(n), QStringLiteral("[Scadenziario].[Numero Documento]"));
    }
    // The date must read YYYYMMDD in the key on both database kinds. The server kind formats a
    // real date, while the other takes the first ten characters of the stored text,
    // year-month-day, and drops the hyphens. A missing date gives empty text.
    const QString data = server() ? QStringLiteral("coalesce(to_char(Scadenziario.[Data Documento], 'YYYYMMDD'), '')")
                                  : QStringLiteral("coalesce(replace(substr(Scadenziario.[Data Documento], 1, 10), '-', ''), '')");
    // The key is the customer code on six characters, the type, the date, the number on six digits
    // and the series. Customer 42, type C, number 17, series A gives "000042C", the eight date
    // digits, then "000017A". Each part is protected from Null, which would make the whole key
    // Null; a missing customer code becomes "000000". The inner cast to INTEGER keeps decimals out
    // of the number's text.
    const QString indice =
        seiZeri(QStringLiteral("coalesce(Scadenziario.[Codice Cliente], '')")) +
        QStringLiteral(" || coalesce(Scadenziario.Tipo, '') || ") + data +
        QStringLiteral(" || CASE WHEN Scadenziario.[Numero Documento] IS NULL THEN '' ELSE ") +
        seiZeri(QStringLiteral("CAST(CAST(Scadenziario.[Numero Documento] AS INTEGER) AS TEXT)")) +
        QStringLiteral(" END || coalesce(Scadenziario.Serie, '') AS Indice");
    const QString selectFrom = QStringLiteral(
        "SELECT Scadenziario.Tipo, Scadenziario.[Codice Cliente], Scadenziario.[Ragione Sociale], "
        "Scadenziario.[Data Documento], Scadenziario.[Numero Documento], Scadenziario.Serie, ") + indice +
        QStringLiteral(" FROM Scadenziario");
    // Rows equal in these six columns become one, so a document with several due dates is listed
    // once. Indice need not be named because it is computed from grouped columns alone. A column
    // added to the SELECT must be added to this list too.
    const QString groupBy = QStringLiteral(
        "GROUP BY Scadenziario.[Codice Cliente], Scadenziario.Tipo, Scadenziario.[Ragione Sociale], "
        "Scadenziario.[Data Documento], Scadenziario.[Numero Documento], Scadenziario.Serie");
    // Built without istruzione because GROUP BY has to stand between WHERE and ORDER BY. The
    // escape pass that istruzione would make is therefore called on the next line.
    const QString sql = selectFrom.trimmed() + QLatin1Char(' ') + MakeSqlCondizione(cond).trimmed() + QLatin1Char(' ') +
                        groupBy + QLatin1Char(' ') +
                        QStringLiteral("ORDER BY Scadenziario.[Codice Cliente], Scadenziario.Tipo, Scadenziario.[Data Documento];");
    // The key is in the seventh column, Indice. Adding or moving a column before it in the SELECT
    // means changing this number.
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca scadenze")), Variant(LikeConEscape(sql)), Variant(7));
}

// The typed text is looked for in the name alone, even when it consists of digits, so a postal
// code finds nothing by its CAP. An empty text lists all the places.
QString clsF4Ravo::F4_Localita(const Variant& Localita) {
    QStringList cond;
    if (!testo(Localita).isEmpty()) cond << QStringLiteral("([Localita].[Localita] Like '%") + apici(Localita) + "%')";
    const QString sql = istruzione(
        QStringLiteral("SELECT Localita.ID, Localita.Codice, Localita.Localita, Localita.Provincia, Localita.CAP, "
                       "Localita.ISTAT FROM Localita"),
        MakeSqlCondizione(cond), QStringLiteral("ORDER BY Localita.Localita"));
    return comeTesto(Show_Form_Lookup(Variant(QStringLiteral("Ricerca località")), Variant(sql), Variant(),
                                      Variant(LarghezzaSchermoMeno1500())));
}

// Each filled argument must match exactly and all of them apply together. An empty one is left
// out, so the caller has to pass both customer type and code to limit the list to one firm's
// addresses.
QString clsF4Ravo::F4_Sedi(const Variant& Tipo_clifor, const Variant& Codice_anagrafico, const Variant& Tipo_record) {
    QStringList cond;
    if (!testo(Tipo_clifor).isEmpty()) cond << QStringLiteral("([Tipo clifor] = '") + apici(Tipo_clifor) + "')";
    if (!testo(Codice_anagrafico).isEmpty()) cond << QStringLiteral("([Codice anagrafico] = '") + apici(Codice_anagrafico) + "')";
    if (!testo(Tipo_record).isEmpty()) cond << QStringLiteral("([Tipo record] = '") + apici(Tipo_record) + "')";
    const QString sql = istruzione(
        QStringLiteral("SELECT Destinazioni.[Codice destinazione], Destinazioni.[Descrizione destinazione], "
                       "Destinazioni.Indirizzo, Destinazioni.[Località], Destinazioni.Cap, Destinazioni.Provincia, "
                       "Destinazioni.[Tipo record] FROM Destinazioni"),
        MakeSqlCondizione(cond), QStringLiteral("ORDER BY [Codice destinazione]"));
    return comeTesto(Show_Form_Lookup(Variant(QStringLiteral("Ricerca sedi")), Variant(sql), Variant(),
                                      Variant(LarghezzaSchermoMeno1500())));
}

// Carriers are suppliers whose FlagVettore is not 0; a Null flag counts as 0 and keeps the
// supplier out. The code template has no leading wildcard, so 12 finds 12 and 1205 but not 512,
// whereas the name is searched anywhere.
Variant clsF4Ravo::F4_Vettori(const Variant& Codice_Cliente, const Variant& CampoOrdinamento) {
    return elenco(QStringLiteral("Ricerca vettori"),
                  QStringLiteral("SELECT [Anagrafica Fornitori].[Codice Cliente], [Anagrafica Fornitori].[Ragione Sociale], "
                                 "[Anagrafica Fornitori].Indirizzo, [Anagrafica Fornitori].[Località], "
                                 "[Anagrafica Fornitori].Provincia, [Anagrafica Fornitori].CAP, "
                                 "[Anagrafica Fornitori].[Partita Iva] FROM [Anagrafica Fornitori]"),
                  Codice_Cliente, QStringLiteral("([Anagrafica Fornitori].[Codice Cliente] Like '%1%')"),
                  QStringLiteral("([Anagrafica Fornitori].[Ragione Sociale] Like '%%1%')"),
                  {QStringLiteral("(coalesce([Anagrafica Fornitori].FlagVettore, 0) <> 0)")}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Anagrafica Fornitori].[Ragione Sociale]"),
                  QStringLiteral("ORDER BY [Anagrafica Fornitori].[Codice Cliente]"), Variant(),
                  Variant(LarghezzaSchermoMeno1500()));
}

Variant clsF4Ravo::F4_CausaliMagazzino(const Variant& codiceCausale, const Variant& CampoOrdinamento) {
    // One condition serves digits and letters alike, so the typed text is looked for in the code
    // and not in the description.
    const QString codice = QStringLiteral("(([Causali di Magazzino].[Codice Causale]) Like '%%1%')");
    return elenco(QStringLiteral("Ricerca Causali Magazzino"),
                  QStringLiteral("SELECT [Causali di Magazzino].[Codice Causale], [Causali di Magazzino].[Descrizione Causale] "
                                 "FROM [Causali di Magazzino]"),
                  codiceCausale, codice, codice, {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [Causali di Magazzino].[Descrizione Causale]"),
                  QStringLiteral("ORDER BY [Causali di Magazzino].[Codice Causale]"), Variant(), Variant(5000));
}

// Lists all the transfer slips; the text passed in does not filter them. The result is text, empty
// when nothing was chosen.
QString clsF4Ravo::F4_DistinteBonifici(const QString&) {
    // The join compares both bank and branch. With the bank alone, a slip would appear once for
    // each branch of that bank. A slip whose bank is not found stays in the list without a
    // description.
    const QString sql = istruzione(
        QStringLiteral("SELECT [Distinte Bonifici].[Numero Distinta], [Distinte Bonifici].[Data Distinta], "
                       "[Distinte Bonifici].[Codice Banca], [Distinte Bonifici].[Codice Agenzia], [Banche Azienda].Descrizione, "
                       "[Distinte Bonifici].ImportoDistinta FROM [Distinte Bonifici] LEFT JOIN [Banche Azienda] ON "
                       "([Distinte Bonifici].[Codice Agenzia] = [Banche Azienda].[Codice agenzia]) AND "
                       "([Distinte Bonifici].[Codice Banca] = [Banche Azienda].[Codice banca])"),
        QString(), QStringLiteral("ORDER BY [Numero Distinta], [Data Distinta]"));
    return comeTesto(Show_Form_Lookup(Variant(QStringLiteral("Ricerca distinte bonifici")), Variant(sql), Variant(),
                                      Variant(LarghezzaSchermoMeno1500())));
}

Variant clsF4Ravo::F4_CespitiCategorie(const Variant& codiceCategoria, const Variant& CampoOrdinamento) {
    // Passed for both kinds of text, so a category is found by its code even when the code
    // contains letters.
    const QString codice = QStringLiteral("(([CespitiCategorie].CodiceCategoria) Like '%%1%')");
    return elenco(QStringLiteral("Ricerca categorie cespiti"),
                  QStringLiteral("SELECT [CespitiCategorie].CodiceCategoria, [CespitiCategorie].DescrizioneCategoria "
                                 "FROM [CespitiCategorie]"),
                  codiceCategoria, codice, codice, {}, CampoOrdinamento,
                  QStringLiteral("ORDER BY [CespitiCategorie].DescrizioneCategoria"),
                  QStringLiteral("ORDER BY [CespitiCategorie].CodiceCategoria"), Variant(), Variant(7000));
}

Variant clsF4Ravo::F4_CausaliCespiti(const Variant& Codice, const Variant& CampoOrdinamento) {
    // Letters and digits search the code alike; the description can be chosen for ordering but is
    // not searched.
    const QString codice = QStringLiteral("(([Causali Cespiti].Codice) Like '%%1%')");
    return elenco(QStringLiteral("Ricerca causali cespiti"),
                  QStringLiteral("SELECT [Causali Cespiti].Codice, [Causali Cespiti].Descrizione FROM [Causali Cespiti]"),
                  Codice, codice, codice, {}, CampoOrdinamento, QStringLiteral("ORDER BY [Causali Cespiti].Descrizione"),
                  QStringLiteral("ORDER BY [Causali Cespiti].Codice"), Variant(), Variant(5000));
}

Variant clsF4Ravo::F4_Cespiti(const Variant& codiceCespite, const Variant& CampoOrdinamento) {
    // Asset codes are found by any part of them, letters included, as the same condition is used
    // in both cases.
    const QString codice = QStringLiteral("(([Cespiti].CodiceCespite) Like '%%1%')");
    return elenco(QStringLiteral("Ricerca  cespiti"),
                  QStringLiteral("SELECT [Cespiti].CodiceCespite, [Cespiti].DescrizioneCespite FROM [Cespiti]"),
                  codiceCespite, codice, codice, {}, CampoOrdinamento, QStringLiteral("ORDER BY [Cespiti].DescrizioneCespite"),
                  QStringLiteral("ORDER BY [Cespiti].CodiceCespite"), Variant(), Variant(7000));
}

// Lists all the asset movements by number; the text passed in does not filter them.
QString clsF4Ravo::F4_CespitiMovimenti(const QString&) {
    // Both firm tables are joined on the code alone, so the same code may find a customer and a
    // supplier at once. The CASE takes the name from the table that IndClienteFornitore points to,
    // and gives empty text when that column is empty or Null. The left joins keep movements that
    // have no firm.
    const QString sql = istruzione(
        QStringLiteral(
            "SELECT CespitiMovimentiTestate.NumeroMovimento, CespitiMovimentiTestate.DataMovimento, "
            "CespitiMovimentiTestate.DataCompetenza, CespitiMovimentiTestate.CausaleCespiti, "
            "CespitiMovimentiTestate.IndClienteFornitore, CespitiMovimentiTestate.CodClienteFornitore, "
            "CASE WHEN CespitiMovimentiTestate.IndClienteFornitore = 'C' THEN [Anagrafica Clienti].[Ragione Sociale] "
            "WHEN CespitiMovimentiTestate.IndClienteFornitore = 'F' THEN [Anagrafica Fornitori].[Ragione Sociale] "
            "WHEN coalesce(CespitiMovimentiTestate.IndClienteFornitore, '') = '' THEN '' END AS RagClienteFornitore, "
            "CespitiMovimentiTestate.AnnoDocumento, CespitiMovimentiTestate.SerieDocumento, "
            "CespitiMovimentiTestate.NumeroDocumento, CespitiMovimentiTestate.DataDocumento, "
            "CespitiMovimentiTestate.CodiceValuta, CespitiMovimentiTestate.Cambio, CespitiMovimentiTestate.DataCambio, "
            "CespitiMovimentiTestate.NumeroRegistrazione, CespitiMovimentiTestate.Note "
            "FROM CespitiMovimentiTestate LEFT JOIN [Anagrafica Clienti] ON CespitiMovimentiTestate.CodClienteFornitore = "
            "[Anagrafica Clienti].[Codice Cliente] LEFT JOIN [Anagrafica Fornitori] ON "
            "CespitiMovimentiTestate.CodClienteFornitore = [Anagrafica Fornitori].[Codice Cliente]"),
        QString(), QStringLiteral("ORDER BY [NumeroMovimento]"));
    return comeTesto(Show_Form_Lookup(Variant(QStringLiteral("Ricerca Movimenti Cespiti")), Variant(sql), Variant(),
                                      Variant(LarghezzaSchermoMeno1500())));
}

// A filled code must match exactly, so the list then shows that contract alone; an empty one lists
// them all. The order is by code, with no choice for the caller.
Variant clsF4Ravo::F4_PAContratti(const Variant& Codice) {
    QStringList cond;
    if (!testo(Codice).isEmpty()) cond << QStringLiteral("([PA Contratti].Codice = '") + apici(Codice) + "')";
    // Type and state are stored as numbers and shown as words. A number outside the listed ones
    // appears as Null, because neither CASE has an ELSE; a new type or state has to be added to
    // the statement to be shown.
    const QString sql = istruzione(
        QStringLiteral("SELECT [PA Contratti].Codice, [PA Contratti].Descrizione, CASE WHEN [PA Contratti].IndTipo = 0 THEN "
                       "'Ordine di acquisto' WHEN [PA Contratti].IndTipo = 1 THEN 'Contratto' WHEN [PA Contratti].IndTipo = 2 "
                       "THEN 'Convenzione' END AS Tipo, CASE WHEN [PA Contratti].IndStato = 0 THEN 'Attivo' WHEN "
                       "[PA Contratti].IndStato = 1 THEN 'Annullato' WHEN [PA Contratti].IndStato = 2 THEN 'Scaduto' WHEN "
                       "[PA Contratti].IndStato = 3 THEN 'Evaso' END AS Stato, [PA Contratti].Numero AS NumeroDoc, "
                       "[PA Contratti].Data AS DataDoc, [PA Contratti].Commessa, [PA Contratti].CUP, [PA Contratti].CIG, "
                       "[PA Contratti].Note FROM [PA Contratti]"),
        MakeSqlCondizione(cond), QStringLiteral("ORDER BY [PA Contratti].Codice"));
    return Show_Form_Lookup(Variant(QStringLiteral("Ricerca contratti PA")), Variant(sql), Variant(),
                            Variant(LarghezzaSchermoMeno1500()));
}

} // namespace ravo
