#include "engine/core/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/PersistentStorage.h"

namespace pz::FileUtil {

bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + " '" + tmp + "': " + std::strerror(errno);
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("cannot create");
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush");
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot rename");
    }
    // Only now is the file whole: where the folder is copied elsewhere (a browser), copy it.
    PersistentStorage::Flush();
    return true;
}

bool WriteAtomic(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error) {
    return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       error);
}

std::optional<std::string> ReadAll(const std::string& path, std::string* error, size_t maxBytes) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error)
            *error = "'" + path + "' " + why;
        return std::nullopt;
    };
    // Non-blocking, so a FIFO in the file's place opens at once (and is then refused) instead of
    // waiting for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(std::string("cannot be opened: ") + std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    // A device or a pipe has no end to read to (a link to /dev/zero would fill the memory).
    if (!S_ISREG(info.st_mode))
        return fail("is not a regular file");
    const auto tooLarge = [&] {
        return fail("is larger than " + std::to_string(maxBytes) + " bytes, the most a file may have here");
    };
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0)
            break;
        // The file may grow while it is read: the bound holds for what is read, not what was stat'ed.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes)
            return tooLarge();
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return (std::filesystem::path(dir) / name).string();
}

} // namespace pz::FileUtil
