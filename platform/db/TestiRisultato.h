// TestiRisultato: the texts of a result, built side by side in shared blocks, so that
// a long result makes no allocation of its own for each text cell (nor frees one when
// it closes). Each text is an ordinary QString that shares its block: changing one
// copies it out first, as for any shared QString, and a block is freed with the last
// text in it. Internal to the layer.
#pragma once
#include <QString>

namespace ravo::db {

// A text of n bytes of UTF-8 as the engine holds it. QString::fromUtf8 drops a
// leading byte-order mark (EF BB BF, U+FEFF), one at each call: a number pasted
// with one would read as the clean number while the engine's comparisons still see
// it, so every judgement and look-up made on the text would miss the stored row.
inline QString TestoDelMotore(const char* p, qsizetype n) {
    qsizetype marchi = 0;
    while (n - 3 * marchi >= 3 && static_cast<unsigned char>(p[3 * marchi]) == 0xEF &&
           static_cast<unsigned char>(p[3 * marchi + 1]) == 0xBB && static_cast<unsigned char>(p[3 * marchi + 2]) == 0xBF)
        ++marchi;
    if (marchi == 0) return QString::fromUtf8(p, n);
    return QString(marchi, QChar(0xFEFF)) + QString::fromUtf8(p + 3 * marchi, n - 3 * marchi);
}

class TestiRisultato {
public:
    TestiRisultato() = default;
    TestiRisultato(const TestiRisultato&) = delete;
    TestiRisultato& operator=(const TestiRisultato&) = delete;
    TestiRisultato(TestiRisultato&& o) noexcept { swap(o); }
    TestiRisultato& operator=(TestiRisultato&& o) noexcept {
        swap(o);
        return *this;
    }
    ~TestiRisultato() { lascia(); }

    // The text of n bytes of UTF-8 at p. Plain ASCII goes into the block; any other
    // text, an empty one or a long one is TestoDelMotore's own.
    QString testo(const char* p, qsizetype n) {
        if (n > 0 && n <= kLungo) {
            if (n + 1 > m_capienza - m_usati) nuovoBlocco(n + 1);
            char16_t* out = m_base + m_usati;
            unsigned char alto = 0;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned char b = static_cast<unsigned char>(p[i]);
                alto |= b;
                out[i] = char16_t(b);
            }
            if (alto < 0x80) {
                out[n] = 0;
                m_usati += n + 1;
                m_blocco->ref();
                return QString(QString::DataPointer(m_blocco, out, n));
            }
        }
        return TestoDelMotore(p, n);
    }

private:
    using Blocco = QTypedArrayData<char16_t>;
    // Blocks start small (a result of a row or two holds little) and double up to 4 KB:
    // a text kept long after its result (a name read once) holds no more.
    static constexpr qsizetype kPrimo = 64, kCaratteri = 2048;
    static constexpr qsizetype kLungo = kCaratteri / 8;

    void nuovoBlocco(qsizetype almeno);
    void lascia() noexcept;
    void swap(TestiRisultato& o) noexcept {
        std::swap(m_blocco, o.m_blocco);
        std::swap(m_base, o.m_base);
        std::swap(m_usati, o.m_usati);
        std::swap(m_capienza, o.m_capienza);
        std::swap(m_prossimo, o.m_prossimo);
    }

    Blocco* m_blocco = nullptr;   // the block being filled; this object holds one reference to it
    char16_t* m_base = nullptr;
    qsizetype m_usati = 0, m_capienza = 0;
    qsizetype m_prossimo = kPrimo;   // the size of the next block
};

} // namespace ravo::db
