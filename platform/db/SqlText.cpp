// SqlText: one scanner over statement text that skips literals, quoted names and
// comments, so rewriting never touches what a user typed into a string.
#include "db/SqlText.h"
#include <vector>

namespace ravo::db::sqltext {

namespace {

// Most questions about a statement are answered from tokens of these kinds, while toPostgres and
// isSchemaChange walk the characters themselves. Word is an unquoted name or keyword and Name a
// quoted or bracketed one, so a column written "from" is never taken for the keyword. Comments and
// blanks give no token.
enum class Tok { Word, Name, Literal, Number, Punct, Placeholder };

struct Token {
    Tok kind;
    int pos;
    int len;
    // The parentheses open around the token. Both parentheses of a pair carry the depth outside
    // them and their content one more: in "a (b)" the tokens have depths 0, 0, 1, 0.
    int depth;
};

// Length of the literal, quoted name or comment starting at i (0 when none starts there).
int skipOpaque(const QString& s, int i) {
    const int n = s.size();
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stands for one quote inside the text, so both are stepped over;
                // ending at the first would read the rest of the literal as statement text.
                if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                return j + 1 - i;
            }
            ++j;
        }
        // Unclosed, it runs to the end of the text. The length is still above zero, so the
        // callers' loops advance.
        return n - i;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        int j = i + 2;
        while (j < n && s[j] != u'\n') ++j;
        return j - i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        // PostgreSQL nests block comments; SQLite does not, but never sees nested ones from us.
        int depth = 1, j = i + 2;
        while (j < n && depth > 0) {
            if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') { --depth; j += 2; }
            else if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') { ++depth; j += 2; }
            else ++j;
        }
        return j - i;
    }
    return 0;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The server's escape string E'...' at i (a backslash escapes the next character, a
// doubled quote is one): its length, 0 when none starts there.
int escapeString(const QString& s, int i) {
    const int n = s.size();
    if (!(s[i] == u'E' || s[i] == u'e') || i + 1 >= n || s[i + 1] != u'\'' || (i > 0 && isWordChar(s[i - 1]))) return 0;
    for (int j = i + 2; j < n; ++j) {
        // The character after a backslash is passed over unread, so an escaped quote does not
        // close the string: E'a\'b' has length 7, where stopping at the second quote would give 5.
        if (s[j] == u'\\') { ++j; continue; }
        if (s[j] == u'\'') {
            if (j + 1 < n && s[j + 1] == u'\'') { ++j; continue; }
            return j + 1 - i;
        }
    }
    return n - i;
}

// The server's dollar-quoted text $tag$...$tag$ at i (the tag empty or a name): its
// length, 0 when none starts there ($1, a parameter, is none).
int dollarQuote(const QString& s, int i) {
    const int n = s.size();
    if (s[i] != u'$' || (i > 0 && isWordChar(s[i - 1]))) return 0;
    int j = i + 1;
    if (j < n && (s[j].isLetter() || s[j] == u'_'))
        while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
    // After "$1" no name was read and the next character is a digit, not a dollar, so a numbered
    // parameter is left to be read as a word.
    if (j >= n || s[j] != u'$') return 0;
    // The tag keeps both its dollars, and the closing one must match it exactly, case included.
    // For "$f$ x $f$" at 0 the tag is 3 long, the search from 3 finds 6, and the length is 6 + 3 -
    // 0 = 9. Without a closing tag the text runs to the end.
    const QStringView tag = QStringView(s).mid(i, j + 1 - i);
    const int fine = int(s.indexOf(tag, j + 1));
    return fine < 0 ? n - i : fine + int(tag.size()) - i;
}

