// The host's text-file writer and the editor documents it keeps informed. The writer refuses a file that
// another process holds locked (an fcntl or flock lock), says so in a message box, and writes nothing;
// an editor that has the file open is told before the file is written and reloads it after.
#pragma once

#include <string>
#include <vector>

namespace hostkit {

class Editors {
public:
    static Editors& instance();

    // Opens the file in an editor (its text as it is on disk now).
    void open(const std::string& path);
    void close(const std::string& path);
    bool is_open(const std::string& path) const;
    // The text the editor shows.
    std::string text(const std::string& path) const;

    // What the writer tells an open editor.
    void before_write(const std::string& path);
    void after_write(const std::string& path);

    void reset() { documents_.clear(); }

private:
    struct Document {
        std::string path;
        std::string text;
    };
    Document* find(const std::string& path);
    const Document* find(const std::string& path) const;
    std::vector<Document> documents_;
};

// Writes `text` to `path` as the host does; false when the file is held by another process.
bool write_text_file(const std::string& path, const std::string& text);

} // namespace hostkit
