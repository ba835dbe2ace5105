/*
 * Wraps an Xlib connection to a test's X server. It finds the game's window by the process id the
 * window advertises, moves the focus, sends the close message, moves and resizes windows, and
 * imitates a window manager's minimise and restore. It can also grab a window's pixels or icon,
 * ask about the pointer, and run xdotool on the same display. Every method does nothing, or
 * returns empty or false, when the display failed to open. FocusElsewhere makes one small helper
 * window, kept in elsewhere_ and destroyed with the client.
 */
#include "display/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// The values of a window's format-32 property `name` of `type`, at most
// `most` of them; none when the window has no such property.
std::vector<unsigned long> Property32(Display* dpy, Window window, const char* name, Atom type, long most) {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Format-32 properties come back as longs, whatever their size.
    if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, most, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
        values.assign(v, v + count);
    }
    if (data) XFree(data);
    return values;
}

// _NET_WM_PID of a window, or −1.
long ProcessOf(Display* dpy, Window window) {
    const std::vector<unsigned long> pid = Property32(dpy, window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.size() == 1 ? static_cast<long>(pid[0]) : -1;
}

// A mapped window of process `pid` among the children of `parent`, looking one
// level further down (a window manager's frames) when `depth` allows; 0 when none.
Window MappedWindowOf(Display* dpy, Window parent, long pid, int depth) {
    // With depth 1 from the root, this checks the root's children and then their children, which
    // is where the client window sits inside a window manager's frame. Windows that are not
    // viewable are skipped without looking inside them.
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
        if (ProcessOf(dpy, children[i]) == pid) found = children[i];
        else if (depth > 0) found = MappedWindowOf(dpy, children[i], pid, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

XClient::XClient(const std::string& display) : name_(display) {
    // A window the game has just destroyed (it makes a new one to switch
    // between full screen and a window) must not end the test program: Xlib's
    // own handler exits on the first error. The failing call reports failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (!display_) return;
    if (elsewhere_) XDestroyWindow(Dpy(display_), elsewhere_);
    XCloseDisplay(Dpy(display_));
}

XClient::WindowId XClient::WindowOfProcess(int pid, int timeoutMs) {
    if (!display_) return 0;
    Display* dpy = Dpy(display_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 50 ms, looking at least once, because the game maps its window some time after
    // it starts.
    do {
        if (const Window found = MappedWindowOf(dpy, DefaultRootWindow(dpy), pid, 1)) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return 0;
}

bool XClient::WindowManagerRunning() {
    if (!display_) return false;
    Display* dpy = Dpy(display_);
    // An EWMH window manager sets this property on the root window, so a single value means one
    // has taken charge.
    return Property32(dpy, DefaultRootWindow(dpy), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

void XClient::Focus(WindowId window) {
    if (!display_) return;
    XSetInputFocus(Dpy(display_), window, RevertToPointerRoot, CurrentTime);
    // Waits for the server to process the request, so the focus has moved before input is sent.
    XSync(Dpy(display_), False);
}

void XClient::FocusElsewhere() {
    if (!display_) return;
    Display* dpy = Dpy(display_);
    if (!elsewhere_) {
        elsewhere_ = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 16, 16, 0, 0, 0);
        XSelectInput(dpy, elsewhere_, StructureNotifyMask);
        XMapWindow(dpy, elsewhere_);
        // Waits for MapNotify because X refuses to focus a window that is not viewable, and the
        // quiet error handler would hide that refusal.
        for (XEvent e; XNextEvent(dpy, &e) == 0 && e.type != MapNotify;) {
        }
    }
    Focus(elsewhere_);
}

void XClient::RequestClose(WindowId window) {
    if (!display_) return;
    Display* dpy = Dpy(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // NoEventMask still delivers a ClientMessage to the client that owns the window.
    XSendEvent(dpy, window, False, NoEventMask, &e);
    XSync(dpy, False);
}

void XClient::Cover(WindowId window) {
    if (!display_) return;
    Display* dpy = Dpy(display_);
    const int screen = DefaultScreen(dpy);
    // Moves the window to the origin and sizes it to the whole default screen.
    XMoveResizeWindow(dpy, window, 0, 0, static_cast<unsigned>(DisplayWidth(dpy, screen)),
                      static_cast<unsigned>(DisplayHeight(dpy, screen)));
    XSync(dpy, False);
}

void XClient::Place(WindowId window, int x, int y, int width, int height) {
    if (!display_) return;
    XMoveResizeWindow(Dpy(display_), window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(Dpy(display_), False);
}

void XClient::Minimise(WindowId window) {
    if (!display_) return;
    Display* dpy = Dpy(display_);
    // The states a window manager sets for an iconified window: the ICCCM
    // one and the desktop's hidden state, then the window goes off screen.
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    const long iconic[2] = {IconicState, None};
    XChangeProperty(dpy, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(iconic),
                    2);
    const Atom netState = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom hidden = XInternAtom(dpy, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(dpy, window, netState, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hidden),
                    1);
    XUnmapWindow(dpy, window);
    XSync(dpy, False);
    // The unmapped game window cannot keep the focus, so the focus goes to the helper window, as
    // it would under a window manager.
    FocusElsewhere();
}

void XClient::Restore(WindowId window) {
    if (!display_) return;
    Display* dpy = Dpy(display_);
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    const long normal[2] = {NormalState, None};
    XChangeProperty(dpy, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal),
                    2);
    XDeleteProperty(dpy, window, XInternAtom(dpy, "_NET_WM_STATE", False));
    XMapWindow(dpy, window);
    XSync(dpy, False);
    // Focus only a viewable window.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XWindowAttributes a;
    // Polls for at most 5 s; after that it focuses anyway, and any failure is swallowed by the
    // error handler.
    while (XGetWindowAttributes(dpy, window, &a) && a.map_state != IsViewable &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Focus(window);
}

WindowShot XClient::Grab(WindowId window) {
    WindowShot shot;
    if (!display_) return shot;
    Display* dpy = Dpy(display_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a)) return shot;
    XImage* image = XGetImage(dpy, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.rgb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shot.rgb[static_cast<size_t>(y) * a.width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return shot;
}

bool XClient::ScreenPosition(WindowId window, int& x, int& y) {
    if (!display_) return false;
    Display* dpy = Dpy(display_);
    Window child;
    return XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child) != 0;
}

WindowShot XClient::Icon(WindowId window) {
    WindowShot shot;
    if (!display_) return shot;
    const std::vector<unsigned long> v = Property32(Dpy(display_), window, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
    if (v.size() < 2) return shot;
    const unsigned long w = v[0], h = v[1];
    // The property holds width and height and then width × height ARGB values. Only the first icon
    // is read, and it must fit 1024 × 1024: a 32 × 32 icon needs 2 + 1024 values.
    if (w > 0 && h > 0 && w <= 1024 && h <= 1024 && v.size() >= 2 + w * h) {
        shot.width = static_cast<int>(w);
        shot.height = static_cast<int>(h);
        for (unsigned long i = 0; i < w * h; ++i) shot.rgb.push_back(static_cast<uint32_t>(v[2 + i]) & 0xFFFFFF);
    }
    return shot;
}

bool XClient::PointerHeld() {
    if (!display_) return false;
    Display* dpy = Dpy(display_);
    // Tries to grab the pointer itself. AlreadyGrabbed means another client, such as the game,
    // holds it, and a grab that succeeds is released straight away.
    const int r = XGrabPointer(dpy, DefaultRootWindow(dpy), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               None, None, CurrentTime);
    if (r == GrabSuccess) XUngrabPointer(dpy, CurrentTime);
    XSync(dpy, False);
    return r == AlreadyGrabbed;
}

bool XClient::PointerShown() {
    if (!display_) return false;
    XFixesCursorImage* cursor = XFixesGetCursorImage(Dpy(display_));
    if (!cursor) return false;
    bool shown = false;
    for (int i = 0; i < cursor->width * cursor->height && !shown; ++i)
        shown = ((cursor->pixels[i] >> 24) & 0xFF) != 0;
    XFree(cursor);
    return shown;
}

bool XClient::PointerIn(WindowId window, int& x, int& y) {
    if (!display_) return false;
    Window root, child;
    int rootX, rootY;
    unsigned int mask;
    XWindowAttributes a;
    // XQueryPointer fails when the pointer is on another screen. Otherwise x and y are relative to
    // the window, and the result tells whether they fall inside it.
    if (!XQueryPointer(Dpy(display_), window, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
        !XGetWindowAttributes(Dpy(display_), window, &a))
        return false;
    return x >= 0 && y >= 0 && x < a.width && y < a.height;
}

bool XClient::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Runs xdotool on this client's display, and the result is true only when RunChild reports 0.
    return RunChild(argv, {"DISPLAY=" + name_}, 30000) == 0;
}