// Cuts the whole text in one pass, each branch moving i past what it took. Tokens hold positions
// into s, so they can be read only against the same, unchanged text.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = s.size();
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' || c == u'/') {
            if (int k = skipOpaque(s, i); k > 0) { i += k; continue; }
        }
        // These two come before the word branch because E and $ are word characters: read as a
        // word first, the E would be split from its string, whose backslashes would then go
        // unheeded, and the body of a dollar quote would be cut into tokens of its own.
        int citato = escapeString(s, i);
        if (citato == 0) citato = dollarQuote(s, i);
        if (citato > 0) {
            out.push_back({Tok::Literal, i, citato, depth});
            i += citato;
            continue;
        }
        if (c == u'\'') {
            const int k = skipOpaque(s, i);
            out.push_back({Tok::Literal, i, k, depth});
            i += k;
            continue;
        }
        if (c == u'"') {
            const int k = skipOpaque(s, i);
            out.push_back({Tok::Name, i, k, depth});
            i += k;
            continue;
        }
        if (c == u'[') {
            int j = s.indexOf(u']', i + 1);
            // Without a closing bracket the name takes the rest of the text, the same reading
            // toPostgres gives it.
            if (j < 0) j = n - 1;
            out.push_back({Tok::Name, i, j + 1 - i, depth});
            i = j + 1;
            continue;
        }
        if (c == u'?') { out.push_back({Tok::Placeholder, i, 1, depth}); ++i; continue; }
        // Letters and dots belong to the number, so "1.5" and "1e5" are one token each.
        if (c.isDigit()) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.')) ++j;
            out.push_back({Tok::Number, i, j - i, depth});
            i = j;
            continue;
        }
        if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({Tok::Word, i, j - i, depth});
            i = j;
            continue;
        }
        // The opening parenthesis is recorded before the depth rises and the closing one after it
        // falls, which gives both the outer depth. columnOfPlaceholder relies on this to find the
        // parenthesis that encloses a value.
        if (c == u'(') { out.push_back({Tok::Punct, i, 1, depth}); ++depth; ++i; continue; }
        if (c == u')') { --depth; out.push_back({Tok::Punct, i, 1, depth}); ++i; continue; }
        // Any other character is a token by itself: ">=" comes out as two.
        out.push_back({Tok::Punct, i, 1, depth});
        ++i;
    }
    return out;
}

// Only unquoted words match, in any case; a quoted name or a literal with the same letters does
// not.
bool isWord(const QString& s, const Token& t, const char* w) {
    return t.kind == Tok::Word && QStringView(s).mid(t.pos, t.len).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const QString& s, const Token& t, char c) {
    return t.kind == Tok::Punct && s[t.pos] == QLatin1Char(c);
}

} // namespace

// Takes off brackets or double quotes and turns each doubled double quote back into one: "a""b"
// gives a"b. What is between brackets is kept as it stands, and so is the case of every name.
QString unquoteName(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') return t.mid(1, t.size() - 2);
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
        QString r = t.mid(1, t.size() - 2);
        r.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return r;
    }
    return t;
}

// Copies the text with two changes: bracketed names become double-quoted lower-case ones, and
// placeholders become $1, $2 and so on. "[Id] = ? AND b = '?'" becomes "id" = $1 AND b = '?', with
// a count of 1. The count may be null when the caller does not need it.
QString toPostgres(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 16);
    const int n = sql.size();
    int params = 0;
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'-' || c == u'/') {
            if (const int k = skipOpaque(sql, i); k > 0) {
                // Literals, double-quoted names and comments go over unchanged, so a question mark
                // or bracket inside them is not rewritten.
                out += QStringView(sql).mid(i, k);
                i += k;
                continue;
            }
        }
        if (c == u'[') {
            const int j = sql.indexOf(u']', i + 1);
            if (j > i) {
                // PostgreSQL folds unquoted names to lower case but keeps quoted ones as written;
                // lowering the name here lets it meet the same name written without quotes.
                QString name = sql.mid(i + 1, j - i - 1).toLower();
                name.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                out += u'"';
                out += name;
                out += u'"';
                i = j + 1;
                continue;
            }
            // An unclosed name runs to the end, as countPlaceholders reads it: no
            // "?" inside it is a value.
            out += QStringView(sql).mid(i);
            break;
        }
        if (c == u'?') {
            out += u'$';
            // Numbers start at 1 and each placeholder takes the next one, in the order of the
            // text, so values are bound in that same order.
            out += QString::number(++params);
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    if (count) *count = params;
    return out;
}

