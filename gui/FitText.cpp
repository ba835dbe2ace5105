/*
 * Shortens text one character at a time, measuring it with the ellipsis attached each time, until
 * it fits. If not even one character fits, the result is the bare "...".
 */
#include "gui/FitText.h"

#include "media/Graphics.h"

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool Fits(const std::string& text, float width) { return static_cast<float>(TextWidth(text)) <= width; }
}  // namespace

std::string FitKeepingStart(const std::string& text, float width) {
    if (Fits(text, width)) return text;
    std::string cut = text;
    while (!cut.empty() && !Fits(cut + "...", width)) {
        // One whole character off the end: its continuation bytes, then its lead.
        char removed = 0;
        // The loop stops once a byte that is not a continuation byte, the lead, has been removed.
        do {
            removed = cut.back();
            cut.pop_back();
        } while (!cut.empty() && IsContinuation(removed));
    }
    return cut + "...";
}

std::string FitKeepingEnd(const std::string& text, float width) {
    if (Fits(text, width)) return text;
    std::string kept = text;
    while (!kept.empty() && !Fits("..." + kept, width)) {
        // After the first byte goes, any continuation bytes at the front go too, so kept always
        // starts on a lead byte.
        kept.erase(0, 1);
        while (!kept.empty() && IsContinuation(kept[0])) kept.erase(0, 1);
    }
    return "..." + kept;
}
