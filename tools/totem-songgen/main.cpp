// totem-songgen: composes the game's songs from their descriptions.
//
//   totem-songgen song DESCRIPTION.song OUTDIR   → OUTDIR/{song.ogg,guitar.ogg,notes.mid}
//   totem-songgen loop DESCRIPTION.song OUT.ogg  → one seamless loop of band and lead
//   totem-songgen info DESCRIPTION.song...       → length and chart sizes, no audio
//   totem-songgen folder DESCRIPTION.song OUTDIR [--delay MS]
//       → OUTDIR/{song.ogg,guitar.ogg,notes.mid,song.ini} laid out as players'
//         own songs are, the music MS ms late and song.ini saying so
// Option --soundfont FILE (default: the General MIDI soundfont of Debian's
// fluid-soundfont-gm). Every failure prints one line and exits with 1 (a
// usage error: the usage, and 2); files are written beside their final names
// and renamed only when all are made.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/OggEncoder.h"
#include "tools/common/ToolCommandLine.h"
#include "tools/totem-songgen/ChartBuilder.h"
#include "tools/totem-songgen/ChartMidiWriter.h"
#include "tools/totem-songgen/FolderChartWriter.h"
#include "tools/totem-songgen/LoopFolder.h"
#include "tools/totem-songgen/SongComposer.h"
#include "tools/totem-songgen/SongDescription.h"
#include "tools/totem-songgen/SongRenderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kComplexities = 4;        // the charts hold difficulties 1 to 4
constexpr double kTailSeconds = 2.5;    // the reverb rings out after the last note
constexpr double kSilentRms = 0.003;    // about −50 dBFS: anything quieter is a broken render
constexpr int kMaxDelayMs = 10000;      // as far as a song.ini's delay is read

const ToolCommandLine kCommandLine{
    .tool = "totem-songgen",
    .forms = {"song DESCRIPTION.song OUTDIR [--soundfont FILE]", "loop DESCRIPTION.song OUT.ogg [--soundfont FILE]",
              "info DESCRIPTION.song...", "folder DESCRIPTION.song OUTDIR [--delay MS] [--soundfont FILE]"},
    .about = "Composes the game's songs from their descriptions. song: OUTDIR/song.ogg (band),\n"
             "guitar.ogg (lead) and notes.mid (the chart); loop: one seamless loop of band and\n"
             "lead; info: length and chart sizes, no audio; folder: a song laid out as players'\n"
             "own songs are, the music MS ms late and song.ini saying so. The soundfont defaults\n"
             "to the General MIDI soundfont of Debian's fluid-soundfont-gm.",
    .options = {{"--soundfont", "FILE"}, {"--delay", "MS", true}},
};

int Usage() { return kCommandLine.Refuse(); }

