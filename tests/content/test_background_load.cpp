#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/ResourceFolder.h"
#include "content/TBackgroundLoad.h"
#include "content/TResManager.h"
#include "content/Xml.h"
#include "media/TStream.h"

namespace {

// Each test reads a folder of its own; the effect loader is the test's
// window into the reading thread (it runs there, in the entries' order).
class BackgroundLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Enter("totem_background_load");
        savedEffectLoader_ = EffectLoader;
    }
    void TearDown() override {
        EffectLoader = savedEffectLoader_;
        folder_.Leave();
    }
    static void Declare(const std::string& xml) { LoadResourceFile(XmlLoad(OpenMemory({xml.begin(), xml.end()}))); }
    static void WriteSolid(const std::string& path, int w, int h) {
        ASSERT_TRUE(content_test::WritePicture(path, w, h, true, [](int, int) { return 0xFF336699u; }));
    }
    static bool Loaded(const std::string& id) {
        for (const ResPtr& r : ResManager->Resources)
            if (r->name == id) return r->data != nullptr;
        return false;
    }

    content_test::ResourceFolder folder_;
    std::function<EffectDefPtr(StreamPtr)> savedEffectLoader_;
};

TEST_F(BackgroundLoadTest, ReadsTheScopeAndTheNamedEntriesOnAnotherThread) {
    WriteSolid("a.png", 4, 2);
    WriteSolid("b.png", 3, 5);
    WriteSolid("splash.png", 8, 6);
    WriteSolid("other.png", 2, 2);
    Declare(R"(<r><resources id="Init"><image id="A" path="a.png"/><animimage id="B" path="b.png" width="3"
                 height="5" frames="1"/><effect id="FX" path="fx.xml"/></resources>
               <resources id="Zar"><image id="SPLASH" path="splash.png"/><image id="OTHER" path="other.png"/>
               </resources></r>)");
    std::thread::id reader;
    EffectLoader = [&reader](StreamPtr) -> EffectDefPtr {
        reader = std::this_thread::get_id();
        return nullptr;
    };

    TBackgroundLoad load(*ResManager, "INIT", {"Splash", "no_such_entry"});
    load.Wait();

    EXPECT_NE(reader, std::thread::id());
    EXPECT_NE(reader, std::this_thread::get_id());
    const struct { const char* id; int w, h; } read[] = {{"a", 4, 2}, {"b", 3, 5}, {"splash", 8, 6}};
    for (const auto& row : read) {
        const ImagePtr image = ResManager->GetImage(row.id);
        ASSERT_TRUE(image) << row.id;
        EXPECT_EQ(image->width, row.w) << row.id;
        EXPECT_EQ(image->height, row.h) << row.id;
        EXPECT_EQ(image->frames[0]->ReadPixel(1, 1), 0xFF336699u) << row.id;
    }
    EXPECT_FALSE(Loaded("other")) << "only the scope and the entries named";
    EXPECT_TRUE(folder_.fatal.empty());
    // What was read can go up alone; an entry not read cannot.
    EXPECT_TRUE(ResManager->PrepareEntry("SPLASH"));
    EXPECT_FALSE(ResManager->PrepareEntry("other"));
}

// A message box belongs to the main thread: the reader keeps what it missed
// for Wait, which reports it on the caller's thread in the order met.
TEST_F(BackgroundLoadTest, MissingFilesAreReportedByWaitOnTheCallersThread) {
    Declare(R"(<r><resources id="Init"><image id="GONE" path="gone.png"/><imagefont id="FONT" path="nofont"/>
               <image id="MAYBE" path="maybe.png" optional="1"/><effect id="LAST" path="last.xml"/>
               </resources></r>)");
    std::promise<void> lastEntryRead;
    bool signalled = false;
    EffectLoader = [&lastEntryRead, &signalled](StreamPtr) -> EffectDefPtr {
        if (!std::exchange(signalled, true)) lastEntryRead.set_value();
        return nullptr;
    };
    std::vector<std::thread::id> reportedOn;
    ResourceFatal = [this, &reportedOn](const std::string& m) {
        folder_.fatal.push_back(m);
        reportedOn.push_back(std::this_thread::get_id());
    };

    TBackgroundLoad load(*ResManager, "Init", {});
    lastEntryRead.get_future().wait();
    EXPECT_TRUE(folder_.fatal.empty()) << "reported from the reading thread: " << folder_.fatal.front();
    load.Wait();
    EXPECT_EQ(folder_.fatal, (std::vector<std::string>{"gone.png not found", "nofont not found"}));
    EXPECT_EQ(reportedOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    load.Wait();
    EXPECT_EQ(folder_.fatal.size(), 2u) << "reported once";
    // Loads on this thread were never diverted.
    ResManager->LoadScope("Init");
    EXPECT_EQ(folder_.fatal.size(), 4u);
}

// Start-up may end before waiting (the display did not open): the reading is
// waited for, and nothing more is shown to a player already leaving.
TEST_F(BackgroundLoadTest, EndedWithoutWaitingReportsNothing) {
    Declare(R"(<r><resources id="Init"><image id="GONE" path="gone.png"/></resources></r>)");
    { TBackgroundLoad load(*ResManager, "Init", {}); }
    EXPECT_TRUE(folder_.fatal.empty());
    EXPECT_FALSE(Loaded("gone"));
}

}  // namespace
