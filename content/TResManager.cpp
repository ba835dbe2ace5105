/*
 * Keeps every resource entry the description files declare, grouped by a lower-cased scope name,
 * and turns entries into images, fonts, effects and sounds on demand. LoadResourceFile registers
 * entries through the ResLoad* calls without reading any file. A scope load walks the list, reads
 * each entry with its Load, then puts its pictures on the GPU with PrepareEntry. Lookups by name
 * only see entries whose data is set. A missing file becomes one message, which goes either to
 * ResourceFatal or to a per-thread list set by CollectMissingFiles.
 */
#include "content/TResManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "content/DataPak.h"
#include "content/TPNGFont.h"
#include "core/QuitRequest.h"
#include "core/TextHelpers.h"
#include "media/Files.h"
#include "media/Graphics.h"
#include "media/System.h"

// The single manager the description loader below and the rest of the program share.
std::shared_ptr<TResManager> ResManager = std::make_shared<TResManager>();

// The default fatal handler shows the message, then asks the program to end with status 1 instead
// of returning an error.
void DefaultResourceFatal(const std::string& message) {
    Notify(message, false);
    RequestQuit(1);
}

// May be replaced or emptied; when it is empty, Fatal drops messages that are not being collected.
std::function<void(const std::string&)> ResourceFatal = DefaultResourceFatal;
// While this is unset, every effect entry loads as ResKind::None without any report.
std::function<EffectDefPtr(StreamPtr)> EffectLoader;

namespace {

// Where the missing files of this thread's loads go instead of ResourceFatal.
thread_local std::vector<std::string>* missingFiles = nullptr;

// The description file entries were declared in, for entries it gives no file
// (a description cut short ends inside an attribute).
std::string descriptionFile = "res.xml";

// A collecting sink on this thread takes the message before ResourceFatal does. An entry with id
// "font_menu" and an empty path gives "res.xml gives no file for font_menu: not found", or the
// current description file's name in place of res.xml.
void Fatal(const std::string& path, const std::string& id = "") {
    const std::string message =
        path.empty() && !id.empty() ? descriptionFile + " gives no file for " + id + ": not found" : path + " not found";
    if (missingFiles) missingFiles->push_back(message);
    else if (ResourceFatal) ResourceFatal(message);
}

// Null when the file cannot be opened, so the callers report it as not found.
PicturePtr LoadResourcePicture(const std::string& path) {
    StreamPtr stream = OpenResource(path);
    return stream ? LoadPicture(*stream) : nullptr;
}

// colour XOR (255 << 24) XOR (mask << 24): the colour channels stay, the alpha
// becomes colour alpha XOR 255 XOR the mask's lowest byte.
PicturePtr CombineMask(const std::string& colourPath, const std::string& maskPath) {
    // Both files are opened before either is checked. When both are missing, only the colour file
    // is reported, because the function returns at the first failure.
    PicturePtr colour = LoadResourcePicture(colourPath);
    PicturePtr mask = LoadResourcePicture(maskPath);
    if (!colour) {
        Fatal(colourPath);
        return nullptr;
    }
    if (!mask) {
        Fatal(maskPath);
        return nullptr;
    }
    // The output takes the colour picture's size, and the mask is read at the same coordinates.
    auto out = std::make_shared<TPicture>(colour->Width(), colour->Height(), true);
    // With an opaque colour pixel, the result's alpha equals the mask's lowest byte: 0xFF ^ 0xFF ^
    // 0x80 leaves 0x80.
    for (int y = 0; y < colour->Height(); ++y)
        for (int x = 0; x < colour->Width(); ++x)
            out->WritePixel(x, y, colour->ReadPixel(x, y) ^ 0xFF000000u ^ (mask->ReadPixel(x, y) << 24));
    return out;
}

// The companion name is the file's stem, then "_.", then the file's extension.
std::string Companion(const std::string& file) { return StripExtension(file) + "_." + PathExtension(file); }

}  // namespace