// The index counts placeholders from 0. The name comes back unquoted, and empty when the
// placeholder does not exist or stands in neither of the two forms looked for below.
QString columnOfPlaceholder(const QString& sql, int index) {
    const std::vector<Token> toks = tokenize(sql);
    const auto isName = [&](size_t k) { return toks[k].kind == Tok::Name || toks[k].kind == Tok::Word; };
    const auto nameAt = [&](size_t k) { return unquoteName(sql.mid(toks[k].pos, toks[k].len)); };
    size_t at = toks.size();
    for (size_t k = 0, seen = 0; k < toks.size(); ++k)
        if (toks[k].kind == Tok::Placeholder && int(seen++) == index) { at = k; break; }
    if (at == toks.size()) return QString();
    // "[Column] = ?" (a comparison too): the name before the operator.
    size_t k = at;
    while (k > 0 && toks[k - 1].kind == Tok::Punct && QStringLiteral("=<>!").contains(sql[toks[k - 1].pos])) --k;
    // The loop has stepped back over every operator character, two tokens for ">=". k < at demands
    // at least one of them, so a name directly before the placeholder, with no operator, is not
    // taken for its column.
    if (k < at && k > 0 && isName(k - 1)) return nameAt(k - 1);
    // "INSERT INTO t (a, b) VALUES (?, ?)": the column at the value's place in the list.
    if (at == 0) return QString();
    const int depth = toks[at].depth;
    int place = 0;
    size_t open = at;
    // Walks back to the parenthesis that opens the value's list, counting the commas at the
    // value's own depth. In "VALUES (f(1, 2), ?)" the comma inside f is one level deeper and is
    // skipped, so place is 1.
    while (open > 0) {
        --open;
        if (toks[open].depth == depth - 1 && isPunct(sql, toks[open], '(')) break;
        if (toks[open].depth == depth && isPunct(sql, toks[open], ',')) ++place;
        if (toks[open].depth < depth - 1) return QString();
    }
    // The value must stand directly in the list right after VALUES. One wrapped in a function call
    // has depth 2, and a later row of values has a comma before its parenthesis; both give an
    // empty name.
    if (depth != 1 || open == 0 || !isWord(sql, toks[open - 1], "VALUES")) return QString();
    for (size_t i = 0; i + 1 < open; ++i) {
        if (!isWord(sql, toks[i], "INTO")) continue;
        size_t j = i + 2;   // past the table's name (and its schema's)
        if (j + 1 < open && isPunct(sql, toks[j], '.')) j += 2;
        if (j >= open || !isPunct(sql, toks[j], '(')) return QString();
        int col = 0;
        // For "INSERT INTO t (a, b) VALUES (?, ?)" and index 1, place is 1: the comma after a
        // raises col to 1 and b is returned. The closing parenthesis has depth 0 and ends the
        // loop.
        for (++j; j < open && toks[j].depth == 1; ++j) {
            if (isPunct(sql, toks[j], ',')) ++col;
            else if (col == place && isName(j)) return nameAt(j);
        }
        return QString();
    }
    return QString();
}

// Counts through the tokens, so a question mark inside a literal, a quoted name or a comment is
// not a value.
int countPlaceholders(const QString& sql) {
    int count = 0;
    for (const Token& t : tokenize(sql))
        if (t.kind == Tok::Placeholder) ++count;
    return count;
}

// Accepts a plain SELECT that reads one named table, with an optional schema and alias. Every
// early return leaves r as it was constructed; ok, table and selectListStart are set together at
// the end.
SingleTable singleTable(const QString& sql) {
    SingleTable r;
    const std::vector<Token> toks = tokenize(sql);
    if (toks.empty() || !isWord(sql, toks[0], "SELECT")) return r;
    if (toks.size() > 1 && (isWord(sql, toks[1], "DISTINCT") || isWord(sql, toks[1], "ALL"))) return r;
    size_t from = 0;
    for (size_t i = 1; i < toks.size(); ++i) {
        // Only a FROM outside parentheses counts, so a subquery in the select list does not supply
        // the table. Zero can mean "none found" because token 0 is SELECT.
        if (toks[i].depth == 0 && isWord(sql, toks[i], "FROM")) { from = i; break; }
    }
    if (from == 0 || from + 1 >= toks.size()) return r;
    size_t i = from + 1;
    auto nameAt = [&](size_t k) { return k < toks.size() && (toks[k].kind == Tok::Name || toks[k].kind == Tok::Word); };
    if (!nameAt(i)) return r;
    QString table = unquoteName(sql.mid(toks[i].pos, toks[i].len));
    ++i;
    // Of a schema and table only the table's name is kept: "main.t" gives t.
    if (i + 1 < toks.size() && isPunct(sql, toks[i], '.') && nameAt(i + 1)) {
        table = unquoteName(sql.mid(toks[i + 1].pos, toks[i + 1].len));
        i += 2;
    }
    static const char* const clauseWords[] = {"WHERE", "ORDER", "LIMIT", "OFFSET", "FOR"};
    auto isClause = [&](size_t k) {
        for (const char* w : clauseWords)
            if (isWord(sql, toks[k], w)) return true;
        return false;
    };
    // Optional alias.
    if (i < toks.size() && isWord(sql, toks[i], "AS")) ++i;
    if (i < toks.size() && nameAt(i) && !isClause(i)) {
        static const char* const joinWords[] = {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL",
                                                "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "WINDOW"};
        // In "FROM a JOIN b" the JOIN sits where an alias would and would be swallowed as one, so
        // these words are refused before the alias is passed.
        for (const char* w : joinWords)
            if (isWord(sql, toks[i], w)) return r;
        ++i;
    }
    // After the table and its alias only a clause, a semicolon or the end may follow. This refuses
    // the comma of "FROM a, b" and the parenthesis of a function call.
    if (i < toks.size() && !isClause(i) && !isPunct(sql, toks[i], ';')) return r;
    // Looks past the first clause, as in "FROM a WHERE x = 1 UNION SELECT ...". Words inside
    // parentheses are passed over, so a subquery in the condition may group or join.
    for (size_t k = i; k < toks.size(); ++k) {
        if (toks[k].depth != 0) continue;
        if (isWord(sql, toks[k], "GROUP") || isWord(sql, toks[k], "HAVING") || isWord(sql, toks[k], "UNION")
            || isWord(sql, toks[k], "EXCEPT") || isWord(sql, toks[k], "INTERSECT") || isWord(sql, toks[k], "JOIN"))
            return r;
    }
    r.ok = true;
    r.table = table;
    // The position just after SELECT, counted in the original text: 6 when the statement starts at
    // 0, more when blanks or comments come first.
    r.selectListStart = toks[0].pos + toks[0].len;
    return r;
}

bool isSchemaChange(const QString& sql) {
    // Only the first word counts: it is called on every statement.
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        if (sql[i].isSpace()) { ++i; continue; }
        if (sql[i] == u'-' || sql[i] == u'/') {
            if (const int k = skipOpaque(sql, i); k > 0) { i += k; continue; }
        }
        break;
    }
    // Seven characters hold the longest of the words tested, COMMENT.
    const QStringView rest = QStringView(sql).mid(i, 7);
    // COMMENT too: on the server kind a column's comment gives its logical type.
    return rest.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("COMMENT"), Qt::CaseInsensitive);
}

