// The program under a file-size limit (`ulimit -f`): a write past it fails with EFBIG,
// which the data layer gives back as a full disk, and the program goes on; the system's
// default for that write is to end the process.
#include "main/Application.h"
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QFile>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(SegnaliDelProgramma, UnaScritturaOltreIlLimiteFallisceSenzaFinireIlProgramma) {
    QTemporaryDir dir;
    const QByteArray nome = QFile::encodeName(dir.filePath(QStringLiteral("limite.bin")));
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // Only calls a forked child of a threaded program may make.
        std::signal(SIGXFSZ, SIG_DFL);
        ravo::PreparaSegnali();
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &r);
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        static const char dati[8192] = {};
        if (fd < 0 || ::write(fd, dati, sizeof dati) != 4096) ::_exit(3);
        ::_exit(::write(fd, dati, sizeof dati) < 0 && errno == EFBIG ? 0 : 4);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    EXPECT_FALSE(WIFSIGNALED(stato)) << "ended by signal " << WTERMSIG(stato);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "3: the first write, 4: the write past the limit did not fail with EFBIG";
}
