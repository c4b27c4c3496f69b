// CartellaDiLavoro: a work folder of the program's own (a mail's archive, an export's
// scratch files), made with a unique name `prefisso` + six letters under `genitore`, held
// with a lock (flock on the folder) while it lives and removed with what it holds at its
// end. A run killed before its end leaves its folder unheld: the next work of the same
// kind removes the folders of its prefix that nobody holds and that hold files only,
// before it makes its own. A folder another run holds is left alone.
#pragma once
#include <QString>
#include <memory>

class QTemporaryDir;

namespace ravo {

class CartellaDiLavoro {
public:
    CartellaDiLavoro(const QString& genitore, const QString& prefisso);
    ~CartellaDiLavoro();
    CartellaDiLavoro(const CartellaDiLavoro&) = delete;
    CartellaDiLavoro& operator=(const CartellaDiLavoro&) = delete;

    // Made and held.
    bool valida() const { return m_fd >= 0; }
    QString path() const;
    QString filePath(const QString& nome) const;

    // The folders `prefisso` + six letters under `genitore` that no run holds, removed.
    static void RimuoviInterrotte(const QString& genitore, const QString& prefisso);

private:
    std::unique_ptr<QTemporaryDir> m_cartella;
    int m_fd = -1;
};

} // namespace ravo
