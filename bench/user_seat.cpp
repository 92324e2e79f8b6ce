// Times what a user waits for, seen from the user's seat: the real program under a private X
// server, from the key or the command to the last repaint, beside the bare editor (bench/peer)
// doing the same with the same settings, and Find in files beside ripgrep's whole run.
//
// How it sees: the bench starts its own Xvfb on a free display (-displayfd) and watches the
// screen through the X DAMAGE extension (raw rectangles on the root window: every drawing of
// every window), and top-level windows mapping through SubstructureNotify. Keys go in through
// XTEST, as a keyboard's would. Nothing the programs print is used. The caret blink is turned off
// for both through the desktop setting Qt reads (a KDE desktop's kdeglobals, CursorBlinkRate=0),
// so that an idle window draws nothing.
//
// The end of a step is the last repaint before a quiet period (--quiet, 250 ms by default; the
// open queue's pauses between batches of documents are shorter than that). The quiet period
// itself is not counted. Every step has a time limit (--limit); a program that ends or does not
// show its window is an error with the tail of its output.
//
// Settings: every run gets fresh XDG config, data, cache and runtime folders. Both sides run at
// 1024x720 (our main window's first size) with the same editor font (Courier New as the system
// resolves it, 13 px); word wrap is off in both (--wrap on turns it on in both); the start-up rows
// keep our default settings. Every step after start-up begins with the program's window settled
// and the program idle (next to no processor time for half a second, read from /proc), and with
// its main window holding the keyboard (the bench plays the window manager there).
//
// Rows (each: median over N rounds, ours and the peer alternating, min and max beside):
//   startup-fresh  start to the main window mapped and its repaints settled, empty config folder
//   startup-warm   the same with the config folder a first run filled and closed
//   open25/open100 with the program idle, a second start handing it 25/100 PHP files of the
//                  corpus (ours: `tarvelo FILES`, the single-instance hand-over; the peer:
//                  `bare_editor --instance SOCKET FILES`), from that start to the last repaint.
//                  One file is handed over first, untimed: ours takes hand-overs only a few
//                  seconds after its start, and a user's program has been up for a while. The
//                  end is the last repaint once every file has been read (inotify on a copy of
//                  the files that only the program reads) and the quiet period has passed
//   find           Find in files ("function", match case, *.php, in the corpus' WordPress tree):
//                  the dialog opened with Ctrl+F (folder, masks and options from its stored
//                  settings), the word typed, Tab to Find all; from Space on it to the result
//                  tree's last repaint (once the program has read as many bytes as the files
//                  hold, from /proc/PID/io, or gone idle); beside ripgrep's whole run (start to
//                  exit) counting the same matches
//   key5mb         a key typed in the middle of a 5 MB mixed PHP/HTML file (the file from the
//                  command line; the caret there by Go to line, Ctrl+Shift+G, in both: the bare
//                  editor has the same box)
//   key1mbline     a key typed at the end of a 1 MB line (the file's second line: Down, End)
//   key5mb-first, key1mbline-first
//                  beside each key row, from its first key to the last change of that key's first
//                  burst of repaints: the first key shown
//   first-preview  the first page of a run: an HTML document from the command line, HTML preview
//                  (Shift+F3) in it, until the web engine's page process has started and a second
//                  more. The figure is the longest window gap: every 10 ms the bench sends the
//                  main window an expose of its corner, and times until a repaint answers it (a
//                  window that is made anew answers nothing until its new one is drawn). Beside
//                  it, in how many rounds the main window kept its native window. No peer: the
//                  bare editor shows no pages.
// The typed files are the typing bench's (BenchFiles.h).
// A key row times two keys: the second is sent as soon as the first one's repaint is seen (its
// first burst of rectangles over, 20 ms without one), and the figure runs from the first key to
// the last repaint that changed the screen's pixels (each repaint's rectangle is read back and
// compared) before the program is idle with the screen holding both keys: a repaint after
// the second key was seen, the main window's pixels differ from those the second key was typed
// on, and they stay the same through a further idle half second. Work a program does on the main
// thread right after painting a key (the 1 MB line's case) delays the second key as it delays a
// user typing on, and work after the second key's first repaint is waited for however long, so
// the figure shows both; a single key's "last repaint" would not, since that work paints
// nothing.
//
// usage: user_seat [--rounds N] [--rows ROW,...] [--quiet MS] [--limit S] [--corpus FOLDER]
//                  [--wrap on|off] [--env NAME=VALUE]... [--arg ARG]... [--keep] [--verbose]
//   --rounds N   rounds per row (default 7: about eight minutes for all rows)
//   --rows       the rows to run (default all): startup, open (both open rows), key (both key
//                rows), or row names
//   --env/--arg  an environment variable / argument more for our program (not the peer), to
//                measure a change with and without
//   --corpus     the folder of scripts/bench-corpus (default: $TARVELO_BENCH_CORPUS, else the
//                build's bench-corpus)
//   --keep       keep the temporary folders (the programs' output is there)
//   --verbose    print every repaint seen (its rectangle and time) on stderr
// Prints one line per row: "ROW ours MEDIAN min MIN max MAX peer MEDIAN min MIN max MAX ratio R"
// (milliseconds; ratio = ours / peer, medians), then a table.

#include "BenchFiles.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

volatile std::sig_atomic_t gStop = 0;

void onStopSignal(int)
{
    gStop = 1;
}

struct TFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void checkStop()
{
    if (gStop)
        throw TFailure("interrupted");
}

struct TOptions
{
    int Rounds = 7;
    int QuietMs = 250;
    int LimitS = 120;
    std::set<std::string> Rows;
    std::vector<std::string> Env;
    std::vector<std::string> Args;
    std::string Corpus;
    bool Keep = false;
    bool Wrap = false;
    bool Verbose = false;
};

TOptions gOptions;
// The bench's start, for the times --verbose prints.
const Clock::time_point gBegin = Clock::now();

const std::vector<std::string> kRows = {"startup-fresh", "startup-warm", "open25",
                                        "open100",       "find",         "key5mb",
                                        "key1mbline",    "first-preview"};

// --- Child processes ----------------------------------------------------------------------------

// A process the bench started, in a process group of its own so that whatever it starts goes
// with it.
class TChild
{
public:
    TChild() = default;
    TChild(const TChild &) = delete;
    TChild &operator=(const TChild &) = delete;
    ~TChild() { Stop(); }

