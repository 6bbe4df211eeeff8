/*
 * Answers desktop requests without a real desktop: requests are kept in public fields, and text
 * width is estimated by counting characters. The temporary folder and network state come from the
 * system unless the matching field is set. The interface check keeps no state between calls.
 */
#include "platform/desktop.h"

#include <algorithm>
#include <filesystem>

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace platform {

float RecordingDesktop::TextWidth(std::string_view utf8, float lineHeight, bool) {
    size_t widest = 0, count = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so é, bytes C3 A9, adds one. "ab\nabc"
    // at line height 2 gives 0.55 * 2 * 3 = 3.3.
    for (char c : utf8) {
        if (c == '\n') {
            count = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            widest = std::max(widest, ++count);
        }
    }
    return 0.55f * lineHeight * float(widest);
}

bool RecordingDesktop::OpenURL(const std::string& url) {
    openedURLs.push_back(url);
    return opensURLs;
}

std::string RecordingDesktop::TempFolder() {
    if (!tempFolder.empty()) return tempFolder;
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    const std::filesystem::path p = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : p.string();
}

bool RecordingDesktop::SavePictureAsPng(const std::string&, const std::string& pngPath, int) {
    savedPictures.push_back(pngPath);
    return false;
}

bool RecordingDesktop::HasNetwork() {
    return network ? *network : HasUsableNetworkInterface();
}

const char* PlatformLabel() {
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

bool HasUsableNetworkInterface() {
#if defined(__unix__) || defined(__APPLE__)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An entry may carry no address, so the pointer is tested before its family is read.
        const bool addressed = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET ||
                                               a->ifa_addr->sa_family == AF_INET6);
        found = addressed && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // Frees from the head, since the loop advanced only its own pointer.
    freeifaddrs(list);
    return found;
#else
    return true;  // no portable check here: let the connection itself tell
#endif
}

}  // namespace platform
