// SchemaParser: a line-based reader; each line is cut into tokens outside the
// view statements, which are kept as written.
#include "schema/SchemaParser.h"
#include <QFile>

namespace ravo::schema {

namespace {

// Turns schema text into a Schema by recursive descent, one physical line at a time. Parser::run()
// picks TABLE, VIEW or ROWS from a header line and hands over to the matching method, which reads
// on to its END and appends one finished block. TABLE and ROWS lines go through a LineReader,
// which cuts the whole line into tokens first and then serves them left to right. View bodies
// bypass it and are gathered as text. The block methods and run() share m_line, which also
// supplies the line number of each error. The first fault throws SchemaError, so no partial Schema
// is returned.
struct Token {
    enum class Kind { Word, Name, Text, Number, Punct, End };
    Kind kind = Kind::End;
    QString text;
};

// Removes a '#' comment that stands outside quotes, brackets and quoted names.
QString stripComment(const QString& line) {
    // A null QChar means "outside quotes"; otherwise it holds the character that closes the open
    // quote, which is ']' for a bracketed name. A doubled apostrophe needs no special case: in
    // 'a''#b' the quote closes and reopens at once, so the '#' is still inside. The state starts
    // afresh with each line.
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'') quote = u'\'';
        else if (c == u'"') quote = u'"';
        else if (c == u'[') quote = u']';
        else if (c == u'#') return line.left(i);
    }
    return line;
}

class LineReader {
public:
    // m_pos is set before tokenize() runs because lexical errors are raised from inside this
    // constructor. A bad character late in the line is therefore reported before any of the line
    // is interpreted.
    LineReader(const QString& line, const SourcePos& pos) : m_pos(pos) { tokenize(stripComment(line)); }

    bool atEnd() const { return size_t(m_i) >= m_tokens.size(); }
    // Past the end this gives a shared token of kind End with empty text, so callers can test kind
    // or text without checking atEnd() first. next() throws there instead.
    const Token& peek() const { static const Token end; return atEnd() ? end : m_tokens[size_t(m_i)]; }
    Token next() {
        if (atEnd()) throw SchemaError(m_pos, QStringLiteral("unexpected end of line"));
        return m_tokens[size_t(m_i++)];
    }
    // Moves on only when it matches, so callers can try one keyword after another at the same
    // place. The kind is compared as well as the text: a column named [END] is a Name and does not
    // close a block.
    bool acceptWord(const char* w) {
        if (peek().kind == Token::Kind::Word && peek().text == QLatin1String(w)) { ++m_i; return true; }
        return false;
    }
    bool acceptPunct(char p) {
        if (peek().kind == Token::Kind::Punct && peek().text == QLatin1Char(p)) { ++m_i; return true; }
        return false;
    }
    void expectWord(const char* w) {
        if (!acceptWord(w)) throw error(QStringLiteral("expected %1").arg(QLatin1String(w)));
    }
    void expectPunct(char p) {
        if (!acceptPunct(p)) throw error(QStringLiteral("expected '%1'").arg(QLatin1Char(p)));
    }
    QString name() {
        if (peek().kind != Token::Kind::Name) throw error(QStringLiteral("expected a bracketed name"));
        return next().text;
    }
    void expectEnd() {
        if (!atEnd()) throw error(QStringLiteral("unexpected '%1'").arg(peek().text));
    }
    // ( [a], [b] ... ); each name may be followed by ASC or DESC when allowed.
    std::vector<IndexColumn> nameList(bool directions) {
        expectPunct('(');
        std::vector<IndexColumn> out;
        // Runs at least once, so an empty list "()" fails in name(), as does a comma with no name
        // after it.
        do {
            IndexColumn c;
            c.name = name();
            // ASC is accepted and leaves descending at false, the same as giving no direction.
            // Where directions are not allowed, as in a primary key, the word stays unread and
            // expectPunct(')') rejects it.
            if (directions) {
                if (acceptWord("DESC")) c.descending = true;
                else acceptWord("ASC");
            }
            out.push_back(c);
        } while (acceptPunct(','));
        expectPunct(')');
        return out;
    }
    // Numbers keep their digits as written, so 1234567.8901 does not pass through a binary double
    // here; conversion waits until the column type is known. NULL returns the untouched Literal,
    // whose kind is already Null, which keeps it distinct from the empty text ''.
    Literal literal() {
        const Token t = next();
        Literal l;
        switch (t.kind) {
        case Token::Kind::Text: l.kind = Literal::Kind::Text; l.text = t.text; return l;
        case Token::Kind::Number: l.kind = Literal::Kind::Number; l.text = t.text; return l;
        case Token::Kind::Word:
            if (t.text == QLatin1String("NULL")) return l;
            if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE")) {
                l.kind = Literal::Kind::Boolean;
                l.boolean = t.text == QLatin1String("TRUE");
                l.text = t.text;
                return l;
            }
            break;
        default: break;
        }
        throw error(QStringLiteral("expected a value ('text', a number, NULL, TRUE or FALSE), not %1").arg(t.text));
    }
    SchemaError error(const QString& message) const { return SchemaError(m_pos, message); }