    // Starts `argv` with the environment, its output to `log`; `keepFd` is passed on as fd 3.
    void Start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
               const std::string &log, int keepFd = -1)
    {
        std::vector<char *> args, envp;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string &e : env)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (keepFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        const int error = posix_spawnp(&FPid, args[0], &actions, &attr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (error != 0) {
            FPid = -1;
            throw TFailure("cannot start " + argv[0] + ": " + std::strerror(error));
        }
        FLog = log;
        FName = fs::path(argv[0]).filename();
        FExited = false;
    }

    // True once the process has ended (its status kept).
    bool Exited()
    {
        if (FPid < 0 || FExited)
            return true;
        int status = 0;
        const pid_t r = waitpid(FPid, &status, WNOHANG);
        if (r == FPid || (r < 0 && errno == ECHILD)) {
            FExited = true;
            FStatus = status;
        }
        return FExited;
    }
    bool Succeeded() { return Exited() && WIFEXITED(FStatus) && WEXITSTATUS(FStatus) == 0; }

    // SIGTERM to the group, then SIGKILL after `graceMs`; waits for the process itself.
    void Stop(int graceMs = 10000)
    {
        if (FPid < 0)
            return;
        if (!Exited()) {
            ::kill(-FPid, SIGTERM);
            const auto until = Clock::now() + std::chrono::milliseconds(graceMs);
            while (!Exited() && Clock::now() < until)
                ::usleep(10000);
            if (!Exited()) {
                ::kill(-FPid, SIGKILL);
                while (!Exited())
                    ::usleep(10000);
            }
        }
        // Anything it left running in its group goes too.
        ::kill(-FPid, SIGKILL);
        FPid = -1;
    }

    pid_t Pid() const { return FPid; }

    // The bytes the process has read so far (rchar: every read, from a file or not).
    long long ReadBytes() const
    {
        std::ifstream in("/proc/" + std::to_string(FPid) + "/io");
        std::string key;
        long long value = 0;
        while (in >> key >> value)
            if (key == "rchar:")
                return value;
        return 0;
    }

    // The processor time the process has used so far, all its threads, in clock ticks.
    long long CpuTicks() const
    {
        std::ifstream in("/proc/" + std::to_string(FPid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            return -1;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::atoll(field.c_str());
            else if (i == 15)
                stime = std::atoll(field.c_str());
        }
        return utime + stime;
    }
    const std::string &Name() const { return FName; }

    // The last lines of its output, for an error message.
    std::string LogTail() const
    {
        std::ifstream in(FLog);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        std::string tail;
        for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
            tail += "    " + lines[i] + "\n";
        return tail.empty() ? "    (no output)\n" : tail;
    }

    std::string Describe()
    {
        std::string what = FName;
        if (Exited())
            what += WIFSIGNALED(FStatus)
                        ? " was killed by signal " + std::to_string(WTERMSIG(FStatus))
                        : " ended with status " + std::to_string(WEXITSTATUS(FStatus));
        return what + "; its output ends:\n" + LogTail();
    }

private:
    pid_t FPid = -1;
    bool FExited = true;
    int FStatus = 0;
    std::string FLog;
    std::string FName;
};

// --- The X server and what it shows -------------------------------------------------------------

// The keysyms the bench types.
namespace ks {
constexpr uint32_t Tab = 0xff09, Return = 0xff0d, Down = 0xff54, End = 0xff57, ShiftL = 0xffe1,
                   ControlL = 0xffe3;
}

class TDisplay
{
public:
    ~TDisplay()
    {
        if (FConn)
            xcb_disconnect(FConn);
        FServer.Stop(3000);
    }

    void Start(const std::string &folder)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw TFailure("cannot make a pipe");
        try {
            FServer.Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                           "tcp", "-noreset"},
                          baseEnvironment(), folder + "/xvfb.log", fds[1]);
        } catch (const TFailure &e) {
            ::close(fds[0]);
            ::close(fds[1]);
            throw TFailure(std::string(e.what()) + " (install it: scripts/install-deps)");
        }
        ::close(fds[1]);
        std::string number;
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[32];
                const ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                number.append(buf, size_t(n));
            }
            checkStop();
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos)
            throw TFailure("Xvfb did not start: " + FServer.Describe());
        FName = ":" + number.substr(0, number.find('\n'));
        connect();
    }

    const std::string &Name() const { return FName; }

    static std::vector<std::string> baseEnvironment()
    {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string s = *e;
            const std::string name = s.substr(0, s.find('='));
            // The display and the folders are the bench's; session buses and desktop hints of
            // the machine would make the two sides differ.
            static const std::set<std::string> dropped = {"DISPLAY",
                                                          "WAYLAND_DISPLAY",
                                                          "QT_QPA_PLATFORM",
                                                          "XDG_CONFIG_HOME",
                                                          "XDG_DATA_HOME",
                                                          "XDG_CACHE_HOME",
                                                          "XDG_RUNTIME_DIR",
                                                          "XAUTHORITY",
                                                          "DBUS_SESSION_BUS_ADDRESS",
                                                          "QT_QPA_PLATFORMTHEME",
                                                          "XDG_CURRENT_DESKTOP",
                                                          "KDE_SESSION_VERSION",
                                                          "KDEHOME",
                                                          "QT_LOGGING_RULES",
                                                          "QT_MESSAGE_PATTERN"};
            if (!dropped.count(name))
                env.push_back(s);
        }
        return env;
    }

    // Events read so far: the time of the last repaint seen, and how many.
    Clock::time_point LastDamage{};
    long Damages = 0;
    // While pixels are watched: the time of the last repaint that changed what the screen shows
    // (a repaint that draws the same pixels again does not count).
    Clock::time_point LastChange{};

    // Starts or stops watching the screen's pixels: each repaint's rectangle is read back and
    // compared with what the screen showed before it.
    void WatchPixels(bool on)
    {
        FShadow.clear();
        if (!on)
            return;
        FShadow = image(FRoot, 0, 0, FScreenW, FScreenH);
        if (FShadow.size() != size_t(FScreenW) * FScreenH * 4)
            throw TFailure("cannot read the screen's pixels (a 32-bit screen is needed)");
    }

    // Reads what the server sent, waiting at most `ms` for the first of it.
    void Pump(int ms)
    {
        xcb_flush(FConn);
        pollfd p{xcb_get_file_descriptor(FConn), POLLIN, 0};
        if (!hasQueued())
            ::poll(&p, 1, ms);
        while (xcb_generic_event_t *ev = xcb_poll_for_event(FConn)) {
            handle(ev);
            std::free(ev);
        }
        if (xcb_connection_has_error(FConn))
            throw TFailure("the connection to Xvfb broke");
        checkStop();
    }

    // The program's main window: the last normal top-level window of 300x200 or more mapped
    // since Forget() (0 while there is none).
    xcb_window_t MainWindow = 0;
    // Top-level windows mapped so far (a dialog opening counts).
    long Mapped = 0;
    void Forget()
    {
        MainWindow = 0;
        Damages = 0;
    }

    // Presses the key (with the modifier keysyms held) and lets it go.
    void Key(uint32_t keysym, std::initializer_list<uint32_t> modifiers = {})
    {
        if (gOptions.Verbose)
            std::fprintf(stderr, "  %9.1f key %#x\n", msBetween(gBegin, Clock::now()), keysym);
        for (uint32_t m : modifiers)
            fake(XCB_KEY_PRESS, m);
        fake(XCB_KEY_PRESS, keysym);
        fake(XCB_KEY_RELEASE, keysym);
        for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
            fake(XCB_KEY_RELEASE, *m);
        xcb_flush(FConn);
    }
    void Type(const std::string &text)
    {
        for (char c : text)
            Key(uint32_t(c));
    }

    // What the main window shows now: its pixels (the whole screen's without a main window).
    std::string Grab()
    {
        const xcb_window_t w = MainWindow ? MainWindow : FRoot;
        xcb_get_geometry_reply_t *g =
            xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, w), nullptr);
        if (!g)
            throw TFailure("cannot read the main window's size");
        xcb_get_image_reply_t *r = xcb_get_image_reply(
            FConn,
            xcb_get_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u),
            nullptr);
        std::free(g);
        if (!r)
            throw TFailure("cannot read the main window's pixels");
        std::string pixels(reinterpret_cast<const char *>(xcb_get_image_data(r)),
                           size_t(xcb_get_image_data_length(r)));
        std::free(r);
        return pixels;
    }

    // Asks the window to draw its top left corner again, as the X server does when a window
    // that covered it goes away.
    void Expose(xcb_window_t window)
    {
        xcb_expose_event_t e = {};
        e.response_type = XCB_EXPOSE;
        e.window = window;
        e.width = 16;
        e.height = 16;
        xcb_send_event(FConn, 0, window, XCB_EVENT_MASK_EXPOSURE,
                       reinterpret_cast<const char *>(&e));
        xcb_flush(FConn);
    }
    // How many times the main window was destroyed while it was the main window.
    long MainDestroyed = 0;

    // Gives the main window the keyboard, as a window manager does when it is clicked.
    void FocusMain()
    {
        if (MainWindow)
            xcb_set_input_focus(FConn, XCB_INPUT_FOCUS_PARENT, MainWindow, XCB_CURRENT_TIME);
        xcb_flush(FConn);
    }

