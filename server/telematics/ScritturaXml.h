// ScritturaXml: an XML document written straight as UTF-8 into a buffer, for the
// files of banks and the tax authority: the caller's elements in order, the markup
// characters of the data escaped. Far cheaper than a general stream writer on the
// large files; the schema check then judges the result. Elements whose text is
// empty stay out where seValorizzato is used: a schema refuses an empty optional one.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

namespace ravo {

class ScritturaXml {
public:
    // scartaNonXml: characters XML 1.0 cannot carry (control characters, lone
    // surrogates, U+FFFE, U+FFFF) are dropped instead of written.
    explicit ScritturaXml(QByteArray& out, bool scartaNonXml = false) : o(out), m_scarta(scartaNonXml) {}
    // From here on one element a line (CR LF), indented two blanks a level, text
    // elements whole on their line: the file reads in a viewer, and the line a
    // schema check names is the element's.
    void aCapo() { m_aCapo = true; }
    void apri(std::string_view nome, std::string_view attributi = {}) {
        if (m_aCapo) {
            rientro(aperti.size());
            if (!conFigli.empty()) conFigli.back() = true;
            conFigli.push_back(false);
        }
        aperti.push_back(nome);
        o.append('<').append(nome.data(), qsizetype(nome.size()));
        if (!attributi.empty()) o.append(' ').append(attributi.data(), qsizetype(attributi.size()));
        o.append('>');
    }
    void chiudi() {
        const std::string_view nome = aperti.back();
        aperti.pop_back();
        if (m_aCapo && !conFigli.empty()) {
            if (conFigli.back()) rientro(aperti.size());
            conFigli.pop_back();
        }
        o.append("</", 2).append(nome.data(), qsizetype(nome.size())).append('>');
        if (m_aCapo && aperti.empty()) o.append("\r\n", 2);
    }
    void testo(std::string_view nome, const QString& t) {
        apri(nome);
        caratteri(t);
        chiudi();
    }
    void seValorizzato(std::string_view nome, const QString& t) {
        if (!t.trimmed().isEmpty()) testo(nome, t);
    }
    void caratteri(const QString& t) {
        for (const QChar ch : t) {
            const char16_t c = ch.unicode();
            if (c >= 0x80 || c == u'&' || c == u'<' || c == u'>' || (m_scarta && c < 0x20)) {
                caratteriLenti(t);
                return;
            }
        }
        // Plain ASCII, the usual case: its bytes are its UTF-8.
        const qsizetype inizio = o.size();
        o.resize(inizio + t.size());
        char* p = o.data() + inizio;
        for (const QChar ch : t) *p++ = char(ch.unicode());
    }

private:
    void rientro(size_t livello) {
        if (!o.isEmpty()) o.append("\r\n", 2);
        o.append(qsizetype(2 * livello), ' ');
    }
    void caratteriLenti(const QString& t) {
        const QChar* p = t.constData();
        const QChar* fine = p + t.size();
        const QChar* inizio = p;
        for (; p < fine; ++p) {
            const char16_t c = p->unicode();
            if (p->isHighSurrogate() && p + 1 < fine && p[1].isLowSurrogate()) {
                ++p;   // a character outside the basic plane, written whole
                continue;
            }
            const char* entita = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : nullptr;
            const bool nonXml = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF ||
                                p->isSurrogate();
            const bool scarta = !entita && m_scarta && nonXml;
            if (!entita && !scarta) continue;
            o += QStringView(inizio, p).toUtf8();
            if (entita) o += entita;
            inizio = p + 1;
        }
        o += QStringView(inizio, fine).toUtf8();
    }

    QByteArray& o;
    bool m_scarta;
    bool m_aCapo = false;
    std::vector<std::string_view> aperti;
    std::vector<bool> conFigli;   // per open element, with m_aCapo: a child element written
};

} // namespace ravo
