/*
 * Writes output through a temporary file that is renamed over the target, or straight to the
 * target when that is standard output or not a regular file. open() decides between the two, and
 * commit() or discard() ends the write and leaves the object ready for another open(). A fixed
 * table repeats the names of live temporary files, so that the signal handler can remove them
 * without touching an Output_File.
 */
#include "output_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace scene {

namespace {

namespace fs = std::filesystem;

// The temporary files a signal handler removes: fixed storage, written
// before the entry is marked in use, so that the handler reads only what
// is complete and calls nothing but unlink.
constexpr int kSlots = 8;
// Includes the terminating NUL, so the longest path a slot holds has 4095 bytes.
constexpr std::size_t kPathBytes = 4096;
struct Temporary_Slot {
    std::atomic<bool> used{false};
    char path[kPathBytes];
};
Temporary_Slot g_slots[kSlots];

// Returns -1 when the path is too long or every slot is taken. The file is written all the same,
// but the signal handler then does not know of it.
int claim_slot(const std::string& path) {
    if (path.size() >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Temporary_Slot& s = g_slots[i];
        if (s.used.load()) continue;
        std::memcpy(s.path, path.c_str(), path.size() + 1);
        s.used.store(true);
        return i;
    }
    return -1;
}

// Accepts -1, so callers need not ask whether a slot was claimed.
void release_slot(int slot) {
    if (slot >= 0) g_slots[slot].used.store(false);
}

void remove_path(const char* path) {
#if defined(_WIN32)
    _unlink(path);
#else
    unlink(path);
#endif
}

extern "C" void on_stopping_signal(int signal_number) {
    for (Temporary_Slot& s : g_slots)
        if (s.used.load()) remove_path(s.path);
    // With the default action back in place, the raise ends the process by the signal itself and
    // its parent sees the real cause. Without this line the raise would lead back into this
    // handler.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

int process_id() {
#if defined(_WIN32)
    return _getpid();
#else
    return int(getpid());
#endif
}

// A new file of that name, made by this call alone (never one that exists).
int create_exclusive(const std::string& path) {
#if defined(_WIN32)
    return _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
#endif
}

std::FILE* stream_of(int fd) {
#if defined(_WIN32)
    return _fdopen(fd, "wb");
#else
    return fdopen(fd, "wb");
#endif
}

void close_descriptor(int fd) {
#if defined(_WIN32)
    _close(fd);
#else
    ::close(fd);
#endif
}

// An errno of 0 means that no cause was recorded, and strerror would then describe a success.
std::string reason(int error_number) { return error_number ? std::strerror(error_number) : "write error"; }

}  // namespace

Output_File::~Output_File() { discard(); }

bool Output_File::open(const std::string& path, std::string* error) {
    discard();
    if (path == "-") {
#if defined(_WIN32)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        name_ = "standard output";
        stream_ = stdout;
        return true;
    }
    name_ = path;
    std::error_code ec;
    // A link is followed: the file it names is replaced, the link stays.
    target_ = path;
    // The temporary name is built from the resolved path, so it lies in the directory of the real
    // file, where a rename does not cross file systems.
    if (fs::is_symlink(path, ec)) {
        const fs::path real = fs::canonical(path, ec);
        if (!ec) target_ = real.string();
    }
    const fs::file_status status = fs::status(target_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        errno = 0;
        stream_ = std::fopen(target_.c_str(), "wb");
        if (!stream_) return (*error = "cannot write " + path + ": " + reason(errno), false);
        return true;
    }
    // The names look like out.png.1234-0.tmp, then 1234-1 and so on. Only a name that is taken
    // leads to the next attempt; any other error ends open() at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary =
            target_ + "." + std::to_string(process_id()) + "-" + std::to_string(attempt) + ".tmp";
        errno = 0;
        const int fd = create_exclusive(temporary);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return (*error = "cannot write " + path + ": " + reason(errno), false);
        }
        // Claimed only after the exclusive create succeeded. Claimed earlier, a signal could
        // remove a file of that name which belongs to another process.
        slot_ = claim_slot(temporary);
        temporary_ = temporary;
#if !defined(_WIN32)
        // The new file keeps the permissions of the one it replaces.
        struct stat old;
        if (::stat(target_.c_str(), &old) == 0) (void)fchmod(fd, old.st_mode & 07777);
#endif
        stream_ = stream_of(fd);
        if (!stream_) {
            // Saved first, because closing and removing the file may change errno. The descriptor
            // is closed by hand since no stream took it over.
            const int saved = errno;
            close_descriptor(fd);
            discard();
            return (*error = "cannot write " + path + ": " + reason(saved), false);
        }
        return true;
    }
    return (*error = "cannot write " + path + ": no free temporary file name beside it", false);
}

bool Output_File::commit(std::string* error) {
    if (!stream_) return (*error = "cannot write " + name_ + ": it is not open", false);
    std::FILE* f = stream_;
    // Cleared before the close, so that a discard() on a failure path does not close the same
    // stream again.
    stream_ = nullptr;
    errno = 0;
    bool ok = !std::ferror(f);
    int saved = errno;
    if (f == stdout) {
        if (std::fflush(f) != 0 && ok) ok = false, saved = errno;
    } else if (std::fclose(f) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !temporary_.empty()) {
        std::error_code ec;
        fs::rename(temporary_, target_, ec);
        if (ec) {
            *error = "cannot write " + name_ + ": " + ec.message();
            discard();
            return false;
        }
        // The temporary name no longer exists after the rename. Forgetting it here keeps a later
        // discard() or signal from removing whatever may carry that name by then.
        release_slot(slot_);
        slot_ = -1;
        temporary_.clear();
    }
    if (!ok) {
        *error = "cannot write " + name_ + ": " + reason(saved);
        discard();
    }
    return ok;
}

// May be called at any time and repeatedly: after a commit or a first discard it finds nothing
// left to do.
void Output_File::discard() {
    if (stream_ && stream_ != stdout) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) {
        remove_path(temporary_.c_str());
        temporary_.clear();
    }
    release_slot(slot_);
    slot_ = -1;
}

void Output_File::remove_temporaries_on_signals() {
    // std::signal returns the earlier setting, so the handler is installed first and taken back
    // where that setting was to ignore.
    for (int s : {SIGINT, SIGTERM
#if defined(SIGHUP)
                  , SIGHUP
#endif
#if defined(SIGPIPE)
                  , SIGPIPE
#endif
         }) {
        // A signal the process was started to ignore (nohup, a background
        // job) stays ignored.
        if (std::signal(s, on_stopping_signal) == SIG_IGN) std::signal(s, SIG_IGN);
    }
}

}  // namespace scene