private:
    void connect()
    {
        FConn = xcb_connect(FName.c_str(), nullptr);
        if (xcb_connection_has_error(FConn))
            throw TFailure("cannot connect to Xvfb at " + FName);
        const xcb_setup_t *setup = xcb_get_setup(FConn);
        xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        FRoot = screen->root;
        FScreenW = screen->width_in_pixels;
        FScreenH = screen->height_in_pixels;

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(FConn, &xcb_damage_id);
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(FConn, &xcb_test_id);
        if (!damage || !damage->present || !xtest || !xtest->present)
            throw TFailure("Xvfb has no DAMAGE or XTEST extension");
        FDamageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            FConn,
            xcb_damage_query_version(FConn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        std::free(xcb_test_get_version_reply(FConn, xcb_test_get_version(FConn, 2, 2), nullptr));

        FTypeAtom = atom("_NET_WM_WINDOW_TYPE");
        FNormalAtom = atom("_NET_WM_WINDOW_TYPE_NORMAL");

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConn, FRoot, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(FConn, xcb_generate_id(FConn), FRoot,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // The pointer off every window: no hover effect draws during a step.
        xcb_warp_pointer(FConn, XCB_NONE, FRoot, 0, 0, 0, 0, int16_t(FScreenW - 1),
                         int16_t(FScreenH - 1));
        readKeymap();
        xcb_flush(FConn);
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            FConn, xcb_intern_atom(FConn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    void readKeymap()
    {
        const xcb_setup_t *setup = xcb_get_setup(FConn);
        const uint8_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t *r = xcb_get_keyboard_mapping_reply(
            FConn, xcb_get_keyboard_mapping(FConn, first, uint8_t(count)), nullptr);
        if (!r)
            throw TFailure("cannot read the keyboard map");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int k = 0; k < count; ++k) {
            for (int col = 0; col < 2 && col < r->keysyms_per_keycode; ++col) {
                const xcb_keysym_t s = syms[k * r->keysyms_per_keycode + col];
                if (s && !FKeys.count(s))
                    FKeys[s] = {uint8_t(first + k), col == 1};
            }
        }
        std::free(r);
    }

    void fake(uint8_t type, uint32_t keysym)
    {
        const auto it = FKeys.find(keysym);
        if (it == FKeys.end())
            throw TFailure("no key for keysym " + std::to_string(keysym));
        const bool shift = it->second.second;
        if (shift && type == XCB_KEY_PRESS)
            fake(XCB_KEY_PRESS, ks::ShiftL);
        xcb_test_fake_input(FConn, type, it->second.first, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (shift && type == XCB_KEY_RELEASE)
            fake(XCB_KEY_RELEASE, ks::ShiftL);
    }

    bool hasQueued()
    {
        xcb_generic_event_t *ev = xcb_poll_for_queued_event(FConn);
        if (!ev)
            return false;
        handle(ev);
        std::free(ev);
        return true;
    }

    void handle(xcb_generic_event_t *ev)
    {
        const uint8_t type = ev->response_type & 0x7f;
        if (type == FDamageEvent) {
            LastDamage = Clock::now();
            ++Damages;
            if (!FShadow.empty() &&
                changed(reinterpret_cast<xcb_damage_notify_event_t *>(ev)->area))
                LastChange = LastDamage;
            if (gOptions.Verbose) {
                const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
                std::fprintf(stderr, "  %9.1f damage %dx%d+%d+%d\n", msBetween(gBegin, LastDamage),
                             d->area.width, d->area.height, d->area.x, d->area.y);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            if (!m->override_redirect) {
                ++Mapped;
                if (isMainWindow(m->window))
                    MainWindow = m->window;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *d = reinterpret_cast<xcb_destroy_notify_event_t *>(ev);
            if (d->window == MainWindow) {
                MainWindow = 0;
                ++MainDestroyed;
            }
        }
    }

    // A window's pixels in a rectangle, as the server keeps them (4 bytes a pixel).
    std::string image(xcb_window_t w, int x, int y, int width, int height)
    {
        xcb_get_image_reply_t *r =
            xcb_get_image_reply(FConn,
                                xcb_get_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x),
                                              int16_t(y), uint16_t(width), uint16_t(height), ~0u),
                                nullptr);
        if (!r)
            return {};
        std::string pixels(reinterpret_cast<const char *>(xcb_get_image_data(r)),
                           size_t(xcb_get_image_data_length(r)));
        std::free(r);
        return pixels;
    }

    // Whether a repainted rectangle of the screen shows other pixels than before; the watched
    // copy of the screen takes them.
    bool changed(const xcb_rectangle_t &area)
    {
        const int x0 = std::max(0, int(area.x)), y0 = std::max(0, int(area.y));
        const int x1 = std::min(int(FScreenW), area.x + area.width);
        const int y1 = std::min(int(FScreenH), area.y + area.height);
        if (x0 >= x1 || y0 >= y1)
            return false;
        const std::string now = image(FRoot, x0, y0, x1 - x0, y1 - y0);
        const size_t row = size_t(x1 - x0) * 4;
        if (now.size() != row * size_t(y1 - y0))
            return true;
        bool differs = false;
        for (int y = y0; y < y1; ++y) {
            char *seen = FShadow.data() + (size_t(y) * FScreenW + x0) * 4;
            const char *shown = now.data() + size_t(y - y0) * row;
            if (std::memcmp(seen, shown, row) != 0) {
                std::memcpy(seen, shown, row);
                differs = true;
            }
        }
        return differs;
    }

    bool isMainWindow(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *g =
            xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, w), nullptr);
        const bool big = g && g->width >= 300 && g->height >= 200;
        std::free(g);
        if (!big)
            return false;
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            FConn, xcb_get_property(FConn, 0, w, FTypeAtom, XCB_ATOM_ATOM, 0, 16), nullptr);
        bool normal = !p || p->value_len == 0;
        if (p && p->value_len > 0) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(p));
            normal = atoms[0] == FNormalAtom;
        }
        std::free(p);
        return normal;
    }

    TChild FServer;
    std::string FName;
    xcb_connection_t *FConn = nullptr;
    xcb_window_t FRoot = 0;
    uint16_t FScreenW = 0, FScreenH = 0;
    uint8_t FDamageEvent = 0;
    xcb_atom_t FTypeAtom = 0, FNormalAtom = 0;
    std::map<xcb_keysym_t, std::pair<uint8_t, bool>> FKeys;
    // The screen's pixels as last seen, while they are watched.
    std::string FShadow;
};

