/*
 * Synthesises the ten keypad tones as WAV data in memory and stores them as 0.wav to 9.wav in a
 * folder, creating just the ones that do not exist yet.
 */
#include "ToniTelefonici.h"
#include <QFile>
#include "runtime/ScritturaFile.h"
#include <QtEndian>
#include <cmath>

namespace ravo::client {

namespace {
constexpr int kCampioni = 8000;   // per second
constexpr int kTonoMs = 250;
constexpr int kSilenzioMs = 50;

// WAV numbers are little-endian whatever the machine's own byte order.
void aggiungi16(QByteArray& b, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 2);
}
void aggiungi32(QByteArray& b, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
}
} // namespace

QByteArray TonoTelefonicoWav(QChar cifra) {
    // Row and column frequencies of the keypad (Hz).
    static const int righe[] = {941, 697, 697, 697, 770, 770, 770, 852, 852, 852};
    static const int colonne[] = {1336, 1209, 1336, 1477, 1209, 1336, 1477, 1209, 1336, 1477};
    // Anything but 0 to 9 gives an empty array; the check also guards the table indexes below.
    if (cifra < u'0' || cifra > u'9') return {};
    const int d = cifra.unicode() - u'0';
    const int tono = kCampioni * kTonoMs / 1000;
    // 2000 samples of tone plus 400 of silence make 2400, or 4800 bytes.
    const int totale = tono + kCampioni * kSilenzioMs / 1000;
    QByteArray dati;
    dati.reserve(totale * 2);
    for (int i = 0; i < totale; ++i) {
        double v = 0;
        if (i < tono) {
            const double t = double(i) / kCampioni;
            // Two sines at 0.45 peak at 0.9; the later factor 0.8 keeps samples within about
            // 23592, clear of 16-bit overflow.
            v = 0.45 * (std::sin(2 * M_PI * righe[d] * t) + std::sin(2 * M_PI * colonne[d] * t));
            // Short ramps at both ends, so the tone starts and stops without a click.
            const int rampa = kCampioni / 200;
            if (i < rampa) v *= double(i) / rampa;
            if (tono - i < rampa) v *= double(tono - i) / rampa;
        }
        aggiungi16(dati, quint16(qint16(std::lround(v * 32767 * 0.8))));
    }
    QByteArray wav("RIFF");
    // The size leaves out the first 8 bytes: 36 of remaining header plus 4800 of data give 4836.
    aggiungi32(wav, quint32(36 + dati.size()));
    wav.append("WAVEfmt ");
    aggiungi32(wav, 16);
    aggiungi16(wav, 1);            // PCM
    aggiungi16(wav, 1);            // mono
    aggiungi32(wav, kCampioni);
    aggiungi32(wav, kCampioni * 2); // bytes per second
    aggiungi16(wav, 2);            // block align
    aggiungi16(wav, 16);           // bits per sample
    wav.append("data");
    aggiungi32(wav, quint32(dati.size()));
    wav.append(dati);
    return wav;
}

void InstallaToniTelefonici(const QString& cartella) {
    for (char c = '0'; c <= '9'; ++c) {
        const QString file = cartella + QLatin1Char('/') + QLatin1Char(c) + QStringLiteral(".wav");
        // An existing file is kept, whatever it contains.
        if (QFile::exists(file)) continue;
        ScritturaFile f(file);
        // A failure is not reported; the loop moves on to the next digit.
        if (f.open(QIODevice::WriteOnly) && f.write(TonoTelefonicoWav(QLatin1Char(c))) > 0) f.chiudi();
    }
}

} // namespace ravo::client