// Applies only to the calling thread. Passing null restores reporting through ResourceFatal, which
// is why TBackgroundLoad resets it after its loads.
void CollectMissingFiles(std::vector<std::string>* sink) { missingFiles = sink; }

ImagePtr LoadImageWithMask(const std::string& colourPath, const std::string& maskPath) {
    PicturePtr combined = CombineMask(colourPath, maskPath);
    if (!combined) return nullptr;
    // The combined picture is copied pixel by pixel into frame 0 of a new one-frame image, between
    // LockImage and UnlockImage.
    ImagePtr image = CreateImage(combined->Width(), combined->Height(), 1, -1);
    PicturePtr frame = LockImage(image, 0);
    // A failed lock gives null without any not-found report.
    if (!frame) return nullptr;
    for (int y = 0; y < combined->Height(); ++y)
        for (int x = 0; x < combined->Width(); ++x) frame->WritePixel(x, y, combined->ReadPixel(x, y));
    UnlockImage(image, 0);
    return image;
}

ImagePtr LoadAnimImageWithMask(const std::string& colourPath, const std::string& maskPath, int cellWidth,
                               int cellHeight, int first, int count) {
    PicturePtr combined = CombineMask(colourPath, maskPath);
    if (!combined) return nullptr;
    return ImageStripFromPicture(combined, cellWidth, cellHeight, first, count, -1);
}

// ---- entries ----------------------------------------------------------------

void TRes::SetImage(ImagePtr image) {
    // A null image leaves the entry's previous data and kind as they were.
    if (!image) return;
    if (MidHandle != 0)
        CentreImageHandle(image);
    else
        SetImageHandle(image, static_cast<float>(HandleX), static_cast<float>(HandleY));
    data = image;
    kind = ResKind::Image;
}

namespace {

// The reads behind an image entry, kept apart from the entry so the pictures
// can be read the same way again once their main-memory copy was let go.
ImagePtr ReadImage(const std::string& file, const std::string& mask) {
    // A companion file wins over the mask attribute. The mask attribute is used only when it has
    // an extension, so the description loader's default mask "0" (after the prefix) falls through
    // to a plain load.
    const std::string companion = Companion(file);
    if (ResourceExists(companion)) return LoadImageWithMask(file, companion);
    if (!PathExtension(mask).empty()) return LoadImageWithMask(file, mask);
    StreamPtr stream = OpenResource(file);
    return stream ? LoadImage(*stream, TImage::FILTERED) : nullptr;
}

ImagePtr ReadAnimImage(const std::string& file, int frameWidth, int frameHeight, int frames) {
    const std::string companion = Companion(file);
    if (ResourceExists(companion)) return LoadAnimImageWithMask(file, companion, frameWidth, frameHeight, 0, frames);
    StreamPtr stream = OpenResource(file);
    return stream ? LoadImageStrip(*stream, frameWidth, frameHeight, 0, frames, -1) : nullptr;
}

}  // namespace

// Data is reset on failure so no stale image stays reachable. Entries marked optional fail without
// a report.
void TResImage::Load() {
    ImagePtr image = ReadImage(FileName, mask);
    if (!image) {
        data.reset();
        kind = ResKind::None;
        if (Optional == 0) Fatal(FileName, name);
        return;
    }
    // The source closure captures the file names by value, so the pictures can be read again later
    // without the entry.
    SetImageSource(image, [file = FileName, mask = mask] { return ReadImage(file, mask); });
    SetImage(image);
}

// Unlike plain images, animated images have no optional flag: every failure is reported.
void TResAnimImage::Load() {
    ImagePtr image = ReadAnimImage(FileName, FrameWidth, FrameHeight, FramesNum);
    if (!image) {
        data.reset();
        kind = ResKind::None;
        Fatal(FileName, name);
        return;
    }
    SetImageSource(image, [file = FileName, w = FrameWidth, h = FrameHeight, n = FramesNum] {
        return ReadAnimImage(file, w, h, n);
    });
    SetImage(image);
}