TDisplay *gDisplay = nullptr;

// Waits until `ready` holds and then no repaint comes for the quiet period; returns the time of
// the last repaint after `from`, in ms from `from`. Errors when `watched` ends, or after `limitMs`.
double settle(Clock::time_point from, const std::function<bool()> &ready, TChild *watched,
              const std::string &what, int quietMs = -1, int limitMs = -1)
{
    TDisplay &d = *gDisplay;
    quietMs = quietMs < 0 ? gOptions.QuietMs : quietMs;
    limitMs = limitMs < 0 ? gOptions.LimitS * 1000 : limitMs;
    const auto until = from + std::chrono::milliseconds(limitMs);
    std::optional<Clock::time_point> readyAt;
    for (;;) {
        d.Pump(10);
        const auto now = Clock::now();
        if (!readyAt && ready())
            readyAt = now;
        const bool painted = d.Damages > 0 && d.LastDamage >= from;
        if (readyAt && painted && msBetween(std::max(d.LastDamage, *readyAt), now) >= quietMs)
            return msBetween(from, d.LastDamage);
        if (watched && watched->Exited())
            throw TFailure(what + ": " + watched->Describe());
        if (now > until)
            throw TFailure(what + ": not settled within " + std::to_string(limitMs / 1000) + " s" +
                           (watched ? "; " + watched->Describe() : std::string()));
    }
}

// Lets the screen go quiet (after a program ended: the root window's own repaints).
void quieten(int ms = 300)
{
    const auto until = Clock::now() + std::chrono::milliseconds(5000);
    for (;;) {
        gDisplay->Pump(10);
        const auto now = Clock::now();
        if (gDisplay->Damages == 0 || msBetween(gDisplay->LastDamage, now) >= ms || now > until)
            return;
    }
}

// Whether a program is idle: next to no processor time (at most 2 % of one core) over the last
// half second, sampled as it is asked.
class TIdleWatch
{
public:
    explicit TIdleWatch(TChild &program)
        : FProgram(program), FLast(program.CpuTicks()), FSince(Clock::now())
    {}
    bool Idle()
    {
        const auto now = Clock::now();
        if (msBetween(FSince, now) < 500)
            return false;
        const long long ticks = FProgram.CpuTicks();
        const bool idle = ticks - FLast <= std::max(1L, ::sysconf(_SC_CLK_TCK) / 100);
        FLast = ticks;
        FSince = now;
        return idle;
    }

private:
    TChild &FProgram;
    long long FLast;
    Clock::time_point FSince;
};

// Waits until the program is idle: the work it does after its first paint (background loading,
// parsing) is over before a step is timed. Gives up after the time limit with a note.
void waitIdle(TChild &program, const std::string &what)
{
    const auto until = Clock::now() + std::chrono::seconds(gOptions.LimitS);
    TIdleWatch watch(program);
    for (;;) {
        gDisplay->Pump(50);
        if (program.Exited())
            throw TFailure(what + ": " + program.Describe());
        if (watch.Idle())
            return;
        if (Clock::now() > until) {
            std::fprintf(stderr, "user_seat: %s: the program never went idle\n", what.c_str());
            return;
        }
    }
}

// --- The two sides ------------------------------------------------------------------------------

enum class TSide
{
    Ours,
    Peer
};

void writeText(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw TFailure("cannot write " + path);
}

