// The pages the engine reads of a connection's file, told as it reads them. The engine
// checks a file's trees inside single steps of its program (its quick and integrity
// checks walk every tree in one), where no progress handler is called: the pages it reads
// tell how far it went. The opening's whole check and the maintenance's check count them so.
#pragma once
#include <QtGlobal>
#include <sqlite3.h>

namespace ravo::db {

class LetturePagine {
public:
    // A read: the page's number (0 when it is not a whole page or its number cannot be
    // told) and the bytes read.
    using Letta = void (*)(void* chi, quint32 numero, const unsigned char* dati);
    // While it lives, each read the engine makes on `db` (pages of `dimensione` bytes) of
    // the main file, and of the frames of its write-ahead log when it keeps one, is told to
    // `letta` with `chi`, on the reading thread, after the read. `numeriDelLog`: the numbers
    // of the pages read from the log told too (4 more bytes read for each), else 0.
    LetturePagine(sqlite3* db, int dimensione, Letta letta, void* chi, bool numeriDelLog);
    // The files' own methods back.
    ~LetturePagine();
    LetturePagine(const LetturePagine&) = delete;
    LetturePagine& operator=(const LetturePagine&) = delete;

private:
    // A file's methods with its reading counted, and who counts it: the engine hands the
    // methods back with each read.
    struct Metodi {
        sqlite3_io_methods metodi{};
        LetturePagine* chi = nullptr;
        const sqlite3_io_methods* originali = nullptr;
        sqlite3_file* file = nullptr;
    };
    Metodi m_file, m_log;
    int m_dimensione;
    Letta m_letta;
    void* m_chi;
    bool m_numeriDelLog;
};

} // namespace ravo::db
