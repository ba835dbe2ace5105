#include "content/TBackgroundLoad.h"

#include <algorithm>
#include <system_error>

#include "core/TextHelpers.h"

TBackgroundLoad::TBackgroundLoad(TResManager& manager, const std::string& scope,
                                 const std::vector<std::string>& names) {
    // The list is taken here, on the caller's thread, so the reader never
    // walks the manager's list while the caller could change it.
    const std::string s = LowerAscii(scope);
    for (const ResPtr& r : manager.Resources)
        if (r->Scope == s) entries_.push_back(r);
    for (const std::string& name : names) {
        const std::string n = LowerAscii(name);
        for (const ResPtr& r : manager.Resources)
            if (r->name == n && std::find(entries_.begin(), entries_.end(), r) == entries_.end()) {
                entries_.push_back(r);
                break;
            }
    }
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