std::string xmlEscaped(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

struct TPaths
{
    std::string Ours = TARVELO_BINARY;
    std::string Peer = BARE_EDITOR;
    std::string Temp;
} gPaths;

// One run's folders: fresh config, data, cache and runtime.
struct THome
{
    std::string Root;
    explicit THome(const std::string &name)
    {
        static int serial = 0;
        Root = gPaths.Temp + "/" + name + "-" + std::to_string(++serial);
        for (const char *sub : {"config", "data", "cache", "runtime"})
            fs::create_directories(Root + "/" + sub);
        fs::permissions(Root + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
        // The desktop's caret blink off, for both sides, so that an idle window draws nothing.
        writeText(Root + "/config/kdeglobals", "[KDE]\nCursorBlinkRate=0\n");
    }
    std::string Config() const { return Root + "/config"; }
    std::vector<std::string> Environment(TSide side) const
    {
        std::vector<std::string> env = TDisplay::baseEnvironment();
        env.push_back("DISPLAY=" + gDisplay->Name());
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("XDG_CONFIG_HOME=" + Root + "/config");
        env.push_back("XDG_DATA_HOME=" + Root + "/data");
        env.push_back("XDG_CACHE_HOME=" + Root + "/cache");
        env.push_back("XDG_RUNTIME_DIR=" + Root + "/runtime");
        env.push_back("XDG_CURRENT_DESKTOP=KDE");
        env.push_back("KDE_SESSION_VERSION=5");
        if (side == TSide::Ours) {
            // Given variables replace the bench's own.
            for (const std::string &given : gOptions.Env) {
                const std::string name = given.substr(0, given.find('=') + 1);
                env.erase(
                    std::remove_if(env.begin(), env.end(),
                                   [&](const std::string &e) { return e.rfind(name, 0) == 0; }),
                    env.end());
                env.push_back(given);
            }
        }
        return env;
    }
    std::string Log() const { return Root + "/output.log"; }
};

// Our settings file: word wrap off, or on with --wrap on.
void writeOurSettings(const THome &home)
{
    writeText(home.Config() + "/tarvelo2008.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n <MainForm>\n"
              "  <chkEditorWordWrap_Checked>" +
                  std::string(gOptions.Wrap ? "TRUE" : "FALSE") + "</chkEditorWordWrap_Checked>\n" +
                  " </MainForm>\n</Configuration>\n");
}

// The command line of one side's program with its files.
std::vector<std::string> command(TSide side, const THome &home,
                                 const std::vector<std::string> &files, bool wrap = gOptions.Wrap)
{
    std::vector<std::string> argv;
    if (side == TSide::Ours) {
        argv.push_back(gPaths.Ours);
        argv.insert(argv.end(), gOptions.Args.begin(), gOptions.Args.end());
    } else {
        argv = {gPaths.Peer,
                "--size",
                "1024x720",
                "--font",
                "Courier New:13",
                "--instance",
                home.Root + "/runtime/bare_editor.sock"};
        if (!wrap)
            argv.push_back("--nowrap");
    }
    argv.insert(argv.end(), files.begin(), files.end());
    return argv;
}

// Starts the program and waits for its main window mapped, painted and settled; the time that
// took in ms.
double startAndSettle(TChild &child, const std::vector<std::string> &argv, const THome &home,
                      TSide side, int quietMs = -1)
{
    quieten();
    gDisplay->Forget();
    const auto start = Clock::now();
    if (gOptions.Verbose)
        std::fprintf(stderr, "  %9.1f start %s\n", msBetween(gBegin, start), argv[0].c_str());
    child.Start(argv, home.Environment(side), home.Log());
    const double ms = settle(
        start, [] { return gDisplay->MainWindow != 0; }, &child,
        "starting " + child.Name() + " (no main window)", quietMs);
    // The window takes the keyboard and draws itself active before any step begins.
    gDisplay->FocusMain();
    quieten();
    return ms;
}

// Starts the program for a step: its window settled, and then the program idle.
void startForStep(TChild &child, const std::vector<std::string> &argv, const THome &home,
                  TSide side, int quietMs = -1)
{
    startAndSettle(child, argv, home, side, quietMs);
    waitIdle(child, "starting " + child.Name());
    quieten();
}

// --- Figures ------------------------------------------------------------------------------------

struct TSeries
{
    std::vector<double> Values;
    double Median() const
    {
        std::vector<double> v = Values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double Min() const { return *std::min_element(Values.begin(), Values.end()); }
    double Max() const { return *std::max_element(Values.begin(), Values.end()); }
};

struct TRowResult
{
    std::string Name, Title, PeerName;
    TSeries Ours, Peer;
    // Said beside a row without a peer.
    std::string Note;
};

std::vector<TRowResult> gResults;
std::string gLoadAtStart;

void report(const TRowResult &r)
{
    if (r.Peer.Values.empty()) {
        std::printf("%s ours %.1f min %.1f max %.1f %s\n", r.Name.c_str(), r.Ours.Median(),
                    r.Ours.Min(), r.Ours.Max(), r.Note.c_str());
        std::fflush(stdout);
        return;
    }
    std::printf("%s ours %.1f min %.1f max %.1f peer %.1f min %.1f max %.1f ratio %.2f\n",
                r.Name.c_str(), r.Ours.Median(), r.Ours.Min(), r.Ours.Max(), r.Peer.Median(),
                r.Peer.Min(), r.Peer.Max(), r.Ours.Median() / std::max(r.Peer.Median(), 1e-3));
    std::fflush(stdout);
}

// Runs `measure` for both sides, alternating, `rounds` times (the first side alternates too).
TRowResult rounds(const std::string &name, const std::string &title, const std::string &peer,
                  const std::function<double(TSide)> &measure)
{
    TRowResult r{name, title, peer, {}, {}, {}};
    for (int i = 0; i < gOptions.Rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            const TSide side = (i + k) % 2 == 0 ? TSide::Ours : TSide::Peer;
            const double ms = measure(side);
            (side == TSide::Ours ? r.Ours : r.Peer).Values.push_back(ms);
            std::fprintf(stderr, "user_seat: %s round %d/%d %s %.1f ms\n", name.c_str(), i + 1,
                         gOptions.Rounds, side == TSide::Ours ? "ours" : "peer", ms);
        }
    }
    report(r);
    return r;
}

// How long a program timed in a step gets to end on SIGTERM before it is killed: a document
// typed into would ask whether to save it. Only the warm start-up's first run must close cleanly
// (it writes the settings the later runs read).
constexpr int kStepGraceMs = 1000;

// --- Rows ---------------------------------------------------------------------------------------

TRowResult startupRow(bool fresh)
{
    std::optional<THome> warm[2];
    if (!fresh) {
        // The folders a first run filled and closed.
        for (TSide side : {TSide::Ours, TSide::Peer}) {
            warm[int(side)].emplace("warm");
            TChild child;
            startAndSettle(child, command(side, *warm[int(side)], {}, true), *warm[int(side)],
                           side);
            child.Stop();
        }
    }
    return rounds(fresh ? "startup-fresh" : "startup-warm",
                  std::string("start-up to the main window painted, ") +
                      (fresh ? "fresh" : "warm") + " settings",
                  "bare editor", [&](TSide side) {
                      std::optional<THome> each;
                      if (fresh)
                          each.emplace("fresh");
                      const THome &home = fresh ? *each : *warm[int(side)];
                      TChild child;
                      const double ms =
                          startAndSettle(child, command(side, home, {}, true), home, side);
                      child.Stop();
                      return ms;
                  });
}

std::string corpusFolder()
{
    std::string c = gOptions.Corpus;
    if (c.empty() && std::getenv("TARVELO_BENCH_CORPUS"))
        c = std::getenv("TARVELO_BENCH_CORPUS");
    if (c.empty())
        c = TARVELO_BENCH_CORPUS;
    if (!fs::is_directory(c + "/wordpress"))
        throw TFailure("no corpus at " + c + " (run scripts/bench-corpus, or give --corpus)");
    return fs::absolute(c).string();
}

// The first `count` PHP files of the corpus' WordPress tree in name order, of 2 to 60 kB.
std::vector<std::string> corpusFiles(size_t count)
{
    std::vector<std::string> all;
    for (const auto &e : fs::recursive_directory_iterator(corpusFolder() + "/wordpress")) {
        if (!e.is_regular_file() || e.path().extension() != ".php")
            continue;
        const auto size = e.file_size();
        if (size >= 2000 && size <= 60000)
            all.push_back(e.path().string());
    }
    std::sort(all.begin(), all.end());
    if (all.size() < count)
        throw TFailure("the corpus has too few PHP files");
    all.resize(count);
    return all;
}

// Presses the key that opens a dialog and waits for the dialog shown and settled.
void openDialog(TChild &program, uint32_t keysym, std::initializer_list<uint32_t> modifiers,
                const std::string &what)
{
    const long before = gDisplay->Mapped;
    const auto start = Clock::now();
    gDisplay->Key(keysym, modifiers);
    settle(
        start, [before] { return gDisplay->Mapped > before; }, &program, what + " did not open", -1,
        10000);
}

// Hands the files to the running program through a second start, and waits for them shown.
void handOver(TChild &program, TSide side, const THome &home, const std::vector<std::string> &files)
{
    TChild second;
    const auto start = Clock::now();
    second.Start(command(side, home, files), home.Environment(side), home.Root + "/handover.log");
    settle(
        start, [&second] { return second.Exited(); }, &program, "handing a file over");
    if (!second.Succeeded())
        throw TFailure("the hand-over failed: " + second.Describe());
    waitIdle(program, "opening a file");
    quieten();
}

// The files of an open row, copied into a folder of their own so that only the program under
// test reads them there: "NNN-name.php".
std::vector<std::string> copiedCorpusFiles(size_t count, const std::string &folder)
{
    std::vector<std::string> copies;
    fs::create_directories(folder);
    for (const std::string &file : corpusFiles(count)) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%03zu-", copies.size());
        copies.push_back(folder + "/" + prefix + fs::path(file).filename().string());
        fs::copy_file(file, copies.back(), fs::copy_options::overwrite_existing);
    }
    return copies;
}

// Tells when every file of a folder has been read to its end (closed after reading), as the
// kernel sees it: the program has then taken each of them.
class TReadWatch
{
public:
    TReadWatch(const std::string &folder, const std::vector<std::string> &files)
    {
        FFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd < 0 || ::inotify_add_watch(FFd, folder.c_str(), IN_CLOSE_NOWRITE) < 0)
            throw TFailure("cannot watch " + folder);
        for (const std::string &f : files)
            FPending.insert(fs::path(f).filename().string());
    }
    ~TReadWatch() { ::close(FFd); }

    bool AllRead()
    {
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        while ((n = ::read(FFd, buf, sizeof buf)) > 0) {
            for (char *at = buf; at < buf + n;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(at);
                if (ev->len > 0)
                    FPending.erase(ev->name);
                at += sizeof(inotify_event) + ev->len;
            }
        }
        return FPending.empty();
    }
    size_t Pending() const { return FPending.size(); }

private:
    int FFd = -1;
    std::set<std::string> FPending;
};