private:
    void tokenize(const QString& s) {
        int i = 0;
        const int n = int(s.size());
        while (i < n) {
            const QChar c = s[i];
            if (c.isSpace()) { ++i; continue; }
            Token t;
            // The first ']' closes the name, so a name cannot contain one; blanks inside are kept,
            // as in [Tipi Prova].
            if (c == u'[') {
                const int close = int(s.indexOf(u']', i + 1));
                if (close < 0) throw error(QStringLiteral("name not closed by ']'"));
                t.kind = Token::Kind::Name;
                t.text = s.mid(i + 1, close - i - 1);
                checkName(t.text);
                i = close + 1;
            } else if (c == u'\'') {
                t.kind = Token::Kind::Text;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (s[i] == u'\'') {
                        // Two apostrophes stand for one and the text goes on: 'nota ''lunga'''
                        // yields nota 'lunga'. This must be tested before the closing case, or the
                        // text would end at the first of the pair.
                        if (i + 1 < n && s[i + 1] == u'\'') { t.text += u'\''; i += 2; continue; }
                        closed = true;
                        ++i;
                        break;
                    }
                    t.text += s[i++];
                }
                if (!closed) throw error(QStringLiteral("text not closed by an apostrophe"));
            } else if (c.isDigit() || (c == u'-' && i + 1 < n && s[i + 1].isDigit())) {
                t.kind = Token::Kind::Number;
                t.text += s[i++];
                while (i < n && s[i].isDigit()) t.text += s[i++];
                if (i < n && s[i] == u'.') {
                    t.text += s[i++];
                    if (i >= n || !s[i].isDigit()) throw error(QStringLiteral("bad number %1").arg(t.text));
                    while (i < n && s[i].isDigit()) t.text += s[i++];
                }
                // Catches what would otherwise split into two tokens, such as 12A or 1.2.3; the
                // message shows the number so far and the character that spoiled it.
                if (i < n && (s[i].isLetter() || s[i] == u'.')) throw error(QStringLiteral("bad number %1%2").arg(t.text, s[i]));
            } else if (c.isLetter()) {
                t.kind = Token::Kind::Word;
                while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_')) t.text += s[i++];
                // Checked here so that a lower-case keyword or a name without brackets gets this
                // hint rather than a vaguer "expected" message later.
                if (t.text != t.text.toUpper())
                    throw error(QStringLiteral("unknown word %1 (keywords are upper case, names bracketed)").arg(t.text));
            } else if (c == u'(' || c == u')' || c == u',') {
                t.kind = Token::Kind::Punct;
                t.text = c;
                ++i;
            } else {
                throw error(QStringLiteral("unexpected character '%1'").arg(c));
            }
            m_tokens.push_back(t);
        }
    }
    void checkName(const QString& n) const {
        // Must come first: front() and back() below need a name that is not empty.
        if (n.trimmed().isEmpty()) throw error(QStringLiteral("empty name"));
        if (n.front().isSpace() || n.back().isSpace()) throw error(QStringLiteral("name [%1] begins or ends with a blank").arg(n));
        for (const QChar c : n)
            if (c == u'[' || c == u'"' || c.category() == QChar::Other_Control)
                throw error(QStringLiteral("name [%1] holds a character names may not have").arg(n));
    }

    SourcePos m_pos;
    std::vector<Token> m_tokens;
    qsizetype m_i = 0;
};

