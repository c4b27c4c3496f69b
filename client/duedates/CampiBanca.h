// CampiBanca: the customer's bank and branch codes as the due-date windows edit
// them (code, name beside it, the bank list on F4) and the BBAN and IBAN worked
// out from them. The windows own the controls; this only reads and writes them.
#pragma once
#include <QString>

class QLineEdit;

namespace ravo {
class clsBanche;
}

namespace ravo::client {

struct CampiBanca {
    QLineEdit* codiceBanca = nullptr;
    QLineEdit* descrizioneBanca = nullptr;
    QLineEdit* codiceAgenzia = nullptr;
    QLineEdit* descrizioneAgenzia = nullptr;
    clsBanche* banche = nullptr;

    // The code in five digits and the bank's name; an emptied bank empties the branch too.
    void ValidaBanca(bool& Cancel) const;
    void ValidaAgenzia(bool& Cancel) const;
    // The codes as the user leaves them: nothing while a list is open; a bank code
    // with anything but digits opens the bank list instead of being checked.
    void UscitaBanca(bool& Cancel) const;
    void UscitaAgenzia(bool& Cancel) const;
    // The bank list opened on the bank code: the chosen bank and branch into the two codes
    // (no choice empties both), both checked, the focus back on the bank. True when either code changed.
    bool F4() const;
    // BBAN and IBAN from the bank's ABI, the branch's CAB, the account and the holder's ISO
    // country; each missing piece is said in a message titled `titolo`. True when both were written.
    bool CalcolaBbanIban(const QString& titolo, const QString& iso, const QLineEdit* conto, QLineEdit* bban,
                         QLineEdit* iban) const;
};

} // namespace ravo::client