TRowResult openRow(size_t count)
{
    const std::string name = "open" + std::to_string(count);
    const std::string folder = gPaths.Temp + "/" + name;
    std::vector<std::string> files = copiedCorpusFiles(count + 1, folder);
    const std::string sentinel = files.back();
    files.pop_back();
    return rounds(name, "opening " + std::to_string(count) + " files handed to the running program",
                  "bare editor", [&](TSide side) {
                      THome home(name);
                      if (side == TSide::Ours)
                          writeOurSettings(home);
                      TChild program;
                      startForStep(program, command(side, home, {}), home, side);
                      // One file first, untimed: ours takes files handed over only once its
                      // start-up is over (a few seconds after its window shows).
                      handOver(program, side, home, {sentinel});
                      // The end is the last repaint after every file was read and the hand-over
                      // ended: a pause of the open queue longer than the quiet period cannot end it
                      // early.
                      TReadWatch watch(folder, files);
                      const auto start = Clock::now();
                      TChild second;
                      second.Start(command(side, home, files), home.Environment(side),
                                   home.Root + "/handover.log");
                      double ms = 0;
                      try {
                          ms = settle(
                              start, [&] { return second.Exited() && watch.AllRead(); }, &program,
                              "opening " + std::to_string(count) + " files");
                      } catch (const TFailure &e) {
                          throw TFailure(std::string(e.what()) + "(" +
                                         std::to_string(watch.Pending()) + " files not read)");
                      }
                      if (!second.Succeeded())
                          throw TFailure("the hand-over failed: " + second.Describe());
                      program.Stop(kStepGraceMs);
                      return ms;
                  });
}

TRowResult findRow()
{
    const std::string folder = corpusFolder() + "/wordpress";
    const std::string openFile = corpusFiles(1).front();
    long long searchedBytes = 0;
    for (const auto &e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".php")
            searchedBytes += (long long)e.file_size();
    const std::string word = "function";
    const std::string search =
        "<?xml version=\"1.0\"?>\n<searchEngine>\n<searchMethod>0</searchMethod>\n"
        "<searchScope>5</searchScope>\n<searchText>" +
        word +
        "</searchText>\n<replaceText></replaceText>\n<caseSensitivy>True</caseSensitivy>\n"
        "<wholeWordsOnly>False</wholeWordsOnly>\n<searchBackward>False</searchBackward>\n"
        "<markResults>False</markResults>\n<includeSubDir>True</includeSubDir>\n"
        "<directoryPath>" +
        xmlEscaped(folder) + "</directoryPath>\n<directoryMasks>*.php</directoryMasks>\n" +
        "</searchEngine>\n";
    return rounds(
        "find", "Find in files, key to the filled result tree", "ripgrep", [&](TSide side) {
            THome home("find");
            if (side == TSide::Peer) {
                // ripgrep's whole run, start to exit, on the same files and pattern.
                TChild rg;
                const auto start = Clock::now();
                rg.Start({"rg", "-uuu", "-c", "-F", "-g", "*.php", word, folder + "/"},
                         home.Environment(side), home.Log());
                const auto until = start + std::chrono::seconds(gOptions.LimitS);
                while (!rg.Exited()) {
                    ::usleep(200);
                    checkStop();
                    if (Clock::now() > until)
                        throw TFailure("rg did not finish");
                }
                const double ms = msBetween(start, Clock::now());
                if (!rg.Succeeded())
                    throw TFailure("rg failed (install ripgrep): " + rg.Describe());
                return ms;
            }
            writeOurSettings(home);
            writeText(home.Config() + "/Tarvelo 2008/searchReplace.xml", search);
            TChild program;
            // A document open, as when a user searches (the Find command asks for
            // one); ours opens its command line's file a second after it starts.
            startForStep(program, command(side, home, {openFile}), home, side, 1000);
            // The dialog, its folder, masks and options from the stored search; the
            // text typed in; then Tab past Replace to Find all (Find is off for a
            // folder), and Space on it.
            openDialog(program, 'f', {ks::ControlL}, "the Find dialog");
            gDisplay->Type(word);
            gDisplay->Key(ks::Tab);
            gDisplay->Key(ks::Tab);
            settle(
                Clock::now(), [] { return true; }, &program, "filling the dialog");
            const auto start = Clock::now();
            // The end: the last repaint once the search is over, that is once the
            // program has read as many bytes as the files hold, or gone idle.
            const long long readBefore = program.ReadBytes();
            TIdleWatch idle(program);
            gDisplay->Key(' ');
            const double ms = settle(
                start,
                [&] { return program.ReadBytes() - readBefore >= searchedBytes || idle.Idle(); },
                &program, "finding in files");
            program.Stop(kStepGraceMs);
            return ms;
        });
}