bool writesRows(const QString& sql) {
    const std::vector<Token> toks = tokenize(sql);
    const auto scrittura = [&](const Token& t) {
        return isWord(sql, t, "INSERT") || isWord(sql, t, "UPDATE") || isWord(sql, t, "DELETE") ||
               isWord(sql, t, "MERGE");
    };
    // The flags belong to the statement being read and are reset at each semicolon outside
    // parentheses, while scrive is kept for the whole text. Outside a WITH only a statement's
    // first word is looked at, so a column named update in a SELECT does not count.
    bool scrive = false, inizio = true, conWith = false, ignora = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.depth == 0 && isPunct(sql, t, ';')) {
            inizio = true;
            conWith = false;
            ignora = false;
            continue;
        }
        if (ignora) continue;
        if (inizio) {
            inizio = false;
            static const char* const transazione[] = {"BEGIN", "START",     "COMMIT",  "END",    "ROLLBACK",
                                                      "ABORT", "SAVEPOINT", "RELEASE", "PREPARE"};
            // A statement that starts with one of these words settles the answer for the whole
            // text, whatever was found before it.
            for (const char* w : transazione)
                if (isWord(sql, t, w)) return false;
            // An anonymous block may write anything.
            if (isWord(sql, t, "DO")) scrive = true;
            // EXPLAIN runs the statement it explains only with ANALYZE (not set false):
            // the statement after the options is then looked at as any other.
            if (isWord(sql, t, "EXPLAIN")) {
                bool analizza = false;
                size_t k = i + 1;
                for (; k < toks.size(); ++k) {
                    const Token& o = toks[k];
                    if (isWord(sql, o, "ANALYZE") || isWord(sql, o, "ANALYSE")) {
                        // An ANALYZE followed by FALSE, OFF or 0 does not count as one. The 0 is
                        // compared as text because it is a number token, which isWord never
                        // matches.
                        const bool spento = k + 1 < toks.size() &&
                                            (isWord(sql, toks[k + 1], "FALSE") || isWord(sql, toks[k + 1], "OFF") ||
                                             QStringView(sql).mid(toks[k + 1].pos, toks[k + 1].len) == u"0");
                        analizza = analizza || !spento;
                    } else if (o.depth == 0 && !isPunct(sql, o, '(') && !isPunct(sql, o, ')') &&
                               !isWord(sql, o, "VERBOSE") && !isWord(sql, o, "QUERY") && !isWord(sql, o, "PLAN")) {
                        break;
                    }
                }
                // The loop's own increment lands on k, the first token of the explained statement.
                // In "EXPLAIN (ANALYZE) DELETE FROM t" that is DELETE, read as a first word, and
                // the answer is true; without ANALYZE everything up to the semicolon is ignored.
                i = k - 1;
                inizio = analizza;
                ignora = !analizza;
                continue;
            }
            if (scrittura(t)) scrive = true;
            conWith = isWord(sql, t, "WITH");
            continue;
        }
        // In a WITH, any of its queries may write; a read's row lock (FOR UPDATE, FOR
        // NO KEY UPDATE) does not.
        if (conWith && scrittura(t) &&
            !(isWord(sql, t, "UPDATE") && i > 0 &&
              (isWord(sql, toks[i - 1], "FOR") || isWord(sql, toks[i - 1], "KEY"))))
            scrive = true;
    }
    return scrive;
}