// A ".ttf" suffix, in any case, selects a scalable font at the entry's Size. Every other file is
// read as a PNG font.
void TResImageFont::Load() {
    FontPtr font;
    if (FileName.size() >= 4 && LowerAscii(FileName.substr(FileName.size() - 4)) == ".ttf")
        font = LoadFont(FileName, Size, 4);
    else
        font = CreatePNGFont(FileName);
    if (!font) {
        data.reset();
        kind = ResKind::None;
        Fatal(FileName, name);
        return;
    }
    data = font;
    kind = ResKind::Font;
}

// A missing file still reaches EffectLoader as whatever OpenResource returned, and no failure here
// is ever reported.
void TResEffect::Load() {
    EffectDefPtr effect;
    if (EffectLoader) effect = EffectLoader(OpenResource(FileName));
    data = effect;
    kind = effect ? ResKind::Effect : ResKind::None;
}

// Already loaded sounds are not read again. A failure leaves data null and kind unchanged.
void TResSound::Load() {
    if (data) return;
    SoundPtr sound = LoadSound(FileName, Loop);
    if (!sound) {
        Fatal(FileName, name);
        return;
    }
    data = sound;
    kind = ResKind::Sound;
}

// ---- manager ----------------------------------------------------------------

void TResManager::ResetLoadingPanel() {
    // Called before counting the scopes of a new loading bar.
    LoadingPos = 0;
    LoadingMax = 0;
}

// Counts add up, so two scopes can share one bar: 30 Menu entries plus 10 Gryph entries give
// LoadingMax 40.
void TResManager::LoadingPanelAddScope(const std::string& scope) {
    const std::string s = LowerAscii(scope);
    for (const ResPtr& r : Resources)
        if (r->Scope == s) ++LoadingMax;
}

// Name, file and scope are lower-cased, so every later lookup compares lower-case text.
void TResManager::ResAddData(const std::string& file, const std::string& name, const ResPtr& res,
                             const std::string& scope) {
    res->FileName = LowerAscii(file);
    res->name = LowerAscii(name);
    res->Scope = LowerAscii(scope);
    // Only a loaded entry of the same name blocks the new one. An unloaded namesake lets both stay
    // listed, and FindEntry then returns the first.
    for (const ResPtr& r : Resources) {
        if (r->name == res->name && r->data) {
            // The trace keeps at most 64 lines, dropping the oldest.
            if (DebugTrace.size() >= 64) DebugTrace.erase(DebugTrace.begin());
            DebugTrace.push_back("File already loaded " + res->FileName);
            return;
        }
    }
    Resources.push_back(res);
}

void TResManager::LoadScope(const std::string& scope) { LoadScopeEntries(scope, false); }

void TResManager::LoadRestOfScope(const std::string& scope) { LoadScopeEntries(scope, true); }

ResPtr TResManager::FindEntry(const std::string& name) const {
    const std::string n = LowerAscii(name);
    for (const ResPtr& r : Resources)
        if (r->name == n) return r;
    return nullptr;
}

bool TResManager::LoadEntry(const std::string& name) {
    const ResPtr r = FindEntry(name);
    if (!r) return false;
    r->Load();
    PrepareEntry(*r);
    return true;
}

void TResManager::LoadScopeEntries(const std::string& scope, bool skipLoaded) {
    const std::string s = LowerAscii(scope);
    // LoadingPanelAddScope must have counted this scope first. With LoadingMax 40, each entry
    // advances the bar by 2.5.
    const float step = 100.0f / static_cast<float>(LoadingMax);
    // Index loop: a progress callback may not add entries, but stay safe if it does.
    for (size_t i = 0; i < Resources.size(); ++i) {
        ResPtr r = Resources[i];
        // Skipped entries do not advance LoadingPos.
        if (r->Scope != s || (skipLoaded && r->data)) continue;
        // The bar is drawn before the entry is read, so the last entry of a 40-entry bar starts
        // loading at 100.
        LoadingPos += step;
        if (DrawLoading) DrawLoading(LoadingPos);
        // Once the program is to end (the window closed on the loading
        // screen, a fatal error) the rest would only delay it.
        if (QuitRequested()) return;
        r->Load();
        PrepareEntry(*r);
    }
}

