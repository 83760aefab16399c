// The whole-file reader over POSIX open/read.
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
    out.clear();
    // Non-blocking, so that opening a named pipe does not wait for a writer; it has no effect on
    // the reads of a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder opens on Linux and reads as an error; a FIFO or device could block or never end.
        reason = "not a regular file";
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace velmora