// The document the key rows type into, written once.
std::string keyFile(bool oneLine)
{
    const std::string path = gPaths.Temp + (oneLine ? "/oneline.php" : "/mixed.php");
    if (!fs::exists(path)) {
        // The typing bench's documents: HTML with PHP, script and style rows, a row a line or
        // all on the second line.
        const QByteArray text = mixedDocument(qsizetype(oneLine ? 1 : 5) * 1024 * 1024, oneLine);
        writeText(path, text.toStdString());
    }
    return path;
}

size_t lineCount(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return size_t(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

// The pause that ends one burst of repaints: a window's flush comes as many rectangles at once.
constexpr int kBurstGapMs = 20;

// Two keys as a user types them: the second once the first one's repaint shows (its first burst
// of rectangles over); the time from the first key to the last repaint that changed the screen's
// pixels before the program is idle with the screen holding both keys (a repaint that draws the
// same pixels again shows the user nothing). A repaint after the second key must have come, the
// program must have gone idle, the main window's pixels must differ from those the second key was
// typed on, and they must stay so through a further idle period; until then the step goes on, so
// work done after any repaint is counted, however long. `firstKeyMs` takes the time from the
// first key to the last change of its first burst: the first key shown.
double typeTwoKeys(TChild &program, double *firstKeyMs)
{
    TDisplay &d = *gDisplay;
    quieten();
    d.WatchPixels(true);
    const auto start = Clock::now();
    const auto until = start + std::chrono::seconds(gOptions.LimitS);
    d.Damages = 0;
    d.LastChange = start;
    d.Key('x');
    while (d.Damages == 0 || d.LastChange == start ||
           msBetween(d.LastDamage, Clock::now()) < kBurstGapMs) {
        d.Pump(1);
        if (program.Exited() || Clock::now() > until)
            throw TFailure("the typed key never showed; " + program.Describe());
    }
    *firstKeyMs = msBetween(start, d.LastChange);
    const std::string oneKey = d.Grab();
    const long before = d.Damages;
    d.Key('y');
    for (;;) {
        TIdleWatch idle(program);
        settle(
            start, [&] { return d.Damages > before && idle.Idle(); }, &program, "typing");
        const std::string shown = d.Grab();
        waitIdle(program, "typing");
        if (shown != oneKey && d.Grab() == shown) {
            d.WatchPixels(false);
            return msBetween(start, d.LastChange);
        }
        if (gOptions.Verbose)
            std::fprintf(stderr, "  %9.1f the screen %s\n", msBetween(gBegin, Clock::now()),
                         shown == oneKey ? "shows one key" : "changed after idle");
        if (Clock::now() > until)
            throw TFailure("typing: the screen never held both keys; " + program.Describe());
    }
}

// A key row, and beside it the first key's row: the time until the first key showed.
std::vector<TRowResult> keyRow(bool oneLine)
{
    const std::string file = keyFile(oneLine);
    const size_t middle = lineCount(file) / 2;
    const std::string name = oneLine ? "key1mbline" : "key5mb";
    TRowResult first{name + "-first",
                     oneLine ? "the first key shown at the end of a 1 MB line"
                             : "the first key shown in the middle of a 5 MB file",
                     "bare editor",
                     {},
                     {},
                     {}};
    TRowResult both = rounds(
        name, oneLine ? "a key at the end of a 1 MB line" : "a key in the middle of a 5 MB file",
        "bare editor", [&](TSide side) {
            THome home(name);
            if (side == TSide::Ours)
                writeOurSettings(home);
            TChild program;
            // The file from the command line (ours opens it a second after its window is made,
            // within the quiet second asked for here).
            startForStep(program, command(side, home, {file}), home, side, 1000);
            if (oneLine) {
                gDisplay->Key(ks::Down);
                gDisplay->Key(ks::End);
            } else {
                // Go to line: its box holds the current line, selected.
                openDialog(program, 'g', {ks::ControlL, ks::ShiftL}, "Go to line");
                gDisplay->Type(std::to_string(middle));
                gDisplay->Key(ks::Return);
            }
            settle(
                Clock::now(), [] { return true; }, &program, "moving the caret", 1000);
            // Without a window manager nobody gives the keyboard back when a dialog closes.
            gDisplay->FocusMain();
            double firstMs = 0;
            const double ms = typeTwoKeys(program, &firstMs);
            (side == TSide::Ours ? first.Ours : first.Peer).Values.push_back(firstMs);
            std::fprintf(stderr, "user_seat: %s first key %s %.1f ms\n", name.c_str(),
                         side == TSide::Ours ? "ours" : "peer", firstMs);
            program.Stop(kStepGraceMs);
            return ms;
        });
    report(first);
    return {both, first};
}

// Whether the program's browser (its child) has started a page process of the web engine.
bool hasPageProcess(pid_t program)
{
    std::map<long, long> parents;
    std::vector<long> engine;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        parents[std::stol(name)] = ppid;
        if (line.find("(QtWebEngineProc") != std::string::npos)
            engine.push_back(std::stol(name));
    }
    for (long pid : engine) {
        const long browser = parents.count(pid) ? parents[pid] : 0;
        if (browser > 0 && parents.count(browser) && parents[browser] == program)
            return true;
    }
    return false;
}

TRowResult previewRow()
{
    const std::string page = gPaths.Temp + "/preview/page.html";
    writeText(page, "<html><body><h1>Preview</h1><p>The first page of a run.</p></body></html>\n");
    TRowResult r{"first-preview", "the longest window gap of the first preview", "", {}, {}, {}};
    int kept = 0;
    for (int i = 0; i < gOptions.Rounds; ++i) {
        THome home("preview");
        TChild program;
        startForStep(program, command(TSide::Ours, home, {page}), home, TSide::Ours, 1000);
        TDisplay &d = *gDisplay;
        const xcb_window_t window = d.MainWindow;
        const long destroyed = d.MainDestroyed;
        d.Key(0xffc0, {ks::ShiftL}); // F3
        // Whether exposes were sent and not yet answered by a repaint; the oldest one's time.
        bool waiting = false;
        Clock::time_point unanswered = Clock::now();
        long damages = d.Damages;
        double gap = 0;
        auto lastProbe = Clock::now();
        std::optional<Clock::time_point> pageAt;
        const auto until = Clock::now() + std::chrono::seconds(gOptions.LimitS);
        for (;;) {
            d.Pump(1);
            const auto now = Clock::now();
            if (d.Damages != damages) {
                damages = d.Damages;
                if (waiting)
                    gap = std::max(gap, msBetween(unanswered, d.LastDamage));
                waiting = false;
            }
            if (msBetween(lastProbe, now) < 10)
                continue;
            lastProbe = now;
            if (d.MainWindow) {
                d.Expose(d.MainWindow);
                if (!waiting)
                    unanswered = now;
                waiting = true;
            }
            // Looked for with each probe, not on every pass: reading every process's entry in
            // /proc each millisecond took most of a processor from the programs measured.
            if (!pageAt && hasPageProcess(program.Pid()))
                pageAt = now;
            if (pageAt && msBetween(*pageAt, now) >= 1000)
                break;
            if (program.Exited())
                throw TFailure("previewing: " + program.Describe());
            if (now > until)
                throw TFailure("previewing: no page process within " +
                               std::to_string(gOptions.LimitS) + " s");
        }
        if (waiting)
            gap = std::max(gap, msBetween(unanswered, Clock::now()));
        const bool same = d.MainWindow == window && d.MainDestroyed == destroyed;
        kept += same;
        r.Ours.Values.push_back(gap);
        std::fprintf(stderr, "user_seat: first-preview round %d/%d gap %.1f ms, native window %s\n",
                     i + 1, gOptions.Rounds, gap, same ? "kept" : "made anew");
        program.Stop(kStepGraceMs);
    }
    r.Note = "native window kept in " + std::to_string(kept) + " of " +
             std::to_string(gOptions.Rounds) + " rounds";
    report(r);
    return r;
}

// --- Main ---------------------------------------------------------------------------------------

[[noreturn]] void usage(const char *why)
{
    std::fprintf(stderr, "user_seat: %s\n", why);
    std::fprintf(stderr,
                 "usage: user_seat [--rounds N] [--rows ROW,...] [--quiet MS] [--limit S]\n"
                 "                 [--corpus FOLDER] [--env NAME=VALUE]... [--arg ARG]... "
                 "[--keep] [--verbose]\n"
                 "                 [--ours PROGRAM]   (another build of ours, e.g. a before)\n"
                 "rows: startup-fresh startup-warm open25 open100 find key5mb key1mbline\n"
                 "      first-preview;\n"
                 "      startup, open and key name both of their kind\n");
    std::exit(2);
}

void readOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(("no value after " + a).c_str());
            return argv[++i];
        };
        auto number = [&](int low) {
            const std::string v = next();
            char *end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < low)
                usage((a + " takes a number of at least " + std::to_string(low)).c_str());
            return int(n);
        };
        if (a == "--rounds")
            gOptions.Rounds = number(1);
        else if (a == "--quiet")
            gOptions.QuietMs = number(20);
        else if (a == "--limit")
            gOptions.LimitS = number(1);
        else if (a == "--corpus")
            gOptions.Corpus = next();
        else if (a == "--ours")
            gPaths.Ours = next();
        else if (a == "--env") {
            const std::string e = next();
            if (e.find('=') == std::string::npos || e.front() == '=')
                usage("--env takes NAME=VALUE");
            gOptions.Env.push_back(e);
        } else if (a == "--arg")
            gOptions.Args.push_back(next());
        else if (a == "--wrap") {
            const std::string v = next();
            if (v != "on" && v != "off")
                usage("--wrap takes on or off");
            gOptions.Wrap = v == "on";
        } else if (a == "--keep")
            gOptions.Keep = true;
        else if (a == "--verbose")
            gOptions.Verbose = true;
        else if (a == "--rows") {
            std::stringstream list(next());
            std::string row;
            while (std::getline(list, row, ',')) {
                bool known = false;
                for (const std::string &r : kRows) {
                    if (r == row || r.rfind(row, 0) == 0) {
                        gOptions.Rows.insert(r);
                        known = true;
                    }
                }
                if (!known)
                    usage(("no row " + row).c_str());
            }
        } else if (a == "-h" || a == "--help")
            usage("times from the user's seat");
        else
            usage(("unknown argument " + a).c_str());
    }
    if (gOptions.Rows.empty())
        gOptions.Rows.insert(kRows.begin(), kRows.end());
}

} // namespace