// Returns, in upper case, the first command found that controls a transaction or changes the
// session or stored settings, and an empty string when there is none. The flag tells the two
// groups apart; it may be null, and it is written only when a command is returned.
QString comandoDiSessione(const QString& sql, bool* transazione) {
    static const char* const kTransazione[] = {"BEGIN", "START", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT",
                                               "RELEASE"};
    static const char* const kSessione[] = {"SET", "RESET", "DISCARD", "PREPARE", "DEALLOCATE", "LOAD"};
    const std::vector<Token> toks = tokenize(sql);
    bool inizio = true;
    // Inside a function's body of statements (BEGIN ATOMIC ... END) a ";" ends one of
    // the body's statements, not the text's; a CASE there ends with an END of its own.
    int atomico = 0;
    // The statement's ALTER ROLE, USER or DATABASE, until its SET or RESET is met.
    QString alter;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (atomico > 0) {
            // In "BEGIN ATOMIC SELECT CASE WHEN a THEN 1 END; END" the count goes 1, 2, 1, 0.
            // Without counting CASE, its END would close the body too early and the real END would
            // be reported as a transaction command.
            if (isWord(sql, t, "CASE") || (isWord(sql, t, "BEGIN") && i + 1 < toks.size() && isWord(sql, toks[i + 1], "ATOMIC")))
                ++atomico;
            else if (isWord(sql, t, "END"))
                --atomico;
            continue;
        }
        // Any ";": a statement cut inside parentheses is refused by the server anyway.
        if (isPunct(sql, t, ';')) {
            inizio = true;
            alter.clear();
            continue;
        }
        if (!inizio) {
            // Reached only past a statement's first word, so a BEGIN that opens a statement is
            // still taken as a transaction command.
            if (isWord(sql, t, "BEGIN") && i + 1 < toks.size() && isWord(sql, toks[i + 1], "ATOMIC")) {
                atomico = 1;
                ++i;
            } else if (!alter.isEmpty() && (isWord(sql, t, "SET") || isWord(sql, t, "RESET"))) {
                // A setting stored for the role or the database: every later session of
                // every workstation would get it.
                if (transazione) *transazione = false;
                return alter;
            }
            continue;
        }
        inizio = false;
        const QString parola = QStringView(sql).mid(t.pos, t.len).toString().toUpper();
        // An ALTER of a role, user or database is only remembered here, and reported if a SET or
        // RESET follows: "ALTER ROLE a SET ..." is, "ALTER ROLE a RENAME TO b" is not. For other
        // objects alter stays empty, so the SET of "ALTER TABLE t ALTER c SET DEFAULT 1" passes.
        if (isWord(sql, t, "ALTER") && i + 1 < toks.size()) {
            const Token& cosa = toks[i + 1];
            if (isWord(sql, cosa, "SYSTEM")) {
                if (transazione) *transazione = false;
                return QStringLiteral("ALTER SYSTEM");
            }
            if (isWord(sql, cosa, "ROLE") || isWord(sql, cosa, "USER") || isWord(sql, cosa, "DATABASE"))
                alter = QStringLiteral("ALTER ") + QStringView(sql).mid(cosa.pos, cosa.len).toString().toUpper();
            continue;
        }
        for (const char* w : kTransazione)
            if (isWord(sql, t, w)) {
                if (transazione) *transazione = true;
                return parola;
            }
        for (const char* w : kSessione)
            if (isWord(sql, t, w)) {
                // PREPARE alone names a statement kept by the session, while PREPARE TRANSACTION
                // ends the current transaction for a two-phase commit, so the second word decides
                // the flag and the name returned.
                const bool preparaTransazione =
                    isWord(sql, t, "PREPARE") && i + 1 < toks.size() && isWord(sql, toks[i + 1], "TRANSACTION");
                if (transazione) *transazione = preparaTransazione;
                return preparaTransazione ? QStringLiteral("PREPARE TRANSACTION") : parola;
            }
    }
    return QString();
}

} // namespace ravo::db::sqltext