// Expects the reader just after the column name, and leaves it before NOT NULL or DEFAULT. TEXT is
// handled apart from the table of plain types because it alone takes a length.
bool parseType(LineReader& r, Column& c) {
    const Token t = r.next();
    if (t.kind != Token::Kind::Word) throw r.error(QStringLiteral("expected the type of [%1]").arg(c.name));
    static const std::pair<const char*, LogicalType> plain[] = {
        {"MEMO", LogicalType::Memo}, {"BYTE", LogicalType::Byte}, {"INTEGER", LogicalType::Integer},
        {"LONG", LogicalType::Long}, {"COUNTER", LogicalType::Counter}, {"SINGLE", LogicalType::Single},
        {"DOUBLE", LogicalType::Double}, {"CURRENCY", LogicalType::Currency}, {"DATE", LogicalType::Date},
        {"YESNO", LogicalType::YesNo}};
    if (t.text == QLatin1String("TEXT")) {
        if (!r.acceptPunct('('))
            throw r.error(QStringLiteral("TEXT of [%1] needs a length, as TEXT(50); long text is MEMO").arg(c.name));
        const Token n = r.next();
        bool ok = false;
        // ok stays false for a token that is no number and for one toInt() cannot read, such as
        // 5.5 or a value beyond int. A negative length does convert and is caught by the range
        // test.
        const int size = n.kind == Token::Kind::Number ? n.text.toInt(&ok) : 0;
        if (!ok || size < 1 || size > 255) throw r.error(QStringLiteral("TEXT length of [%1] must be 1 to 255").arg(c.name));
        r.expectPunct(')');
        c.type = LogicalType::Text;
        c.size = size;
        return true;
    }
    for (const auto& [word, type] : plain)
        if (t.text == QLatin1String(word)) { c.type = type; return true; }
    throw r.error(QStringLiteral("unknown type %1 of [%2]").arg(t.text, c.name));
}

class Parser {
public:
    Parser(const QString& text, const QString& file) : m_file(file), m_lines(text.split(u'\n')) {}

    Schema run() {
        m_schema.files << m_file;
        // Each block method returns with m_line on its END line, and the loop's increment then
        // steps past it. A method that stopped one line further on would make run() skip a line.
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            LineReader r(m_lines[m_line], pos());
            if (r.atEnd()) continue;
            if (r.acceptWord("TABLE")) table(r);
            else if (r.acceptWord("VIEW")) view(r);
            else if (r.acceptWord("ROWS")) rows(r);
            else throw r.error(QStringLiteral("expected TABLE, VIEW or ROWS"));
        }
        // Empties m_schema, so a Parser serves for one run().
        return std::move(m_schema);
    }

