// The telephone tones of the dialler: one WAV file per digit, "0.wav" ... "9.wav",
// made by our own code (the two frequencies of each key of a telephone keypad).
#pragma once
#include <QByteArray>
#include <QString>

namespace ravo::client {

// The tone of a digit as a WAV file: 16-bit mono PCM at 8,000 Hz, 250 ms of the
// key's two tones then 50 ms of silence. Empty for anything but "0" to "9".
QByteArray TonoTelefonicoWav(QChar cifra);
// Writes the ten tone files missing from the folder.
void InstallaToniTelefonici(const QString& cartella);

} // namespace ravo::client
