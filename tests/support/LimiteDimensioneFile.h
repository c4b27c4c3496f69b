// A full disk without a file system to fill: while it lives, the system refuses any
// write that would make a file of this process larger than the limit (EFBIG, as a
// full disk refuses one with ENOSPC), the signal of such a write ignored.
#pragma once
#include <csignal>
#include <sys/resource.h>

namespace ravo::test {

struct LimiteDimensioneFile {
    explicit LimiteDimensioneFile(rlim_t byte) {
        getrlimit(RLIMIT_FSIZE, &prima);
        segnale = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = prima;
        r.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteDimensioneFile() {
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
    }
    LimiteDimensioneFile(const LimiteDimensioneFile&) = delete;
    LimiteDimensioneFile& operator=(const LimiteDimensioneFile&) = delete;

    rlimit prima{};
    void (*segnale)(int) = nullptr;
};

} // namespace ravo::test
