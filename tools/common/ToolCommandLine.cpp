/*
 * Runs the command-line check every tool does first. Help anywhere wins; then each option word
 * must be a known option followed by the value words it takes. Plain words are left for the tool.
 * Usage, help and refusals build their text from tool, forms and about.
 */
#include "tools/common/ToolCommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Counts the words in an option's takes, so "W H" gives 2 and "" gives 0.
size_t WordCount(const std::string& text) {
    std::istringstream words(text);
    size_t n = 0;
    for (std::string w; words >> w;) ++n;
    return n;
}

}  // namespace

std::optional<int> ToolCommandLine::Check(int argc, char** argv) const {
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Help wins wherever it stands, even where a value was due: nobody means
    // a file named "--help".
    for (const std::string& word : words) {
        if (word == "-h" || word == "--help") {
            std::fputs(Help().c_str(), stdout);
            return 0;
        }
    }
    for (size_t i = 0; i < words.size(); ++i) {
        // With negativeNumbers set, a plain "-1" is skipped here and left for the tool.
        if (!IsOptionWord(words[i], negativeNumbers)) continue;
        const Option* option = nullptr;
        for (const Option& o : options)
            if (o.name == words[i]) option = &o;
        if (!option) return Refuse("unknown option '" + words[i] + "'");
        const size_t takes = WordCount(option->takes);
        // Each value word must exist and must not itself read as an option; with option->negative
        // set, "--kerning -2" passes.
        for (size_t k = 1; k <= takes; ++k)
            if (i + k >= words.size() || IsOptionWord(words[i + k], option->negative))
                return Refuse("option '" + option->name + "' needs " + option->takes);
        // Skips the values, so a value such as "-2" is never looked up as an option.
        i += takes;
    }
    return std::nullopt;
}

std::string ToolCommandLine::Usage() const {
    std::string text;
    for (const std::string& form : forms) {
        // The seven spaces line later forms up under the first, after "usage: ".
        text += (text.empty() ? "usage: " : "       ") + tool;
        if (!form.empty()) text += " " + form;
        text += "\n";
    }
    return text;
}

std::string ToolCommandLine::Help() const {
    std::string text = Usage();
    if (!about.empty()) text += "\n" + about + (about.back() == '\n' ? "" : "\n");
    return text;
}

int ToolCommandLine::Refuse(const std::string& mistake) const {
    if (!mistake.empty()) std::fprintf(stderr, "%s: %s\n", tool.c_str(), mistake.c_str());
    std::fputs(Usage().c_str(), stderr);
    return 2;
}

bool ToolCommandLine::IsOptionWord(const std::string& word, bool negative) {
    if (word.empty() || word[0] != '-') return false;
    if (!negative) return true;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // With negative allowed, a word is a value only when strtod reads all of it to a finite
    // number: "-2" and "-1.5" are values, while "-", "-2x" and "-inf" stay options.
    return end == word.c_str() || *end != '\0' || !std::isfinite(value);
}