// Only loaded entries can be prepared; an unknown or unloaded name gives false.
bool TResManager::PrepareEntry(const std::string& name) {
    if (const TRes* r = FindLoaded(LowerAscii(name))) {
        PrepareEntry(*r);
        return true;
    }
    return false;
}

void TResManager::PrepareLoaded() {
    for (const ResPtr& r : Resources)
        if (r->data) PrepareEntry(*r);
}

// Sounds and effects need no GPU step. A font's glyph images are prepared one by one, skipping
// null glyphs.
void TResManager::PrepareEntry(const TRes& entry) {
    if (ImagePtr image = entry.AsImage()) PrepareImage(image);
    if (FontPtr font = entry.AsFont())
        for (const GlyphPtr& glyph : font->glyphs)
            if (glyph) PrepareImage(glyph->_image);
}

void TResManager::UnLoadScope(const std::string& scope) {
    const std::string s = LowerAscii(scope);
    for (const ResPtr& r : Resources)
        if (r->Scope == s) r->UnLoad();
}

// Expects an already lower-cased name.
const TRes* TResManager::FindLoaded(const std::string& lowerName) const {
    for (const ResPtr& r : Resources)
        if (r->data && r->name == lowerName) return r.get();
    return nullptr;
}

// An empty name gives null without printing.
std::shared_ptr<void> TResManager::GetData(const std::string& name) {
    const std::string n = LowerAscii(name);
    if (const TRes* r = FindLoaded(n)) return r->data;
    if (!n.empty()) PrintLine("Not found " + n);
    return nullptr;
}

// Unlike GetData, this prints even for an empty name.
ResPtr TResManager::GetRes(const std::string& name) {
    const std::string n = LowerAscii(name);
    for (const ResPtr& r : Resources)
        if (r->data && r->name == n) return r;
    PrintLine("Not found " + n);
    return nullptr;
}

ResPtr TResManager::ResLoadImage(const std::string& file, const std::string& name, const std::string& scope,
                                 int midhandle, int handlex, int handley, const std::string& mask) {
    auto r = std::make_shared<TResImage>();
    ResAddData(file, name, r, scope);
    r->MidHandle = midhandle;
    r->mask = mask;
    r->HandleX = handlex;
    r->HandleY = handley;
    return r;
}

ResPtr TResManager::ResLoadImageFont(const std::string& file, const std::string& name, const std::string& scope,
                                     int size) {
    auto r = std::make_shared<TResImageFont>();
    ResAddData(file, name, r, scope);
    r->Size = size;
    return r;
}

ResPtr TResManager::ResLoadEffect(const std::string& file, const std::string& name, const std::string& scope) {
    auto r = std::make_shared<TResEffect>();
    ResAddData(file, name, r, scope);
    return r;
}

ResPtr TResManager::ResLoadAnimImage(const std::string& file, const std::string& name, int width, int height,
                                     int frames, int animspeed, int midhandle, const std::string& scope, int handlex,
                                     int handley) {
    auto r = std::make_shared<TResAnimImage>();
    r->FrameWidth = width;
    r->FrameHeight = height;
    r->FramesNum = frames;
    r->AnimSpeed = animspeed;
    r->MidHandle = midhandle;
    r->HandleX = handlex;
    r->HandleY = handley;
    ResAddData(file, name, r, scope);
    return r;
}

ResPtr TResManager::ResLoadSound(const std::string& file, const std::string& name, int loop,
                                 const std::string& scope) {
    auto r = std::make_shared<TResSound>();
    r->Loop = loop;
    ResAddData(file, name, r, scope);
    return r;
}

ImagePtr TResManager::GetImage(const std::string& name) {
    const std::string n = LowerAscii(name);
    if (const TRes* r = FindLoaded(n)) return r->AsImage();
    GetData(name);  // prints the not-found line
    return nullptr;
}

FontPtr TResManager::GetImageFont(const std::string& name) {
    const std::string n = LowerAscii(name);
    if (const TRes* r = FindLoaded(n)) return r->AsFont();
    GetData(name);
    return nullptr;
}

