#pragma once
#include <optional>
#include <string>
#include <vector>

// How every program in tools/ meets its command line before it reads its own
// words: "-h" or "--help" anywhere prints the usage on standard output and
// ends with status 0; a word starting with "-" that is none of the tool's
// options ends it with status 2, one line naming the word and the usage on
// standard error; so does an option without the words it takes. A guessed or
// mistyped option is thus never taken for a file to write, and every tool
// answers alike. Each tool keeps one of these as a constant, its usage
// written once. It reads the arguments and writes to the two standard
// streams, nothing else; how many words a tool wants and what they mean the
// tool still checks itself (and refuses through Refuse).
struct ToolCommandLine {
    struct Option {
        std::string name;       // "--skins-xml"
        std::string takes;      // the words after it as the usage names them ("FILE", "W H"); "" for none
        bool negative = false;  // a negative number is a value of it ("--kerning -2"), not an option
    };

    std::string tool;                // "totem-pak"
    std::vector<std::string> forms;  // each way of calling it: the words after its name
    std::string about;               // what --help says under the usage: what the tool does
    std::vector<Option> options{};  // none unless given
    // A negative number among the plain words is a value ("info notes.mid -1"),
    // not an option. Only for tools whose plain words name no file to write.
    bool negativeNumbers = false;

    // Nothing: the tool goes on with its words as they are. Otherwise the
    // status to end with at once, the help or the mistake already printed.
    std::optional<int> Check(int argc, char** argv) const;

    // "usage: TOOL FORM", one line per form, the later ones indented under the first.
    std::string Usage() const;
    // The usage, then `about`.
    std::string Help() const;
    // For the tool's own usage errors: "TOOL: mistake" (when given) and the
    // usage on standard error. Returns 2, the status of a usage error.
    int Refuse(const std::string& mistake = "") const;

    // Whether `word` reads as an option: it starts with "-" and is not, where
    // `negative` allows it, a number.
    static bool IsOptionWord(const std::string& word, bool negative = false);
};
