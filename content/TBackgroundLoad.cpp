#include "content/TBackgroundLoad.h"

#include <system_error>

#include "core/TextHelpers.h"

TBackgroundLoad::TBackgroundLoad(TResManager& manager, const std::string& scope,
                                 const std::vector<std::string>& names) {
    // The list is taken here, on the caller's thread, so the reader never
    // walks the manager's list while the caller could change it.
    const std::string s = LowerAscii(scope);
    for (const ResPtr& r : manager.Resources)
        if (r->Scope == s) entries_.push_back(r);
    // A named entry of the scope itself is already listed.
    for (const std::string& name : names)
        if (ResPtr r = manager.FindEntry(name); r && r->Scope != s) entries_.push_back(r);
    try {
        reader_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
        // No second thread to be had: the start only takes longer.
        Read();
    }
}

void TBackgroundLoad::Read() {
    CollectMissingFiles(&missing_);
    for (const ResPtr& r : entries_) r->Load();
    CollectMissingFiles(nullptr);
}

TBackgroundLoad::~TBackgroundLoad() {
    if (reader_.joinable()) reader_.join();
}

void TBackgroundLoad::Wait() {
    if (reader_.joinable()) reader_.join();
    for (const std::string& message : missing_)
        if (ResourceFatal) ResourceFatal(message);
    missing_.clear();
}
