// Opens the game window, runs the main loop for a number of frames with a few
// widgets on screen (a backdrop, a panel of hoverable buttons, a spinning
// badge), moves the mouse over one button and clicks it through the window
// system's input path, and writes the last frame as a PNG.
//
//   totem-loop-shot OUT.png [FRAMES]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Globals.h"
#include "core/GameClock.h"
#include "core/SharedVisuals.h"
#include "game/HighwayLines.h"
#include "app/TApp.h"
#include "core/TGraphicsState.h"
#include "gui/TWidget.h"
#include "gui/TWidgetmanager.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "tools/common/ToolCommandLine.h"

namespace {

// Describes the one usage form. The default is 90 frames.
const ToolCommandLine kCommandLine{
    .tool = "totem-loop-shot",
    .forms = {"OUT.png [FRAMES]"},
    .about = "Runs the game's main loop for FRAMES frames (90 unless given) with a few widgets,\n"
             "clicks one through the window system's input path and writes the last frame as a\n"
             "PNG.",
};

// Thirty bands of 20 pixels cover the 600 rows, with the title drawn over them.
class Backdrop : public TWidget {
public:
    void Draw() override {
        for (int band = 0; band < 30; ++band) {
            SetColor(40 + band * 4, 20 + band * 2, 60 + band);
            DrawRect(0, float(band * 20), 800, 20);
        }
        SetColor(255, 220, 120);
        DrawText("Totem Riff - main loop check", 24, 20);
    }
};

class Button : public TWidget {
public:
    explicit Button(std::string caption) : caption_(std::move(caption)) {}
    int clicks = 0;
    // Counts only a release of button 1 while the pointer is still over the button, so a press
    // that moves off does not count.
    void MouseUp(int button) override {
        if (button == 1 && IsOver) ++clicks;
    }
    void Draw() override {
        SetBlend(ALPHABLEND);
        if (IsOver) SetColor(250, 190, 60); else SetColor(110, 80, 50);
        DrawRect(0, 0, float(_width), float(_height));
        SetColor(30, 20, 10);
        // The dark inner rectangle is inset 3 pixels, which leaves a 3-pixel border in the hover
        // or idle colour.
        DrawRect(3, 3, float(_width - 6), float(_height - 6));
        SetColor(255, 255, 255);
        // After one click the caption reads "Story x1".
        std::string text = caption_ + (clicks ? " x" + std::to_string(clicks) : "");
        DrawText(text, float(_width - TextWidth(text)) / 2, float(_height - TextHeight(text)) / 2);
    }

private:
    std::string caption_;
};

class Badge : public TWidget {
public:
    // Clip is cleared because the badge is placed with no size yet draws at (620, 420).
    Badge() {
        Clip = 0;
        image_ = CreateImage(64, 64, 1, TImage::FILTERED);
        auto pic = LockImage(image_, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = x - 31.5f, dy = y - 31.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                // |cos(2.5θ)| peaks every 72°, which gives five arms. The radius swings between 12
                // and 30, and the wrap of atan2 at ±π meets at a zero of the cosine, so no seam
                // shows.
                float arms = std::fabs(std::cos(std::atan2(dy, dx) * 2.5f));
                bool inside = r < 12 + 18 * arms;
                uint32_t a = inside ? 255u : 0u;
                // Green falls from 200 at the centre to 80 at r = 30 and beyond, with red fixed at
                // 255 and blue at 40.
                uint32_t g = uint32_t(200 - std::min(r, 30.0f) * 4);
                pic->WritePixel(x, y, (a << 24) | (255u << 16) | (g << 8) | 40u);
            }
        UnlockImage(image_, 0);
        CentreImageHandle(image_);
    }
    void Update(float dt) override { angle_ += 3 * dt; }
    void Draw() override {
        // The state is saved and restored so the rotation and scale do not reach widgets drawn
        // later.
        PushDrawState();
        SetRotation(angle_);
        SetScale(1.5f, 1.5f);
        DrawImage(image_, 620, 420);
        PopDrawState();
    }

private:
    ImagePtr image_;
    float angle_ = 0;
};

WidgetPtr Place(const WidgetPtr& w, int x, int y, int width, int height) {
    w->Resize(x, y, width, height);
    WidgetManager->AddWidget(w);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = kCommandLine.Check(argc, argv)) return *status;
    if (argc < 2) return kCommandLine.Refuse();
    const std::string out = argv[1];
    // Never fewer than 2 frames. A non-numeric FRAMES yields 2.
    const int frames = argc > 2 ? std::max(2, std::atoi(argv[2])) : 90;

    UseDrivenClock();
    InitGlobals();
    if (!OpenDisplay(800, 600, 0, 85)) return 1;
    SetVirtualResolution(800, 600);

    Place(std::make_shared<Backdrop>(), 0, 0, 800, 600);
    const char* captions[] = {"Play", "Story", "Options", "Quit"};
    std::shared_ptr<Button> target;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<Button>(captions[i]);
        Place(b, 80, 140 + i * 70, 220, 50);
        // The second button spans x 80–300 and y 210–260, so the mouse move to (190, 235) lands on
        // its centre.
        if (i == 1) target = b;
    }
    Place(std::make_shared<Badge>(), 0, 0, 0, 0);

    bool saved = false;
    int frame = 0;
    // Counts presents and grabs and saves the picture on the last one. saved stays false if the
    // loop runs fewer presents.
    TApp::SetBeforePresent([&] {
        if (++frame == frames) saved = SavePicturePNG(*GrabFrame(), out);
    });
    TApp::EnterLoop();
    for (int i = 0; i < frames; ++i) {
        // Move at frame 10, press at 20, release at 23. The release happens while the pointer is
        // over the button, which gives one click.
        if (i == 10) InjectMouseMove(190, 235);
        if (i == 20) InjectMouseButton(1, true);
        if (i == 23) InjectMouseButton(1, false);
        TApp::RunFrame();
    }
    if (!saved) {
        std::fprintf(stderr, "%s: could not write the captured frame\n", out.c_str());
        return 1;
    }
    std::printf("%s: frame %d, button clicks %d, GameClock %.0f ms\n", out.c_str(), frames, target->clicks,
                double(GameClock));
    // Succeeds only when exactly one click arrived through the input path.
    return target->clicks == 1 ? 0 : 1;
}