int main(int argc, char **argv)
{
    readOptions(argc, argv);
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);

    {
        std::ifstream load("/proc/loadavg");
        std::string one, five, fifteen;
        load >> one >> five >> fifteen;
        gLoadAtStart = one + " " + five + " " + fifteen;
    }
    char temp[] = "/tmp/user_seat-XXXXXX";
    if (!::mkdtemp(temp)) {
        std::perror("user_seat: mkdtemp");
        return 1;
    }
    gPaths.Temp = temp;
    int status = 0;
    {
        TDisplay display;
        gDisplay = &display;
        try {
            if (!fs::exists(gPaths.Ours) || !fs::exists(gPaths.Peer))
                throw TFailure("build tarvelo and bare_editor first (" + gPaths.Ours + ", " +
                               gPaths.Peer + ")");
            display.Start(gPaths.Temp);
            std::fprintf(stderr, "user_seat: Xvfb on %s, quiet period %d ms, %d rounds, in %s\n",
                         display.Name().c_str(), gOptions.QuietMs, gOptions.Rounds, temp);
            for (const std::string &row : kRows) {
                if (!gOptions.Rows.count(row))
                    continue;
                if (row == "startup-fresh" || row == "startup-warm")
                    gResults.push_back(startupRow(row == "startup-fresh"));
                else if (row == "open25" || row == "open100")
                    gResults.push_back(openRow(row == "open25" ? 25 : 100));
                else if (row == "find")
                    gResults.push_back(findRow());
                else if (row == "first-preview")
                    gResults.push_back(previewRow());
                else
                    for (TRowResult &r : keyRow(row == "key1mbline"))
                        gResults.push_back(std::move(r));
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr, "user_seat: %s\n", e.what());
            status = 1;
        }
        gDisplay = nullptr;
    }
    if (!gResults.empty()) {
        std::printf(
            "\n%d rounds a row, quiet period %d ms, %ld cores, load average at the start %s\n",
            gOptions.Rounds, gOptions.QuietMs, ::sysconf(_SC_NPROCESSORS_ONLN),
            gLoadAtStart.c_str());
        std::printf("\n| figure | ours median (min-max) ms | peer median (min-max) ms | ratio |\n");
        std::printf("|---|---|---|---|\n");
        for (const TRowResult &r : gResults) {
            if (r.Peer.Values.empty()) {
                std::printf("| %s | %.0f (%.0f-%.0f) | %s | |\n", r.Title.c_str(), r.Ours.Median(),
                            r.Ours.Min(), r.Ours.Max(), r.Note.c_str());
                continue;
            }
            std::printf("| %s | %.0f (%.0f-%.0f) | %s %.0f (%.0f-%.0f) | %.2f |\n", r.Title.c_str(),
                        r.Ours.Median(), r.Ours.Min(), r.Ours.Max(), r.PeerName.c_str(),
                        r.Peer.Median(), r.Peer.Min(), r.Peer.Max(),
                        r.Ours.Median() / std::max(r.Peer.Median(), 1e-3));
        }
    }
    if (gOptions.Keep)
        std::fprintf(stderr, "user_seat: the programs' output is kept in %s\n", temp);
    else
        fs::remove_all(temp);
    return status;
}
