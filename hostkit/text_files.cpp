/*
 * Keeps the host's open editor documents, each a path and the text read when it was opened, and
 * writes text files so those documents stay current. The writer checks for another process's lock
 * first, then notifies Editors, writes, and has Editors reload the text.
 */
#include "hostkit/text_files.h"

#include "hostkit/journal.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace hostkit {

Editors& Editors::instance() {
    static Editors editors;
    return editors;
}

// Paths match ignoring case, so the writer's path need only agree with the opened one up to case.
Editors::Document* Editors::find(const std::string& path) {
    for (Document& d : documents_)
        if (platform::SameTextIgnoringCase(d.path, path)) return &d;
    return nullptr;
}

const Editors::Document* Editors::find(const std::string& path) const {
    return const_cast<Editors*>(this)->find(path);
}

// Opening an already open path keeps its existing text; a file that cannot be resolved opens with
// empty text.
void Editors::open(const std::string& path) {
    if (find(path)) return;
    const std::string file = platform::ResolveFileIgnoringCase(path);
    documents_.push_back({path, file.empty() ? std::string() : platform::ReadFileText(file)});
}

void Editors::close(const std::string& path) {
    std::erase_if(documents_,
                  [&](const Document& d) { return platform::SameTextIgnoringCase(d.path, path); });
}

bool Editors::is_open(const std::string& path) const {
    return find(path) != nullptr;
}

std::string Editors::text(const std::string& path) const {
    const Document* d = find(path);
    return d ? d->text : std::string();
}

void Editors::before_write(const std::string& path) {
    if (find(path)) Journal::instance().record("editor", "before write " + path);
}

void Editors::after_write(const std::string& path) {
    Document* d = find(path);
    if (!d) return;
    d->text = platform::ReadFileText(path);
    Journal::instance().record("editor", "reloaded " + path);
}

namespace {

// Whether another process holds a lock on the open file: a record lock (fcntl) or a whole-file lock
// (flock). Our own probes are released at once.
bool HeldByAnotherProcess(int fd) {
    // With start and length left at zero, the probe covers the whole file; F_OFD_GETLK puts a
    // conflicting lock into the probe, or else sets its type to F_UNLCK.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
    // Only EWOULDBLOCK counts as held; any other flock failure lets the write go on.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    return false;
}

} // namespace

bool write_text_file(const std::string& path, const std::string& text) {
    // No O_TRUNC: a file another process holds must be left untouched, so truncation waits for
    // ftruncate after the check.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
    if (HeldByAnotherProcess(fd)) {
        ::close(fd);
        platform::ShowMessageBox(
            "The file \"" + path + "\" is in use by another process and cannot be written.", "Error");
        return false;
    }
    Editors::instance().before_write(path);
    bool written = ftruncate(fd, 0) == 0;
    // write may store fewer bytes than asked for; EINTR is retried, and a zero or negative result
    // ends the loop with written false.
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += size_t(n);
    }
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
    Journal::instance().record("file", "wrote " + path);
    Editors::instance().after_write(path);
    return true;
}

} // namespace hostkit
