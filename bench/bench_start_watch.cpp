// Start-up timer for bench_start.sh: starts a program and prints the
// milliseconds until a window whose title contains the given text is mapped on the X server
// (the program's own output goes to /dev/null).
// It listens for the server's map events on the root window instead of
// polling, so it neither loads the server nor misses a window by a poll's
// interval. No window manager may run (windows are then children of the root).
//   bench_start_watch "<title>" program [arguments...]
// Prints the milliseconds on standard output; the program is then ended with
// SIGTERM and waited for. Exit status 1 when the program ended first, 2 on a
// timeout (30 s), 3 when the X server cannot be reached.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

double ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

std::string property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr);
    std::string s;
    if (r && r->type != XCB_ATOM_NONE)
        s.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    free(r);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> program [arguments...]\n", argv[0]);
        return 64;
    }
    const std::string titulek = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 3;
    }
    xcb_screen_t* obrazovka = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(c, xcb_change_window_attributes_checked(c, obrazovka->root, XCB_CW_EVENT_MASK, &maska));
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");

    const double zacatek = ms();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output would mix with the measurement.
        const int nic = open("/dev/null", O_WRONLY);
        dup2(nic, STDOUT_FILENO);
        dup2(nic, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    int vysledek = 2;
    double konec = 0;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (ms() - zacatek < 30000) {
        int stav = 0;
        if (waitpid(pid, &stav, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before its window showed (status %d)\n", stav);
            return 1;
        }
        poll(&pfd, 1, 20);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                if (property(c, w, netWmName, utf8).find(titulek) != std::string::npos) {
                    konec = ms();
                    vysledek = 0;
                }
            }
            free(e);
            if (vysledek == 0) break;
        }
        if (xcb_connection_has_error(c)) return 3;
        if (vysledek == 0) break;
    }
    if (vysledek == 0) std::printf("%.0f\n", konec - zacatek);
    else std::fprintf(stderr, "no window \"%s\" within 30 s\n", titulek.c_str());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return vysledek;
}
