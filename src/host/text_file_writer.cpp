/*
 * Joins the lines, each followed by CR LF, and has the host client write the text. Without a
 * client the text is written directly and the result is true.
 */
#include "host/text_file_writer.h"

#include "host/client.h"
#include "platform/files.h"

namespace tarsen {

bool WriteTextFileThroughHost(const std::string& FileName, const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\r\n";
    THostObject client = HostClient();
    if (!client.Assigned()) {
        platform::WriteFileText(FileName, text);
        return true;
    }
    return client.Call<bool>(kClient_WriteTextFile, FileName, text);
}

} // namespace tarsen