private:
    // m_line counts from 0, positions in messages from 1.
    SourcePos pos() const { return SourcePos{m_file, int(m_line) + 1}; }

    void table(LineReader& head) {
        Table t;
        t.pos = pos();
        t.name = head.name();
        head.expectEnd();
        bool keyGiven = false;
        // The increment comes first because m_line still stands on the header. Columns, keys and
        // indexes may come in any order; key and index columns are stored by name without being
        // looked up here.
        while (++m_line < m_lines.size()) {
            LineReader r(m_lines[m_line], pos());
            if (r.atEnd()) continue;
            if (r.acceptWord("END")) {
                r.expectEnd();
                m_schema.tables.push_back(std::move(t));
                return;
            }
            if (r.peek().kind == Token::Kind::Name) {
                Column c;
                c.pos = pos();
                c.name = r.name();
                parseType(r, c);
                // NOT NULL and DEFAULT may follow the type in either order. parseType() has to run
                // first, since the COUNTER test below relies on c.type. The default is stored as a
                // plain literal, not yet matched to the type.
                while (!r.atEnd()) {
                    if (r.acceptWord("NOT")) {
                        r.expectWord("NULL");
                        c.notNull = true;
                    } else if (r.acceptWord("DEFAULT")) {
                        if (c.defaultValue) throw r.error(QStringLiteral("DEFAULT given twice"));
                        if (c.type == LogicalType::Counter) throw r.error(QStringLiteral("a COUNTER takes no DEFAULT"));
                        c.defaultValue = r.literal();
                    } else {
                        throw r.error(QStringLiteral("unexpected '%1' after the type of [%2]").arg(r.peek().text, c.name));
                    }
                }
                t.columns.push_back(std::move(c));
            } else if (r.acceptWord("PRIMARY")) {
                r.expectWord("KEY");
                if (keyGiven) throw r.error(QStringLiteral("second PRIMARY KEY of [%1]").arg(t.name));
                keyGiven = true;
                for (const IndexColumn& c : r.nameList(false)) t.primaryKey << c.name;
                r.expectEnd();
            } else if (r.peek().text == QLatin1String("INDEX") || r.peek().text == QLatin1String("UNIQUE")) {
                Index ix;
                ix.pos = pos();
                ix.unique = r.acceptWord("UNIQUE");
                r.expectWord("INDEX");
                ix.name = r.name();
                ix.columns = r.nameList(true);
                r.expectEnd();
                t.indexes.push_back(std::move(ix));
            } else {
                throw r.error(QStringLiteral("expected a column, PRIMARY KEY, INDEX, UNIQUE INDEX or END in TABLE [%1]").arg(t.name));
            }
        }
        // Reports the TABLE line, as the end of the file would not tell which block was left open.
        throw SchemaError(t.pos, QStringLiteral("TABLE [%1] is not closed by END").arg(t.name));
    }

    void view(LineReader& head) {
        View v;
        v.pos = pos();
        v.name = head.name();
        head.expectEnd();
        enum class Part { None, Sqlite, Postgres, Both } part = Part::None;
        QString sqlite, postgres, both;
        bool sawSqlite = false, sawPostgres = false, sawBoth = false;
        // Gives the text buffer of the section being read, or null before the first section
        // header.
        const auto current = [&]() -> QString* {
            switch (part) {
            case Part::Sqlite: return &sqlite;
            case Part::Postgres: return &postgres;
            case Part::Both: return &both;
            case Part::None: break;
            }
            return nullptr;
        };
        // The last non-blank line of the current section: whether the statement is
        // complete is read from it alone, so a long view is read in one pass.
        QString lastWord;
        while (++m_line < m_lines.size()) {
            const QString line = stripComment(m_lines[m_line]);
            const QString word = line.trimmed();
            QString* cur = current();
            // Section words and END count only before the first section, right after a section
            // header, or once the last line ended with ';'. Inside an unfinished statement they
            // are SQL: a line holding just the END of a CASE expression is kept as text.
            const bool complete = !cur || lastWord.isEmpty() || lastWord.endsWith(u';');
            if (complete && (word == QLatin1String("SQLITE") || word == QLatin1String("POSTGRESQL") || word == QLatin1String("SQL")
                             || word == QLatin1String("END"))) {
                // Catches a section header followed directly by another header or by END. It also
                // ensures that statement() below finds a final ';' to cut.
                if (cur && lastWord.isEmpty())
                    throw SchemaError(pos(), QStringLiteral("VIEW [%1]: a statement section is empty").arg(v.name));
                if (word == QLatin1String("END")) {
                    if (sawBoth && (sawSqlite || sawPostgres))
                        throw SchemaError(v.pos, QStringLiteral("VIEW [%1] gives SQL and an engine's statement").arg(v.name));
                    // Also rejects a view with no section at all, where all three flags are false.
                    if (!sawBoth && !(sawSqlite && sawPostgres))
                        throw SchemaError(v.pos, QStringLiteral("VIEW [%1] needs a statement for SQLITE and for POSTGRESQL, or one after SQL").arg(v.name));
                    // Trims before the cut so that ';' is the last character, and again after it:
                    // "SELECT 1 ;" with its line break becomes "SELECT 1". Without the first trim,
                    // chop() would take the line break.
                    const auto statement = [](QString s) {
                        s = s.trimmed();
                        s.chop(1);   // the final ';'
                        return s.trimmed();
                    };
                    v.sqlite = statement(sawBoth ? both : sqlite);
                    v.postgresql = statement(sawBoth ? both : postgres);
                    m_schema.views.push_back(std::move(v));
                    return;
                }
                bool* seen = word == QLatin1String("SQLITE") ? &sawSqlite : word == QLatin1String("POSTGRESQL") ? &sawPostgres : &sawBoth;
                if (*seen) throw SchemaError(pos(), QStringLiteral("VIEW [%1]: %2 given twice").arg(v.name, word));
                *seen = true;
                part = word == QLatin1String("SQLITE") ? Part::Sqlite : word == QLatin1String("POSTGRESQL") ? Part::Postgres : Part::Both;
                // Without this the ';' of the previous section would carry over, and an empty
                // section would pass as complete.
                lastWord.clear();
                continue;
            }
            if (word.isEmpty()) continue;
            if (!cur) throw SchemaError(pos(), QStringLiteral("VIEW [%1]: expected SQLITE, POSTGRESQL or SQL").arg(v.name));
            *cur += line + u'\n';
            lastWord = word;
        }
        throw SchemaError(v.pos, QStringLiteral("VIEW [%1] is not closed by END after a statement ending with ';'").arg(v.name));
    }

    void rows(LineReader& head) {
        RowSet rs;
        rs.pos = pos();
        rs.table = head.name();
        for (const IndexColumn& c : head.nameList(false)) rs.columns << c.name;
        head.expectEnd();
        while (++m_line < m_lines.size()) {
            LineReader r(m_lines[m_line], pos());
            if (r.atEnd()) continue;
            if (r.acceptWord("END")) {
                r.expectEnd();
                m_schema.rows.push_back(std::move(rs));
                return;
            }
            std::vector<Literal> row;
            // One line is one row. An empty place, as in "1, , 2", fails in literal(), and a
            // trailing comma fails in next() because the line has ended.
            do row.push_back(r.literal());
            while (r.acceptPunct(','));
            r.expectEnd();
            // literals and rowPos grow together, so the same index gives a row and the line it
            // came from.
            rs.literals.push_back(std::move(row));
            rs.rowPos.push_back(pos());
        }
        throw SchemaError(rs.pos, QStringLiteral("ROWS [%1] is not closed by END").arg(rs.table));
    }

    QString m_file;
    QStringList m_lines;
    qsizetype m_line = 0;
    Schema m_schema;
};

} // namespace

Schema parseSchema(const QString& text, const QString& fileName) {
    QString t = text;
    // Lets files with CRLF line ends read like the others. Tokens would skip a carriage return as
    // a blank, but view statements would carry it into their SQL.
    t.remove(u'\r');
    return Parser(t, fileName).run();
}

Schema parseSchemaFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw SchemaError(SourcePos{path, 0}, QStringLiteral("cannot read: ") + f.errorString());
    return parseSchema(QString::fromUtf8(f.readAll()), path);
}

Schema loadSchema(const QStringList& paths) {
    Schema all;
    for (const QString& p : paths) all.append(parseSchemaFile(p));
    // Runs once, after the last file is in, so that a ROWS block may name a table defined in a
    // later file.
    all.resolve();
    return all;
}

} // namespace ravo::schema