int Fail(const std::string& message) {
    std::fprintf(stderr, "totem-songgen: %s\n", message.c_str());
    return 1;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

uint32_t Serial(const std::string& text, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h & 0x7FFFFFFF;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

bool Encode(const std::vector<float>& samples, uint32_t serial, std::vector<uint8_t>& out, std::string& error) {
    OggEncodeSettings settings;
    settings.serial = int(serial);
    settings.quality = 0.3f;
    return EncodeOggVorbis(samples.data(), samples.size() / 2, settings, out, &error);
}

// One gain for both tracks keeps the balance between band and lead and puts
// the loudest moment of the two together just below full scale.
void Normalise(std::vector<float>& a, std::vector<float>* b) {
    float peak = 0;
    for (size_t i = 0; i < a.size(); ++i) peak = std::max(peak, std::fabs(a[i] + (b ? (*b)[i] : 0.0f)));
    if (peak <= 0) return;
    const float gain = std::min(6.0f, 0.89f / peak);
    for (float& v : a) v *= gain;
    if (b)
        for (float& v : *b) v *= gain;
}

struct Options {
    std::string soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::string delay;  // as given after --delay
    std::vector<std::string> args;
};

bool LoadAndCompose(const std::string& file, bool loop, SongScore& score, std::string& error,
                    SongDescription* description = nullptr) {
    SongDescription d;
    if (!SongDescription::Load(file, d, error)) return false;
    if (description) *description = d;
    std::string why;
    if (!SongComposer::Compose(d, score, why, loop)) {
        error = file + ": " + why;
        return false;
    }
    return true;
}

std::vector<ChartDifficulty> Charts(const SongScore& score, const std::string& file, std::string& error) {
    std::vector<ChartDifficulty> charts;
    for (int c = 1; c <= kComplexities; ++c) {
        charts.push_back(ChartBuilder::Build(score, c, Serial(fs::path(file).stem().string(), 7)));
        auto problems = ChartBuilder::Check(score, charts.back());
        if (!problems.empty()) {
            error = file + ": chart " + std::to_string(c) + " " + problems.front();
            return {};
        }
    }
    return charts;
}

struct Rendered {
    std::vector<uint8_t> bandOgg, leadOgg;
};

// Band and lead of a composed song, balanced, normalised and encoded, each
// starting after `leadInMs` of silence.
bool RenderSong(const Options& o, const std::string& file, const SongScore& score, int leadInMs, Rendered& out,
                std::string& error) {
    SongRenderer renderer;
    if (!renderer.Open(o.soundfont, error)) {
        error = file + ": " + error;
        return false;
    }
    const size_t frames = SongRenderer::FramesFor(score, kTailSeconds);
    std::vector<float> band, lead;
    if (!renderer.Render(score, false, frames, band, error) || !renderer.Render(score, true, frames, lead, error)) {
        error = file + ": " + error;
        return false;
    }
    for (const auto& [samples, what] : {std::pair{&band, "band"}, std::pair{&lead, "lead"}}) {
        if (Rms(*samples) < kSilentRms) {
            error = file + ": the " + what + " track rendered silent";
            return false;
        }
    }
    // Instruments differ a lot in loudness; the lead sits a little under the band
    // so that the band carries the song while the lead is muted.
    const float balance = float(std::clamp(0.8 * Rms(band) / Rms(lead), 0.4, 1.6));
    for (float& v : lead) v *= balance;
    Normalise(band, &lead);
    const size_t silence = size_t(leadInMs) * SongRenderer::kRate / 1000 * 2;
    band.insert(band.begin(), silence, 0.0f);
    lead.insert(lead.begin(), silence, 0.0f);

    const std::string name = fs::path(file).stem().string();
    if (!Encode(band, Serial(name, 1), out.bandOgg, error) || !Encode(lead, Serial(name, 2), out.leadOgg, error)) {
        error = file + ": Ogg Vorbis encoding failed: " + error;
        return false;
    }
    return true;
}

// Every file beside its final name first, renamed only when all are written.
bool WriteOutputs(const fs::path& dir, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& outputs,
                  std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const auto& [leaf, bytes] : outputs) {
        if (!WriteFile(dir / (leaf + ".part"), bytes)) {
            error = (dir / leaf).string() + ": cannot be written";
            return false;
        }
    }
    for (const auto& [leaf, bytes] : outputs) {
        fs::rename(dir / (leaf + ".part"), dir / leaf, ec);
        if (ec) {
            error = (dir / leaf).string() + ": cannot be written: " + ec.message();
            return false;
        }
    }
    return true;
}

void PrintSummary(const std::string& name, const SongScore& score, const std::vector<ChartDifficulty>& charts) {
    std::printf("%s: %.1f s, %zu lead notes, chart items", name.c_str(), score.DurationSeconds(), score.lead.size());
    for (const auto& c : charts) std::printf(" %zu", c.items.size());
    std::printf("\n");
}

int Song(const Options& o) {
    if (o.args.size() != 3) return Usage();
    const std::string file = o.args[1];
    SongScore score;
    std::string error;
    if (!LoadAndCompose(file, false, score, error)) return Fail(error);
    auto charts = Charts(score, file, error);
    if (charts.empty()) return Fail(error);
    Rendered tracks;
    if (!RenderSong(o, file, score, 0, tracks, error)) return Fail(error);
    if (!WriteOutputs(o.args[2], {{"song.ogg", tracks.bandOgg}, {"guitar.ogg", tracks.leadOgg},
                                  {"notes.mid", ChartMidiWriter::Write(score, charts)}},
                      error))
        return Fail(error);
    PrintSummary(fs::path(file).stem().string(), score, charts);
    return 0;
}

// A song folder in the layout of players' own songs, for trying the song
// list and the folder reader on a real song.
int Folder(const Options& o) {
    if (o.args.size() != 3) return Usage();
    const std::string file = o.args[1];
    int delayMs = 0;
    if (!o.delay.empty()) {
        size_t used = 0;
        try {
            delayMs = std::stoi(o.delay, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != o.delay.size() || delayMs < 0 || delayMs > kMaxDelayMs)
            return Fail("--delay \"" + o.delay + "\": give whole milliseconds from 0 to " + std::to_string(kMaxDelayMs));
    }
    SongScore score;
    SongDescription description;
    std::string error;
    if (!LoadAndCompose(file, false, score, error, &description)) return Fail(error);
    auto charts = Charts(score, file, error);
    if (charts.empty()) return Fail(error);
    Rendered tracks;
    if (!RenderSong(o, file, score, delayMs, tracks, error)) return Fail(error);
    const std::string ini = FolderChartWriter::IniText(description.title, delayMs, score);
    if (!WriteOutputs(o.args[2], {{"song.ogg", tracks.bandOgg}, {"guitar.ogg", tracks.leadOgg},
                                  {"notes.mid", FolderChartWriter::Write(score, charts)},
                                  {"song.ini", std::vector<uint8_t>(ini.begin(), ini.end())}},
                      error))
        return Fail(error);
    PrintSummary(fs::path(file).stem().string(), score, charts);
    return 0;
}

int Loop(const Options& o) {
    if (o.args.size() != 3) return Usage();
    const std::string file = o.args[1];
    const fs::path out = o.args[2];
    SongScore score;
    std::string error;
    if (!LoadAndCompose(file, true, score, error)) return Fail(error);
    SongRenderer renderer;
    if (!renderer.Open(o.soundfont, error)) return Fail(file + ": " + error);
    const size_t frames = SongRenderer::FramesFor(score, kTailSeconds);
    const size_t loopFrames = SongRenderer::FramesFor(score, 0);
    std::vector<float> band, lead;
    if (!renderer.Render(score, false, frames, band, error) || !renderer.Render(score, true, frames, lead, error))
        return Fail(file + ": " + error);
    std::vector<float> mix = LoopFolder::Fold(band, lead, loopFrames);
    if (Rms(mix) < kSilentRms) return Fail(file + ": the loop rendered silent");
    Normalise(mix, nullptr);
    std::vector<uint8_t> ogg;
    if (!Encode(mix, Serial(out.filename().string(), 3), ogg, error))
        return Fail(file + ": Ogg Vorbis encoding failed: " + error);
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    fs::path part = out;
    part += ".part";
    if (!WriteFile(part, ogg)) return Fail(out.string() + ": cannot be written");
    fs::rename(part, out, ec);
    if (ec) return Fail(out.string() + ": cannot be written: " + ec.message());
    std::printf("%s: %.1f s loop\n", out.filename().string().c_str(), score.DurationSeconds());
    return 0;
}

int Info(const Options& o) {
    if (o.args.size() < 2) return Usage();
    for (size_t i = 1; i < o.args.size(); ++i) {
        SongScore score;
        std::string error;
        if (!LoadAndCompose(o.args[i], false, score, error)) return Fail(error);
        auto charts = Charts(score, o.args[i], error);
        if (charts.empty()) return Fail(error);
        std::printf("%s: %.1f s, %zu lead notes, chart items", o.args[i].c_str(), score.DurationSeconds(),
                    score.lead.size());
        for (const auto& c : charts) std::printf(" %zu", c.items.size());
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = kCommandLine.Check(argc, argv)) return *status;
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--soundfont")
            o.soundfont = argv[++i];
        else if (a == "--delay")
            o.delay = argv[++i];
        else
            o.args.push_back(a);
    }
    if (o.args.empty()) return Usage();
    if (o.args[0] == "song") return Song(o);
    if (o.args[0] == "folder") return Folder(o);
    if (o.args[0] == "loop") return Loop(o);
    if (o.args[0] == "info") return Info(o);
    return kCommandLine.Refuse("unknown command '" + o.args[0] + "'");
}
