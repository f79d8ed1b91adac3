/* A stand-in for a shared library whose loading never ends: a process that loads it writes
 * its PID as a line to the file ZB_HANG_MARK, then sleeps until it is killed. The tests that
 * need it build it with cc, under the name of the library it stands in for. */

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#ifndef ZB_HANG_MARK
#error "ZB_HANG_MARK names the file the loading process is told in"
#endif

__attribute__((constructor)) static void hang(void)
{
    const int fd = open(ZB_HANG_MARK, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        dprintf(fd, "%d\n", (int)getpid());
        close(fd);
    }
    for (;;) pause();
}