SoundPtr TResManager::GetSound(const std::string& name) {
    const std::string n = LowerAscii(name);
    if (const TRes* r = FindLoaded(n)) return r->AsSound();
    GetData(name);
    return nullptr;
}

EffectDefPtr TResManager::GetEffect(const std::string& name) {
    const std::string n = LowerAscii(name);
    if (const TRes* r = FindLoaded(n)) return r->AsEffect();
    GetData(name);
    return nullptr;
}

// ---- resource descriptions --------------------------------------------------

void LoadResourceGroup(sdXMLnode* node, const std::string& scope) {
    // Defaults set by setdefaults hold for the following children of this group only. Each group
    // call starts with an empty prefix and id prefix.
    if (!node) return;
    // The sentinel tells an absent attribute from an empty one: path="" clears the prefix, while
    // leaving path out keeps it.
    static const std::string kNone = "#NONE#";
    std::string prefix, idPrefix;
    for (sdXMLnode* child = node->firstchild; child; child = child->NextNode) {
        const std::string id = XmlAttrString(child, "id", "");
        const std::string path = XmlAttrString(child, "path", "");
        const int optional = XmlAttrInt(child, "optional", 0);
        const std::string& tag = child->Tag;
        if (XmlNameEquals(tag, "setdefaults")) {
            const std::string p = XmlAttrString(child, "path", kNone);
            const std::string ip = XmlAttrString(child, "idprefix", kNone);
            if (p != kNone) prefix = p;
            if (ip != kNone) idPrefix = ip;
        } else if (XmlNameEquals(tag, "image")) {
            // midhandle is parsed with atoi, so text that is not a number counts as 0.
            const int mid = std::atoi(XmlAttrString(child, "midhandle", "0").c_str());
            // The default mask "0" gets the path prefix like any other mask.
            const std::string mask = XmlAttrString(child, "mask", "0");
            ResPtr r = ResManager->ResLoadImage(prefix + path, idPrefix + id, scope, mid,
                                                XmlAttrInt(child, "handlex", 0), XmlAttrInt(child, "handley", 0),
                                                prefix + mask);
            // Only image entries carry the optional flag.
            r->Optional = optional;
        } else if (XmlNameEquals(tag, "imagefont")) {
            const int size = std::atoi(XmlAttrString(child, "size", "12").c_str());
            ResManager->ResLoadImageFont(prefix + path, idPrefix + id, scope, size);
        } else if (XmlNameEquals(tag, "effect")) {
            ResManager->ResLoadEffect(prefix + path, idPrefix + id, scope);
        } else if (XmlNameEquals(tag, "sound")) {
            ResManager->ResLoadSound(prefix + path, idPrefix + id, XmlAttrInt(child, "loop", 0), scope);
        } else if (XmlNameEquals(tag, "animimage")) {
            ResManager->ResLoadAnimImage(prefix + path, idPrefix + id, XmlAttrInt(child, "width", 0),
                                         XmlAttrInt(child, "height", 0), XmlAttrInt(child, "frames", 0),
                                         XmlAttrInt(child, "animspeed", -1), XmlAttrInt(child, "midhandle", 0),
                                         scope, XmlAttrInt(child, "handlex", 0), XmlAttrInt(child, "handley", 0));
        }
    }
}

// Each "resources" child becomes one scope, named by its lower-cased id. Children with other tags
// are skipped, and the count covers groups only.
int LoadResourceFile(const XmlNode& root) {
    if (!root) return 0;
    int groups = 0;
    for (sdXMLnode* child = root->firstchild; child; child = child->NextNode) {
        if (!XmlNameEquals(child->Tag, "resources")) continue;
        LoadResourceGroup(child, LowerAscii(XmlAttrString(child, "id", "")));
        ++groups;
    }
    return groups;
}

int LoadResourceFile(const std::string& path) {
    // Set before parsing, so not-found messages name this file until the next description is
    // loaded.
    descriptionFile = path;
    return LoadResourceFile(XmlLoad(path));
}
