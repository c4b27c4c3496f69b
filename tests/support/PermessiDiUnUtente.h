// File modes as a user meets them, also in a test run by the administrator: while
// one of these lives, the calling thread acts without the capabilities that let
// root read, write and search whatever the modes say. Elsewhere it changes nothing
// (a user has none of them).
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ravo::test {

class PermessiDiUnUtente {
public:
    PermessiDiUnUtente() {
        m_testata.version = _LINUX_CAPABILITY_VERSION_3;
        m_testata.pid = 0;   // this thread
        if (::syscall(SYS_capget, &m_testata, m_prima) != 0) return;
        __user_cap_data_struct dopo[2] = {m_prima[0], m_prima[1]};
        dopo[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_cambiati = ::syscall(SYS_capset, &m_testata, dopo) == 0;
    }
    ~PermessiDiUnUtente() {
        if (m_cambiati) (void)::syscall(SYS_capset, &m_testata, m_prima);
    }
    PermessiDiUnUtente(const PermessiDiUnUtente&) = delete;
    PermessiDiUnUtente& operator=(const PermessiDiUnUtente&) = delete;

private:
    __user_cap_header_struct m_testata {};
    __user_cap_data_struct m_prima[2] {};
    bool m_cambiati = false;
};

} // namespace ravo::test
